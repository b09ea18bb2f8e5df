/*
 * Keeps the particle-system and effect definitions read from XML files, and the running copies of
 * effects, each linked into two lists at once: the manager's list of every running effect and its
 * owner's list. EffectList::CreateEffect looks up a prototype; the manager copies it into pool
 * memory and links the record into both lists. DrawAll marks records drawn. The manager's Update,
 * hooked to the per-frame observer on first use, advances the drawn effects and removes finished
 * ones and self-ending ones that went undrawn. Removal always goes through the manager, which
 * unlinks from the owner first, so owner destruction, FinishAll and Clear leave both lists
 * consistent.
 */
#include "render/Effects.h"

#include <tinyxml.h>

#include <new>

#include "kernel/EffectObserver.h"
#include "kernel/ErrorReport.h"
#include "kernel/LuaBindings.h"
#include "kernel/SmallBlockPool.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"

namespace {

// Constructs in a pool block sized for T; the object must be released by DeletePooled with the
// same T so the freed size matches the allocation.
template <class T, class... Args>
T* NewPooled(Args&&... args) {
  void* block = SmallBlockPool::Allocate(sizeof(T));
  return new (block) T(std::forward<Args>(args)...);
}

template <class T>
void DeletePooled(T* object) {
  // A null pointer is ignored; otherwise the destructor runs before the block goes back to the
  // pool.
  if (!object) return;
  object->~T();
  SmallBlockPool::Free(object, sizeof(T));
}

}  // namespace

// ---- ParticleLibrary ----

void ParticleLibrary::LoadParticles(const std::string& file) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, file)) return;
  const TiXmlElement* root = document.RootElement();
  if (!root) return;
  for (const TiXmlElement* e = root->FirstChildElement("ParticleSystem"); e;
       e = e->NextSiblingElement("ParticleSystem")) {
    const char* name = e->Attribute("name");
    if (!name) continue;
    // operator[] creates an entry for a new name, so a repeated name is loaded over its earlier
    // definition.
    systems_[name].Load(*e);
  }
}

void ParticleLibrary::LoadEffects(const std::string& file) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, file)) return;
  const TiXmlElement* root = document.RootElement();
  if (!root) return;
  // The root's "version" attribute decides how every effect in this file reads its emitters.
  const bool versioned = root->Attribute("version") != nullptr;
  for (const TiXmlElement* e = root->FirstChildElement("Effect"); e;
       e = e->NextSiblingElement("Effect")) {
    const char* name = e->Attribute("name");
    if (!name) continue;
    // operator[] creates an empty prototype for a new name.
    ParticleEffect& prototype = effects_[name];
    prototype.emitters.clear();  // a definition read again replaces the old one
    for (const TiXmlElement* s = e->FirstChildElement("ParticleSystem"); s;
         s = s->NextSiblingElement("ParticleSystem")) {
      prototype.emitters.emplace_back();
      ParticleEmitter& emitter = prototype.emitters.back();
      if (versioned) {
        emitter.Load(*s);
      } else if (const char* system = s->Attribute("name")) {
        // Copies the library's system; an unknown name is reported and copies an empty definition,
        // which then stays in the library.
        emitter = FindParticleSystem(system);
      }
      // These runtime fields are set after either branch, so every emitter starts waiting and not
      // done whatever its source held; bornTime then comes from the attribute, 0 when absent.
      emitter.bornTime = 0.0f;
      emitter.waiting = true;
      emitter.done = false;
      emitter.needStartDeadCounter = BoolAttributeOr(s, "needStartDeadCounter", false);
      emitter.deadCountTime = FloatAttributeOr(s, "deadCountTime", 0.0f);
      emitter.bornTime = FloatAttributeOr(s, "bornTime", 0.0f);
    }
    // True only when every emitter needs the dead counter; an effect with no emitters also counts
    // as ending by itself.
    bool allEndByThemselves = true;
    for (const ParticleEmitter& emitter : prototype.emitters)
      if (!emitter.needStartDeadCounter) allEndByThemselves = false;
    prototype.endsByItself = allEndByThemselves;
  }
}

ParticleEmitter& ParticleLibrary::FindParticleSystem(const std::string& name) {
  auto found = systems_.find(name);
  if (found != systems_.end()) return found->second;
  ReportError(W("Система частиц не найдена"), W("Система частиц ") + name + W(" не найдена!"));
  // operator[] inserts an empty definition, so the next lookup of this name finds it without a
  // report.
  return systems_[name];
}

ParticleEffect& ParticleLibrary::FindEffect(const std::string& name) {
  auto found = effects_.find(name);
  if (found != effects_.end()) return found->second;
  ReportError(W("Эффект не найден"), W("Эффект ") + name + W(" не найден!"));
  return effects_[name];
}

void ParticleLibrary::Clear() {
  systems_.clear();
  effects_.clear();
}

// ---- EffectManager ----

EffectManager::~EffectManager() { Clear(); }

EffectInstance* EffectManager::Add(const std::string& name, const ParticleEffect& prototype,
                                   EffectList* owner) {
  // The running effect is a reset copy of the prototype; the prototype itself is never changed.
  ParticleEffect* effect = NewPooled<ParticleEffect>(prototype);
  effect->Reset();
  effect->name = name;

  EffectInstance* record = NewPooled<EffectInstance>();
  record->name = name;
  record->endsByItself = effect->endsByItself;
  record->effect = effect;
  record->owner = owner;
  // Both flags start true, so a new effect gets its first Update even if it is not drawn before
  // then.
  record->drawn = true;
  record->drawnBeforeUpdate = true;
  // Appended at the tail, which keeps the manager's list in creation order.
  record->prev = tail_;
  if (tail_) tail_->next = record; else head_ = record;
  tail_ = record;
  ++count_;
  return record;
}

void EffectManager::Remove(EffectInstance* record) {
  // Unlinking from the owner comes first, so an owner's list never holds a record that is about to
  // be freed.
  if (record->owner) record->owner->Unlink(record);
  DeletePooled(record->effect);
  if (record->prev) record->prev->next = record->next; else head_ = record->next;
  if (record->next) record->next->prev = record->prev; else tail_ = record->prev;
  --count_;
  DeletePooled(record);
}

void EffectManager::Update(float dt) {
  // First pass: remember whether each effect was drawn since the last update, advance only those,
  // and clear the flag so the next DrawAll must set it again.
  for (EffectInstance* r = head_; r; r = r->next) {
    r->drawnBeforeUpdate = r->drawn;
    if (r->drawn) {
      r->effect->Update(dt);
      r->drawn = false;
    }
  }
  // next is saved before Remove frees r.
  for (EffectInstance* r = head_; r;) {
    EffectInstance* next = r->next;
    // Trace: drawn in frame N, so Update N advances it and clears drawn; with no draw before
    // Update N+1, drawnBeforeUpdate is false and a self-ending effect is removed there.
    if (r->effect->finished || (r->endsByItself && !r->drawnBeforeUpdate)) Remove(r);
    r = next;
  }
}

void EffectManager::Clear() {
  while (head_) Remove(head_);
}

// ---- EffectList ----

EffectList::EffectList(EffectManager* manager, ParticleLibrary* library)
    : manager_(manager ? manager : &GetEffectManager()),
      library_(library ? library : &GetParticleLibrary()) {}

// Each Remove unlinks head_ from this list, so the loop advances until the list is empty.
EffectList::~EffectList() {
  // An owner that goes away takes its effects with it, so the manager never reaches back
  // into a list that no longer exists.
  while (head_) manager_->Remove(head_);
}

// An unknown name still yields a record, holding the empty effect FindEffect put in place.
ParticleEffect* EffectList::CreateEffect(const std::string& name) {
  const ParticleEffect& prototype = library_->FindEffect(name);
  EffectInstance* record = manager_->Add(name, prototype, this);
  Append(record);
  return record->effect;
}

void EffectList::DrawAll() {
  for (EffectInstance* r = head_; r; r = r->ownerNext) {
    r->effect->Draw();
    r->drawn = true;
  }
}

// The records stay in the manager, marked finished and with no owner, so the next Update frees
// them without reaching back into this list.
void EffectList::FinishAll() {
  while (head_) {
    EffectInstance* record = head_;
    record->effect->finished = true;
    Unlink(record);
  }
}

void EffectList::PauseAll() {
  for (EffectInstance* r = head_; r; r = r->ownerNext) r->effect->paused = true;
}

void EffectList::ResumeAll() {
  for (EffectInstance* r = head_; r; r = r->ownerNext) r->effect->paused = false;
}

void EffectList::Append(EffectInstance* record) {
  record->owner = this;
  record->ownerPrev = tail_;
  record->ownerNext = nullptr;
  if (tail_) tail_->ownerNext = record; else head_ = record;
  tail_ = record;
  ++count_;
}

// Clearing the links and owner lets a later Remove of this record leave the list untouched.
void EffectList::Unlink(EffectInstance* record) {
  if (record->ownerPrev) record->ownerPrev->ownerNext = record->ownerNext;
  else head_ = record->ownerNext;
  if (record->ownerNext) record->ownerNext->ownerPrev = record->ownerPrev;
  else tail_ = record->ownerPrev;
  record->ownerPrev = record->ownerNext = nullptr;
  record->owner = nullptr;
  --count_;
}

// Constructed on first call, shared by every caller.
ParticleLibrary& GetParticleLibrary() {
  static ParticleLibrary library;
  return library;
}

EffectManager& GetEffectManager() {
  static EffectManager manager;
  // The lambda runs once, during this static's initialisation, so the hook is installed a single
  // time however often the manager is fetched.
  static const bool hooked = [] {
    // The "EffectObserver" controller advances the running effects once a frame.
    EffectObserver::SetUpdateHook([](float dt) { GetEffectManager().Update(dt); });
    return true;
  }();
  (void)hooked;
  return manager;
}

// ---- script interface ----

namespace {

void LoadParticlesFromLua(const std::string& file) { GetParticleLibrary().LoadParticles(file); }
void LoadEffectsFromLua(const std::string& file) { GetParticleLibrary().LoadEffects(file); }

// "Effect" is the type scripts get from a widget's "AddEffect"; it has no methods.
void RegisterEffectClass(lua_State* L) {
  luabind::module(L)[luabind::class_<ParticleEffect>("Effect")];
}

void RegisterEffectFunctions(lua_State* L) {
  luabind::module(L)[luabind::def("LoadEffects", &LoadEffectsFromLua),
                     luabind::def("LoadParticles", &LoadParticlesFromLua)];
}

}  // namespace

// Each function is queued for its registration step rather than run now.
void AddEffectsLuaBindings() {
  AddLuaRegistration(LuaStep::kGuiClasses, &RegisterEffectClass);
  AddLuaRegistration(LuaStep::kFreeFunctions, &RegisterEffectFunctions);
}

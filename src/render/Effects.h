#pragma once
#include <map>
#include <string>

#include "render/ParticleEffect.h"
#include "render/ParticleEmitter.h"

// Named particle systems and effects, read from files on request of the scripts, and the
// running effects their owners start, draw and finish.

// The definitions: particle systems (emitter definitions) and effect prototypes by name.
class ParticleLibrary {
 public:
  // A particle-system file: every root child "ParticleSystem" with a "name". A name that is
  // present is loaded again over its definition.
  void LoadParticles(const std::string& file);
  // An effect file: every root child "Effect" with a "name". With a "version" attribute on
  // the root each of its "ParticleSystem" children is a full emitter definition; without,
  // it names a particle system of the library (load those first). An effect defined again
  // gets the new emitters in place of its old ones.
  void LoadEffects(const std::string& file);

  // The definition of that name; a missing one is reported and an empty one put in its
  // place (later lookups find that without a report).
  ParticleEmitter& FindParticleSystem(const std::string& name);
  ParticleEffect& FindEffect(const std::string& name);

  bool HasParticleSystem(const std::string& name) const { return systems_.count(name) != 0; }
  bool HasEffect(const std::string& name) const { return effects_.count(name) != 0; }
  void Clear();

 private:
  std::map<std::string, ParticleEmitter> systems_;
  std::map<std::string, ParticleEffect> effects_;
};

class EffectList;

// The manager's record of one running effect. The effect and the record come from the
// small-block pool.
struct EffectInstance {
  std::string name;
  bool endsByItself = false;
  ParticleEffect* effect = nullptr;  // owned
  EffectList* owner = nullptr;
  bool drawn = true;
  bool drawnBeforeUpdate = true;
  // The manager's list, in order of creation.
  EffectInstance* prev = nullptr;
  EffectInstance* next = nullptr;
  // The owner's list.
  EffectInstance* ownerPrev = nullptr;
  EffectInstance* ownerNext = nullptr;
};

// Every running effect. Once a frame (the "EffectObserver" controller) it advances the
// effects that were drawn since the last update and removes the finished ones, and the
// self-ending ones that were not drawn.
class EffectManager {
 public:
  EffectManager() = default;
  ~EffectManager();
  EffectManager(const EffectManager&) = delete;
  EffectManager& operator=(const EffectManager&) = delete;

  void Update(float dt);
  // Removes every effect (owners' lists are emptied).
  void Clear();
  int Count() const { return count_; }

 private:
  friend class EffectList;
  EffectInstance* Add(const std::string& name, const ParticleEffect& prototype, EffectList* owner);
  void Remove(EffectInstance* record);

  EffectInstance* head_ = nullptr;
  EffectInstance* tail_ = nullptr;
  int count_ = 0;
};

// An owner's running effects (a widget, the fairy, a game object). The records belong to
// the manager; destroying the list removes its effects at once.
class EffectList {
 public:
  explicit EffectList(EffectManager* manager = nullptr, ParticleLibrary* library = nullptr);
  ~EffectList();
  EffectList(const EffectList&) = delete;
  EffectList& operator=(const EffectList&) = delete;

  // A running copy of the named prototype, reset and registered; the list keeps it. An
  // unknown name is reported and gives an empty effect, removed at the next update.
  ParticleEffect* CreateEffect(const std::string& name);
  // Draws every effect of the list and marks it drawn.
  void DrawAll();
  void Draw() { DrawAll(); }
  // Ends every effect at once: they vanish at the next manager update. The list is
  // emptied.
  void FinishAll();
  void PauseAll();
  void ResumeAll();

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The effects in order of creation, for owners that walk them.
  template <class F>
  void ForEach(F f) const {
    for (EffectInstance* r = head_; r; r = r->ownerNext) f(*r->effect);
  }

 private:
  friend class EffectManager;
  void Append(EffectInstance* record);
  void Unlink(EffectInstance* record);

  EffectManager* manager_;
  ParticleLibrary* library_;
  EffectInstance* head_ = nullptr;
  EffectInstance* tail_ = nullptr;
  int count_ = 0;
};

// The program's library and manager. The first use of the manager installs its update as
// the "EffectObserver" controller's per-frame hook.
ParticleLibrary& GetParticleLibrary();
EffectManager& GetEffectManager();

// Adds "LoadParticles" and "LoadEffects" (free functions on the program's library) and the
// class "Effect" to the script interface; the wiring calls it with the other subsystems'.
void AddEffectsLuaBindings();

/*
 * Reads a region's timed actions from "action" elements and runs them against a shared clock. Read
 * checks the type and its required attribute, resolves the target picture, region, item or effect,
 * and logs and drops the action on any failure. Some types set their target's starting state while
 * being read: a disabled region or item, or an effect entered in the draw list. ISpyActionList
 * sums the elapsed time and passes the total to each action's Update, which answers true once that
 * action is finished. Complete applies an action's end state at once.
 */
#include "ispy/ISpyActions.h"

#include <tinyxml.h>

#include <algorithm>

#include "ispy/ISpyObjects.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "render/SoundSystem.h"

namespace {

const char* const kTypeNames[] = {"show", "hide", "effect", "enable", "enableitem", "sound", "track"};

// The attribute's text; an error line and false when it is missing.
bool RequireText(const TiXmlElement& element, const char* name, std::string& out,
                 const ISpyActionContext& context) {
  if (ReadStringAttribute(&element, name, out)) return true;
  context.Report(element, std::string("no \"") + name + "\"");
  return false;
}

ISpyPicture* FindPicture(const ISpyActionContext& context, const std::string& id) {
  auto it = context.objects.find(id);
  return it == context.objects.end() ? nullptr : it->second.get();
}

// The first draw-list entry with that id, or end.
ISpyDrawList::iterator FindId(ISpyDrawList& list, const std::string& id) {
  return std::find_if(list.begin(), list.end(),
                      [&id](const ISpyObject* o) { return o->getId() == id; });
}

}  // namespace

void ISpyActionContext::Report(const TiXmlElement& element, const std::string& text) const {
  Log().WriteError(fileName, "region \"" + regionId + "\", line " + IntToString(element.Row()) +
                                 ": " + text + "; the action is skipped");
}

std::unique_ptr<ISpyAction> ISpyAction::Read(const TiXmlElement& element,
                                             ISpyActionContext& context) {
  std::string typeName;
  if (!RequireText(element, "type", typeName, context)) return nullptr;
  auto known = std::find(std::begin(kTypeNames), std::end(kTypeNames), typeName);
  if (known == std::end(kTypeNames)) {
    context.Report(element, "unknown type \"" + typeName + "\"");
    return nullptr;
  }
  std::unique_ptr<ISpyAction> action(new ISpyAction());
  // The index in kTypeNames becomes the Type, so "effect" becomes 2.
  action->type = Type(known - std::begin(kTypeNames));
  // When "start" and "duration" are absent, the context's defaults apply.
  action->start = FloatAttributeOr(&element, "start", context.defaultStart);
  action->duration = FloatAttributeOr(&element, "duration", context.defaultDuration);
  std::string id;
  switch (action->type) {
    case kShow:
    case kHide: {
      if (!RequireText(element, "objectId", action->name, context)) return nullptr;
      action->object = FindPicture(context, action->name);
      if (!action->object) {
        context.Report(element, "no picture \"" + action->name + "\"");
        return nullptr;
      }
      break;
    }
    case kEffect: {
      if (!RequireText(element, "effectId", id, context)) return nullptr;
      action->effect_ = std::make_unique<ISpyEffectObject>(element);
      action->object = action->effect_.get();
      action->drawList_ = &context.drawList;
      ISpyDrawList& list = context.drawList;
      // insertAfter: drawn just before (beneath) that entry; insertBefore: just after it.
      if (ReadStringAttribute(&element, "insertAfter", id)) {
        // The effect is inserted at the found entry, so it is drawn just before it. An unknown id
        // yields end, which draws the effect last.
        list.insert(FindId(list, id), action->object);
      } else if (ReadStringAttribute(&element, "insertBefore", id)) {
        auto at = FindId(list, id);
        // An unknown insertBefore id puts the effect at the front of the list.
        list.insert(at == list.end() ? list.begin() : at + 1, action->object);
      } else {
        // A null drawList_ tells the destructor there is no entry to erase.
        action->drawList_ = nullptr;  // never drawn
      }
      // The effect's window has no length, so it ends at the first update after start.
      action->duration = 0.0f;
      break;
    }
    case kEnable: {
      if (!RequireText(element, "regionId", id, context)) return nullptr;
      action->region = &context.regionFor(id);
      // The region stays disabled from reading until its action's window has passed.
      action->region->enabled = false;
      break;
    }
    case kEnableItem: {
      if (!RequireText(element, "itemId", id, context)) return nullptr;
      action->item = FindPicture(context, id);
      if (!action->item) {
        context.Report(element, "no picture \"" + id + "\"");
        return nullptr;
      }
      action->item->isEnabled = false;
      break;
    }
    case kSound:
      if (!RequireText(element, "soundId", action->name, context)) return nullptr;
      break;
    case kTrack:
      if (!RequireText(element, "trackId", action->name, context)) return nullptr;
      break;
  }
  return action;
}

ISpyAction::~ISpyAction() {
  // The track is stopped whether or not it ever started.
  if (type == kTrack) Sound::GetSoundSystem().StopTrack(name);
  if (effect_ && drawList_) {
    ISpyObject* mine = effect_.get();
    drawList_->erase(std::remove(drawList_->begin(), drawList_->end(), mine), drawList_->end());
  }
}

bool ISpyAction::Update(float t) {
  switch (type) {
    case kSound:
      if (t < start) return false;
      if (state == kWaiting) {
        Sound::GetSoundSystem().PlaySample(name);
        state = kDone;
      }
      return true;
    case kTrack:
      if (t < start) return false;
      if (state == kWaiting) {
        Sound::GetSoundSystem().PlayTrack(name, true);  // does nothing while it plays
        state = kRunning;
      }
      return true;
    case kEnable:
      // The region is enabled only strictly after start + duration: with start 1 and duration 2, t
      // 3 does not enable it but t 3.1 does.
      if (t < start || !(t > start + duration)) return false;
      region->enabled = true;
      return true;
    case kEnableItem:
      if (t < start || !(t > start + duration)) return false;
      item->isEnabled = true;
      return true;
    default:
      return UpdateTimed(t);
  }
}

bool ISpyAction::UpdateTimed(float t) {
  if (t < start) return false;
  // An object that is already active is not taken over; the action keeps waiting.
  if (state == kWaiting && !object->active) {
    object->Show();
    state = kRunning;
  }
  if (t > start + duration) {
    // An action whose object stayed busy through its whole window ends without effect.
    if (state == kRunning) object->Hide(KeepsVisible());
    state = kDone;
    return true;
  }
  if (state == kRunning && (type == kShow || type == kHide)) {
    // A window of no length (or less) is over at once: full effect.
    const float f = duration > 0.0f ? (t - start) / duration : 1.0f;
    object->SetAlpha(type == kShow ? f : 1.0f - f);
  }
  return false;
}

void ISpyAction::Complete() {
  switch (type) {
    case kShow:
    case kHide:
      object->Show();
      object->Hide(KeepsVisible());
      break;
    case kEffect:
      // Effects marked needDead are left as they are.
      if (!effect_->needDead) {
        object->Show();
        object->Hide(true);
      }
      break;
    case kEnable:
      region->enabled = true;
      break;
    case kEnableItem:
      item->isEnabled = true;
      break;
    case kSound:
      break;
    case kTrack:
      Sound::GetSoundSystem().PlayTrack(name, true);
      break;
  }
}

ISpyActionList::ISpyActionList(const TiXmlElement& regionElement, ISpyActionContext& context) {
  for (const TiXmlElement* e = regionElement.FirstChildElement("action"); e;
       e = e->NextSiblingElement("action"))
    if (auto action = ISpyAction::Read(*e, context)) actions.push_back(std::move(action));
}

void ISpyActionList::Update(float dt) {
  if (!running) return;
  time += dt;
  bool allDone = true;
  for (auto& action : actions)
    if (!action->Update(time)) allDone = false;
  // Once running is false, later updates return at once.
  if (allDone) running = false;
}

#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ISpyObject;
class ISpyPicture;
class ISpyRegion;
class ISpyEffectObject;
class TiXmlElement;

using ISpyObjectMap = std::map<std::string, std::unique_ptr<ISpyPicture>>;
using ISpyDrawList = std::vector<ISpyObject*>;

// What reading an actions file needs of the scene, and where its errors are reported.
struct ISpyActionContext {
  ISpyActionContext(const ISpyObjectMap& sceneObjects, ISpyDrawList& sceneDrawList,
                    std::function<ISpyRegion&(const std::string&)> regionLookup,
                    const std::string& file)
      : objects(sceneObjects), drawList(sceneDrawList), regionFor(std::move(regionLookup)),
        fileName(file) {}

  const ISpyObjectMap& objects;
  ISpyDrawList& drawList;
  // The region of that id, made empty when the scene has none.
  std::function<ISpyRegion&(const std::string&)> regionFor;
  // The "defaultAction" values for actions without their own.
  float defaultStart = 0.0f;
  float defaultDuration = 0.0f;
  std::string fileName;
  std::string regionId;  // of the "region" element being read

  // An error line naming the file, the region and the element's line; the caller skips it.
  void Report(const TiXmlElement& element, const std::string& text) const;
};

// One timed step of a region's script: fade a picture in or out, start an effect, enable a
// region or an item, play a sample or start a looped track.
class ISpyAction {
 public:
  enum Type { kShow = 0, kHide, kEffect, kEnable, kEnableItem, kSound, kTrack };
  enum State { kWaiting = 0, kRunning = 1, kDone = 2 };

  // The action of an "action" element, or nullptr (with an error line) for an unknown type,
  // a missing id or an id that names no scene picture. An effect goes into the draw list as
  // its insertAfter / insertBefore say; an enable or enableitem target starts disabled.
  static std::unique_ptr<ISpyAction> Read(const TiXmlElement& element, ISpyActionContext& context);
  // A track stops; an effect object leaves the draw list and is deleted.
  ~ISpyAction();
  ISpyAction(const ISpyAction&) = delete;
  ISpyAction& operator=(const ISpyAction&) = delete;

  // t: the list's clock. Answers whether the action is done with (it may keep running, as
  // an effect or a track does).
  bool Update(float t);
  // Brings the action's end state about at once (a region opened in an earlier visit).
  void Complete();
  // The argument of the final Hide: show and effect stay visible, hide does not.
  bool KeepsVisible() const { return type != kHide; }

  Type type = kShow;
  State state = kWaiting;
  std::string name;  // objectId, soundId or trackId
  ISpyObject* object = nullptr;  // the picture, or the action's own effect object
  ISpyRegion* region = nullptr;  // of an enable
  ISpyPicture* item = nullptr;   // of an enableitem
  float start = 0.0f;
  float duration = 0.0f;

 private:
  ISpyAction() = default;
  bool UpdateTimed(float t);

  std::unique_ptr<ISpyEffectObject> effect_;
  ISpyDrawList* drawList_ = nullptr;
};

// A region's script: its actions run on the list's own clock from the region's opening
// until every one is done.
class ISpyActionList {
 public:
  // One action per "action" child of the region element, in order; bad ones are skipped.
  ISpyActionList(const TiXmlElement& regionElement, ISpyActionContext& context);

  void Update(float dt);

  std::vector<std::unique_ptr<ISpyAction>> actions;
  bool running = false;
  float time = 0.0f;
};

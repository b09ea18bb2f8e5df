#pragma once
#include <string>

#include "ispy/ISpyScene.h"

// A developer's view of a hidden-object scene, for the scene test screen: it loads a level
// by name, lets regions glow under the pointer, opens a region on a click (whatever item it
// needs) and sends a clicked piece flying to its slot, so that scenes, actions and flights
// can be looked at without the level's rules and panel.
//
// Messages: "Load" (data: level name, such as "ISpyEarthLevel"), "Highlight" and "Open"
// (data: regionId), "Find" (data: objectId), "Clear"; "KeyPress" 1 to 4 loads the earth,
// fire, air or water level, H highlights every enabled region.
class ISpySceneView : public ISpyScene {
 public:
  explicit ISpySceneView(const std::string& name);
  ~ISpySceneView() override;

  bool MouseDown(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  // The realm's level name, or empty outside 0..3.
  static std::string LevelName(int realm);

 private:
  void Load(const std::string& levelName);
  void Open(ISpyRegion& region);
  void Find(ISpyPicture& item);

  int realm_ = -1;  // of the level loaded, for the slot centres
};

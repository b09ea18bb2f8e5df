#pragma once
#include <string>
#include <vector>

#include "gui/Widget.h"

class TiXmlElement;

// The level editor's list of levels: names in columns, a name being typed, and the commands
// that ask the field (the destination layer and widget) to load, save or delete that level.
// Its widget name is always "EditorFileList".
class EditorFileList : public Widget {
 public:
  static constexpr int kMaxName = 20;
  static constexpr int kLeft = 20, kTop = 560, kBottom = 100, kColumnStep = 100, kRowStep = 20;

  EditorFileList(const std::string& name, const TiXmlElement& element);

  bool MouseDown(const Point& p) override;
  void MouseDoubleClick(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Draw() override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  // The place of item i: columns top to bottom, then the next column.
  static Point ItemPlace(int i);
  // The item under p, or -1.
  int ItemAt(const Point& p) const;
  // One "KeyPress" code: arrows, characters 33 to 127, backspace.
  void EditName(int code);

  std::vector<std::string> items;
  std::string levelName = "level_11";
  int cursor = 3;
  float blinkPhase = 0.0f;
  int selected = -1;
  int hoveredItem = -1;
  std::string destLayer, destWidget;

 private:
  // Straight to the destination's AcceptMessage; skipped (logged) when it is not loaded.
  void SendToDestination(const Message& message);
};

#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gui/Widget.h"

class Ryushka;
class Texture2D;
class TiXmlElement;

// The level editor's decoration palette: the items of "SpisokRyushek.xml" in sixteen tabs
// (one per receiver creature). It fills the list "List" of the layer "EditorList" with the
// chosen tab's names and shows a live preview of the list's current item.
class RyushkaSelect : public Widget {
 public:
  static constexpr int kTabs = 16;

  RyushkaSelect(const std::string& name, const TiXmlElement& element);
  ~RyushkaSelect() override;

  bool MouseDown(const Point&) override { return false; }
  void MouseDoubleClick(const Point&) override {}
  void MouseUp(const Point&) override {}
  void MouseMove(const Point&) override {}
  void Draw() override;
  void Update(float dt) override;
  // "SelectTab" n (1 to 16; other numbers are ignored).
  void AcceptMessage(const Message& message) override;

  // The creature name of a 0-based tab; empty outside the tabs.
  static std::string TabName(int tab);

  int selectedTab = 0;
  std::array<std::vector<std::string>, kTabs> tabItems;
  float clock = 0.0f;
  Handle<Widget> list;
  Texture2D* activeTabTexture = nullptr;
  std::string currentItem;
  std::unique_ptr<Ryushka> preview;

 private:
  // The list widget, looked up (and the first tab shown) until it is found.
  Widget* FindList();
  void RebuildPreview();
};

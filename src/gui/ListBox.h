#pragma once
#include <string>
#include <vector>

#include "gui/Widget.h"
#include "kernel/Controller.h"

class TiXmlElement;
class ScrollTextController;

// A vertical list of text items, numOfItems rows at a time, with one selected row that
// pulses. (x, y) is the centre of the text column and the baseline of the first row. Scripts
// fill and page it with messages and ask for the selection; a press on a row posts
// (name, "select"), a double click then (name, "DoubleClick"). It lights its two scroll
// buttons (widgets of its layer) while it can page further that way.
class ListBox : public Widget {
 public:
  static constexpr float kScrollDuration = 0.2f;
  // The most rows one page shows and the tallest row: a screen's height.
  static constexpr int kMaxRows = 600;
  static constexpr int kMaxStep = 600;

  ListBox(const std::string& name, const TiXmlElement& element);
  ~ListBox() override;

  bool MouseDown(const Point& p) override;
  void MouseDoubleClick(const Point& p) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;
  Message QueryState(const Message& message) override;

  // Shows the first item equal to text in the last row (or higher near the start).
  void SelectItem(const std::string& itemText);
  // "Active" 1 or 0 to the scroll buttons.
  void UpdateButtons();
  // The row r (0 = first visible) under p, or -1.
  int RowAt(const Point& p) const;
  int CurrentIndex() const { return topIndex + selectedRow; }
  int ItemCount() const { return int(items.size()); }

  std::vector<std::string> items;
  std::string activeFont = "ButtonActive";
  std::string normalFont = "ButtonNormal";
  std::string scrollUpButton;
  std::string scrollDownButton;
  int step = 52;
  int numOfItems = 3;
  int topIndex = 0;
  int scrollOffset = 0;
  int scrollAlpha = 0;
  int selectedRow = 0;
  bool scrolling = false;

 private:
  friend class ScrollTextController;
  void StartScroll(int direction);

  ScrollTextController* scroll_ = nullptr;  // the running paging animation, owned by the manager
};

// Pages a list box by one row in 0.2 s: direction 0 towards the start, 1 towards the end.
class ScrollTextController : public IController {
 public:
  ScrollTextController(ListBox* listBox, int direction, float duration);
  ~ScrollTextController() override;
  void Update(float dt) override;
  bool IsFinished() override;
  // The list box went away: the controller finishes without touching it.
  void Detach() { listBox_ = nullptr; }

 private:
  ListBox* listBox_;
  int direction_;
  float duration_;
  float timer_ = 0.0f;
};

// The glow of the selected rows of every list box: rises and falls in turn, each half in
// 1 / 1.4 s. One instance for the program, made by the first "Set"; it never finishes.
class ActiveTextListItemController : public IController {
 public:
  ActiveTextListItemController();
  ~ActiveTextListItemController() override;
  void Update(float dt) override;
  bool IsFinished() override { return false; }

  int alpha = 0;
  float phase = 0.0f;
  bool rising = true;
};

// The shared glow controller, or null before the first "Set" (and after the controller
// manager deleted it).
ActiveTextListItemController* ListItemGlow();

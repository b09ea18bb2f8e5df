/*
 * Implements the list box and its two controllers. A script message starts paging through
 * StartScroll, which hands a ScrollTextController to the controller manager; the controller sets
 * scrollOffset and scrollAlpha for Draw each frame and, when it finishes, moves topIndex by one
 * row and refreshes the scroll buttons. The list box and its scroll controller point at each
 * other, and each one clears that link when it goes away. A single ActiveTextListItemController,
 * reached through g_glow, drives the pulse that Draw lays over the selected row.
 */
#include "gui/ListBox.h"

#include <tinyxml.h>

#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetReading.h"
#include "kernel/ControllerManager.h"
#include "kernel/Interpolation.h"
#include "kernel/MessageManager.h"
#include "kernel/XmlNumbers.h"
#include "render/RenderDevice.h"

namespace {
// Set by the glow controller's constructor; its destructor clears it only while it still points at
// that controller.
ActiveTextListItemController* g_glow = nullptr;

}  // namespace

ActiveTextListItemController* ListItemGlow() { return g_glow; }

// ---- ListBox ----

ListBox::ListBox(const std::string& widgetName, const TiXmlElement& element)
    : Widget(widgetName) {
  for (const TiXmlElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string tag = child->ValueStr();
    if (tag == "position") {
      const Point p = ReadPoint(child);
      SetPositionFromTop(p.x, p.y);
    } else if (tag == "items") {
      for (const TiXmlElement* item = child->FirstChildElement("item"); item;
           item = item->NextSiblingElement("item")) {
        const std::string value = ElementText(*item);
        if (!value.empty()) items.push_back(value);
      }
    } else if (tag == "font") {
      ReadStringAttribute(child, "normal", normalFont);
      ReadStringAttribute(child, "active", activeFont);
    } else if (tag == "buttonScrollUp") {
      scrollUpButton = ElementText(*child);
    } else if (tag == "buttonScrollDown") {
      scrollDownButton = ElementText(*child);
    }
  }
  // Rows on the screen: a count or step beyond it would walk billions of rows per click.
  width = BoundedIntAttribute(&element, "width", 0, NumberLimits::kSize, width);
  step = BoundedIntAttribute(&element, "step", 0, kMaxStep, step);
  numOfItems = BoundedIntAttribute(&element, "numOfItems", 0, kMaxRows, numOfItems);
  freeze = true;
}

ListBox::~ListBox() {
  // The manager still owns the controller, so it is detached rather than deleted and then never
  // writes to this destroyed box.
  if (scroll_) scroll_->Detach();
}

void ListBox::StartScroll(int direction) {
  // The callers start a scroll only while scrolling is false, so one controller at most pages the
  // box.
  scroll_ = new ScrollTextController(this, direction, kScrollDuration);
  Core::GetControllerManager().addController(scroll_);
}

int ListBox::RowAt(const Point& p) const {
  // 64-bit so that x - width / 2 and y - r * step cannot overflow. Example: x 400, width 200, y
  // 300, step 52, p (450, 260): r 0 spans 300 to 351, and r 1 spans 248 to 299, so the answer is
  // 1.
  const int64_t left = int64_t(x) - width / 2;
  if (p.x < left || p.x > left + width) return -1;
  for (int r = 0; r < numOfItems; ++r) {
    const int64_t bottom = int64_t(y) - int64_t(r) * step;
    if (bottom <= p.y && p.y <= bottom + step - 1) return r;
  }
  return -1;
}

bool ListBox::MouseDown(const Point& p) {
  // The base handler runs even when no row is hit.
  Widget::MouseDown(p);
  if (numOfItems <= 0) return false;
  const int row = RowAt(p);
  if (row < 0) return false;
  // selectedRow is a window row, not an item index; a press on a row past the last item still
  // selects it.
  selectedRow = row;
  Core::GetMessageManager().putMessage(Message(name, "select"));
  return true;
}

void ListBox::MouseDoubleClick(const Point& p) {
  // The press is handled again, so "select" is posted before "DoubleClick", and neither is posted
  // off the rows.
  if (ListBox::MouseDown(p)) Core::GetMessageManager().putMessage(Message(name, "DoubleClick"));
}

void ListBox::SelectItem(const std::string& itemText) {
  for (int k = 0; k < ItemCount(); ++k) {
    if (items[size_t(k)] != itemText) continue;
    // Example with numOfItems 3: a match at k 1 gives topIndex 0 and row 1; a match at k 7 gives
    // topIndex 5 and row 2. With no match nothing changes.
    if (k - numOfItems + 1 < 0) {
      topIndex = 0;
      selectedRow = k;
    } else {
      topIndex = k - numOfItems + 1;
      selectedRow = numOfItems - 1;
    }
    return;
  }
}

void ListBox::UpdateButtons() {
  Layer* layer = Core::GetGUIManager().getLayer(layerName);
  if (!layer) return;
  // Signed: a list shorter than its window has nothing below it.
  const bool moreBelow = topIndex < ItemCount() - numOfItems;
  if (Widget* up = scrollUpButton.empty() ? nullptr : layer->getWidget(scrollUpButton))
    up->AcceptMessage(Message("Active", moreBelow ? 1 : 0));
  if (Widget* down = scrollDownButton.empty() ? nullptr : layer->getWidget(scrollDownButton))
    down->AcceptMessage(Message("Active", topIndex != 0 ? 1 : 0));
}

void ListBox::AcceptMessage(const Message& message) {
  const std::string& what = message.getName();
  if (what == "ScrollUp") {
    if (topIndex > 0 && !scrolling) {
      // The paging draw starts one item early and finishing lowers topIndex, so raising
      // selectedRow now keeps CurrentIndex on the same item; ScrollDown's finish lowers
      // selectedRow for the same reason.
      selectedRow += 1;
      StartScroll(0);
    }
  } else if (what == "ScrollDown") {
    if (topIndex < ItemCount() - numOfItems && !scrolling) StartScroll(1);
  } else if (what == "UpdateButtons") {
    UpdateButtons();
  } else if (what == "Add") {
    items.push_back(message.getData());
    UpdateButtons();
  } else if (what == "Set") {
    // The first "Set" creates the glow controller; its constructor fills g_glow and the manager
    // keeps it.
    if (!g_glow) Core::GetControllerManager().addController(new ActiveTextListItemController());
    SelectItem(message.getData());
    UpdateButtons();
  } else if (what == "Clear") {
    // The scroll buttons are left as they are.
    items.clear();
    topIndex = 0;
    selectedRow = 0;
  } else if (what == "DeleteFromIndex") {
    const int index = message.getIntegerParam();
    // Out-of-range indices are ignored; topIndex and the selection stay as they were.
    if (index >= 0 && index < ItemCount()) items.erase(items.begin() + index);
  } else if (what == "Delete") {
    const std::string data = message.getData();
    // Only the first equal item goes; the item that takes its place is selected, or the new last
    // item if the last one was removed; an emptied list keeps its old selection.
    for (size_t k = 0; k < items.size(); ++k) {
      if (items[k] != data) continue;
      items.erase(items.begin() + long(k));
      if (k < items.size())
        SelectItem(items[k]);
      else if (!items.empty())
        SelectItem(items.back());
      break;
    }
    UpdateButtons();
  }
}

Message ListBox::QueryState(const Message& message) {
  if (message.is("CurrentItem")) {
    const int index = CurrentIndex();
    const bool inside = index >= 0 && index < ItemCount();
    // Answers empty data when the selected row lies past the items.
    return Message(name, inside ? items[size_t(index)] : std::string());
  }
  if (message.is("CurrentIndex")) {
    Message answer;
    answer.setIntegerParam(items.empty() ? -1 : CurrentIndex());
    return answer;
  }
  return Message();
}

void ListBox::Draw() {
  RenderDevice& device = GetRenderDevice();
  int first = topIndex, rows = numOfItems, rowOffset = 0;
  // Paging toward the end adds one row past the last one; paging toward the start draws from the
  // item before topIndex, one step further out. As scrollOffset runs from -1 to -step, that item
  // slides into the first row.
  if (scrollOffset > 0) {
    rows = numOfItems + 1;
  } else if (scrollOffset < 0) {
    first = topIndex - 1;
    rows = numOfItems + 1;
    rowOffset = step;
  }
  ActiveTextListItemController* glow = g_glow;
  for (int i = 0; i < rows; ++i, rowOffset -= step) {
    const int index = first + i;
    if (index >= ItemCount()) break;
    if (index < 0) continue;  // paging towards the start never shows a row above the first item
    const std::string& item = items[size_t(index)];
    const int baseline = y + scrollOffset + rowOffset;
    device.SetColor(color);
    if (scrollOffset > 0) {
      // The row leaving fades with 255 - scrollAlpha and the row entering with scrollAlpha, so the
      // two trade places as scrollAlpha climbs to 255.
      if (i == 0) device.SetColorWord(Color(255 - scrollAlpha).Argb());
      if (i == numOfItems) device.SetColorWord(Color(scrollAlpha).Argb());
    } else if (scrollOffset < 0) {
      if (i == 0) device.SetColorWord(Color(scrollAlpha).Argb());
      if (i == rows - 1) device.SetColorWord(Color(255 - scrollAlpha).Argb());
    }
    // Compared with the window row, which is shifted by one while paging toward the start; that is
    // why ScrollUp raises selectedRow in advance.
    const bool selected = i == selectedRow;
    device.BindFont(selected ? activeFont : normalFont);
    device.DrawString(x, baseline, item, 1.0f, 2, false);
    if (selected && glow) {
      // The row is drawn again in blend mode 2 with the colour's alpha scaled by the glow's: a
      // colour alpha of 255 and a glow of 128 give 128.
      device.SetColorWord(Color(int(float(color.a) / 255.0f * float(glow->alpha))).Argb());
      device.SetBlendMode(2);
      device.DrawString(x, baseline, item, 1.0f, 2, false);
      device.SetBlendMode(0);
      device.SetWhite();
    }
  }
  device.SetWhite();
}

// ---- ScrollTextController ----

ScrollTextController::ScrollTextController(ListBox* listBox, int direction, float duration)
    : IController("ScrollTextController"),
      listBox_(listBox),
      direction_(direction),
      duration_(duration) {
  // Cleared again by IsFinished or by the destructor.
  if (listBox_) listBox_->scrolling = true;
}

ScrollTextController::~ScrollTextController() {
  // Changes the box only while this is still its running controller.
  if (listBox_ && listBox_->scroll_ == this) {
    listBox_->scroll_ = nullptr;
    listBox_->scrolling = false;
    listBox_->scrollOffset = 0;
  }
}

void ScrollTextController::Update(float dt) {
  if (listBox_ && duration_ > 0.0f) {
    // The offset is read before dt is added, so the first frame uses 0, raised to 1 because Draw
    // treats an offset of 0 as standing still. Example: step 52, duration 0.2, timer 0.1 gives 26.
    int offset = int(timer_ / duration_ * float(listBox_->step));
    if (offset == 0) offset = 1;
    listBox_->scrollOffset = direction_ == 0 ? -offset : offset;
    listBox_->scrollAlpha = int(timer_ / duration_ * 255.0f);
  }
  timer_ += dt;
  time_ += dt;
}

bool ScrollTextController::IsFinished() {
  if (timer_ < duration_) return false;
  // listBox_ is nulled here, so the page is applied once; later calls only answer true.
  if (ListBox* box = listBox_) {
    box->scrollOffset = 0;
    if (direction_ == 0) {
      box->topIndex -= 1;
    } else {
      box->topIndex += 1;
      box->selectedRow -= 1;
    }
    box->scrolling = false;
    box->scroll_ = nullptr;
    listBox_ = nullptr;
    // The buttons are refreshed only after topIndex has moved.
    box->UpdateButtons();
  }
  return true;
}

// ---- ActiveTextListItemController ----

ActiveTextListItemController::ActiveTextListItemController()
    : IController("ActiveTextListItemController") {
  g_glow = this;
}

ActiveTextListItemController::~ActiveTextListItemController() {
  if (g_glow == this) g_glow = nullptr;
}

void ActiveTextListItemController::Update(float dt) {
  time_ += dt;
  phase += dt * 1.4f;
  // At 1.4 phase per second, each rise or fall lasts about 0.71 s.
  if (phase >= 1.0f) {
    phase -= 1.0f;
    rising = !rising;
  }
  const int value = int(ease(phase, 0.3f, 0.3f) * 255.0f);
  alpha = rising ? value : 255 - value;
}

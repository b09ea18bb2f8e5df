#include "gui/Widget.h"

#include "gui/GUIManager.h"
#include "kernel/CustomCursor.h"
#include "kernel/Xml.h"
#include "render/RenderDevice.h"

namespace {

constexpr int kWidgetScreenWidth = 800;
constexpr int kWidgetScreenHeight = 600;

CustomCursor* g_cursor = nullptr;

WidgetMap& ActiveMap() {
  static WidgetMap map;
  return map;
}

// Bumped whenever the active set is emptied: a dispatch that sees it change stops.
unsigned g_generation = 0;

// One snapshot buffer per nesting level of dispatch (a handler may refresh the screen,
// which dispatches a mouse move while another dispatch is walking), reused between calls so
// that pointer moves allocate nothing once the buffers have grown.
std::vector<std::vector<Widget*>> g_snapshots;
size_t g_depth = 0;

// Calls f for every active widget in name order over a snapshot of the set; stops as soon
// as the set was rebuilt by one of the calls.
template <class F>
void ForEachActive(F f) {
  if (g_snapshots.size() <= g_depth) g_snapshots.resize(g_depth + 1);
  std::vector<Widget*>& snapshot = g_snapshots[g_depth];
  snapshot.clear();
  for (const auto& entry : ActiveMap()) snapshot.push_back(entry.second);
  const unsigned generation = g_generation;
  ++g_depth;
  // Index access: a nested dispatch may grow g_snapshots and move the vectors.
  const size_t count = snapshot.size();
  const size_t level = g_depth - 1;
  for (size_t i = 0; i < count; ++i) {
    f(g_snapshots[level][i]);
    if (generation != g_generation) break;
  }
  --g_depth;
}

}  // namespace

Widget::Widget(const std::string& widgetName) : name(widgetName) {}

Widget::Widget(const std::string& widgetName, const IntRect& rect) : name(widgetName) {
  x = rect.x;
  y = rect.y;
  width = rect.width;
  height = rect.height;
  hitRect = rect;
}

// The handle dies first: nothing reaches a widget that is being taken apart.
Widget::~Widget() { handle_.Release(); }

Handle<Widget> HandleOf(Widget* widget) {
  return widget ? widget->GetHandle() : Handle<Widget>();
}

bool Widget::HitTest(const Point& p) const {
  const int64_t hx = hitRect.x, hy = hitRect.y, hw = hitRect.width, hh = hitRect.height;
  if (!hitImage) {
    const int64_t m = hitInset;
    return hx + m <= p.x && p.x <= hx + hw - m && hy + m <= p.y && p.y <= hy + hh - m;
  }
  if (!(hx <= p.x && p.x <= hx + hw && hy <= p.y && p.y <= hy + hh)) return false;
  const int64_t lx = int64_t(p.x) - x, ly = int64_t(p.y) - y;
  int sample = 0;
  if (hitImage->pixels && lx >= 0 && lx < hitImage->width && ly >= 0 &&
      ly < hitImage->height) {
    sample = hitImage->pixels[size_t(lx + ly * hitImage->width) * size_t(hitImage->bytesPerPixel)];
  }
  return sample > alphaThreshold;
}

bool Widget::MouseDown(const Point& p) { return PressWith(p, HitTest(p)); }

bool Widget::PressWith(const Point& p, bool hit) {
  bool childTook = false;
  for (Widget* child : children)
    if (child->MouseDown(p)) childTook = true;
  if (!hit) return childTook;
  if (childTook) return true;
  if (isStatic) return false;
  pressed = true;
  pressPoint = p;
  dragOrigin = Point(x, y);
  if (g_cursor) g_cursor->SetPressed();
  return true;
}

void Widget::MouseUp(const Point& p) {
  pressed = false;
  for (Widget* child : children) {
    child->MouseUp(p);
    child->MouseMove(p);
  }
  MouseMove(p);
}

void Widget::MouseMove(const Point& p) {
  DragTo(p);
  HoverAndFollow(p, HitTest(p));
}

void Widget::DragTo(const Point& p) {
  if (!pressed || freeze) return;
  x = dragOrigin.x + (p.x - pressPoint.x);
  y = dragOrigin.y + (p.y - pressPoint.y);
  const Point unclamped(x, y);
  auto rebase = [&] {
    pressPoint = p;
    dragOrigin = Point(x, y);
  };
  if (x > kWidgetScreenWidth - width) x = kWidgetScreenWidth - width, rebase();
  if (y > kWidgetScreenHeight - height) y = kWidgetScreenHeight - height, rebase();
  if (x < 0) x = 0, rebase();
  if (y < 0) y = 0, rebase();
  // A child keeps its place relative to its parent, so following the parent on this and
  // later moves leaves it where it was dragged to.
  parentOffset = parent ? Point(x - parent->x, y - parent->y) : unclamped;
  hitRect = IntRect(x, y, width, height);
}

void Widget::HoverAndFollow(const Point& p, bool hit) {
  if (hit) {
    hovered = true;
    if (g_cursor && ((!isStatic && hoverCursor) || (!hoverCursor && pressed)))
      g_cursor->SetActive();
  } else {
    hovered = false;
  }
  if (parent) {
    x = parent->x + parentOffset.x;
    y = parent->y + parentOffset.y;
    hitRect = IntRect(x, y, width, height);
  }
  for (Widget* child : children) child->MouseMove(p);
}

void Widget::DrawTree() {
  Draw();
  for (Widget* child : children) child->DrawTree();
  if (!effects.Empty()) {
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(Vec3(float(x), float(y), 0.0f));
    effects.DrawAll();
    device.PopMatrix();
    device.SetWhite();
  }
}

void Widget::SetRect(const IntRect& rect) {
  hitRect = rect;
  x = rect.x;
  y = rect.y;
  width = rect.width;
  height = rect.height;
}

void Widget::SetText(const std::string& value) {
  if (!value.empty() && value[0] == '#')
    text = GetText(value.substr(1));
  else
    text = value;
}

ParticleEffect* Widget::AddEffect(const std::string& effectName) {
  return effects.CreateEffect(effectName);
}

void Widget::SetPositionFromTop(int px, int pyFromTop) {
  x = px;
  y = kWidgetScreenHeight - pyFromTop;
  parentOffset = Point(x, y);
  hitRect.x = x;
  hitRect.y = y;
  width = hitRect.width;
  height = hitRect.height;
}

// ---- The active set and the dispatch ----

const WidgetMap& ActiveWidgets() { return ActiveMap(); }

void RegisterActiveWidget(Widget* widget) {
  if (widget) ActiveMap().emplace(widget->name, widget);
}

void UnregisterActiveWidget(const std::string& name) {
  if (ActiveMap().erase(name)) ++g_generation;
}

void ClearActiveWidgets() {
  ActiveMap().clear();
  ++g_generation;
}

void DispatchMouseMove(const Point& p) {
  ForEachActive([&](Widget* w) { w->MouseMove(p); });
}

void DispatchMouseDown(const Point& p) {
  ForEachActive([&](Widget* w) {
    if (w->children.empty()) {
      w->MouseDown(p);
      return;
    }
    bool childTook = false;
    for (Widget* child : w->children)
      if (child->BaseMouseDown(p)) childTook = true;
    if (!childTook) w->MouseDown(p);
  });
}

void DispatchDoubleClick(const Point& p) {
  ForEachActive([&](Widget* w) { w->MouseDoubleClick(p); });
}

void DispatchMouseUp(const Point& p) {
  ForEachActive([&](Widget* w) { w->MouseUp(p); });
}

void DispatchKeyPress(int code) {
  const std::string data = IntToString(code);
  ForEachActive([&](Widget* w) { w->AcceptMessage(Message("KeyPress", data)); });
}

void SetGuiCursor(CustomCursor* cursor) { g_cursor = cursor; }
CustomCursor* GetGuiCursor() { return g_cursor; }

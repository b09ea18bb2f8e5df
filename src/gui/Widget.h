#pragma once
#include <map>
#include <string>
#include <vector>

#include "kernel/Color.h"
#include "kernel/Handle.h"
#include "kernel/Message.h"
#include "kernel/Point.h"
#include "render/Effects.h"
#include "render/ImageInfo.h"
#include "render/RenderTypes.h"

class CustomCursor;
class ParticleEffect;

// The base of every on-screen element: a rectangle on the 800 x 600 screen (y up, (x, y)
// the lower-left corner), a parent and children of the same layer, a colour, a text, the
// flags that steer the mouse, an optional hit image and the attached particle effects.
// The base supplies press, drag (clamped to the screen), release and hover.
class Widget {
 public:
  explicit Widget(const std::string& name);
  Widget(const std::string& name, const IntRect& rect);
  virtual ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // ---- Overridable behaviour ----
  // Children are offered the press first; answers whether this widget or a child took it.
  virtual bool MouseDown(const Point& p);
  virtual void MouseDoubleClick(const Point& /*p*/) {}
  virtual void MouseUp(const Point& p);
  // Drag while pressed, hover, follow the parent, then the children.
  virtual void MouseMove(const Point& p);
  virtual void Draw() {}
  virtual void Update(float /*dt*/) {}
  virtual void AcceptMessage(const Message& /*message*/) {}
  // The base answers an empty message.
  virtual Message QueryState(const Message& /*message*/) { return Message(); }

  // ---- Shared operations ----
  // Rectangle test with hitInset, or, with a hit image, its first byte above alphaThreshold.
  bool HitTest(const Point& p) const;
  // The base press behaviour, which the dispatch offers to the children of a widget.
  bool BaseMouseDown(const Point& p) { return PressWith(p, HitTest(p)); }
  // Draw, the children's trees, then the attached effects relative to (x, y).
  void DrawTree();
  void AddChild(Widget* child) { children.push_back(child); }
  void SetRect(const IntRect& rect);
  // "#id" takes the text of that id (empty when there is none); anything else as it is.
  void SetText(const std::string& value);
  // A running copy of the named effect prototype, drawn with the widget.
  ParticleEffect* AddEffect(const std::string& effectName);
  // Places the widget from a layer-file "position" (counted from the top of the screen).
  void SetPositionFromTop(int px, int pyFromTop);

  const std::string& GetName() const { return name; }
  // The widget's handle, for whoever keeps a reference it does not own (a fairy step, a
  // pending message); it answers none once the widget is destroyed.
  Handle<Widget> GetHandle() { return handle_.Of(this); }

  // ---- Fields ----
  std::vector<Widget*> children;  // not owned
  Widget* parent = nullptr;       // not owned
  bool freeze = false;
  bool visible = true;
  bool hoverCursor = true;
  bool pressed = false;
  bool hovered = false;
  bool isStatic = false;
  bool updateFlag = false;
  Point pressPoint;
  Point dragOrigin;
  std::string text;
  Color color;
  const ImageInfo* hitImage = nullptr;  // owned by the derived widget that sets it
  int alphaThreshold = 200;
  int hitInset = 0;
  EffectList effects;
  std::string name;
  std::string parentName;
  std::string layerName;
  int width = 0, height = 0;
  int x = 0, y = 0;
  Point parentOffset;
  IntRect hitRect;

 protected:
  // The press and move behaviour with the hit decided by the caller (widgets with a finer
  // test than the rectangle pass theirs).
  bool PressWith(const Point& p, bool hit);
  void DragTo(const Point& p);
  void HoverAndFollow(const Point& p, bool hit);

 private:
  HandleSlot<Widget> handle_;
};

// A widget the pointer passes by: it takes no press, release, double click or move (a
// subclass may still take presses by overriding MouseDown).
class PointerlessWidget : public Widget {
 public:
  using Widget::Widget;
  bool MouseDown(const Point& /*p*/) override { return false; }
  void MouseDoubleClick(const Point& /*p*/) override {}
  void MouseUp(const Point& /*p*/) override {}
  void MouseMove(const Point& /*p*/) override {}
};

// The handle of a widget; none for nullptr.
Handle<Widget> HandleOf(Widget* widget);

// The widgets of the current layer by name; every mouse and key dispatch walks them in
// name order. An insert of a name already present keeps the widget there.
using WidgetMap = std::map<std::string, Widget*>;
const WidgetMap& ActiveWidgets();
void RegisterActiveWidget(Widget* widget);
void UnregisterActiveWidget(const std::string& name);
void ClearActiveWidgets();

// Input in screen coordinates (y up). A widget reached by a dispatch may change the
// current layer; the walk then stops, so no widget of the old set is reached afterwards.
void DispatchMouseMove(const Point& p);
void DispatchMouseDown(const Point& p);
void DispatchDoubleClick(const Point& p);
void DispatchMouseUp(const Point& p);
// "KeyPress" with the code as decimal text straight to every widget's AcceptMessage.
void DispatchKeyPress(int code);

// The cursor the base mouse operations switch (null: none).
void SetGuiCursor(CustomCursor* cursor);
CustomCursor* GetGuiCursor();

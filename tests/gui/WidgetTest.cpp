// The widget base: drag with clamping, hit tests, the press rule of the dispatch, hover,
// key presses, and a dispatch whose handler changes the current layer.
#include <tinyxml.h>

#include "GuiTestSupport.h"
#include "kernel/CustomCursor.h"

namespace gui_test {
namespace {

class WidgetTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    cursor.SetNormal();
    SetGuiCursor(&cursor);
  }
  void TearDown() override {
    SetGuiCursor(nullptr);
    GuiFixture::TearDown();
  }
  CustomCursor cursor;
};

TEST_F(WidgetTest, DragFollowsThePointerAndRebasesAtEveryClamp) {
  struct Case {
    const char* what;
    IntRect start;
    Point press;
    std::vector<Point> moves;
    Point expected;  // position after the last move
  } cases[] = {
      {"free drag", {100, 100, 50, 20}, {110, 110}, {{130, 90}}, {120, 80}},
      {"right edge stops at 800 - width", {0, 0, 100, 20}, {10, 10}, {{760, 10}}, {700, 0}},
      {"back off the right edge at once", {0, 0, 100, 20}, {10, 10}, {{760, 10}, {740, 10}},
       {680, 0}},
      {"top edge", {0, 0, 100, 50}, {10, 10}, {{10, 700}}, {0, 550}},
      {"left and bottom edges", {50, 50, 10, 10}, {55, 55}, {{-100, -100}}, {0, 0}},
      {"back up from the bottom", {50, 50, 10, 10}, {55, 55}, {{55, -100}, {55, -90}}, {50, 10}},
  };
  for (const Case& c : cases) {
    Widget w("w", c.start);
    ASSERT_TRUE(w.MouseDown(c.press)) << c.what;
    for (const Point& p : c.moves) w.MouseMove(p);
    EXPECT_EQ(c.expected, Point(w.x, w.y)) << c.what;
    EXPECT_EQ(IntRect(w.x, w.y, w.width, w.height), w.hitRect) << c.what;
  }
}

TEST_F(WidgetTest, FrozenWidgetTakesThePressButDoesNotMove) {
  Widget w("w", IntRect(100, 100, 50, 50));
  w.freeze = true;
  EXPECT_TRUE(w.MouseDown(Point(110, 110)));
  EXPECT_TRUE(w.pressed);
  EXPECT_TRUE(cursor.IsPressed());
  w.MouseMove(Point(300, 300));
  EXPECT_EQ(Point(100, 100), Point(w.x, w.y));
  w.MouseUp(Point(300, 300));
  EXPECT_FALSE(w.pressed);
}

TEST_F(WidgetTest, HitTestWithInsetAndHitImage) {
  Widget w("w", IntRect(100, 100, 50, 20));
  w.hitInset = 5;
  for (auto [p, hit] : std::vector<std::pair<Point, bool>>{
           {{105, 105}, true}, {{145, 115}, true}, {{104, 110}, false}, {{146, 110}, false},
           {{120, 116}, false}}) {
    EXPECT_EQ(hit, w.HitTest(p)) << p.x << "," << p.y;
  }

  // A 4 x 2 mask, one byte per pixel, rows from the bottom; the widget's rectangle is wider.
  uint8_t bytes[] = {200, 201, 0, 255,  //
                     10, 20, 255, 30};
  ImageInfo mask;
  mask.pixels = bytes;
  mask.width = 4, mask.height = 2, mask.bytesPerPixel = 1;
  Widget m("m", IntRect(10, 10, 8, 8));
  m.hitImage = &mask;
  m.hitInset = 100;  // the image test ignores the inset
  EXPECT_FALSE(m.HitTest(Point(10, 10)));  // exactly 200 is not above the threshold
  EXPECT_TRUE(m.HitTest(Point(11, 10)));
  EXPECT_TRUE(m.HitTest(Point(12, 11)));   // row 1 counts upward from the bottom edge
  EXPECT_FALSE(m.HitTest(Point(12, 10)));
  EXPECT_FALSE(m.HitTest(Point(16, 10)));  // inside the rectangle, outside the image
  EXPECT_FALSE(m.HitTest(Point(9, 10)));   // outside the rectangle
  m.hitImage = nullptr;
}

TEST_F(WidgetTest, StaticParentLetsItsChildTakeThePress) {
  Widget parent("p", IntRect(0, 0, 200, 200));
  parent.isStatic = true;
  EXPECT_FALSE(parent.MouseDown(Point(50, 50)));
  EXPECT_FALSE(parent.pressed);
  parent.MouseMove(Point(50, 50));
  EXPECT_FALSE(cursor.IsActive());  // a static widget never shows the active cursor

  Widget child("c", IntRect(40, 40, 20, 20));
  parent.AddChild(&child);
  EXPECT_TRUE(parent.MouseDown(Point(50, 50)));
  EXPECT_TRUE(child.pressed);
  EXPECT_FALSE(parent.pressed);
}

TEST_F(WidgetTest, HoverShowsTheActiveCursorUnlessStaticOrWithoutHoverCursor) {
  Widget w("w", IntRect(0, 0, 10, 10));
  w.MouseMove(Point(5, 5));
  EXPECT_TRUE(w.hovered);
  EXPECT_TRUE(cursor.IsActive());
  w.MouseMove(Point(50, 50));
  EXPECT_FALSE(w.hovered);

  cursor.SetNormal();
  w.hoverCursor = false;
  w.MouseMove(Point(5, 5));
  EXPECT_FALSE(cursor.IsActive());
  w.MouseDown(Point(5, 5));
  w.MouseMove(Point(5, 5));
  EXPECT_TRUE(cursor.IsActive());  // only while pressed
}

TEST_F(WidgetTest, DraggedChildKeepsItsOffsetFromTheParent) {
  Widget parent("p", IntRect(300, 200, 200, 200));
  Widget child("c", IntRect(320, 220, 20, 20));
  child.parent = &parent;
  child.parentOffset = Point(20, 20);
  parent.AddChild(&child);

  ASSERT_TRUE(child.MouseDown(Point(325, 225)));
  child.MouseMove(Point(335, 245));
  EXPECT_EQ(Point(330, 240), Point(child.x, child.y));
  EXPECT_EQ(Point(30, 40), child.parentOffset);
  child.MouseUp(Point(335, 245));
  child.MouseMove(Point(0, 0));
  EXPECT_EQ(Point(330, 240), Point(child.x, child.y));  // no jump by the parent's position

  parent.x = 100;  // the parent moved: the child follows on its next move
  child.MouseMove(Point(0, 0));
  EXPECT_EQ(Point(130, 240), Point(child.x, child.y));
}

TEST_F(WidgetTest, DispatchOffersNestedPressesThroughBaseBehaviourThenOwnEntries) {
  Layer* layer = Load(R"(<Layer name="L"><Controls>
      <Recorder name="outer"><rect x="0" y="0" width="400" height="400"/>
        <Controls><Recorder name="inner"><rect x="10" y="10" width="20" height="20"/></Recorder></Controls>
      </Recorder>
      <Recorder name="other"><rect x="500" y="500" width="10" height="10"/></Recorder>
    </Controls></Layer>)");
  ASSERT_NE(nullptr, layer);
  Core::GetScreen().pushLayer(layer);
  Widget* inner = layer->getWidget("inner");
  Widget* outer = layer->getWidget("outer");

  // Inside the child: outer offers it to the child's base behaviour (not recorded), and the
  // child gets its own press through its own entry.
  const Point atInner(inner->x + 5, inner->y + 5);
  DispatchMouseDown(atInner);
  EXPECT_EQ((std::vector<std::string>{"inner.down", "other.down"}), Journal());
  EXPECT_TRUE(inner->pressed);
  EXPECT_FALSE(outer->pressed);

  // Outside the child: no child took it, so the parent's own press runs (and offers it to
  // the child's own override).
  Journal().clear();
  DispatchMouseUp(atInner);
  DispatchMouseDown(Point(300, 300));
  EXPECT_EQ((std::vector<std::string>{"inner.down", "other.down", "outer.down", "inner.down"}),
            Journal());
  EXPECT_TRUE(outer->pressed);
}

TEST_F(WidgetTest, KeyPressReachesEveryWidgetWithTheCodeAsData) {
  Layer* layer = Load(R"(<Layer name="L"><Controls><Recorder name="b"/><Recorder name="a"/>
      </Controls></Layer>)");
  Core::GetScreen().pushLayer(layer);
  DispatchKeyPress(-27);
  DispatchKeyPress(27);
  EXPECT_EQ((std::vector<std::string>{"a.KeyPress:-27", "b.KeyPress:-27", "a.KeyPress:27",
                                      "b.KeyPress:27"}),
            Journal());
  EXPECT_TRUE(Core::GetMessageManager().Immediate().empty());  // straight to the widgets
}

TEST_F(WidgetTest, HandlerThatSwitchesLayersStopsTheWalk) {
  Load(R"(<Layer name="L"><Controls><Recorder name="a"/><Recorder name="b"/><Recorder name="c"/>
      </Controls></Layer><Layer name="M"><Controls><Recorder name="z"/></Controls></Layer>)");
  Layer* first = Core::GetGUIManager().getLayer("L");
  Layer* second = Core::GetGUIManager().getLayer("M");
  static_cast<Recorder*>(first->getWidget("b"))->onMessage = [&](const Message&) {
    Core::GetScreen().pushLayer(second);
  };
  Core::GetScreen().pushLayer(first);
  DispatchKeyPress(65);
  EXPECT_EQ((std::vector<std::string>{"a.KeyPress:65", "b.KeyPress:65"}), Journal());
  EXPECT_EQ(1u, ActiveWidgets().size());
  EXPECT_EQ(second->getWidget("z"), ActiveWidgets().at("z"));
}

TEST_F(WidgetTest, QueryStateOfTheBaseIsEmptyAndTextIdsResolve) {
  Widget w("w");
  EXPECT_EQ("", w.QueryState(Message("Anything", "x", 3)).getName());
  WriteFile(folder + "/texts.xml",
            R"(<TextResources><string id="Hello">Hi there</string></TextResources>)");
  Core::GetGUIManager().LoadText(folder + "/texts.xml");
  w.SetText("#Hello");
  EXPECT_EQ("Hi there", w.text);
  w.SetText("#Missing");
  EXPECT_EQ("", w.text);
  w.SetText("plain #text");
  EXPECT_EQ("plain #text", w.text);
}

TEST_F(WidgetTest, AHandleAnswersNoneOnceItsWidgetIsDestroyed) {
  struct Derived : Widget {
    using Widget::Widget;
  };
  auto widget = std::make_unique<Derived>("d");
  const Handle<Widget> handle = HandleOf(widget.get());
  EXPECT_EQ(handle.Get(), widget.get());
  widget.reset();
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_TRUE(HandleOf(nullptr).IsNone());
}

}  // namespace
}  // namespace gui_test

// The check box and the slider.
#include "ControlTestSupport.h"
#include "gui/CheckBox.h"
#include "gui/Slider.h"

namespace gui_test {
namespace {

// Box faces are 32 x 32; the tracks are 200 x 20 and 128 x 16, the fill 128 x 16 and the knob 10 x
// 20.
class CheckBoxSliderTest : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    AddTexture("Off", 32, 32);
    AddTexture("On", 32, 32);
    AddTexture("Track", 200, 20);
    AddTexture("Track128", 128, 16);
    AddTexture("Fill", 128, 16);
    AddTexture("Knob", 10, 20);
  }
  std::unique_ptr<CheckBox> MakeBox() {
    // Position (100, 300) from the top: the box lies at (100, 300) with y up as well.
    auto box = Make<CheckBox>(R"(<CheckBox name="music"><position x="100" y="300"/>
        <state on="#On" off="#Off"/><text>ab</text><font name="small"/></CheckBox>)");
    EXPECT_NE(nullptr, box);
    return box;
  }
  std::unique_ptr<Slider> MakeSlider(const std::string& children) {
    auto slider = Make<Slider>(R"(<Slider name="vol"><position x="100" y="500"/>)" + children +
                               "</Slider>");
    EXPECT_NE(nullptr, slider);
    return slider;
  }
};

// Before the first click, a point 3 pixels inside the edge is not a hover, but the same point
// counts after the click. A press 3 pixels in is taken and 1 pixel in is not. Each accepted press
// toggles once and posts one Change; a repeated MouseDown while still held does neither.
TEST_F(CheckBoxSliderTest, CheckBoxTogglesOnAClickAndWidensItsHoverAreaAfterwards) {
  auto box = MakeBox();
  EXPECT_EQ(IntRect(100, 300, 32, 32), box->hitRect);
  EXPECT_FALSE(box->state);
  box->MouseMove(Point(103, 303));  // 3 pixels inside: not yet
  EXPECT_FALSE(box->hovered);
  box->MouseMove(Point(116, 316));
  EXPECT_TRUE(box->hovered);

  EXPECT_FALSE(box->MouseDown(Point(101, 316)));  // only 1 pixel inside
  EXPECT_TRUE(box->MouseDown(Point(103, 303)));
  EXPECT_TRUE(box->state);
  EXPECT_TRUE(cursor.IsPressed());
  EXPECT_EQ(std::vector<std::string>{"music:Change:0"}, Posted());
  box->MouseUp(Point(103, 303));
  EXPECT_FALSE(box->pressed);
  EXPECT_TRUE(box->hovered);  // 2 pixels inside now counts

  EXPECT_TRUE(box->MouseDown(Point(110, 310)));
  EXPECT_FALSE(box->state);
  EXPECT_TRUE(box->MouseDown(Point(110, 310)));  // still held: no second toggle
  EXPECT_FALSE(box->state);
  EXPECT_EQ(std::vector<std::string>{"music:Change:0"}, Posted());
}

// GetState answers with a message named after the box, its data "0" or "1". Any nonzero number
// turns the box on, "-1" turns it off and "x" leaves it unchanged. Switch flips the state, none of
// these post anything, and an unknown query returns an empty name.
TEST_F(CheckBoxSliderTest, CheckBoxMessagesAndQuery) {
  auto box = Make<CheckBox>(R"(<CheckBox name="c" startupState="true"/>)");
  EXPECT_TRUE(box->state);
  struct Step {
    Message message;
    const char* answer;
  } steps[] = {{Message("SetState", "0"), "0"}, {Message("SetState", "3"), "1"},
               {Message("Switch"), "0"},        {Message("Switch"), "1"},
               {Message("SetState", "x"), "1"}, {Message("SetState", "-1"), "0"}};
  for (const Step& s : steps) {
    box->AcceptMessage(s.message);
    EXPECT_TRUE(box->QueryState(Message("GetState")).is("c", s.answer)) << s.message.getName();
  }
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ("", box->QueryState(Message("Other")).getName());
}

// When off: the box picture, then the caption. When on: a third draw, the "On" mark, comes second,
// and the device colour is left white.
TEST_F(CheckBoxSliderTest, CheckBoxDrawsTheMarkOnlyWhileOn) {
  auto box = MakeBox();
  box->Draw();
  std::vector<RecordingRenderBackend::Draw> draws = Draws();
  ASSERT_EQ(2u, draws.size());
  EXPECT_EQ(textures["Off"]->deviceTexture, draws[0].texture);
  EXPECT_EQ(glyphs->deviceTexture, draws[1].texture);
  box->AcceptMessage(Message("Switch"));
  box->Draw();
  draws = Draws();
  ASSERT_EQ(3u, draws.size());
  EXPECT_EQ(textures["On"]->deviceTexture, draws[1].texture);
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
}

// The 200-wide track sets range and fillWidth to 200. A click at x 150 jumps to pos 50 without a
// drag and posts 50 * 100 / 200 = 25. The band spans y 100..120, so y 121 misses.
TEST_F(CheckBoxSliderTest, SliderTrackClickJumpsWithoutADrag) {
  auto slider = MakeSlider(R"(<state inactive="#Track" active="#Fill" manipulator="#Knob"/>)");
  EXPECT_EQ(200, slider->range);
  EXPECT_EQ(200, slider->fillWidth);
  EXPECT_TRUE(slider->MouseDown(Point(150, 105)));
  EXPECT_EQ(50, slider->pos);
  EXPECT_FALSE(slider->pressed);
  EXPECT_TRUE(cursor.IsPressed());
  EXPECT_EQ(std::vector<std::string>{"vol::25"}, Posted());
  slider->MouseUp(Point(150, 105));
  EXPECT_TRUE(Posted().empty());
  EXPECT_FALSE(slider->MouseDown(Point(150, 121)));  // above the band
}

// A press on the knob at pos 0 starts a drag and posts nothing. Only x counts: 155 gives 50 (25%),
// 405 is clamped to 200 (100%), -500 gives 0. The release posts "up" with the last value, and
// later moves change nothing.
TEST_F(CheckBoxSliderTest, SliderDragIsHeldToItsTravel) {
  auto slider = MakeSlider(R"(<state inactive="#Track" manipulator="#Knob"/>)");
  EXPECT_TRUE(slider->MouseDown(Point(105, 110)));  // on the knob at 0
  EXPECT_TRUE(slider->pressed);
  EXPECT_TRUE(Posted().empty());
  slider->MouseMove(Point(155, 400));  // vertical motion does not matter
  EXPECT_EQ(50, slider->pos);
  slider->MouseMove(Point(405, 110));
  slider->MouseMove(Point(505, 110));
  EXPECT_EQ(200, slider->pos);
  slider->MouseMove(Point(-500, 110));
  EXPECT_EQ(0, slider->pos);
  slider->MouseMove(Point(405, 110));
  slider->MouseUp(Point(405, 110));
  EXPECT_EQ((std::vector<std::string>{"vol::25", "vol::100", "vol::100", "vol::0", "vol::100",
                                      "vol:up:100"}),
            Posted());
  slider->MouseMove(Point(120, 110));
  EXPECT_EQ(200, slider->pos);
  EXPECT_TRUE(Posted().empty());
}

// SetPos takes a percentage of the 199 range: 50 gives 99.5, kept as 99; anything over 100 or
// below 0, including INT_MAX, is clamped; "x" reads as 0. GetPos rounds 99 / 199 * 100 = 49.7 up
// to 50. A slider with no children keeps pos 0 and answers 0.
TEST_F(CheckBoxSliderTest, SliderSetPosIsClampedAndGetPosRounds) {
  auto slider = MakeSlider(R"(<limitOffsets min="0" max="199"/>)");
  EXPECT_EQ(199, slider->range);
  struct Case {
    const char* data;
    int pos;
    const char* answer;
  } cases[] = {{"50", 99, "50"}, {"100", 199, "100"}, {"150", 199, "100"},
               {"-20", 0, "0"},  {"x", 0, "0"},       {"2147483647", 199, "100"}};
  for (const Case& c : cases) {
    slider->AcceptMessage(Message("SetPos", c.data));
    EXPECT_EQ(c.pos, slider->pos) << c.data;
    EXPECT_TRUE(slider->QueryState(Message("GetPos")).is("vol", c.answer)) << c.data;
  }
  EXPECT_TRUE(Posted().empty());

  auto empty = MakeSlider("");
  empty->AcceptMessage(Message("SetPos", "50"));
  EXPECT_EQ(0, empty->pos);
  EXPECT_TRUE(empty->QueryState(Message("GetPos")).is("vol", "0"));
}

// Both sliders get range 110 - 10 = 100 and pos 50. fillWidth is the track width (128) when state
// comes first, and the range (100) when limits come first. The fill's right edge then lies 128 *
// 60 / fillWidth from x 100: 60 or about 76.8.
TEST_F(CheckBoxSliderTest, SliderFillWidthDependsOnTheOrderOfStateAndLimits) {
  // Returns the fill's right edge measured from the slider's x of 100, or -1 if no fill was drawn.
  auto fillRight = [&](Slider& slider) {
    slider.Draw();
    for (const auto& d : Draws())
      if (d.texture == textures["Fill"]->deviceTexture) {
        float maxX = -1e9f;
        for (const DrawVertex& v : d.vertices) maxX = std::max(maxX, v.x);
        return maxX - 100.0f;
      }
    return -1.0f;
  };
  auto stateFirst = MakeSlider(R"(<state inactive="#Track128" active="#Fill"/>
      <limitOffsets min="10" max="110"/>)");
  auto limitsFirst = MakeSlider(R"(<limitOffsets min="10" max="110"/>
      <state inactive="#Track128" active="#Fill"/>)");
  for (Slider* s : {stateFirst.get(), limitsFirst.get()}) {
    EXPECT_EQ(100, s->range);
    s->AcceptMessage(Message("SetPos", "50"));
    EXPECT_EQ(50, s->pos);
  }
  EXPECT_EQ(128, stateFirst->fillWidth);
  EXPECT_EQ(100, limitsFirst->fillWidth);
  EXPECT_NEAR(128.0f * 60 / 128, fillRight(*stateFirst), 1.0f);
  EXPECT_NEAR(128.0f * 60 / 100, fillRight(*limitsFirst), 1.0f);
  // The travel starts 10 pixels into the track.
  EXPECT_TRUE(stateFirst->MouseDown(Point(170, 100)));
  EXPECT_EQ(60, stateFirst->pos);
}

}  // namespace
}  // namespace gui_test

// The face fader, the Button and the OldButton.
#include "ControlTestSupport.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ListBox.h"
#include "gui/RoundButton.h"
#include "gui/Slider.h"

namespace gui_test {
namespace {

// Four 120 x 40 face pictures, each with a hit mask that is opaque only for x < 90.
class ButtonTest : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    // 120 x 40 pictures whose right quarter (x >= 90) is transparent.
    auto opaque = [](int x, int) { return x < 90; };
    normal = AddTexture("BN", 120, 40, opaque);
    active = AddTexture("BA", 120, 40, opaque);
    pressedLook = AddTexture("BP", 120, 40, opaque);
    inactive = AddTexture("BI", 120, 40, opaque);
  }
  // The layer entry gives y from the top, and the hit rectangle takes y = 600 - 150 = 450 with y
  // up.
  std::unique_ptr<Button> MakeButton(const std::string& extra = "") {
    auto button = Make<Button>(R"(<Button name="ok"><position x="100" y="150"/>
        <state normal="#BN" active="#BA" pressed="#BP" deactive="#BI"/>)" + extra + "</Button>");
    EXPECT_NE(nullptr, button);
    return button;
  }
  // Lets the fader settle.
  static void Settle(Button& b) {
    // 20 steps of 0.05 s: one second, enough for the queued faces to finish.
    for (int i = 0; i < 20; ++i) b.Update(0.05f);
  }
  // The textures still queued in the fader.
  static std::vector<Texture2D*> Queue(const Button& b) {
    std::vector<Texture2D*> out;
    for (const ButtonFace& face : b.fader->queue) out.push_back(face.texture);
    return out;
  }

  Texture2D *normal, *active, *pressedLook, *inactive;
};

// Showing the current face queues nothing. Showing a face already queued drops everything after
// it, so active, pressed, inactive, pressed leaves [active, pressed].
TEST_F(ButtonTest, FaderQueuesCutsBackAndCrossFadesOpaqueUnderneath) {
  FaceFader fader(normal);
  fader.ShowTexture(normal);  // already shown, nothing queued
  EXPECT_TRUE(fader.queue.empty());
  fader.ShowTexture(active);
  fader.ShowTexture(pressedLook);
  fader.ShowTexture(inactive);
  fader.ShowTexture(pressedLook);  // cut back to the earlier pressed face
  ASSERT_EQ(2u, fader.queue.size());
  EXPECT_EQ(active, fader.queue[0].texture);
  EXPECT_EQ(pressedLook, fader.queue[1].texture);

  // Blend 1 -> 0.3 (7 per second): the next face is more than half shown, so it lies under
  // the old one, which fades out.
  fader.Update(0.1f);
  EXPECT_NEAR(0.3f, fader.blend, 1e-5f);
  fader.alpha = 0.5f;
  fader.Draw(10, 20);
  std::vector<RecordingRenderBackend::Draw> draws = Draws();
  ASSERT_EQ(2u, draws.size());
  EXPECT_EQ(active->deviceTexture, draws[0].texture);
  EXPECT_EQ(0x7FFFFFFFu, draws[0].vertices[0].colour);  // trunc(0.5 * 255) = 127
  EXPECT_EQ(normal->deviceTexture, draws[1].texture);
  EXPECT_EQ(uint32_t(int(127 * 0.3f)) << 24 | 0xFFFFFF, draws[1].vertices[0].colour);
  EXPECT_EQ(10.0f, draws[0].vertices[0].x);
  EXPECT_EQ(20.0f, draws[0].vertices[0].y);
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());

  // One face a step at most; the queue empties face by face.
  fader.Update(0.1f);
  EXPECT_EQ(active, fader.current.texture);
  EXPECT_FLOAT_EQ(1.0f, fader.blend);
  fader.Update(1.0f);
  EXPECT_EQ(pressedLook, fader.current.texture);
  EXPECT_TRUE(fader.queue.empty());
}

// The caption is drawn after the face, with the glyph texture in the face colour. Its centre is at
// x 100 + 60 = 160.
TEST_F(ButtonTest, FaderWithCaptionDrawsItCentredInTheFaceColour) {
  ButtonFace face(normal, 60, 20, "ab", "small", 1.0f, Color(10, 20, 30, 200));
  FaceFader fader(face);
  EXPECT_TRUE(fader.current.hasText);
  fader.Draw(100, 450);
  std::vector<RecordingRenderBackend::Draw> draws = Draws();
  ASSERT_EQ(2u, draws.size());
  EXPECT_EQ(glyphs->deviceTexture, draws[1].texture);
  EXPECT_EQ(Color(10, 20, 30, 200).Argb(), draws[1].vertices[0].colour);
  float minX = 1e9f, maxX = -1e9f;
  for (const DrawVertex& v : draws[1].vertices) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
  EXPECT_NEAR(160.0f, (minX + maxX) / 2, 1.0f);
}

// The caption centre defaults to half the 120 x 40 size, (60, 20), and the font to ButtonNormal.
// In the second entry the quarter turn gives orient 1 and a 30 x 50 rectangle at y 600 - 100 =
// 500. The missing active font falls back to ButtonActive.
TEST_F(ButtonTest, ReadsItsPlaceSizeAndCaptionCentreFromTheLayerEntry) {
  auto button = MakeButton("<text>ab</text>");
  EXPECT_EQ(IntRect(100, 450, 120, 40), button->hitRect);
  EXPECT_EQ(Point(100, 450), Point(button->x, button->y));
  EXPECT_EQ(Point(60, 20), Point(button->textX, button->textY));
  EXPECT_TRUE(button->freeze);
  EXPECT_EQ("ab", button->fader->current.text);
  EXPECT_EQ("ButtonNormal", button->fader->current.font);

  auto sized = Make<Button>(R"(<Button name="s"><state normal="#BN"/>
      <rectangle width="50" height="30"/><position x="5" y="100"/>
      <textPosition><at x="7" y="8"/></textPosition><orient angle="90"/>
      <font normal="N" pressed="P"/></Button>)");
  EXPECT_EQ(IntRect(5, 500, 30, 50), sized->hitRect);  // turned a quarter: sides exchanged
  EXPECT_EQ(Point(7, 8), Point(sized->textX, sized->textY));
  EXPECT_EQ(1, sized->orient);
  EXPECT_EQ("N", sized->normalFont);
  EXPECT_EQ("P", sized->pressedFont);
  EXPECT_EQ("ButtonActive", sized->activeFont);
}

// Messages read "name:data:integer". A left release over the button posts down, then press; a
// release off it posts only down, though the click sound has already played. The right button (1)
// is refused by MouseDown and only the hover sound plays.
TEST_F(ButtonTest, ClickSequencesPostDownAndPressOnlyWhenReleasedOver) {
  const Point over(150, 470), off(500, 100);
  struct Case {
    const char* what;
    unsigned char mouseButton;
    Point release;
    std::vector<std::string> posted;
    std::vector<std::string> sounds;
  } cases[] = {
      {"click", 0, over, {"ok:down:0", "ok:press:0"}, {"ButtonOnMouse", "ButtonClick"}},
      {"press, move off, release", 0, off, {"ok:down:0"}, {"ButtonOnMouse", "ButtonClick"}},
      {"right button", 1, over, {}, {"ButtonOnMouse"}},
  };
  for (const Case& c : cases) {
    auto button = MakeButton();
    Mouse().button = c.mouseButton;
    button->MouseMove(over);
    EXPECT_EQ(c.mouseButton == 0, button->MouseDown(over)) << c.what;
    button->MouseMove(c.release);
    button->MouseUp(c.release);
    EXPECT_EQ(c.posted, Posted()) << c.what;
    EXPECT_EQ(c.sounds, TakeSounds()) << c.what;
  }
}

// x 195 - 100 = 95 lies in the transparent quarter, so there is no hover, no message and no sound.
// x 89 is opaque.
TEST_F(ButtonTest, TransparentPixelsAreNotTheButton) {
  auto button = MakeButton();
  const Point clear(195, 470);  // x 95 in the picture: transparent
  button->MouseMove(clear);
  EXPECT_FALSE(button->hovered);
  button->MouseDown(clear);
  button->MouseUp(clear);
  EXPECT_TRUE(Posted().empty());
  EXPECT_TRUE(TakeSounds().empty());
  button->MouseMove(Point(189, 470));  // x 89: opaque
  EXPECT_TRUE(button->hovered);
  EXPECT_TRUE(cursor.IsActive());
}

// A press within 1/7 s of the hover queues pressed behind the active face that is still fading in.
TEST_F(ButtonTest, LooksFollowHoverPressAndRelease) {
  auto button = MakeButton();
  const Point over(150, 470);
  button->MouseMove(over);
  button->MouseDown(over);  // within 1/7 s of the hover
  EXPECT_EQ((std::vector<Texture2D*>{active, pressedLook}), Queue(*button));
  // The release queues the normal face and the active one; the active face is queued
  // already, so the queue is cut back to it.
  button->MouseUp(over);
  EXPECT_EQ((std::vector<Texture2D*>{active}), Queue(*button));
  Settle(*button);
  EXPECT_EQ(active, button->fader->current.texture);

  // A press that leaves the button shows normal, and pressed again when it comes back.
  button->MouseDown(over);
  button->MouseMove(Point(500, 100));
  Settle(*button);
  EXPECT_EQ(normal, button->fader->current.texture);
  button->MouseMove(over);
  Settle(*button);
  EXPECT_EQ(pressedLook, button->fader->current.texture);
}

// Switching off empties the queue but keeps the current look until the next move, which shows the
// inactive face. The cursor is not made active, and clicks are silent and post nothing.
TEST_F(ButtonTest, ActiveOffKeepsTheLookUntilAMoveAndSilencesClicks) {
  auto button = MakeButton();
  const Point over(150, 470);
  button->MouseMove(over);
  Settle(*button);
  TakeSounds();
  button->AcceptMessage(Message("Active", 0));
  EXPECT_FALSE(button->enabled);
  EXPECT_TRUE(button->fader->queue.empty());
  button->MouseMove(over);
  Settle(*button);
  EXPECT_EQ(inactive, button->fader->current.texture);
  EXPECT_FALSE(cursor.IsActive());
  button->MouseDown(over);
  button->MouseUp(over);
  EXPECT_TRUE(Posted().empty());
  EXPECT_TRUE(TakeSounds().empty());
  button->MouseMove(Point(500, 100));
  button->MouseMove(over);  // entering still sounds
  EXPECT_EQ(std::vector<std::string>{"ButtonOnMouse"}, TakeSounds());

  // Switching on looks at the pointer at once.
  PointerAt(Point(500, 100));
  button->AcceptMessage(Message("Active", 1));
  EXPECT_TRUE(button->enabled);
  EXPECT_FALSE(button->hovered);
  Settle(*button);
  EXPECT_EQ(normal, button->fader->current.texture);
}

// A button with no normal picture raises one message box, refuses input, draws nothing and posts
// nothing.
TEST_F(ButtonTest, ButtonWithoutNormalPictureIsReportedAndInert) {
  auto button = Make<Button>(R"(<Button name="bad"><state active="#BA"/></Button>)");
  ASSERT_NE(nullptr, button);
  EXPECT_EQ(1u, Boxes().size());
  EXPECT_FALSE(button->MouseDown(Point(0, 600)));
  button->MouseMove(Point(0, 600));
  EXPECT_FALSE(button->hovered);
  button->Update(0.1f);
  button->Draw();
  EXPECT_TRUE(Draws().empty());
  EXPECT_TRUE(Posted().empty());
}

// The 100 x 20 picture turned a quarter gives a 20 x 100 hit rectangle at y 600 - 500 = 100. The
// pressed caption moves by +1 in x and -1 in y, which with y up is one pixel down. This button
// plays no sounds.
TEST_F(ButtonTest, OldButtonSwitchesAtOnceTurnsAndShiftsItsCaption) {
  AddTexture("Wide", 100, 20);
  auto old = Make<OldButton>(R"(<OldButton name="o"><position x="10" y="500"/>
      <state normal="#Wide"/><orient angle="90"/><text>ab</text>
      <font normal="small" active="small" pressed="small"/></OldButton>)");
  ASSERT_NE(nullptr, old);
  EXPECT_EQ(IntRect(10, 100, 20, 100), old->hitRect);
  // Released caption, then pressed: one pixel right and one down.
  auto captionLeft = [&](float& minY) {
    std::vector<RecordingRenderBackend::Draw> draws = Draws();
    float minX = 1e9f;
    minY = 1e9f;
    for (const auto& d : draws)
      if (d.texture == glyphs->deviceTexture)
        for (const DrawVertex& v : d.vertices) minX = std::min(minX, v.x), minY = std::min(minY, v.y);
    return minX;
  };
  old->MouseMove(Point(20, 150));
  old->Draw();
  float releasedY = 0, pressedY = 0;
  const float releasedX = captionLeft(releasedY);
  EXPECT_TRUE(old->MouseDown(Point(20, 150)));
  EXPECT_EQ(std::vector<std::string>{"o:down:0"}, Posted());
  old->Draw();
  const float pressedX = captionLeft(pressedY);
  EXPECT_FLOAT_EQ(releasedX + 1, pressedX);
  EXPECT_FLOAT_EQ(releasedY - 1, pressedY);
  old->MouseUp(Point(20, 150));
  EXPECT_EQ(std::vector<std::string>{"o:press:0"}, Posted());
  EXPECT_TRUE(TakeSounds().empty());

  // Switched off: its (missing) switched-off picture at once, so nothing but the caption.
  old->AcceptMessage(Message("Active", 0));
  old->Draw();
  for (const auto& d : Draws()) EXPECT_EQ(glyphs->deviceTexture, d.texture);
}

// The 100 x 20 picture sits on a 128 x 32 texture. Turned with orient 1, x starts at 0 and y at
// 100 - 128 = -28, so the padding lies below and the picture corner stays at the origin.
TEST_F(ButtonTest, OrientedDrawKeepsThePictureCornerInPlace) {
  Texture2D* wide = AddTexture("Wide", 100, 20);  // padded 128 x 32
  wide->Bind();
  DrawTextureOriented(*wide, Point(0, 0), 1);
  std::vector<DrawVertex> v = Vertices();
  ASSERT_EQ(4u, v.size());
  float minX = 1e9f, minY = 1e9f;
  for (const DrawVertex& d : v) minX = std::min(minX, d.x), minY = std::min(minY, d.y);
  EXPECT_EQ(0.0f, minX);
  EXPECT_EQ(float(100 - 128), minY);
}

}  // namespace
}  // namespace gui_test

namespace gui_test {
namespace {

// Each tag builds its own control type. A Button with no name yields nullptr, and none of these
// raise a message box.
TEST_F(ButtonTest, FactoryBuildsEveryControlByItsTag) {
  EXPECT_NE(nullptr, Make<Button>(R"(<Button name="b"><state normal="#BN"/></Button>)"));
  EXPECT_NE(nullptr, Make<OldButton>(R"(<OldButton name="o"/>)"));
  EXPECT_NE(nullptr, Make<ListBox>(R"(<ListBox name="l"/>)"));
  EXPECT_NE(nullptr, Make<CheckBox>(R"(<CheckBox name="c"/>)"));
  EXPECT_NE(nullptr, Make<Slider>(R"(<Slider name="s"/>)"));
  EXPECT_NE(nullptr, Make<RoundButton>(R"(<RoundButton name="r"/>)"));
  EXPECT_EQ(nullptr, Make<Button>(R"(<Button><state normal="#BN"/></Button>)"));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace gui_test

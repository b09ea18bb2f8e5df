// The round button: its circle, press, glow and drawing.
#include <cmath>

#include "ControlTestSupport.h"
#include "gui/RoundButton.h"
#include "platform/Random.h"

namespace gui_test {
namespace {

// The random source is pinned to 16384, so the wobble phase is the same on every run. The core
// texture is 96 x 96.
class RoundButtonTest : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    Random::SetOverride([] { return 16384; });
    AddTexture("Core", 96, 96);
    AddTexture("Core2", 96, 96);
    AddTexture("Caption", 64, 32);
  }
  void TearDown() override {
    Random::SetOverride(nullptr);
    ControlsFixture::TearDown();
  }
  std::unique_ptr<RoundButton> MakeBall(const std::string& ballExtra = "",
                                        const std::string& extra = "") {
    auto button = Make<RoundButton>(R"(<RoundButton name="go"><position x="300" y="200"/>
        <pressOffset x="4" y="-6"/><ball core="#Core" text="#Caption" )" + ballExtra +
                                    "/>" + extra + "</RoundButton>");
    EXPECT_NE(nullptr, button);
    return button;
  }
  static const Point kCentre;
};
// The position (300, 200) plus the radius 48 gives the centre.
const Point RoundButtonTest::kCentre(348, 248);

// The radius is half the core's 96-pixel width.
TEST_F(RoundButtonTest, HitsOnlyInsideTheCircleOfItsCorePicture) {
  auto ball = MakeBall();
  EXPECT_EQ(48, ball->radius);
  EXPECT_EQ(kCentre, Point(ball->centreX, ball->centreY));
  EXPECT_EQ(IntRect(300, 200, 96, 96), ball->hitRect);
  EXPECT_NEAR(16384 * 0.0000957976f, ball->wobblePhase, 1e-5f);

  // The corner is about 68 from the centre, so it gets no hover, press or sound.
  ball->MouseMove(Point(300, 200));  // corner: in the rectangle, outside the circle
  EXPECT_FALSE(ball->hovered);
  ball->MouseDown(Point(300, 200));
  ball->MouseUp(Point(300, 200));
  EXPECT_TRUE(Posted().empty());
  EXPECT_TRUE(TakeSounds().empty());

  struct Case {
    Point p;
    bool inside;
  } edges[] = {{{348, 296}, true}, {{348, 297}, false}, {{396, 248}, true}, {{397, 248}, false},
               {{381, 281}, true}, {{383, 283}, false}};
  for (const Case& c : edges)
    EXPECT_EQ(c.inside, InCircle(c.p, kCentre, 48)) << c.p.x << "," << c.p.y;

  ball->MouseMove(kCentre);
  EXPECT_TRUE(ball->hovered);
  EXPECT_TRUE(cursor.IsActive());
  EXPECT_TRUE(ball->MouseDown(kCentre));
  ball->MouseUp(kCentre);
  EXPECT_EQ((std::vector<std::string>{"go:down:0", "go:press:0"}), Posted());
  EXPECT_EQ((std::vector<std::string>{"RoundButtonOnMouse", "RoundButtonClick"}), TakeSounds());

  // With button 1 set, MouseDown declines and posts nothing.
  Mouse().button = 1;
  EXPECT_FALSE(ball->MouseDown(kCentre));
  EXPECT_TRUE(Posted().empty());
}

// A release 0.04 s into the press still plays the full sink to -6 at about 0.2 s, then the return
// by about 0.4 s. After that every press value is zero. The 2 s limit stops the loop if releasing
// never ends.
TEST_F(RoundButtonTest, ShortClickPlaysTheWholeSinkAndReturn) {
  auto ball = MakeBall();
  ball->MouseMove(kCentre);
  ball->MouseDown(kCentre);
  ball->Update(0.02f);
  ball->Update(0.02f);
  ball->MouseUp(kCentre);  // released after 0.04 s
  EXPECT_TRUE(ball->releasing);
  float deepest = 0.0f, t = 0.04f, bottomAt = 0.0f;
  while (ball->releasing && t < 2.0f) {
    ball->Update(0.01f);
    t += 0.01f;
    if (ball->pressShiftY < deepest - 1e-6f) deepest = ball->pressShiftY, bottomAt = t;
  }
  EXPECT_NEAR(-6.0f, deepest, 0.01f);  // the full press offset
  EXPECT_NEAR(0.2f, bottomAt, 0.015f);
  EXPECT_NEAR(0.4f, t, 0.015f);
  EXPECT_EQ(0.0f, ball->pressShiftX);
  EXPECT_EQ(0, ball->pressAlpha);
  EXPECT_EQ(0.0f, ball->pressPhase);
}

// A held press reaches phase 1 within 0.3 s, with full alpha and the x offset of 4. Leaving the
// ball lowers the phase by 5 per second, so after 0.1 s it is at 0.5.
TEST_F(RoundButtonTest, HeldPressSinksAndRisesWhenThePointerLeaves) {
  auto ball = MakeBall();
  ball->MouseMove(kCentre);
  ball->MouseDown(kCentre);
  for (int i = 0; i < 30; ++i) ball->Update(0.01f);
  EXPECT_FLOAT_EQ(1.0f, ball->pressPhase);
  EXPECT_EQ(255, ball->pressAlpha);
  EXPECT_FLOAT_EQ(4.0f, ball->pressShiftX);
  ball->MouseMove(Point(0, 0));
  for (int i = 0; i < 10; ++i) ball->Update(0.01f);
  EXPECT_NEAR(0.5f, ball->pressPhase, 1e-4f);
  ball->MouseUp(Point(0, 0));  // released off the ball: no click
  EXPECT_EQ(std::vector<std::string>{"go:down:0"}, Posted());
  EXPECT_FALSE(ball->releasing);
}

// The glow rises at 5 per second and caps at 1. After Active 0, hover ends only on the next move.
// The glow then falls at 2.5 per second and stops at 0.
TEST_F(RoundButtonTest, GlowRisesWhileHoveredAndFadesAfterActiveOff) {
  auto ball = MakeBall();
  ball->MouseMove(kCentre);
  ball->Update(0.1f);
  EXPECT_NEAR(0.5f, ball->glow, 1e-5f);
  ball->Update(0.2f);
  EXPECT_FLOAT_EQ(1.0f, ball->glow);

  ball->AcceptMessage(Message("Active", 0));
  EXPECT_TRUE(ball->hovered);  // until the next move
  ball->MouseMove(kCentre);
  EXPECT_FALSE(ball->hovered);
  ball->Update(0.2f);
  EXPECT_NEAR(0.5f, ball->glow, 1e-5f);  // 2.5 a second
  ball->Update(1.0f);
  EXPECT_EQ(0.0f, ball->glow);

  // Active 1 re-reads the pointer position, so hover returns at once.
  PointerAt(kCentre);
  ball->AcceptMessage(Message("Active", 1));
  EXPECT_TRUE(ball->hovered);
}

// The second core's drawn height scales with the blend factor: 96 × 128 / 255 ≈ 48. A factor of 0
// draws none of it.
TEST_F(RoundButtonTest, DrawsTheSecondCoreUpToTheBlendFactor) {
  auto ball = MakeBall(R"(core2="#Core2")");
  Texture2D* core2 = textures["Core2"].get();
  auto core2Height = [&]() {
    float minY = 1e9f, maxY = -1e9f;
    bool seen = false;
    for (const auto& d : Draws()) {
      if (d.texture != core2->deviceTexture) continue;
      seen = true;
      for (const DrawVertex& v : d.vertices) minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    return seen ? maxY - minY : 0.0f;
  };
  ball->AcceptMessage(Message("BlendFactor", 128));
  ball->Draw();
  EXPECT_NEAR(96.0f * 128 / 255, core2Height(), 1.0f);
  ball->AcceptMessage(Message("BlendFactor", 0));
  ball->Draw();
  EXPECT_EQ(0.0f, core2Height());

  ball->visible = false;
  ball->Draw();
  EXPECT_TRUE(Draws().empty());
}

// An angle of 1 leaves the first core corner at the position (300, 200). A quarter turn moves it
// to another corner, roughly 96 away.
TEST_F(RoundButtonTest, TurnsTheBallOnlyForAnglesAboveOne) {
  Texture2D* core = textures["Core"].get();
  auto coreCorners = [&](RoundButton& ball) {
    ball.Draw();
    for (const auto& d : Draws())
      if (d.texture == core->deviceTexture) return d.vertices;
    return std::vector<DrawVertex>();
  };
  auto flat = MakeBall(R"(angle="1")");
  EXPECT_FALSE(flat->rotated);
  std::vector<DrawVertex> v = coreCorners(*flat);
  ASSERT_EQ(4u, v.size());
  EXPECT_NEAR(300.0f, v[0].x, 1e-3f);
  EXPECT_NEAR(200.0f, v[0].y, 1e-3f);

  auto turned = MakeBall(R"(angle="90")");
  EXPECT_TRUE(turned->rotated);
  v = coreCorners(*turned);
  ASSERT_EQ(4u, v.size());
  // A quarter turn about the centre moves the lower-left corner to another corner.
  EXPECT_GT(std::fabs(v[0].x - 300.0f) + std::fabs(v[0].y - 200.0f), 90.0f);
}

}  // namespace
}  // namespace gui_test

// The water surface (its rectangle, colour, three drifting layers and the mover's lifetime
// against the controller manager) and the locator's messages and printed position.
#include <gtest/gtest.h>

#include "SideScreensTestSupport.h"
#include "kernel/ControllerManager.h"
#include "screens/Locator.h"
#include "screens/Water.h"

namespace {

using side_test::SideFixture;

class WaterTest : public SideFixture {};

TEST_F(WaterTest, DefaultsAndChildren) {
  auto plain = Make<Water>(R"(<Water name="W"/>)");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->hitRect, IntRect(40, 0, 600, 600));
  EXPECT_TRUE(plain->freeze);
  EXPECT_TRUE(plain->isStatic);
  EXPECT_FALSE(plain->MouseDown(Point(100, 100)));

  auto placed = Make<Water>(R"(<Water name="V"><color r="10" g="20" b="30"/>
      <rectangle x="5" y="6" width="70" height="80"/><other/></Water>)");
  EXPECT_EQ(placed->hitRect, IntRect(5, 6, 70, 80));
  EXPECT_EQ(placed->x, 5);
  EXPECT_EQ(placed->color.Argb(), Color(10, 20, 30, 255).Argb());
}

TEST_F(WaterTest, ThreeAdditiveLayersWithTheirTextureOffsetsAtPhaseZero) {
  auto water = Make<Water>(R"(<Water name="W"/>)");
  Draws();
  water->Draw();
  const auto draws = Draws();
  ASSERT_EQ(draws.size(), 3u);
  const float offsets[3][2] = {{0.0f, 0.0f}, {0.3f, 0.0f}, {0.0f, -0.4f}};
  for (size_t i = 0; i < 3; ++i) {
    const Matrix& m = draws[i].texture0;
    // Two-coordinate texture transforms keep their offset in the third row.
    EXPECT_NEAR(m.m[2][0], offsets[i][0], 1e-6f) << i;
    EXPECT_NEAR(m.m[2][1], offsets[i][1], 1e-6f) << i;
    EXPECT_NEAR(m.m[0][0], 3.6f, 1e-6f) << i;
    EXPECT_EQ(draws[i].renderStates[size_t(RenderState::DestBlend)], uint32_t(Blend::One)) << i;
  }
  // The device is left in world mode with normal blending.
  EXPECT_EQ(device.GetMatrixMode(), int(RenderDevice::kWorld));
  EXPECT_EQ(device.GetRenderState(RenderState::DestBlend), uint32_t(Blend::InvSrcAlpha));
}

TEST_F(WaterTest, TheMoverDriftsAndDiesExactlyOnceWhicheverGoesFirst) {
  Core::ControllerManager& manager = Core::GetControllerManager();
  {
    auto water = Make<Water>(R"(<Water name="W"/>)");
    RunControllers(10.0f, 0.5f);
    EXPECT_NEAR(water->Phase(), 0.2f, 1e-4f);
    RunControllers(45.0f, 0.5f);
    EXPECT_NEAR(water->Phase(), 0.1f, 1e-3f);  // one cycle is 50 s
    EXPECT_EQ(manager.Running().size(), 1u);
  }
  // The water went first: its mover ends at the manager's next pass.
  RunControllers(0.02f);
  EXPECT_TRUE(manager.Running().empty());

  // The controllers went first (as at exit): the water still draws, at phase 0.
  auto water = Make<Water>(R"(<Water name="W"/>)");
  RunControllers(0.02f);
  manager.DeleteAll();
  EXPECT_EQ(water->Mover(), nullptr);
  EXPECT_FLOAT_EQ(water->Phase(), 0.0f);
  water->Draw();
  water.reset();
}

class LocatorTest : public SideFixture {};

TEST_F(LocatorTest, StepsMovesAndTruncatedPosition) {
  AddTexture("sprite", 30, 20);
  auto locator = Make<Locator>(R"(<Locator name="L" spriteTex="#sprite" width="30" height="20"
      uStart="0.1" uEnd="0.9" vStart="0.2" vEnd="0.8"/>)");
  ASSERT_TRUE(locator);
  EXPECT_EQ(locator->spriteWidth, 30);
  EXPECT_FLOAT_EQ(locator->vEnd, 0.8f);
  locator->AcceptMessage(Message("DecScale"));
  locator->AcceptMessage(Message("DecScale"));
  locator->AcceptMessage(Message("MoveRight"));
  EXPECT_FLOAT_EQ(locator->spriteX, 0.25f);
  locator->AcceptMessage(Message("IncScale"));
  locator->AcceptMessage(Message("MoveDown"));
  EXPECT_FLOAT_EQ(locator->spriteY, -0.375f);
  locator->AcceptMessage(Message("MoveLeft"));
  locator->AcceptMessage(Message("MoveLeft"));
  EXPECT_FLOAT_EQ(locator->spriteX, -0.5f);
  EXPECT_EQ(locator->PositionText(), "0 0");
  locator->AcceptMessage(Message("Unknown"));
  EXPECT_FLOAT_EQ(locator->step, 0.375f);
}

TEST_F(LocatorTest, WithoutSpriteItDrawsTheRestAndSaysSoOnce) {
  auto locator = Make<Locator>(R"(<Locator name="L"/>)");
  ASSERT_TRUE(locator);
  locator->Draw();
  locator->Draw();
  locator->AcceptMessage(Message("MoveUp"));
  EXPECT_EQ(locator->PositionText(), "0 1");
}

}  // namespace

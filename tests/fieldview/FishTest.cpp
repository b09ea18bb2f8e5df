// The fish of the deep-water backdrop: their paths, their pace and look by depth, the press
// that hurries one, and the depth key the backdrop sorts them by.
#include <gtest/gtest.h>

#include <cmath>

#include "fieldview/FieldDrawSupport.h"
#include "fieldview/Fish.h"
#include "gui/Fades.h"

namespace {

using field_test::FieldDrawTest;

class FishTest : public FieldDrawTest {
 protected:
  // A fish of 64 x 32 pictures on 64 x 32 textures.
  Fish& MakeFish() {
    fish = std::make_unique<Fish>("clown");
    frame = Picture(64, 32);
    fish->frames.fill(frame.get());
    fish->width = 64, fish->height = 32;
    fish->textureWidth = 64.0f, fish->textureHeight = 32.0f;
    return *fish;
  }
  static void Flat(SplinePath<float>& path, int keys, float value) {
    path.Clear();
    for (int k = 0; k < keys; ++k) path.addKey(value);
    path.CalculateGradient(false);
  }
  void TearDown() override {
    fish.reset();
    frame = TextureRef();
    FieldDrawTest::TearDown();
  }

  std::unique_ptr<Fish> fish;
  TextureRef frame;
};

TEST_F(FishTest, DeepFishSwimSlowerSmallerAndBluer) {
  Fish& f = MakeFish();
  Flat(f.depth, 8, 0.8f);
  f.pathTime = 0.5f;
  f.speed = 0.03f;
  f.Update(2.0f);
  EXPECT_NEAR(0.5f + 2.0f * 0.6f * 0.03f, f.pathTime, 1e-5f);
  EXPECT_FLOAT_EQ(1.5f, f.framePhase);

  recorder->draws.clear();
  f.Draw();
  const std::vector<Quad> quads = QuadsWith(frame);
  ASSERT_EQ(1u, quads.size());
  const float scale = 1.0f - 0.9f * 0.8f;
  EXPECT_NEAR(0.28f, scale, 1e-6f);
  EXPECT_NEAR(64.0f * scale, std::hypot(quads[0].v[1].x - quads[0].v[0].x, quads[0].v[1].y - quads[0].v[0].y),
              0.01f);
  EXPECT_EQ(LerpColor(Color(230, 230, 230, 255), Color(6, 91, 145, 0), 0.8f).Argb(), quads[0].v[0].colour);
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
}

TEST_F(FishTest, PathsCrossFromOneSideToTheOther) {
  Fish& f = MakeFish();
  bool sawLeft = false, sawRight = false;
  for (int i = 0; i < 40; ++i) {
    f.NewPath();
    EXPECT_EQ(0.0f, f.pathTime);
    ASSERT_EQ(10u, f.pathX.Keys().size());
    ASSERT_EQ(10u, f.pathY.Keys().size());
    ASSERT_EQ(8u, f.depth.Keys().size());
    const float start = f.pathX.getGlobalFrame(0.0f), end = f.pathX.getGlobalFrame(1.0f);
    if (start > 0.0f) {
      sawLeft = true;
      EXPECT_NEAR(1800.0f, start, 30.0f);
      EXPECT_NEAR(-720.0f, end, 30.0f);
    } else {
      sawRight = true;
      EXPECT_NEAR(-1000.0f, start, 30.0f);
      EXPECT_NEAR(1520.0f, end, 30.0f);
    }
    // A random walk of at most 30 pixels a key, from 400 below to 1000 above the origin.
    const auto& ys = f.pathY.Keys();
    EXPECT_GE(ys[0].value, -400.0f);
    EXPECT_LE(ys[0].value, 1000.0f);
    for (size_t k = 1; k < ys.size(); ++k) EXPECT_LE(std::fabs(ys[k].value - ys[k - 1].value), 30.0f);
    for (const auto& key : f.depth.Keys()) {
      EXPECT_GE(key.value, 0.0f - 1e-4f);
      EXPECT_LE(key.value, 0.8f + 1e-4f);
    }
    EXPECT_GE(f.speed, 0.02f);
    EXPECT_LT(f.speed, 0.04f);
  }
  EXPECT_TRUE(sawLeft);
  EXPECT_TRUE(sawRight);
}

TEST_F(FishTest, ALeftwardFishIsDrawnMirrored) {
  Fish& f = MakeFish();
  Flat(f.depth, 8, 0.0f);
  for (float step : {280.0f, -280.0f}) {
    f.pathX.Clear();
    for (int k = 0; k < 10; ++k) f.pathX.addKey(k * step);
    f.pathX.CalculateGradient(false);
    Flat(f.pathY, 10, 100.0f);
    f.pathTime = 0.5f;
    f.angle = 0.0f;
    recorder->draws.clear();
    f.Draw();
    const std::vector<Quad> quads = QuadsWith(frame);
    ASSERT_EQ(1u, quads.size());
    // The lower-left corner carries u 0: on the left going right, on the right going left.
    const DrawVertex& lowerLeft = quads[0].v[0];
    EXPECT_EQ(0.0f, lowerLeft.u) << step;
    EXPECT_NEAR(step > 0 ? quads[0].Left() : quads[0].Left() + quads[0].Width(), lowerLeft.x, 0.01f) << step;
  }
}

TEST_F(FishTest, PressesHurryAFishUntilItsNextPath) {
  Fish& f = MakeFish();
  Flat(f.pathX, 10, 300.0f);
  Flat(f.pathY, 10, 200.0f);
  f.pathTime = 0.5f;
  f.speed = 0.025f;
  // Twice the picture's size each way: x from 236 to below 364, y from 168 to below 232.
  for (int i = 0; i < 3; ++i) f.OnMouseOver(Point(236, 231));
  EXPECT_NEAR(0.085f, f.speed, 1e-6f);
  f.OnMouseOver(Point(364, 200));
  f.OnMouseOver(Point(300, 167));
  EXPECT_NEAR(0.085f, f.speed, 1e-6f);
  f.NewPath();
  EXPECT_GE(f.speed, 0.02f);
  EXPECT_LT(f.speed, 0.04f);
}

TEST_F(FishTest, TheDepthKeyIsZeroPastThePathsEnd) {
  Fish& f = MakeFish();
  Flat(f.depth, 8, 0.6f);
  f.pathTime = 0.5f;
  EXPECT_NEAR(0.6f, f.GetDepthKey(), 1e-6f);
  f.pathTime = 1.01f;
  EXPECT_EQ(0.0f, f.GetDepthKey());
  // Reaching the end starts a new path at its beginning.
  f.pathTime = 0.999f;
  f.speed = 1.0f;
  f.Update(1.0f);
  EXPECT_EQ(0.0f, f.pathTime);
}

TEST_F(FishTest, AVerticalMoveHasAHeadingWithoutDividingByZero) {
  const struct {
    float dx, dy, degrees;
  } cases[] = {{1, 1, 45}, {-1, 1, -45}, {1, 0, 0}, {0, 5, -90}, {0, -5, 90}, {0, 0, 0}};
  for (const auto& c : cases) {
    const float heading = Fish::Heading(c.dx, c.dy);
    EXPECT_TRUE(std::isfinite(heading)) << c.dx << ", " << c.dy;
    EXPECT_NEAR(c.degrees, heading, 1e-3f) << c.dx << ", " << c.dy;
  }
}

}  // namespace

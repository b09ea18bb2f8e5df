// Sparks over a found difference: where they are born, where they are pulled, how they fade
// and when they die.
#include <gtest/gtest.h>

#include <vector>

#include "CardTestSupport.h"
#include "bonuslevel/Sparks.h"
#include "platform/Random.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

using card_test::Patch;

const Point kCorner(469, 116);

Difference MaskedDifference(const render_test::Picture& p, int dx, int dy) {
  Difference d;
  d.x = dx, d.y = dy, d.width = p.width, d.height = p.height;
  EXPECT_TRUE(BuildHitMask(d.mask, p.bgra.data(), p.width, p.width, p.height));
  return d;
}

class SparksTest : public ::testing::Test {
 protected:
  void TearDown() override { Random::SetOverride(nullptr); }
  // Every draw of the generator answers value.
  void FixRandom(int value) {
    Random::SetOverride([value] { return value; });
  }
};

TEST_F(SparksTest, PatchThatWinsNoDrawGetsOneSparkAtItsMiddle) {
  const Difference d = MaskedDifference(Patch(5, 3, {{0, 0}}), 10, 20);
  FixRandom(32767);              // no pixel's 1-in-150 draw comes out 0; targets at +8
  std::vector<Spark> sparks(1);  // an older spark stays as it is
  const Point mean = SpawnSparks(d, kCorner, sparks);
  ASSERT_EQ(2u, sparks.size());
  EXPECT_EQ(Point(469 + 10 + 2, 116 + 20 + 1), mean);
  EXPECT_FLOAT_EQ(481.0f, sparks[1].x);
  EXPECT_FLOAT_EQ(137.0f, sparks[1].y);
  EXPECT_NEAR(481.0f + 8.0f, sparks[1].targetX, 0.01f);
  EXPECT_NEAR(137.0f + 8.0f, sparks[1].targetY, 0.01f);
  EXPECT_EQ(0.0f, sparks[0].targetX);
}

TEST_F(SparksTest, SparksAreBornNearTheOpaquePixelsAndPulledToTheirMean) {
  // Every draw 0: every pixel wins, each spark lies 2 pixels left of and below its pixel and
  // its target 8 pixels left of and below the mean.
  const Difference d = MaskedDifference(Patch(20, 20, {{10, 10}}), 0, 0);
  FixRandom(0);
  std::vector<Spark> sparks;
  const Point mean = SpawnSparks(d, kCorner, sparks);
  // The mask covers 8..12 and radius 1 reaches one pixel further: 7 x 7 pixels.
  ASSERT_EQ(49u, sparks.size());
  float sumX = 0, sumY = 0;
  for (const Spark& s : sparks) {
    EXPECT_TRUE(s.x >= 469 + 5 && s.x <= 469 + 11) << s.x;
    EXPECT_TRUE(s.y >= 116 + 5 && s.y <= 116 + 11) << s.y;
    sumX += s.x, sumY += s.y;
  }
  EXPECT_EQ(Point(int(sumX / 49), int(sumY / 49)), mean);
  EXPECT_EQ(Point(469 + 8, 116 + 8), mean);
  EXPECT_NEAR(mean.x - 8.0f, sparks[0].targetX, 0.01f);
  EXPECT_EQ(0.0f, sparks[0].zero);
}

TEST_F(SparksTest, SparksGlowThenFadeAndDieAfterThreeSeconds) {
  std::vector<Spark> sparks(2);
  sparks[1].time = 1.0f;  // an older one goes a second earlier
  float lastAlpha = 0.0f;
  for (int step = 1; step <= 25; ++step) {
    UpdateSparks(sparks, 0.1f);
    if (step <= 5) {
      EXPECT_GT(sparks[0].alpha, lastAlpha) << step;  // fading in
    }
    lastAlpha = sparks[0].alpha;
  }
  ASSERT_EQ(1u, sparks.size());      // the older one passed 3 s
  EXPECT_LT(sparks[0].alpha, 1.0f);  // its phase passed 1: fading out
  for (int step = 0; step < 6; ++step) UpdateSparks(sparks, 0.1f);
  EXPECT_TRUE(sparks.empty());
}

}  // namespace

namespace {

class SparkDrawing : public render_test::RecordingDevice {};

TEST_F(SparkDrawing, SparksDrawAdditivelyAtTheirPlacesAndRestoreBlending) {
  Texture2D dot;
  dot.image.width = dot.image.height = 32;
  dot.image.bytesPerPixel = 4;
  dot.imageWidth = dot.imageHeight = dot.paddedWidth = dot.paddedHeight = 32;
  std::vector<uint8_t> pixels(32 * 32 * 4, 0xFF);
  ASSERT_TRUE(device.UploadTextureFrom(dot, pixels.data()));
  std::vector<Spark> sparks(2);
  sparks[0].x = 100, sparks[0].y = 50, sparks[0].alpha = 1.0f;
  sparks[1].x = 300, sparks[1].y = 70, sparks[1].alpha = 0.5f;
  recorder->ClearRecords();
  DrawSparks(sparks, dot, 0.0f, Point(-374, 0));
  device.Flush();
  ASSERT_EQ(2u, recorder->QuadCount());
  // Alpha sin(alpha x pi / 2) x 128; the second copy is shifted by the offset.
  std::vector<std::pair<float, uint32_t>> seen;
  for (const auto& draw : recorder->draws)
    for (size_t v = 0; v < draw.vertices.size(); v += 4) {
      float x, y, z, x2, y2;
      draw.WorldPosition(v, x, y, z);
      draw.WorldPosition(v + 3, x2, y2, z);
      seen.push_back({(x + x2) / 2, draw.vertices[v].colour >> 24});
      EXPECT_EQ(uint32_t(Blend::One), draw.renderStates[size_t(RenderState::DestBlend)]);
    }
  ASSERT_EQ(2u, seen.size());
  EXPECT_NEAR(100 - 374, seen[0].first, 0.01f);
  EXPECT_EQ(128u, seen[0].second);
  EXPECT_NEAR(300 - 374, seen[1].first, 0.01f);
  EXPECT_EQ(90u, seen[1].second);
  EXPECT_EQ(uint32_t(Blend::InvSrcAlpha), device.GetRenderState(RenderState::DestBlend));
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
}

}  // namespace

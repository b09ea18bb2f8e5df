#include "render/TextureCoverage.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace {

using render_test::Flat;
using render_test::Picture;

TEST(TextureCoverage, MeasuresTheCoveredRectangleAndOpacity) {
  Picture p = Flat(16, 8, 1, 2, 3, 0);
  EXPECT_TRUE(MeasureCoverage(16, 8, true, p.bgra.data(), 16).Empty());
  p.At(3, 2)[3] = 255;
  p.At(9, 5)[3] = 255;
  TextureCoverage c = MeasureCoverage(16, 8, true, p.bgra.data(), 16);
  EXPECT_EQ(3, c.left);
  EXPECT_EQ(10, c.right);
  EXPECT_EQ(2, c.bottom);
  EXPECT_EQ(6, c.top);
  EXPECT_FALSE(c.opaque);  // the texels between the two are transparent
  EXPECT_TRUE(c.cutout);
  p.At(5, 3)[3] = 128;
  EXPECT_FALSE(MeasureCoverage(16, 8, true, p.bgra.data(), 16).cutout);
  Picture full = Flat(4, 4, 0, 0, 0, 255);
  EXPECT_TRUE(MeasureCoverage(4, 4, true, full.bgra.data(), 4).opaque);
  TextureCoverage noAlpha = MeasureCoverage(4, 4, false, p.bgra.data(), 4);
  EXPECT_TRUE(noAlpha.opaque);
  EXPECT_EQ(4, noAlpha.right);
}

TEST(TextureCoverage, ClipsQuadsToThePicture) {
  TextureCoverage c;
  c.width = 64, c.height = 32;
  c.left = 0, c.right = 40, c.bottom = 0, c.top = 20;
  const float whole[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  const struct {
    const char* name;
    bool linear;
    float uv[8];
    QuadClip expected;
    float right, top;  // the clipped quad's upper-right corner
  } cases[] = {
      {"point", false, {0, 0, 1, 0, 0, 1, 1, 1}, QuadClip::Clipped, 40, 20},
      // A bilinear sample reaches one texel further, and wraps round from the far edges.
      {"linear", true, {0, 0, 1, 0, 0, 1, 1, 1}, QuadClip::Kept, 64, 32},
      {"inside", false, {0, 0, 0.5f, 0, 0, 0.5f, 0.5f, 0.5f}, QuadClip::Kept, 64, 32},
      {"outside", false, {0.7f, 0.7f, 1, 0.7f, 0.7f, 1, 1, 1}, QuadClip::Hidden, 64, 32},
      {"wrapping", false, {0, 0, 3, 0, 0, 2, 3, 2}, QuadClip::Unknown, 64, 32},
      {"skewed", false, {0, 0, 1, 0.2f, 0, 1, 1, 1}, QuadClip::Unknown, 64, 32},
  };
  for (const auto& k : cases) {
    TexturedQuad q{0, 0, 64, 32, {}};
    std::copy(k.uv, k.uv + 8, q.uv);
    EXPECT_EQ(k.expected, ClipQuadToCoverage(c, k.linear, q)) << k.name;
    EXPECT_EQ(k.right, q.right) << k.name;
    EXPECT_EQ(k.top, q.top) << k.name;
  }
  // Texture coordinates follow the cut: the picture keeps its texels where it is drawn.
  TexturedQuad q{10, 20, 138, 84, {}};
  std::copy(whole, whole + 8, q.uv);
  ASSERT_EQ(QuadClip::Clipped, ClipQuadToCoverage(c, false, q));
  EXPECT_EQ(90.0f, q.right);
  EXPECT_EQ(60.0f, q.top);
  EXPECT_EQ(40.0f / 64.0f, q.uv[6]);
  EXPECT_EQ(20.0f / 32.0f, q.uv[7]);
  // A picture away from the edges under linear filtering keeps one texel round it.
  c.left = 8, c.bottom = 4;
  TexturedQuad m{0, 0, 64, 32, {}};
  std::copy(whole, whole + 8, m.uv);
  ASSERT_EQ(QuadClip::Clipped, ClipQuadToCoverage(c, true, m));
  EXPECT_EQ(7.0f, m.left);
  EXPECT_EQ(41.0f, m.right);
  EXPECT_EQ(3.0f, m.bottom);
  EXPECT_EQ(21.0f, m.top);
}

TEST(TextureCoverage, TurnedQuadsClipAlongTheirOwnAxes) {
  TextureCoverage c;
  c.width = 64, c.height = 64;
  c.left = 0, c.right = 32, c.bottom = 0, c.top = 16;
  // A quarter turn: u runs up the quad, v along it.
  TexturedQuad q{0, 0, 64, 64, {1, 0, 1, 1, 0, 0, 0, 1}};
  ASSERT_EQ(QuadClip::Clipped, ClipQuadToCoverage(c, false, q));
  EXPECT_EQ(0.0f, q.left);
  EXPECT_EQ(16.0f, q.right);  // v 0..0.25
  EXPECT_EQ(32.0f, q.bottom);  // u 0.5..0, falling upwards
  EXPECT_EQ(64.0f, q.top);
  EXPECT_EQ(0.5f, q.uv[0]);
  EXPECT_EQ(0.25f, q.uv[3]);
}

}  // namespace

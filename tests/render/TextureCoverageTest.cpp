#include "render/TextureCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(TextureCoverage, FindsTheHoleAndTheOpaqueMiddleInWholeBlocks) {
  // A 64 x 48 picture: an opaque band 8..40 high with a hole at x 16..48, y 16..32 (a frame),
  // soft texels at x 0..3.
  Picture p = Flat(64, 48, 1, 2, 3, 0);
  for (int y = 8; y < 40; ++y)
    for (int x = 0; x < 64; ++x)
      if (!(x >= 16 && x < 48 && y >= 16 && y < 32)) p.At(x, y)[3] = x < 4 ? 100 : 255;
  const TextureCoverage c = MeasureCoverage(64, 48, true, p.bgra.data(), 64);
  EXPECT_FALSE(c.opaque);
  const TexelRect hole = c.clearMiddle, middle = c.opaqueMiddle;
  EXPECT_EQ(16, hole.left);
  EXPECT_EQ(48, hole.right);
  EXPECT_EQ(16, hole.bottom);
  EXPECT_EQ(32, hole.top);
  // The opaque texels' largest rectangle of whole blocks: the band's right side.
  EXPECT_EQ(48, middle.left);
  EXPECT_EQ(64, middle.right);
  EXPECT_EQ(8, middle.bottom);
  EXPECT_EQ(40, middle.top);
  // An opaque picture is its own middle; a picture smaller than a block has none.
  Picture full = Flat(20, 12, 0, 0, 0, 255);
  EXPECT_EQ(240, MeasureCoverage(20, 12, true, full.bgra.data(), 20).opaqueMiddle.Area());
  Picture dot = Flat(16, 16, 0, 0, 0, 0);
  dot.At(3, 3)[3] = 255;
  dot.At(8, 8)[3] = 200;
  EXPECT_TRUE(MeasureCoverage(16, 16, true, dot.bgra.data(), 16).opaqueMiddle.Empty());
}

TEST(TextureCoverage, CutsAQuadRoundAMiddleIntoPartsThatCoverItOnce) {
  TextureCoverage c;
  c.width = 64, c.height = 64;
  c.left = 0, c.right = 64, c.bottom = 0, c.top = 64;
  const TexelRect middle{16, 8, 48, 40};
  struct Case {
    const char* name;
    TexturedQuad quad;
    float middleLeft, middleBottom, middleRight, middleTop;
  } cases[] = {
      {"one to one", {100, 200, 164, 264, {0, 0, 1, 0, 0, 1, 1, 1}}, 116, 208, 148, 240},
      {"doubled", {0, 0, 128, 128, {0, 0, 1, 0, 0, 1, 1, 1}}, 32, 16, 96, 80},
      {"mirrored", {0, 0, 64, 64, {1, 0, 0, 0, 1, 1, 0, 1}}, 16, 8, 48, 40},
      // A quarter turn: u runs up the quad, v along it.
      {"turned", {0, 0, 64, 64, {1, 0, 1, 1, 0, 0, 0, 1}}, 8, 16, 40, 48},
  };
  for (const Case& k : cases) {
    QuadParts parts;
    ASSERT_TRUE(CutQuadRound(c, middle, k.quad, 16.0f, parts)) << k.name;
    ASSERT_EQ(5, parts.count) << k.name;
    const TexturedQuad& m = parts.parts[4];
    EXPECT_EQ(k.middleLeft, std::min(m.left, m.right) ) << k.name;
    EXPECT_EQ(k.middleRight, std::max(m.left, m.right)) << k.name;
    EXPECT_EQ(k.middleBottom, std::min(m.bottom, m.top)) << k.name;
    EXPECT_EQ(k.middleTop, std::max(m.bottom, m.top)) << k.name;
    float area = 0;
    for (int i = 0; i < parts.count; ++i)
      area += (parts.parts[i].right - parts.parts[i].left) * (parts.parts[i].top - parts.parts[i].bottom);
    EXPECT_EQ((k.quad.right - k.quad.left) * (k.quad.top - k.quad.bottom), area) << k.name;
  }
  // Texture coordinates follow: the middle part samples the middle's texels alone.
  QuadParts parts;
  ASSERT_TRUE(CutQuadRound(c, middle, cases[0].quad, 16.0f, parts));
  EXPECT_EQ(16.0f / 64.0f, parts.parts[4].uv[0]);
  EXPECT_EQ(40.0f / 64.0f, parts.parts[4].uv[7]);
  // Too small a middle on the screen, a quad that misses it or wraps: no cut.
  EXPECT_FALSE(CutQuadRound(c, middle, cases[0].quad, 32.0f * 32.0f + 1, parts));
  EXPECT_FALSE(CutQuadRound(c, middle, {0, 0, 8, 8, {0, 0, 0.1f, 0, 0, 0.1f, 0.1f, 0.1f}}, 1, parts));
  EXPECT_FALSE(CutQuadRound(c, middle, {0, 0, 64, 64, {0, 0, 2, 0, 0, 2, 2, 2}}, 1, parts));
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

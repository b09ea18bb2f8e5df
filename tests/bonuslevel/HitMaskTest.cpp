// Hit masks built from patch pixels and the hit test that reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CardTestSupport.h"

namespace {

using card_test::Patch;
using render_test::Picture;

// A difference at (dx, dy) of a copy whose mask is built from the picture.
Difference MaskedDifference(const Picture& p, int dx = 0, int dy = 0) {
  Difference d;
  d.x = dx, d.y = dy, d.width = p.width, d.height = p.height;
  EXPECT_TRUE(BuildHitMask(d.mask, p.bgra.data(), p.width, p.width, p.height));
  return d;
}

TEST(HitMask, SinglePixelAtTheCornerHitsItsGrownSquarePlusTheRadius) {
  const Difference d = MaskedDifference(Patch(20, 20, {{0, 0}}), 10, 30);
  const Point corner(100, 200);
  const int left = 110, bottom = 230;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(x <= 7 && y <= 7, HitTest(d, corner, left + x, bottom + y, 5)) << x << "," << y;
  // Left of and below the rectangle nothing hits, though the radius would reach the mask.
  EXPECT_FALSE(HitTest(d, corner, left - 1, bottom, 5));
  EXPECT_FALSE(HitTest(d, corner, left, bottom - 1, 5));
  // Radius 1 (the sparks') reaches only one pixel past the grown square.
  EXPECT_TRUE(HitTest(d, corner, left + 3, bottom + 3, 1));
  EXPECT_FALSE(HitTest(d, corner, left + 4, bottom, 1));
}

TEST(HitMask, OnlyAlphaAboveEightCounts) {
  for (int alpha : {0, 8, 9, 255}) {
    Picture p = Patch(10, 10, {});
    p.At(5, 5)[3] = uint8_t(alpha);
    const Difference d = MaskedDifference(p);
    EXPECT_EQ(alpha > 8, HitTest(d, Point(0, 0), 5, 5, 0)) << alpha;
  }
}

TEST(HitMask, GrowthIsClippedToThePicture) {
  const Difference d = MaskedDifference(Patch(10, 6, {{9, 5}}));
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 12; ++y)
      EXPECT_EQ(x >= 7 && x <= 9 && y >= 3 && y <= 5, MaskBit(d.mask, x, y)) << x << "," << y;
}

TEST(HitMask, ColumnGroupsOfEightAndRowsFromTheBottom) {
  // Opaque pixel (12, 5): bits x 10..14 (group 1, bits 2..6) on rows 3..7 from the bottom.
  Picture p = Patch(20, 10, {{12, 5}});
  HitMask mask;
  ASSERT_TRUE(BuildHitMask(mask, p.bgra.data(), p.width, p.width, p.height));
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(0, mask.Byte(0, y)) << y;
    EXPECT_EQ(y >= 3 && y <= 7 ? 0x7C : 0, mask.Byte(1, y)) << y;
  }
  // Three groups of ten rows: the mask holds no more than its patch.
  EXPECT_EQ(30u, mask.ByteCount());
  // Rows wider than the picture (the padded scratch buffer): the padding is never read.
  Picture padded = Patch(32, 10, {{12, 5}, {25, 5}});
  ASSERT_TRUE(BuildHitMask(mask, padded.bgra.data(), 32, 20, 10));
  EXPECT_EQ(0x7C, mask.Byte(1, 5));
  EXPECT_EQ(0, mask.Byte(2, 5));
  EXPECT_EQ(0, mask.Byte(3, 5));
  EXPECT_FALSE(MaskBit(mask, 25, 5));
}

TEST(HitMask, ARebuiltMaskTakesTheNewPatchsSizeAndBitsOnly) {
  HitMask mask;
  Picture big = Patch(40, 30, {{35, 25}});
  ASSERT_TRUE(BuildHitMask(mask, big.bgra.data(), big.width, big.width, big.height));
  Picture small = Patch(9, 7, {{0, 0}});
  ASSERT_TRUE(BuildHitMask(mask, small.bgra.data(), small.width, small.width, small.height));
  EXPECT_EQ(14u, mask.ByteCount());
  EXPECT_TRUE(MaskBit(mask, 2, 2));
  EXPECT_FALSE(MaskBit(mask, 3, 0));
  EXPECT_FALSE(MaskBit(mask, 35, 25));  // the old patch's pixel lies outside the new mask
  // A refused patch leaves no bits at all.
  Picture huge = Patch(300, 4, {{0, 0}});
  EXPECT_FALSE(BuildHitMask(mask, huge.bgra.data(), huge.width, huge.width, huge.height));
  EXPECT_EQ(0u, mask.ByteCount());
  EXPECT_FALSE(MaskBit(mask, 0, 0));
}

TEST(HitMask, PatchesBeyond256PixelsAreRefused) {
  HitMask mask;
  for (auto size : {std::pair<int, int>{256, 256}, {257, 10}, {10, 257}}) {
    Picture p = Patch(size.first, size.second, {{0, 0}});
    EXPECT_EQ(size.first <= 256 && size.second <= 256,
              BuildHitMask(mask, p.bgra.data(), p.width, p.width, p.height))
        << size.first << " x " << size.second;
  }
  Picture full = Patch(256, 256, {{255, 255}});
  ASSERT_TRUE(BuildHitMask(mask, full.bgra.data(), 256, 256, 256));
  EXPECT_TRUE(MaskBit(mask, 255, 255));
  EXPECT_TRUE(MaskBit(mask, 253, 253));
}

// Every opaque pixel (alpha above 8) sets the 5 x 5 square round it, clipped to the patch:
// the mask's meaning, pixel by pixel.
std::vector<bool> GrownSquares(const Picture& p, int rowPixels, int width, int height) {
  std::vector<bool> bits(size_t(width) * height, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (p.bgra[(size_t(y) * rowPixels + x) * 4 + 3] <= 8) continue;
      for (int j = std::max(0, y - 2); j <= std::min(height - 1, y + 2); ++j)
        for (int i = std::max(0, x - 2); i <= std::min(width - 1, x + 2); ++i)
          bits[size_t(j) * width + i] = true;
    }
  return bits;
}

TEST(HitMask, EveryShapeGivesTheGrownSquaresOfItsOpaquePixels) {
  // Opaque where the rule says, with the alpha at the limit's either side.
  const auto shape = [](int width, int height, auto opaque) {
    Picture p = Patch(width, height, {});
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (const int alpha = opaque(x, y)) p.At(x, y)[3] = uint8_t(alpha);
    return p;
  };
  uint32_t seed = 12345;
  const auto random = [&seed](int percent) {
    return [&seed, percent](int, int) {
      seed = seed * 214013u + 2531011u;
      return int((seed >> 16) % 100) < percent ? 9 + int(seed % 247) : int(seed % 9);
    };
  };
  const struct {
    const char* name;
    Picture picture;
  } cases[] = {
      {"transparent", shape(13, 7, [](int, int) { return 8; })},
      {"opaque", shape(13, 7, [](int, int) { return 9; })},
      {"one pixel", shape(1, 1, [](int, int) { return 255; })},
      {"one row", shape(20, 1, [](int x, int) { return x % 10 == 0 || x == 19 ? 255 : 0; })},
      {"one column", shape(1, 20, [](int, int y) { return y == 3 || y % 16 == 4 ? 255 : 0; })},
      {"corners",
       shape(17, 11, [](int x, int y) { return x % 16 == 0 && y % 10 == 0 ? 255 : 0; })},
      {"edges", shape(19, 9, [](int x, int y) { return x == 0 || y == 8 ? 255 : 0; })},
      {"beside the byte edges",
       shape(24, 6, [](int x, int y) { return (x % 8 == 7 || x % 8 == 0) && y == 2 ? 255 : 0; })},
      {"gaps of 4, 5 and 6", shape(30, 30, [](int x, int y) {
         const auto line = [](int at) { return at == 5 || at == 10 || at == 16 || at == 23; };
         return line(x) || line(y) ? 255 : 0;
       })},
      {"checkers", shape(10, 10, [](int x, int y) { return (x + y) % 2 ? 255 : 0; })},
      {"sparse", shape(37, 29, random(3))},
      {"half", shape(33, 40, random(50))},
      {"dense", shape(40, 33, random(97))},
      {"largest", shape(256, 256, random(2))},
  };
  HitMask mask;
  for (const auto& c : cases) {
    const Picture& p = c.picture;
    ASSERT_TRUE(BuildHitMask(mask, p.bgra.data(), p.width, p.width, p.height)) << c.name;
    const std::vector<bool> expected = GrownSquares(p, p.width, p.width, p.height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        ASSERT_EQ(bool(expected[size_t(y) * p.width + x]), MaskBit(mask, x, y))
            << c.name << " " << x << "," << y;
    // A picture read narrower than its rows (the padded buffer) ignores what lies beyond.
    const int width = std::max(1, p.width - 3), height = std::max(1, p.height - 2);
    ASSERT_TRUE(BuildHitMask(mask, p.bgra.data(), p.width, width, height)) << c.name;
    const std::vector<bool> clipped = GrownSquares(p, p.width, width, height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        ASSERT_EQ(x < width && y < height && clipped[size_t(y) * width + x], MaskBit(mask, x, y))
            << c.name << " read " << width << " x " << height << ": " << x << "," << y;
  }
}

TEST(HitMask, TransparentPatchIsNeverHit) {
  const Difference d = MaskedDifference(Patch(30, 30, {}));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_FALSE(HitTest(d, Point(0, 0), x, y, 5));
}

}  // namespace

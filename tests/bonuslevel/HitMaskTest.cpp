// Hit masks built from patch pixels and the hit test that reads them.
#include <gtest/gtest.h>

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

TEST(HitMask, TransparentPatchIsNeverHit) {
  const Difference d = MaskedDifference(Patch(30, 30, {}));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_FALSE(HitTest(d, Point(0, 0), x, y, 5));
}

}  // namespace

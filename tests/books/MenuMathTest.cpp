// The book menu's drawing formulas: the dark mask, the progress marker and its quarters, the
// motes' colours and the rocking of the closed books.
#include <gtest/gtest.h>

#include <cmath>

#include "books/MenuMath.h"

namespace {

using namespace bookmenu;

constexpr float kPi = 3.14159265f;

// With reveal 0.4 the first quad drawn is expected to carry grey 102, which is 0.4 × 255 rounded
// down. That holds only when 2 or 4 books are reached; 1, 0 and 5 give grey 0, and 5 gives no
// quads at all.
TEST(DarkMask, CoversTheBooksNotReachedAndLiftsFromTheNewest) {
  struct Case {
    int reachedBooks;
    std::vector<int> books;  // quadrants covered, in drawing order
    int greyOfFirst;         // grey of the first one drawn
  };
  const float reveal = 0.4f;
  for (const Case& c : {Case{1, {1, 2, 3}, 0}, Case{2, {1, 2, 3}, 102}, Case{4, {3}, 102},
                        Case{5, {}, 0}, Case{0, {1, 2, 3}, 0}}) {
    const std::vector<DarkMaskQuad> quads = DarkMaskQuads(c.reachedBooks, reveal);
    ASSERT_EQ(c.books.size(), quads.size()) << c.reachedBooks;
    for (size_t k = 0; k < quads.size(); ++k) {
      const Point origin = QuadrantOrigin(c.books[k]);
      // Each covered quadrant is a 400 x 300 screen rectangle starting at its quadrant's origin.
      EXPECT_EQ(IntRect(origin.x, origin.y, 400, 300), quads[k].rect);
      // The same part of the 1024 x 1024 mask as of the screen.
      EXPECT_FLOAT_EQ(origin.x / 1024.0f, quads[k].region.uLeft);
      EXPECT_FLOAT_EQ((origin.x + 400) / 1024.0f, quads[k].region.uRight);
      EXPECT_FLOAT_EQ(origin.y / 1024.0f, quads[k].region.vBottom);
      EXPECT_FLOAT_EQ((origin.y + 300) / 1024.0f, quads[k].region.vTop);
      EXPECT_EQ(k == 0 ? c.greyOfFirst : 0, quads[k].grey) << c.reachedBooks << " " << k;
    }
  }
  // With y up, quadrant 0 is the upper left and quadrant 2 the lower right.
  EXPECT_EQ(Point(0, 300), QuadrantOrigin(0));
  EXPECT_EQ(Point(400, 0), QuadrantOrigin(2));
}

class MarkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Icon i sits at (10 i, 100 + i) with angle 10 i, so each expected x, y and angle names the
    // icon the marker rests on.
    for (int i = 0; i < 16; ++i) {
      IconButton icon;
      icon.progressPosition = Point(10 * i, 100 + i);
      icon.progressAngle = 10.0f * i;
      icons.push_back(std::move(icon));
    }
  }
  std::vector<IconButton> icons;
};

TEST_F(MarkerTest, RestsOnTheChapterOfItsLevelAndMovesFromThePreviousOne) {
  struct Case {
    int markerLevel, playerLevel;
    bool move;
    float time;
    float x, y, angle, s;
    int lit;
  };
  // Level 7 lies on page 1, giving icon 1 at (10, 101) with 2 quarters lit. With move at time 0.5
  // it lies halfway between icons 0 and 1, at (5, 100.5) with angle 5. Levels 79 and 80 both rest
  // on icon 15 at (150, 115) with 4 quarters lit.
  for (const Case& c : {Case{0, 0, false, 0, 0, 100, 0, 0, 0},
                        Case{7, 7, false, 0, 10, 101, 10, 0, 2},
                        Case{7, 7, true, 0.5f, 5, 100.5f, 5, 1, 2},
                        Case{79, 80, false, 0, 150, 115, 150, 0, 4},
                        Case{80, 80, true, 0.5f, 150, 115, 150, 1, 4}}) {
    const MarkerPlacement m = PlaceMarker(icons, c.markerLevel, c.playerLevel, c.move, c.time);
    EXPECT_FLOAT_EQ(c.x, m.x) << c.markerLevel;
    EXPECT_FLOAT_EQ(c.y, m.y) << c.markerLevel;
    EXPECT_FLOAT_EQ(c.angle, m.angle) << c.markerLevel;
    EXPECT_NEAR(c.s, m.s, 1e-5) << c.markerLevel;
    EXPECT_EQ(c.lit, m.litQuarters) << c.markerLevel;
  }
  // The expected pages equal the level divided by 5, so level 80 gives page 16 while the marker
  // still uses icon 15.
  EXPECT_EQ(1, PageOfLevel(7));
  EXPECT_EQ(15, PageOfLevel(79));
  EXPECT_EQ(16, PageOfLevel(80));
}

TEST_F(MarkerTest, MissingIconsLeaveTheMarkerInACorner) {
  icons.resize(3);
  // Level 40 is on page 8, which has no icon among the three kept, so the marker falls back to (0,
  // 0).
  const MarkerPlacement m = PlaceMarker(icons, 40, 40, false, 0);
  EXPECT_EQ(0.0f, m.x);
  EXPECT_EQ(0.0f, m.y);
}

TEST(MarkerQuarters, LightUpFlashAndGoOut) {
  struct Case {
    int quarter;
    bool all;
    float allTime;
    bool fresh;
    float freshTime;
    int on, flash;
  };
  // Two quarters lit (n = 2).
  for (const Case& c : {Case{0, true, 0.0f, false, 0, 255, 0},
                        Case{3, true, 0.25f, false, 0, 191, 177},
                        Case{3, true, 0.5f, false, 0, 127, 135},
                        Case{1, true, 0.75f, false, 0, 63, 0},
                        Case{1, true, 1.0f, false, 0, 0, 0},
                        Case{1, false, 0, false, 0, 255, 0},
                        Case{2, false, 0, false, 0, 0, 0},
                        Case{3, false, 0, true, 0.5f, 0, 0},
                        Case{2, false, 0, true, 0.5f, 127, 0},
                        Case{2, false, 0, true, 0.75f, 191, 255},
                        Case{2, false, 0, true, 1.0f, 255, 0},
                        Case{2, false, 0, true, 3.0f, 255, 0}}) {
    const QuarterLook look = QuarterOf(c.quarter, 2, c.all, c.allTime, c.fresh, c.freshTime);
    EXPECT_EQ(c.on, look.onAlpha) << c.quarter << " " << c.allTime << " " << c.freshTime;
    EXPECT_EQ(c.flash, look.flashAlpha) << c.quarter << " " << c.allTime << " " << c.freshTime;
  }
  // The flash of the whole ring peaks at a third and is gone from two thirds.
  EXPECT_NEAR(192, QuarterOf(0, 2, true, 1.0f / 3, false, 0).flashAlpha, 1);
  EXPECT_EQ(0, QuarterOf(0, 2, true, 2.0f / 3 + 1e-4f, false, 0).flashAlpha);
}

TEST(Motes, AreLightBlueBelowTheMiddleAndYellowAbove) {
  // The first argument, 20, shows up as the top byte 0x14, and the colour switches at y = 300.
  EXPECT_EQ(0x1480E9FFu, MoteColour(20, 299.9f));
  EXPECT_EQ(0x14FFFF00u, MoteColour(20, 300.0f));
  LightMote mote;
  mote.homeX = 400, mote.homeY = 200, mote.a = 0.0f, mote.b = 1.0f, mote.t = kPi / 2;
  mote.fx = mote.fy = 1.0f;
  EXPECT_FLOAT_EQ(400.0f, mote.X());
  EXPECT_FLOAT_EQ(201.0f, mote.Y());
  // With a = 0, b = 1 and fx = fy = 1, only Y moves, by 1. The expected opacity uses half of t,
  // (sin(π/4) + 1) × 12.5 ≈ 21.3, truncated to 21.
  EXPECT_EQ(static_cast<int>((std::sin(kPi / 4) + 1.0f) * 12.5f), mote.Opacity());
}

TEST(ClosedBooks, RockWhenFocusedOrShaken) {
  const float lockedPeak = kPi / 48, availablePeak = kPi / 16;  // sin(24 T), sin(8 T) at 1
  // The locked wobble scales with the third argument: 1 gives 0.5 and 0.5 gives 0.25. The
  // available one gives 0.75 even when that argument is 0.
  EXPECT_NEAR(0.5f, WobbleAngle(true, true, 1.0f, 0.0f, lockedPeak), 1e-5);
  EXPECT_NEAR(0.25f, WobbleAngle(true, true, 0.5f, 0.0f, lockedPeak), 1e-5);
  EXPECT_NEAR(0.75f, WobbleAngle(true, false, 0.0f, 0.0f, availablePeak), 1e-5);
  EXPECT_EQ(0.0f, WobbleAngle(true, true, 1.0f, 0.3f, lockedPeak));  // shaking
  EXPECT_EQ(0.0f, WobbleAngle(false, false, 1.0f, 0.0f, availablePeak));
  EXPECT_NEAR(0.375f, ShakeAngle(0.125f), 1e-5);
  EXPECT_NEAR(0.0f, ShakeAngle(0.5f), 1e-5);
  EXPECT_EQ(180, LockedGrey(false, 0.7f));
  EXPECT_EQ(180 + 52, LockedGrey(true, 0.7f));
  EXPECT_EQ(0.0f, LockSquash(0.0f));
  // Nothing lights a book that is not lifted.
  const BookLight dark = BookLightAt(3.0f, 0.0f, 1.0f);
  EXPECT_EQ(0, dark.a1);
  EXPECT_EQ(0, dark.a2);
  // A lifted book at T = 0 is expected to get alphas 128 and 60.
  const BookLight lit = BookLightAt(0.0f, 1.0f, 1.0f);  // the wave is 0 at T = 0
  EXPECT_EQ(128, lit.a1);
  EXPECT_EQ(60, lit.a2);
}

}  // namespace

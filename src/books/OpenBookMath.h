#pragma once
#include "kernel/Spline.h"

// The open book's camera, its flight from the menu and the counting rules of its pages.
namespace openbook {

// Right-handed perspective: a vertical field of 30 degrees, near 100, far 10000, the world
// starting at the identity so that (0, 0) is the middle of the screen.
constexpr float kNear = 100.0f;
constexpr float kFar = 10000.0f;
constexpr float kTop = 26.794919f;         // 100 x tan(15 degrees)
constexpr float kRight = kTop * 4.0f / 3.0f;
// The depth at which one unit is one screen pixel: -300 / tan(15 degrees).
constexpr float kPixelDepth = -1119.6f;
constexpr float kStartDepth = -2610.0f;

// Where the open book stands: position and rotations about x, y and z (degrees).
struct BookPose {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float rx = 0.0f, ry = 0.0f, rz = 0.0f;
};

// The flight of a book from its quadrant to the middle of the screen: six key lists over
// the flight's progress 0..1.
class FlightPath {
 public:
  // Start point of book 0..3 at the start depth (its quadrant's centre on the screen).
  static void StartOf(int book, float& x0, float& y0);
  void Build(int book);
  BookPose At(float progress) const;

  SplinePath<float> x, y, z, rx, ry, rz;
};

// Bookmarks shown in the open book: four for a book before the one of displayLevel, else the
// chapter of displayLevel within its book + 1; one more (up to four) while a new one swings
// in.
int BookmarkCount(int openBook, int displayLevel, bool newBookmark);
// The letter version a page shows: levelInPage - 1 (not below 0), one more for the next
// stage, at most 4.
int PageVersion(int levelInPage, bool nextStage);

}  // namespace openbook

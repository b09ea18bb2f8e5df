#pragma once
#include <cstdint>
#include <vector>

#include "books/BookRecords.h"

// The pure formulas of the book menu's drawing: what each frame computes from the widget's
// state before it draws. Angles in degrees.
namespace bookmenu {

// The chapter page of a level: (L - (L + 1) / 5) / 4, 0..15 (L / 5 for levels 0..79).
int PageOfLevel(int level);

// One quadrant of the darkness over books beyond the player's progress.
struct DarkMaskQuad {
  IntRect rect;
  TextureRegion region;  // the same part of the 1024 x 1024 mask as of the screen
  uint8_t grey = 0;      // the current colour, opaque grey; black covers fully
};
// The quadrants of books reachedBooks - 1 .. 3, book 0 never; none from reachedBooks 5 on.
// The newest reached book's quadrant lifts with revealProgress.
std::vector<DarkMaskQuad> DarkMaskQuads(int reachedBooks, float revealProgress);
// Lower-left corner of book i's 400 x 300 quadrant (0 upper left, 1 upper right, 2 lower
// right, 3 lower left).
Point QuadrantOrigin(int book);

// The progress marker: where it stands and how far its chapter is done.
struct MarkerPlacement {
  float x = 0.0f, y = 0.0f;  // lower-left corner of the marker picture
  float angle = 0.0f;
  float s = 0.0f;  // sin(pi f): the lift of a marker on its way
  int litQuarters = 0;  // n: quarters below it are lit
  int from = 0, to = 0;  // the icons it moves between
};
// From the marker level (or the last icon at level 80), moving between the previous and the
// current chapter's icons by f = markerMoveTime while markerMove is on. Icons missing from
// the list leave the marker at (0, 0).
MarkerPlacement PlaceMarker(const std::vector<IconButton>& icons, int markerLevel,
                            int playerLevel, bool markerMove, float markerMoveTime);

// One quarter of the marker's segment ring: the "On" picture's opacity (0: not drawn) and
// an additive flash over it (0: none). The "Off" quarter is always drawn first.
struct QuarterLook {
  int onAlpha = 0;
  int flashAlpha = 0;
};
QuarterLook QuarterOf(int quarter, int litQuarters, bool allSegmentsLight,
                      float allSegmentsLightTime, bool newSegmentLight,
                      float newSegmentLightTime);

// A mote's colour word at its height: light blue below y 300, yellow above.
uint32_t MoteColour(int opacity, float y);
// Its uniform scale at its clock and opacity.
float MoteScale(const LightMote& mote, int opacity);

// The rocking of a closed book: the shake of a clicked locked book about its centre, and
// the wobble of the focused book (none while it shakes). T is the menu clock.
float ShakeAngle(float shake);
float WobbleAngle(bool focused, bool locked, float wobble, float shake, float T);

// The light under a closed book: a1 the opacity of its light picture, a2 of the black halo,
// w the halo's breathing.
struct BookLight {
  int a1 = 0, a2 = 0;
  float w = 0.0f;
};
BookLight BookLightAt(float T, float lift, float fade);

// Grey level of a locked or unlocking book (opaque).
int LockedGrey(bool unlocking, float unlockProgress);
// The squash of a jiggling lock for lockJiggle k.
float LockSquash(float k);

}  // namespace bookmenu

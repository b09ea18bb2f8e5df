/*
 * Pure functions that turn the menu widget's clocks and progress values into the positions,
 * angles, alphas and colours it draws; none of them keeps state. Many map a 0..1 clock through
 * sin(pi t), which is 0 at both ends and 1 at the midpoint.
 */
#include "books/MenuMath.h"

#include <algorithm>
#include <cmath>

namespace bookmenu {

namespace {
constexpr float kPi = 3.14159265f;
}

// A chapter is five levels, the fifth its bonus level: levels 0..4 give page 0 and 5..9 give page
// 1. Level 79 gives (79 - 15) / 4 = 16 by integer steps of (79 - 16) / 4 = 15, and level 80 gives
// 16, which PlaceMarker clamps.
int PageOfLevel(int level) { return (level - (level + 1) / 5) / 4; }

Point QuadrantOrigin(int book) {
  switch (book) {
    case 0: return Point(0, 300);
    case 1: return Point(400, 300);
    case 2: return Point(400, 0);
    default: return Point(0, 0);
  }
}

// Example: reachedBooks 2 gives quads for books 1..3, with book 1's grey following revealProgress
// and the others black. With reachedBooks 1, book 0 is skipped and all three quads stay black.
std::vector<DarkMaskQuad> DarkMaskQuads(int reachedBooks, float revealProgress) {
  std::vector<DarkMaskQuad> quads;
  const int first = reachedBooks - 1;
  if (first >= 4) return quads;
  for (int i = std::max(first, 1); i <= 3; ++i) {
    DarkMaskQuad q;
    const Point origin = QuadrantOrigin(i);
    q.rect = IntRect(origin.x, origin.y, 400, 300);
    // Texture coordinates are the screen origin divided by 1024, so the mask is laid out like the
    // screen.
    q.region.uLeft = origin.x / 1024.0f;
    q.region.uRight = q.region.uLeft + 400.0f / 1024.0f;
    q.region.vBottom = origin.y / 1024.0f;
    q.region.vTop = q.region.vBottom + 300.0f / 1024.0f;
    const float reveal = std::clamp(revealProgress, 0.0f, 1.0f);
    q.grey = i == first ? static_cast<uint8_t>(255.0f * reveal) : 0;
    quads.push_back(q);
  }
  return quads;
}

MarkerPlacement PlaceMarker(const std::vector<IconButton>& icons, int markerLevel,
                            int playerLevel, bool markerMove, float markerMoveTime) {
  MarkerPlacement m;
  const int page = std::clamp(PageOfLevel(markerLevel), 0, 15);
  m.litQuarters = markerLevel % 5;
  const float f = markerMove ? markerMoveTime : 1.0f;
  m.from = std::max(page - 1, 0);
  m.to = page;
  // At level 80 the marker stands still on icon 15 with all four quarters lit.
  if (playerLevel == 80) {
    m.from = m.to = 15;
    m.litQuarters = 4;
  }
  m.s = std::sin(kPi * f);
  // With too few icons the marker keeps (0, 0) and angle 0, while from, to and s are already set.
  if (m.from >= static_cast<int>(icons.size()) || m.to >= static_cast<int>(icons.size()))
    return m;
  const IconButton& a = icons[m.from];
  const IconButton& b = icons[m.to];
  m.x = a.progressPosition.x + (b.progressPosition.x - a.progressPosition.x) * f;
  m.y = a.progressPosition.y + (b.progressPosition.y - a.progressPosition.y) * f;
  m.angle = a.progressAngle + (b.progressAngle - a.progressAngle) * f;
  return m;
}

QuarterLook QuarterOf(int quarter, int litQuarters, bool allSegmentsLight,
                      float allSegmentsLightTime, bool newSegmentLight,
                      float newSegmentLightTime) {
  QuarterLook look;
  if (allSegmentsLight) {
    const float g = allSegmentsLightTime;
    look.onAlpha = static_cast<int>(255.0f * std::max(1.0f - g, 0.0f));
    // The full-ring flash peaks at g = 1/3 (1.5 g = 0.5) and is 0 from g = 2/3 on, while the lit
    // quarters fade out over one second.
    look.flashAlpha = static_cast<int>(192.0f * std::sin(kPi * std::min(1.5f * g, 1.0f)));
  } else if (quarter < litQuarters) {
    look.onAlpha = 255;
  } else if (quarter == litQuarters && newSegmentLight) {
    const float m = std::min(newSegmentLightTime, 1.0f);
    look.onAlpha = static_cast<int>(255.0f * m);
    // The new quarter's flash starts halfway: at m = 0.75, onAlpha is 191 and the flash is at its
    // peak of 255.
    look.flashAlpha = static_cast<int>(255.0f * std::sin(kPi * std::max(2.0f * m - 1.0f, 0.0f)));
  }
  look.onAlpha = std::clamp(look.onAlpha, 0, 255);
  look.flashAlpha = std::clamp(look.flashAlpha, 0, 255);
  return look;
}

uint32_t MoteColour(int opacity, float y) {
  const uint32_t alpha = static_cast<uint32_t>(std::clamp(opacity, 0, 255)) << 24;
  return alpha | (y < 300.0f ? 0x80E9FFu : 0xFFFF00u);
}

float MoteScale(const LightMote& mote, int opacity) {
  // At opacity 255 the scale swings 14 ± 2.8: (255 + 25) × 0.1 = 28, times 0.5 ± 0.1.
  return (std::cos(mote.fy * mote.t / 4.0f) * std::sin(mote.fx * mote.t / 4.0f) * 0.1f + 0.5f) *
         static_cast<float>(opacity + 25) * 0.1f;
}

float ShakeAngle(float shake) { return 3.0f * shake * std::sin(4.0f * kPi * shake); }

float WobbleAngle(bool focused, bool locked, float wobble, float shake, float T) {
  if (!focused || shake > 0.0f) return 0.0f;
  return locked ? std::sin(24.0f * T) * wobble * 0.5f : std::sin(8.0f * T) * 0.75f;
}

BookLight BookLightAt(float T, float lift, float fade) {
  const float wave = std::sin(2.77f * T + 3.0f) * std::cos(1.7f * T + 5.0f) * std::sin(2.0f * T);
  BookLight light;
  light.a1 = std::clamp(static_cast<int>((wave * 120.0f + 128.0f) * lift * fade), 0, 255);
  light.a2 = std::clamp(static_cast<int>((wave * 40.0f + 60.0f) * lift * fade), 0, 255);
  light.w = wave * lift * fade * 0.25f;
  return light;
}

int LockedGrey(bool unlocking, float unlockProgress) {
  // 180 at rest, rising to 255 as unlockProgress reaches 1.
  return unlocking ? std::clamp(180 + static_cast<int>(75.0f * unlockProgress), 0, 255) : 180;
}

float LockSquash(float k) {
  return (0.03f - std::cos(4.0f * kPi * k) * 0.03f) * std::sin(k * kPi / 2.0f);
}

}  // namespace bookmenu

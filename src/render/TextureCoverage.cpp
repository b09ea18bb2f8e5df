#include "render/TextureCoverage.h"

#include <algorithm>

TextureCoverage MeasureCoverage(int width, int height, bool hasAlpha, const uint8_t* pixels,
                                int rowPixels) {
  TextureCoverage c;
  c.width = width, c.height = height;
  if (width <= 0 || height <= 0) return c;
  if (!hasAlpha || !pixels) {
    c.right = width, c.top = height;
    c.opaque = c.cutout = true;
    return c;
  }
  c.left = width, c.bottom = height;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + size_t(y) * size_t(rowPixels) * 4;
    int first = 0;
    while (first < width && row[first * 4 + 3] == 0) ++first;
    if (first == width) continue;
    int last = width - 1;
    while (row[last * 4 + 3] == 0) --last;
    c.left = std::min(c.left, first);
    c.right = std::max(c.right, last + 1);
    c.bottom = std::min(c.bottom, y);
    c.top = y + 1;
  }
  if (c.Empty()) {
    c.left = c.right = c.bottom = c.top = 0;
    return c;
  }
  c.opaque = c.cutout = true;
  for (int y = c.bottom; y < c.top && c.cutout; ++y) {
    const uint8_t* row = pixels + size_t(y) * size_t(rowPixels) * 4;
    for (int x = c.left; x < c.right; ++x) {
      const uint8_t alpha = row[x * 4 + 3];
      if (alpha == 255) continue;
      c.opaque = false;
      if (alpha != 0) {
        c.cutout = false;
        break;
      }
    }
  }
  return c;
}

namespace {

// One axis of the quad: positions lo < hi carry the coordinates at and at' (either order);
// the part outside [c0, c1) of the coordinate is cut away.
QuadClip ClipAxis(float& lo, float& hi, float& at, float& atHi, float c0, float c1) {
  const float low = std::min(at, atHi), high = std::max(at, atHi);
  if (low == high) return QuadClip::Unknown;
  if (high < c0 || low >= c1) return QuadClip::Hidden;
  const float span = atHi - at, length = hi - lo;
  const float newAt = at < atHi ? std::max(at, c0) : std::min(at, c1);
  const float newAtHi = at < atHi ? std::min(atHi, c1) : std::max(atHi, c0);
  const float newLo = newAt == at ? lo : lo + (newAt - at) / span * length;
  const float newHi = newAtHi == atHi ? hi : lo + (newAtHi - at) / span * length;
  if (newLo == lo && newHi == hi) return QuadClip::Kept;
  lo = newLo, hi = newHi, at = newAt, atHi = newAtHi;
  return QuadClip::Clipped;
}

// The covered texels [first, end) of one side, widened for linear filtering, as coordinates.
void CoveredRange(int first, int end, int size, bool linear, float& c0, float& c1) {
  if (linear) {
    // A bilinear sample reaches half a texel further, and across a wrapping edge.
    const bool touchesLow = first == 0, touchesHigh = end == size;
    first = touchesHigh ? 0 : std::max(0, first - 1);
    end = touchesLow ? size : std::min(size, end + 1);
  }
  c0 = float(first) / float(size);
  c1 = float(end) / float(size);
}

QuadClip Worse(QuadClip a, QuadClip b) {
  if (a == QuadClip::Unknown || b == QuadClip::Unknown) return QuadClip::Unknown;
  if (a == QuadClip::Hidden || b == QuadClip::Hidden) return QuadClip::Hidden;
  if (a == QuadClip::Clipped || b == QuadClip::Clipped) return QuadClip::Clipped;
  return QuadClip::Kept;
}

}  // namespace

QuadClip ClipQuadToCoverage(const TextureCoverage& coverage, bool linearFilter,
                            TexturedQuad& original) {
  TexturedQuad quad = original;
  float* uv = quad.uv;
  for (int i = 0; i < 8; ++i)
    if (!(uv[i] >= 0.0f && uv[i] <= 1.0f)) return QuadClip::Unknown;  // wraps (or NaN)
  if (coverage.width <= 0 || coverage.height <= 0) return QuadClip::Unknown;
  if (coverage.Empty()) return QuadClip::Hidden;
  float ranges[2][2];  // the covered u, then v
  CoveredRange(coverage.left, coverage.right, coverage.width, linearFilter, ranges[0][0],
               ranges[0][1]);
  CoveredRange(coverage.bottom, coverage.top, coverage.height, linearFilter, ranges[1][0],
               ranges[1][1]);
  // Corners: lower-left 0, lower-right 1, upper-left 2, upper-right 3.
  const bool uAlongX = uv[0] == uv[4] && uv[2] == uv[6] && uv[1] == uv[3] && uv[5] == uv[7];
  const bool uAlongY = uv[0] == uv[2] && uv[4] == uv[6] && uv[1] == uv[5] && uv[3] == uv[7];
  if (!uAlongX && !uAlongY) return QuadClip::Unknown;
  // The coordinate that runs along x (0: u; 1: v after a quarter turn) and the other one.
  const int alongX = uAlongX ? 0 : 1, alongY = 1 - alongX;
  float left = uv[alongX], right = uv[2 + alongX];
  float bottom = uv[alongY], top = uv[4 + alongY];
  const QuadClip result =
      Worse(ClipAxis(quad.left, quad.right, left, right, ranges[alongX][0], ranges[alongX][1]),
            ClipAxis(quad.bottom, quad.top, bottom, top, ranges[alongY][0], ranges[alongY][1]));
  if (result != QuadClip::Clipped) return result;
  for (int corner = 0; corner < 4; ++corner) {
    uv[2 * corner + alongX] = corner & 1 ? right : left;
    uv[2 * corner + alongY] = corner & 2 ? top : bottom;
  }
  original = quad;
  return result;
}

/*
 * Measures which texels of an RGBA picture carry alpha and uses that to trim or split textured
 * quads. MeasureCoverage finds the bounding rectangle of non-zero alpha and whether it is fully
 * opaque or a cutout (alpha only 0 or 255). Otherwise it finds the largest all-clear and
 * all-opaque rectangles of whole 8×8 blocks. ClipQuadToCoverage shrinks a quad to the covered
 * texels, moving positions in proportion to the coordinates. CutQuadRound splits a quad into
 * border strips around a middle rectangle plus the middle itself. Both accept only coordinates
 * within [0,1] whose u runs along x or along y, and give up otherwise.
 */
#include "render/TextureCoverage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Blocks of kBlock x kBlock texels are measured for the middles: a rectangle of whole blocks
// that are all clear (or all opaque), the largest such, found row by row over the heights of
// the block columns.
constexpr int kBlock = 8;

// Each row updates per-column counts of consecutive set blocks ending at that row. The largest
// rectangle under those heights is then found with a stack of columns of rising height. For
// heights 2,3,1, column 2 pops the 3 (area 3), then the 2 (first 0, width 2, area 4), and the
// closing zero pops the 1 (area 3).
TexelRect LargestRectangle(const std::vector<uint8_t>& blocks, int columns, int rows) {
  TexelRect best;
  long bestArea = 0;
  std::vector<int> heights(size_t(columns) + 1, 0);
  std::vector<int> stack;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column)
      heights[size_t(column)] = blocks[size_t(row) * size_t(columns) + size_t(column)]
                                    ? heights[size_t(column)] + 1
                                    : 0;
    stack.clear();
    for (int column = 0; column <= columns; ++column) {
      // The imagined zero-height column past the end pops every column still on the stack.
      const int h = column < columns ? heights[size_t(column)] : 0;
      while (!stack.empty() && heights[size_t(stack.back())] >= h) {
        const int height = heights[size_t(stack.back())];
        stack.pop_back();
        const int first = stack.empty() ? 0 : stack.back() + 1;
        const long area = long(height) * long(column - first);
        // Strictly greater, so among equal areas the first one found is kept.
        if (area > bestArea) {
          bestArea = area;
          // Results are in texels from the measured corner. The area-4 example at row 5 gives {0,
          // 32, 16, 48}: columns 0..1 and rows 4..5, times 8.
          best = TexelRect{first * kBlock, (row - height + 1) * kBlock, column * kBlock,
                           (row + 1) * kBlock};
        }
      }
      stack.push_back(column);
    }
  }
  return best;
}

// The middles of a picture with alpha, inside its covered rectangle.
void MeasureMiddles(TextureCoverage& c, const uint8_t* pixels, int rowPixels) {
  // Only whole blocks count: a covered width of 20 gives 2 columns, and the last 4 texels are
  // never part of a middle.
  const int columns = (c.right - c.left) / kBlock, rows = (c.top - c.bottom) / kBlock;
  if (columns <= 0 || rows <= 0) return;
  // Every block starts true, and each of its 8 texel rows ANDs in. A block stays clear only if all
  // 64 alphas are 0, and opaque only if all are 255.
  std::vector<uint8_t> clear(size_t(columns) * size_t(rows), 1), opaque(clear);
  for (int y = c.bottom; y < c.bottom + rows * kBlock; ++y) {
    const uint8_t* row = pixels + size_t(y) * size_t(rowPixels) * 4;
    const size_t blockRow = size_t((y - c.bottom) / kBlock) * size_t(columns);
    for (int column = 0; column < columns; ++column) {
      const uint8_t* texel = row + size_t(c.left + column * kBlock) * 4 + 3;
      uint8_t all = 255, any = 0;
      // all ANDs and any ORs the 8 alphas of this block row: all reaches 255 only if each is 255,
      // and any stays 0 only if each is 0.
      for (int k = 0; k < kBlock; ++k, texel += 4) all &= *texel, any |= *texel;
      clear[blockRow + size_t(column)] &= any == 0;
      opaque[blockRow + size_t(column)] &= all == 255;
    }
  }
  // Shifts the block rectangle from the covered corner into picture texels; an empty result is
  // left as it is.
  auto place = [&c](TexelRect r) {
    if (r.Empty()) return r;
    r.left += c.left, r.right += c.left, r.bottom += c.bottom, r.top += c.bottom;
    return r;
  };
  c.clearMiddle = place(LargestRectangle(clear, columns, rows));
  c.opaqueMiddle = place(LargestRectangle(opaque, columns, rows));
}

}  // namespace

TextureCoverage MeasureCoverage(int width, int height, bool hasAlpha, const uint8_t* pixels,
                                int rowPixels) {
  TextureCoverage c;
  c.width = width, c.height = height;
  // A non-positive size records width and height and nothing else.
  if (width <= 0 || height <= 0) return c;
  // Without alpha, or without pixels, the whole picture counts as covered and opaque.
  if (!hasAlpha || !pixels) {
    c.right = width, c.top = height;
    c.opaque = c.cutout = true;
    c.opaqueMiddle = TexelRect{0, 0, width, height};
    return c;
  }
  // The bounds start inverted, so the first row with alpha sets them.
  c.left = width, c.bottom = height;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + size_t(y) * size_t(rowPixels) * 4;
    int first = 0;
    while (first < width && row[first * 4 + 3] == 0) ++first;
    // A fully clear row does not extend the bounds.
    if (first == width) continue;
    int last = width - 1;
    while (row[last * 4 + 3] == 0) --last;
    c.left = std::min(c.left, first);
    c.right = std::max(c.right, last + 1);
    c.bottom = std::min(c.bottom, y);
    // Rows are scanned upward, so the last row with alpha sets the exclusive top.
    c.top = y + 1;
  }
  // A picture with no alpha anywhere gets an all-zero rectangle and returns before the opaque
  // tests.
  if (c.Empty()) {
    c.left = c.right = c.bottom = c.top = 0;
    return c;
  }
  c.opaque = c.cutout = true;
  // Any non-255 alpha clears opaque before a partial alpha can clear cutout. Once cutout is false,
  // both answers are known and the scan stops.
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
  // A fully opaque area is its own opaque middle and needs no block search.
  if (c.opaque)
    c.opaqueMiddle = TexelRect{c.left, c.bottom, c.right, c.top};
  else
    MeasureMiddles(c, pixels, rowPixels);
  return c;
}

namespace {

// One axis of the quad: positions lo < hi carry the coordinates at and at' (either order);
// the part outside [c0, c1) of the coordinate is cut away.
QuadClip ClipAxis(float& lo, float& hi, float& at, float& atHi, float c0, float c1) {
  // A zero coordinate span cannot map positions, so the answer is Unknown.
  const float low = std::min(at, atHi), high = std::max(at, atHi);
  if (low == high) return QuadClip::Unknown;
  // [c0, c1) is half-open: a span starting exactly at c1 is hidden.
  if (high < c0 || low >= c1) return QuadClip::Hidden;
  const float span = atHi - at, length = hi - lo;
  // The end with the smaller coordinate is raised to c0 and the other lowered to c1, keeping the
  // direction. With positions 0..100, coordinates 0..1 and range [0.25, 0.5), the result is
  // positions 25..50 and coordinates 0.25..0.5.
  const float newAt = at < atHi ? std::max(at, c0) : std::min(at, c1);
  const float newAtHi = at < atHi ? std::min(atHi, c1) : std::max(atHi, c0);
  // Only an end that moved is recomputed, so an untouched end keeps its exact value and the Kept
  // test below can compare with ==.
  const float newLo = newAt == at ? lo : lo + (newAt - at) / span * length;
  const float newHi = newAtHi == atHi ? hi : lo + (newAtHi - at) / span * length;
  if (newLo == lo && newHi == hi) return QuadClip::Kept;
  lo = newLo, hi = newHi, at = newAt, atHi = newAtHi;
  return QuadClip::Clipped;
}

// The covered texels [first, end) of one side, widened for linear filtering, as coordinates.
void CoveredRange(int first, int end, int size, bool linear, float& c0, float& c1) {
  // Covered texels [5,10) of 64 widen to [4,11), giving 4/64..11/64. A range touching texel 0
  // extends to the far edge (end becomes 64), because a wrapping sample reads from there.
  if (linear) {
    // A bilinear sample reaches half a texel further, and across a wrapping edge.
    const bool touchesLow = first == 0, touchesHigh = end == size;
    first = touchesHigh ? 0 : std::max(0, first - 1);
    end = touchesLow ? size : std::min(size, end + 1);
  }
  c0 = float(first) / float(size);
  c1 = float(end) / float(size);
}

// Precedence is Unknown, then Hidden, then Clipped, then Kept. One axis that cannot be judged
// makes the whole quad Unknown.
QuadClip Worse(QuadClip a, QuadClip b) {
  if (a == QuadClip::Unknown || b == QuadClip::Unknown) return QuadClip::Unknown;
  if (a == QuadClip::Hidden || b == QuadClip::Hidden) return QuadClip::Hidden;
  if (a == QuadClip::Clipped || b == QuadClip::Clipped) return QuadClip::Clipped;
  return QuadClip::Kept;
}

}  // namespace

QuadClip ClipQuadToCoverage(const TextureCoverage& coverage, bool linearFilter,
                            TexturedQuad& original) {
  // Works on a copy and writes back only when Clipped, so every other answer leaves the caller's
  // quad untouched.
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
  // The x span is read from corners 0 and 1, the y span from corners 0 and 2.
  float left = uv[alongX], right = uv[2 + alongX];
  float bottom = uv[alongY], top = uv[4 + alongY];
  const QuadClip result =
      Worse(ClipAxis(quad.left, quad.right, left, right, ranges[alongX][0], ranges[alongX][1]),
            ClipAxis(quad.bottom, quad.top, bottom, top, ranges[alongY][0], ranges[alongY][1]));
  if (result != QuadClip::Clipped) return result;
  for (int corner = 0; corner < 4; ++corner) {
    // Rebuilds the corners from the clipped spans: odd corners take the right value, corners 2 and
    // 3 the top value.
    uv[2 * corner + alongX] = corner & 1 ? right : left;
    uv[2 * corner + alongY] = corner & 2 ? top : bottom;
  }
  original = quad;
  return result;
}

namespace {

// The part of one axis of a quad whose coordinate lies in [c0, c1): positions lo..hi carry
// the coordinates a0..a1 (either order). False when no part does.
bool AxisPart(float lo, float hi, float a0, float a1, float c0, float c1, float& p0, float& p1,
              float& k0, float& k1) {
  const float from = std::max(std::min(a0, a1), c0), to = std::min(std::max(a0, a1), c1);
  // !(to > from) also turns away NaN.
  if (!(to > from)) return false;
  k0 = a0 < a1 ? from : to;  // the coordinate at the lower position
  k1 = a0 < a1 ? to : from;
  p0 = k0 == a0 ? lo : lo + (k0 - a0) / (a1 - a0) * (hi - lo);
  p1 = k1 == a1 ? hi : lo + (k1 - a0) / (a1 - a0) * (hi - lo);
  return true;
}

}  // namespace

bool CutQuadRound(const TextureCoverage& coverage, const TexelRect& middle,
                  const TexturedQuad& quad, float minimumArea, QuadParts& out) {
  // Reset first, so a false answer leaves no parts.
  out.count = 0;
  if (middle.Empty() || coverage.width <= 0 || coverage.height <= 0) return false;
  const float* uv = quad.uv;
  for (int i = 0; i < 8; ++i)
    if (!(uv[i] >= 0.0f && uv[i] <= 1.0f)) return false;
  const bool uAlongX = uv[0] == uv[4] && uv[2] == uv[6] && uv[1] == uv[3] && uv[5] == uv[7];
  const bool uAlongY = uv[0] == uv[2] && uv[4] == uv[6] && uv[1] == uv[5] && uv[3] == uv[7];
  if (!uAlongX && !uAlongY) return false;
  const int alongX = uAlongX ? 0 : 1, alongY = 1 - alongX;
  // The middle's texels become coordinates without widening for filtering.
  const float ranges[2][2] = {
      {float(middle.left) / float(coverage.width), float(middle.right) / float(coverage.width)},
      {float(middle.bottom) / float(coverage.height), float(middle.top) / float(coverage.height)}};
  const float a0 = uv[alongX], a1 = uv[2 + alongX], b0 = uv[alongY], b1 = uv[4 + alongY];
  float x0, x1, u0, u1, y0, y1, v0, v1;
  if (!AxisPart(quad.left, quad.right, a0, a1, ranges[alongX][0], ranges[alongX][1], x0, x1, u0,
                u1) ||
      !AxisPart(quad.bottom, quad.top, b0, b1, ranges[alongY][0], ranges[alongY][1], y0, y1, v0,
                v1))
    return false;
  // A middle whose area in positions is under minimumArea is not worth splitting.
  if (std::fabs((x1 - x0) * (y1 - y0)) < minimumArea) return false;
  auto add = [&](float l, float r, float ca, float cb, float b, float t, float cc, float cd) {
    TexturedQuad& q = out.parts[out.count++];
    q.left = l, q.right = r, q.bottom = b, q.top = t;
    for (int corner = 0; corner < 4; ++corner) {
      q.uv[2 * corner + alongX] = corner & 1 ? cb : ca;
      q.uv[2 * corner + alongY] = corner & 2 ? cd : cc;
    }
  };
  // Bottom and top strips span the full width, left and right strips only the middle's height, and
  // the middle comes last, so no parts overlap. For a 0..100 quad with middle 20..80, the parts
  // are y 0..20, y 80..100, x 0..20, x 80..100, then the middle. A side where the middle reaches
  // the edge adds no strip.
  if (y0 != quad.bottom) add(quad.left, quad.right, a0, a1, quad.bottom, y0, b0, v0);
  if (y1 != quad.top) add(quad.left, quad.right, a0, a1, y1, quad.top, v1, b1);
  if (x0 != quad.left) add(quad.left, x0, a0, u0, y0, y1, v0, v1);
  if (x1 != quad.right) add(x1, quad.right, u1, a1, y0, y1, v0, v1);
  add(x0, x1, u0, u1, y0, y1, v0, v1);
  return true;
}

#include <algorithm>
#include <vector>

#include "bonuslevel/Card.h"
#include "render/ImageFiles.h"

namespace {
// Alpha at or below this is the patch's transparent surround.
constexpr uint8_t kOpaqueAbove = 8;
// The opaque part is grown by this on every side, so that a click just beside a thin
// stroke still finds it.
constexpr int kGrow = 2;
}  // namespace

bool HitMask::Reset(int width, int height) {
  const bool fits = width >= 0 && height >= 0 && width <= kHitMaskSide && height <= kHitMaskSide;
  width_ = fits ? width : 0;
  height_ = fits ? height : 0;
  bits_.assign(size_t((width_ + 7) / 8) * size_t(height_), 0);
  bits_.shrink_to_fit();
  return fits;
}

bool MaskBit(const HitMask& mask, int x, int y) { return mask.Bit(x, y); }

bool BuildHitMask(HitMask& mask, const uint8_t* bgra, int rowPixels, int width, int height) {
  if (!bgra || !mask.Reset(width, height)) {
    mask.Reset(0, 0);
    return false;
  }
  // The growth is a square, so it is done along the rows, then along the columns: a pixel is
  // set when the nearest opaque pixel before it and within reach, or after it, is within
  // kGrow. Each pass looks at every pixel a fixed number of times.
  std::vector<uint8_t> grownRows(size_t(width) * size_t(height), 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bgra + size_t(y) * rowPixels * 4;
    uint8_t* grown = &grownRows[size_t(y) * width];
    int lastOpaque = -kGrow - 1;  // none within reach
    for (int x = 0; x < width + kGrow; ++x) {
      if (x < width && row[x * 4 + 3] > kOpaqueAbove) lastOpaque = x;
      // Pixel x - kGrow is reached by an opaque pixel in [x - 2 kGrow, x].
      if (x >= kGrow && lastOpaque >= x - 2 * kGrow) grown[x - kGrow] = 1;
    }
  }
  // The same along the columns, row by row: the last grown row of each column.
  std::vector<int> lastGrown(size_t(width), -kGrow - 1);
  for (int y = 0; y < height + kGrow; ++y) {
    const int target = y - kGrow;
    for (int x = 0; x < width; ++x) {
      if (y < height && grownRows[size_t(y) * width + x]) lastGrown[size_t(x)] = y;
      if (target >= 0 && lastGrown[size_t(x)] >= y - 2 * kGrow) mask.Set(x, target);
    }
  }
  return true;
}

bool BuildHitMask(Difference& difference) {
  const Texture2D* picture = difference.picture.get();
  if (!picture || !picture->image.IsLoaded()) {
    difference.mask.Reset(0, 0);
    return false;
  }
  // The scratch buffer holds the padded picture: rows of the padded width.
  const size_t needed = size_t(picture->paddedWidth) * picture->paddedHeight * 4;
  if (ImageScratch().Size() < needed) {
    difference.mask.Reset(0, 0);
    return false;
  }
  return BuildHitMask(difference.mask, ImageScratch().Data(), picture->paddedWidth,
                      picture->imageWidth, picture->imageHeight);
}

bool HitTest(const Difference& difference, Point corner, int px, int py, int radius) {
  const int left = corner.x + difference.x, bottom = corner.y + difference.y;
  if (px < left || px >= left + difference.width || py < bottom || py >= bottom + difference.height)
    return false;
  const int lx = px - left, ly = py - bottom;
  const int x0 = std::max(0, lx - radius), x1 = std::min(difference.width - 1, lx + radius);
  const int y0 = std::max(0, ly - radius), y1 = std::min(difference.height - 1, ly + radius);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (MaskBit(difference.mask, x, y)) return true;
  return false;
}

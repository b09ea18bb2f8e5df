#include <algorithm>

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
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bgra + size_t(y) * rowPixels * 4;
    for (int x = 0; x < width; ++x) {
      if (row[x * 4 + 3] <= kOpaqueAbove) continue;
      for (int j = std::max(0, y - kGrow); j <= std::min(height - 1, y + kGrow); ++j)
        for (int i = std::max(0, x - kGrow); i <= std::min(width - 1, x + kGrow); ++i)
          mask.Set(i, j);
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

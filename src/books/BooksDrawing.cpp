/*
 * Draws textured and untextured rectangles for the book menu, and lets a scoped HiddenArea mark a
 * screen rectangle that later drawing will cover. Region and Veil skip any rectangle that Hidden
 * finds wholly inside that area. When the world transform is a whole-pixel translation and the
 * texture range maps texels one to one, DrawRoundHidden draws only the up to four parts that
 * PartsOutside cuts round it. The area is one file-level rectangle, g_hidden, which the HiddenArea
 * constructor sets and its destructor empties, so only one area is in force at a time.
 */
#include "books/BooksDrawing.h"

#include <algorithm>
#include <cmath>

#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace bookdraw {

namespace {

// The hidden area in screen pixels; empty while none is set.
IntRect g_hidden;

// Both sides must be positive. The empty IntRect() that the destructor and a non-2D constructor
// store fails this, so it switches all hiding off.
bool HiddenAreaSet() { return g_hidden.width > 0 && g_hidden.height > 0; }

// The screen offset of the current world transform when it is a translation by whole
// pixels and nothing else.
bool WholePixelShift(int& dx, int& dy) {
  // The transform is accepted only if it equals a pure translation built from its own translation
  // row, so any scale or rotation rejects it.
  const Matrix& m = GetRenderDevice().GetTransform(TransformKind::World);
  Matrix shift = Matrix::Translation(m.m[3][0], m.m[3][1], m.m[3][2]);
  if (m != shift) return false;
  // Adding 400 and 300 moves the origin from the centre of the 800 by 600 projection to the
  // lower-left pixel. For example, a translation of (-388, -295) gives dx 12 and dy 5, while a
  // translation of 0.5 in x is rejected.
  const float x = m.m[3][0] + 400.0f, y = m.m[3][1] + 300.0f;
  if (x != std::floor(x) || y != std::floor(y)) return false;
  dx = static_cast<int>(x);
  dy = static_cast<int>(y);
  return true;
}

// The parts of r (screen pixels) outside the hidden area: below, above, left and right.
int PartsOutside(const IntRect& r, IntRect parts[4]) {
  // The below and above strips span the full width of r; the left and right strips fill only the
  // band where r overlaps the hidden area vertically, so the parts tile r without overlap. For r
  // (0,0,100,100) and hidden (40,40,20,20) they are (0,0,100,40), (0,60,100,40), (0,40,40,20) and
  // (60,40,40,20). A hidden area clear of r yields r whole, because add drops every empty part.
  const int left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
  const int hl = g_hidden.x, hr = g_hidden.x + g_hidden.width;
  const int hb = g_hidden.y, ht = g_hidden.y + g_hidden.height;
  int n = 0;
  auto add = [&](int l, int b, int rr, int t) {
    if (rr > l && t > b) parts[n++] = IntRect(l, b, rr - l, t - b);
  };
  add(left, bottom, right, std::min(top, hb));
  add(left, std::max(bottom, ht), right, top);
  const int bandBottom = std::max(bottom, hb), bandTop = std::min(top, ht);
  add(left, bandBottom, std::min(right, hl), bandTop);
  add(std::max(left, hr), bandBottom, right, bandTop);
  return n;
}

// Draws the rectangle with its texture range round the hidden area when the range maps
// texels one to one onto whole pixels; false when it does not (the caller draws it whole).
bool DrawRoundHidden(const IntRect& rect, const TextureRegion& region, int textureWidth,
                     int textureHeight) {
  int dx = 0, dy = 0;
  if (!WholePixelShift(dx, dy)) return false;
  // The range must cover exactly rect.width by rect.height texels and start on a whole texel,
  // otherwise splitting the rectangle would resample the picture.
  const float texelsX = (region.uRight - region.uLeft) * float(textureWidth);
  const float texelsY = (region.vTop - region.vBottom) * float(textureHeight);
  const float firstX = region.uLeft * float(textureWidth);
  const float firstY = region.vBottom * float(textureHeight);
  if (texelsX != float(rect.width) || texelsY != float(rect.height) ||
      firstX != std::floor(firstX) || firstY != std::floor(firstY))
    return false;
  IntRect parts[4];
  // The rectangle is cut in screen pixels and each part is moved back into local coordinates. Its
  // texture start is offset by the same number of texels: firstX 32 plus a part starting 10 pixels
  // in gives u0 = 42 / textureWidth.
  const int n = PartsOutside(IntRect(rect.x + dx, rect.y + dy, rect.width, rect.height), parts);
  RenderDevice& device = GetRenderDevice();
  for (int i = 0; i < n; ++i) {
    const IntRect local(parts[i].x - dx, parts[i].y - dy, parts[i].width, parts[i].height);
    const float u0 = (firstX + float(local.x - rect.x)) / float(textureWidth);
    const float v0 = (firstY + float(local.y - rect.y)) / float(textureHeight);
    device.DrawRectRegion(local, u0, u0 + float(local.width) / float(textureWidth), v0,
                          v0 + float(local.height) / float(textureHeight));
  }
  return true;
}

}  // namespace

HiddenArea::HiddenArea(const IntRect& screenRect) {
  RenderDevice& device = GetRenderDevice();
  // The world transform may move the menu (a layer's place): the tests map through it.
  const bool screen2D =
      device.GetTransform(TransformKind::Projection) == Matrix::OrthoLH(800.0f, 600.0f, -100.0f, 100.0f) &&
      device.GetViewport() == Viewport();
  g_hidden = screen2D ? screenRect : IntRect();
}

HiddenArea::~HiddenArea() { g_hidden = IntRect(); }

bool Hidden(const IntRect& rect) {
  if (!HiddenAreaSet()) return false;
  // Each of the four corners is mapped through the full world transform and shifted to screen
  // pixels, and all of them must lie inside the area, edges included. A transformed rectangle is
  // therefore reported hidden only when its corners are.
  const Matrix& m = GetRenderDevice().GetTransform(TransformKind::World);
  const float xs[2] = {float(rect.x), float(rect.x + rect.width)};
  const float ys[2] = {float(rect.y), float(rect.y + rect.height)};
  for (float x : xs) {
    for (float y : ys) {
      float sx = 0.0f, sy = 0.0f, sz = 0.0f;
      m.TransformPoint(x, y, 0.0f, sx, sy, sz);
      sx += 400.0f;
      sy += 300.0f;
      if (!(sx >= float(g_hidden.x) && sx <= float(g_hidden.x + g_hidden.width) &&
            sy >= float(g_hidden.y) && sy <= float(g_hidden.y + g_hidden.height)))
        return false;
    }
  }
  return true;
}

TextureRegion PictureRegion(const Texture2D& texture) {
  TextureRegion r;
  // The picture occupies the lower-left part of a padded texture, so the range ends at the picture
  // size over the texture size: a 300-pixel-wide picture in a 512-wide texture ends at about
  // 0.586. A zero padded size falls back to the full range of 1.
  r.uRight = texture.paddedWidth > 0 ? float(texture.imageWidth) / float(texture.paddedWidth) : 1.0f;
  r.vTop = texture.paddedHeight > 0 ? float(texture.imageHeight) / float(texture.paddedHeight) : 1.0f;
  return r;
}

void AtTextureSize(Texture2D* texture, int x, int y) {
  if (!texture) return;
  Region(texture, IntRect(x, y, texture->paddedWidth, texture->paddedHeight), TextureRegion{});
}

void AtPictureSize(Texture2D* texture, int x, int y) {
  if (!texture) return;
  Region(texture, IntRect(x, y, texture->imageWidth, texture->imageHeight),
         PictureRegion(*texture));
}

void CentredAtPictureSize(Texture2D* texture) {
  if (!texture) return;
  // The halves use integer division, so an odd width of 101 starts at -50 and the picture spans
  // -50 to 51.
  AtPictureSize(texture, -(texture->imageWidth / 2), -(texture->imageHeight / 2));
}

void Region(Texture2D* texture, const IntRect& rect, const TextureRegion& region) {
  if (!texture) return;
  // The texture is bound before the hidden test, so it stays bound even when nothing is drawn.
  texture->Bind();
  if (Hidden(rect)) return;
  if (HiddenAreaSet() &&
      DrawRoundHidden(rect, region, texture->paddedWidth, texture->paddedHeight))
    return;
  GetRenderDevice().DrawRectRegion(rect, region.uLeft, region.uRight, region.vBottom,
                                   region.vTop);
}

void Veil(uint32_t argb, const IntRect& rect) {
  RenderDevice& device = GetRenderDevice();
  device.EnableTexture(false);
  device.SetColorWord(argb);
  // Untextured: any split leaves the same pixels.
  if (!Hidden(rect) && !(HiddenAreaSet() && DrawRoundHidden(rect, TextureRegion{}, rect.width,
                                                            rect.height)))
    device.DrawRect(rect);
  device.SetWhite();
}

void NormalBlending() {
  RenderDevice& device = GetRenderDevice();
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  device.SetWhite();
}

}  // namespace bookdraw

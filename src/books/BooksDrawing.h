#pragma once
#include "books/BookRecords.h"

class Texture2D;

// Picture placement shared by the menu and the open book. Each binds the picture and draws
// it in the current colour; a missing picture (null) draws nothing.
namespace bookdraw {

// The texture range that holds the picture (0 up to picture size / texture size).
TextureRegion PictureRegion(const Texture2D& texture);
// The whole texture as one rectangle of the texture size, lower-left corner at (x, y).
void AtTextureSize(Texture2D* texture, int x, int y);
// The picture alone, at its picture size, lower-left corner at (x, y).
void AtPictureSize(Texture2D* texture, int x, int y);
// The picture at its picture size centred on the origin.
void CentredAtPictureSize(Texture2D* texture);
// A texture range over a rectangle.
void Region(Texture2D* texture, const IntRect& rect, const TextureRegion& region);
// An untextured rectangle in the colour word.
void Veil(uint32_t argb, const IntRect& rect);
// Alpha blending (source alpha, inverse source alpha) and opaque white: what every step of
// the menu leaves behind.
void NormalBlending();

// A part of the screen (pixels, y up) that what is drawn afterwards covers with opaque
// pixels. While one is set, the pictures and veils above leave it out: a rectangle wholly
// inside is not drawn, and one that maps texels onto pixels one to one under a plain
// translation is drawn only round it (the same texels on the same pixels, so the picture is
// unchanged). It is set only under the full-screen 2D projection, for the lifetime of the
// object.
class HiddenArea {
 public:
  explicit HiddenArea(const IntRect& screenRect);
  ~HiddenArea();
  HiddenArea(const HiddenArea&) = delete;
  HiddenArea& operator=(const HiddenArea&) = delete;
};
// Whether a rectangle drawn now, under the current world transform, lies wholly in the
// hidden area.
bool Hidden(const IntRect& rect);

}  // namespace bookdraw

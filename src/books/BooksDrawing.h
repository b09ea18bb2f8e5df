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

}  // namespace bookdraw

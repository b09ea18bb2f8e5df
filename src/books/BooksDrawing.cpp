#include "books/BooksDrawing.h"

#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace bookdraw {

TextureRegion PictureRegion(const Texture2D& texture) {
  TextureRegion r;
  r.uRight = texture.paddedWidth > 0 ? float(texture.imageWidth) / float(texture.paddedWidth) : 1.0f;
  r.vTop = texture.paddedHeight > 0 ? float(texture.imageHeight) / float(texture.paddedHeight) : 1.0f;
  return r;
}

void AtTextureSize(Texture2D* texture, int x, int y) {
  if (!texture) return;
  texture->Bind();
  texture->DrawAt(Point(x, y));
}

void AtPictureSize(Texture2D* texture, int x, int y) {
  if (!texture) return;
  Region(texture, IntRect(x, y, texture->imageWidth, texture->imageHeight),
         PictureRegion(*texture));
}

void CentredAtPictureSize(Texture2D* texture) {
  if (!texture) return;
  AtPictureSize(texture, -(texture->imageWidth / 2), -(texture->imageHeight / 2));
}

void Region(Texture2D* texture, const IntRect& rect, const TextureRegion& region) {
  if (!texture) return;
  texture->Bind();
  GetRenderDevice().DrawRectRegion(rect, region.uLeft, region.uRight, region.vBottom,
                                   region.vTop);
}

void Veil(uint32_t argb, const IntRect& rect) {
  RenderDevice& device = GetRenderDevice();
  device.EnableTexture(false);
  device.SetColorWord(argb);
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

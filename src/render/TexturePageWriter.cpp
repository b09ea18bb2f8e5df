/*
 * Builds a BGRA page in memory, either copied from a loaded picture or filled with one colour,
 * blends text glyphs into it and turns it into an uploaded texture. SetFont caches the current
 * font's glyph picture pointer and size, and BlitGlyph reads only that cache. DrawString,
 * DrawSpans and DrawText all select fonts through SetFont and copy through BlitGlyph. Commit must
 * come last: it pads, uploads and moves the texture out, after which page_ is null and a second
 * Commit returns nullptr.
 */
#include "render/TexturePageWriter.h"

#include <algorithm>
#include <cstring>

#include "kernel/ErrorReport.h"
#include "platform/Cp1251.h"
#include "render/DeviceFont.h"
#include "render/FormattedText.h"
#include "render/ImageFiles.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

TexturePageWriter::TexturePageWriter(const std::string& pictureName)
    : page_(std::make_unique<Texture2D>(pictureName, false, 1)) {
  // The loaded picture sits in the image scratch buffer until the next load: keep a copy.
  if (page_->image.IsLoaded() && page_->image.bytesPerPixel == 4) {
    // Only a 4-byte picture sets the size; otherwise the page stays 0 x 0 with no pixels, and
    // every blit clips to nothing.
    width_ = page_->image.width;
    height_ = page_->image.height;
    const size_t bytes = size_t(width_) * height_ * 4;
    pixels_.assign(ImageScratch().Data(), ImageScratch().Data() + bytes);
  }
}

TexturePageWriter::TexturePageWriter(int width, int height, uint32_t colour)
    : page_(std::make_unique<Texture2D>()) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  page_->image.width = page_->imageWidth = width_;
  page_->image.height = page_->imageHeight = height_;
  page_->image.bytesPerPixel = 4;
  page_->image.hasAlpha = true;
  // The top byte of colour lands in byte 3, the byte BlitGlyph reads as alpha. For example,
  // 0x80102030 fills each pixel with 0x10, 0x20, 0x30, 0x80.
  const uint8_t fill[4] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour),
                           uint8_t(colour >> 24)};
  pixels_.resize(size_t(width_) * height_ * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], fill, 4);
}

TexturePageWriter::~TexturePageWriter() = default;

void TexturePageWriter::SetFont(const std::string& name) {
  fontName_ = name;
  font_ = &GetRenderDevice().fontMap.FindOrInsert(name);
  // Cleared before the checks, so a font that fails leaves no glyph picture of the previous font
  // behind. font_ still points at the new entry, so DrawString keeps advancing without drawing.
  glyphPixels_ = nullptr;
  glyphRowPixels_ = glyphRows_ = 0;
  Texture* texture = font_->glyphTexture.get();
  if (!texture) {
    ReportError(W("Ошибка TexturePageWriter"), W("Не загружен шрифт ") + name);
    return;
  }
  if (texture->keepsPixelCopy && !texture->LoadPixelCopy()) {
    ReportError(W("Ошибка TexturePageWriter"), W("Не найдена картинка шрифта ") + texture->sourcePath);
    return;
  }
  const ImageInfo& image = texture->image;
  if (!image.pixels || image.bytesPerPixel != 4) {
    ReportError(W("Ошибка TexturePageWriter"),
                W("Шрифт ") + name + W(" загружен без texturePrint"));
    return;
  }
  // Borrowed pointer into the texture's own pixel copy; the writer does not own it.
  glyphPixels_ = image.pixels;
  // The glyph picture as the font describes it, never past its pixel copy.
  glyphRowPixels_ = image.width;
  glyphRows_ = image.height;
}

void TexturePageWriter::BlitGlyph(int srcX, int srcY, int w, int h, int dstX, int dstY) {
  if (!glyphPixels_ || !font_) return;
  // Clips to the smaller of the size the font declares and the size of the pixels actually held.
  const int pictureWidth = std::min(font_->pictureWidth, glyphRowPixels_);
  const int pictureHeight = std::min(font_->pictureHeight, glyphRows_);
  if (srcX + w <= 0 || srcX >= pictureWidth || srcY + h <= 0 || srcY >= pictureHeight) return;

  // The columns i and rows j inside both the glyph picture and the page.
  const int iBegin = std::max({0, -srcX, -dstX});
  const int iEnd = std::min({w, pictureWidth - srcX, width_ - dstX});
  const int jBegin = std::max({0, -srcY, -dstY});
  const int jEnd = std::min({h, pictureHeight - srcY, height_ - dstY});
  // Offsets start at the first column inside both pictures: a negative srcX or dstX must
  // never make an address before the buffer, even for a moment.
  for (int j = jBegin; j < jEnd; ++j) {
    const uint8_t* src =
        glyphPixels_ + (size_t(srcY + j) * glyphRowPixels_ + size_t(srcX + iBegin)) * 4;
    uint8_t* dst = pixels_.data() + (size_t(dstY + j) * width_ + size_t(dstX + iBegin)) * 4;
    for (int i = iBegin; i < iEnd; ++i) {
      const uint8_t* g = src + size_t(i - iBegin) * 4;
      uint8_t* p = dst + size_t(i - iBegin) * 4;
      const unsigned a = g[3];
      // Each term is truncated separately. With a = 255 the glyph colour is copied, with a = 0 the
      // page is unchanged, and with a = 128, g 255, p 0 the result is 128. The page's alpha byte
      // p[3] is never written.
      for (int k = 0; k < 3; ++k) p[k] = uint8_t((g[k] * a) / 255 + (p[k] * (255 - a)) / 255);
    }
  }
}

void TexturePageWriter::DrawString(int x, int y, const std::string& text, int align,
                                   bool centreVertically) {
  if (!font_) return;
  const DeviceFont& font = *font_;
  // Rows count from the bottom, so lowering y by half the cell height centres the glyph cell on y.
  if (centreVertically) y -= font.height / 2;
  if (align == 2 || align == 1) {
    const int w = GetRenderDevice().fontMap.FontTextWidth(text, fontName_);
    // Any align other than 1 or 2 leaves x as the left edge.
    x -= align == 2 ? w / 2 : w;
  }
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // A space only advances. A character the font lacks is skipped with no advance.
    if (c == ' ') {
      x += static_cast<int>(font.spaceSize + font.track);
    } else if (font.Has(c)) {
      // Per-glyph spacing: A minus xOffset before the glyph, then B + C + track after it.
      x += font.A[c] - font.xOffset;
      // The glyph's texture coordinates are scaled to texels and rounded by adding 0.5.
      BlitGlyph(static_cast<int>(font.pictureWidth * font.uLeft[c] + 0.5f),
                static_cast<int>(font.pictureHeight * font.vBottom[c] + 0.5f), font.cellWidth[c],
                font.height, x, y);
      x += static_cast<int>(font.B[c] + font.C[c] + font.track);
    }
  }
}

void TexturePageWriter::DrawSpans(int originX, int originY, const std::vector<FontSpan>& spans) {
  std::string last;
  for (const FontSpan& span : spans) {
    // SetFont runs only when the font name changes, so a run of spans in one font looks it up
    // once.
    if (span.font != last) {
      SetFont(span.font);
      last = span.font;
    }
    if (!font_) continue;
    const DeviceFont& font = *font_;
    // Only the low byte is kept: 0x1E9 draws 0xE9.
    const unsigned char c = static_cast<unsigned char>(span.character & 0xFF);
    if (c == ' ' || !font.Has(c)) continue;
    BlitGlyph(static_cast<int>(font.pictureWidth * font.uLeft[c] + 0.5f),
              static_cast<int>(font.pictureHeight * font.vBottom[c] + 0.5f), font.cellWidth[c],
              font.height, originX + span.x + font.A[c] - font.xOffset, originY + span.y);
  }
}

void TexturePageWriter::DrawText(int x, int y, const FormattedText& text) {
  if (text.rows.empty()) return;
  FontMap& fonts = GetRenderDevice().fontMap;
  // y arrives as the top of the first row; each row is drawn from its bottom, so the first row's
  // height is subtracted.
  y -= text.rows.front().height;
  for (size_t r = 0; r < text.rows.size(); ++r) {
    const TextParagraph& row = text.rows[r];
    int xr = x - row.width / 2;
    for (const TextRun& run : row.runs) {
      const std::string& fontName = run.hasFont ? run.font : row.font;
      SetFont(fontName);
      // A hidden run still advances xr, so the runs after it keep their places.
      if (!(run.hasColour && run.colour.a == 0)) DrawString(xr, y, run.text, 0, false);
      xr += static_cast<int>(fonts.FontTextWidth(run.text, fontName) * row.scale);
    }
    // The next row's bottom sits its own height below the current row's bottom.
    if (r + 1 < text.rows.size()) y -= text.rows[r + 1].height;
  }
}

std::unique_ptr<Texture2D> TexturePageWriter::Commit() {
  if (!page_) return nullptr;
  const int paddedWidth = NextPowerOfTwo(width_);
  const int paddedHeight = NextPowerOfTwo(height_);
  if ((paddedWidth != width_ || paddedHeight != height_) && width_ > 0 && height_ > 0) {
    // The picture keeps its lower-left corner; the rest is transparent black.
    std::vector<uint8_t> padded(size_t(paddedWidth) * paddedHeight * 4, 0);
    // Each source row goes to the start of a padded row: with a 300-wide page padded to 512, row 3
    // lands at byte 3 x 512 x 4 = 6144, copying 1200 bytes.
    for (int row = 0; row < height_; ++row)
      std::memcpy(&padded[size_t(row) * paddedWidth * 4], &pixels_[size_t(row) * width_ * 4],
                  size_t(width_) * 4);
    pixels_.swap(padded);
    width_ = paddedWidth;
    height_ = paddedHeight;
  }
  Texture2D& page = *page_;
  page.image.width = page.paddedWidth = width_;
  page.image.height = page.paddedHeight = height_;
  page.image.bytesPerPixel = 4;
  page.image.hasAlpha = true;
  // A size set earlier, as the blank-page constructor does, stays the unpadded picture size. Only
  // an unset one takes the padded size.
  if (page.imageWidth == 0) page.imageWidth = width_;
  if (page.imageHeight == 0) page.imageHeight = height_;
  // A 0 x 0 page is handed over without an upload.
  if (width_ > 0 && height_ > 0) GetRenderDevice().UploadTextureFrom(page, pixels_.data());
  return std::move(page_);
}

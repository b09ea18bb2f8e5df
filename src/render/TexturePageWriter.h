#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct DeviceFont;
class FormattedText;
class Texture2D;

// One letter placed on a page by itself.
struct FontSpan {
  int x = 0, y = 0;     // page position of the letter before its A offset
  int character = 0;    // its low byte is drawn
  std::string font;
};

// Writes text into a page picture in memory before the picture becomes a texture: glyphs are
// copied out of the font's glyph picture with alpha blending, so the text keeps the glyph
// picture's own colours. Fonts used here are loaded with "texturePrint" (a pixel copy of
// their glyph picture). The writer keeps its own copy of the page pixels, so other pictures
// may be loaded while it is open.
//
// Coordinates are page pixels: (x, y) is byte 4 x (x + width x y), rows from the bottom.
class TexturePageWriter {
 public:
  // The page picture, loaded and padded to powers of two.
  explicit TexturePageWriter(const std::string& pictureName);
  // A blank page of width x height filled with the bytes (colour >> 16, colour >> 8, colour,
  // colour >> 24).
  TexturePageWriter(int width, int height, uint32_t colour);
  ~TexturePageWriter();

  // Selects the current font; a font that is not registered or has no pixel copy is
  // reported and draws nothing.
  void SetFont(const std::string& name);
  // Blends a w x h rectangle of the glyph picture into the page, clipped to both.
  void BlitGlyph(int srcX, int srcY, int w, int h, int dstX, int dstY);
  // align 0: left edge at x, 1: right edge at x, 2: centred on x.
  void DrawString(int x, int y, const std::string& text, int align, bool centreVertically);
  void DrawSpans(int originX, int originY, const std::vector<FontSpan>& spans);
  // A laid-out text, rows centred on x, the first row's top at y. Glyphs at their natural
  // size; advances follow the row scale; only an own colour of alpha 0 hides a run.
  void DrawText(int x, int y, const FormattedText& text);
  // Pads the page to powers of two when needed, uploads it and hands it over; the writer is
  // not used afterwards.
  std::unique_ptr<Texture2D> Commit();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The page pixels (BGRA, rows from the bottom).
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  const std::string& FontName() const { return fontName_; }

 private:
  std::unique_ptr<Texture2D> page_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;

  const DeviceFont* font_ = nullptr;
  std::string fontName_;
  // The current font's glyph picture (its texture's pixel copy), null when it has none.
  const uint8_t* glyphPixels_ = nullptr;
  int glyphRowPixels_ = 0, glyphRows_ = 0;
};

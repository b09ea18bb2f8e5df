#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Texture;

// A registered font as drawing uses it: flat 256-entry tables indexed by the character byte
// (texts are code page 1251 bytes), built once from a BitmapFont by RegisterFont.
struct DeviceFont {
  std::shared_ptr<Texture> glyphTexture;  // shared with the BitmapFont that loaded it
  bool registered = false;  // false for the empty entry a lookup of an unknown name leaves
  int xOffset = 0, yOffset = 0;
  int cellWidth[256] = {};
  float uLeft[256] = {}, vBottom[256] = {}, uRight[256] = {}, vTop[256] = {};
  int A[256] = {}, B[256] = {}, C[256] = {};
  uint8_t present[256] = {};
  int spaceSize = 0;
  float track = 0.0f;
  int lineHeight = 0, height = 0;
  int pictureWidth = 0, pictureHeight = 0;

  bool Has(unsigned char c) const { return present[c] != 0; }
};

// The box one drawn glyph occupies on a line.
struct GlyphBox {
  float x0, x1, y0, y1;
};

// Calls emit(c, x0, x1) for every glyph quad of one line at the origin, in drawing order,
// and answers the pen position after the line. A blank advances by spaceSize + track
// whatever a glyph line says about it; a byte without a glyph adds nothing.
template <class Emit>
float ForEachGlyphQuad(const DeviceFont& font, const std::string& text, Emit&& emit) {
  float pen = 0.0f;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      pen += font.spaceSize + font.track;
    } else if (font.Has(c)) {
      const float x0 = pen + (font.A[c] - font.xOffset);
      pen = x0;
      emit(c, x0, x0 + font.cellWidth[c]);
      pen += font.B[c] + font.C[c] + font.track;
    }
  }
  return pen;
}

// The device's fonts by name. Every lookup by name is find-or-insert: an unknown name enters
// an all-zero font, which measures 0 and draws nothing.
class FontMap {
 public:
  DeviceFont& FindOrInsert(const std::string& name) { return fonts_[name]; }
  bool Contains(const std::string& name) const { return fonts_.count(name) != 0; }

  // The first font entered under a name stays; answers false when the name was taken.
  bool Register(const std::string& name, const DeviceFont& font);

  // Width of a line; "#name#" spans measure as the current text of that text variable
  // (nested at most 8 deep and 64 KB of expanded text per measurement).
  int TextWidth(const DeviceFont& font, const std::string& text) const;
  int FontTextWidth(const std::string& text, const std::string& fontName) {
    return TextWidth(FindOrInsert(fontName), text);
  }
  // Advance of a blank: spaceSize + track, truncated toward zero.
  int SpaceWidth(const std::string& fontName);
  int LineHeight(const std::string& fontName) { return FindOrInsert(fontName).lineHeight; }

  // Appends the boxes of the line's drawn glyphs to out.
  void GlyphBoxes(const std::string& text, const std::string& fontName,
                  std::vector<GlyphBox>& out);

  void Clear() { fonts_.clear(); }

 private:
  float SpanWidth(const DeviceFont& font, const std::string& text, int depth,
                  size_t& budget) const;

  std::map<std::string, DeviceFont> fonts_;
};

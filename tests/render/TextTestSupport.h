#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/BitmapFont.h"
#include "render/DeviceFont.h"
#include "render/FormattedText.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "render/TextVariables.h"

namespace text_test {

// A glyph line of a font description.
inline Glyph MakeGlyph(int character, int a, int b, int c, int x = 0, int y = 0) {
  Glyph glyph;
  glyph.character = character;
  glyph.A = a;
  glyph.B = b;
  glyph.C = c;
  glyph.x = x;
  glyph.y = y;
  return glyph;
}

// A small font on a 64 x 32 picture: height 10, margins xOffset 1 / yOffset 0, descent 2,
// track 2, blank 3. Every letter a..z and A..Z has A 1, B 4, C 1, so a letter advances
// (1 - 1) + 4 + 1 + 2 = 7 and measures 7; "." has B 1 (advances and measures 4).
// There is no glyph for the blank.
inline FontDescription SmallDescription() {
  FontDescription description;
  description.ascent = 8;
  description.descent = 2;
  description.height = 10;
  description.xOffset = 1;
  description.yOffset = 0;
  int x = 0;
  auto add = [&](int c, int a, int b, int cc) {
    Glyph glyph = MakeGlyph(c, a, b, cc, x % 64, (x / 64) * 10);
    glyph.cellWidth = b + 2 * description.xOffset;
    description.glyphs.push_back(glyph);
    x += 8;
  };
  for (int c = 'a'; c <= 'z'; ++c) add(c, 1, 4, 1);
  for (int c = 'A'; c <= 'Z'; ++c) add(c, 1, 4, 1);
  for (char c : std::string(".,!?")) add(static_cast<unsigned char>(c), 1, 1, 1);
  return description;
}

inline DeviceFont SmallFont(int spaceSize = 3, float track = 2.0f) {
  return MakeDeviceFont(SmallDescription(), 64, 32, spaceSize, track);
}

// Registers the small font under the name on a white 64 x 32 glyph picture uploaded to the
// device; answers the picture (the font shares it).
inline std::shared_ptr<Texture> RegisterSmallFont(RenderDevice& device, const std::string& name) {
  auto glyphs = std::make_shared<Texture>();
  glyphs->image.width = 64;
  glyphs->image.height = 32;
  glyphs->image.bytesPerPixel = 4;
  glyphs->image.hasAlpha = true;
  std::vector<uint8_t> pixels(64 * 32 * 4, 0xFF);
  device.UploadTextureFrom(*glyphs, pixels.data());
  DeviceFont font = SmallFont();
  font.glyphTexture = glyphs;
  device.fontMap.Register(name, font);
  return glyphs;
}

// Text variables from a table.
class StubTextVariables : public TextVariables {
 public:
  bool FindTextVariable(const std::string& name, std::string& text) const override {
    auto it = values.find(name);
    if (it == values.end()) return false;
    text = it->second;
    return true;
  }
  std::map<std::string, std::string> values;
};

// Installs a font map with "small" (line height 10) and "big" (the same glyphs, height 20)
// and a stub for the text variables, both for layout; removes them again at the end.
class LayoutFontsScope {
 public:
  LayoutFontsScope() {
    fonts.Register("small", SmallFont());
    FontDescription big = SmallDescription();
    big.height = 20;
    fonts.Register("big", MakeDeviceFont(big, 64, 64, 3, 2.0f));
    SetLayoutFonts(&fonts);
    SetTextVariables(&variables);
  }
  ~LayoutFontsScope() {
    SetLayoutFonts(nullptr);
    SetTextVariables(nullptr);
  }
  FontMap fonts;
  StubTextVariables variables;
};

}  // namespace text_test

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "render/DeviceFont.h"

class Texture;

// One character of a font description.
struct Glyph {
  int character = 0;  // its low byte is the character
  int A = 0;          // space before the glyph's box
  int B = 0;          // box width
  int C = 0;          // space after the box
  int x = 0, y = 0;   // the glyph's cell in the picture
  int cellWidth = 0;  // B + 2 x xOffset
};

// The metrics part of "font\NAME.txt".
struct FontDescription {
  int ascent = 0, descent = 0, height = 0, xOffset = 0, yOffset = 0;
  std::vector<Glyph> glyphs;
};

// Reads a font description: six required header lines, then one line per glyph. A glyph
// line that does not match leaves that glyph zero (cellWidth 2 x xOffset). False with a
// reason when a header line is missing or malformed or the glyph count is not sensible.
bool ParseFontDescription(const std::string& contents, FontDescription& out, std::string& error);

// Multiplies the picture coordinates, cell widths, height and margins by scale (truncating);
// A, B, C, ascent and descent keep their values.
void ScaleFontDescription(FontDescription& description, float scale);

// A font loaded from "font\NAME.txt" and its glyph picture "font\NAME.tga" or ".png".
// Registered with the render device, which keeps what drawing needs.
class BitmapFont {
 public:
  BitmapFont(const std::string& name, bool texturePrint, float scale);
  ~BitmapFont();

  // Reads the description and the glyph picture; failures are reported and leave the font
  // unloaded (IsLoaded false), which RegisterFont then skips.
  bool Load(const std::string& name, bool texturePrint, float scale);
  bool IsLoaded() const { return loaded_; }

  std::shared_ptr<Texture> glyphTexture;
  int height = 0, ascent = 0, descent = 0, xOffset = 0, yOffset = 0;
  int pictureWidth = 0, pictureHeight = 0;
  std::vector<Glyph> glyphs;
  std::string name;
  float track = 2.0f;
  int spaceSize = -100;  // -100: absent, the device uses height / 4

 private:
  bool loaded_ = false;
};

// The device's tables for a font (what RegisterFont enters into the font map): texture
// coordinates of every cell, the blank's advance (height / 4 when spaceSize is -50 or less).
DeviceFont MakeDeviceFont(const FontDescription& description, int pictureWidth,
                          int pictureHeight, int spaceSize, float track);
DeviceFont MakeDeviceFont(const BitmapFont& font);

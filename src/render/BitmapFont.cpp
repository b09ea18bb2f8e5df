/*
 * Loads bitmap fonts: parses the text metrics file into a FontDescription, scales it, finds the
 * glyph picture and builds DeviceFont lookup tables from the result. BitmapFont::Load runs parse,
 * scale and picture lookup in that order and sets its metrics, glyphs and texture only after all
 * of them succeed. MakeDeviceFont turns glyph cells into per-byte texture coordinates, either
 * straight from a description or from a loaded BitmapFont, whose glyph texture it then shares.
 */
#include "render/BitmapFont.h"

#include <cstdio>

#include "kernel/ErrorReport.h"
#include "kernel/XmlNumbers.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "render/ImageFiles.h"
#include "render/Texture.h"

namespace {

// More glyph lines than this is not a font description.
constexpr int kMaxGlyphLines = 65536;

// Splits on '\n' only: an empty input gives no lines, a trailing newline adds no empty line, and a
// '\r' before the newline stays at the end of its line.
std::vector<std::string> SplitLines(const std::string& contents) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    lines.push_back(contents.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool ReadHeaderValue(const std::vector<std::string>& lines, size_t index, const char* pattern,
                     int& value) {
  // Succeeds only when the line exists and its one %d matches after the literal label.
  return index < lines.size() && std::sscanf(lines[index].c_str(), pattern, &value) == 1;
}

int Truncate(float value) { return SaturateToInt(value); }

// Metrics and picture coordinates of a font description lie within a picture's side; a
// value beyond counts as malformed, so that no sum of them can overflow.
constexpr int kMaxMetric = kMaxPictureSide;

bool MetricInRange(int value) { return value >= -kMaxMetric && value <= kMaxMetric; }

bool GlyphInRange(const Glyph& g) {
  return MetricInRange(g.A) && MetricInRange(g.B) && MetricInRange(g.C) && MetricInRange(g.x) &&
         MetricInRange(g.y);
}

}  // namespace

bool ParseFontDescription(const std::string& contents, FontDescription& out,
                          std::string& error) {
  const std::vector<std::string> lines = SplitLines(contents);
  // The six header lines must come first and in this order; the pattern index is also the line
  // index.
  static const char* const kHeader[6] = {"ascent = %d",  "descent = %d", "height = %d",
                                         "xOffset = %d", "yOffset = %d", "numChars = %d"};
  int values[6] = {};
  for (size_t i = 0; i < 6; ++i) {
    if (!ReadHeaderValue(lines, i, kHeader[i], values[i]) || (i < 5 && !MetricInRange(values[i]))) {
      error = "line " + std::to_string(i + 1) + " is not \"" + kHeader[i] + "\"";
      return false;
    }
  }
  const int numChars = values[5];
  // numChars 0 is accepted and gives a font with no glyphs.
  if (numChars < 0 || numChars > kMaxGlyphLines) {
    error = "numChars " + std::to_string(numChars) + " is out of range";
    return false;
  }
  FontDescription description;
  int rejectedGlyphs = 0;
  description.ascent = values[0];
  description.descent = values[1];
  description.height = values[2];
  description.xOffset = values[3];
  description.yOffset = values[4];
  // Slots are preset to zero, so a missing, unmatched or out-of-range glyph line leaves its slot
  // zero instead of shortening the list.
  description.glyphs.assign(static_cast<size_t>(numChars), Glyph());
  for (int i = 0; i < numChars; ++i) {
    Glyph& glyph = description.glyphs[i];
    const size_t line = 6 + static_cast<size_t>(i);
    if (line < lines.size()) {
      Glyph read;
      if (std::sscanf(lines[line].c_str(), "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d;",
                      &read.character, &read.A, &read.B, &read.C, &read.x, &read.y) == 6) {
        // Out-of-range lines are counted and reported in a single message after the loop.
        if (GlyphInRange(read))
          glyph = read;
        else
          ++rejectedGlyphs;
      }
    }
    // Set for every slot, empty ones included: B 10 with xOffset 2 gives 14.
    glyph.cellWidth = glyph.B + 2 * description.xOffset;
  }
  if (rejectedGlyphs > 0)
    LogError(std::to_string(rejectedGlyphs) + " glyph lines with metrics beyond " +
             std::to_string(kMaxMetric) + " are left empty");
  // out is assigned only on success, so a failed parse leaves the caller's description as it was.
  out = std::move(description);
  return true;
}

void ScaleFontDescription(FontDescription& description, float scale) {
  // Scale 1 skips the pass, so unscaled fonts keep their exact values.
  if (scale == 1.0f) return;
  for (Glyph& glyph : description.glyphs) {
    // Each value truncates: with scale 1.5, x 7 becomes 10, not 10.5 or 11.
    glyph.x = Truncate(glyph.x * scale);
    glyph.y = Truncate(glyph.y * scale);
    glyph.cellWidth = Truncate(glyph.cellWidth * scale);
  }
  description.height = Truncate(description.height * scale);
  description.xOffset = Truncate(description.xOffset * scale);
  description.yOffset = Truncate(description.yOffset * scale);
}

DeviceFont MakeDeviceFont(const FontDescription& description, int pictureWidth,
                          int pictureHeight, int spaceSize, float track) {
  DeviceFont font;
  font.xOffset = description.xOffset;
  font.yOffset = description.yOffset;
  font.track = track;
  font.height = font.lineHeight = description.height;
  font.pictureWidth = pictureWidth;
  font.pictureHeight = pictureHeight;
  // An empty picture leaves the texture coordinates at zero instead of dividing by zero.
  const float width = pictureWidth > 0 ? static_cast<float>(pictureWidth) : 0.0f;
  const float height = pictureHeight > 0 ? static_cast<float>(pictureHeight) : 0.0f;
  for (const Glyph& glyph : description.glyphs) {
    // Only the low byte indexes the tables, so characters 65 and 321 share a slot and the later
    // glyph overwrites the earlier one.
    const unsigned char c = static_cast<unsigned char>(glyph.character & 0xFF);
    font.cellWidth[c] = glyph.cellWidth;
    if (width > 0.0f && height > 0.0f) {
      font.uLeft[c] = glyph.x / width;
      font.uRight[c] = (glyph.x + glyph.cellWidth) / width;
      // The cell's bottom is measured down from the picture's top at y + descent + 2 x yOffset,
      // then flipped: y 0, descent 4 and yOffset 2 in a 256-high picture give 1 - 8/256, about
      // 0.969, and vTop adds height / 256 to it.
      font.vBottom[c] =
          1.0f - (glyph.y + description.descent + 2 * description.yOffset) / height;
      font.vTop[c] = font.vBottom[c] + description.height / height;
    }
    font.A[c] = glyph.A;
    font.B[c] = glyph.B;
    font.C[c] = glyph.C;
    // Zero-filled slots have character 0, so they mark byte 0 as present.
    font.present[c] = 1;
  }
  // spaceSize -50 or less counts as unset, and then height / 4 is used with integer division:
  // height 18 gives 4.
  font.spaceSize = spaceSize > -50 ? spaceSize : description.height / 4;
  return font;
}

DeviceFont MakeDeviceFont(const BitmapFont& font) {
  FontDescription description;
  description.ascent = font.ascent;
  description.descent = font.descent;
  description.height = font.height;
  description.xOffset = font.xOffset;
  description.yOffset = font.yOffset;
  // The loaded fields are put back into a description so that one builder serves both overloads;
  // glyphTexture is set afterwards because a description holds no picture.
  description.glyphs = font.glyphs;
  DeviceFont deviceFont =
      MakeDeviceFont(description, font.pictureWidth, font.pictureHeight, font.spaceSize,
                     font.track);
  deviceFont.glyphTexture = font.glyphTexture;
  return deviceFont;
}

// ---------------------------------------------------------------------------------------

BitmapFont::BitmapFont(const std::string& fontName, bool texturePrint, float scale)
    : name(fontName) {
  // Load's result is not kept here; callers check IsLoaded.
  Load(fontName, texturePrint, scale);
}

BitmapFont::~BitmapFont() = default;

bool BitmapFont::Load(const std::string& fontName, bool texturePrint, float scale) {
  // Cleared first, so a failed reload reports unloaded even after an earlier success; the old
  // glyphs and texture stay until the next successful load.
  loaded_ = false;
  name = fontName;
  const std::string descriptionPath = "font\\" + fontName + ".txt";
  std::string contents;
  const Files::ReadResult read = Files::ReadWholeFile(Files::ResolvePath(descriptionPath), contents);
  // TooLarge is tested before the plain failure, so an oversized file gets its own message instead
  // of "not found".
  if (read.TooLarge()) {
    ReportError(W("Ошибка загрузки шрифта"),
                W("Неверный формат файла ") + descriptionPath + ": " + Files::TooLargeText());
    return false;
  }
  if (!read) {
    ReportError(W("Ошибка загрузки шрифта"), W("Не найден файл ") + descriptionPath);
    return false;
  }
  FontDescription description;
  std::string error;
  if (!ParseFontDescription(contents, description, error)) {
    ReportError(W("Ошибка загрузки шрифта"),
                W("Неверный формат файла ") + descriptionPath + ": " + error);
    return false;
  }
  // Only the description is scaled; the picture is read at its own size, so pictureWidth and
  // pictureHeight are not scaled.
  ScaleFontDescription(description, scale);

  const std::string base = "font\\" + fontName;
  std::string picturePath;
  // With JpegPairs on, the .tga path is chosen when its "_tga_base.jpg" companion exists,
  // otherwise the .png; with it off, an existing .tga wins over the .png.
  if (JpegPairs())
    picturePath = FileExists(base + "_tga_base.jpg") ? base + ".tga" : base + ".png";
  else
    picturePath = FileExists(base + ".tga") ? base + ".tga" : base + ".png";

  auto texture = std::make_shared<Texture>();
  texture->linearFilter = 1;
  if (ReadImageInfo(texture->image, picturePath)) {
    // Only the size now: the glyphs are decoded when the font is first drawn (or, for a
    // font that prints into pictures, first printed), so that the fonts of screens not yet
    // shown take no memory.
    texture->sourcePath = picturePath;
    texture->keepsPixelCopy = texturePrint;
  } else {
    // When even the size cannot be read, the whole picture is loaded and uploaded now, and only a
    // failure here reports the picture as missing.
    if (!texture->LoadPixels(picturePath)) {
      ReportError(W("Ошибка загрузки шрифта"), W("Не найдена картинка шрифта ") + picturePath);
      return false;
    }
    // A printing font keeps its pixels, as keepsPixelCopy does on the deferred path.
    if (texturePrint) texture->KeepPixelCopy();
    texture->Upload(false);
  }

  // Nothing above changed the font's fields, so any earlier return leaves the previous font in
  // place.
  glyphTexture = std::move(texture);
  pictureWidth = glyphTexture->image.width;
  pictureHeight = glyphTexture->image.height;
  height = description.height;
  ascent = description.ascent;
  descent = description.descent;
  xOffset = description.xOffset;
  yOffset = description.yOffset;
  glyphs = std::move(description.glyphs);
  loaded_ = true;
  return true;
}

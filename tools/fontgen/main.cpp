// Renders the game's bitmap fonts from free outline fonts.
//
// For every font id of the table below it writes, into the folder given on the command line:
//   NAME.txt  the description the game reads: six header lines, then one line per glyph
//             "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d;"
//   NAME.png  the glyph picture, each glyph in a cell B + 2 x xOffset wide and height high.
// Glyphs cover printable ASCII and the Cyrillic half of code page 1251. They are light
// (white, gold) so that the colour text is drawn in tints them.
//
// Cell geometry, in picture rows counted from the top: a cell whose top row is T holds the
// glyph's baseline at T + yOffset + ascent and ends at T + height, where
// height = ascent + descent + 2 x yOffset. The game computes the cell's bottom edge as
// y + descent + 2 x yOffset, so the description's y is T + ascent.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// One generated font. Adding a font id is one line of kFonts.
struct FontSpec {
  const char* id;
  std::vector<const char*> faces;  // first one that exists is used
  int pixelWidth;                  // 0: the same as pixelHeight
  int pixelHeight;                 // em size in pixels
  Rgb top, bottom;                 // vertical colour gradient of the glyphs
  bool outline;                    // a soft dark rim for text over busy pictures
};

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kSerifBold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
const char* const kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const char* const kBiolinumBold = "/usr/share/fonts/opentype/linux-libertine/LinBiolinum_RB.otf";
const char* const kLibertineDisplay =
    "/usr/share/fonts/opentype/linux-libertine/LinLibertine_DR.otf";
const char* const kLibertineBold = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RB.otf";

// The extra advance the game adds after every character by default.
const int kDefaultTrack = 2;

const Rgb kWhite{255, 255, 255};
const Rgb kGoldLight{255, 244, 200};
const Rgb kGold{236, 196, 110};

const std::vector<FontSpec> kFonts = {
    {"text", {kSans}, 0, 15, kWhite, kWhite, false},
    {"Interface18", {kSans}, 0, 18, kWhite, kWhite, false},
    {"ButtonNormal", {kBiolinumBold, kSansBold}, 0, 21, kGoldLight, kGold, true},
    {"ButtonActive", {kBiolinumBold, kSansBold}, 0, 21, {255, 252, 236}, {255, 222, 140}, true},
    {"ButtonPress", {kBiolinumBold, kSansBold}, 0, 21, {226, 190, 120}, {190, 140, 60}, true},
    {"ButtonNormalBW", {kBiolinumBold, kSansBold}, 0, 21, {235, 235, 235}, {190, 190, 190}, true},
    {"Windsor72", {kLibertineDisplay, kLibertineBold, kSerifBold}, 0, 60, kGoldLight, kGold, true},
    {"Windsor_Elongated_25_0", {kLibertineBold, kSerif}, 19, 25, kGoldLight, kGold, true},
    {"Windsor36", {kLibertineDisplay, kLibertineBold, kSerifBold}, 0, 36, kGoldLight, kGold, true},
    // The title screen: the player's name under the welcome line.
    {"Windsor_20", {kLibertineDisplay, kLibertineBold, kSerifBold}, 0, 19, kGoldLight, kGold, true},
    // The match-3 field: panel captions, score flights, the level title and the statistics.
    {"Windsor14", {kLibertineBold, kSerifBold}, 0, 16, kGoldLight, kGold, true},
    {"Windsor18", {kLibertineBold, kSerifBold}, 0, 20, kGoldLight, kGold, true},
    {"Windsor30", {kLibertineDisplay, kLibertineBold, kSerifBold}, 0, 30, kGoldLight, kGold, true},
    {"Windsor30Scores", {kLibertineBold, kSerifBold}, 0, 30, kWhite, kGoldLight, true},
    {"AntiquaBold14", {kLibertineBold, kSerifBold}, 0, 24, kGoldLight, kGold, true},
    {"arial", {kSans}, 0, 14, kWhite, kWhite, false},
    // The book menu's pages: ink-brown glyphs that the page writer copies onto parchment.
    {"AntiquaBold14Books", {kLibertineBold, kSerifBold}, 0, 18, {86, 50, 24}, {58, 32, 14}, false},
    {"WindsorBooks24", {kLibertineDisplay, kLibertineBold, kSerifBold}, 0, 26, {120, 40, 24}, {78, 26, 14}, false},
    // The high-score rows, alternating gold and pale silver.
    {"Windsor_Elongated_25_1", {kLibertineBold, kSerif}, 19, 25, kGoldLight, kGold, true},
    {"Windsor_Elongated_25_2", {kLibertineBold, kSerif}, 19, 25, {246, 248, 255}, {190, 198, 220}, true},
    // Clear gold digits over scenes: the hidden-object panel's counts of missing pieces on
    // its red lights, the help's key counter.
    {"Windsor_22", {kLibertineBold, kSerifBold}, 0, 22, kGoldLight, kGold, true},
};

// The characters every font holds: code page 1251 byte and its Unicode code point.
std::vector<std::pair<int, unsigned>> CharacterSet() {
  std::vector<std::pair<int, unsigned>> set;
  for (int c = 0x20; c <= 0x7E; ++c) set.push_back({c, unsigned(c)});
  const std::pair<int, unsigned> extras[] = {
      {0x85, 0x2026}, {0x96, 0x2013}, {0x97, 0x2014}, {0x93, 0x201C}, {0x94, 0x201D},
      {0xA8, 0x0401}, {0xAB, 0x00AB}, {0xB8, 0x0451}, {0xB9, 0x2116}, {0xBB, 0x00BB}};
  for (const auto& extra : extras) set.push_back(extra);
  for (int c = 0xC0; c <= 0xFF; ++c) set.push_back({c, 0x0410u + unsigned(c - 0xC0)});
  return set;
}

struct RenderedGlyph {
  int byte = 0;
  int A = 0, B = 0, C = 0;
  int top = 0;   // rows above the baseline
  int rows = 0;  // bitmap rows
  std::vector<uint8_t> coverage;  // B x rows
  int x = 0, cellTop = 0;        // placement in the picture
};

bool FileExists(const char* path) {
  std::ifstream file(path);
  return file.good();
}

int NextPowerOfTwo(int value) {
  int p = 1;
  while (p < value) p *= 2;
  return p;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(&rgba[size_t(y) * width * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

bool Generate(FT_Library library, const FontSpec& spec, const std::string& folder) {
  const char* facePath = nullptr;
  for (const char* candidate : spec.faces)
    if (FileExists(candidate)) {
      facePath = candidate;
      break;
    }
  if (!facePath) {
    std::fprintf(stderr, "fontgen: no face found for %s\n", spec.id);
    return false;
  }
  FT_Face face;
  if (FT_New_Face(library, facePath, 0, &face)) {
    std::fprintf(stderr, "fontgen: cannot open %s\n", facePath);
    return false;
  }
  FT_Set_Pixel_Sizes(face, spec.pixelWidth > 0 ? spec.pixelWidth : spec.pixelHeight,
                     spec.pixelHeight);

  const int margin = spec.outline ? 2 : 1;  // xOffset and yOffset
  std::vector<RenderedGlyph> glyphs;
  int ascent = 0, descent = 0;
  for (const auto& character : CharacterSet()) {
    const FT_UInt index = FT_Get_Char_Index(face, character.second);
    if (index == 0 && character.first != ' ') continue;  // the face lacks it
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    RenderedGlyph glyph;
    glyph.byte = character.first;
    glyph.B = int(bitmap.width);
    glyph.rows = int(bitmap.rows);
    glyph.A = glyph.B > 0 ? slot->bitmap_left : 0;
    glyph.top = slot->bitmap_top;
    const int advance = int((slot->advance.x + 32) >> 6);
    // The game adds its track (2 pixels unless a resource list says otherwise) after every
    // character; the face's own spacing already holds that room.
    glyph.C = advance - glyph.A - glyph.B - kDefaultTrack;
    glyph.coverage.resize(size_t(glyph.B) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y)
      for (int x = 0; x < glyph.B; ++x)
        glyph.coverage[size_t(y) * glyph.B + x] = bitmap.buffer[y * bitmap.pitch + x];
    if (glyph.B > 0 && glyph.rows > 0) {
      ascent = std::max(ascent, glyph.top);
      descent = std::max(descent, glyph.rows - glyph.top);
    }
    glyphs.push_back(std::move(glyph));
  }
  FT_Done_Face(face);

  const int height = ascent + descent + 2 * margin;
  const int pictureWidth = spec.pixelHeight >= 40 ? 1024 : spec.pixelHeight >= 20 ? 512 : 256;
  int x = 0, rowTop = 0;
  for (RenderedGlyph& glyph : glyphs) {
    const int cellWidth = glyph.B + 2 * margin;
    if (x + cellWidth > pictureWidth) {
      x = 0;
      rowTop += height;
    }
    glyph.x = x;
    glyph.cellTop = rowTop;
    x += cellWidth;
  }
  const int pictureHeight = NextPowerOfTwo(rowTop + height);

  // Coverage into the picture (top-down), then the rim and the colour.
  std::vector<float> alpha(size_t(pictureWidth) * pictureHeight, 0.0f);
  for (const RenderedGlyph& glyph : glyphs) {
    const int left = glyph.x + margin;
    const int top = glyph.cellTop + margin + (ascent - glyph.top);
    for (int y = 0; y < glyph.rows; ++y)
      for (int gx = 0; gx < glyph.B; ++gx)
        alpha[size_t(top + y) * pictureWidth + left + gx] =
            glyph.coverage[size_t(y) * glyph.B + gx] / 255.0f;
  }
  std::vector<uint8_t> rgba(size_t(pictureWidth) * pictureHeight * 4, 0);
  for (const RenderedGlyph& glyph : glyphs) {
    const int cellWidth = glyph.B + 2 * margin;
    for (int y = 0; y < height; ++y) {
      // Gradient over the letter body: from the top of the ascent to the baseline.
      const float t = std::clamp(float(y - margin) / float(std::max(1, ascent)), 0.0f, 1.0f);
      const float r = spec.top.r + (spec.bottom.r - spec.top.r) * t;
      const float g = spec.top.g + (spec.bottom.g - spec.top.g) * t;
      const float b = spec.top.b + (spec.bottom.b - spec.top.b) * t;
      for (int cx = 0; cx < cellWidth; ++cx) {
        const int px = glyph.x + cx, py = glyph.cellTop + y;
        const float body = alpha[size_t(py) * pictureWidth + px];
        float rim = 0.0f;
        if (spec.outline) {
          // The strongest coverage of the neighbours within one pixel.
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = px + dx, ny = py + dy;
              if (nx < glyph.x || nx >= glyph.x + cellWidth || ny < glyph.cellTop ||
                  ny >= glyph.cellTop + height)
                continue;
              rim = std::max(rim, alpha[size_t(ny) * pictureWidth + nx]);
            }
          rim *= 0.75f;
        }
        // The body over a dark rim.
        const float a = body + rim * (1.0f - body);
        if (a <= 0.0f) continue;
        const float rimShade = 0.25f;
        const float mix = body / a;
        uint8_t* out = &rgba[(size_t(py) * pictureWidth + px) * 4];
        out[0] = uint8_t(std::lround(r * (mix + (1 - mix) * rimShade)));
        out[1] = uint8_t(std::lround(g * (mix + (1 - mix) * rimShade)));
        out[2] = uint8_t(std::lround(b * (mix + (1 - mix) * rimShade)));
        out[3] = uint8_t(std::lround(std::min(1.0f, a) * 255.0f));
      }
    }
  }

  const std::string base = folder + "/" + spec.id;
  if (!WritePng(base + ".png", pictureWidth, pictureHeight, rgba)) {
    std::fprintf(stderr, "fontgen: cannot write %s.png\n", base.c_str());
    return false;
  }
  std::string description;
  char line[160];
  std::snprintf(line, sizeof line,
                "ascent = %d\ndescent = %d\nheight = %d\nxOffset = %d\nyOffset = %d\n"
                "numChars = %d\n",
                ascent, descent, height, margin, margin, int(glyphs.size()));
  description += line;
  for (const RenderedGlyph& glyph : glyphs) {
    std::snprintf(line, sizeof line, "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d;\n",
                  glyph.byte, glyph.A, glyph.B, glyph.C, glyph.x, glyph.cellTop + ascent);
    description += line;
  }
  std::ofstream file(base + ".txt", std::ios::binary);
  file << description;
  if (!file) {
    std::fprintf(stderr, "fontgen: cannot write %s.txt\n", base.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fontgen OUTPUT_FOLDER\n");
    return 2;
  }
  FT_Library library;
  if (FT_Init_FreeType(&library)) {
    std::fprintf(stderr, "fontgen: FreeType did not start\n");
    return 1;
  }
  bool ok = true;
  // A second row of a name would silently overwrite the first one's files.
  std::set<std::string> names;
  for (const FontSpec& spec : kFonts)
    if (!names.insert(spec.id).second) {
      std::fprintf(stderr, "fontgen: the font %s is defined twice\n", spec.id);
      ok = false;
    }
  for (const FontSpec& spec : kFonts) ok = Generate(library, spec, argv[1]) && ok;
  FT_Done_FreeType(library);
  return ok ? 0 : 1;
}

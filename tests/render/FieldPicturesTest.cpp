// The match-3 field's generated pictures read back as the field reads them: every texture
// rectangle its drawing takes holds a picture, the pictures drawn at their texture size
// have their own sizes, tiled pictures and looped frames join without a seam, and the
// twenty chip kinds differ in shape or hue.
#include <gtest/gtest.h>
#include <png.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "render/ImageFiles.h"
#include "render/ImageInfo.h"

namespace {

// Every picture and data path below is joined onto this folder, so the tests read the generated
// game content and not the working directory.
const std::string kPicturesGameDir = GLIMMER_GAME_DIR;

// RGBA pixels, rows from the top, through the program's own image loader (PNG and JPEG).
struct FilePixels {
  // Both stay zero when Read fails, and the tests detect a failed read by checking the width.
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Row-major offset into rgba: at width 256, (x 3, y 2) starts at byte (2 * 256 + 3) * 4 = 2060.
  // There is no bounds check, so the tests assert that a rectangle fits the picture before
  // counting inside it.
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// A failed load, or a load with anything but four bytes per pixel, returns the empty FilePixels.
// Callers notice this through their width asserts.
FilePixels Read(const std::string& file) {
  FilePixels p;
  ImageInfo info;
  if (!LoadImageFile(info, kPicturesGameDir + "/" + file) || info.bytesPerPixel != 4) return p;
  // The pixels come from the loader's scratch buffer right after LoadImageFile, and are copied out
  // here before any other image is loaded.
  const uint8_t* bgra = ImageScratch().Data();
  p.width = info.width;
  p.height = info.height;
  p.rgba.resize(size_t(p.width) * p.height * 4);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // The loader keeps rows from the bottom.
      const uint8_t* s = &bgra[(size_t(p.height - 1 - y) * p.width + x) * 4];
      uint8_t* d = &p.rgba[(size_t(y) * p.width + x) * 4];
      // The loader's byte order is blue, green, red, alpha; swapping bytes 0 and 2 gives RGBA.
      d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3];
    }
  return p;
}

struct PixelRect {
  int x, y, w, h;  // texels, from the top left
};

// Pixels inside the rectangle that show: opaque enough, or, in a picture without alpha (the
// particles drawn added over black), not black.
int VisibleIn(const FilePixels& p, const PixelRect& r) {
  // One pass over every alpha byte chooses the test for the whole picture: a single alpha below
  // 255 anywhere switches to counting by alpha.
  bool opaque = true;
  for (size_t i = 3; i < p.rgba.size() && opaque; i += 4) opaque = p.rgba[i] == 255;
  int count = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint8_t* c = p.At(x, y);
      // Fully opaque pictures count a pixel once its channel sum exceeds 24; pictures with alpha
      // count it at alpha 64 or more.
      if (opaque ? c[0] + c[1] + c[2] > 24 : c[3] >= 64) ++count;
    }
  return count;
}

// A rectangle as the drawing code gives it, in texture coordinates with v from the bottom,
// turned into pixels of a width x height texture.
PixelRect FromUv(double u0, double u1, double v0, double v1, int width, int height) {
  // Example, the ice cover on a 256 square: u 172/256 to 224/256 and v 1 - 92/256 to 1 - 40/256
  // give x 172, y (40/256) * 256 = 40, and a 52 x 52 size. The top of the rectangle comes from v1,
  // because v grows upward.
  return {int(std::lround(u0 * width)), int(std::lround((1 - v1) * height)),
          int(std::lround((u1 - u0) * width)), int(std::lround((v1 - v0) * height))};
}

// The what text only labels failure messages.
struct AtlasRow {
  std::string file;
  PixelRect rect;
  const char* what;  // the drawing that reads it
};

// Rows for one file are mostly listed together, because the test reads a file again each time the
// file name changes from the previous row.
std::vector<AtlasRow> AtlasTable() {
  std::vector<AtlasRow> rows;
  const std::string f = "textures/field/";
  auto add = [&](const std::string& file, PixelRect r, const char* what) { rows.push_back({file, r, what}); };
  // Five 44-pixel kinds per row: kind 7 sits at x 88, y 44.
  for (int k = 0; k < 20; ++k) add(f + "Chips.png", {44 * (k % 5), 44 * (k / 5), 44, 44}, "chip kind");
  // Each chip kind has its own row of 20 glint frames, inset one pixel to 42 x 42. Kind 3, frame 5
  // starts at x 221, y 133.
  for (int k = 0; k < 20; ++k)
    for (int frame = 0; frame < 20; ++frame)
      add(f + "ChipsBlik.png", {1 + 44 * frame, 44 * k + 1, 42, 42}, "chip glint");
  // The tile numbers index a five-column grid of 44-pixel tiles: tile 23 is at x 132, y 176.
  for (int t : {3, 5, 6, 7, 8, 9, 10, 15, 16, 17, 18, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31,
                32, 33, 34})
    add(f + "SquareExterns.png", {44 * (t % 5), 44 * (t / 5), 44, 44}, "cell bonus tile");
  // Tile 41 is at (44, 352) in the grid. Growing it by 4 on each side gives (40, 348) and 44 + 8 =
  // 52.
  add(f + "SquareExterns.png", {40, 348, 52, 52}, "stone, tile 41 with margin -4");
  // On the 256 x 512 sheet this is x 132, y 0, and 44 x 44.
  add(f + "SquareExterns.png", FromUv(0.515625, 0.6875, 0.9140625, 1.0, 256, 512), "rubbish chip removed");
  for (int n = 0; n < 3; ++n)
    for (int v = 0; v < 4; ++v) {
      add(f + "Ice.png", {44 * n, 44 * v, 44, 44}, "ice crack stage");
      add(f + "Breakings.png", {44 * n, 44 * v, 44, 44}, "wall crack stage");
    }
  add(f + "Ice.png", FromUv(172.0 / 256, 224.0 / 256, 1 - 92.0 / 256, 1 - 40.0 / 256, 256, 256), "ice cover");
  // This gives x 176, y 44, and 44 x 44.
  add(f + "Ice.png", FromUv(0.6875, 0.859375, 0.65625, 0.828125, 256, 256), "ice chip removed");
  for (const char* pieces : {"IcePieces.png", "StonePieces.png", "MusorPieces.png", "Pieces_on.png", "Strata_1.png"})
    for (int i = 0; i < 16; ++i) {
      // Four cells per row, four rows: 16 pieces fill 256 pixels of Strata_1 and 128 pixels of the
      // other sheets.
      const int cell = pieces == std::string("Strata_1.png") ? 64 : 32;
      add(f + pieces, {cell * (i % 4), cell * (i / 4), cell, cell}, "flying piece");
    }
  // Each row is u0, u1, v0, v1 on the 256 x 256 Strata_1 sheet.
  const double strata[][4] = {
      {0.7734375, 0.90234375, 0.828125, 1.0},     {0.47265625, 0.6015625, 0.828125, 1.0},
      {0.171875, 0.34375, 0.52734375, 0.61328125}, {0.7734375, 0.90234375, 0.484375, 0.65625},
      {0.04296875, 0.12890625, 0.65625, 0.828125}, {0.0, 0.171875, 0.484375, 0.65625},
      {0.47265625, 0.6015625, 0.484375, 0.65625},  {0.38671875, 0.47265625, 0.65625, 0.828125},
      {0.34375, 0.47265625, 0.52734375, 0.65625},  {0.171875, 0.34375, 0.87109375, 0.95703125},
      {0.0, 0.171875, 0.828125, 1.0},              {0.34375, 0.47265625, 0.828125, 0.95703125}};
  for (const auto& s : strata) add(f + "Strata_1.png", FromUv(s[0], s[1], s[2], s[3], 256, 256), "strata piece");
  for (const char* element : {"Water", "Air", "Ground", "Fire"})
    for (int t : {0, 2, 3, 5, 14, 16, 22, 23, 24, 25, 26, 27})
      add("textures/fields/" + std::string(element) + "/Edge.png", {44 * (t % 11), 44 * (t / 11), 44, 44},
          "edge tile");
  for (int a = 0; a < 4; ++a)
    for (int row = 0; row < 2; ++row) add(f + "Arrows.png", {44 * a, 44 * row, 44, 44}, "chain arrow");
  for (int i = 0; i < 8; ++i) add(f + "Superb.png", {0, 64 * i, 256, 64}, "praise caption");
  for (int i = 0; i < 4; ++i) add(f + "Receivers_1.png", {132 * (i % 2), 132 * (i / 2), 132, 132}, "receiver");
  for (int m = 0; m < 160; ++m)
    add(f + "ReceiversSymbols.png", {52 * (m % 19), 512 - 52 * (m / 19) - 52, 52, 52}, "receiver symbol");
  for (int t : {0, 1, 2, 3, 4, 8, 10, 11, 12, 16, 17, 18})
    add(f + "map/MapScope.png", {32 * (t % 8), 32 * (t / 8), 32, 32}, "map border tile");
  for (int b = 0; b < 4; ++b) {
    // Symbol rows count up from the bottom of a 256-pixel sheet: book 0 is at y 128, and book 2 at
    // x 0, y 0.
    add(f + "map/MapSymbols.png", {128 * (b % 2), 256 - 128 * (b / 2) - 128, 128, 128}, "book symbol");
    add(f + "map/MapImages.png", {64 * b, 0, 64, 64}, "map receiver");
  }
  add(f + "map/MapImages.png", {0, 64, 64, 64}, "source arrow");
  for (int i = 0; i < 4; ++i) add(f + "Mouse.png", {32 * i, 0, 32, 32}, "demonstration mouse frame");
  // Sixteen 55-pixel frames side by side span 880 pixels.
  for (int i = 0; i < 16; ++i) add(f + "Hvost1.png", {55 * i, 0, 55, 64}, "tail frame");
  add(f + "panel/ProbFillBlur.png", {0, 0, 25, 16}, "warning glow, upper end");
  add(f + "panel/ProbFillBlur.png", {0, 16, 25, 16}, "warning glow, middle");
  add(f + "panel/ProbFillBlur.png", {0, 48, 25, 16}, "warning glow, lower end");
  add("textures/Particles/ring.jpg", {0, 0, 128, 128}, "long-chain ring");
  add("textures/Particles/coin.jpg", {0, 0, 64, 64}, "coin particle");
  add("textures/Particles/ray.png", {0, 0, 64, 16}, "bonus ray");
  add(f + "RecArrow.png", {0, 0, 128, 128}, "guide arrow");
  add(f + "RecArrow.png", {128, 0, 128, 128}, "guide arrow's shadow");
  return rows;
}

TEST(FieldPictures, EveryRectangleTheFieldReadsHoldsAPicture) {
  std::string lastFile;
  FilePixels picture;
  for (const AtlasRow& row : AtlasTable()) {
    // The picture is read again only when the file changes between rows, so consecutive rows of
    // one file share one read.
    if (row.file != lastFile) {
      picture = Read(row.file);
      lastFile = row.file;
    }
    ASSERT_GT(picture.width, 0) << row.file;
    const PixelRect& r = row.rect;
    // VisibleIn reads without bounds checks, so this assert must stop the row first when a
    // rectangle leaves the picture.
    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= picture.width && r.y + r.h <= picture.height)
        << row.file << " " << row.what << " at " << r.x << "," << r.y;
    // A tenth of a percent of the rectangle at least, and never a lone stray pixel.
    EXPECT_GE(VisibleIn(picture, r), std::max(4, r.w * r.h / 1000))
        << row.file << ": " << row.what << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

TEST(FieldPictures, ScopeDecalsOfEverySituationExistOnEverySheet) {
  TiXmlDocument scope;
  ASSERT_TRUE(scope.LoadFile((kPicturesGameDir + "/scope.xml").c_str()));
  std::vector<int> kinds;
  // Every Element id of every situation is collected, so each decal the scope file uses is checked
  // on all sixteen sheets.
  for (const TiXmlElement* s = scope.RootElement()->FirstChildElement("Situation"); s;
       s = s->NextSiblingElement("Situation"))
    for (const TiXmlElement* e = s->FirstChildElement("Element"); e; e = e->NextSiblingElement("Element"))
      kinds.push_back(std::atoi(e->Attribute("id")));
  for (int n = 1; n <= 16; ++n) {
    const std::string file = "textures/fields/LevelScope" + std::to_string(n) + ".png";
    const FilePixels sheet = Read(file);
    ASSERT_EQ(256, sheet.width) << file;
    for (int e : kinds) {
      // Decals sit on a 46-pixel grid with a one-pixel border: decal 7 is the 44 square at (93,
      // 47).
      const PixelRect decal{46 * (e % 5) + 1, 46 * (e / 5) + 1, 44, 44};
      EXPECT_GE(VisibleIn(sheet, decal), 10) << file << " decal " << e;
    }
  }
}

TEST(FieldPictures, PicturesDrawnAtTextureSizeHaveTheirOwnSizes) {
  // Drawn at the padded texture size, so their own size decides where the picture lands.
  struct Expected {
    const char* file;
    int width, height;
  };
  const std::string f = "textures/field/";
  const Expected pictures[] = {
      {"panel/PanelDown.png", 800, 44},  {"panel/PanelUp.png", 800, 6},
      {"panel/PanelLeft.png", 6, 550},   {"panel/PanelRight.png", 6, 550},
      {"panel/Probirka.png", 25, 600},   {"panel/ProbRamka.png", 25, 600},
      {"panel/ProbFill.png", 25, 560},   {"panel/ProbUp.png", 25, 24},
      {"panel/IBonus1Empty.png", 72, 72}, {"panel/IBonus4Filled.png", 64, 64},
      {"panel/IBonus2Active.png", 64, 64}, {"panel/IBonus3Small.png", 48, 48},
      {"RecTreeGlow.png", 214, 200},     {"RecTree5.png", 214, 200},
      {"RecWaterFall.png", 146, 512},    {"map/Map.png", 640, 480},
      {"fish/clown0.png", 96, 64},       {"fish/treug15.png", 96, 64},
      {"Chips.png", 256, 256},           {"ChipsBlik.png", 1024, 1024},
      {"SquareExterns.png", 256, 512},   {"ReceiversSymbols.png", 1024, 512},
  };
  for (const Expected& e : pictures) {
    const FilePixels p = Read(f + e.file);
    EXPECT_EQ(e.width, p.width) << e.file;
    EXPECT_EQ(e.height, p.height) << e.file;
  }
  // The glass, the liquid and the frame of the test tube reach the tube's edge at x 775.
  const FilePixels glass = Read(f + "panel/Probirka.png");
  // A single pixel row at y 300 across the tube's full 25-pixel width.
  EXPECT_GT(VisibleIn(glass, {0, 300, 25, 1}), 10);
  // The tree stands on the receiver's centre, 107 pixels in and 11 above the bottom.
  const FilePixels tree = Read(f + "RecTree1.png");
  // Columns 100 to 113 straddle column 107.
  EXPECT_GT(VisibleIn(tree, {100, 170, 14, 19}), 10);
}

// Mean absolute difference of two lines of pixels (all four channels).
double LineDifference(const FilePixels& a, int ax, int ay, const FilePixels& b, int bx, int by, int dx, int dy,
                      int count) {
  // The result is the per-pixel sum of four channel differences, from 0 to 1020. The step (dx, dy)
  // picks the direction: (0, 1) walks down a column, and (1, 0) walks along a row.
  double sum = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = a.At(ax + i * dx, ay + i * dy);
    const uint8_t* q = b.At(bx + i * dx, by + i * dy);
    for (int c = 0; c < 4; ++c) sum += std::abs(int(p[c]) - int(q[c]));
  }
  return sum / count;
}

// The step across the wrap (last column to first, last row to first) is about as large as
// the largest step between neighbouring columns or rows inside the picture (JPEG blocks
// leave some noise at both).
void ExpectSeamless(const std::string& file) {
  const FilePixels p = Read(file);
  ASSERT_GT(p.width, 0) << file;
  double columns = 0, rows = 0;
  // The largest difference between any column and the one to its right sets the yardstick for the
  // left-right seam.
  for (int x = 0; x + 1 < p.width; ++x)
    columns = std::max(columns, LineDifference(p, x, 0, p, x + 1, 0, 0, 1, p.height));
  for (int y = 0; y + 1 < p.height; ++y)
    rows = std::max(rows, LineDifference(p, 0, y, p, 0, y + 1, 1, 0, p.width));
  // The wrap compares the last column with the first, as a tiled copy places them side by side.
  const double across = LineDifference(p, p.width - 1, 0, p, 0, 0, 0, 1, p.height);
  const double down = LineDifference(p, 0, p.height - 1, p, 0, 0, 1, 0, p.width);
  // With an inner largest step of 20, the seam may reach 1.25 * 20 + 2 = 27.
  EXPECT_LE(across, 1.25 * columns + 2.0) << file << " left and right edges";
  EXPECT_LE(down, 1.25 * rows + 2.0) << file << " top and bottom edges";
}

TEST(FieldPictures, TiledPicturesJoinAcrossTheirEdges) {
  for (const char* element : {"Water", "Air", "Ground", "Fire"})
    for (const char* part : {"Floor.jpg", "Wall1.jpg", "Wall2.jpg", "Wall3.jpg"})
      ExpectSeamless("textures/fields/" + std::string(element) + "/" + part);
  for (int n = 1; n <= 16; ++n) ExpectSeamless("textures/fields/Fon" + std::to_string(n) + ".jpg");
  ExpectSeamless("textures/field/map/MapEarth.jpg");
  char name[96];
  for (int set = 1; set <= 4; ++set) {
    // One sample frame per set, 1 + 7 * set: frame 8 for set 1 up to frame 29 for set 4.
    std::snprintf(name, sizeof name, "textures/fields/styles/%d/caustics/caustic_%03d.jpg", set, 1 + 7 * set);
    ExpectSeamless(name);
  }
  for (const char* book : {"Ground", "Fire", "Air", "Water"}) {
    std::snprintf(name, sizeof name, "textures/energy/%s/caustics_%03d.jpg", book, 17);
    ExpectSeamless(name);
  }
}

// The row means averaged over all rows give the mean per-pixel difference of two frames. Frame b
// must be at least as large as a.
double FrameDifference(const FilePixels& a, const FilePixels& b) {
  double sum = 0;
  for (int y = 0; y < a.height; ++y) sum += LineDifference(a, 0, y, b, 0, y, 1, 0, a.width);
  return sum / a.height;
}

TEST(FieldPictures, AnimatedFramesLoopWithoutAJump) {
  std::vector<std::string> sets;
  for (int set = 1; set <= 4; ++set)
    sets.push_back("textures/fields/styles/" + std::to_string(set) + "/caustics/caustic_");
  for (const char* book : {"Ground", "Fire", "Air", "Water"})
    sets.push_back("textures/energy/" + std::string(book) + "/caustics_");
  char number[8];
  for (const std::string& prefix : sets) {
    std::vector<FilePixels> frames;
    for (int n = 1; n <= 32; ++n) {
      std::snprintf(number, sizeof number, "%03d", n);
      frames.push_back(Read(prefix + number + ".jpg"));
      ASSERT_EQ(256, frames.back().width) << prefix << number;
    }
    double largest = 0;
    // The largest change between consecutive frames among frames 1 to 32.
    for (int n = 0; n + 1 < 32; ++n) largest = std::max(largest, FrameDifference(frames[n], frames[n + 1]));
    // Above 0.5, so a set whose frames barely change fails instead of passing the loop check
    // trivially.
    EXPECT_GT(largest, 0.5) << prefix << " moves";
    // The jump from frame 32 back to frame 1 may be at most a quarter larger than the biggest step
    // inside the sequence.
    EXPECT_LE(FrameDifference(frames[31], frames[0]), 1.25 * largest) << prefix << " from the last frame to the first";
  }
}

TEST(FieldPictures, ChipKindsDifferInShapeOrHueAndMatchTheirColours) {
  const FilePixels chips = Read("textures/field/Chips.png");
  ASSERT_EQ(256, chips.width);
  struct Look {
    // 44 x 44 = 1936 flags, row by row, which marks where the gem covers its cell.
    std::vector<bool> shape;
    double r = 0, g = 0, b = 0;
  };
  std::vector<Look> looks(20);
  for (int k = 0; k < 20; ++k) {
    Look& look = looks[k];
    int opaque = 0;
    for (int y = 0; y < 44; ++y)
      for (int x = 0; x < 44; ++x) {
        const uint8_t* c = chips.At(44 * (k % 5) + x, 44 * (k / 5) + y);
        // The gem itself, not its soft shadow.
        const bool in = c[3] >= 250 && c[0] + c[1] + c[2] > 60;
        look.shape.push_back(in);
        if (in) {
          ++opaque;
          look.r += c[0], look.g += c[1], look.b += c[2];
        }
      }
    ASSERT_GT(opaque, 400) << "kind " << k;
    // Dividing by the counted pixels gives the gem's mean colour. The assert above guarantees a
    // divisor above 400.
    look.r /= opaque, look.g /= opaque, look.b /= opaque;
  }
  for (int a = 0; a < 20; ++a)
    for (int b = a + 1; b < 20; ++b) {
      int both = 0, either = 0;
      for (size_t i = 0; i < looks[a].shape.size(); ++i) {
        both += looks[a].shape[i] && looks[b].shape[i];
        either += looks[a].shape[i] || looks[b].shape[i];
      }
      // Intersection over union of the two shapes. The union is never zero, since each kind covers
      // over 400 pixels.
      const double overlap = double(both) / either;
      const double colour = std::hypot(looks[a].r - looks[b].r, looks[a].g - looks[b].g, looks[a].b - looks[b].b);
      // A pair passes when their shapes overlap under 90 percent, or when their mean colours are
      // more than 40 apart in RGB space. Two same-shaped gems must therefore differ clearly in
      // hue.
      EXPECT_TRUE(overlap < 0.9 || colour > 40) << "kinds " << a << " and " << b << ": overlap "
                                                << overlap << ", colour distance " << colour;
    }
  TiXmlDocument colours;
  ASSERT_TRUE(colours.LoadFile((kPicturesGameDir + "/ChipColors.xml").c_str()));
  for (const TiXmlElement* chip = colours.RootElement()->FirstChildElement("Chip"); chip;
       chip = chip->NextSiblingElement("Chip")) {
    const int k = std::atoi(chip->Attribute("n"));
    ASSERT_TRUE(k >= 0 && k < 20);
    // Euclidean RGB distance between the colour listed for kind k and the gem's measured mean
    // colour.
    const double d = std::hypot(std::atoi(chip->Attribute("r")) - looks[k].r,
                                std::atoi(chip->Attribute("g")) - looks[k].g,
                                std::atoi(chip->Attribute("b")) - looks[k].b);
    EXPECT_LT(d, 90) << "ChipColors.xml kind " << k << " is far from its gem's colour";
  }
}

}  // namespace

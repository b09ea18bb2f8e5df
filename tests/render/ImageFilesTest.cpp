/*
 * Tests the image-loading routines of render/ImageFiles: dispatch by file name, the JPEG-pair
 * scheme that stores a picture as a base JPEG and an alpha JPEG, JPEG, TGA and PNG decoding into
 * the shared BGRA scratch buffer, power-of-two padding, alpha merging, and the size cache kept in
 * GfxFileInfo.xml. Each test writes its inputs into its own temporary folder with the
 * RenderTestSupport helpers, loads them, then checks the ImageInfo fields and the bytes in
 * ImageScratch(). SetUp clears the recorded message boxes and the shown-report state, so box
 * counts start at zero. The JPEG-pair setting is switched off both before and after each test, so
 * it never carries over into the next one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <map>

#include "RenderTestSupport.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "render/ImageFiles.h"

namespace {

using namespace render_test;

class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = tempFolder.Path() + "/";
    SetJpegPairs(false);
    ResetShownErrorReports();
    Boxes().clear();
  }
  void TearDown() override { SetJpegPairs(false); }
  // Message boxes captured by the platform recorder; tests count and inspect these to see which
  // failures were reported.
  static std::vector<Platform::RecordedMessageBoxes::Box>& Boxes() {
    return Platform::DefaultRecordedMessageBoxes().boxes;
  }
  // The loaded picture as BGRA bytes.
  static std::vector<uint8_t> Scratch(const ImageInfo& image) {
    // Copies width × height × 4 bytes, so the result fits only four-byte pixels. It must be taken
    // before the next load refills the scratch buffer.
    const uint8_t* p = ImageScratch().Data();
    return std::vector<uint8_t>(p, p + size_t(image.width) * image.height * 4);
  }
  // folder is this path with a trailing slash, so file names can be appended directly.
  temp_test::TempFolder tempFolder{"render"};
  std::string folder;
};

TEST_F(ImageFiles, NextPowerOfTwoTable) {
  // Exact powers of two stay as they are; anything else rounds up, so 257 becomes 512.
  const int cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {100, 128}, {256, 256},
                          {257, 512}, {4096, 4096}};
  for (const auto& c : cases) EXPECT_EQ(c[1], NextPowerOfTwo(c[0])) << c[0];
}

TEST_F(ImageFiles, PairNameTable) {
  const struct {
    const char* name;
    const char* base;
    const char* alpha;
  } pairs[] = {{"textures\\x.png", "textures\\x_png_base.jpg", "textures\\x_png_alpha.jpg"},
               {"a.TGA", "a_tga_base.jpg", "a_tga_alpha.jpg"},
               {"pic.msk", "pic_base.jpg", "pic_alpha.jpg"}};
  // A name with an extension becomes stem_ext_base.jpg and stem_ext_alpha.jpg, with the extension
  // lower-cased (a.TGA gives a_tga_…). A .msk name instead drops its extension. Backslashed
  // folders are kept.
  for (const auto& p : pairs) {
    std::string base, alpha;
    JpegPairNames(p.name, base, alpha);
    EXPECT_EQ(p.base, base);
    EXPECT_EQ(p.alpha, alpha);
  }
  // A plain .jpg under textures gets _base appended, while the splash picture's name comes back
  // unchanged.
  EXPECT_EQ("textures\\y_base.jpg", JpegPairsPlainName("textures\\y.jpg"));
  EXPECT_EQ("..\\screenbranding\\splash2.jpg",
            JpegPairsPlainName("..\\screenbranding\\splash2.jpg"));
}

TEST_F(ImageFiles, DispatchByExactExtension) {
  Picture picture = Gradient(5, 3);
  WritePng(folder + "p.png", picture, PNG_COLOR_TYPE_RGBA);
  WritePng(folder + "p.PNG", picture, PNG_COLOR_TYPE_RGBA);
  WritePng(folder + "p.Png", picture, PNG_COLOR_TYPE_RGBA);
  WriteBytes(folder + "t.tga", TgaFile(picture, 32));
  WriteBytes(folder + "t.TGA", TgaFile(picture, 32));
  WriteJpeg(folder + "j.jpg", picture, false);
  WriteJpeg(folder + "m_base.jpg", picture, false);
  WriteJpeg(folder + "m_alpha.jpg", picture, true);
  // b.bmp holds valid TGA bytes, so its rejection shows that dispatch goes by the name, not the
  // content.
  WriteBytes(folder + "b.bmp", TgaFile(picture, 32));
  const struct {
    const char* name;
    bool read;
  } cases[] = {{"p.png", true}, {"p.PNG", true}, {"p.Png", false}, {"t.tga", true},
               {"t.TGA", true}, {"j.jpg", true}, {"m.msk", true},  {"b.bmp", false}};
  for (const auto& c : cases) {
    ImageInfo image;
    EXPECT_EQ(c.read, LoadImageFile(image, folder + c.name)) << c.name;
    // A failed load leaves width at 0.
    EXPECT_EQ(c.read ? 5 : 0, image.width) << c.name;
  }
}

TEST_F(ImageFiles, JpegPairsSettingReadsPairsAndBaseNames) {
  Picture colour = Flat(4, 4, 200, 100, 50);
  WriteJpeg(folder + "x_png_base.jpg", colour, false);
  WriteJpeg(folder + "x_png_alpha.jpg", Flat(4, 4, 128, 128, 128), true);
  WriteJpeg(folder + "y_base.jpg", Flat(8, 2, 10, 20, 30), false);
  // With the setting on, x.png itself is never needed: colour comes from x_png_base.jpg and alpha
  // from x_png_alpha.jpg. y.jpg is read from y_base.jpg. Tolerances of 2 allow for JPEG loss.
  SetJpegPairs(true);
  ImageInfo image;
  ASSERT_TRUE(LoadImageFile(image, folder + "x.png"));
  EXPECT_TRUE(image.hasAlpha);
  EXPECT_EQ(4, image.bytesPerPixel);
  const uint8_t* p = ImageScratch().Data();
  EXPECT_NEAR(200, p[0], 2);
  EXPECT_NEAR(50, p[2], 2);
  EXPECT_NEAR(128, p[3], 2);
  ImageInfo plain;
  ASSERT_TRUE(LoadImageFile(plain, folder + "y.jpg"));
  EXPECT_EQ(8, plain.width);
  EXPECT_FALSE(plain.hasAlpha);
  ImageInfo mask;
  EXPECT_FALSE(LoadImageFile(mask, folder + "z.msk"));  // .msk reads nothing with the setting
}

TEST_F(ImageFiles, BrokenPairsAreReportedAndLeaveThePictureUnloaded) {
  WriteJpeg(folder + "a_base.jpg", Flat(4, 4, 1, 2, 3), false);
  WriteJpeg(folder + "b_base.jpg", Flat(4, 4, 1, 2, 3), false);
  WriteJpeg(folder + "b_alpha.jpg", Flat(4, 2, 9, 9, 9), true);
  for (const char* name : {"a.msk", "b.msk", "c.msk"}) {
    ImageInfo image;
    // Preset sizes check that a failed pair resets the ImageInfo instead of leaving an earlier
    // size behind.
    image.width = image.height = 64;  // stale sizes must not survive
    image.bytesPerPixel = 4;
    EXPECT_FALSE(LoadImageFile(image, folder + name)) << name;
    EXPECT_FALSE(image.IsLoaded()) << name;
  }
  EXPECT_EQ(3u, Boxes().size());  // missing alpha half, size mismatch, missing base
}

TEST_F(ImageFiles, JpegPixelsLandWhereThePictureHasThem) {
  // Colour: four flat 8 x 8 quadrants; grey: a value of its own in every row and column.
  const uint8_t quadrant[4][3] = {{200, 30, 40}, {20, 180, 60}, {50, 60, 220}, {240, 240, 240}};
  // In quads, the quadrant index is x / 8 + 2 * (y / 8), so pixel (12, 3) takes quadrant 1. In
  // ramp, byte 0 gets 10x + 5y, which tops out at 225 and so fits in a byte.
  Picture quads = Flat(16, 16, 0, 0, 0), ramp = Flat(16, 16, 0, 0, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      std::memcpy(quads.At(x, y), quadrant[x / 8 + 2 * (y / 8)], 3);
      ramp.At(x, y)[0] = uint8_t(10 * x + 5 * y);
    }
  WriteJpeg(folder + "q.jpg", quads, false);
  WriteJpeg(folder + "r.jpg", ramp, true);

  ImageInfo image;
  ASSERT_TRUE(ReadJpegFile(image, folder + "q.jpg"));
  const uint8_t* p = ImageScratch().Data();
  for (int q = 0; q < 4; ++q) {
    // Samples the centre of each quadrant, away from edges that JPEG blurs. For q = 3 this is row
    // 12, column 12, at byte 4 * (12 * 16 + 12) = 816.
    const size_t at = 4 * size_t((q / 2 * 8 + 4) * 16 + q % 2 * 8 + 4);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(quadrant[q][c], p[at + c], 6) << q << " " << c;
    EXPECT_EQ(255, p[at + 3]);
  }
  ASSERT_TRUE(ReadJpegFile(image, folder + "r.jpg"));
  p = ImageScratch().Data();
  for (int k = 0; k < 256; ++k) {
    // The grey JPEG expands to three equal colour bytes and an opaque alpha. Since k runs in row
    // order, x = k % 16 and y = k / 16.
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(10 * (k % 16) + 5 * (k / 16), p[4 * k + c], 3) << k;
    ASSERT_EQ(255, p[4 * k + 3]) << k;
  }
}

TEST_F(ImageFiles, GreyJpegBecomesBgra) {
  WriteJpeg(folder + "g.jpg", Flat(3, 2, 90, 90, 90), true);
  ImageInfo image;
  ASSERT_TRUE(ReadJpegFile(image, folder + "g.jpg"));
  EXPECT_EQ(4, image.bytesPerPixel);
  const uint8_t* p = ImageScratch().Data();
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(p[4 * k], p[4 * k + 1]);
    EXPECT_EQ(p[4 * k], p[4 * k + 2]);
    EXPECT_NEAR(90, p[4 * k], 2);
    EXPECT_EQ(255, p[4 * k + 3]);
  }
  ImageInfo missing;
  EXPECT_FALSE(ReadJpegFile(missing, folder + "none.jpg"));
  // A missing JPEG shows a box, unlike a missing TGA or PNG below.
  EXPECT_EQ(1u, Boxes().size());
}

TEST_F(ImageFiles, Tga24And32DifferOnlyInAlpha) {
  Picture picture = Gradient(7, 3);
  WriteBytes(folder + "a.tga", TgaFile(picture, 32));
  WriteBytes(folder + "b.tga", TgaFile(picture, 24));
  ImageInfo a, b;
  ASSERT_TRUE(ReadTgaFile(a, folder + "a.tga"));
  std::vector<uint8_t> first = Scratch(a);
  EXPECT_EQ(picture.bgra, first);  // rows taken in file order, bottom-up
  ASSERT_TRUE(ReadTgaFile(b, folder + "b.tga"));
  std::vector<uint8_t> second = Scratch(b);
  // The 24-bit file has no alpha, so every fourth byte reads 255 and all other bytes equal the
  // 32-bit load.
  for (size_t k = 0; k < first.size(); ++k)
    EXPECT_EQ((k % 4 == 3) ? 255 : first[k], second[k]) << k;
}

TEST_F(ImageFiles, TgaRunLengthPackets) {
  // 0x83: one pixel four times; 0x03: four literal pixels; a last packet that would run past
  // the picture is cut at its end.
  std::string file = TgaHeader(10, 10, 1, 24);
  // A packet header with bit 7 set is a run, and its low seven bits plus one give the count: 0x83
  // repeats 01 02 03 four times. After 4 + 4 pixels, only 2 of the last run's 128 fit.
  file += std::string("\x83\x01\x02\x03", 4);
  file += std::string("\x03\x10\x11\x12\x20\x21\x22\x30\x31\x32\x40\x41\x42", 13);
  file += std::string("\xFF\x07\x08\x09", 4);  // 128 pixels, only 2 fit
  WriteBytes(folder + "r.tga", file);
  ImageInfo image;
  ASSERT_TRUE(ReadTgaFile(image, folder + "r.tga"));
  EXPECT_EQ(10, image.width);
  const uint8_t expected[10][4] = {{1, 2, 3, 255},    {1, 2, 3, 255},    {1, 2, 3, 255},
                                   {1, 2, 3, 255},    {16, 17, 18, 255}, {32, 33, 34, 255},
                                   {48, 49, 50, 255}, {64, 65, 66, 255}, {7, 8, 9, 255},
                                   {7, 8, 9, 255}};
  const uint8_t* p = ImageScratch().Data();
  for (int k = 0; k < 10; ++k)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(expected[k][c], p[4 * k + c]) << k;
}

TEST_F(ImageFiles, BadTgaFilesAreReportedAndUnloaded) {
  std::string truncated = TgaFile(Gradient(4, 4), 32);
  truncated.resize(truncated.size() - 5);
  // The header promises a 4 × 4 run-length picture, but the data stops after a run header and one
  // pixel byte.
  std::string rleTruncated = TgaHeader(10, 4, 4, 32) + std::string("\x85\x01", 2);
  std::string paletteNot24 = TgaHeader(1, 4, 4, 8);
  // Header byte 1 is the colour-map type and byte 7 the colour-map entry size in bits, so this
  // declares a palette of 16-bit entries.
  paletteNot24[1] = 1;
  paletteNot24[7] = 16;
  const struct {
    const char* name;
    std::string bytes;
    const char* text;  // empty: any text
  } cases[] = {
      {"short header", std::string("\0\0\x02", 3), ""},
      {"truncated pixels", truncated, ""},
      {"truncated run", rleTruncated, ""},
      {"oversize", TgaHeader(2, 5000, 2, 32), ""},
      {"16-bit", TgaHeader(2, 4, 4, 16), "Unsupported image depth."},
      {"grey", TgaHeader(3, 4, 4, 24), "Unsupported image type."},
      {"type 5", TgaHeader(5, 4, 4, 24), "Unsupported image type."},
      {"palette", paletteNot24, "Only 24bit paletted images are supported."},
  };
  for (const auto& c : cases) {
    // Reset for each case, so every bad file must produce exactly one box of its own.
    Boxes().clear();
    ResetShownErrorReports();
    WriteBytes(folder + "bad.tga", c.bytes);
    ImageInfo image;
    image.width = image.height = 8;
    image.bytesPerPixel = 4;
    EXPECT_FALSE(ReadTgaFile(image, folder + "bad.tga")) << c.name;
    EXPECT_FALSE(image.IsLoaded()) << c.name;
    ASSERT_EQ(1u, Boxes().size()) << c.name;
    EXPECT_EQ(W("Ошибка TGA"), Boxes()[0].caption);
    // An empty expected text checks only the caption.
    if (*c.text) {
      EXPECT_EQ(c.text, Boxes()[0].text) << c.name;
    }
  }
  ImageInfo missing;
  Boxes().clear();
  EXPECT_FALSE(ReadTgaFile(missing, folder + "missing.tga"));
  EXPECT_TRUE(Boxes().empty());  // a missing file is silent
}

TEST_F(ImageFiles, GreyPaletteAndRgbPngGiveIdenticalPixels) {
  Picture picture;
  picture.width = 6, picture.height = 3;
  for (int k = 0; k < 18; ++k) {
    // The values k × 14 run from 0 to 238, all distinct greys, so grey, palette and RGB files can
    // each hold them exactly.
    uint8_t v = uint8_t(k * 14);
    picture.bgra.insert(picture.bgra.end(), {v, v, v, 255});
  }
  const int types[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_PALETTE, PNG_COLOR_TYPE_RGB};
  for (int type : types) {
    std::string name = folder + "p" + std::to_string(type) + ".png";
    WritePng(name, picture, type);
    ImageInfo image;
    // Whatever the colour type in the file, the reader returns four bytes per pixel with alpha, so
    // all three compare against the same BGRA bytes.
    ASSERT_TRUE(ReadPngFile(image, name)) << type;
    EXPECT_EQ(4, image.bytesPerPixel);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(picture.bgra, Scratch(image)) << type;
  }
}

TEST_F(ImageFiles, SavedPngReadsBackTheSamePixels) {
  Picture picture = Gradient(9, 5);
  // SavePngFile takes its pixels from the scratch buffer, so the picture is copied there first. It
  // appends .png to the name, as the read below shows.
  std::memcpy(ImageScratch().Reserve(picture.bgra.size()), picture.bgra.data(),
              picture.bgra.size());
  ASSERT_TRUE(SavePngFile(folder + "saved", 9, 5));
  ImageInfo image;
  ASSERT_TRUE(ReadPngFile(image, folder + "saved.png"));
  EXPECT_EQ(9, image.width);
  EXPECT_EQ(picture.bgra, Scratch(image));
  // Being unable to create the file gives false.
  EXPECT_FALSE(SavePngFile(folder + "no/such/folder/saved", 9, 5));
}

TEST_F(ImageFiles, BadPngFilesLeaveThePictureUnloadedWithoutABox) {
  WriteBytes(folder + "text.png", "not a picture at all");
  WritePng(folder + "good.png", Gradient(16, 16), PNG_COLOR_TYPE_RGBA);
  std::string bytes;
  ASSERT_TRUE(Files::ReadWholeFile(folder + "good.png", bytes));
  // Keeps only the first half of a valid PNG, so decoding starts and then runs out of data.
  WriteBytes(folder + "cut.png", bytes.substr(0, bytes.size() / 2));
  for (const char* name : {"text.png", "cut.png", "missing.png"}) {
    ImageInfo image;
    image.width = image.height = 8;
    image.bytesPerPixel = 4;
    EXPECT_FALSE(ReadPngFile(image, folder + name)) << name;
    EXPECT_FALSE(image.IsLoaded()) << name;
  }
  // Unlike bad TGA files, PNG failures are never reported in a box.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ImageFiles, PaddingKeepsTheLowerLeftCorner) {
  Picture picture = Gradient(100, 50);
  std::memcpy(ImageScratch().Reserve(picture.bgra.size()), picture.bgra.data(),
              picture.bgra.size());
  ImageInfo image;
  image.width = 100, image.height = 50, image.bytesPerPixel = 4;
  // 100 × 50 rounds up to 128 × 64. The original rows keep their place from row 0, and every added
  // byte is zero.
  PadImageToPowerOfTwo(image);
  EXPECT_EQ(128, image.width);
  EXPECT_EQ(64, image.height);
  const uint8_t* p = ImageScratch().Data();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      // Padded rows are 128 pixels long, so pixel (x, y) starts at byte (y * 128 + x) * 4.
      const uint8_t* px = p + (size_t(y) * 128 + x) * 4;
      if (x < 100 && y < 50)
        ASSERT_EQ(0, std::memcmp(px, picture.At(x, y), 4)) << x << "," << y;
      else
        ASSERT_EQ(0u, uint32_t(px[0] | px[1] | px[2] | px[3])) << x << "," << y;
    }
}

TEST_F(ImageFiles, MergeAlphaChannel) {
  ImageInfo colour, alpha;
  // With four-byte pixels, each alpha byte is written in place into byte 3 of its pixel.
  uint8_t bgra[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  uint8_t alphas[2] = {77, 88};
  colour.pixels = bgra, colour.width = 2, colour.height = 1, colour.bytesPerPixel = 4;
  alpha.pixels = alphas, alpha.width = 2, alpha.height = 1, alpha.bytesPerPixel = 1;
  MergeAlphaChannel(colour, alpha);
  EXPECT_TRUE(colour.hasAlpha);
  EXPECT_EQ(77, bgra[3]);
  EXPECT_EQ(88, bgra[7]);

  ImageInfo rgb;
  // rgb owns a heap buffer, which the merge must widen to four bytes per pixel. The test checks
  // the result is still marked as owned.
  rgb.pixels = new uint8_t[6]{1, 2, 3, 4, 5, 6};
  rgb.ownsPixels = true;
  rgb.width = 2, rgb.height = 1, rgb.bytesPerPixel = 3;
  MergeAlphaChannel(rgb, alpha);
  EXPECT_EQ(4, rgb.bytesPerPixel);
  EXPECT_TRUE(rgb.ownsPixels);
  const uint8_t expected[8] = {77, 1, 2, 3, 88, 4, 5, 6};  // alpha first, then the pixel
  EXPECT_EQ(0, std::memcmp(expected, rgb.pixels, 8));
  // Clears the pointers, so neither ImageInfo is left holding the stack arrays when they go out of
  // scope.
  alpha.pixels = colour.pixels = nullptr;
}

TEST_F(ImageFiles, GfxFileInfoCacheAndSizeQueries) {
  char previous[4096];
  // The cache is loaded from, and saved into, the working directory, so the test moves into its
  // folder and moves back at the end.
  ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
  ASSERT_EQ(0, chdir(folder.c_str()));
  WriteBytes("GfxFileInfo.xml",
             "<root>"
             "<File fileName=\"a.png\" width=\"10\" height=\"20\" origWidth=\"1\" origHeight=\"2\""
             " alphaChannel=\"true\" components=\"4\"/>"
             "<Other fileName=\"a.png\" width=\"99\" height=\"99\"/>"
             "<File fileName=\"b.jpg\" width=\"3\" height=\"4\" alphaChannel=\"1\""
             " components=\"3\"/>"
             "<File fileName=\"c.jpg\" height=\"4\"/>"
             "</root>");
  LoadGfxFileInfo();
  auto& cache = GfxFileInfoCache();
  // Only a.png and b.jpg are cached. The Other element does not replace a.png's entry, and c.jpg,
  // which lacks most attributes, is left out.
  EXPECT_EQ(2u, cache.size());
  ImageInfo a, b;
  ASSERT_TRUE(ReadImageInfo(a, "a.png"));
  EXPECT_EQ(10, a.width);  // the first entry of a name wins
  EXPECT_EQ(1, a.origWidth);
  EXPECT_TRUE(a.hasAlpha);
  ASSERT_TRUE(ReadImageInfo(b, "b.jpg"));
  EXPECT_FALSE(b.hasAlpha);  // only the exact text "true"

  WritePng("real.png", Gradient(12, 7), PNG_COLOR_TYPE_RGB);
  ImageInfo real;
  // A name missing from the cache is read from its file and then added. Saving and reloading
  // therefore gives three entries.
  ASSERT_TRUE(ReadImageInfo(real, "real.png"));
  EXPECT_EQ(12, real.width);
  EXPECT_EQ(7, real.height);
  EXPECT_EQ(1u, cache.count("real.png"));
  ASSERT_TRUE(SaveGfxFileInfo("GfxFileInfo.xml"));
  LoadGfxFileInfo();
  EXPECT_EQ(3u, cache.size());
  EXPECT_EQ(7, cache["real.png"].height);
  cache.clear();
  ASSERT_EQ(0, chdir(previous));
}

// The game folder's cache, written at build time, describes each picture as reading its
// file does: a picture changed since the build would be described wrongly before it is
// decoded.
TEST_F(ImageFiles, TheBuiltPictureSizeCacheAnswersAsThePicturesDo) {
  char previous[4096];
  ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
  // GLIMMER_GAME_DIR is a build-time path to the game folder, whose cache must describe over 300
  // pictures.
  ASSERT_EQ(0, chdir(GLIMMER_GAME_DIR));
  LoadGfxFileInfo();
  auto& cache = GfxFileInfoCache();
  // A copy is needed because the loop clears the live cache before each read. This makes
  // ReadImageInfo open the picture file instead of answering from the cache.
  const std::map<std::string, GfxFileInfo> built = cache;
  EXPECT_GT(built.size(), 300u);
  EXPECT_EQ(1u, built.count("textures\\Books\\BookShadow.png"));  // named as the lists name it
  for (const auto& [name, entry] : built) {
    cache.clear();
    ImageInfo file;
    ASSERT_TRUE(ReadImageInfo(file, name)) << name;
    EXPECT_EQ(entry.width, file.width) << name;
    EXPECT_EQ(entry.height, file.height) << name;
    EXPECT_EQ(entry.components, file.bytesPerPixel) << name;
    EXPECT_EQ(entry.alphaChannel, file.hasAlpha) << name;
  }
  cache.clear();
  ASSERT_EQ(0, chdir(previous));
}

}  // namespace

/*
 * Checks how a bigtexture element turns a picture file into a row-by-row list of chunks, how large
 * those chunks may be, which cells an ignore entry drops, how each chunk is padded, and how the
 * chunks reach the recording device and come back after release. The BigTextures fixture gives
 * each test a temporary folder to write pictures into. Its FromXml helper parses an XML string and
 * hands the created texture to a unique_ptr.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>

#include "RenderTestSupport.h"
#include "render/BigTexture.h"

namespace {

using namespace render_test;

class BigTextures : public RecordingDevice {
 protected:
  void SetUp() override {
    RecordingDevice::SetUp();
    // The trailing slash lets tests append bare file names to the folder.
    folder = tempFolder.Path() + "/";
  }
  std::unique_ptr<BigTexture> FromXml(const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    return std::unique_ptr<BigTexture>(CreateBigTextureFromElement(doc.RootElement()));
  }
  temp_test::TempFolder tempFolder{"render"};
  std::string folder;
};

TEST_F(BigTextures, ChunkSizeTable) {
  // Held to 16 .. the largest picture side: a 70000-pixel chunk would ask for gigabytes,
  // a 1-pixel one would make a texture per pixel.
  const int cases[][2] = {{256, 256}, {257, 512}, {300, 512}, {1, 16},     {15, 16},
                          {17, 32},   {0, 256},   {-5, 256}, {70000, 4096}, {2147483647, 4096}};
  // A size at or below zero falls back to 256. Any other size is rounded up to a power of two, so
  // 257 and 300 both give 512, and then clamped to 16..4096.
  for (const auto& c : cases) EXPECT_EQ(c[1], BigTexture::ChunkSize(c[0])) << c[0];
}

TEST_F(BigTextures, GridWithIgnoredCells) {
  WriteBytes(folder + "big.tga", TgaFile(Flat(800, 600, 1, 2, 3), 24));
  auto big = FromXml("<bigtexture path=\"" + folder + "big.tga\"/>");
  ASSERT_NE(nullptr, big);
  // With the default 256-pixel chunks, 800 / 256 = 3.125 rounds up to 4 columns and 600 / 256 =
  // 2.34 rounds up to 3 rows.
  EXPECT_EQ(4, big->columns);
  EXPECT_EQ(3, big->rows);
  EXPECT_EQ(12u, big->chunks.size());
  auto ignoring = FromXml("<bigtexture path=\"" + folder +
                          "big.tga\"><ignore row=\"2\" col=\"3\"/><ignore row=\"1\"/></bigtexture>");
  // Only the cell at row 2, column 3 goes, so 12 - 1 = 11; the entry that names just a row removes
  // nothing here.
  ASSERT_EQ(11u, ignoring->chunks.size());
  EXPECT_EQ(512, ignoring->chunks[10].x);  // row 2 ends at column 2
  EXPECT_EQ(512, ignoring->chunks[10].y);
  // Without a path attribute no texture is created at all.
  EXPECT_EQ(nullptr, FromXml("<bigtexture chunkWidth=\"128\"/>"));
}

TEST_F(BigTextures, ChunksAreNoLargerThanThePictureNeeds) {
  const struct {
    int width, height;
    const char* chunks;  // the resource entry's attributes
    int chunkWidth, chunkHeight;
    size_t count;
  } cases[] = {
      {1, 1, "chunkWidth=\"4096\" chunkHeight=\"2147483647\"", 16, 16, 1},
      {300, 20, "chunkWidth=\"4096\" chunkHeight=\"4096\"", 512, 32, 1},
      {300, 20, "chunkWidth=\"128\"", 128, 32, 3},
      {800, 600, "", 256, 256, 12},
  };
  for (const auto& c : cases) {
    WriteBytes(folder + "p.tga", TgaFile(Flat(c.width, c.height, 1, 2, 3), 32));
    auto big = FromXml("<bigtexture path=\"" + folder + "p.tga\" " + c.chunks + "/>");
    ASSERT_NE(nullptr, big);
    EXPECT_EQ(c.chunkWidth, big->chunkWidth) << c.width << " " << c.chunks;
    EXPECT_EQ(c.chunkHeight, big->chunkHeight) << c.width << " " << c.chunks;
    ASSERT_EQ(c.count, big->chunks.size()) << c.width << " " << c.chunks;
    // Each chunk holds four bytes for every pixel of the whole chunk, padding included.
    EXPECT_EQ(size_t(c.chunkWidth) * c.chunkHeight * 4, big->chunks[0].pixels.size());
  }
}

TEST_F(BigTextures, ChunksHoldTheirPartOfThePictureAndPadding) {
  WriteBytes(folder + "g.tga", TgaFile(Gradient(20, 17), 32));
  auto big =
      FromXml("<bigtexture path=\"" + folder + "g.tga\" chunkWidth=\"16\" chunkHeight=\"16\"/>");
  // 20 x 17 pixels in 16-pixel chunks gives 2 columns and 2 rows; chunks[3] is the second chunk of
  // the second row.
  ASSERT_EQ(4u, big->chunks.size());
  Picture source = Gradient(20, 17);
  const BigTexture::Chunk& upperRight = big->chunks[3];
  EXPECT_EQ(16, upperRight.x);
  EXPECT_EQ(16, upperRight.y);
  // Its row 0 is picture row 16, columns 16..19, then transparent black.
  EXPECT_EQ(0, std::memcmp(&upperRight.pixels[0], source.At(16, 16), 16));
  // Only one picture row and four columns fall into this chunk, so every byte from 16 on is
  // padding.
  for (size_t k = 16; k < upperRight.pixels.size(); ++k) ASSERT_EQ(0, upperRight.pixels[k]) << k;
}

TEST_F(BigTextures, ExactFitNeedsNoPaddingAndUploadsAgainAfterRelease) {
  WriteBytes(folder + "e.tga", TgaFile(Gradient(512, 256), 32));
  auto big = FromXml("<bigtexture path=\"" + folder + "e.tga\"/>");
  ASSERT_EQ(2u, big->chunks.size());
  big->Upload();
  // Upload makes one device texture per chunk: 512 x 256 fits exactly two 256-pixel chunks.
  ASSERT_EQ(2u, recorder->uploads.size());
  big->Release();
  EXPECT_TRUE(recorder->liveTextures.empty());
  std::remove((folder + "e.tga").c_str());
  big->Upload();  // from the chunks kept in memory
  ASSERT_EQ(4u, recorder->uploads.size());
  // The second pair of uploads carries the same pixels as the first, although the file is gone.
  EXPECT_EQ(recorder->uploads[0].pixels, recorder->uploads[2].pixels);
  big->Draw(10, 20);
  device.Flush();
  ASSERT_EQ(2u, recorder->draws.size());
  // The second chunk's quad starts one chunk width further right: 10 + 256 = 266.
  EXPECT_EQ(266.0f, recorder->draws[1].vertices[0].x);
}

TEST_F(BigTextures, UnreadablePictureGivesNoChunks) {
  auto big = FromXml("<bigtexture path=\"" + folder + "missing.tga\"/>");
  ASSERT_NE(nullptr, big);
  // A missing file still gives a texture object, but one with nothing to upload.
  EXPECT_TRUE(big->chunks.empty());
  big->Upload();
  EXPECT_TRUE(recorder->uploads.empty());
}

}  // namespace

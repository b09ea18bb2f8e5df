// A picture cut into power-of-two tiles draws, pixel for pixel, what the same picture in one
// padded texture draws: at full colour, faded over another picture, and after its textures
// were released and made again from the file.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "GlDeviceTestSupport.h"
#include "render/TiledPicture.h"

namespace {

using namespace render_test;

TEST(TiledPictureParts, ASideSplitsIntoItsPowersOfTwo) {
  const struct {
    int side;
    std::vector<int> parts;
  } cases[] = {{0, {}}, {-5, {}}, {1, {1}}, {600, {512, 64, 16, 8}}, {800, {512, 256, 32}},
               {1024, {1024}}};
  for (const auto& c : cases) EXPECT_EQ(c.parts, TiledPicture::PowerOfTwoParts(c.side)) << c.side;
}

class TiledPictureTest : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder = tempFolder.Path();
    // Every pixel differs from its neighbours, so a tile one pixel off would show.
    Picture p = Gradient(200, 150);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) p.At(x, y)[3] = 255;
    WriteBytes(folder + "/picture.tga", TgaFile(p, 32));
    device.Begin2D();
  }
  void TearDown() override {
    if (device.IsCreated()) device.End2D();
    GlDeviceTest::TearDown();
  }

  std::vector<uint8_t> Frame(const std::function<void(int, int)>& draw) {
    device.SetWhite();
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    device.BeginFrame();
    draw(10, 20);
    device.SetColor(Color(255, 255, 255, 100));  // a cross-fade over the first
    draw(60, 70);
    device.SetWhite();
    device.Flush();
    std::vector<uint8_t> pixels(800 * 600 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  static size_t Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); i += 4) differing += std::memcmp(&a[i], &b[i], 3) != 0;
    return differing;
  }

  temp_test::TempFolder tempFolder{"render"};
  std::string folder;
};

TEST_F(TiledPictureTest, DrawsWhatOnePaddedTextureDraws) {
  Texture2D padded;
  ASSERT_TRUE(padded.Load(folder + "/picture.tga"));
  ASSERT_TRUE(padded.Upload(true));
  TiledPicture tiled;
  ASSERT_TRUE(tiled.Load(folder + "/picture.tga"));
  EXPECT_EQ(200, tiled.width);
  EXPECT_EQ(150, tiled.height);
  ASSERT_EQ(12u, tiled.tiles.size());  // (128 + 64 + 8) x (128 + 16 + 4 + 2)
  int area = 0;
  for (const TiledPicture::Tile& tile : tiled.tiles) {
    EXPECT_EQ(tile.texture->imageWidth, tile.texture->paddedWidth);
    EXPECT_EQ(tile.texture->imageHeight, tile.texture->paddedHeight);
    area += tile.texture->paddedWidth * tile.texture->paddedHeight;
  }
  EXPECT_EQ(200 * 150, area) << "the tiles hold no padding";

  const std::vector<uint8_t> expected = Frame([&](int x, int y) {
    padded.Bind();
    padded.DrawAt(Point(x, y));
  });
  const auto drawTiled = [&](int x, int y) { tiled.Draw(x, y); };
  EXPECT_EQ(0u, Differing(expected, Frame(drawTiled)));
  size_t drawn = 0;
  for (size_t i = 0; i < expected.size(); i += 4) drawn += expected[i + 1] != 0x3C;
  EXPECT_GT(drawn, 200u * 150u);

  // Released (as on a device reset), each tile is made again from the file when drawn.
  tiled.Release();
  EXPECT_EQ(0u, Differing(expected, Frame(drawTiled)));
}

TEST_F(TiledPictureTest, AMissingPictureHasNoTiles) {
  TiledPicture tiled;
  EXPECT_FALSE(tiled.Load(folder + "/nothing.png"));
  EXPECT_TRUE(tiled.tiles.empty());
  tiled.Draw(0, 0);  // draws nothing
}

}  // namespace

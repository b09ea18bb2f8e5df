/*
 * Tests textures made from picture files that each test writes into its own temporary folder and
 * loads with Texture2D or Texture, checked against the recording device's uploads, draws and bound
 * texture. They cover the one-bit hit mask built from an alpha limit, power-of-two padding and the
 * quads drawn from it, the list of opaque pixels, and failures to load. They also check uploads
 * and binds on demand, including after the shared image scratch buffer was taken by a later
 * picture or the pixels were released. The last test reads texture entries from XML elements.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>

#include "RenderTestSupport.h"
#include "platform/Cp1251.h"
#include "render/ImageFiles.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {

using namespace render_test;

class TextureFiles : public RecordingDevice {
 protected:
  void SetUp() override {
    RecordingDevice::SetUp();
    // The trailing slash lets each test append a bare file name to folder.
    folder = tempFolder.Path() + "/";
  }
  temp_test::TempFolder tempFolder{"render"};
  std::string folder;
};

// A picture whose alpha is x + 10 y.
Picture AlphaRamp(int width, int height) {
  // For the 13 x 3 ramps below the largest alpha is 12 + 10 x 2 = 32, so the uint8_t cast never
  // wraps.
  Picture p = Flat(width, height, 0, 0, 0, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.At(x, y)[3] = uint8_t(x + 10 * y);
  return p;
}

TEST_F(TextureFiles, HitMaskLayoutAndAlphaLimit) {
  WriteBytes(folder + "ramp.tga", TgaFile(AlphaRamp(13, 3), 32));
  // The true asks for a hit mask and 12 is the alpha limit; a pixel's bit is set when its alpha
  // reaches the limit, as the x = 12 case shows.
  Texture2D masked(folder + "ramp.tga", true, 12);
  ASSERT_EQ(13, masked.imageWidth);
  // 13 columns need (13 + 7) / 8 = 2 bytes per row, so the mask holds 2 x 3 = 6 bytes.
  EXPECT_EQ(2, masked.maskRowBytes);
  EXPECT_EQ(3, masked.maskRows);
  ASSERT_EQ(6u, masked.hitMask.size());
  // Row 0: alphas 0..12, only x = 12 reaches 12: bit 4 of the second byte.
  EXPECT_EQ(0x00, masked.hitMask[0]);
  // Bits run from the low end: x = 12 falls in byte 12 / 8 = 1 at bit 12 % 8 = 4, which is 0x10.
  EXPECT_EQ(0x10, masked.hitMask[1]);
  // Row 1: alphas 10..22: x >= 2 is opaque.
  EXPECT_EQ(0xFC, masked.hitMask[2]);
  // x = 8..12 are bits 0..4 of the second byte, 0x1F; x = 2..7 gave bits 2..7 of the first, 0xFC.
  EXPECT_EQ(0x1F, masked.hitMask[3]);
  EXPECT_TRUE(masked.HitTest(12, 0));
  EXPECT_FALSE(masked.HitTest(11, 0));
  EXPECT_TRUE(masked.HitTest(12, 2));  // the last bit of the last row
  // Outside the picture HitTest answers false while IsTransparentAt answers true.
  EXPECT_FALSE(masked.HitTest(13, 0));
  EXPECT_FALSE(masked.HitTest(0, -1));
  EXPECT_TRUE(masked.IsTransparentAt(-1, 0));
  EXPECT_TRUE(masked.IsTransparentAt(13, 0));
  EXPECT_TRUE(masked.IsTransparentAt(1, 1));
  EXPECT_FALSE(masked.IsTransparentAt(2, 1));

  Texture2D limitOne(folder + "ramp.tga", true, 1);
  EXPECT_FALSE(limitOne.HitTest(0, 0));  // alpha 0
  EXPECT_TRUE(limitOne.HitTest(1, 0));   // alpha 1
  Texture2D limitFull(folder + "ramp.tga", true, 255);
  // With limit 255 even the largest alpha, 32, sets no bit.
  EXPECT_FALSE(limitFull.HitTest(12, 2));  // alpha 32

  Texture2D unmasked(folder + "ramp.tga", false, 1);
  // Without a mask IsTransparentAt answers false even outside the picture, and HitTest is always
  // false.
  EXPECT_FALSE(unmasked.IsTransparentAt(-1, 0));
  EXPECT_FALSE(unmasked.HitTest(5, 2));
}

// Hit tests read the one-bit mask alone: the decoded picture leaves the process once it is
// on the device, the scratch buffer with it. A picture released with its group takes its
// mask along; bound again, it brings both back.
TEST_F(TextureFiles, HitTestsAnswerWithoutTheDecodedPicture) {
  WriteBytes(folder + "ramp.tga", TgaFile(AlphaRamp(13, 3), 32));
  TiXmlDocument doc;
  doc.Parse(("<Resources><Textures2D><texture2D id=\"ramp\" path=\"" + folder +
             "ramp.tga\" biteMask=\"true\" alphaLimit=\"12\" group=\"Level\"/>"
             "</Textures2D></Resources>").c_str());
  ResourceManager resources;
  // The time correction callback does nothing here.
  resources.SetTimeCorrection([](int64_t) {});
  // Loading the element uploads the texture at once, which the next assertion requires.
  resources.LoadElement(doc.RootElement());
  Texture2D& ramp = *resources.FindTexture2D("ramp");
  ASSERT_TRUE(ramp.IsUploaded());
  ReleaseImageScratch();
  // After the scratch buffer is released the texture keeps no pixels, so the mask checks below
  // read only hitMask.
  EXPECT_EQ(nullptr, ramp.image.pixels);
  EXPECT_EQ(0u, ImageScratch().Size());
  auto expectMask = [&](const char* when) {
    EXPECT_TRUE(ramp.HitTest(12, 0)) << when;
    EXPECT_FALSE(ramp.HitTest(11, 0)) << when;
    EXPECT_TRUE(ramp.HitTest(2, 1)) << when;
    EXPECT_FALSE(ramp.HitTest(1, 1)) << when;
  };
  expectMask("on the device");

  // Releasing the group drops both the device texture and the mask; the bind below rebuilds both
  // from the file.
  resources.ReleaseResourceGroup("Level");
  EXPECT_FALSE(ramp.IsUploaded());
  EXPECT_TRUE(ramp.hitMask.empty());
  ramp.Bind();
  ASSERT_TRUE(ramp.IsUploaded());
  EXPECT_EQ(nullptr, ramp.image.pixels);
  expectMask("bound again");
}

TEST_F(TextureFiles, PaddedSizesUploadAndDrawAt) {
  WriteBytes(folder + "p.tga", TgaFile(Gradient(100, 50), 24));
  // 100 x 50 pads to the next powers of two, 128 x 64.
  Texture2D texture(folder + "p.tga", false, 1);
  EXPECT_EQ(100, texture.imageWidth);
  EXPECT_EQ(128, texture.paddedWidth);
  EXPECT_EQ(64, texture.paddedHeight);
  EXPECT_EQ(IntRect(0, 0, 100, 50), texture.GetImageRect());
  ASSERT_TRUE(texture.Upload(true));
  const auto& upload = recorder->uploads.back();
  EXPECT_EQ(128, upload.width);
  EXPECT_TRUE(upload.hasAlpha);  // every 2D texture keeps an alpha channel
  texture.Bind();
  // The quad of the padded size draws only the picture, with the same coordinates there.
  texture.DrawAt(Point(5, 6));
  device.Flush();
  const auto& v = recorder->draws.back().vertices;
  EXPECT_EQ(5.0f, v[0].x);
  EXPECT_EQ(6.0f, v[0].y);
  EXPECT_EQ(105.0f, v[3].x);
  EXPECT_EQ(56.0f, v[3].y);
  EXPECT_EQ(100.0f / 128.0f, v[3].u);
  EXPECT_EQ(50.0f / 64.0f, v[3].v);
  // With pixel shortcuts off the quad spans the padded size: 5 + 128 = 133, 6 + 64 = 70, and u
  // reaches 1.
  device.SetPixelShortcuts(false);
  texture.DrawAt(Point(5, 6));
  device.Flush();
  device.SetPixelShortcuts(true);
  const auto& whole = recorder->draws.back().vertices;
  EXPECT_EQ(133.0f, whole[3].x);
  EXPECT_EQ(70.0f, whole[3].y);
  EXPECT_EQ(1.0f, whole[3].u);
}

TEST_F(TextureFiles, OpaquePixelsInColumnOrder) {
  Picture p = Flat(6, 4, 0, 0, 0, 0);
  p.At(5, 3)[3] = 255;
  p.At(1, 2)[3] = 255;
  p.At(1, 0)[3] = 255;
  WriteBytes(folder + "o.tga", TgaFile(p, 32));
  Texture2D texture(folder + "o.tga", false, 1);
  texture.CollectOpaquePixels();
  // Each entry packs y in the high 16 bits and x in the low 16; (1, 0), (1, 2), (5, 3) are ordered
  // by column, then by row.
  EXPECT_EQ((std::vector<uint32_t>{0x00000001, 0x00020001, 0x00030005}), texture.opaquePixels);
}

TEST_F(TextureFiles, OpaquePixelsOfAMaskedTextureSurviveLaterLoads) {
  Picture p = Flat(6, 4, 0, 0, 0, 0);
  p.At(5, 3)[3] = 40;
  p.At(1, 2)[3] = 255;
  p.At(2, 0)[3] = 10;  // below the limit
  WriteBytes(folder + "first.tga", TgaFile(p, 32));
  WriteBytes(folder + "second.tga", TgaFile(Flat(6, 4, 0, 0, 0, 255), 32));
  // Limit 16 keeps the alphas 40 and 255 and drops 10.
  Texture2D first(folder + "first.tga", true, 16);
  Texture2D second(folder + "second.tga", true, 16);  // now in the scratch buffer
  // The second load took the scratch buffer, yet the first texture's pixels are still the ones
  // collected.
  first.CollectOpaquePixels();
  EXPECT_EQ((std::vector<uint32_t>{0x00020001, 0x00030005}), first.opaquePixels);
}

TEST_F(TextureFiles, UnreadablePictureStaysUnloaded) {
  // Leave a picture in the scratch buffer: it must not reach the broken texture.
  WriteBytes(folder + "ok.tga", TgaFile(Gradient(8, 8), 32));
  Texture2D earlier(folder + "ok.tga", true, 1);
  WriteBytes(folder + "bad.tga", TgaHeader(2, 8, 8, 16));
  // The file holds a header alone, so loading fails even though a good picture sits in the scratch
  // buffer.
  Texture2D broken(folder + "bad.tga", true, 1);
  EXPECT_EQ(0, broken.imageWidth);
  EXPECT_TRUE(broken.hitMask.empty());
  EXPECT_FALSE(broken.Upload(true));
  EXPECT_EQ(0u, broken.deviceTexture);
  EXPECT_FALSE(broken.HitTest(0, 0));
}

TEST_F(TextureFiles, KeptPixelCopyIsFreedOnUpload) {
  WriteBytes(folder + "k.tga", TgaFile(Gradient(4, 4), 32));
  Texture texture;
  ASSERT_TRUE(texture.LoadPixels(folder + "k.tga"));
  // The texture keeps its own pixels; the memcmp covers all 4 x 4 x 4 = 64 bytes.
  texture.KeepPixelCopy();
  ASSERT_NE(nullptr, texture.image.pixels);
  EXPECT_EQ(0, std::memcmp(texture.image.pixels, Gradient(4, 4).bgra.data(), 64));
  texture.Upload(false);
  EXPECT_NE(nullptr, texture.image.pixels);
  // Upload(false) kept the copy; Upload(true) frees it.
  texture.Upload(true);
  EXPECT_EQ(nullptr, texture.image.pixels);
}

TEST_F(TextureFiles, BindUploadsOnDemandFromTheFileOrTheKeptCopy) {
  WriteBytes(folder + "g.tga", TgaFile(Gradient(4, 4), 32));
  WriteBytes(folder + "other.tga", TgaFile(Flat(4, 4, 9, 9, 9), 32));
  // Loaded but never uploaded, and another picture has taken the scratch buffer since: the
  // bind reads its own file again.
  Texture2D lazy(folder + "g.tga", true, 1);
  Texture2D later(folder + "other.tga", false, 1);
  lazy.Bind();
  ASSERT_TRUE(lazy.IsUploaded());
  EXPECT_EQ(lazy.deviceTexture, recorder->boundTexture);
  // The comparison covers the first 16 bytes, the top row's four pixels.
  EXPECT_EQ(0, std::memcmp(recorder->uploads.back().pixels.data(), Gradient(4, 4).bgra.data(), 16));
  EXPECT_FALSE(lazy.hitMask.empty());
  // A released texture comes back the same way; a kept copy is used without the file.
  lazy.Release();
  // BindAlpha uploads on demand after a release just as Bind does.
  lazy.BindAlpha();
  EXPECT_TRUE(lazy.IsUploaded());
  Texture kept;
  ASSERT_TRUE(kept.LoadPixels(folder + "g.tga"));
  kept.KeepPixelCopy();
  // With the file gone, the upload at the next bind must come from the kept copy.
  std::remove((folder + "g.tga").c_str());
  kept.Bind();
  EXPECT_TRUE(kept.IsUploaded());
  EXPECT_EQ(0, std::memcmp(recorder->uploads.back().pixels.data(), Gradient(4, 4).bgra.data(), 64));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(TextureFiles, AFailedUploadOnDemandIsReportedOnceAndNotRetried) {
  WriteBytes(folder + "g.tga", TgaFile(Gradient(4, 4), 32));
  Texture2D lost(folder + "g.tga", false, 1);
  lost.id = "lost";
  std::remove((folder + "g.tga").c_str());
  Boxes().clear();
  const size_t uploads = recorder->uploads.size();
  // Five binds in a row stand for five frames; none of them binds a texture.
  for (int frame = 0; frame < 5; ++frame) lost.Bind();
  EXPECT_EQ(0u, recorder->boundTexture);  // drawn with the vertex colour alone
  size_t bindReports = 0;
  for (const auto& box : Boxes())
    if (box.caption == W("Ошибка Bind")) {
      ++bindReports;
      EXPECT_EQ(W("Не вызван Upload текстуры #lost"), box.text);
    }
  EXPECT_EQ(1u, bindReports);
  // Counted after the failures, so no box may be added from here on.
  const size_t boxes = Boxes().size();  // the missing file was reported by the loader, once
  // The picture is back and uploaded on purpose: binds work again.
  WriteBytes(folder + "g.tga", TgaFile(Gradient(4, 4), 32));
  // An explicit Load and Upload end the failed state, and the bind after the release uploads
  // again: two uploads in all.
  ASSERT_TRUE(lost.Load(folder + "g.tga"));
  ASSERT_TRUE(lost.Upload(true));
  lost.Release();
  lost.Bind();
  EXPECT_TRUE(lost.IsUploaded());
  EXPECT_EQ(uploads + 2, recorder->uploads.size());
  EXPECT_EQ(boxes, Boxes().size());
}

TEST_F(TextureFiles, ResourceEntries) {
  WritePng(folder + "e.png", Gradient(20, 10), PNG_COLOR_TYPE_RGBA);
  const struct {
    const char* xml;
    bool made;
    int linear;
  } textures[] = {{"<texture id=\"t\"/>", false, 0},
                  {"<texture path=\"x.png\"/>", true, 0},
                  {"<texture path=\"x.png\" filter=\"NEAREST\"/>", true, 0},
                  {"<texture path=\"x.png\" filter=\"LINEAR\"/>", true, 1}};
  for (const auto& c : textures) {
    TiXmlDocument doc;
    doc.Parse(c.xml);
    // An entry without a path makes no texture; only filter LINEAR sets linearFilter to 1.
    std::unique_ptr<Texture> texture(CreateTextureFromElement(doc.RootElement()));
    EXPECT_EQ(c.made, texture != nullptr) << c.xml;
    if (texture) {
      EXPECT_EQ(c.linear, texture->linearFilter) << c.xml;
    }
  }
  const struct {
    std::string xml;
    bool mask;
    int limit;
  } entries[] = {{"<texture2D path=\"" + folder + "e.png\" biteMask=\"true\"/>", true, 1},
                 {"<texture2D path=\"" + folder + "e.png\" biteMask=\"1\" alphaLimit=\"40\"/>",
                  false, 40}};
  for (const auto& c : entries) {
    TiXmlDocument doc;
    doc.Parse(c.xml.c_str());
    // biteMask turns the mask on for "true" but not for "1"; alphaLimit is 1 when absent.
    std::unique_ptr<Texture2D> texture(CreateTexture2DFromElement(doc.RootElement()));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(c.mask, texture->hasHitMask) << c.xml;
    EXPECT_EQ(c.limit, texture->alphaLimit) << c.xml;
    EXPECT_EQ(20, texture->imageWidth);
    // The 20 x 10 picture pads to 32 x 16 while nothing is uploaded, so deviceTexture stays 0.
    EXPECT_EQ(32, texture->paddedWidth);
    EXPECT_EQ(16, texture->paddedHeight);
    EXPECT_EQ(0u, texture->deviceTexture);  // described only
  }
  TiXmlDocument doc;
  doc.Parse("<texture2D id=\"x\"/>");
  // A texture2D entry without a path makes nothing.
  EXPECT_EQ(nullptr, CreateTexture2DFromElement(doc.RootElement()));
  // Leaves GfxFileInfoCache empty for whatever runs next.
  GfxFileInfoCache().clear();
}

}  // namespace

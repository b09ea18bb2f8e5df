// The cheaper-pixel paths of the device under a real (hidden) window: every scene drawn with
// them gives the same frame, pixel for pixel, as without them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "GlDeviceTestSupport.h"

namespace {

using namespace render_test;

// A soft round picture of side x side in the lower-left corner of a padded texture, as the
// picture loader leaves a chip.
Picture PaddedRound(int side, int padded) {
  // The padding stays fully transparent. The disc has radius side / 2: full alpha more than 4
  // texels inside its edge, then a linear fall to 0. With side 44 (r = 22), a texel at distance 20
  // gets 255 * 2 / 4 = 127. Colours change with each texel, so a misplaced texel changes the
  // frame.
  Picture p = Flat(padded, padded, 0, 0, 0, 0);
  const float r = side / 2.0f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      if (d >= r) continue;
      uint8_t* px = p.At(x, y);
      px[0] = uint8_t(40 + x * 4), px[1] = uint8_t(200 - y * 3), px[2] = uint8_t(x * y % 256);
      px[3] = uint8_t(d < r - 4 ? 255 : 255 * (r - d) / 4);
    }
  return p;
}

// A hard-edged round picture (alpha 0 or 255 only), as a cut-out sprite has.
Picture PaddedCutout(int side, int padded) {
  Picture p = PaddedRound(side, padded);
  // Every fourth byte from index 3 is alpha. Nonzero alphas are raised to 255 and zeros stay, so
  // the edge becomes hard.
  for (size_t alpha = 3; alpha < p.bgra.size(); alpha += 4)
    if (p.bgra[alpha] != 0) p.bgra[alpha] = 255;
  return p;
}

// An opaque picture (a background without alpha) padded with transparent texels.
Picture PaddedOpaque(int width, int height, int paddedWidth, int paddedHeight) {
  // Full alpha inside width x height, transparent in the padding, with colours that vary by
  // position.
  Picture p = Flat(paddedWidth, paddedHeight, 0, 0, 0, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* px = p.At(x, y);
      px[0] = uint8_t(x * 2), px[1] = uint8_t(y * 3), px[2] = uint8_t(x + y), px[3] = 255;
    }
  return p;
}

// A picture frame: a soft-edged border of the given width round a transparent hole, in the
// lower-left corner of a padded texture.
Picture SoftFrame(int side, int border, int padded) {
  Picture p = Flat(padded, padded, 0, 0, 0, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // `in` is the distance to the nearest edge of the square. Texels with `in` at or beyond the
      // border form the hole and stay transparent.
      const int in = std::min(std::min(x, y), std::min(side - 1 - x, side - 1 - y));
      if (in >= border) continue;
      uint8_t* px = p.At(x, y);
      px[0] = uint8_t(x * 3), px[1] = uint8_t(y * 5), px[2] = uint8_t(x ^ y), px[3] = 255;
      // Soft on both edges of the border.
      if (in < 3 || in >= border - 3) px[3] = uint8_t(60 + 50 * (in % 3));
    }
  return p;
}

// A named scene of draws.
struct Scene {
  const char* name;
  std::function<void()> draw;
};

class GlShortcuts : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    // 2D mode is entered only when the base set-up went through, so a skipped test never touches
    // the device.
    if (!IsSkipped() && !HasFatalFailure()) device.Begin2D();
  }
  void TearDown() override {
    if (device.IsCreated()) {
      // Shortcuts are turned back on before leaving 2D.
      device.SetPixelShortcuts(true);
      device.End2D();
    }
    GlDeviceTest::TearDown();
  }

  // One frame of the scene, read back whole.
  std::vector<uint8_t> Frame(bool shortcuts, const std::function<void()>& scene) {
    // Every frame sets the same state first, so both runs of a scene start alike whatever the
    // previous scene left behind.
    device.SetPixelShortcuts(shortcuts);
    device.SetWhite();
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    device.BeginFrame();
    scene();
    device.Flush();
    // Reads the 800 x 600 area of the back buffer as RGBA, bottom row first.
    std::vector<uint8_t> pixels(800 * 600 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  // Each scene with and without the shortcuts: same frame, and something was drawn.
  void ExpectSameFrames(const std::vector<Scene>& scenes) {
    for (const Scene& scene : scenes) ExpectSameFrame(scene.name, scene.draw);
  }
  void ExpectSameFrame(const char* name, const std::function<void()>& scene) {
    const std::vector<uint8_t> fast = Frame(true, scene);
    const std::vector<uint8_t> plain = Frame(false, scene);
    size_t differing = 0, first = 0, drawn = 0;
    for (size_t i = 0; i < fast.size(); i += 4) {
      // Only the three colour bytes are compared; the first differing pixel's index is kept so its
      // x, y can be reported.
      if (std::memcmp(&fast[i], &plain[i], 3) != 0 && differing++ == 0) first = i / 4;
      // Any pixel of the plain frame that is not 0x3C in all three colour channels counts as
      // drawn.
      if (plain[i] != 0x3C || plain[i + 1] != 0x3C || plain[i + 2] != 0x3C) ++drawn;
    }
    EXPECT_EQ(0u, differing) << name << ": first at (" << first % 800 << ", " << first / 800
                             << ")";
    EXPECT_GT(drawn, 0u) << name;
  }

};

TEST_F(GlShortcuts, PaddedPicturesAndSheetFramesDrawTheSame) {
  Texture round, smooth, sheet;
  Upload(round, PaddedRound(44, 64));
  // The same picture with linear filtering, where neighbouring texels mix into each pixel.
  Upload(smooth, PaddedRound(44, 64), true, true);
  // Four frames of 20 x 24 side by side in a 128 x 32 texture.
  Picture frames = Flat(128, 32, 0, 0, 0, 0);
  for (int f = 0; f < 4; ++f)
    for (int y = 2; y < 22; ++y)
      for (int x = 3 + f; x < 17; ++x) {
        uint8_t* px = frames.At(f * 20 + x, y);
        px[0] = uint8_t(60 * f), px[1] = uint8_t(x * 9), px[2] = uint8_t(y * 9), px[3] = 255;
      }
  Upload(sheet, frames);

  ExpectSameFrames({
      {"one to one", [&] {
         round.Bind();
         // 64 x 64 on a 64 x 64 texture maps one texel to each pixel.
         for (int i = 0; i < 6; ++i) device.DrawRect(30 + 70 * i, 40, 64, 64);
       }},
      {"shrunk and tinted", [&] {
         round.Bind();
         device.DrawRect(10, 300, 44, 44);
         device.SetColor(Color(255, 128, 64, 200));
         device.DrawRect(60, 300, 44, 44);
         device.SetWhite();
       }},
      {"turned and mirrored", [&] {
         round.Bind();
         for (int kind = 1; kind < 4; ++kind)
           device.DrawRectOriented(IntRect(100 * kind, 200, 64, 64), 0, 1, 0, 1, kind);
         device.DrawRectRegion(IntRect(500, 200, 64, 64), 1, 0, 0, 1);
         device.PushMatrix();
         device.Translate(Vec3(600, 300, 0));
         device.Rotate(Vec3(0, 0, 1), 30);
         device.Scale(1.5f);
         device.DrawRect(0, 0, 64, 64);
         device.PopMatrix();
       }},
      {"linear filter, enlarged", [&] {
         smooth.Bind();
         device.DrawRect(100, 400, 115, 115);
         device.DrawRect(300, 400, 64, 64);
       }},
      {"additive", [&] {
         device.SetBlendMode(2);
         round.Bind();
         device.DrawRect(10, 10, 64, 64);
         device.DrawRect(40, 20, 64, 64);
         device.SetBlendMode(0);
       }},
      {"sheet frames", [&] {
         sheet.Bind();
         for (int f = 0; f < 4; ++f)
           device.DrawRectRegion(IntRect(50 + 30 * f, 500, 20, 24), f * 20 / 128.0f,
                                 (f + 1) * 20 / 128.0f, 0, 24 / 32.0f);
       }},
  });
}

TEST_F(GlShortcuts, OpaqueCutoutAndWrappingPicturesDrawTheSame) {
  Texture background, tile, cutout;
  // 100 x 60 of opaque texels in a 128 x 64 texture, so its edges border transparent padding.
  Upload(background, PaddedOpaque(100, 60, 128, 64));
  Upload(tile, PaddedRound(20, 32));
  Upload(cutout, PaddedCutout(44, 64));
  ExpectSameFrames({
      {"cut-out over blended", [&] {
         tile.Bind();
         device.DrawRect(0, 0, 32, 32);
         cutout.Bind();
         for (int i = 0; i < 5; ++i) device.DrawRect(10 + 30 * i, 10, 64, 64);
         device.DrawRect(200, 100, 44, 44);
         device.SetColor(Color(255, 128, 64, 255));
         device.DrawRect(260, 100, 64, 64);
         device.SetColor(Color(255, 255, 255, 128));
         device.DrawRect(300, 120, 64, 64);
         device.SetWhite();
       }},
      {"opaque over blended", [&] {
         tile.Bind();
         device.DrawRect(0, 0, 32, 32);
         background.Bind();
         device.DrawRect(10, 10, 128, 64);
         device.SetColor(Color(255, 255, 255, 128));
         device.DrawRect(200, 10, 128, 64);
         device.SetWhite();
         // The same picture drawn with blending off.
         device.SetAlphaBlend(false);
         device.DrawRect(400, 10, 128, 64);
         device.SetAlphaBlend(true);
       }},
      {"wrapping", [&] {
         tile.Bind();
         // Coordinates past 1 repeat the tile 3.5 times across and 2.25 times down.
         device.DrawRectUV(100, 100, 256, 160, 3.5f, 2.25f);
         background.Bind();
         device.DrawRectUV(400, 100, 300, 150, 2.0f, 1.5f);
       }},
  });
}

TEST_F(GlShortcuts, LargePicturesCutRoundTheirMiddlesAndTexelExactQuadsDrawTheSame) {
  Texture frame, smoothFrame, soft, smoothSoft, smoothOpaque, smoothWhole;
  Upload(frame, SoftFrame(200, 30, 256));
  Upload(smoothFrame, SoftFrame(200, 30, 256), true, true);
  Upload(soft, PaddedRound(240, 256));
  Upload(smoothSoft, PaddedRound(240, 256), true, true);
  Upload(smoothOpaque, PaddedOpaque(200, 150, 256, 256), true, true);
  Upload(smoothWhole, PaddedOpaque(128, 128, 128, 128), false, true);
  // The pictures have the middles the cuts go round.
  EXPECT_GT(device.CoverageOf(frame.deviceTexture)->clearMiddle.Area(), 100 * 100);
  EXPECT_GT(device.CoverageOf(soft.deviceTexture)->opaqueMiddle.Area(), 120 * 120);
  ExpectSameFrames({
      {"frames", [&] {
         frame.Bind();
         device.DrawRect(10, 10, 256, 256);
         device.DrawRectOriented(IntRect(280, 10, 256, 256), 0, 1, 0, 1, 1);
         device.DrawRectRegion(IntRect(540, 10, 256, 256), 1, 0, 0, 1);
         smoothFrame.Bind();
         device.DrawRect(10, 280, 256, 256);
         // Sizes that differ from the texture, so texels and pixels do not line up.
         device.DrawRect(280, 280, 347, 301);
         device.SetBlendMode(2);
         device.DrawRect(500, 200, 256, 256);
         device.SetBlendMode(0);
       }},
      {"soft middles", [&] {
         soft.Bind();
         device.DrawRect(0, 0, 256, 256);
         device.SetColor(Color(255, 200, 120, 255));
         device.DrawRect(300, 0, 256, 256);
         device.SetColor(Color(255, 255, 255, 180));
         device.DrawRect(560, 0, 256, 256);
         device.SetWhite();
         smoothSoft.Bind();
         device.DrawRect(0, 300, 256, 256);
         // An odd size under linear filtering, so the full-alpha middle maps onto fractional texel
         // positions.
         device.DrawRect(250, 280, 331, 297);
         device.DrawRectOriented(IntRect(540, 300, 256, 256), 0, 1, 0, 1, 3);
       }},
      {"opaque pictures under linear filtering", [&] {
         soft.Bind();
         device.DrawRect(0, 0, 256, 256);
         smoothOpaque.Bind();
         device.DrawRect(100, 100, 256, 256);
         device.DrawRect(400, 50, 301, 277);
         smoothWhole.Bind();
         device.DrawRect(0, 380, 128, 128);
         device.DrawRectUV(150, 380, 300, 200, 1, 1);
         soft.Bind();
         device.DrawRect(500, 300, 256, 256);
       }},
  });
}

TEST_F(GlShortcuts, DepthOfAThreeDPassIsClearedEveryFrame) {
  // A frame that writes depth everywhere, then one that draws behind it in 2D and in front
  // of it with the depth test: nothing of the first frame's depth may be left.
  auto writeDepth = [&] {
    // Covers the whole 800 x 600 area at z -90 with the depth test on.
    device.SetTexture(0);
    device.SetDepthTest(true);
    device.SetColor(Color(255, 0, 0));
    device.DrawQuad(Vec3(0, 0, -90), Vec3(800, 0, -90), Vec3(0, 600, -90), Vec3(800, 600, -90), 0,
                    1, 0, 1);
    device.SetDepthTest(false);
  };
  auto scene = [&] {
    device.SetTexture(0);
    device.SetColor(Color(0, 255, 0));
    device.DrawRect(10, 10, 50, 50);
    device.SetDepthTest(true);
    device.SetColor(Color(0, 0, 255));
    device.DrawQuad(Vec3(30, 30, 20), Vec3(90, 30, 20), Vec3(30, 90, 20), Vec3(90, 90, 20), 0, 1,
                    0, 1);
    device.SetColor(Color(255, 255, 0));
    device.DrawQuad(Vec3(60, 60, 40), Vec3(120, 60, 40), Vec3(60, 120, 40), Vec3(120, 120, 40), 0,
                    1, 0, 1);
    device.SetDepthTest(false);
  };
  // Each mode draws the depth frame, then the scene. It checks the green 2D square alone at (15,
  // 15), the overlap of the two quads at (70, 70), and the yellow quad alone at (100, 100).
  for (bool shortcuts : {true, false}) {
    Frame(shortcuts, writeDepth);
    const std::vector<uint8_t> frame = Frame(shortcuts, scene);
    auto at = [&](int x, int y) {
      const uint8_t* p = &frame[(size_t(y) * 800 + x) * 4];
      // Packs red, green and blue as 0xRRGGBB to compare with the expected colours.
      return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    EXPECT_EQ(0x00FF00u, at(15, 15)) << shortcuts;
    EXPECT_EQ(0x0000FFu, at(70, 70)) << shortcuts;  // the nearer quad hides the other
    EXPECT_EQ(0xFFFF00u, at(100, 100)) << shortcuts;
  }
  // After both modes are checked point by point, the scene's two frames are compared whole.
  ExpectSameFrame("three d pass", scene);
}

}  // namespace

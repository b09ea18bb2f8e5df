// The OpenGL back end under a real (hidden) window: pixels read back from the frame.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "GlDeviceTestSupport.h"
#include "render/ImageFiles.h"
#include "render/Mesh.h"
#include "render/Texture.h"

namespace {

using namespace render_test;

class GlPixels : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    device.SetWhite();
    device.BeginFrame();
    device.Begin2D();
  }
  void TearDown() override {
    if (device.IsCreated()) device.End2D();
    GlDeviceTest::TearDown();
  }

  // The pixel at (x, y) of the frame, (0, 0) the lower-left, as 0xRRGGBB.
  uint32_t PixelAt(int x, int y) {
    device.Flush();
    uint8_t rgba[4];
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }

  static void ExpectColour(uint32_t expected, uint32_t actual, int tolerance = 1) {
    for (int shift : {16, 8, 0}) {
      int e = int(expected >> shift & 0xFF), a = int(actual >> shift & 0xFF);
      EXPECT_NEAR(e, a, tolerance) << std::hex << "expected " << expected << " got " << actual;
    }
  }
};

TEST_F(GlPixels, CheckerLandsOneToOneWithRowZeroAtTheBottom) {
  Picture picture = Gradient(8, 8);
  for (size_t k = 3; k < picture.bgra.size(); k += 4) picture.bgra[k] = 255;
  Texture texture;
  Upload(texture, picture);
  texture.Bind();
  device.DrawRect(10, 20, 8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t* p = picture.At(x, y);
      ASSERT_EQ(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0], PixelAt(10 + x, 20 + y))
          << x << "," << y;
    }
  EXPECT_EQ(0x3C3C3Cu, PixelAt(9, 20));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(10, 28));
}

TEST_F(GlPixels, YPointsUp) {
  device.SetTexture(0);
  device.SetColor(Color(255, 0, 0));
  device.DrawRect(0, 590, 800, 10);
  EXPECT_EQ(0xFF0000u, PixelAt(400, 599));
  EXPECT_EQ(0xFF0000u, PixelAt(0, 590));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(400, 589));
}

TEST_F(GlPixels, BlendModes) {
  device.SetTexture(0);
  device.SetAlphaBlend(true);
  const struct {
    int mode;
    Color colour;
    uint32_t expected;
  } cases[] = {
      // 0x3C over the background: src a + dst (1 - a).
      {0, Color(255, 0, 0, 128), 0x9E1E1E},
      // multiply: src x dst.
      {1, Color(128, 255, 0, 255), 0x1E3C00},
      // additive: src a + dst.
      {2, Color(255, 100, 0, 128), 0xBC6E3C},
  };
  int x = 100;
  for (const auto& c : cases) {
    device.SetBlendMode(c.mode);
    device.SetColor(c.colour);
    device.DrawRect(x, 100, 10, 10);
    ExpectColour(c.expected, PixelAt(x + 5, 105));
    x += 20;
  }
  device.SetBlendMode(0);
}

// A panel is drawn on whatever blending the frame starts with: the first frame after the
// device was made, one after the custom cursor left blending on, one after it was turned
// off, and one after a mode switch put the device back to its resting states all show the
// same translucent panel.
TEST_F(GlPixels, EveryFrameStartsWithAlphaBlending) {
  Texture panel;
  Upload(panel, Flat(8, 8, 0, 0, 255, 128));
  const auto drawPanel = [&] {
    panel.Bind();
    device.DrawRect(100, 100, 8, 8);
    return PixelAt(104, 104);
  };
  const auto nextFrame = [&] {
    device.End2D();
    device.EndScene();
    device.BeginFrame();
    device.Begin2D();
  };
  const uint32_t first = drawPanel();
  ExpectColour(0x9E1E1E, first);

  device.SetAlphaBlend(true);  // the custom cursor's drawing
  device.SetBlendMode(2);
  nextFrame();
  EXPECT_EQ(first, drawPanel());

  device.SetAlphaBlend(false);
  nextFrame();
  EXPECT_EQ(first, drawPanel());

  device.End2D();
  device.SetWindowed(false);  // full screen and back
  device.SetWindowed(true);
  device.BeginFrame();
  device.Begin2D();
  EXPECT_EQ(first, drawPanel());
}

TEST_F(GlPixels, AddAndAlphaOnlyTextureModes) {
  Texture added;
  Upload(added, Flat(4, 4, 20, 50, 100, 255));
  added.modulate = 0;
  added.Bind();
  device.SetColor(Color(250, 50, 50));
  device.DrawRect(50, 50, 4, 4);
  ExpectColour(0xFF6446, PixelAt(51, 51));  // saturated sum

  Texture silhouette;
  Upload(silhouette, Flat(4, 4, 0, 255, 0, 128));
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  silhouette.BindAlpha();
  device.SetColor(Color(255, 0, 0, 255));
  device.DrawRect(60, 50, 4, 4);
  // The vertex colour with the texel's alpha.
  ExpectColour(0x9E1E1E, PixelAt(61, 51));
}

TEST_F(GlPixels, AlphaTestAndOpaqueTextures) {
  Picture holes = Flat(4, 4, 255, 255, 255, 0);
  holes.At(0, 0)[3] = 1;
  Texture withAlpha, withoutAlpha;
  Upload(withAlpha, holes);
  withAlpha.Bind();
  device.SetAlphaBlend(false);
  device.DrawRect(200, 200, 4, 4);  // blending off: only alpha >= 1 is written
  EXPECT_EQ(0xFFFFFFu, PixelAt(200, 200));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(201, 200));
  Upload(withoutAlpha, holes, false);
  withoutAlpha.Bind();
  device.DrawRect(210, 200, 4, 4);  // without an alpha channel alpha is 1
  EXPECT_EQ(0xFFFFFFu, PixelAt(211, 201));
}

TEST_F(GlPixels, SubViewportLandsFromTheTopLeftOnePixelLower) {
  device.SetTexture(0);
  device.Begin2DViewport(100, 50, 200, 100);
  device.SetColor(Color(0, 0, 255));
  device.DrawRect(0, 0, 200, 100);
  device.End2D();
  device.SetViewport(Viewport());
  // Rows 450..549 from the bottom hold the viewport; the quad sits a pixel lower.
  EXPECT_EQ(0x0000FFu, PixelAt(150, 450));
  EXPECT_EQ(0x0000FFu, PixelAt(100, 548));
  EXPECT_EQ(0x0000FFu, PixelAt(299, 500));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(150, 549));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(99, 500));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(300, 500));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(150, 449));
}

TEST_F(GlPixels, DepthWrittenEarlierHidesWhatLiesBehind) {
  device.SetTexture(0);
  device.SetColor(Color(0, 255, 0));
  device.DrawQuad(Vec3(0, 0, 50), Vec3(4, 0, 50), Vec3(0, 4, 50), Vec3(4, 4, 50), 0, 1, 0, 1);
  EXPECT_EQ(0x00FF00u, PixelAt(1, 1));  // nothing written depth yet: every quad passes
  device.SetDepthTest(true);
  device.SetColor(Color(255, 0, 0));
  device.DrawQuad(Vec3(10, 0, -50), Vec3(14, 0, -50), Vec3(10, 4, -50), Vec3(14, 4, -50), 0, 1,
                  0, 1);
  device.SetRenderState(RenderState::ZWriteEnable, 0);
  device.SetColor(Color(0, 0, 255));
  device.DrawQuad(Vec3(10, 0, 50), Vec3(14, 0, 50), Vec3(10, 4, 50), Vec3(14, 4, 50), 0, 1, 0, 1);
  device.DrawQuad(Vec3(10, 0, -60), Vec3(12, 0, -60), Vec3(10, 4, -60), Vec3(12, 4, -60), 0, 1,
                  0, 1);
  EXPECT_EQ(0x0000FFu, PixelAt(11, 1));  // in front
  EXPECT_EQ(0xFF0000u, PixelAt(13, 1));  // behind the red quad's depth
}

TEST_F(GlPixels, CullingRemovesFacesThatTurnClockwiseOnTheScreen) {
  device.SetTexture(0);
  device.SetCulling(true);
  device.SetColor(Color(0, 255, 0));
  // A quad as every 2D routine builds it (lower-left, lower-right, upper-left) turns
  // counter-clockwise as the viewer sees it: it faces the viewer and is drawn.
  device.DrawRect(400, 400, 4, 4);
  // The mirrored quad turns clockwise: its back faces the viewer, culled.
  device.DrawQuad(Vec3(414, 400, 0), Vec3(410, 400, 0), Vec3(414, 404, 0), Vec3(410, 404, 0), 0,
                  1, 0, 1);
  EXPECT_EQ(0x00FF00u, PixelAt(401, 401));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(411, 401));
  device.SetCulling(false);
  device.DrawQuad(Vec3(414, 400, 0), Vec3(410, 400, 0), Vec3(414, 404, 0), Vec3(410, 404, 0), 0,
                  1, 0, 1);
  EXPECT_EQ(0x00FF00u, PixelAt(411, 401));
}

TEST(GlLetterbox, WideWindowCentresTheViewBetweenBlackBars) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  GlTestWindow window;
  ASSERT_TRUE(window.Open(1000, 600)) << window.error;
  RenderDevice& device = GetRenderDevice();
  device.SetBackend(nullptr);
  ASSERT_TRUE(device.CreateDevice(&window, true));
  device.SetWhite();
  device.BeginFrame();
  device.Begin2D();
  device.SetTexture(0);
  device.SetColor(Color(255, 0, 0));
  device.DrawRect(0, 0, 10, 10);
  device.DrawRect(790, 590, 10, 10);
  device.End2D();
  device.Flush();
  auto pixel = [](int x, int y) {
    uint8_t rgba[4];
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  };
  EXPECT_EQ(0xFF0000u, pixel(100, 0));
  EXPECT_EQ(0xFF0000u, pixel(899, 599));
  EXPECT_EQ(0x3C3C3Cu, pixel(110, 0));
  EXPECT_EQ(0x000000u, pixel(99, 300));
  EXPECT_EQ(0x000000u, pixel(900, 300));
  device.Release();
  device.SetBackend(nullptr);
}

TEST_F(GlPixels, MeshesAndPerspectiveGoThroughTheSameTransforms) {
  device.SetTexture(0);
  device.SetColor(Color(255, 255, 0));
  Mesh mesh;
  ASSERT_TRUE(mesh.SetVertexCount(6));
  const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
  for (int i = 0; i < 6; ++i) {
    mesh.vertices[i].x = corners[i][0];
    mesh.vertices[i].y = corners[i][1];
    mesh.vertices[i].colour = 0xFFFFFF00;
  }
  device.UploadVertices(mesh);
  device.PushMatrix();
  device.Translate(Vec3(500, 100, 0));
  device.ScaleXYZ(20, 10, 1);
  device.DrawTriangles(mesh);
  device.PopMatrix();
  EXPECT_EQ(0xFFFF00u, PixelAt(500, 100));
  EXPECT_EQ(0xFFFF00u, PixelAt(519, 109));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(520, 105));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(510, 110));

  // Looking down -z: a 2 x 2 square two units away covers the middle half of the screen.
  device.SetMatrixMode(RenderDevice::kProjection);
  device.PushMatrix();
  device.SetPerspective(-1, 1, -1, 1, 1, 100);
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  device.LoadIdentity();
  device.SetColor(Color(0, 255, 255));
  device.DrawQuad(Vec3(-1, -1, -2), Vec3(1, -1, -2), Vec3(-1, 1, -2), Vec3(1, 1, -2), 0, 1, 0, 1);
  device.PopMatrix();
  device.SetMatrixMode(RenderDevice::kProjection);
  device.PopMatrix();
  device.SetMatrixMode(RenderDevice::kWorld);
  EXPECT_EQ(0x00FFFFu, PixelAt(400, 300));
  EXPECT_EQ(0x00FFFFu, PixelAt(201, 151));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(150, 300));
  EXPECT_EQ(0x3C3C3Cu, PixelAt(400, 500));
}

TEST_F(GlPixels, TextureTransformScrollsCoordinates) {
  Picture stripes = Flat(4, 4, 0, 0, 0, 255);
  for (int y = 0; y < 4; ++y) stripes.At(2, y)[2] = 255, stripes.At(3, y)[2] = 255;
  Texture texture;
  Upload(texture, stripes);
  texture.Bind();
  device.SetMatrixMode(RenderDevice::kTexture);
  device.PushMatrix();
  device.Translate(Vec3(0.5f, 0, 0));
  device.DrawRect(300, 300, 4, 4);
  device.PopMatrix();
  device.SetMatrixMode(RenderDevice::kWorld);
  device.DrawRect(310, 300, 4, 4);
  EXPECT_EQ(0xFF0000u, PixelAt(300, 301));  // shifted by half the texture
  EXPECT_EQ(0x000000u, PixelAt(302, 301));
  EXPECT_EQ(0x000000u, PixelAt(310, 301));
  EXPECT_EQ(0xFF0000u, PixelAt(312, 301));
}

}  // namespace

// The cut-scene window on the real device, read back from a hidden window: a rectangle that
// crosses the window's edge is cut at the 500 x 340 window whose lower-left corner is at
// (150, 232) of the screen, the carved frame covers the rest of the screen, and a mirrored
// picture shows mirrored.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kernel/ScriptRunner.h"
#include "platform/Files.h"
#include "platform/TempFolderTestSupport.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"
#include "screens/LayeredAnimation.h"
#include "support/GameFolderDevice.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Pictures the test paints: "#Halves" is red on its left half and blue on its right; the
// frame is the game folder's.
class TestPictures : public LayerResources {
 public:
  Texture2D* FindTexture(const std::string& name) override {
    if (name == "#Halves") return halves.get();
    return LayerResources::FindTexture(name);
  }
  std::unique_ptr<Texture2D> halves;
};

constexpr const char* kSet = R"(<Scenes><LayerSet name="W"><Layer name="A">
  <Texture name="Bar" width="100" height="40"/>
  <Texture name="Halves" texture="#Halves"/>
</Layer></LayerSet></Scenes>)";

class CutSceneWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    device.Open();
    if (HasFatalFailure() || !std::getenv("DISPLAY")) return;
    GetResourceManager().Load("Resources\\Mult.xml");
    pictures.halves = std::make_unique<Texture2D>();
    Texture2D& h = *pictures.halves;
    h.imageWidth = h.paddedWidth = 64;
    h.imageHeight = h.paddedHeight = 32;
    h.image.width = 64, h.image.height = 32, h.image.bytesPerPixel = 4;
    std::vector<uint8_t> bgra(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &bgra[size_t(4 * (y * 64 + x))];
        p[0] = x < 32 ? 0 : 255, p[1] = 0, p[2] = x < 32 ? 255 : 0, p[3] = 255;
      }
    GetRenderDevice().UploadTextureFrom(h, bgra.data());
    SetLayerResources(&pictures);
    const temp_test::TempFolder tempFolder("cutscene");
    const std::string base = tempFolder.Path() + "/scene";
    Files::WriteFileAtomically(base + ".xml", kSet);
    Files::WriteFileAtomically(base + ".lua",
                               "function AnimationInit() end function AnimationReset() end "
                               "function AnimationDo() end");
    AddCutSceneLuaBindings();
    GetScriptRunner().CreateState();
    GetScriptRunner().RegisterBindings();
    widget = new LayeredAnimation("Mult");
    widget->setFile = base + ".xml";
    widget->scriptFile = base + ".lua";
    widget->AcceptMessage(Message("Upload"));
  }
  static void TearDownTestSuite() {
    delete widget;
    widget = nullptr;
    SetLayerResources(nullptr);
    pictures.halves.reset();
    GetResourceManager().ReleaseAll();
    device.Close();
  }
  void SetUp() override {
    if (!widget) GTEST_SKIP() << "no display";
  }
  static void Frame() {
    RenderDevice& d = GetRenderDevice();
    d.BeginFrame(0xFF000000, 1.0f);
    d.Begin2D();
    d.SetAlphaBlend(true);
    d.SetBlendMode(0);
    widget->Draw();
    d.End2D();
    d.Flush();
  }
  // A pixel of the 800 x 600 view, (0, 0) the lower left.
  static Rgb Pixel(int x, int y) {
    uint8_t rgba[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Rgb{rgba[0], rgba[1], rgba[2]};
  }
  static LayerObject& Object(const char* name) {
    return *widget->layerSet.layers[0]->getObject(name);
  }

  static GameFolderDevice device;
  static TestPictures pictures;
  static LayeredAnimation* widget;
};

GameFolderDevice CutSceneWindow::device;
TestPictures CutSceneWindow::pictures;
LayeredAnimation* CutSceneWindow::widget = nullptr;

TEST_F(CutSceneWindow, ObjectsAreCutAtTheWindowAndTheFrameCoversTheRest) {
  Object("Halves").isVisible = false;
  // A green bar across the window's lower-left corner: 60 px of it stick out to the left
  // and 20 px below.
  LayerObject& bar = Object("Bar");
  bar.color = Color(0, 255, 0, 255);
  bar.x = -10.0f, bar.y = 0.0f;
  Texture2D* frame = widget->background;
  ASSERT_TRUE(frame);
  widget->background = nullptr;
  Frame();
  EXPECT_GT(Pixel(155, 236).g, 200) << "inside the window, by its lower-left corner";
  EXPECT_GT(Pixel(189, 251).g, 200);
  EXPECT_LT(Pixel(145, 236).g, 30) << "left of the window: cut";
  EXPECT_LT(Pixel(155, 228).g, 30) << "below the window: cut";
  // The window's place: its lower-left pixel is (150, 232).
  EXPECT_GT(Pixel(150, 232).g, 200);
  EXPECT_LT(Pixel(149, 232).g, 30);
  EXPECT_LT(Pixel(150, 231).g, 30);

  // With the frame the window still shows the scene, and the frame covers what is outside.
  widget->background = frame;
  bar.x = 250.0f, bar.y = 170.0f;
  bar.scaleX = 6.0f, bar.scaleY = 10.0f;  // fills the window and beyond
  Frame();
  bar.scaleX = bar.scaleY = 1.0f;
  EXPECT_GT(Pixel(400, 400).g, 200);
  const Rgb outside = Pixel(60, 300);
  EXPECT_FALSE(outside.g > 200 && outside.r < 30 && outside.b < 30) << "the frame covers it";
  EXPECT_LT(Pixel(400, 60).g, 200);
}

TEST_F(CutSceneWindow, AMirroredPictureShowsMirrored) {
  Object("Bar").isVisible = false;
  LayerObject& halves = Object("Halves");
  halves.isVisible = true;
  halves.x = 250.0f, halves.y = 170.0f;
  halves.scale = 2.0f;
  widget->background = nullptr;
  Frame();
  // Window (250, 170) is screen (400, 402); the picture spans 64 px either side.
  Rgb left = Pixel(400 - 30, 402), right = Pixel(400 + 30, 402);
  EXPECT_GT(left.r, 200);
  EXPECT_GT(right.b, 200);
  halves.Do("WrapH");
  Frame();
  left = Pixel(400 - 30, 402), right = Pixel(400 + 30, 402);
  EXPECT_GT(left.b, 200);
  EXPECT_GT(right.r, 200);
}

}  // namespace

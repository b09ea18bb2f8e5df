// The controls' test screen in a real (hidden) window: generated pictures, fonts and sounds
// from the game folder, the screen's Lua handler, input through the dispatch.
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>

#include "GuiTestSupport.h"
#include "gui/ControlSounds.h"
#include "gui/GuiTextures.h"
#include "gui/ListBox.h"
#include "gui/TextWidget.h"
#include "kernel/ControllerManager.h"
#include "render/Effects.h"
#include "render/GlTestWindow.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"

namespace gui_test {
namespace {

class ControlsWindowTest : public GuiFixture {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    GuiFixture::SetUp();
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    previousFolder = cwd;
    ASSERT_EQ(0, chdir(GLIMMER_GAME_DIR));
    ASSERT_TRUE(window.Open()) << window.error;
    device.SetBackend(nullptr);
    ASSERT_TRUE(device.CreateDevice(&window, true));
    device.SetAlphaBlend(true);  // as the load screens leave it for the game's screens
    SetGuiTextureFinder([](const std::string& id, bool linearFilter) {
      return GetResourceManager().GetResource("#" + id, linearFilter).get();
    });
    SetControlSoundPlayer([this](const std::string& sample) {
      sounds.push_back(sample);
      Sound::GetSoundSystem().PlaySample(sample);
    });
    Core::GetControllerManager().DeleteAll();
  }
  void TearDown() override {
    if (previousFolder.empty()) return;
    GuiFixture::TearDown();
    Core::GetControllerManager().DeleteAll();
    SetControlSoundPlayer(nullptr);
    SetGuiTextureFinder(nullptr);
    GetResourceManager().ReleaseAll();
    device.Release();
    device.SetBackend(nullptr);
    chdir(previousFolder.c_str());
  }

  // One frame: messages, updates, then the screen drawn and left in the back buffer.
  void Frame(float dt = 1.0f / 60) {
    Core::GetScreen().ProcessMessages();
    Core::ControllerManager& controllers = Core::GetControllerManager();
    controllers.FlushPending();
    controllers.Update(dt);
    Core::GetGUIManager().UpdateLayers(dt);
    device.BeginFrame();
    device.Begin2D();
    Core::GetScreen().Draw();
    device.End2D();
    device.EndScene();  // not presented: the pixels stay readable in the back buffer
  }
  void Frames(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) Frame();
  }
  // The colour at (x, y), y up, of the frame just drawn.
  uint32_t Pixel(int x, int y) {
    uint8_t rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }
  static void Click(const Point& p) {
    DispatchMouseMove(p);
    DispatchMouseDown(p);
    DispatchMouseUp(p);
  }
  std::string ValueLine() {
    auto* value = dynamic_cast<Text*>(layer->getWidget("TestValue"));
    return value ? value->text : "(none)";
  }

  render_test::GlTestWindow window;
  RenderDevice& device = GetRenderDevice();
  std::string previousFolder;
  std::vector<std::string> sounds;
  Layer* layer = nullptr;
};

TEST_F(ControlsWindowTest, EveryControlDrawsAndAnswersInput) {
  GetParticleLibrary().LoadParticles("Particles.xml");
  GetParticleLibrary().LoadEffects("Effects.xml");
  GetResourceManager().Load("Resources\\Common.xml");
  GetResourceManager().UploadResourceGroup("Common");
  Core::GetGUIManager().LoadLayers("TestScreens\\Controls.xml");
  layer = Core::GetGUIManager().getLayer("ControlsTest");
  ASSERT_NE(nullptr, layer);
  for (const char* name : {"TestButton", "TestOldButton", "TestCheck", "TestSlider", "TestList",
                           "TestListPrev", "TestListNext", "TestRound"})
    EXPECT_NE(nullptr, layer->getWidget(name)) << name;
  Core::GetScreen().pushLayer(layer);
  Frames(0.1f);
  const uint32_t background = Pixel(5, 5);
  // Each control covers pixels of its own: the button, the check box, the slider's track and
  // the round button's core.
  for (Point p : {Point(160, 494), Point(80, 350), Point(150, 270), Point(394, 124)})
    EXPECT_NE(background, Pixel(p.x, p.y)) << p.x << "," << p.y;

  Click(Point(160, 494));
  Frame();
  EXPECT_EQ("Button pressed", ValueLine());
  Click(Point(160, 424));
  Frame();
  EXPECT_EQ("Old button pressed", ValueLine());
  Click(Point(80, 350));
  Frame();
  EXPECT_EQ("Check box: 0", ValueLine());
  Click(Point(164, 270));
  Frame();
  EXPECT_EQ("Slider: 50", ValueLine());

  auto* list = dynamic_cast<ListBox*>(layer->getWidget("TestList"));
  ASSERT_NE(nullptr, list);
  Click(Point(620, 290));  // the down arrow below the list
  Frames(0.4f);
  EXPECT_EQ(1, list->topIndex);
  Click(Point(620, 380));
  Frame();
  EXPECT_EQ("Glowworm hollow", ValueLine());

  Click(Point(394, 124));
  Frames(0.5f);
  EXPECT_EQ("Round button pressed", ValueLine());
  for (const char* sample : {"ButtonOnMouse", "ButtonClick", "RoundButtonOnMouse", "RoundButtonClick"})
    EXPECT_NE(sounds.end(), std::find(sounds.begin(), sounds.end(), sample)) << sample;
  EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
  // Every control leaves the matrix stacks as it found them.
  EXPECT_EQ(0u, device.StackDepth(RenderDevice::kWorld));
  EXPECT_EQ(0u, device.StackDepth(RenderDevice::kProjection));
}

}  // namespace
}  // namespace gui_test

// The title screen on the real device with the game folder's art, read back from a hidden
// window: the emblem fills the portal at rest, the zoomed scene shows the book menu through
// the portal at the end of the fly-in, the light rays take their colours from the table, the
// cheaper drawing of the study and the front leaves every pixel as it was, and the rays drawn
// at a lower resolution look as drawn whole.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "books/BooksWiring.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetFactory.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/TempFolderTestSupport.h"
#include "render/Effects.h"
#include "support/GameFolderDevice.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "screens/LoadScreen.h"
#include "screens/MainMenu.h"

namespace {

struct MenuRgb {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
};

constexpr const char* kLayers = R"(<Layers>
  <Layer name="MainMenu"><Controls>
    <Button name="StartGame"><position x="62" y="180" />
      <state normal="#button_normal" active="#button_active" pressed="#button_pressed" deactive="#button_inactive" /></Button>
  </Controls></Layer>
  <Layer name="BooksLayer"><Controls><Books name="Books" /></Controls></Layer>
</Layers>)";

class MainMenuWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gameFolderDevice.Open();
    if (HasFatalFailure() || !std::getenv("DISPLAY")) return;
    RegisterGuiFactories();
    RegisterScreenFactories();
    InstallBooks();
    Core::GetGUIManager().LoadText("Texts.xml");
    GetResourceManager().Load("Resources\\Common.xml");
    GetResourceManager().Load("BooksResource.xml");
    GetResourceManager().Load("MainMenuResource.xml");
    GetParticleLibrary().LoadParticles("MainMenuParticles.xml");
    GetParticleLibrary().LoadEffects("MainMenuEffects.xml");
    GetResourceManager().UploadResourceGroup("MainMenu");
    GetResourceManager().UploadResourceGroup("BooksLayerRes");
    const temp_test::TempFolder tempFolder("mainmenu");
    const std::string layers = tempFolder.Path() + "/layers.xml";
    Files::WriteFileAtomically(layers, kLayers);
    Core::GetGUIManager().LoadLayers(layers);
    if (!GetGameInfo().AddNewPlayer("Title tester")) GetGameInfo().setActivePlayer("Title tester");
    Random::SetOverride(nullptr);
    Random::Seed(9);
    menu = new MainMenu("zMenu");
    menu->AcceptMessage(Message("Init"));
    if (Widget* books = Core::GetGUIManager().getLayer("BooksLayer")->getWidget("Books")) {
      books->AcceptMessage(Message("Init"));
      books->AcceptMessage(Message("InitViewFromMainMenu"));
    }
  }
  static void TearDownTestSuite() {
    delete menu;
    menu = nullptr;
    Core::GetGUIManager().Clear();
    GetResourceManager().ReleaseAll();
    gameFolderDevice.Close();
  }
  void SetUp() override {
    if (!menu) GTEST_SKIP() << "no display";
    menu->starting = false;
    menu->startPhase = 0.0f;
    menu->clock = 0.0f;
  }

  template <class F>
  void Frame(F draw) {
    RenderDevice& device = GetRenderDevice();
    device.BeginFrame(0xFF000000, 1.0f);
    device.Begin2D();
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    draw();
    device.End2D();
    device.Flush();
  }
  // The pixels of a square round (x, y) of the 800 x 600 view, (0, 0) the lower left.
  static std::vector<MenuRgb> Square(int x, int y, int half) {
    std::vector<uint8_t> rgba(size_t(4 * (2 * half) * (2 * half)));
    glReadBuffer(GL_BACK);
    glReadPixels(x - half, y - half, 2 * half, 2 * half, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<MenuRgb> out;
    for (size_t k = 0; k < rgba.size(); k += 4) out.push_back(MenuRgb{rgba[k], rgba[k + 1], rgba[k + 2]});
    return out;
  }
  static int Brightness(int x, int y, int half) {
    long sum = 0;
    const std::vector<MenuRgb> pixels = Square(x, y, half);
    for (const MenuRgb& p : pixels) sum += p.Sum();
    return int(sum / long(pixels.size()));
  }

  static GameFolderDevice gameFolderDevice;
  static MainMenu* menu;
};

GameFolderDevice MainMenuWindow::gameFolderDevice;
MainMenu* MainMenuWindow::menu = nullptr;

TEST_F(MainMenuWindow, AtRestTheEmblemFillsThePortal) {
  Frame([] { menu->Draw(); });
  // The emblem's gold star at the portal's centre, its violet disc round it: no hole shows.
  int dark = 0;
  for (const MenuRgb& p : Square(400, 351, 4)) dark += p.r <= 120;
  EXPECT_EQ(dark, 0);
  EXPECT_GT(Brightness(400 + 40, 351, 3), 60);
  // Without the emblem (and the light playing over it) the portal is a hole onto the
  // cleared black screen.
  Texture2D* logo = menu->logoPicture.texture;
  std::unique_ptr<Texture2D> rays = std::move(menu->rayTexture);
  std::unique_ptr<Texture2D> specks = std::move(menu->moteTexture);
  menu->logoPicture.texture = nullptr;
  Frame([] { menu->DrawBackground(); });
  menu->logoPicture.texture = logo;
  menu->rayTexture = std::move(rays);
  menu->moteTexture = std::move(specks);
  EXPECT_LT(Brightness(400 + 40, 351, 3), 10);
}

TEST_F(MainMenuWindow, AtTheEndOfTheFlyInTheBookMenuShowsThroughThePortal) {
  menu->starting = true;
  menu->startPhase = 1.0f;  // zoomed 13 times about the portal: the portal fills the view
  Frame([] { menu->Draw(); });
  const int withBooks = Brightness(200, 150, 40) + Brightness(600, 450, 40);
  Widget* books = menu->booksWidget;
  menu->booksWidget = nullptr;
  Frame([] { menu->Draw(); });
  menu->booksWidget = books;
  const int without = Brightness(200, 150, 40) + Brightness(600, 450, 40);
  EXPECT_GT(withBooks, without + 60) << withBooks << " against " << without;
}

TEST_F(MainMenuWindow, TheCheaperStudyAndFrontLeaveEveryPixelAsItWas) {
  auto view = [this](bool cheaper) {
    menu->cheaperPixels = cheaper;
    Frame([] { menu->Draw(); });
    std::vector<uint8_t> rgba(size_t(800) * 600 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  // At rest, and over the book menu at the fly-in's first frame (the scene not yet zoomed).
  for (bool starting : {false, true}) {
    menu->starting = starting;
    view(true);  // the fly-in's first frame sets the book menu's white veil
    const std::vector<uint8_t> plain = view(false), cheaper = view(true);
    size_t differing = 0;
    for (size_t k = 0; k < plain.size(); ++k) differing += plain[k] != cheaper[k];
    EXPECT_EQ(0u, differing) << (starting ? "starting" : "at rest");
  }
  menu->starting = false;
}

TEST_F(MainMenuWindow, RaysDrawnCoarserLookAsDrawnWhole) {
  auto view = [this](bool reduced) {
    menu->reducedRays = reduced;
    menu->clock = 3.0f;
    Frame([] { menu->Draw(); });
    std::vector<uint8_t> rgba(size_t(800) * 600 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  // At rest (half the resolution), and as the fly-in grows the rays (up to an eighth).
  for (float phase : {0.0f, 0.2f, 0.5f, 0.7f, 0.85f}) {
    menu->starting = phase > 0.0f;
    menu->startPhase = phase;
    menu->rayScale = std::clamp(1.0f + 2.0f * (phase - 0.3f), 1.0f, 2.0f);
    view(true);
    const std::vector<uint8_t> whole = view(false), coarser = view(true);
    // Off by a level or two where a ray's edge is resampled; nowhere a ray lost, doubled or
    // turned over, and the corner the coarse rays were drawn in shows the frame again.
    long total = 0;
    size_t far = 0;
    for (size_t k = 0; k < whole.size(); ++k) {
      const int d = std::abs(int(whole[k]) - int(coarser[k]));
      total += d;
      far += d > 24;
    }
    const double mean = double(total) / double(whole.size());
    SCOPED_TRACE(phase);
    EXPECT_LT(mean, 1.5);
    EXPECT_LT(far, whole.size() / 1000);
  }
  menu->reducedRays = true;
  menu->starting = false;
  menu->rayScale = 1.0f;
}

TEST_F(MainMenuWindow, RaysTakeTheirColourFromTheTable) {
  // clock 0: no colour shift; a table of one colour gives rays of that colour alone.
  const std::vector<uint8_t> saved = menu->centreColours;
  struct Case {
    uint8_t r, g, b;
  } cases[] = {{255, 0, 0}, {0, 0, 255}};
  for (const Case& c : cases) {
    for (size_t k = 0; k < menu->centreColours.size(); k += 3) {
      menu->centreColours[k] = c.r;
      menu->centreColours[k + 1] = c.g;
      menu->centreColours[k + 2] = c.b;
    }
    Frame([] { menu->DrawLightRays(); });
    int lit = 0, otherColour = 0;
    for (const MenuRgb& p : Square(400, 339, 150)) {
      if (p.Sum() < 30) continue;
      ++lit;
      if ((c.r == 0 && p.r > 2) || (c.b == 0 && p.b > 2) || p.g > 2) ++otherColour;
    }
    EXPECT_GT(lit, 2000);
    EXPECT_EQ(otherColour, 0) << "of " << lit << " lit pixels";
  }
  menu->centreColours = saved;
}

}  // namespace

// The splash pictures' timing, the load screen's bar and its click-to-start mode, on a
// recording render device.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/GuiEngineHooks.h"
#include "gui/LoadProgress.h"
#include "gui/Screen.h"
#include "gui/WidgetFactory.h"
#include "kernel/Application.h"
#include "kernel/EngineServices.h"
#include "kernel/Input.h"
#include "kernel/MessageManager.h"
#include "kernel/StartupSettings.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/TempFolderTestSupport.h"
#include "kernel/Xml.h"
#include "render/BitmapFont.h"
#include "render/RecordingRenderBackend.h"
#include "render/ResourceManager.h"
#include "render/RenderDevice.h"
#include "screens/LoadScreen.h"

namespace {

// A picture as the device knows it after an upload: its own and its padded size.
std::unique_ptr<Texture2D> FakeTexture(int width, int height, int paddedWidth, int paddedHeight) {
  auto texture = std::make_unique<Texture2D>();
  texture->imageWidth = width;
  texture->imageHeight = height;
  texture->paddedWidth = paddedWidth;
  texture->paddedHeight = paddedHeight;
  return texture;
}

class LoadScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<RecordingRenderBackend>();
    recorder = backend.get();
    device.SetBackend(std::move(backend));
    ASSERT_TRUE(device.CreateDevice(nullptr, true));
    LoadScreenTextures t;
    t.picture = std::make_unique<TiledPicture>();
    t.empty = FakeTexture(344, 24, 512, 32);
    t.fill = FakeTexture(344, 24, 512, 32);
    t.panel = FakeTexture(364, 44, 512, 64);
    t.name = FakeTexture(512, 256, 512, 256);
    InstallLoadScreenTextures(std::move(t));
    LoadProgressCount() = 0;
    Core::GetMessageManager().ClearAll();
  }
  void TearDown() override {
    ReleaseLoadScreenTextures();
    device.SetBackend(nullptr);
    Random::SetOverride(nullptr);
  }

  // The right edge and the largest u of everything drawn since the last clear of the log.
  void FillExtent(float lowestY, float highestY, float& right, float& maxU) {
    device.Flush();
    right = 0.0f;
    maxU = 0.0f;
    for (const auto& draw : recorder->draws)
      for (const DrawVertex& v : draw.vertices)
        if (v.y >= lowestY && v.y <= highestY && v.x > 228.5f) {
          right = std::max(right, v.x);
          maxU = std::max(maxU, v.u);
        }
  }

  RenderDevice& device = GetRenderDevice();
  RecordingRenderBackend* recorder = nullptr;
};

TEST(LoadProgress, FractionIsGuardedAndCapped) {
  struct Case {
    int count, expected;
    float fraction;
  } cases[] = {{0, 100, 0.0f}, {25, 100, 0.25f}, {100, 100, 1.0f}, {150, 100, 1.0f},
               {5, 0, 1.0f},   {5, -3, 1.0f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(LoadProgressFraction(c.count, c.expected), c.fraction)
        << c.count << " of " << c.expected;
}

TEST_F(LoadScreenTest, BarShowsTheLeftPartOfTheFillUnscaled) {
  // 30 % of the fill's 344 pixels: 103 pixels wide, u up to 103 / 512. The empty bar and
  // the frame are left out so that only the fill is measured.
  float right = 0.0f, maxU = 0.0f;
  GetLoadScreenTextures().empty.reset();
  GetLoadScreenTextures().panel.reset();
  DrawLoadBar(0.3f);
  FillExtent(129.0f, 129.0f + 24.0f, right, maxU);
  EXPECT_FLOAT_EQ(right, 228.0f + 103.0f);
  EXPECT_NEAR(maxU, 103.0f / 512.0f, 1e-5f);

  recorder->draws.clear();
  DrawLoadBar(0.0f);
  FillExtent(129.0f, 129.0f + 24.0f, right, maxU);
  EXPECT_EQ(right, 0.0f) << "an empty bar draws no fill";
}

TEST_F(LoadScreenTest, EveryLoadingStepIsCountedAndAFrameDrawnAtMostEverySixteenMs) {
  Platform::FakeClock clock;
  Platform::SetClock(&clock);
  GameInfo& info = GetGameInfo();
  const int before = info.getLoadScreenCallsCounted();
  SetLoadingProgressDrawer(&DrawLoadScreenFrame);

  loadScreenRedrawEnabled = false;  // while the splash layers load
  DrawLoadingProgress();
  EXPECT_EQ(LoadProgressCount(), 0);
  EXPECT_TRUE(recorder->clears.empty());

  loadScreenRedrawEnabled = true;
  const struct {
    double after;  // seconds since the step before
    size_t frames;  // frames drawn so far
  } steps[] = {{0.0, 1}, {0.001, 1}, {0.010, 1}, {0.005, 2}, {0.015, 2}, {0.5, 3}};
  int count = 0;
  for (const auto& s : steps) {
    clock.AdvanceSeconds(s.after);
    DrawLoadingProgress();
    EXPECT_EQ(LoadProgressCount(), ++count);
    EXPECT_EQ(recorder->clears.size(), s.frames) << count;
    EXPECT_EQ(recorder->presents, int(s.frames)) << count;
  }
  EXPECT_EQ(info.getLoadScreenCallsCounted(), before + count);
  EXPECT_EQ(recorder->clears[0].first, 0xFF3C3C3Cu);

  // Once the pictures are gone the loaders' calls neither draw nor count.
  ReleaseLoadScreenTextures();
  clock.AdvanceSeconds(1.0);
  DrawLoadingProgress();
  EXPECT_EQ(LoadProgressCount(), count);
  EXPECT_EQ(recorder->clears.size(), 3u);
  SetLoadingProgressDrawer(nullptr);
  Platform::SetClock(nullptr);
}

TEST_F(LoadScreenTest, QuickProgressThenClickToStart) {
  GetGameInfo().Reset();  // no loading has completed
  LoadScreenWidget screen("LoadScreen");
  EXPECT_FALSE(screen.MouseDown(Point(400, 300)));
  screen.AcceptMessage(Message("SetMode", "0"));
  EXPECT_EQ(screen.mode, 1);

  // At most one progress step per update, however long the update.
  screen.Update(0.5f);
  screen.Update(0.5f);
  EXPECT_EQ(LoadProgressCount(), 2);
  EXPECT_FALSE(screen.ShowsClickToStart());
  EXPECT_FALSE(GetGameInfo().isLoadScreenCountComplete()) << "a quit now keeps the last count";
  screen.MouseDown(Point(400, 300));
  EXPECT_FALSE(Core::GetMessageManager().HasMessages()) << "no start during the quick fill";

  for (int i = 0; i < 4; ++i) screen.Update(0.5f);  // the 2.5 s run out
  EXPECT_TRUE(screen.ShowsClickToStart());
  EXPECT_TRUE(GetGameInfo().isLoadScreenCountComplete());
  EXPECT_FALSE(screen.MouseDown(Point(400, 300))) << "the press is never taken";
  Message posted;
  ASSERT_TRUE(Core::GetMessageManager().PopNewestMessage(posted));
  EXPECT_EQ(posted.getName(), "Start");

  // The line stays invisible for a second after the fill, full after one and a half.
  LoadScreenWidget fresh("LoadScreen");
  fresh.AcceptMessage(Message("SetMode", "0"));
  for (int i = 0; i < 26; ++i) fresh.Update(0.1f);
  EXPECT_LT(fresh.textFade, 0.0f);
  for (int i = 0; i < 16; ++i) fresh.Update(0.1f);
  EXPECT_FLOAT_EQ(fresh.textFade, 1.0f);

  fresh.AcceptMessage(Message("SetMode", "1"));
  EXPECT_EQ(fresh.mode, 0);
}

// The element of the given name among the children of the given kind, or null.
const TiXmlElement* ChildNamed(const TiXmlElement* parent, const char* kind, const char* name,
                               const char* key = "name") {
  for (const TiXmlElement* e = parent ? parent->FirstChildElement(kind) : nullptr; e;
       e = e->NextSiblingElement(kind))
    if (const char* value = e->Attribute(key))
      if (std::string(value) == name) return e;
  return nullptr;
}

// The profile screen follows the click-to-start picture for a new player; its "Quit" must
// not lie where the player's second click on the click-to-start line lands.
TEST_F(LoadScreenTest, TheProfileScreensQuitLiesClearOfTheClickToStartLine) {
  const std::string before = Files::CurrentFolder();
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  const FontMap fonts = device.fontMap;
  device.RegisterFont(BitmapFont("Windsor36", false, 1.0f));
  Core::GetGUIManager().LoadText("Texts.xml");

  // The line at its largest (the pulse at its peak), as drawn: every quad below the shine.
  LoadScreenWidget screen("LoadScreen");
  screen.AcceptMessage(Message("SetMode", "0"));
  for (int i = 0; i < 50; ++i) screen.Update(0.1f);
  screen.clock = 3.14159f / 8.0f;
  device.Flush();
  recorder->draws.clear();
  screen.Draw();
  device.Flush();
  float left = 800.0f, right = 0.0f, top = 0.0f;
  for (const auto& draw : recorder->draws)
    for (const DrawVertex& v : draw.vertices)
      if (v.y < 150.0f) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::max(top, v.y);
      }
  ASSERT_LT(left, right) << "no click-to-start line drawn";

  // "Quit" as the profile layer makes it, with its picture from the shared list.
  TiXmlDocument common, menus;
  ASSERT_TRUE(LoadXmlFile(common, "Resources\\Common.xml"));
  ASSERT_TRUE(LoadXmlFile(menus, "Layers\\Menus.xml"));
  const TiXmlElement* picture = ChildNamed(
      common.RootElement()->FirstChildElement("Textures2D"), "texture2D", "button_normal", "id");
  ASSERT_NE(picture, nullptr);
  TiXmlElement list("Resources");
  list.InsertEndChild(TiXmlElement("Textures2D"))->InsertEndChild(*picture);
  GetResourceManager().LoadElement(&list);
  const TiXmlElement* profiles = ChildNamed(menus.RootElement(), "Layer", "Profiles");
  ASSERT_NE(profiles, nullptr);
  const TiXmlElement* quitElement =
      ChildNamed(profiles->FirstChildElement("Controls"), "Button", "Quit");
  ASSERT_NE(quitElement, nullptr);
  RegisterGuiFactories();
  std::unique_ptr<Widget> quit = WidgetFactory::Create(*quitElement);
  ASSERT_NE(quit, nullptr);
  const IntRect r = quit->hitRect;
  EXPECT_GT(r.width, 0);
  const bool apart = r.x + r.width < left || r.x > right || r.y > top;
  EXPECT_TRUE(apart) << "Quit at " << r.x << ".." << r.x + r.width << " x " << r.y << ".."
                     << r.y + r.height << ", the line at " << left << ".." << right
                     << " x 0.." << top;

  quit.reset();
  GetResourceManager().ReleaseAll();
  Core::DestroyGUIManager();  // the texts go with it
  device.fontMap = fonts;
  Files::SetCurrentFolder(before);
}

TEST_F(LoadScreenTest, ThePlainPictureLeavesTheDeviceOnceTheClickToStartPictureCoversIt) {
  auto tile = std::make_unique<Texture2D>();
  tile->image.width = tile->image.height = 4;
  tile->image.bytesPerPixel = 4;
  tile->image.hasAlpha = true;
  const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
  ASSERT_TRUE(device.UploadTextureFrom(*tile, pixels.data()));
  const Texture2D& onDevice = *tile;
  GetLoadScreenTextures().picture->tiles.push_back({std::move(tile), 0, 0});

  LoadScreenWidget screen("LoadScreen");
  screen.AcceptMessage(Message("SetMode", "0"));
  for (int i = 0; i < 30; ++i) screen.Update(0.1f);  // the fill, then into the cross-fade
  ASSERT_LT(screen.crossFade, 1.0f);
  EXPECT_TRUE(onDevice.IsUploaded()) << "still fading out";
  for (int i = 0; i < 12; ++i) screen.Update(0.1f);
  ASSERT_FLOAT_EQ(screen.crossFade, 1.0f);
  EXPECT_FALSE(onDevice.IsUploaded());
}

TEST_F(LoadScreenTest, ShineIsAWedgeOfNineteenSlices) {
  LoadScreenWidget screen("LoadScreen");
  screen.shinePhase = 0.25f;  // centred on slice 32
  EXPECT_EQ(screen.ShineAlpha(32), 255);
  EXPECT_EQ(screen.ShineAlpha(41), 25);
  EXPECT_EQ(screen.ShineAlpha(23), 25);
  EXPECT_EQ(screen.ShineAlpha(42), 0);
  EXPECT_EQ(screen.ShineAlpha(22), 0);
  screen.shinePhase = 1.5f;  // resting
  EXPECT_EQ(screen.ShineAlpha(0), 0);

  // The fan: 128 slices around the name picture's centre with radii half its texture.
  ASSERT_EQ(screen.shineFan.vertices.size(), 384u);
  EXPECT_EQ(screen.shineFan.vertexBuffer, 0u) << "only the wedge goes to the device";
  EXPECT_NE(screen.shineWedge.vertexBuffer, 0u);
  const DrawVertex& rim = screen.shineFan.vertices[1];
  EXPECT_NEAR(rim.y, 128.0f * std::sin(1.57f), 1e-3f);
  EXPECT_NEAR(rim.u, (std::cos(1.57f) + 1.0f) / 2.0f, 1e-5f);

  // Only the slices that show are drawn: the wedge while it passes, nothing at rest.
  screen.shineWait = 100.0f;
  screen.shinePhase = 0.25f;
  screen.UpdateShine(0.0f);
  EXPECT_EQ(screen.shineWedge.vertexCount, 19 * 3);
  EXPECT_EQ(screen.shineWedge.vertices[0].colour, screen.shineFan.vertices[23 * 3].colour);
  screen.shinePhase = 1.5f;
  screen.UpdateShine(0.0f);
  EXPECT_EQ(screen.shineWedge.vertexCount, 0);
}

// Runs a test in an empty folder, where no branding picture can be found.
class InEmptyFolder {
 public:
  InEmptyFolder() {
    char* old = getcwd(nullptr, 0);
    old_ = old ? old : ".";
    std::free(old);
    const std::string game = root_.Path() + "/game";
    mkdir(game.c_str(), 0700);
    EXPECT_EQ(chdir(game.c_str()), 0);
  }
  ~InEmptyFolder() {
    EXPECT_EQ(chdir(old_.c_str()), 0);
  }

 private:
  temp_test::TempFolder root_{"splashes"};
  std::string old_;
};

TEST(Splashes, EachPictureFadesInStandsAndFadesOut) {
  InEmptyFolder folder;
  struct Case {
    int wanted;
    int clamped;
  } cases[] = {{0, 0}, {2, 2}, {3, 3}, {7, 3}, {-1, 0}};
  for (const Case& c : cases) {
    SplashesWidget splashes("Splashes", c.wanted);  // no branding pictures in this folder
    EXPECT_EQ(splashes.pictureCount, c.clamped);
    EXPECT_EQ(splashes.current, c.clamped == 0 ? SplashesWidget::kLoadScreenFadingIn : 0);
    // Each picture takes 0.5 s in, stands until 3.5 s, 0.5 s out; then the load screen fades in.
    std::vector<int> seen{splashes.current};
    for (int step = 0; step < 400 && splashes.current != SplashesWidget::kLoadScreenShown; ++step) {
      splashes.Update(0.05f);
      if (splashes.current != seen.back()) seen.push_back(splashes.current);
    }
    std::vector<int> expected;
    for (int k = 0; k < c.clamped; ++k) expected.push_back(k);
    expected.push_back(SplashesWidget::kLoadScreenFadingIn);
    expected.push_back(SplashesWidget::kLoadScreenShown);
    EXPECT_EQ(seen, expected) << "count " << c.wanted;
    EXPECT_EQ(splashes.pictures[0], nullptr) << "a missing picture is skipped";
  }
}

TEST(Splashes, AClickCutsAPictureShortButNotAFade) {
  SplashesWidget splashes("Splashes", 2);
  EXPECT_TRUE(splashes.MouseDown(Point(1, 1)));  // during the first fade-in: taken, no effect
  EXPECT_TRUE(splashes.fadingIn);
  for (int i = 0; i < 11; ++i) splashes.Update(0.05f);  // fade-in over
  ASSERT_FALSE(splashes.fading);
  EXPECT_EQ(splashes.VeilAlpha(), 0);
  EXPECT_TRUE(splashes.MouseDown(Point(1, 1)));
  EXPECT_TRUE(splashes.fadingOut);
  splashes.Update(0.25f);
  EXPECT_EQ(splashes.VeilAlpha(), 127);
  splashes.Update(0.25f);
  EXPECT_EQ(splashes.current, 1);
}

// The application's own splash loop on the headless window system, with the program's GUI
// and the branding layer file: each frame lasts 1/60 s of a fake clock, and a click is put
// into the window's event queue at a chosen frame.
class SplashLoop : public Engine::GuiHooks {
 public:
  // Frames drawn until the splash layer ended the loop, for a click at clickFrame (-1: none).
  int FramesWithClickAt(int clickFrame) {
    Platform::HeadlessWindowSystem system;
    Platform::FakeClock clock;
    Platform::SetClock(&clock);
    events_ = &system.events;
    clock_ = &clock;
    clickFrame_ = clickFrame;
    frames_ = 0;
    Mouse() = MouseState();
    Engine::SetGuiHooks(this);
    Engine::SetRenderHooks(&render_);
    {
      Application app(system, false);
      EXPECT_FALSE(app.isSplash());
    }
    Engine::ResetHooks();
    real_.DestroyLayers();
    Mouse() = MouseState();
    Platform::SetClock(nullptr);
    return frames_;
  }

  void LoadLayers(const std::string& fileName) override { real_.LoadLayers(fileName); }
  bool HasLayer(const std::string& name) override { return real_.HasLayer(name); }
  void PushLayer(const std::string& name) override { real_.PushLayer(name); }
  void ProcessMessages() override { real_.ProcessMessages(); }
  void UpdateLayers(float dt) override { real_.UpdateLayers(dt); }
  void DrawScreen() override {
    real_.DrawScreen();
    if (frames_++ == clickFrame_) {
      for (Platform::Event::Type type :
           {Platform::Event::Type::ButtonDown, Platform::Event::Type::ButtonUp}) {
        Platform::Event click = Platform::Event::Of(type);
        click.x = 400;
        click.y = 300;
        events_->Push(click);
      }
    }
    clock_->AdvanceSeconds(1.0 / 60.0);
  }
  bool SendWidgetMessage(const std::string& layer, const std::string& widget,
                         const std::string& message) override {
    return real_.SendWidgetMessage(layer, widget, message);
  }
  void DispatchMouseMove(int x, int y) override { real_.DispatchMouseMove(x, y); }
  void DispatchMouseDown(int x, int y) override { real_.DispatchMouseDown(x, y); }
  void DispatchMouseUp(int x, int y) override { real_.DispatchMouseUp(x, y); }
  void DispatchDoubleClick(int x, int y) override { real_.DispatchDoubleClick(x, y); }
  void DispatchKeyPress(int code) override { real_.DispatchKeyPress(code); }

 private:
  // Frames end without a real device; the widgets draw on the test's recording device.
  struct NoFrames : Engine::RenderHooks {
    void CreateDevice(Platform::GlSurface&) override {}
    void LogDriverInfo() override {}
    void BeginFrame(uint32_t, float) override {}
    void Present() override {}
    void Release() override {}
  };

  Engine::GuiHooks& real_ = GuiEngineHooks();
  NoFrames render_;
  Platform::ScriptedEventSource* events_ = nullptr;
  Platform::FakeClock* clock_ = nullptr;
  int clickFrame_ = -1;
  int frames_ = 0;
};

// The click goes the whole road of the start-up: window event, the application's mouse,
// the splash layer's widget, which cuts the standing picture short; a click during a fade
// changes nothing. Three pictures: the second fades out at 7 s, the third stands from 8 s.
TEST_F(LoadScreenTest, AClickDuringTheSplashLoopCutsTheStandingPictureShort) {
  InEmptyFolder folder;  // no branding pictures: each turn shows black, timed the same
  RegisterGuiFactories();
  RegisterScreenFactories();
  Platform::RecordedMessageBoxes boxes;
  Platform::SetMessageBoxes(&boxes);
  Files::WriteFileAtomically("KeyMap.xml", "<KeyMap/>");
  Files::WriteFileAtomically("Splashes.xml",
                             "<Layers><Layer name=\"Splashes\"><Controls>"
                             "<SplashesWidget name=\"Splashes\"/></Controls></Layer></Layers>");
  const int wanted = GetStartupSettings().splashPictureCount;
  GetStartupSettings().splashPictureCount = 3;

  SplashLoop loop;
  const int whole = loop.FramesWithClickAt(-1);
  // Three pictures and the load screen's fade: 11.5 s, and a frame more at each fade's end.
  EXPECT_NEAR(whole, 690, 10);
  EXPECT_EQ(loop.FramesWithClickAt(7 * 60 + 15), whole) << "a click during a fade is lost";
  // At 8.5 s: the third picture fades out at once instead of at 10.5 s.
  EXPECT_NEAR(loop.FramesWithClickAt(8 * 60 + 30), whole - 2 * 60, 3);

  GetStartupSettings().splashPictureCount = wanted;
  Platform::SetMessageBoxes(nullptr);
  std::remove("KeyMap.xml");
  std::remove("Splashes.xml");
}

TEST(ScreenFactories, LayerFilesMakeBothScreens) {
  RegisterScreenFactories();
  for (const char* type : {"LoadScreenWidget", "SplashesWidget"}) {
    TiXmlElement element(type);
    element.SetAttribute("name", "Screen");
    std::unique_ptr<Widget> widget = WidgetFactory::Create(element);
    ASSERT_NE(widget, nullptr) << type;
    EXPECT_EQ(widget->GetName(), "Screen");
  }
}

}  // namespace

// The splash pictures' timing, the load screen's bar and its click-to-start mode, on a
// recording render device.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "gameinfo/GameInfo.h"
#include "gui/LoadProgress.h"
#include "gui/WidgetFactory.h"
#include "kernel/Application.h"
#include "kernel/MessageManager.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/TempFolderTestSupport.h"
#include "render/RecordingRenderBackend.h"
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
  LoadScreenWidget screen("LoadScreen");
  EXPECT_FALSE(screen.MouseDown(Point(400, 300)));
  screen.AcceptMessage(Message("SetMode", "0"));
  EXPECT_EQ(screen.mode, 1);

  // At most one progress step per update, however long the update.
  screen.Update(0.5f);
  screen.Update(0.5f);
  EXPECT_EQ(LoadProgressCount(), 2);
  EXPECT_FALSE(screen.ShowsClickToStart());
  screen.MouseDown(Point(400, 300));
  EXPECT_FALSE(Core::GetMessageManager().HasMessages()) << "no start during the quick fill";

  for (int i = 0; i < 4; ++i) screen.Update(0.5f);  // the 2.5 s run out
  EXPECT_TRUE(screen.ShowsClickToStart());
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

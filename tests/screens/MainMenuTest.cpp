// The title screen over the recording device: its messages and fly-in with recording stand-ins
// for the book menu and the buttons, the interface zoom, the welcome lines, and the moving
// background pieces (wind pictures, the rays' colour table, specks, candle glows).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

#include "gui/FlowTestSupport.h"
#include "platform/Random.h"
#include "platform/TempFolderTestSupport.h"
#include "render/RenderTestSupport.h"
#include "render/ResourceManager.h"
#include "render/TextTestSupport.h"
#include "screens/MainMenu.h"
#include "screens/WindAnimation.h"

namespace {

using gui_test::Recorder;

constexpr const char* kLayers = R"(
  <Layer name="MainMenu"><Controls>
    <Recorder name="StartGame"/><Recorder name="Options"/><Recorder name="Hiscores"/>
    <Recorder name="Help"/><Recorder name="Intro"/><Recorder name="Exit"/>
    <Recorder name="FaerieTalk"/><Recorder name="ProfileButton"/>
  </Controls></Layer>
  <Layer name="BooksLayer"><Controls>
    <Recorder name="Books"/><Recorder name="1_LevelStart"/>
  </Controls></Layer>
  <Layer name="FaerieBlockFade"><Controls/></Layer>)";

class MainMenuTest : public gui_test::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    LoadLayers(kLayers);
    menu = std::make_unique<MainMenu>("zMenu");
    Posted();
    Journal().clear();
  }
  void TearDown() override {
    menu.reset();
    Random::SetOverride(nullptr);
    FlowFixture::TearDown();
  }
  // Frames of dt until the fly-in has posted "Start"; answers the time it took.
  float FlyIn(float dt) {
    float t = 0.0f;
    for (int frame = 0; frame < 1000; ++frame) {
      menu->Update(dt);
      t += dt;
      for (const std::string& m : Posted())
        if (m.rfind("Start:", 0) == 0) return t;
    }
    return -1.0f;
  }
  int Count(const std::string& line) {
    return int(std::count(Journal().begin(), Journal().end(), line));
  }

  std::unique_ptr<MainMenu> menu;
};

TEST(FlyInCurves, RestEndsAndFlash) {
  const FlyInCurves rest = FlyInCurves::At(0.0f);
  EXPECT_FLOAT_EQ(rest.a, 0.0f);
  EXPECT_FLOAT_EQ(rest.h, 0.0f);
  EXPECT_FLOAT_EQ(rest.q, 0.0f);
  EXPECT_FLOAT_EQ(rest.r, 0.0f);
  EXPECT_FLOAT_EQ(rest.e, 0.6f);
  EXPECT_FLOAT_EQ(rest.Flash(), 0.0f);
  const FlyInCurves end = FlyInCurves::At(1.0f);
  EXPECT_NEAR(end.a, 1.0f, 1e-5f);
  EXPECT_NEAR(end.e, 1.0f, 1e-5f);
  EXPECT_NEAR(end.Flash(), 0.0f, 1e-5f);
  // The flash peaks at 192 where a = 0.5: search s for it.
  float peak = 0.0f, peakA = 0.0f;
  for (int k = 0; k <= 1000; ++k) {
    const FlyInCurves c = FlyInCurves::At(k / 1000.0f);
    if (c.Flash() > peak) peak = c.Flash(), peakA = c.a;
  }
  EXPECT_EQ(int(192.0f * peak + 0.5f), 192);
  EXPECT_NEAR(peakA, 0.5f, 0.01f);
}

TEST_F(MainMenuTest, StartRunsOneFlyInThenPostsStartEveryFrameUntilStopped) {
  ASSERT_TRUE(GetGameInfo().AddNewPlayer("Tester"));
  GetGameInfo().setActivePlayer("Tester");
  menu->AcceptMessage(Message("Start"));
  menu->AcceptMessage(Message("Start"));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"PushBlockLayer::0"}));
  EXPECT_EQ(GetGameInfo().getSavedInfo(), 2);
  EXPECT_NEAR(FlyIn(0.01f), 1.0f / 0.85f, 0.011f);
  EXPECT_FLOAT_EQ(menu->startPhase, 1.0f);
  EXPECT_FLOAT_EQ(menu->rayScale, 1.0f);
  for (int frame = 0; frame < 3; ++frame) {
    menu->Update(0.016f);
    EXPECT_EQ(Posted(), (std::vector<std::string>{"Start::0"})) << frame;
  }
  menu->AcceptMessage(Message("StopStarting"));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"PopBlockLayer::0"}));
  menu->Update(0.016f);
  EXPECT_TRUE(Posted().empty());
  // A new start begins from 0 again.
  menu->AcceptMessage(Message("Start"));
  EXPECT_TRUE(menu->starting);
  EXPECT_FLOAT_EQ(menu->startPhase, 0.0f);
}

TEST_F(MainMenuTest, FlyInDrawsTheBookMenuBehindAndWhitensItWhileHIsBelowOne) {
  // Before "Init" nothing of the layers is drawn or sent to, even during a fly-in.
  menu->AcceptMessage(Message("Start"));
  menu->Draw();
  EXPECT_EQ(Count("Books.Draw:"), 0);
  EXPECT_EQ(Count("StartGame.draw"), 0);

  menu->AcceptMessage(Message("Init"));
  EXPECT_EQ(menu->interfaceWidgets.size(), 6u);
  Journal().clear();
  menu->Draw();
  EXPECT_EQ(Count("Books.Draw:"), 1);
  EXPECT_EQ(Count("Books.SetWhiteScreen:"), 1);
  EXPECT_EQ(Count("1_LevelStart.draw"), 1);
  // h reaches 1 halfway through the eased progress: no more whitening afterwards.
  while (FlyInCurves::At(menu->startPhase).h < 1.0f) menu->Update(0.01f);
  Journal().clear();
  menu->Draw();
  EXPECT_EQ(Count("Books.Draw:"), 1);
  EXPECT_EQ(Count("Books.SetWhiteScreen:"), 0);
  // At rest the book menu behind is not drawn at all.
  menu->AcceptMessage(Message("StopStarting"));
  Journal().clear();
  menu->Draw();
  EXPECT_EQ(Count("Books.Draw:"), 0);
  EXPECT_EQ(Count("1_LevelStart.draw"), 0);
}

TEST_F(MainMenuTest, InitSeatsTheFairyAndDrawsTheButtonsItKeepsFromTheLayer) {
  menu->AcceptMessage(Message("Init"));
  EXPECT_EQ(faerie.calls, (std::vector<std::string>{
                              "ClearJobs()", "AddPlayJob(001 Siting  02,-1)", "NextJob()",
                              "EnableWingSound(0)", "Show(1,0)"}));
  EXPECT_FALSE(faerie.Wand());
  EXPECT_FLOAT_EQ(faerie.GetPosition().x, 330.0f);
  EXPECT_FLOAT_EQ(faerie.GetPosition().y, 92.0f);
  // The layer must not draw the buttons a second time.
  for (const char* name : {"StartGame", "Exit", "FaerieTalk", "ProfileButton"})
    EXPECT_FALSE(GetWidget("MainMenu", name)->visible) << name;
  Journal().clear();
  menu->Draw();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"StartGame.draw", "Options.draw",
                                                 "Hiscores.draw", "Help.draw", "Intro.draw",
                                                 "Exit.draw", "FaerieTalk.draw",
                                                 "ProfileButton.draw"}));
  for (const char* name : {"StartGame", "FaerieTalk"})
    EXPECT_FALSE(GetWidget("MainMenu", name)->visible) << name;
}

TEST_F(MainMenuTest, PreparedFontsOfTheWelcomeLineAreResidentBeforeTheFirstFrame) {
  // Fonts read only their size at load: their pictures are read when first drawn.
  const temp_test::TempFolder folder("mainmenu_fonts");
  const std::string picture = folder.Path() + "/glyphs.tga";
  render_test::WriteBytes(picture, render_test::TgaFile(render_test::Flat(32, 16, 9, 9, 9), 32));
  std::vector<std::shared_ptr<Texture>> glyphs;
  for (const char* name : {"AntiquaBold14", "Windsor_20"}) {
    glyphs.push_back(std::make_shared<Texture>());
    glyphs.back()->sourcePath = picture;
    DeviceFont font = text_test::SmallFont();
    font.glyphTexture = glyphs.back();
    device.fontMap.Register(name, font);
  }
  ResourceManager& resources = GetResourceManager();
  menu->AcceptMessage(Message("PrepareFonts"));
  ASSERT_TRUE(resources.HasPreparedUploads());
  for (int frame = 0; frame < 1000 && resources.HasPreparedUploads(); ++frame) {
    resources.WaitForPreparedDecodes();
    resources.UploadPrepared(12.0);
  }
  for (const auto& texture : glyphs) EXPECT_TRUE(texture->IsUploaded());
}

TEST_F(MainMenuTest, MissingWidgetsAreReportedOnceAndSkipped) {
  GetLayer("MainMenu")->RemoveWidget("Help");
  GetLayer("BooksLayer")->RemoveWidget("Books");
  menu->AcceptMessage(Message("Init"));
  menu->AcceptMessage(Message("Init"));
  EXPECT_EQ(menu->interfaceWidgets.size(), 5u);
  EXPECT_EQ(menu->booksWidget, nullptr);
  menu->AcceptMessage(Message("Start"));
  menu->Update(0.1f);
  menu->Draw();  // no book menu to draw: nothing to reach
  EXPECT_EQ(Count("1_LevelStart.draw"), 1);
}

TEST_F(MainMenuTest, InterfaceZoomHidesInTwoSecondsAndShowsUnderABlockLayer) {
  menu->AcceptMessage(Message("Init"));
  Core::GetScreen().pushLayer(GetLayer("MainMenu"));
  menu->AcceptMessage(Message("HideInterface"));
  for (int frame = 0; frame < 199; ++frame) menu->Update(0.01f);
  EXPECT_GT(menu->interfaceShown, 0.0f);
  for (int frame = 0; frame < 100; ++frame) menu->Update(0.01f);
  EXPECT_FLOAT_EQ(menu->interfaceShown, 0.0f);
  EXPECT_FLOAT_EQ(menu->interfaceSpeed, 0.0f);
  // The background leaves the hidden group out; the menu's own drawing keeps it (zoomed).
  Journal().clear();
  menu->DrawBackground();
  EXPECT_EQ(Count("StartGame.draw"), 0);
  menu->Draw();
  EXPECT_EQ(Count("StartGame.draw"), 1);

  menu->AcceptMessage(Message("ShowInterface"));
  EXPECT_EQ(Core::GetScreen().GetCurrentLayerName(), "FaerieBlockFade");
  int frames = 0;
  while (Core::GetScreen().GetCurrentLayerName() == "FaerieBlockFade" && frames < 200) {
    menu->Update(0.01f);
    ++frames;
  }
  EXPECT_NEAR(frames * 0.01f, 1.0f / 1.5f, 0.011f);
  EXPECT_EQ(Core::GetScreen().GetCurrentLayerName(), "MainMenu");
  EXPECT_FLOAT_EQ(menu->interfaceShown, 1.0f);
  for (int frame = 0; frame < 10; ++frame) menu->Update(0.01f);
  EXPECT_EQ(Core::GetScreen().GetCurrentLayerName(), "MainMenu");  // popped once only
}

TEST_F(MainMenuTest, WelcomeLineFollowsTheActivePlayersWelcomeBack) {
  menu->AcceptMessage(Message("Init"));
  EXPECT_STREQ(menu->WelcomeLine(), "");
  Journal().clear();
  faerie.calls.clear();
  menu->Draw();
  // No player: no lines, but the fairy and both buttons.
  EXPECT_EQ(Count("FaerieTalk.draw"), 1);
  EXPECT_EQ(Count("ProfileButton.draw"), 1);
  EXPECT_EQ(std::count(faerie.calls.begin(), faerie.calls.end(), "Draw()"), 1);

  GameInfo& info = GetGameInfo();
  ASSERT_TRUE(info.AddNewPlayer("Tester"));
  info.setActivePlayer("Tester");
  struct Case {
    const char* value;
    const char* line;
  } cases[] = {{"1", "WelcomeBackPlayer"},  {"true", "WelcomeBackPlayer"},
               {"false", "WelcomePlayer"},  {"0", "WelcomePlayer"},
               {"TRUE", "WelcomePlayer"},   {"", "WelcomePlayer"}};
  for (const Case& c : cases) {
    info.ActivePlayer()->variables.setString("WelcomeBack", c.value);
    EXPECT_STREQ(menu->WelcomeLine(), c.line) << c.value;
  }
}

TEST_F(MainMenuTest, IdleGestureAndRealmEffectComeWhenTheirTimersRunOut) {
  menu->AcceptMessage(Message("Init"));
  faerie.calls.clear();
  menu->idleTimer = 0.005f;
  menu->realmTimer = 0.005f;
  Random::SetOverride([] { return 7; });  // odd: the second gesture; index 0: earth
  menu->Update(0.01f);
  EXPECT_EQ(faerie.calls, (std::vector<std::string>{"EnableWingSound(0)",
                                                    "AddPlayJob(001 Siting  add2  01,1)",
                                                    "AddPlayJob(001 Siting  02,-1)",
                                                    "NextJob()"}));
  EXPECT_GE(menu->idleTimer, 10.0f);
  EXPECT_LE(menu->idleTimer, 20.0f);
  EXPECT_GE(menu->realmTimer, 10.0f);
  Random::SetOverride([] { return 8; });
  faerie.calls.clear();
  menu->idleTimer = 0.005f;
  menu->Update(0.01f);
  ASSERT_GE(faerie.calls.size(), 2u);
  EXPECT_EQ(faerie.calls[1], "AddPlayJob(001 Siting   add   01  1,1)");
}

// ---------------------------------------------------------------- wind pictures

class WindAnimationTest : public gui_test::ControlsFixture {
 protected:
  void Load(const std::string& xml) {
    document.Clear();
    document.Parse(xml.c_str());
    animation.LoadElement(*document.RootElement());
  }
  // The ladder's quads as drawn: their count and every vertex's place.
  std::vector<DrawVertex> Drawn() {
    Vertices();
    animation.Draw();
    return Vertices();
  }

  WindAnimation animation;
};

constexpr const char* kWinds = R"(<Root>
  <Winds>
    <Wind name="Still"><Force x="0" y="0"/><Force/><Force/></Wind>
    <Wind name="Push"><Force x="10" y="0"/><Force/><Force y="4"/></Wind>
    <Wind name="Push"><Force x="-99" y="-99"/><Force/></Wind>
  </Winds>
</Root>)";

TEST_F(WindAnimationTest, WindsRepeatMissingValuesAndTheFirstOfANameCounts) {
  Load(kWinds);
  ASSERT_EQ(animation.Winds().size(), 2u);
  const Wind& push = animation.Winds().at("Push");
  // Three forces, closed: the first key once more.
  ASSERT_EQ(push.xCurve.Keys().size(), 4u);
  EXPECT_FLOAT_EQ(push.xCurve.Keys()[1].value, 10.0f);
  EXPECT_FLOAT_EQ(push.xCurve.Keys()[2].value, 10.0f);
  EXPECT_FLOAT_EQ(push.yCurve.Keys()[2].value, 4.0f);
  float wx, wy;
  push.At(0.0f, wx, wy);
  EXPECT_FLOAT_EQ(wx, 10.0f);
  EXPECT_FLOAT_EQ(wy, 0.0f);
}

TEST_F(WindAnimationTest, LaddersDrawWholeRungsAndStillWindsOrZeroWeightsKeepVerticesInPlace) {
  AddTexture("cloth", 64, 100);
  std::string xml = std::string(kWinds).substr(0, std::string(kWinds).size() - 7) + "<Pictures>";
  // 2, 4, 5 and 6 vertices: 0, 1, 1 and 2 quads.
  for (int n : {2, 4, 5, 6}) {
    xml += R"(<Picture x="100" y="50" wind="Still" texture="#cloth">)";
    for (int k = 0; k < n; ++k)
      xml += "<Vertex x=\"" + std::to_string(k % 2 * 64) + "\" y=\"" +
             std::to_string(100 - k / 2 * 50) + "\" w=\"1\"/>";
    xml += "</Picture>";
  }
  xml += R"(<Picture x="0" y="0" wind="Push" texture="#cloth">
      <Vertex x="0" y="64" w="0"/><Vertex x="64" y="64" w="0"/>
      <Vertex x="0" y="0" w="0.5"/><Vertex x="64" y="0" w="0.5"/></Picture>
    <Picture x="0" y="0" wind="Nowhere" texture="#cloth">
      <Vertex x="0" y="64" w="1"/><Vertex x="64" y="64" w="1"/>
      <Vertex x="0" y="0" w="1"/><Vertex x="64" y="0" w="1"/></Picture>
    <Picture x="0" y="0"><Vertex x="0" y="0" w="1"/></Picture>
  </Pictures></Root>)";
  Load(xml);
  std::vector<WindPicture>& pictures = animation.Pictures();
  ASSERT_EQ(pictures.size(), 6u);  // the picture without a texture is left out
  EXPECT_EQ(pictures[0].QuadCount(), 0);
  EXPECT_EQ(pictures[1].QuadCount(), 1);
  EXPECT_EQ(pictures[2].QuadCount(), 1);
  EXPECT_EQ(pictures[3].QuadCount(), 2);
  EXPECT_EQ(pictures[5].wind, nullptr);
  // u and v from the power-of-two size (64 x 128).
  EXPECT_FLOAT_EQ(pictures[1].vertices[2].v, 50.0f / 128.0f);

  const std::vector<DrawVertex> drawn = Drawn();
  EXPECT_EQ(drawn.size(), size_t(4 * (0 + 1 + 1 + 2 + 1 + 1)));
  // The still wind: every vertex where the file put it, moved by the picture's place.
  EXPECT_FLOAT_EQ(drawn[0].x, 100.0f);
  EXPECT_FLOAT_EQ(drawn[0].y, 150.0f);
  // The push of (10, 0) at phase 0 moves only the weighted rung, by half.
  const DrawVertex* pushed = &drawn[4 * 4];
  EXPECT_FLOAT_EQ(pushed[0].x, 0.0f);
  EXPECT_FLOAT_EQ(pushed[2].x, 5.0f);
  EXPECT_FLOAT_EQ(pushed[3].x, 69.0f);
}

TEST_F(WindAnimationTest, PhaseWrapsAtTheWindScaleAndBendWobbles) {
  AddTexture("cloth", 64, 64);
  Load(std::string(kWinds).substr(0, std::string(kWinds).size() - 7) + R"(<Pictures>
      <Picture x="0" y="0" windscale="0.5" bend="1" wind="Still" texture="#cloth">
        <Vertex x="0" y="64" w="0"/><Vertex x="64" y="64" w="0"/>
        <Vertex x="0" y="0" w="2"/><Vertex x="64" y="0" w="2"/></Picture>
    </Pictures></Root>)");
  WindPicture& picture = animation.Pictures()[0];
  animation.Update(1.5f);
  EXPECT_FLOAT_EQ(picture.phase, 0.75f);
  animation.Update(0.5f);  // 1.0 stays; a cycle lasts 2 s
  EXPECT_FLOAT_EQ(picture.phase, 1.0f);
  animation.Update(0.5f);
  EXPECT_NEAR(picture.phase, 0.25f, 1e-6f);
  // Bent, at a known phase: x + (0 + 0.5 sin(125.6 p + x)) w, y + (0 + 0.5 cos(62.8 p + y)) w.
  float px, py;
  picture.Place(picture.vertices[3], 0.0f, 0.0f, px, py);
  EXPECT_NEAR(px, 64.0f + std::sin(125.6f * 0.25f + 64.0f), 1e-4f);
  EXPECT_NEAR(py, 0.0f + std::cos(62.8f * 0.25f), 1e-4f);
  picture.Place(picture.vertices[0], 0.0f, 0.0f, px, py);
  EXPECT_FLOAT_EQ(px, 0.0f);
  EXPECT_FLOAT_EQ(py, 64.0f);
}

// ---------------------------------------------------------------- rays, specks, glows

TEST_F(MainMenuTest, ColourTableKeepsThePicturesOwnColoursAndClampsItsIndices) {
  // 256 x 256 BGRA rows from the bottom: the picture's top-left pixel red, bottom-right blue.
  std::vector<uint8_t> pixels(256 * 256 * 4, 0);
  auto at = [&](int x, int rowFromTop) { return &pixels[(size_t(255 - rowFromTop) * 256 + x) * 4]; };
  at(0, 0)[2] = 200;    // red of column 0, row 0
  at(255, 255)[0] = 90;  // blue of column 255, row 255
  menu->FillCentreColours(pixels.data(), 256, 256, 256);
  EXPECT_EQ(menu->CentreColour(-256, -256)[0], 200);
  EXPECT_EQ(menu->CentreColour(300, 300)[2], 90);
  // Rays reach R = 170 at most: every direction stays inside the table.
  for (int a = 0; a < 360; a += 15) {
    const int X = int(170 * std::cos(a * 0.01745328f)), Y = int(170 * std::sin(a * 0.01745328f));
    const uint8_t* entry = menu->CentreColour(X, Y);
    EXPECT_GE(entry, menu->centreColours.data());
    EXPECT_LT(entry, menu->centreColours.data() + menu->centreColours.size());
  }
  // Another size is reported and read only where it overlaps the table.
  ResetShownErrorReports();
  std::vector<uint8_t> small(16 * 8 * 4, 255);
  menu->FillCentreColours(small.data(), 16, 8, 16);
  EXPECT_EQ(menu->CentreColour(-256, -256)[1], 255);
  EXPECT_EQ(menu->CentreColour(0, 0)[1], 0);
}

TEST_F(MainMenuTest, MotesBoostTheirDepthOnlyDuringTheFlyIn) {
  ASSERT_EQ(menu->motes.size(), 200u);
  for (const MenuMote& mote : menu->motes) {
    EXPECT_EQ(mote.xPath.Keys().size(), 12u);
    EXPECT_EQ(mote.depthPath.Keys().size(), 7u);
  }
  MenuMote& mote = menu->motes[0];
  mote.life = 0.0f;
  mote.lifeSpeed = 0.0f;
  menu->UpdateMotes(0.1f);
  const float calm = mote.depth;
  EXPECT_FLOAT_EQ(mote.boost, 0.0f);
  menu->AcceptMessage(Message("Start"));
  for (int k = 0; k < 200; ++k) menu->UpdateMotes(0.01f);
  EXPECT_FLOAT_EQ(mote.boost, 1.0f);
  EXPECT_NEAR(mote.depth - mote.depthPath.getGlobalFrame(mote.pathPhase), 6.0f, 1e-4f);
  EXPECT_GT(mote.depth, calm + 5.0f);
  // A mote whose life runs out is born again elsewhere in a new colour, its depth loop kept.
  const size_t depthKeys = mote.depthPath.Keys().size();
  mote.life = 0.999f;
  mote.lifeSpeed = 1.0f;
  menu->UpdateMotes(0.01f);
  EXPECT_FLOAT_EQ(mote.life, 0.0f);
  EXPECT_GE(mote.lifeSpeed, 0.4f);
  EXPECT_LE(mote.lifeSpeed, 0.75f);
  EXPECT_GE(mote.colour.r, 64);
  EXPECT_EQ(mote.depthPath.Keys().size(), depthKeys);
}

TEST(CandleGlowTest, CurvesChainFrom128) {
  CandleGlow glow;
  glow.Reset();
  EXPECT_FLOAT_EQ(glow.alphaCurve.Keys().front().value, 128.0f);
  const size_t n = glow.alphaCurve.Keys().size();
  EXPECT_GE(n, 6u);
  EXPECT_LE(n, 8u);
  const float last = glow.alphaCurve.getGlobalFrame(1.0f);
  glow.Update(1.0f);  // half the 2 s curve
  EXPECT_FLOAT_EQ(glow.phase, 0.5f);
  glow.Update(1.0f);  // the curve ends: a new one from where this one stopped
  EXPECT_FLOAT_EQ(glow.phase, 0.0f);
  EXPECT_FLOAT_EQ(glow.alphaCurve.Keys().front().value, last);
  EXPECT_GE(glow.Alpha(), 0);
  EXPECT_LE(glow.Alpha(), 255);
}

}  // namespace

// The help screen: its page table and cross-fades, the light factor, page 1's key counter,
// the cycling pictures, the page effects, the field's bonus pictures, the resource gating,
// and the shipped pages' texts on their panels.
#include <gtest/gtest.h>

#include <algorithm>

#include "SideScreensTestSupport.h"
#include "gameinfo/GameInfo.h"
#include "gui/GuiTextures.h"
#include "gui/Screen.h"
#include "kernel/Xml.h"
#include "platform/Files.h"
#include "render/BitmapFont.h"
#include "render/Effects.h"
#include "render/FormattedText.h"
#include "render/ParticleEffect.h"
#include "render/RenderTestSupport.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"
#include "screens/Help.h"

namespace {

using gui_test::Recorder;

// Builds the help screen from a five-page element, over three loaded texts and 32 x 32 pictures
// for every name the screen looks up. The game's own particle files are loaded, so that the page
// effects resolve.
class HelpTest : public side_test::SideFixture {
 protected:
  void SetUp() override {
    SideFixture::SetUp();
    // Loads two captions and one text. "Nowhere" is never loaded, which lets page 0 show that a
    // missing text is dropped.
    LoadTexts(R"(<string id="Cap0">Books</string><string id="Cap3">Differences</string>
                 <text id="T0"><string font="small">Read me</string></text>)");
    AddTexture("HelpPageBooks", 64, 64);
    for (const char* name : {"HelpBack2", "HelpBack3", "HelpPiece", "HelpArrow", "HelpDirect",
                             "HelpLight", "HelpLight2", "HelpBook", "HelpShadow", "HelpKey",
                             "HelpAura", "HelpPicture1", "HelpPicture2", "HelpPicture3",
                             "HelpKey1", "HelpKey2", "HelpKey3", "HelpKey4", "HelpKey5",
                             "HelpCursor", "HelpGreenLight", "HelpCheck", "ReceiversSymbols"})
      AddTexture(name, 32, 32);
    // The page effects as the game defines them.
    ParticleLibrary& library = GetParticleLibrary();
    // Loads both the field and the general particle and effect files, since the page effects come
    // from both.
    const std::string data = GLIMMER_SOURCE_DATA_DIR;
    library.LoadParticles(data + "/FieldParticles.xml");
    library.LoadEffects(data + "/FieldEffects.xml");
    library.LoadParticles(data + "/Particles.xml");
    library.LoadEffects(data + "/Effects.xml");
    // Page 0 holds one picture at (10, 20), the text T0 at x 5 with no y, the missing text and two
    // captions. Pages 1 and 2 are empty. The fifth page lies beyond the four pages kept.
    help = Make<Help>(R"(<Help name="H">
        <page><texture name="#HelpPageBooks" x="10" y="20"/><text name="T0" x="5"/>
              <text name="Nowhere"/><caption name="Cap0"/><caption name="Cap3"/></page>
        <page/><page/><page><caption name="Cap3"/></page><page><caption name="Cap0"/></page>
      </Help>)");
    ASSERT_TRUE(help);
  }
  std::unique_ptr<Help> help;
};

TEST_F(HelpTest, PagesComeFromTheElementAndAFifthIsIgnored) {
  const HelpPage& first = help->pages[0];
  ASSERT_EQ(first.pictures.size(), 1u);
  EXPECT_EQ(first.pictures[0].x, 10);
  EXPECT_EQ(first.pictures[0].y, 20);
  ASSERT_EQ(first.texts.size(), 1u);  // the missing text is skipped
  EXPECT_EQ(first.texts[0].x, 5);
  // A text without y is placed at y 0.
  EXPECT_EQ(first.texts[0].y, 0);
  // Only the first caption counts; Cap3 on page 0 is dropped.
  EXPECT_EQ(first.caption, "Books");  // the first caption only
  EXPECT_EQ(help->pages[3].caption, "Differences");
  EXPECT_TRUE(help->pages[1].caption.empty());
}

TEST_F(HelpTest, PageTableWrapsBothWaysAndSetPageDoesNotFade) {
  EXPECT_EQ(help->currentPage, 0);
  EXPECT_FLOAT_EQ(help->transition, 1.0f);
  // From page 0, PrevPage wraps to 3 and starts a cross-fade from 0 with page 0 as the page faded
  // from.
  help->AcceptMessage(Message("PrevPage"));
  EXPECT_EQ(help->currentPage, 3);
  EXPECT_EQ(help->previousPage, 0);
  EXPECT_FLOAT_EQ(help->transition, 0.0f);
  // A quarter second brings the fade to 1.
  help->Update(0.25f);
  EXPECT_FLOAT_EQ(help->transition, 1.0f);
  help->AcceptMessage(Message("NextPage"));
  EXPECT_EQ(help->currentPage, 0);
  EXPECT_EQ(help->previousPage, 3);
  // A second change during the fade restarts it from the page current then.
  help->Update(0.1f);
  help->AcceptMessage(Message("NextPage"));
  EXPECT_EQ(help->currentPage, 1);
  EXPECT_EQ(help->previousPage, 0);
  EXPECT_FLOAT_EQ(help->transition, 0.0f);
  // SetPage jumps without a fade: the previous page is set to the new one and transition is 1.
  help->AcceptMessage(Message("SetPage", 2));
  EXPECT_EQ(help->currentPage, 2);
  EXPECT_EQ(help->previousPage, 2);
  EXPECT_FLOAT_EQ(help->transition, 1.0f);
  // Out of range: ignored.
  for (int page : {-1, 4, 100}) {
    help->AcceptMessage(Message("SetPage", page));
    EXPECT_EQ(help->currentPage, 2) << page;
  }
  for (int page = 0; page < 4; ++page) {
    help->AcceptMessage(Message("SetPage", page));
    // Empties the draw record, so the check sees only this page's draws.
    Draws();
    help->Draw();
    EXPECT_FALSE(Draws().empty()) << page;
  }
}

TEST(HelpLights, LightFactorAtItsBoundaries) {
  const struct {
    float phase;
    int i;
    float expected;
  } rows[] = {{0.0f, 0, 1.0f},  {0.15f, 0, 0.5f}, {0.3f, 0, 0.0f},  {1.1f, 1, 1.0f},
              {1.25f, 1, 0.5f}, {1.4f, 1, 0.0f},  {3.3f, 3, 1.0f},  {3.6f, 3, 0.0f},
              {4.4f, 2, 0.0f},  {4.55f, 2, 0.5f}, {4.7f, 2, 1.0f},  {4.9f, 0, 1.0f},
              {1.0f, 3, 1.0f}};
  for (const auto& row : rows)
    EXPECT_NEAR(Help::LightFactor(row.phase, row.i), row.expected, 1e-4f)
        << row.phase << " " << row.i;
}

TEST(HelpKeys, CounterPartsAcrossTheCycle) {
  using Parts = std::vector<std::pair<std::string, float>>;
  // Flattens the counter into (digits, alpha) pairs, so whole rows can be compared.
  auto parts = [](float p) {
    Parts out;
    for (const Help::CounterPart& part : Help::CounterParts(p)) out.push_back({part.digits, part.alpha});
    return out;
  };
  // Sizes must match first. Each alpha is then checked to 1e-4, and any failure is tagged with the
  // phase.
  auto expect = [](const Parts& got, const Parts& want, float p) {
    ASSERT_EQ(got.size(), want.size()) << p;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, want[i].first) << p;
      EXPECT_NEAR(got[i].second, want[i].second, 1e-4f) << p;
    }
  };
  // An empty digit string is the tick. Going by the rows, the count runs from 5 down to 1, then
  // the tick shows, then the count starts again at 5.
  expect(parts(0.25f), {{"4", 0.0f}, {"5", 1.0f}}, 0.25f);   // nothing taken yet
  expect(parts(0.75f), {{"4", 0.5f}, {"5", 0.5f}}, 0.75f);   // "5" fading into "4"
  expect(parts(4.75f), {{"", 0.5f}, {"1", 0.5f}}, 4.75f);    // "1" fading into the tick
  expect(parts(5.5f), {{"-1", 0.0f}, {"", 1.0f}}, 5.5f);     // the tick alone
  expect(parts(6.5f), {{"", 0.5f}, {"5", 0.5f}}, 6.5f);      // the tick fading into "5"
}

TEST_F(HelpTest, TheFirstUpdateMovesPageZeroToItsSecondPicture) {
  EXPECT_EQ(help->pictureIndex, 0);
  // The first update moves straight on to picture 1 and waits 2 s.
  help->Update(0.016f);
  EXPECT_EQ(help->pictureIndex, 1);
  EXPECT_FLOAT_EQ(help->pictureCountdown, 2.0f);
  help->Update(1.99f);
  EXPECT_EQ(help->pictureIndex, 1);
  // 1.99 + 0.02 passes 2 s, so the index moves to 2; a further 2.01 s wraps it back to 0.
  help->Update(0.02f);
  EXPECT_EQ(help->pictureIndex, 2);
  help->Update(2.01f);
  EXPECT_EQ(help->pictureIndex, 0);
}

// Every emitter of a finished effect ends (or never starts).
bool Finished(const ParticleEffect& effect) {
  // An emitter still counts as running unless it is done or already ending.
  for (const ParticleEmitter& emitter : effect.emitters)
    if (!emitter.done && !emitter.ending) return false;
  // An effect without emitters never counts as finished.
  return !effect.emitters.empty();
}

TEST_F(HelpTest, PageEffectsAreRenewedPerPage) {
  ParticleEffect* glow = help->BookGlow0();
  ASSERT_NE(glow, nullptr);  // page 0 at construction
  EXPECT_EQ(help->TipA(), nullptr);
  // Leaving page 0 sets its glow ending rather than dropping it at once. Page 3 makes two tips, at
  // x 336 and 152.
  help->AcceptMessage(Message("SetPage", 3));
  EXPECT_TRUE(Finished(*glow));
  EXPECT_EQ(help->BookGlow0(), nullptr);
  ASSERT_NE(help->TipA(), nullptr);
  ASSERT_NE(help->TipB(), nullptr);
  EXPECT_FLOAT_EQ(help->TipA()->x, 336.0f);
  EXPECT_FLOAT_EQ(help->TipB()->x, 152.0f);
  ParticleEffect* tip = help->TipA();
  // From 3, NextPage wraps to page 0: the tips end and a new book glow starts.
  help->AcceptMessage(Message("NextPage"));
  EXPECT_TRUE(Finished(*tip));
  EXPECT_EQ(help->TipA(), nullptr);
  EXPECT_NE(help->BookGlow0(), nullptr);
  help->AcceptMessage(Message("NextPage"));
  EXPECT_NE(help->BookGlow1(), nullptr);
  EXPECT_EQ(help->BookGlow0(), nullptr);
  // Page 2 has neither glow.
  help->AcceptMessage(Message("NextPage"));
  EXPECT_EQ(help->BookGlow1(), nullptr);
}

TEST_F(HelpTest, PageTwoDrawsTheFieldsBonusesOnlyAfterInit) {
  help->AcceptMessage(Message("SetPage", 2));
  help->Update(0.5f);
  // Before "Init" the screen has no field, so this draw asks for no bonuses.
  help->Draw();  // before "Init": no field, no bonus pictures
  LoadLayers(R"(<Layer name="GameLayer"><Controls><Recorder name="GameField"/></Controls></Layer>)");
  help->AcceptMessage(Message("Init"));
  ASSERT_NE(help->Field(), nullptr);
  std::vector<std::pair<int, float>> bonuses;
  // Records each bonus request's number and its "timer" variable; -1 marks a request that has no
  // timer.
  static_cast<Recorder*>(help->Field())->onMessage = [&](const Message& m) {
    const float* timer = std::get_if<float>(m.getVariables().Find("timer"));
    bonuses.push_back({m.getIntegerParam(), timer ? *timer : -1.0f});
  };
  Journal().clear();
  help->Draw();
  // Page 2 asks the field for three bonuses, in the order 0, 3, 2, each with timer 0.5.
  EXPECT_EQ(Journal(), (std::vector<std::string>(3, "GameField.DrawBonus:")));
  EXPECT_EQ(bonuses, (std::vector<std::pair<int, float>>{{0, 0.5f}, {3, 0.5f}, {2, 0.5f}}));
  // Other pages leave the field alone.
  help->AcceptMessage(Message("SetPage", 1));
  Journal().clear();
  help->Draw();
  EXPECT_TRUE(Journal().empty());
}

TEST_F(HelpTest, UploadAndReleaseOnlyWhileTheGameIsTheScreen) {
  const std::string picture = folder + "/symbols.tga";
  // An 8 x 8 flat-colour 32-bit TGA, listed below with upload off, so that only the screen's own
  // Upload can bring it in.
  render_test::WriteBytes(picture, render_test::TgaFile(render_test::Flat(8, 8, 1, 2, 3), 32));
  TiXmlDocument list;
  list.Parse(("<Resources><Textures2D><texture2D id=\"ReceiversSymbols\" path=\"" + picture +
              "\" upload=\"false\"/></Textures2D></Resources>").c_str());
  ResourceManager& resources = GetResourceManager();
  resources.LoadElement(list.RootElement());
  Texture2D* symbols = resources.FindTexture2D("ReceiversSymbols");
  ASSERT_NE(symbols, nullptr);
  ASSERT_FALSE(symbols->IsUploaded());
  help->AcceptMessage(Message("Upload"));
  // While the game is not the current screen, Upload does nothing.
  EXPECT_FALSE(symbols->IsUploaded());
  LoadLayers(R"(<Layer name="GameLayer"><Controls/></Layer>)");
  Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer("GameLayer"));
  ASSERT_EQ(GetGameInfo().getCurrentScreen(), "Game");
  // With GameLayer pushed the current screen is "Game", and Upload now uploads the picture.
  help->AcceptMessage(Message("Upload"));
  EXPECT_TRUE(symbols->IsUploaded());
  Core::GetScreen().Reset();
  // After the reset the game is no longer the screen, so Release leaves the picture uploaded.
  help->AcceptMessage(Message("Release"));
  EXPECT_TRUE(symbols->IsUploaded());
  Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer("GameLayer"));
  help->AcceptMessage(Message("Release"));
  EXPECT_FALSE(symbols->IsUploaded());
  // Releases the picture so later tests start without it.
  resources.ReleaseAll();
}


// The shipped help: every page sets its text on a panel. Laid out in the game's font, each
// text lies inside a picture drawn beneath it on its page (the screen's own panel or one of
// the page's pictures), so that no light letters stand straight on the study behind.
class ShippedHelp : public side_test::SideFixture {};

TEST_F(ShippedHelp, EveryPageSetsItsTextOnAPanel) {
  const std::string before = Files::CurrentFolder();
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  // Saves the fixture's fonts. Only the game's three fonts are registered for the layout, and the
  // saved set is put back at the end.
  const FontMap fonts = device.fontMap;
  device.fontMap.Clear();
  for (const char* font : {"Windsor_20", "Windsor_22", "Windsor36"})
    device.RegisterFont(BitmapFont(font, false, 1.0f));
  Core::GetGUIManager().LoadText("SideScreensTexts.xml");
  GetResourceManager().Load("SideScreensResource.xml");
  SetGuiTextureFinder(nullptr);  // the pictures as the game has them
  TiXmlDocument layers;
  ASSERT_TRUE(LoadXmlFile(layers, "Layers\\SideScreens.xml"));
  const TiXmlElement* shipped = ShippedControl(layers, "Help");
  ASSERT_NE(shipped, nullptr);
  // The screen as the shipped layer file defines it, so that the pages and their positions are the
  // game's own.
  Help help("H", *shipped);

  for (int page = 0; page < Help::kPages; ++page) {
    // The panels: the pictures this page draws, each where its draw puts its lower-left
    // corner, at its picture's size.
    std::vector<Texture2D*> candidates = {GetResourceManager().FindTexture2D("HelpBack2"),
                                          GetResourceManager().FindTexture2D("HelpBack3")};
    for (const HelpPage::Picture& picture : help.pages[size_t(page)].pictures)
      candidates.push_back(picture.texture.texture);
    help.AcceptMessage(Message("SetPage", page));
    Draws();
    help.Draw();
    std::vector<IntRect> panels;
    for (const auto& draw : Draws()) {
      for (Texture2D* picture : candidates) {
        // A draw belongs to a candidate only when its device texture matches that candidate;
        // unloaded pictures and empty draws are skipped.
        if (!picture || draw.vertices.empty() || draw.texture != picture->deviceTexture) continue;
        // Starts at the screen's far corner and keeps the smallest world x and y, which gives the
        // lower-left corner of the draw.
        float left = 800.0f, bottom = 600.0f;
        for (size_t v = 0; v < draw.vertices.size(); ++v) {
          float x = 0, y = 0, z = 0;
          draw.WorldPosition(v, x, y, z);
          left = std::min(left, x), bottom = std::min(bottom, y);
        }
        // The panel is taken at the picture's image size, not the drawn size.
        panels.push_back(IntRect(int(left), int(bottom), picture->imageWidth, picture->imageHeight));
      }
    }
    const HelpPage& content = help.pages[size_t(page)];
    ASSERT_FALSE(content.texts.empty()) << page;
    for (const HelpPage::Text& text : content.texts) {
      // Lays the text out so that its width and height are known.
      text.text->Layout(true);
      ASSERT_GT(text.text->width, 0) << page;
      // Rows centred on x, downwards from y.
      const IntRect box(text.x - text.text->width / 2, text.y - text.text->height, text.text->width,
                        text.text->height);
      // Edges may touch: a box flush with a panel's edge still lies on it.
      const bool onAPanel = std::any_of(panels.begin(), panels.end(), [&](const IntRect& panel) {
        return panel.x <= box.x && box.x + box.width <= panel.x + panel.width && panel.y <= box.y &&
               box.y + box.height <= panel.y + panel.height;
      });
      EXPECT_TRUE(onAPanel) << "page " << page << ": its text (" << box.x << ", " << box.y << ", "
                            << box.width << " x " << box.height << ") stands on no panel";
    }
  }
  GetResourceManager().ReleaseAll();
  device.fontMap = fonts;
  Files::SetCurrentFolder(before);
}

}  // namespace

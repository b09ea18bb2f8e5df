// The final screen over the recording device: clouds that come back at the left, the
// epilogue's 120-second scroll, "Continue" on any press or key, the flames' sums of sines and
// the fairy's pose changes.
#include <gtest/gtest.h>

#include <cmath>

#include "CutSceneTestSupport.h"
#include "gui/GUIManager.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "render/BitmapFont.h"
#include "render/ParticleEffect.h"
#include "screens/FinalScreen.h"

namespace {

using cutscene_test::CutSceneFixture;

// Builds a FinalScreen over the recording resources. Its five pictures are registered under '#'
// names and its three credits effects are loaded before construction, because the screen looks
// them up while it is being built.
class FinalScreenTest : public CutSceneFixture {
 protected:
  void SetUp() override {
    CutSceneFixture::SetUp();
    Picture("FinalScreenSky", 800, 600, "FinalScreen");
    Picture("FinalScreenTown", 800, 600, "FinalScreen");
    Picture("FinalScreenCloud1", 200, 80, "FinalScreen");
    // The second cloud is 160 px wide. That width is where a wrapped cloud comes back at the left.
    Picture("FinalScreenCloud2", 160, 64, "FinalScreen");
    Picture("FinalScreenRamka", 800, 600, "FinalScreen");
    // CreditsFlame has two particle systems, so each flame effect has two emitters; the flame test
    // sets the alpha of emitters[0] and emitters[1].
    gui_test::WriteFile(folder + "/credits.xml", R"(<Effects>
      <Effect name="CreditsSun"><ParticleSystem name="TestDots"/></Effect>
      <Effect name="CreditsFlame"><ParticleSystem name="TestDots"/><ParticleSystem name="TestDots"/></Effect>
      <Effect name="CreditsDym"><ParticleSystem name="TestDots"/></Effect>
      </Effects>)");
    GetParticleLibrary().LoadEffects(folder + "/credits.xml");
    screen = std::make_unique<FinalScreen>("FinalScreen");
    // Drains what construction posted, so that each test's Posted() holds only the messages its
    // own steps post.
    Posted();
  }
  void TearDown() override {
    // The screen goes first, while the resources and particles it was built from are still in
    // place.
    screen.reset();
    // Clears any random override a test set, so later tests draw real random numbers.
    Random::SetOverride(nullptr);
    CutSceneFixture::TearDown();
  }
  std::unique_ptr<FinalScreen> screen;
};

TEST_F(FinalScreenTest, IsBuiltWithSixCloudsFiveFlamesSunAndSmoke) {
  int first = 0;
  for (size_t i = 0; i < screen->clouds.size(); ++i) {
    const FinalScreen::Cloud& c = screen->clouds[i];
    // A bool adds 1 for each cloud on the first picture; three of them use it.
    first += c.picture == resources.textures["#FinalScreenCloud1"];
    EXPECT_GE(c.x, 0.0f);
    EXPECT_LE(c.x, 450.0f);
    EXPECT_GE(c.y, 200.0f);
    EXPECT_LE(c.y, 350.0f);
    EXPECT_GE(c.speed, 5.0f);
    EXPECT_LE(c.speed, 30.0f);
  }
  EXPECT_EQ(first, 3);
  EXPECT_EQ(screen->sunEffects.Count(), 1);
  EXPECT_EQ(screen->flameEffects.Count(), 5);
  // Only the smoke is in the widget's own list; the sun and the flames are kept in their own
  // lists.
  EXPECT_EQ(screen->effects.Count(), 1) << "the smoke is the widget's own effect";
  screen->effects.ForEach([](const ParticleEffect& smoke) {
    EXPECT_FLOAT_EQ(smoke.x, 154.0f);
    EXPECT_FLOAT_EQ(smoke.y, 272.0f);
  });
  for (const FinalScreen::Flame& flame : screen->flames) {
    // These fields are the sine rates (see the flame test). ay1 and ay3 stay within 0.4 of 2 and
    // 6, and ax3 is at least 1.
    EXPECT_LE(flame.ay1, 2.0f * 0.4f);
    EXPECT_LE(flame.ay3, 6.0f * 0.4f);
    EXPECT_GE(flame.ax3, 1.0f);
  }
}

TEST_F(FinalScreenTest, ACloudPastThePanelComesBackHiddenAtTheLeft) {
  FinalScreen::Cloud& cloud = screen->clouds[4];  // a small one
  cloud.x = 514.0f;
  cloud.speed = 10.0f;
  // 514 + 10 * 0.05 = 514.5, still short of the panel's 515.
  screen->Update(0.05f);
  EXPECT_FLOAT_EQ(cloud.x, 514.5f);
  // 514.5 + 1 = 515.5 is past 515, so the cloud comes back at -160, one cloud width left of the
  // screen.
  screen->Update(0.1f);
  EXPECT_FLOAT_EQ(cloud.x, -160.0f);
}

TEST_F(FinalScreenTest, TheEpilogueScrollRestartsAfterTwoMinutesAndOnReset) {
  screen->Update(60.0f);
  // The scroll phase is the time over 120 s: 60 s gives 0.5.
  EXPECT_NEAR(screen->scrollPhase, 0.5f, 1e-5f);
  screen->Update(59.0f);
  EXPECT_NEAR(screen->scrollPhase, 119.0f / 120.0f, 1e-5f);
  // 119 + 2 = 121 s wraps to 1 s, which is 1/120.
  screen->Update(2.0f);
  EXPECT_NEAR(screen->scrollPhase, 1.0f / 120.0f, 1e-4f);
  screen->Update(30.0f);
  screen->AcceptMessage(Message("Reset"));
  EXPECT_FLOAT_EQ(screen->scrollPhase, 0.0f);
}

// The shipped epilogue in its shipped font keeps a margin inside the black panel (x 515 to
// 800, its inner gold edge at about 522 and 790), centred on 657 as the screen draws it.
TEST_F(FinalScreenTest, TheShippedEpilogueKeepsAMarginInsideItsPanel) {
  const std::string before = Files::CurrentFolder();
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  // A copy of the fixture's fonts, so that only Windsor18 is registered while the epilogue is laid
  // out; it is put back below.
  const FontMap fonts = device.fontMap;
  device.fontMap.Clear();
  device.RegisterFont(BitmapFont("Windsor18", false, 1.0f));
  Core::GetGUIManager().LoadText("MultTexts.xml");
  const FormattedText* epilogue = FindFormattedText("Epilogue");
  ASSERT_NE(epilogue, nullptr);
  EXPECT_GT(epilogue->width, 0);
  // These two checks bound the width. The left one allows 657 - 542 = 115 px per half. The right
  // one binds: 770 - 657 = 113, so a width of at most 227 passes under integer division.
  EXPECT_GE(657 - epilogue->width / 2, 522 + 20);
  EXPECT_LE(657 + epilogue->width / 2, 790 - 20);
  device.fontMap = fonts;
  Files::SetCurrentFolder(before);
}

TEST_F(FinalScreenTest, AnyPressOrKeyPostsContinueAndThePressIsNotTaken) {
  // False means the press is not taken and passes on to whatever else handles it.
  EXPECT_FALSE(screen->MouseDown(Point(700, 300)));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"Continue::0"}));
  for (const char* key : {"13", "27", "65", "32"}) {
    screen->AcceptMessage(Message("KeyPress", key));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"Continue::0"})) << key;
  }
  screen->AcceptMessage(Message("Other"));
  EXPECT_TRUE(Posted().empty());
}

TEST_F(FinalScreenTest, AFlameFollowsItsSumsOfSines) {
  FinalScreen::Flame& flame = screen->flames[2];
  flame.t = 3.0f;
  flame.ax1 = 1.5f, flame.ax2 = 2.0f, flame.ax3 = 4.0f;
  flame.ay1 = 0.5f, flame.ay2 = 0.8f, flame.ay3 = 2.0f;
  flame.as1 = 1.2f, flame.as2 = 2.5f, flame.as3 = 5.0f;
  // t goes from 3 to 4. The x, y and s sums weight their three sines by 1/2, 1/3 and 1/6 of 140,
  // 350 and 0.5, with the a fields as rates.
  screen->Update(2.0f);  // t advances by half the step
  const float t = 4.0f;
  const float x = 657 + 70 * std::sin(t * 1.5f) + 46.667f * std::sin(t * 2.0f) + 23.333f * std::sin(t * 4.0f);
  const float y = 300 + 175 * std::sin(t * 0.5f) + 116.667f * std::sin(t * 0.8f) + 58.333f * std::sin(t * 2.0f);
  const float s = 0.5f + 0.25f * std::sin(t * 1.2f) + 0.16667f * std::sin(t * 2.5f) + 0.083333f * std::sin(t * 5.0f);
  ParticleEffect* effect = flame.effect.Get();
  ASSERT_TRUE(effect);
  EXPECT_NEAR(effect->x, x, 1e-3f);
  EXPECT_NEAR(effect->y, y, 1e-3f);
  // The first emitter's alpha stays in a narrow band round 0.2; the second follows (s + 1) / 2.
  EXPECT_NEAR(effect->emitters[0].alphaFactor, 0.2f * s + 0.1f, 1e-5f);
  EXPECT_NEAR(effect->emitters[1].alphaFactor, 0.5f * (s + 1.0f), 1e-5f);
}

TEST_F(FinalScreenTest, ResetSeatsTheFairyAndSheChangesPoseEveryTenToTwentySeconds) {
  // 32767 gives the longest wait of 20 s; 0 below gives the shortest, 10 s, and the first pose.
  Random::SetOverride([] { return 32767; });  // the longest wait, the second pose
  screen->AcceptMessage(Message("Reset"));
  EXPECT_FLOAT_EQ(faerie.GetPosition().x, FinalScreen::kSeatX);
  EXPECT_FLOAT_EQ(faerie.GetPosition().y, FinalScreen::kSeatY);
  EXPECT_TRUE(faerie.WingSound());
  EXPECT_FALSE(faerie.Wand());
  EXPECT_NE(std::find(faerie.calls.begin(), faerie.calls.end(), "Show(0,0)"), faerie.calls.end());

  screen->Update(0.01f);  // the countdown starts at 0: she takes a pose at once
  // The first job plays the pose change once and posts ResetMoveWing back to the screen at its
  // start. The second loops the seated pose.
  ASSERT_EQ(faerie.Jobs().size(), 2u);
  const HintRequest& change = faerie.Jobs()[0];
  EXPECT_EQ(change.animation, "001 Siting  add2  01");
  EXPECT_EQ(change.loops, 1);
  EXPECT_EQ(change.endMessage.getName(), "ResetMoveWing");
  EXPECT_FLOAT_EQ(change.endMessageAt, 0.0f);
  EXPECT_EQ(change.endMessageTarget, screen->GetHandle());
  EXPECT_EQ(faerie.Jobs()[1].animation, "001 Siting  02");
  EXPECT_EQ(faerie.Jobs()[1].loops, -1);
  EXPECT_NEAR(screen->poseCountdown, 20.0f, 0.01f);

  // ResetMoveWing turns the wing sound off again.
  screen->AcceptMessage(Message("ResetMoveWing"));
  EXPECT_FALSE(faerie.WingSound());

  faerie.Jobs().clear();
  // The wait of 20 s, less 19.9, leaves 0.1 s, so no pose yet.
  screen->Update(19.9f);
  EXPECT_TRUE(faerie.Jobs().empty());
  Random::SetOverride([] { return 0; });  // the shortest wait, the first pose
  // The 0.2 s step crosses zero. A new pose is taken, and with the override at 0 the new wait is
  // 10 s.
  screen->Update(0.2f);
  ASSERT_EQ(faerie.Jobs().size(), 2u);
  EXPECT_EQ(faerie.Jobs()[0].animation, "001 Siting   add   01  1");
  EXPECT_NEAR(screen->poseCountdown, 10.0f, 0.01f);
}

TEST_F(FinalScreenTest, DrawsWithoutAnEpilogueOrFlameGlow) {
  // No "Epilogue" text is loaded: the panel stays empty and nothing fails.
  screen->Update(0.1f);
  screen->Draw();
  // A non-empty draw list shows that drawing went on without the text.
  EXPECT_FALSE(Draws().empty());
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace

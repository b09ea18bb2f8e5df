// The key-found panel: the key appears, waits for its click, flies to the middle while the
// scene darkens, stands in its aura while the fairy congratulates, and hands back with
// "FinishISpyLevelComplete"; its log line.
#include <png.h>

#include "ISpyLevelFixture.h"
#include "ispy/ISpyLevelComplete.h"
#include "render/ParticleEffect.h"

namespace {

using ispy_test::LevelFixture;
using ispy_test::PresetFaerie;

class ListeningPanel : public ISpyLevelComplete {
 public:
  using ISpyLevelComplete::ISpyLevelComplete;
  std::vector<std::string> samples;

 protected:
  void PlaySample(const std::string& sample) override { samples.push_back(sample); }
};

// Builds the panel on the fixture level with a recording fairy. SetUp loads the four looping
// effects, writes a key and an aura picture for three realms, and builds the panel last. TearDown
// works in reverse order: panel, then fairy, then the base fixture.
class KeyPanel : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    SetFaerie(&presets);
    Write("panel_effects.xml",
          "<Effects><Effect name='KeyAppear'><ParticleSystem name='Loop'/></Effect>"
          "<Effect name='ISpyKeyMove'><ParticleSystem name='Loop'/></Effect>"
          "<Effect name='ISpyKeyGlow1'><ParticleSystem name='Loop'/></Effect>"
          "<Effect name='ISpyKeyGlow4'><ParticleSystem name='Loop'/></Effect></Effects>");
    // This runs before the panel is built, so every effect name the tests look for is already in
    // the library.
    GetParticleLibrary().LoadEffects(folder + "/panel_effects.xml");
    // An opaque 40 x 60 key for earth and water, a clear one for fire.
    for (const char* realm : {"Earth", "Water", "Fire"}) {
      const std::string dir = folder + "/textures/ISpyLevels/" + realm + "Level";
      Files::CreateFolderPath(dir);
      std::string lower = realm;
      // Only the first letter is lowercased: "Earth" becomes "earth", which gives "earth_key.png"
      // and "earth_key_aura.png".
      lower[0] = char(lower[0] - 'A' + 'a');
      // Fire's key is 40 x 60 with alpha 0 everywhere; the other realms' keys are fully opaque.
      // Each aura has alpha 120.
      const uint8_t alpha = std::string(realm) == "Fire" ? 0 : 255;
      render_test::WritePng(dir + "/" + lower + "_key.png", render_test::Flat(40, 60, 40, 180, 220, alpha),
                            PNG_COLOR_TYPE_RGBA);
      render_test::WritePng(dir + "/" + lower + "_key_aura.png", render_test::Flat(40, 60, 200, 220, 255, 120),
                            PNG_COLOR_TYPE_RGBA);
    }
    // The name matches the "ISpyLevelComplete" layer loaded by the base fixture, which holds the
    // BlackScreen widget.
    panel = std::make_unique<ListeningPanel>("ISpyLevelComplete");
  }
  void TearDown() override {
    panel.reset();
    SetFaerie(nullptr);
    LevelFixture::TearDown();
  }
  // Ticks the panel and the effect manager together in kStep steps. The half-step slack in the
  // bound stops float drift from adding a tick, so Step(1.0f) runs exactly 60 ticks.
  void Step(float seconds) {
    for (float t = 0.0f; t < seconds - ispy_test::kStep / 2; t += ispy_test::kStep) {
      panel->Update(ispy_test::kStep);
      GetEffectManager().Update(ispy_test::kStep);
    }
  }
  // Alpha of the recorded BlackScreen widget. The tests expect 0 while the key appears, 64 half
  // way through the flight and 128 once the key is shown.
  int BlackAlpha() {
    return Core::GetGUIManager().getLayer("ISpyLevelComplete")->getWidget("BlackScreen")->color.a;
  }
  bool Called(const std::string& call) {
    return std::find(presets.calls.begin(), presets.calls.end(), call) != presets.calls.end();
  }

  PresetFaerie presets;
  std::unique_ptr<ListeningPanel> panel;
};

// Realm 0 is earth, the only realm whose fairy explains the key while it waits.
TEST_F(KeyPanel, TheKeyAppearsWaitsFliesAndStandsThenHandsBack) {
  panel->AcceptMessage(Message("StartISpyLevelComplete", 0));
  EXPECT_EQ(ISpyLevelComplete::kAppearing, panel->state);
  EXPECT_EQ(1, int(std::count(panel->samples.begin(), panel->samples.end(), "ISpyKeyAppear")));
  EXPECT_TRUE(Called("Hide(1,0)"));
  EXPECT_EQ(0, BlackAlpha());
  // The corner is the centre (425, 355) less half the 40 x 60 key, so (405, 325).
  EXPECT_EQ(Point(425 - 20, 355 - 30), panel->corner);
  const Point onKey = panel->centre;
  // Presses are taken but do nothing before the key waits.
  EXPECT_TRUE(panel->MouseDown(onKey));
  EXPECT_EQ(ISpyLevelComplete::kAppearing, panel->state);
  // keyAlpha is 0.5 after one second, so the appearance lasts two seconds; the extra 0.05 s makes
  // sure the end is crossed.
  Step(1.0f);
  EXPECT_NEAR(0.5f, panel->keyAlpha, 0.01f);
  presets.calls.clear();
  Step(1.05f);
  ASSERT_EQ(ISpyLevelComplete::kWaiting, panel->state);
  EXPECT_FLOAT_EQ(1.0f, panel->keyAlpha);
  // The earth fairy explains the key.
  EXPECT_TRUE(Called("Show(0,0)"));
  EXPECT_FLOAT_EQ(530.0f, presets.GetPosition().x);
  EXPECT_EQ("KeyFoundHelp", presets.CurrentStep().animation);
  EXPECT_EQ(-1, presets.CurrentStep().loops);
  EXPECT_EQ("ISpyKeyFoundHelp1", presets.CurrentStep().hintText);
  EXPECT_FLOAT_EQ(0.2f, presets.CurrentStep().hintAt);

  // A press beside the key misses; one on it (with the key's own turn and zoom) flies it.
  EXPECT_TRUE(panel->MouseDown(Point(100, 100)));
  EXPECT_EQ(ISpyLevelComplete::kWaiting, panel->state);
  EXPECT_TRUE(panel->MouseDown(onKey));
  ASSERT_EQ(ISpyLevelComplete::kFlying, panel->state);
  EXPECT_EQ(1, int(std::count(panel->samples.begin(), panel->samples.end(), "ISpyKeyFly")));
  EXPECT_TRUE(Called("Hide(0,0)"));
  Step(1.0f);
  EXPECT_NEAR(64, BlackAlpha(), 1);
  // A press during the flight is still taken, and the key still goes on to kShown.
  EXPECT_TRUE(panel->MouseDown(onKey));
  presets.calls.clear();
  Step(1.05f);
  ASSERT_EQ(ISpyLevelComplete::kShown, panel->state);
  EXPECT_EQ(128, BlackAlpha());
  // The key lands centred at (400, 300), so its corner is (380, 270), with no zoom and no turn
  // left.
  EXPECT_EQ(Point(400 - 20, 300 - 30), panel->corner);
  EXPECT_FLOAT_EQ(1.0f, panel->xZoom);
  EXPECT_FLOAT_EQ(0.0f, panel->angle);
  EXPECT_NE(nullptr, panel->glowEffect.Get());
  EXPECT_TRUE(Called("AddJobPreset(ISpyKeyFound)"));
  EXPECT_EQ("ISpyKeyFound0", presets.CurrentStep().hintText);
  EXPECT_TRUE(presets.CurrentStep().hintMessage.is("CloseISpyLevelComplete"));
  EXPECT_EQ(panel.get(), presets.CurrentStep().hintTarget.Get());
  // After 1.1 s of standing the aura is at full alpha; a later press changes nothing.
  Step(1.1f);
  EXPECT_FLOAT_EQ(1.0f, panel->auraAlpha);
  EXPECT_TRUE(panel->MouseDown(onKey));
  EXPECT_EQ(ISpyLevelComplete::kShown, panel->state);

  // Closing posts exactly one "FinishISpyLevelComplete" and drops the glow effect.
  panel->AcceptMessage(Message("CloseISpyLevelComplete"));
  EXPECT_EQ(1, Posted("FinishISpyLevelComplete"));
  EXPECT_EQ(nullptr, panel->glowEffect.Get());
}

// Realm 3 brings no fairy call while waiting. The "KeyClicked" message starts the flight without a
// press.
TEST_F(KeyPanel, EachRealmHasItsGlowAndHintAndOnlyEarthExplains) {
  panel->AcceptMessage(Message("StartISpyLevelComplete", 3));
  presets.calls.clear();
  Step(2.05f);
  ASSERT_EQ(ISpyLevelComplete::kWaiting, panel->state);
  EXPECT_TRUE(presets.calls.empty());
  panel->AcceptMessage(Message("KeyClicked"));
  Step(2.05f);
  ASSERT_EQ(ISpyLevelComplete::kShown, panel->state);
  EXPECT_EQ("ISpyKeyFound3", presets.CurrentStep().hintText);
  ASSERT_NE(nullptr, panel->glowEffect.Get());
  // The glow is placed 67 pixels from the key's centre along y.
  EXPECT_FLOAT_EQ(float(panel->centre.y + 67), panel->glowEffect.Get()->y);
}

// Realm 1's key loads with no opaque pixels, so the move effect sits at the key's centre.
TEST_F(KeyPanel, AKeyWithoutPixelsBurnsAtItsCentreAndNoKeyTakesPressesQuietly) {
  panel->AcceptMessage(Message("StartISpyLevelComplete", 1));
  ASSERT_NE(nullptr, panel->key);
  EXPECT_TRUE(panel->key->opaquePixels.empty());
  panel->AcceptMessage(Message("KeyClicked"));
  Step(0.5f);
  ASSERT_NE(nullptr, panel->moveEffect.Get());
  EXPECT_FLOAT_EQ(float(panel->centre.x), panel->moveEffect.Get()->x);
  EXPECT_FLOAT_EQ(float(panel->centre.y), panel->moveEffect.Get()->y);

  // Realm 4 has no key picture, so key stays null. Updates, presses and Draw must still run, and
  // the panel stays in kWaiting.
  ListeningPanel empty("ISpyLevelComplete");
  empty.AcceptMessage(Message("StartISpyLevelComplete", 4));
  EXPECT_EQ(nullptr, empty.key);
  // 21 ticks of 0.1 s carry the panel past the two-second appearance.
  for (float t = 0.0f; t < 2.1f; t += 0.1f) empty.Update(0.1f);
  EXPECT_TRUE(empty.MouseDown(Point(400, 300)));
  EXPECT_EQ(ISpyLevelComplete::kWaiting, empty.state);
  empty.Draw();
}

// 125.7 seconds are written as 125: whole seconds, cut off rather than rounded. Starting the panel
// after a completed level logs the line for level 1 with zero seconds and zero hints.
TEST_F(KeyPanel, TheLogLineNamesTheLevelItsWholeSecondsAndItsHints) {
  EXPECT_EQ(
      "\xD3\xF0\xEE\xE2\xE5\xED\xFC I Spy-1 , \xE2\xF0\xE5\xEC\xFF \xEF\xF0\xEE\xF5\xEE\xE6\xE4\xE5\xED\xE8\xFF = 125 "
      "\xF1\xE5\xEA\xF3\xED\xE4; \xEF\xEE\xE4\xF1\xEA\xE0\xE7\xEA\xEE\xE9 "
      "\xE2\xEE\xF1\xEF\xEE\xEB\xFC\xE7\xEE\xE2\xE0\xEB\xE8\xF1\xFC 2 \xF0\xE0\xE7.",
      ISpyLevelComplete::LogLine(1, 125.7f, 2));
  GetGameInfo().CompleteISpyLevel();
  panel->AcceptMessage(Message("StartISpyLevelComplete", 0));
  EXPECT_NE(std::string::npos, LogText().find(ISpyLevelComplete::LogLine(1, 0.0f, 0)));
}

}  // namespace

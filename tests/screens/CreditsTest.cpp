// The credits with the generator seeded: labels in a loop, the picture's fades, the screen's
// fade and "Exit", letters taken in turn from the 400 lights, a letter's flight in and back,
// and a screen without labels or background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SideScreensTestSupport.h"
#include "kernel/Xml.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "render/BitmapFont.h"
#include "render/ResourceManager.h"
#include "screens/Credits.h"

namespace {

using gui_test::Recorder;

class CreditsTest : public side_test::SideFixture {
 protected:
  void SetUp() override {
    SideFixture::SetUp();
    Random::Seed(7);
    LoadTexts(R"(<text id="Two"><string font="small">AB</string></text>
                 <text id="Rows"><string font="small">ABCDE</string><string font="small">FG</string></text>
                 <text id="Long"><string font="small">)" + std::string(450, 'x') + R"(</string></text>)");
    AddTexture("Logo", 40, 20);
    AddTexture("CreditsLight", 16, 16);
  }
  void WithMenu() { LoadLayers(R"(<Layer name="MainMenu"><Controls><Recorder name="zMenu"/></Controls></Layer>)"); }
  std::unique_ptr<Credits> MakeCredits(const std::string& labels) {
    return Make<Credits>("<Credits name=\"C\">" + labels + "</Credits>");
  }
  static int Letters(Credits& credits) {
    int n = 0;
    for (const CreditsParticle& p : credits.Particles()) n += p.letter ? 1 : 0;
    return n;
  }
};

TEST_F(CreditsTest, LabelsLoopAndTheBackgroundIsDrivenEveryFrame) {
  WithMenu();
  auto credits = MakeCredits(R"(<Label time="2" text="Two"/><Label time="3" text="Rows"/>)");
  ASSERT_EQ(credits->Labels().size(), 2u);
  EXPECT_EQ(credits->Particles().size(), 400u);
  EXPECT_EQ(credits->NextParticle(), 2);
  EXPECT_FLOAT_EQ(credits->Countdown(), 2.0f);
  Journal().clear();
  credits->Update(0.5f);
  credits->Draw();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"zMenu.UpdateBackground:", "zMenu.DrawBackground:"}));
  credits->Update(1.5f);
  EXPECT_EQ(credits->CurrentLabel(), 1);
  EXPECT_FLOAT_EQ(credits->Countdown(), 3.0f);
  EXPECT_EQ(credits->NextParticle(), 9);  // the rows' seven characters follow
  credits->Update(3.0f);
  EXPECT_EQ(credits->CurrentLabel(), 0);
  EXPECT_EQ(credits->NextParticle(), 11);
}

TEST_F(CreditsTest, RowsAreCentredAndLettersTakeParticlesInTurn) {
  WithMenu();
  auto credits = MakeCredits(R"(<Label time="5" text="Rows"/>)");
  const auto& particles = credits->Particles();
  const int width = device.GetFontTextWidth("ABCDE", "small");
  // The first row's characters end at its left edge plus its width; the second row is lower.
  EXPECT_FLOAT_EQ(particles[0].flightX.Keys().back().value, float(400 - width / 2));
  EXPECT_EQ(particles[0].character, "A");
  EXPECT_EQ(particles[6].character, "G");
  EXPECT_GT(particles[0].flightY.Keys().back().value, particles[6].flightY.Keys().back().value);
  // Groups of four share a glow rate, each character a quarter second later than the last.
  EXPECT_FLOAT_EQ(particles[0].glowRate, particles[3].glowRate);
  EXPECT_FLOAT_EQ(particles[1].glow, particles[0].glow - 0.25f);
  EXPECT_NE(particles[3].glowRate, particles[4].glowRate);
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(particles[size_t(i)].letter);
    EXPECT_GE(particles[size_t(i)].progress, -0.5f);
    EXPECT_LE(particles[size_t(i)].progress, 0.0f);
  }
}

TEST_F(CreditsTest, PictureFadesInAndOutButNeverInForShortLabels) {
  WithMenu();
  auto credits = MakeCredits(R"(<Label time="4" image="#Logo" x="400" y="300"/>
                                <Label time="1" image="#Logo" x="400" y="300"/>)");
  credits->Update(0.5f);  // fading in over the first second of the screen and the label
  EXPECT_NEAR(credits->PictureFactor(), 0.25f, 1e-5f);
  credits->Update(0.5f);
  EXPECT_NEAR(credits->PictureFactor(), 1.0f, 1e-5f);
  credits->Update(1.5f);
  EXPECT_NEAR(credits->PictureFactor(), 1.0f, 1e-5f);
  credits->Update(1.0f);  // out over the last second
  EXPECT_NEAR(credits->PictureFactor(), 0.5f, 1e-5f);
  credits->Update(0.5f);  // the one-second label
  ASSERT_EQ(credits->CurrentLabel(), 1);
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(credits->PictureFactor(), credits->Countdown(), 1e-5f);
    credits->Update(0.1f);
  }
  Draws();
  credits->Draw();
  EXPECT_FALSE(Draws().empty());
}

TEST_F(CreditsTest, FadeOutPostsExitOnlyAtZeroThenEveryFrame) {
  WithMenu();
  auto credits = MakeCredits(R"(<Label time="5" text="Two"/>)");
  Posted();
  credits->Update(0.4f);
  EXPECT_NEAR(credits->Visibility(), 0.4f, 1e-6f);
  EXPECT_FALSE(credits->MouseDown(Point(10, 10)));  // the press reverses the fade at once
  credits->Update(0.3f);
  EXPECT_NEAR(credits->Visibility(), 0.1f, 1e-6f);
  EXPECT_TRUE(Posted().empty());
  credits->Update(0.3f);
  EXPECT_FLOAT_EQ(credits->Visibility(), 0.0f);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"Exit::0"}));
  credits->Update(0.016f);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"Exit::0"}));
  // "Reset" fades in again from 0.
  credits->AcceptMessage(Message("Reset"));
  credits->Update(0.5f);
  EXPECT_TRUE(Posted().empty());
  EXPECT_NEAR(credits->Visibility(), 0.5f, 1e-6f);
}

TEST_F(CreditsTest, TheParticleIndexWrapsAt400AndContinuesAfterReset) {
  WithMenu();
  auto credits = MakeCredits(R"(<Label time="5" text="Long"/>)");
  EXPECT_EQ(credits->NextParticle(), 50);
  // The first 50 particles were taken twice: they hold the last characters.
  EXPECT_EQ(Letters(*credits), 400);
  credits->AcceptMessage(Message("Reset"));
  EXPECT_EQ(credits->NextParticle(), 100);
  EXPECT_EQ(credits->Particles().size(), 400u);
}

TEST_F(CreditsTest, ALetterFliesInStaysAndFliesBackToBeALightAgain) {
  WithMenu();
  auto credits = MakeCredits(R"(<Label time="4" text="Two"/><Label time="4"/>)");
  const CreditsParticle& a = credits->Particles()[0];
  const float targetX = a.flightX.Keys().back().value, targetY = a.flightY.Keys().back().value;
  const float lightX = a.x, lightY = a.y;
  // The first second it waits at its light.
  for (int k = 0; k < 99; ++k) credits->Update(0.01f);
  EXPECT_FLOAT_EQ(a.speed, 0.0f);
  EXPECT_FLOAT_EQ(a.flightXPos, lightX);
  EXPECT_FLOAT_EQ(a.flightYPos, lightY);
  // Then it flies for about a second (after its waiting progress) and rests on its place.
  for (int k = 0; k < 160; ++k) credits->Update(0.01f);
  EXPECT_GT(a.speed, 0.99f);
  EXPECT_FLOAT_EQ(a.progress, 1.0f);
  EXPECT_FLOAT_EQ(a.flightXPos, targetX);
  EXPECT_FLOAT_EQ(a.flightYPos, targetY);
  EXPECT_FLOAT_EQ(a.x, lightX);  // the light's own place is kept meanwhile
  // In the label's last second it turns back, waiting up to half a second at its place.
  for (int k = 0; k < 45; ++k) credits->Update(0.01f);
  EXPECT_LT(a.speed, 0.0f);
  EXPECT_TRUE(a.letter);
  for (int k = 0; k < 300 && a.letter; ++k) credits->Update(0.01f);
  EXPECT_FALSE(a.letter);
  EXPECT_EQ(credits->CurrentLabel(), 1);
}

TEST_F(CreditsTest, WithoutLabelsOrBackgroundOnlyTheLightsShow) {
  auto credits = MakeCredits("");
  ASSERT_TRUE(credits);
  EXPECT_TRUE(credits->Labels().empty());
  for (int k = 0; k < 50; ++k) credits->Update(0.1f);
  Draws();
  credits->Draw();
  EXPECT_FALSE(Draws().empty());
  EXPECT_EQ(Letters(*credits), 0);
  credits->AcceptMessage(Message("Reset"));
  EXPECT_EQ(credits->NextParticle(), 0);
  // A label whose text is missing has no letters either.
  auto missing = MakeCredits(R"(<Label time="2" text="Nowhere"/>)");
  EXPECT_EQ(Letters(*missing), 0);
  missing->Update(3.0f);
}

// The shipped labels in the shipped fonts: each has its veil, and its letters land on the
// veil's solid middle (a 512 x 256 picture round (400, 300)), clear of the study's crystal
// ball right of x 575.
TEST_F(CreditsTest, ShippedLettersLandOnTheirVeilClearOfTheCrystalBall) {
  WithMenu();
  const std::string before = Files::CurrentFolder();
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  const FontMap fonts = device.fontMap;
  device.fontMap.Clear();
  for (const char* font : {"Windsor36", "Windsor72"})
    device.RegisterFont(BitmapFont(font, false, 1.0f));
  Core::GetGUIManager().LoadText("SideScreensTexts.xml");
  GetResourceManager().Load("SideScreensResource.xml");
  TiXmlDocument layers;
  ASSERT_TRUE(LoadXmlFile(layers, "Layers\\SideScreens.xml"));
  const TiXmlElement* shipped = ShippedControl(layers, "Credits");
  ASSERT_NE(shipped, nullptr);

  for (const TiXmlElement* label = shipped->FirstChildElement("Label"); label;
       label = label->NextSiblingElement("Label")) {
    const std::string id = label->Attribute("text") ? label->Attribute("text") : "";
    TiXmlElement alone("Credits");
    alone.InsertEndChild(*label);
    Credits credits("C", alone);
    ASSERT_EQ(credits.Labels().size(), 1u);
    const std::string image = label->Attribute("image") ? label->Attribute("image") : "";
    EXPECT_TRUE(image == "#CreditsVeil" && GetResourceManager().FindTexture2D("CreditsVeil"))
        << id << " without its veil";
    // Where the letters come to rest: their flights' last keys and their cells' sizes.
    float left = 800.0f, right = 0.0f, bottom = 600.0f, top = 0.0f;
    for (const CreditsParticle& p : credits.Particles()) {
      if (!p.letter) continue;
      const float x = p.flightX.getGlobalFrame(1.0f), y = p.flightY.getGlobalFrame(1.0f);
      left = std::min(left, x);
      right = std::max(right, x + 2.0f * p.halfWidth);
      bottom = std::min(bottom, y);
      top = std::max(top, y + 2.0f * p.halfHeight);
    }
    ASSERT_LT(left, right) << id << " has no letters";
    EXPECT_GE(left, 225.0f) << id;
    EXPECT_LE(right, 575.0f) << id;
    EXPECT_GE(bottom, 216.0f) << id;
    EXPECT_LE(top, 384.0f) << id;
  }

  GetResourceManager().ReleaseAll();
  device.fontMap = fonts;
  Files::SetCurrentFolder(before);
}

// The credits thank the free software that the player's copy contains: the libraries the
// program runs on and the fonts its letters come from. A tool that only the developers or
// the build run (the test framework, the picture and font generators' libraries), or the
// system's own driver, is no part of it.
TEST(ShippedCredits, NameOnlyWhatThePlayersCopyContains) {
  TiXmlDocument texts;
  ASSERT_TRUE(LoadXmlFile(texts, GLIMMER_SOURCE_DATA_DIR "/SideScreensTexts.xml"));
  std::string credits;
  for (const TiXmlElement* text = texts.RootElement()->FirstChildElement("text"); text;
       text = text->NextSiblingElement("text")) {
    const char* id = text->Attribute("id");
    if (!id || std::string(id).rfind("Credits", 0) != 0) continue;
    for (const TiXmlElement* line = text->FirstChildElement("string"); line;
         line = line->NextSiblingElement("string"))
      if (line->GetText()) credits += std::string(line->GetText()) + "\n";
  }
  ASSERT_NE(credits.find("SDL2"), std::string::npos) << "no credits read";
  for (const char* tool :
       {"GoogleTest", "gtest", "CMake", "Ninja", "Xvfb", "xdotool", "ImageMagick", "libFuzzer",
        "Cairo", "FreeType", "Mesa"})
    EXPECT_EQ(credits.find(tool), std::string::npos) << tool;
}

TEST(CreditsFlight, ProgressBelowZeroStaysAtTheFirstKey) {
  CreditsParticle p;
  for (float v : {10.0f, 500.0f, 90.0f}) p.flightX.addKey(v);
  for (float v : {20.0f, 300.0f, 80.0f}) p.flightY.addKey(v);
  p.flightX.CalculateGradient(false);
  p.flightY.CalculateGradient(false);
  p.letter = true;
  p.progress = -0.5f;
  p.UpdateLetter(0.0f, 5.0f, 5.0f);
  EXPECT_FLOAT_EQ(p.flightXPos, 10.0f);
  EXPECT_FLOAT_EQ(p.flightYPos, 20.0f);
  EXPECT_TRUE(std::isfinite(p.flightXPos));
}

}  // namespace

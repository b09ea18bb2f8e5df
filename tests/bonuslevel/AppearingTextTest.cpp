// The completion text: layout of the letters in the font, their waiting, drawing and finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bonuslevel/AppearingText.h"
#include "platform/Random.h"
#include "render/RenderTestSupport.h"
#include "render/TextTestSupport.h"
#include "render/Texture.h"

namespace {

// The text's font is the small test font: each letter measures 7, the line is 10 high.
class AppearingTextTest : public render_test::RecordingDevice {
 protected:
  // The test font is registered under the name the text asks for, and the fixed seed gives every
  // run the same random letter starts and keys.
  void SetUp() override {
    RecordingDevice::SetUp();
    device.ClearFonts();
    glyphs = text_test::RegisterSmallFont(device, "Windsor72");
    Random::Seed(2024);
  }
  // Fonts are cleared before the base class tears down, so no test inherits another's registered
  // font.
  void TearDown() override {
    device.ClearFonts();
    RecordingDevice::TearDown();
  }
  // Records are cleared first so the count covers this draw alone, and Flush passes any quads the
  // device still holds to the recorder before they are counted.
  size_t QuadsDrawn(const AppearingText& text) {
    recorder->ClearRecords();
    text.Draw();
    device.Flush();
    return recorder->QuadCount();
  }

  std::shared_ptr<Texture> glyphs;
};

// Keeps each key's value in order and drops its time, so a track can be compared as a plain list.
std::vector<float> KeyValues(const SplinePath<float>& spline) {
  std::vector<float> values;
  for (const auto& key : spline.Keys()) values.push_back(key.value);
  return values;
}

TEST_F(AppearingTextTest, EmptyTextFinishesAfterTheFirstUpdate) {
  AppearingText text;
  text.SetLetters("", 400, 300);
  // Start alone does not finish the text, even with no letters; the first Update does.
  text.Start();
  EXPECT_FALSE(text.IsFinished());
  text.Update(0.001f);
  EXPECT_TRUE(text.IsFinished());
}

TEST_F(AppearingTextTest, LettersRestAtTheirPenPositionsWithinOnePercent) {
  AppearingText text;
  text.SetLetters("Abc", 400, 300);
  ASSERT_EQ(3u, text.Letters().size());
  // Width 21 and height 10: the pen starts at 400 - 10, the line at 300 - 5.
  for (size_t i = 0; i < 3; ++i) {
    const AppearingLetter& letter = text.Letters()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(1, "Abc"[i]), letter.character);
    EXPECT_FLOAT_EQ(7.0f, letter.width);
    EXPECT_FLOAT_EQ(10.0f, letter.height);
    EXPECT_TRUE(letter.phase >= -0.1f && letter.phase < 0.0f) << letter.phase;
    const std::vector<float> x = KeyValues(letter.x), y = KeyValues(letter.y);
    const std::vector<float> scale = KeyValues(letter.scale), angle = KeyValues(letter.angle);
    ASSERT_EQ(16u, x.size());
    ASSERT_EQ(16u, y.size());
    ASSERT_EQ(16u, scale.size());
    ASSERT_EQ(14u, angle.size());
    EXPECT_EQ((std::vector<float>{0, 0.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5f, 0}),
              KeyValues(letter.alpha));
    // Letters sit 7 apart from the pen's start: 390, 397 and 404.
    const float pen = 390.0f + 7.0f * i;
    // Keys 2 to 13 are the resting keys; the angle track has two keys fewer, so its matching key
    // is k - 1.
    for (int k = 2; k < 14; ++k) {
      EXPECT_NEAR(pen, x[k], 0.07f) << k;
      EXPECT_NEAR(295.0f, y[k], 0.1f) << k;
      EXPECT_TRUE(scale[k] >= 1.0f && scale[k] < 1.1f) << k;
      EXPECT_TRUE(angle[k - 1] >= -5.0f && angle[k - 1] < 5.0f) << k;
    }
    // The outer keys, where a letter flies in and out, are only held to the 800 by 600 window.
    for (int k : {0, 1, 14, 15}) {
      EXPECT_TRUE(x[k] >= 0 && x[k] < 800) << k;
      EXPECT_TRUE(y[k] >= 0 && y[k] < 600) << k;
    }
  }
}

TEST_F(AppearingTextTest, FinishesOnceTheLastLetterHasLived) {
  AppearingText text;
  text.SetLetters("Glimmer", 400, 300);
  text.Start();
  // Phases start below zero, so the smallest phase is the letter that starts last.
  float latestStart = 0.0f;
  for (const AppearingLetter& letter : text.Letters())
    latestStart = std::min(latestStart, letter.phase);
  const float dt = 1.0f / 60.0f;
  float elapsed = 0.0f;
  // The 20-second cap ends the loop if the text never finishes.
  while (!text.IsFinished() && elapsed < 20.0f) {
    text.Update(dt);
    elapsed += dt;
  }
  // The letter that starts last needs (1 - its start) / 0.15 seconds: 6.7 to 7.3 s.
  EXPECT_NEAR((1.0f - latestStart) / 0.15f, elapsed, dt * 1.01f);
  EXPECT_GT(elapsed, 6.6f);
  EXPECT_LT(elapsed, 7.4f);
  for (const AppearingLetter& letter : text.Letters()) EXPECT_EQ(1.0f, letter.phase);
}

TEST_F(AppearingTextTest, OnlyLettersThatHaveStartedAreDrawn) {
  AppearingText text;
  text.SetLetters("Ab", 400, 300);
  text.Start();
  EXPECT_EQ(0u, QuadsDrawn(text));
  text.Update(0.7f);  // every phase is now above 0
  EXPECT_EQ(2u, QuadsDrawn(text));
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
  // At the end each letter stands at its last key, fully faded.
  while (!text.IsFinished()) text.Update(0.5f);
  recorder->ClearRecords();
  text.Draw();
  device.Flush();
  // The top byte of each vertex colour is its alpha, so zero means fully faded.
  for (const auto& draw : recorder->draws)
    for (const DrawVertex& v : draw.vertices) EXPECT_EQ(0u, v.colour >> 24);
}

}  // namespace

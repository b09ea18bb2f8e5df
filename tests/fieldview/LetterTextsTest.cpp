/*
 * Tests the three flying-letter texts (level complete, level title, lose life) and the field's
 * per-frame update of them, drawing through the recording device. Each test builds a text,
 * advances it with Update in fixed steps, draws, and reads back the recorded quads, or inspects
 * the per-letter fields directly. VisibleQuads both filters and clears the recorder, so each call
 * sees only the draws since the previous call. Because every font name maps to the same small
 * font, the widths and offsets the tests expect come straight from letter and blank counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FieldDrawSupport.h"
#include "fieldview/FieldSound.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LoseLifeText.h"
#include "gui/GUIManager.h"
#include "render/Effects.h"
#include "render/FormattedText.h"
#include "render/TextTestSupport.h"

namespace field_test {
namespace {

// The texts' fonts as the small test font (letters advance 7, a blank 5, height 10) on
// the recording device.
class LetterTextTest : public FieldDrawTest {
 protected:
  void SetUp() override {
    FieldDrawTest::SetUp();
    // Clearing first means only the three small fonts registered below answer to these names.
    device.ClearFonts();
    // Holding the returned shared pointers keeps each glyph texture owned by the fixture for the
    // whole test.
    for (const char* name : {"Windsor72", "Windsor30", "Windsor18"})
      glyphs.push_back(text_test::RegisterSmallFont(device, name));
    Boxes().clear();
  }
  void TearDown() override {
    device.ClearFonts();
    // Clearing the effect manager keeps dots that one test emitted from carrying over into the
    // next.
    GetEffectManager().Clear();
    FieldDrawTest::TearDown();
  }
  template <class T>
  static void Run(T& text, float seconds, float step = 0.01f) {
    // The half-step margin absorbs float drift in t. Run(text, 0.31f) therefore makes exactly 31
    // steps of 0.01, not a 32nd when t lands just below 0.31.
    for (float t = 0; t < seconds - step / 2; t += step) text.Update(step);
  }
  // The quads drawn by the text now that are not fully transparent.
  std::vector<Quad> VisibleQuads() {
    std::vector<Quad> visible;
    for (const Quad& quad : Quads())
      if (quad.Alpha() > 0) visible.push_back(quad);
    // Clearing the records here means the next call reports only quads drawn after this one.
    recorder->ClearRecords();
    return visible;
  }
  std::vector<std::shared_ptr<Texture>> glyphs;
};

TEST_F(LetterTextTest, LevelCompleteLeavesFromBothEndsTowardTheMiddle) {
  LevelCompleteText text;
  // Fourteen characters with one blank give 13 letters.
  ASSERT_EQ(13u, text.letters.size());  // the blank makes no letter
  EXPECT_FLOAT_EQ(-1.0f, text.letters.front().spin);
  EXPECT_FLOAT_EQ(-1.0f, text.letters.back().spin);
  // "Level" and "Compl": indices 6 and 7 of the line are letters 5 and 6.
  EXPECT_NEAR(-1.48f, text.letters[5].spin, 1e-5f);
  EXPECT_NEAR(-1.48f, text.letters[6].spin, 1e-5f);
  // The blank counts in the widths: 14 characters, 13 letters of 7 and one blank of 5.
  EXPECT_FLOAT_EQ(-(96 / 2), text.letters.front().xOffset);
  // Letter 5 follows five letters (35) and the blank (5), so its left edge is at 40 - 48 = -8.
  EXPECT_FLOAT_EQ(5 * 7 + 5 - 48, text.letters[5].xOffset);
  for (const auto& letter : text.letters) {
    // Each shrink delay lies in (spin - 0.8, spin - 0.5], with 1e-4 of slack for rounding at the
    // upper end.
    EXPECT_LE(letter.shrinkDelay, letter.spin - 0.5f + 1e-4f);
    EXPECT_GT(letter.shrinkDelay, letter.spin - 0.8f);
    EXPECT_EQ(10, letter.fontHeight);
  }
}

TEST_F(LetterTextTest, SizeFactorsAreContinuousWhereTheEaseEnds) {
  // Just below 0.23 the factor is already within 1e-3 of 1, so the ease meets its end value with
  // no jump.
  EXPECT_NEAR(1.0f, LevelCompleteText::SizeFactor(0.23f - 1e-4f), 1e-3f);
  EXPECT_NEAR(1.0f, LevelCompleteText::SizeFactor(0.23f), 1e-6f);
  EXPECT_NEAR(0.0f, LevelCompleteText::SizeFactor(0.0f), 1e-6f);
  // At the same point the title's factor ends at 0.8, not 1.
  EXPECT_NEAR(0.8f, LevelTitleText::SizeFactor(0.23f), 1e-6f);
}

TEST_F(LetterTextTest, LevelCompleteFinishesOnceEveryLetterAndDotHasGone) {
  LevelCompleteText text;
  bool finishedEarly = false;
  float finishedAt = -1.0f;
  // The loop stops at the first frame that reports finished, with 5 s as an upper bound.
  for (float t = 0; t < 5.0f && finishedAt < 0; t += 0.01f) {
    text.Update(0.01f);
    text.Draw();
    bool allGone = true;
    for (const auto& letter : text.letters)
      allGone = allGone && letter.shrink > 1.0f && letter.shrinkDelay >= 0.55f;
    if (text.IsFinished()) {
      // This is true only if the text reported finished while some letter was still showing.
      finishedEarly = !allGone;
      finishedAt = t;
    }
  }
  EXPECT_FALSE(finishedEarly);
  // The middle letters begin to shrink 1.48 + 0.5..0.8 s in; their dots last 0.55 s.
  EXPECT_GT(finishedAt, 1.48f + 0.5f + 0.55f - 0.02f);
  EXPECT_LT(finishedAt, 1.48f + 0.8f + 0.55f + 0.02f);
  // Started again, it shows again.
  text.Start();
  EXPECT_FALSE(text.IsFinished());
}

TEST_F(LetterTextTest, TitleLinesNameTheBookAndTheLevelAndWaitHalfASecond) {
  // The resource file supplies the two strings the title reads: the "Level" label and the name of
  // level 0.
  Write("T.xml", "<TextResources><string id=\"Level\">Level</string>"
                 "<string id=\"LevelName0\">Moss</string></TextResources>");
  Core::GetGUIManager().LoadText("T.xml");
  LevelTitleText text;
  // The GUI text is cleared after construction, so the title must already have copied its strings.
  Core::GetGUIManager().Clear();
  // No player: level 0, "Moss" over "Level 1".
  ASSERT_EQ(10u, text.letters.size());
  EXPECT_EQ("M", text.letters.front().glyph);
  // The first line sits 16 above centre and the second 16 below.
  EXPECT_FLOAT_EQ(16.0f, text.letters.front().yOffset);
  // Letter 4 opens the second line and is flagged to bind its font.
  EXPECT_TRUE(text.letters[4].bindFont);
  EXPECT_EQ("1", text.letters.back().glyph);
  EXPECT_FLOAT_EQ(-16.0f, text.letters.back().yOffset);
  for (const auto& letter : text.letters) {
    EXPECT_FLOAT_EQ(-0.5f, letter.zoom);
    EXPECT_GE(letter.fadeFloor, 0.0f);
    EXPECT_LT(letter.fadeFloor, 0.5f);
  }
  // 0.49 s is still inside the half-second wait, so nothing is visible yet.
  text.Update(0.49f);
  text.Draw();
  EXPECT_TRUE(VisibleQuads().empty());
  text.Update(0.02f);  // 0.01 s into its pop-in: at its floor, slightly more
  text.Draw();
  const auto shown = VisibleQuads();
  EXPECT_FALSE(shown.empty());
  // Just after the pop-in starts, every visible quad is still below full alpha.
  for (const Quad& quad : shown) EXPECT_LT(quad.Alpha(), 255);
}

TEST_F(LetterTextTest, ALetterShrunkPastItsEndIsInvisible) {
  LevelTitleText text;
  for (auto& letter : text.letters) {
    letter.zoom = 2.0f;
    letter.shrinking = true;
    // A shrink of 1.2 is past the shrink's end of 1.
    letter.shrink = 1.2f;
    letter.shrinkDelay = 0.1f;
  }
  text.Draw();
  // Shadow and letter quads collapse to a point; the dots are still drawn.
  for (const Quad& quad : VisibleQuads()) {
    // Dot quads are recognised by their texture and skipped, since only letters and shadows
    // collapse.
    if (text.dotTexture && quad.texture == text.dotTexture->deviceTexture) continue;
    EXPECT_NEAR(0.0f, quad.Width(), 1e-3f);
    EXPECT_NEAR(0.0f, quad.Height(), 1e-3f);
  }
}

TEST_F(LetterTextTest, TitleFinishesAfterItsLettersAndWildDotsAreGone) {
  LevelTitleText text;
  float t = 0;
  for (; t < 6.0f && !text.IsFinished(); t += 0.01f) {
    text.Update(0.01f);
    text.Draw();
    // The effect manager is advanced too, so the emitted dots age and disappear.
    GetEffectManager().Update(0.01f);
  }
  EXPECT_TRUE(text.IsFinished());
  for (const auto& letter : text.letters) EXPECT_TRUE(letter.dotEmitted);
  // Every letter spins, shrinks and its dot goes within 0.5 + 1.48 + 0.8 + 0.55 s.
  EXPECT_LT(t, 3.4f);
}

// ------------------------------------------------------------------ lose-life letters

class LoseLifeTextTest : public LetterTextTest {
 protected:
  void SetUp() override {
    LetterTextTest::SetUp();
    for (const char* line : {"Too late!", "You lose"}) {
      TextParagraph row;
      // The first row uses Windsor72 and the second Windsor30; both map to the small font.
      row.font = line[0] == 'T' ? "Windsor72" : "Windsor30";
      // With a row height of 40, row 1 sits 40 below row 0 (300 to 260).
      row.height = 40;
      row.runs.emplace_back(line, row.font, Color(255, 255, 255), false);
      lines.rows.push_back(row);
    }
  }
  FormattedText lines;
};

TEST_F(LoseLifeTextTest, WithoutItsTextThereAreNoLetters) {
  LoseLifeText text;  // no text resources are loaded
  EXPECT_EQ(nullptr, text.text);
  EXPECT_TRUE(text.letters.empty());
  text.Update(1.0f);
  text.Draw();
  EXPECT_TRUE(VisibleQuads().empty());
}

TEST_F(LoseLifeTextTest, LettersTakeTheirPlacesRowByRow) {
  LoseLifeText text;
  text.text = &lines;
  text.Start();
  // Row 0 gives 8 letters and row 1 gives 7.
  ASSERT_EQ(15u, text.letters.size());  // blanks make no letter
  const auto& first = text.letters.front();
  // Row 0 centred on 400 (width 7 x 7 + 5 + 4 = 58), row 1 ending 100 right of the centre.
  EXPECT_FLOAT_EQ(400 - 58 / 2, first.pathX.getGlobalFrame(1.0f));
  EXPECT_FLOAT_EQ(300.0f, first.pathY.getGlobalFrame(1.0f));
  // Index 8 is the first letter of row 1, because row 0 holds 8 letters.
  const auto& second = text.letters[8];
  EXPECT_TRUE(second.bindFont);
  // Row 1 is 7 × 7 + 5 = 54 wide and ends at 500, so it starts at 446.
  EXPECT_FLOAT_EQ(500 - (7 * 7 + 5), second.pathX.getGlobalFrame(1.0f));
  EXPECT_FLOAT_EQ(260.0f, second.pathY.getGlobalFrame(1.0f));
  for (const auto& letter : text.letters) {
    // It waits where its flight begins.
    EXPECT_FLOAT_EQ(letter.pathX.getGlobalFrame(0.0f), letter.restX);
    EXPECT_FLOAT_EQ(letter.pathY.getGlobalFrame(0.0f), letter.restY);
    // Each letter waits somewhere in [50, 750) horizontally.
    EXPECT_GE(letter.restX, 50.0f);
    EXPECT_LT(letter.restX, 750.0f);
  }
}

TEST_F(LoseLifeTextTest, ARowZeroLetterShowsFliesAndArrivesOnTime) {
  LoseLifeText text;
  text.text = &lines;
  text.Start();
  auto& letter = text.letters.front();
  const float place = letter.pathX.getGlobalFrame(1.0f);
  // After 31 steps the letter has not begun to appear.
  Run(text, 0.31f);
  EXPECT_EQ(0.0f, letter.size);
  Run(text, 0.02f);
  EXPECT_GT(letter.size, 0.0f);
  EXPECT_LE(letter.size, 0.3f);
  // This brings the total time to 0.53 s, when the flight begins.
  Run(text, 0.53f - 0.33f);
  EXPECT_NEAR(0.0f, letter.progress, 0.03f);
  Run(text, 0.2f);
  EXPECT_NEAR(0.5f, letter.progress, 0.03f);
  // By half its progress the letter's x is already within 1 px of its final place.
  EXPECT_NEAR(place, letter.pathX.getGlobalFrame(letter.progress), 1.0f);
  EXPECT_FALSE(letter.arrived);
  // At about 0.94 s in total, the letter has arrived.
  Run(text, 0.21f);
  EXPECT_TRUE(letter.arrived);
  EXPECT_GE(text.arrivedCount, 1);
}

TEST_F(LoseLifeTextTest, SizeIsOpacityAndEveryLetterFallsInItsWindow) {
  LoseLifeText text;
  text.text = &lines;
  text.Start();
  Run(text, 0.6f);
  text.Draw();
  const auto quads = VisibleQuads();
  // One glyph a letter, in order, each in a white whose alpha is its size.
  ASSERT_EQ(text.letters.size(), quads.size());
  for (size_t i = 0; i < quads.size(); ++i)
    EXPECT_EQ(static_cast<int>(text.letters[i].size * 255.0f), quads[i].Alpha()) << i;

  std::vector<float> fallStart(text.letters.size(), -1.0f);
  for (float t = 0.6f; t < 5.0f; t += 0.01f) {
    text.Update(0.01f);
    for (size_t i = 0; i < text.letters.size(); ++i)
      if (fallStart[i] < 0 && text.letters[i].fallOffset < 0) fallStart[i] = t + 0.01f;
  }
  for (size_t i = 0; i < text.letters.size(); ++i) {
    // Every letter begins to fall between 2.5 s and 3.25 s, with two steps of slack.
    EXPECT_GE(fallStart[i], 2.5f - 0.02f) << i;
    EXPECT_LE(fallStart[i], 3.25f + 0.02f) << i;
    // By 5 s every letter has fallen at least 700.
    EXPECT_LE(text.letters[i].fallOffset, -700.0f) << i;
    EXPECT_EQ(1.0f, text.letters[i].size) << i;
  }
}

// ------------------------------------------------------------------ the field's frame

TEST_F(LetterTextTest, TheFieldStopsAdvancingFinishedFlyingTexts) {
  GameField& field = MakeField();
  // Only the title and lose-life texts are marked shown; the level-complete text is left unshown.
  field.levelTitleTextShown = true;
  field.loseLifeTextShown = true;
  field.levelEnd.UpdateLevelEndTexts(0.1f);
  EXPECT_FLOAT_EQ(0.1f, field.levelTitleText->clock);
  // The lose-life scale clock advances by twice the frame time: 0.1 s gives 0.2.
  EXPECT_FLOAT_EQ(0.2f, field.loseLifeText->scaleClock);
  EXPECT_FLOAT_EQ(0.0f, field.levelCompleteText->clock);  // not shown
  // These values put every letter past its shrink and its dot, which makes the title finished.
  for (auto& letter : field.levelTitleText->letters) {
    letter.shrinking = true;
    letter.shrink = 2.0f;
    letter.shrinkDelay = 1.0f;
  }
  ASSERT_TRUE(field.levelTitleText->IsFinished());
  field.levelEnd.UpdateLevelEndTexts(0.1f);
  // The title's clock stays at 0.1, so a finished shown text is no longer advanced.
  EXPECT_FLOAT_EQ(0.1f, field.levelTitleText->clock);
  EXPECT_FLOAT_EQ(0.4f, field.loseLifeText->scaleClock);  // it has no end of its own
}

}  // namespace
}  // namespace field_test

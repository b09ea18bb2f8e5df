/*
 * Checks the panel shown when a level ends. FillStatisticsPanel turns the receiver's time, the
 * score, the level's points and the longest chain into six value strings on field.statsPanel. Show
 * places the title's letters on a circle they approach from, and Update reveals the value lines on
 * a timed schedule with sounds and bursts on the field. FinishAnimation jumps to the end state.
 * The fixture swaps every font for the small test font under the three names the panel uses, and
 * catches each sound sample through FieldSound's listener so tests can check names and timing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FieldDrawSupport.h"
#include "fieldview/FieldSound.h"
#include "fieldview/LevelStatsPanel.h"
#include "render/Effects.h"
#include "render/FormattedText.h"
#include "render/TextTestSupport.h"

namespace field_test {
namespace {

// A panel on the recording device with its fonts as the small test font, a title of the
// rows given, and the samples it plays.
class StatsPanelTest : public FieldDrawTest {
 protected:
  void SetUp() override {
    FieldDrawTest::SetUp();
    // The fonts are cleared first, so only the test font's metrics decide letter widths and
    // positions.
    device.ClearFonts();
    for (const char* name : {"Windsor30", "Windsor18", "Windsor30Scores"})
      glyphs.push_back(text_test::RegisterSmallFont(device, name));
    // The listener captures this, so TearDown must reset it before the fixture goes away.
    FieldSound::SetListener([this](const std::string& sample) { samples.push_back(sample); });
    Boxes().clear();
  }
  void TearDown() override {
    FieldSound::SetListener(nullptr);
    device.ClearFonts();
    // Effects started by one test would otherwise stay in the shared manager for the next.
    GetEffectManager().Clear();
    FieldDrawTest::TearDown();
  }
  void SetTitle(const std::vector<std::string>& rows) {
    title.rows.clear();
    for (size_t r = 0; r < rows.size(); ++r) {
      TextParagraph row;
      // The first row is the title in Windsor30; the later rows are labels in Windsor18. Each is
      // 30 high.
      row.font = r == 0 ? "Windsor30" : "Windsor18";
      row.height = 30;
      row.runs.emplace_back(rows[r], row.font, Color(255, 255, 255), false);
      title.rows.push_back(row);
    }
  }
  int FieldEffects(GameField& field) { return field.effects.Count(); }

  FormattedText title;
  std::vector<std::shared_ptr<Texture>> glyphs;
  std::vector<std::string> samples;
};

TEST_F(StatsPanelTest, FillingShowsTimeUsedAndAddsTheBonusOfWholeSecondsLeft) {
  struct Case {
    float initTime, timeLeft;
    const char* time;
    const char* bonus;
  };
  // Time used is initTime - timeLeft rounded to the nearest second: 59.4 gives 0:59 and 59.5 gives
  // 1:00. The bonus is 5 per whole second left: 40.6 counts as 40, giving 200, and 12.9 counts as
  // 12, giving 60.
  const Case cases[] = {{100.0f, 40.6f, "0:59", "200"},  {100.0f, 40.5f, "1:00", "200"},
                        {700.0f, 100.0f, "10:00", "500"}, {60.0f, 60.0f, "0:00", "300"},
                        {200.0f, 75.0f, "2:05", "375"},   {30.0f, 12.9f, "0:17", "60"}};
  for (const Case& c : cases) {
    GameField& field = MakeField();
    // FillStatisticsPanel reads the time from the last receiver.
    field.receivers.emplace_back();
    field.receivers.back().initTime = c.initTime;
    field.receivers.back().timeLeft = c.timeLeft;
    field.score = 1000;
    field.levelPoints = 100;
    field.longestChain = 7;
    field.levelEnd.FillStatisticsPanel();
    const auto& values = field.statsPanel->values;
    ASSERT_EQ(6u, values.size());
    EXPECT_EQ(c.time, values[0]) << c.initTime << " " << c.timeLeft;
    EXPECT_EQ(c.bonus, values[1]) << c.timeLeft;
    EXPECT_EQ("7", values[2]);
    // The bonus is in the level's points and the score before they are shown.
    EXPECT_EQ(std::to_string(100 + std::stoi(c.bonus)), values[4]);
    EXPECT_EQ(std::to_string(1000 + std::stoi(c.bonus)), values[5]);
  }
}

TEST_F(StatsPanelTest, FillingWithoutAReceiverShowsNoTimeAndNoBonus) {
  GameField& field = MakeField();
  field.receivers.clear();
  field.score = 50;
  field.levelEnd.FillStatisticsPanel();
  // With no receiver there is no time used and no bonus, so the score of 50 shows unchanged.
  EXPECT_EQ("0:00", field.statsPanel->values[0]);
  EXPECT_EQ("0", field.statsPanel->values[1]);
  EXPECT_EQ("50", field.statsPanel->values[5]);
}

TEST_F(StatsPanelTest, LettersComeFromTheLeftHalfOfACircleAroundTheShiftedPoint) {
  SetTitle({"Stats", "A b."});
  GameField& field = MakeField();
  LevelStatsPanel panel(&title, 400, 465, &field);
  // The point shifts the circle's centre: (600, 200) + (10, -20) gives (610, 180), the radius
  // being 80.
  panel.Show(Point(10, -20));
  // "Stats" gives 5 letters and "A b." gives 3, as the blank is skipped.
  ASSERT_EQ(8u, panel.letters.size());  // the blank makes no letter
  for (const auto& letter : panel.letters) {
    const float dx = letter.approachX.getGlobalFrame(0.0f) - 610.0f;
    const float dy = letter.approachY.getGlobalFrame(0.0f) - 180.0f;
    EXPECT_NEAR(80.0f, std::hypot(dx, dy), 0.01f);
    EXPECT_LE(dx, 0.01f);
  }
  // The first starts at the top; the blank counts, so the last stops short of the bottom.
  EXPECT_NEAR(260.0f, panel.letters.front().approachY.getGlobalFrame(0.0f), 0.01f);
  // The blank keeps its share of the half circle, so the last letter stops above the bottom at 180
  // - 80.
  EXPECT_GT(panel.letters.back().approachY.getGlobalFrame(0.0f), 100.0f + 1.0f);
  // Places: the title centred on 400, the labels ending at 450, one row lower.
  EXPECT_FLOAT_EQ(400 - 35 / 2, panel.letters.front().flightX.getGlobalFrame(1.0f));
  EXPECT_FLOAT_EQ(465.0f, panel.letters.front().flightY.getGlobalFrame(1.0f));
  // letters[5] is the "A" that begins the label row. The label is 23 wide in the test font and
  // ends at 450.
  EXPECT_FLOAT_EQ(450 - 23, panel.letters[5].flightX.getGlobalFrame(1.0f));
  EXPECT_FLOAT_EQ(435.0f, panel.letters[5].flightY.getGlobalFrame(1.0f));
  // Label letters carry their own font, Windsor18.
  EXPECT_TRUE(panel.letters[5].bindsFont);
  EXPECT_EQ("Windsor18", panel.letters[5].font);
}

TEST_F(StatsPanelTest, AOneLetterTitleStartsAtTheTopOfTheCircle) {
  SetTitle({"S"});
  // The panel can be shown with no field.
  LevelStatsPanel panel(&title, 400, 465, nullptr);
  panel.Show(Point(0, 0));
  ASSERT_EQ(1u, panel.letters.size());
  EXPECT_NEAR(600.0f, panel.letters[0].approachX.getGlobalFrame(0.0f), 0.01f);
  // With no shift, the lone letter sits at the top of the circle round (600, 200).
  EXPECT_NEAR(280.0f, panel.letters[0].approachY.getGlobalFrame(0.0f), 0.01f);
}

TEST_F(StatsPanelTest, ValueLinesPopUpInTurnWithSoundAndBurst) {
  SetTitle({"Stats"});
  GameField& field = MakeField();
  LevelStatsPanel panel(&title, 400, 465, &field);
  panel.SetValues({"0:59", "60", "7", "12", "340", "1340"});
  panel.Show(Point(0, 0));
  ASSERT_EQ(6u, panel.valueLines.size());
  // Value lines start at y 418 and step down 35 each, so the sixth line is at 243.
  EXPECT_EQ(418 - 35 * 5, panel.valueLines[5].y);
  std::vector<float> started(6, -1.0f);
  std::vector<float> soundTimes;
  const int effectsBefore = FieldEffects(field);
  // 500 steps of 0.01 s cover 5 s, past the last line at 4.5 s.
  for (int step = 1; step <= 500; ++step) {
    panel.Update(0.01f);
    for (size_t i = 0; i < 6; ++i)
      if (started[i] < 0 && panel.valueLines[i].progress >= 0.0f) started[i] = static_cast<float>(step) * 0.01f;
    while (soundTimes.size() < samples.size()) soundTimes.push_back(static_cast<float>(step) * 0.01f);
  }
  // The first five lines start 0.1 s apart from 2.5 s, and the total waits until 4.5 s. The
  // tolerance allows one 0.01 s step.
  const float expected[] = {2.5f, 2.6f, 2.7f, 2.8f, 2.9f, 4.5f};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(expected[i], started[i], 0.015f) << i;
  // Each line's sound comes 0.1 s before it; the total has its own.
  EXPECT_EQ((std::vector<std::string>{"StatValue", "StatValue", "StatValue", "StatValue", "StatValue",
                                      "StatTotalScore"}),
            samples);
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(expected[i] - 0.1f, soundTimes[i], 0.015f) << i;
  // A burst on the field for each line but the total.
  EXPECT_EQ(effectsBefore + 5, FieldEffects(field));
  EXPECT_TRUE(panel.dividerShown);
  EXPECT_FLOAT_EQ(1.0f, panel.dividerFade);
}

TEST_F(StatsPanelTest, FinishingRightAfterShowPutsEverythingInPlaceQuietly) {
  SetTitle({"Stats", "Time:"});
  GameField& field = MakeField();
  LevelStatsPanel panel(&title, 400, 465, &field);
  // The test font has letters only.
  panel.SetValues({"abcd", "ef", "g", "hi", "jkl", "mnop"});
  panel.Show(Point(0, 0));
  const int effectsBefore = FieldEffects(field);
  panel.FinishAnimation();
  // Finishing early starts no total-score effect.
  EXPECT_EQ(nullptr, panel.totalScoreEffect);
  panel.Update(0.01f);
  // No sound or burst is left to fire on later updates.
  EXPECT_TRUE(samples.empty());
  EXPECT_EQ(effectsBefore, FieldEffects(field));
  for (const auto& letter : panel.letters) {
    EXPECT_FLOAT_EQ(1.0f, letter.progress);
    EXPECT_FLOAT_EQ(1.0f, letter.alpha);
  }
  recorder->ClearRecords();
  panel.Draw();
  // Every value in full opacity and size, upright and centred on its line.
  int valueGlyphs = 0;
  for (const Quad& quad : Quads()) {
    // Only full-opacity glyphs at or below y 420 are counted, the band where the value lines lie.
    if (quad.Alpha() != 255 || quad.Bottom() > 420.0f) continue;
    ++valueGlyphs;
    // A height of 10 means the glyph stands upright; a tilted quad would have a different height.
    EXPECT_NEAR(10.0f, quad.Height(), 0.6f);  // no wobble tilts it
  }
  // One glyph per letter of the six values.
  EXPECT_EQ(4 + 2 + 1 + 2 + 3 + 4, valueGlyphs);
  EXPECT_TRUE(panel.dividerShown);
  EXPECT_FLOAT_EQ(1.0f, panel.dividerFade);
}

}  // namespace
}  // namespace field_test

namespace field_test {
namespace {

TEST_F(StatsPanelTest, TheWiseTipShowsTheStatisticsCompleteBehindIt) {
  SetTitle({"Stats", "Time."});
  GameField& field = MakeField();
  // The title is set on the field's own panel so its letters can be built.
  field.statsPanel->title = &title;
  field.levelEnd.FillStatisticsPanel();
  // ShowWiseTipAfterLevel shows the panel itself even though the panel's animation never ran.
  field.tips.ShowWiseTipAfterLevel();  // the fairy never brought the panel
  EXPECT_TRUE(field.statsPanelShown);
  ASSERT_EQ(6u, field.statsPanel->valueLines.size());
  // Every line is already complete, and no sample has played.
  for (const auto& line : field.statsPanel->valueLines) EXPECT_FLOAT_EQ(1.0f, line.progress);
  ASSERT_FALSE(field.statsPanel->letters.empty());
  for (const auto& letter : field.statsPanel->letters) EXPECT_FLOAT_EQ(1.0f, letter.progress);
  EXPECT_TRUE(samples.empty());
}

}  // namespace
}  // namespace field_test

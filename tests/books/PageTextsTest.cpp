// The story lines' scrambled versions and the flying letters' timelines.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "books/PageTexts.h"
#include "platform/Random.h"
#include "render/FormattedText.h"

namespace {

// Position k lies at (10 k, -20): every letter is 10 wide.
std::vector<Point> Layout(const std::string& text) {
  std::vector<Point> points;
  for (size_t k = 0; k < text.size(); ++k) points.push_back(Point(int(10 * k), -20));
  return points;
}

LetterVersions Scramble(const std::string& text) {
  return ScrambleVersions(text, Layout, 20, [](char) { return 10; });
}

// The text the letters of a version spell at their from or to points (blanks where none).
std::string Spelled(const std::vector<FlyingLetter>& letters, size_t length, bool atTo) {
  std::string text(length, ' ');
  for (const FlyingLetter& letter : letters) {
    const Point& at = atTo ? letter.to : letter.from;
    text[size_t(at.x / 10)] = letter.letter;
  }
  return text;
}

class Scrambling : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::SetOverride(nullptr);
    Random::Seed(2024);
  }
};

TEST_F(Scrambling, VersionsUndoOnePassEachAndTheLastEndsOnTheTrueText) {
  const std::string text = "Stars, wake!";
  const LetterVersions versions = Scramble(text);
  EXPECT_EQ(text, Spelled(versions[4], text.size(), true));
  for (int v = 1; v < kLetterVersions; ++v)
    EXPECT_EQ(Spelled(versions[v - 1], text.size(), true), Spelled(versions[v], text.size(), false))
        << v;
  EXPECT_NE(text, Spelled(versions[0], text.size(), false));  // starts most scrambled
  for (const std::vector<FlyingLetter>& letters : versions) {
    EXPECT_EQ(text.size() - 1, letters.size());  // the blank makes no letter
    for (const FlyingLetter& letter : letters) {
      EXPECT_EQ(kPageFont, letter.font);
      EXPECT_EQ(letter.moved, letter.from != letter.to);
      if (!MovableLetter(letter.letter)) {
        EXPECT_FALSE(letter.moved) << letter.letter;
      }
    }
  }
  // Punctuation and blanks keep their places in every version.
  for (const std::vector<FlyingLetter>& letters : versions) {
    const std::string from = Spelled(letters, text.size(), false);
    EXPECT_EQ(',', from[5]);
    EXPECT_EQ(' ', from[6]);
    EXPECT_EQ('!', from[11]);
  }
}

TEST_F(Scrambling, PassesStopWhereTheirShareOfTheOrderIsUsed) {
  // Sixteen different letters: every step uses two entries of the order and each position
  // is exchanged once at most, so pass r moves twice its steps: the thresholds 5, 8, 11, 14
  // and 16 entries give 3, 1, 2, 1 and 1 steps.
  const LetterVersions versions = Scramble("abcdefghijklmnop");
  const size_t moved[kLetterVersions] = {2, 2, 4, 2, 6};  // by version; pass r is version 4 - r
  for (int v = 0; v < kLetterVersions; ++v)
    EXPECT_EQ(moved[v], size_t(std::count_if(versions[v].begin(), versions[v].end(),
                                             [](const FlyingLetter& l) { return l.moved; })))
        << v;
}

TEST_F(Scrambling, TextsWithTooFewLettersToExchangeEnd) {
  for (const std::string& text : {std::string("a"), std::string("!, -."), std::string("a!"),
                                  std::string(" ")}) {
    const LetterVersions versions = Scramble(text);
    for (const std::vector<FlyingLetter>& letters : versions)
      for (const FlyingLetter& letter : letters) EXPECT_FALSE(letter.moved) << text;
  }
  EXPECT_TRUE(Scramble("")[0].empty());
  const LetterVersions two = Scramble("ab");
  EXPECT_EQ("ab", Spelled(two[4], 2, true));
}

TEST(FirstRow, RunsAreJoinedWithABlankAfterEachRunThatLacksOne) {
  FormattedText text;
  EXPECT_EQ("", JoinFirstRow(text));  // no rows: no letters
  TextParagraph row;
  row.font = "Row";
  row.runs.push_back(TextRun("Stars,", "", Color(), false));
  row.runs.push_back(TextRun("wake!", "Own", Color(), false));
  row.runs.back().hasFont = true;
  row.runs.push_back(TextRun("now ", "", Color(), false));
  text.rows.push_back(row);
  text.rows.push_back(row);  // later rows are not flown
  EXPECT_EQ("Stars, wake! now ", JoinFirstRow(text));
  const std::vector<std::string> fonts = FirstRowFonts(text);
  ASSERT_EQ(17u, fonts.size());
  EXPECT_EQ("Row", fonts[0]);
  EXPECT_EQ("Row", fonts[6]);
  EXPECT_EQ("Own", fonts[7]);
  EXPECT_EQ("Own", fonts[12]);
  EXPECT_EQ("Row", fonts[13]);
}

TEST(FlyingLetters, AMovedLetterWaitsGlowsFliesGlowsAndRests) {
  FlyingLetter letter;
  letter.moved = true;
  letter.from = Point(0, 0);
  letter.to = Point(100, 40);
  letter.SetUp();
  EXPECT_EQ(FlyingLetter::kWaiting, letter.state);
  EXPECT_GE(letter.clock, -1.0f);
  EXPECT_LE(letter.clock, 0.0f);
  EXPECT_GE(letter.speed, 0.4f);
  EXPECT_LE(letter.speed, 0.7f);
  EXPECT_EQ(0.0f, letter.x);
  letter.clock = -0.5f;
  letter.speed = 0.5f;
  letter.Update(0.25f);
  letter.Update(0.5f);  // the clock reaches 0.25, still only counting
  EXPECT_EQ(FlyingLetter::kWaiting, letter.state);
  EXPECT_EQ(0.0f, letter.glow);
  letter.Update(0.25f);
  EXPECT_NEAR(1.0f, letter.glow, 1e-5);  // the middle of its one-second pulse
  letter.Update(0.5f);
  EXPECT_EQ(FlyingLetter::kFlying, letter.state);
  EXPECT_EQ(0.0f, letter.clock);
  letter.Update(1.0f);  // half way at speed 0.5: the middle key
  EXPECT_EQ(FlyingLetter::kFlying, letter.state);
  EXPECT_NEAR(letter.xs.getGlobalFrame(0.5f), letter.x, 1e-4);
  EXPECT_NEAR(letter.angles.getGlobalFrame(0.5f), letter.angle, 1e-4);
  letter.Update(1.0f);
  EXPECT_EQ(FlyingLetter::kGlowing, letter.state);
  EXPECT_EQ(100.0f, letter.x);
  EXPECT_EQ(40.0f, letter.y);
  EXPECT_EQ(0.0f, letter.angle);
  letter.Update(1.0f);  // glows at half a pulse per second
  EXPECT_NEAR(1.0f, letter.glow, 1e-5);
  letter.Update(1.0f);
  EXPECT_EQ(FlyingLetter::kResting, letter.state);
  EXPECT_EQ(0.0f, letter.glow);
  letter.Update(5.0f);
  EXPECT_EQ(FlyingLetter::kResting, letter.state);
  EXPECT_EQ(100.0f, letter.x);
}

TEST(FlyingLetters, AnUnmovedLetterFliesAtOnceTurnsALittleAndNeverGlows) {
  Random::SetOverride(nullptr);
  for (uint32_t seed = 1; seed < 20; ++seed) {
    Random::Seed(seed);
    FlyingLetter letter;
    letter.from = letter.to = Point(30, -20);
    letter.SetUp();
    EXPECT_EQ(FlyingLetter::kFlying, letter.state);
    EXPECT_EQ(0.5f, letter.speed);
    for (int step = 0; step < 30; ++step) {
      letter.Update(0.1f);
      EXPECT_LE(std::abs(letter.angle), 5.0f);
      EXPECT_EQ(0.0f, letter.glow);
      EXPECT_NEAR(30.0f, letter.x, 1e-4);
    }
    EXPECT_EQ(FlyingLetter::kResting, letter.state);
  }
}

}  // namespace

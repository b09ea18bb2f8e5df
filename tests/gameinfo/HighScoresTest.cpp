#include <tinyxml.h>

#include "GameInfoFixture.h"

namespace {

HighScoreTable DefaultTable() {
  TiXmlElement root("root");
  HighScoreTable table;
  table.Load(root);
  return table;
}

std::vector<int> Ids(const HighScoreTable& table) {
  std::vector<int> ids;
  for (const HighScoreLine& line : table.Lines()) ids.push_back(line.id);
  return ids;
}

TEST(HighScores, DefaultTable) {
  HighScoreTable table = DefaultTable();
  for (int i = 0; i < 10; ++i) {
    HighScoreLine line = table.Line(i);
    EXPECT_EQ(line.playerName, "Noname");
    EXPECT_EQ(line.score, 1000);
    EXPECT_EQ(line.level, 1);
    EXPECT_EQ(line.levelType, 1);
    EXPECT_EQ(line.id, i);
  }
  EXPECT_EQ(table.Line(10).playerName, "");
}

TEST(HighScores, ResultsEnterAboveEqualScoresAndOwnOneLine) {
  HighScoreTable table = DefaultTable();
  // An equal score goes above every line with that score; the last line drops out.
  table.AddResult(42, "p", 3, 1000);
  EXPECT_EQ(Ids(table), (std::vector<int>{42, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(table.Line(0).levelType, 1);

  // Unchanged score twice: the same table.
  table.AddResult(42, "p", 3, 1000);
  EXPECT_EQ(Ids(table), (std::vector<int>{42, 0, 1, 2, 3, 4, 5, 6, 7, 8}));

  // A second profile below the first, then the first falls under it? No: scores only
  // move the profile's one line.
  table.AddResult(7, "q", 1, 1500);  // id 7 takes out its default line first
  EXPECT_EQ(Ids(table), (std::vector<int>{7, 42, 0, 1, 2, 3, 4, 5, 6, 8}));
  table.AddResult(42, "p", 4, 2000);
  EXPECT_EQ(Ids(table), (std::vector<int>{42, 7, 0, 1, 2, 3, 4, 5, 6, 8}));
  EXPECT_EQ(table.Line(0).level, 4);

  // A score below every line, and no line of that profile: nothing changes.
  table.AddResult(99, "low", 1, 10);
  EXPECT_EQ(Ids(table), (std::vector<int>{42, 7, 0, 1, 2, 3, 4, 5, 6, 8}));
}

TEST(HighScores, AProfileFallingBelowEveryLineKeepsTheFreedLastPlace) {
  HighScoreTable table = DefaultTable();
  for (int i = 0; i < HighScoreTable::kLines; ++i) table.AddResult(100 + i, "p", 1, 5000 - i);
  table.AddResult(104, "fell", 2, 10);  // its old line was at place 4
  EXPECT_EQ(Ids(table), (std::vector<int>{100, 101, 102, 103, 105, 106, 107, 108, 109, 104}));
  EXPECT_EQ(table.Line(9).playerName, "fell");
  EXPECT_EQ(table.Line(9).score, 10);
  EXPECT_EQ(table.Line(9).level, 2);
  for (int i = 0; i + 1 < HighScoreTable::kLines; ++i)
    EXPECT_NE(table.Line(i).id, table.Line(i + 1).id) << i;
}

TEST_F(GameInfoTest, HighScoresRoundTripAndFreeIds) {
  info_.LoadGameInfo();
  const int first = info_.TakeFreeHighScoresId();
  EXPECT_EQ(info_.TakeFreeHighScoresId(), first + 1);
  EXPECT_EQ(info_.Settings().getInt("FirstFreeHighScoresID"), first + 2);

  info_.AddNewPlayer("ace");
  info_.setScore(1200);
  info_.setLevel(9);
  info_.AddResultToHighScores();
  ASSERT_TRUE(info_.SaveGameInfo());
  Restart();
  EXPECT_EQ(info_.getHighScoreLine(0).playerName, "ace");
  EXPECT_EQ(info_.getHighScoreLine(0).score, 1200);
  EXPECT_EQ(info_.getHighScoreLine(0).level, 9);
  EXPECT_EQ(info_.getHighScoreLine(1).playerName, "Noname");
  EXPECT_EQ(info_.getHighScoreLine(9).id, 8);
}

}  // namespace

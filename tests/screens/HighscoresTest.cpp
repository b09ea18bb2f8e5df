// The high-score screen: rows built from the store's table, their entrance and glow, and a
// list that is empty before "Start" and after "Clear".
#include <gtest/gtest.h>

#include "SideScreensTestSupport.h"
#include "gameinfo/GameInfo.h"
#include "screens/HighscoresWidget.h"

namespace {

// Each test gets a fresh widget built from an element named "T", with the level-name texts loaded
// that the row texts below are checked against; levels 0, 7, 8 and 80 show as Zero, One, Two and
// Twenty.
class HighscoresTest : public side_test::SideFixture {
 protected:
  void SetUp() override {
    SideFixture::SetUp();
    LoadTexts(R"(<string id="Level">Level</string><string id="Journey">Journey</string>
                 <string id="LevelName0">Zero</string><string id="LevelName1">One</string>
                 <string id="LevelName2">Two</string><string id="LevelName20">Twenty</string>)");
    table = Make<HighscoresWidget>(R"(<Highscores name="T"/>)");
    ASSERT_TRUE(table);
  }
  // Adds a profile's result to the store's table.
  static void Result(const std::string& player, int level, int score) {
    GameInfo& info = GetGameInfo();
    // An ASSERT inside this helper returns only from the helper, so the calling test goes on. Each
    // player name must therefore be new within a test, or that result is never added.
    ASSERT_TRUE(info.AddNewPlayer(player));
    info.setActivePlayer(player);
    info.setLevel(level);
    info.setScore(score);
    // The result is built from the active player's level and score, so those setters must come
    // before this call.
    info.AddResultToHighScores();
  }
  // Rows drawn at all: each visible row draws its plain texts after setting its alpha.
  int DrawnRows() {
    // The count does not come from the recorded draws. It comes from each row's fade after a draw,
    // and a row counts once its fade has reached 0.
    Draws();
    table->Draw();
    int rows = 0;
    for (const HighScoreRow& row : table->Rows()) rows += row.fade >= 0.0f ? 1 : 0;
    return rows;
  }

  std::unique_ptr<HighscoresWidget> table;
};

TEST_F(HighscoresTest, StartBuildsTenRowsFromTheTable) {
  Result("ann", 0, 5000);
  Result("bob", 7, 4000);
  Result("cid", 8, 3000);
  Result("dee", 80, 2000);
  // Only four results exist, yet Start still builds ten rows. The rank of the last row shows that
  // the empty places are rows too.
  table->AcceptMessage(Message("Start"));
  ASSERT_EQ(table->Rows().size(), 10u);
  const struct {
    const char *rank, *name, *level, *score;
  } expected[] = {{"1", "ann", "Zero - Level 0", "5000"},
                  {"2", "bob", "One - Level 7", "4000"},
                  {"3", "cid", "Two - Level 8", "3000"},
                  {"4", "dee", "Twenty - Level 80", "2000"}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    const HighScoreRow& row = table->Rows()[i];
    EXPECT_EQ(row.rank, expected[i].rank) << i;
    EXPECT_EQ(row.playerName, expected[i].name) << i;
    EXPECT_EQ(row.levelText, expected[i].level) << i;
    EXPECT_EQ(row.scoreText, expected[i].score) << i;
    EXPECT_EQ(row.journeyText, "Journey 0") << i;
  }
  EXPECT_EQ(table->Rows()[9].rank, "10");
  // Rows stand 30 apart from 432 down.
  EXPECT_FLOAT_EQ(table->Rows()[0].bob.getGlobalFrame(1.0f), 432.0f);
  EXPECT_FLOAT_EQ(table->Rows()[9].bob.getGlobalFrame(1.0f), 162.0f);
}

TEST_F(HighscoresTest, RowIAppearsPointTwoISecondsAfterStart) {
  table->AcceptMessage(Message("Start"));
  // Before any update only row 0 is drawn (at pop scale 0).
  EXPECT_EQ(DrawnRows(), 1);
  // Start is sent again on each pass to restart the timing. For i = 3, an update of 0.595 s shows
  // 3 rows, and 0.01 s more crosses 0.6 s and shows the fourth.
  for (int i = 1; i < 10; ++i) {
    table->AcceptMessage(Message("Start"));
    table->Update(0.2f * float(i) - 0.005f);
    EXPECT_EQ(DrawnRows(), i) << i;
    table->Update(0.01f);
    EXPECT_EQ(DrawnRows(), i + 1) << i;
  }
  // Another 0.5 s takes even the last row, which starts at 1.8 s, to a full fade.
  table->Update(0.5f);
  for (const HighScoreRow& row : table->Rows()) EXPECT_FLOAT_EQ(row.fade, 1.0f);
}

TEST_F(HighscoresTest, FinishShowsEveryRowAtRestWithoutGlow) {
  table->AcceptMessage(Message("Start"));
  table->AcceptMessage(Message("Finish"));
  Draws();
  table->Draw();
  int plain = 0, glow = 0;
  for (const auto& draw : Draws()) {
    for (const DrawVertex& v : draw.vertices) {
      // The alpha is the top byte of the packed ARGB colour.
      const int alpha = int(v.colour >> 24);
      // Alpha 255 is plain text. Alpha 0 or 1 counts as neither plain nor glow, so a glow that has
      // died away to nothing passes.
      if (alpha == 255) ++plain;
      else if (alpha > 1) ++glow;
    }
  }
  EXPECT_GT(plain, 0);
  EXPECT_EQ(glow, 0);  // sin(3.14) * 255 truncates to 0
  for (const HighScoreRow& row : table->Rows()) {
    // At rest every row's pop scale is 1, and its bob is back at its first key.
    EXPECT_FLOAT_EQ(row.pop.getGlobalFrame(row.fade), 1.0f);
    EXPECT_FLOAT_EQ(row.bob.getGlobalFrame(row.fade), row.bob.Keys().front().value);
  }
}

TEST_F(HighscoresTest, NoRowsBeforeStartAndAfterClear) {
  table->Update(0.5f);
  table->Draw();
  EXPECT_TRUE(table->Rows().empty());
  table->AcceptMessage(Message("Start"));
  table->AcceptMessage(Message("Clear"));
  table->Update(0.5f);
  table->Draw();
  EXPECT_TRUE(table->Rows().empty());
  // With no rows the widget does not take the press.
  EXPECT_FALSE(table->MouseDown(Point(400, 300)));
}

// The table is filled with p0..p9 at 5000 down to 4991. Then p3 scores 10, below every row. The
// expected list shows p3 once, last, with 10; its earlier 4997 no longer appears.
TEST_F(HighscoresTest, AProfileThatFellBelowEveryLineShowsOnceAtTheEnd) {
  for (int i = 0; i < 10; ++i) Result("p" + std::to_string(i), 4, 5000 - i);
  GameInfo& info = GetGameInfo();
  info.setActivePlayer("p3");
  info.setScore(10);
  info.AddResultToHighScores();
  table->AcceptMessage(Message("Start"));
  std::vector<std::string> names;
  for (const HighScoreRow& row : table->Rows()) names.push_back(row.playerName);
  EXPECT_EQ(names, (std::vector<std::string>{"p0", "p1", "p2", "p4", "p5", "p6", "p7", "p8",
                                             "p9", "p3"}));
  EXPECT_EQ(table->Rows()[9].scoreText, "10");
}

}  // namespace

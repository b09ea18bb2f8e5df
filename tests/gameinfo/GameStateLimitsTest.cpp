// Player names and ids that used to hang text measuring or overflow the id counter.
#include <climits>

#include "GameInfoFixture.h"

namespace {

TEST_F(GameInfoTest, HashSignsStayOutOfPlayerNamesAndTheirTexts) {
  info_.LoadGameInfo();
  EXPECT_FALSE(info_.AddNewPlayer("#PlayerName##PlayerName#"));
  EXPECT_FALSE(info_.isPlayerExist("#PlayerName##PlayerName#"));
  EXPECT_TRUE(info_.AddNewPlayer("anna"));

  // A stored file may still hold one: the text variable shows the name without it.
  info_.SaveGameInfo();
  std::string store = Read("GameInfo.xml");
  const size_t at = store.find("name=\"anna\"");
  ASSERT_NE(at, std::string::npos);
  store.replace(at, 11, "name=\"a#nna#\"");
  Write("GameInfo.xml", store);
  Restart();
  info_.setActivePlayer("a#nna#");
  EXPECT_EQ(info_.getName(), "a#nna#");
  EXPECT_EQ(services_.playerNameVariable, "anna");
}

TEST_F(GameInfoTest, TheHighScoreIdCounterNeverOverflows) {
  const struct {
    const char* stored;
    int firstId;  // -1: a low id no profile holds
  } cases[] = {
      {"2147483647", -1},  // the end of the range starts again at the lowest free id
      {"-5", -1},          // as does a negative counter
      {"1e30", 1},         // read as 1
      {"2147483646", 2147483646},
  };
  for (const auto& c : cases) {
    info_.Reset();
    info_.LoadGameInfo();
    info_.Settings().setString("FirstFreeHighScoresID", c.stored);
    ASSERT_TRUE(info_.AddNewPlayer("first"));
    const int first = info_.ActivePlayer()->highScoresId;
    if (c.firstId >= 0)
      EXPECT_EQ(first, c.firstId) << c.stored;
    else
      EXPECT_LT(first, 10) << c.stored;
    ASSERT_TRUE(info_.AddNewPlayer("second"));
    EXPECT_NE(info_.ActivePlayer()->highScoresId, first) << c.stored;
    EXPECT_GE(info_.ActivePlayer()->highScoresId, 0) << c.stored;
  }
}

}  // namespace

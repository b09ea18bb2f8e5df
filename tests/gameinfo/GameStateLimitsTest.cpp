// Player names and ids that used to hang text measuring or overflow the id counter, and
// stored values outside the ranges the game uses.
#include <climits>
#include <cstdio>
#include <functional>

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

TEST_F(GameInfoTest, StoredValuesAreHeldToTheRangesTheGameUses) {
  using Read = std::function<int(GameInfo&)>;
  const Read level = [](GameInfo& i) { return i.getLevel(); };
  const Read books = [](GameInfo& i) { return i.getCompletedISpyLevels(); };
  const Read place = [](GameInfo& i) { return i.getSavedInfo(); };
  const Read score = [](GameInfo& i) { return i.getScore(); };
  const Read music = [](GameInfo& i) { return i.getMusicVolume(); };
  const Read sound = [](GameInfo& i) { return i.getSoundVolume(); };
  const Read chipCost = [](GameInfo& i) { return i.getChipCost(); };
  const Read explode1 = [](GameInfo& i) { return i.getExplodeCost(0); };
  const Read bonusK0 = [](GameInfo& i) { return int(i.getAddBonusK(0, 0) * 1000 + 0.5f); };
  const Read longChain = [](GameInfo& i) { return i.getLongChainForText(1); };
  const Read minChain = [](GameInfo& i) { return i.getMinIncBonusSeqLength(); };
  const Read fieldStyle = [](GameInfo& i) { return i.getDebugFieldStyle(); };
  const char* const finished = R"(<DataElem name="Level" type="int" value="80" />)";
  const char* const allBooks = R"(<DataElem name="CompleteISpyLevels" type="int" value="4" />)";
  const struct {
    bool setting;  // else a variable of the player
    const char* name;
    const char* stored;
    Read read;
    int expected;
    bool changed;  // logged, and saved so; a wrong value (not an empty one) keeps the file
    const char* alongside = "";  // another variable of the player
  } cases[] = {
      {false, "SavedInfo", "3", place, 3, false},
      {false, "SavedInfo", "-1", place, 0, true},  // an unknown place is none
      {false, "SavedInfo", "99", place, 0, true},
      {false, "SavedInfo", "two", place, 0, true},  // no number: the default
      // A finished game has no match-3 level to continue; its book menu is kept.
      {false, "SavedInfo", "1", place, 0, true, finished},
      {false, "SavedInfo", "2", place, 2, false, finished},
      // Nor a hidden-object level once every one is complete.
      {false, "SavedInfo", "4", place, 0, true, allBooks},
      {false, "SavedInfo", "4", place, 0, true,
       R"(<DataElem name="CompleteISpyLevels" type="int" value="99" />)"},
      {false, "SavedInfo", "4", place, 4, false,
       R"(<DataElem name="CompleteISpyLevels" type="int" value="3" />)"},
      {false, "SavedInfo", "2", place, 2, false, allBooks},
      {false, "CompleteISpyLevels", "-1", books, 0, true},
      {false, "CompleteISpyLevels", "99", books, 4, true},
      {false, "CompleteISpyLevels", "many", books, 0, true},
      {false, "Level", "80", level, 80, false},
      {false, "Level", "2147483647", level, 80, true},
      {false, "Level", "-3", level, 0, true},
      {false, "Level", "abc", level, 0, true},
      {false, "Score", "-5", score, 0, true},
      {false, "Score", "x1", score, 0, true},
      {false, "Score", "", score, 0, false},  // looked up without being had: it stays
      {true, "MusicVolume", "-50", music, 0, true},
      {true, "MusicVolume", "100000", music, 100, true},
      {true, "MusicVolume", "", music, 70, true},  // unusable: the default
      {true, "MusicVolume", "loud", music, 70, true},
      {true, "SoundVolume", "100", sound, 100, false},
      // The tuning values stay as stored unless the game would break on them.
      {true, "ChipCost", "", chipCost, 10, true},
      {true, "ChipCost", "-10", chipCost, 0, true},
      {true, "ChipCost", "100000", chipCost, 100000, false},
      {true, "ChipCost", "2147483647", chipCost, 2147483647 / 13, true},  // a bomb's 13 chips
      {true, "Explode1Cost", "", explode1, 100, true},
      {true, "Explode1Cost", "1000000", explode1, 1000000, false},  // nothing reads it
      {true, "Explode1Cost", "-5", explode1, -5, false},
      {true, "AddBonusK0", "nan", bonusK0, 60, true},
      {true, "AddBonusK0", "1e39", bonusK0, 60, true},
      {true, "AddBonusK0", "-0.5", bonusK0, 0, true},
      {true, "AddBonusK0", "1.2", bonusK0, 1200, false},  // fills a slot in one chain
      {true, "AddBonusK0", "5", bonusK0, 5000, false},
      {true, "LongChainForText2", "-1", longChain, -1, false},  // never reached
      {true, "LongChainForText2", "50000", longChain, 50000, false},
      {true, "MinIncBonusSeqLength", "-2", minChain, -2, false},  // every chain charges
      {true, "DebugFieldStyle", "99", fieldStyle, 99, false},
  };
  Write("LevelMap.xml", "<LevelMap><Level number=\"0\" levelName=\"first\" addBonusK0=\"1\"/></LevelMap>");
  std::string shipped;
  ASSERT_TRUE(Files::ReadWholeFile(GLIMMER_SOURCE_DATA_DIR "/GameInfo.xml", shipped));
  for (const auto& c : cases) {
    const std::string entry = std::string("<DataElem name=\"") + c.name + "\" type=\"int\" value=\"" +
                              c.stored + "\" />";
    std::string store = shipped;
    if (c.setting) {
      const size_t at = store.find(std::string("<DataElem name=\"") + c.name + "\"");
      ASSERT_NE(at, std::string::npos) << c.name;
      store.replace(at, store.find("/>", at) + 2 - at, entry);
    }
    store.replace(store.find("<Players />"), 11,
                  "<Players><Player name=\"Ann\" highScoresId=\"10\">" +
                      (c.setting ? std::string() : entry) + c.alongside + "</Player></Players>");
    store.replace(store.find("<ActivePlayer name=\"\" />"), 24, "<ActivePlayer name=\"Ann\" />");
    Write("GameInfo.xml", store);
    std::remove((folder_ + "/GameInfo.xml.broken").c_str());
    info_.Reset();
    CaptureLog();
    ASSERT_TRUE(info_.LoadGameInfo()) << c.name << " " << c.stored;
    EXPECT_EQ(c.read(info_), c.expected) << c.name << " " << c.stored;
    const std::string quoted = std::string("\"") + c.name + "\"";
    EXPECT_EQ(LogText().find(quoted) != std::string::npos, c.changed)
        << c.name << " " << c.stored << LogText();
    // What was used is what the next run reads, without a word; what the file held stays
    // beside it.
    ASSERT_TRUE(info_.SaveGameInfo());
    const bool wrong = c.changed && *c.stored;
    EXPECT_EQ(Files::FileExists(folder_ + "/GameInfo.xml.broken"), wrong)
        << c.name << " " << c.stored;
    if (wrong) EXPECT_EQ(this->Read("GameInfo.xml.broken"), store) << c.name << " " << c.stored;
    Restart();
    CaptureLog();
    EXPECT_EQ(c.read(info_), c.expected) << c.name << " " << c.stored;
  }
}

TEST_F(GameInfoTest, AStoreWithoutItsSettingsGetsTheDefaults) {
  std::string saved;
  for (const char* settings : {"", "<GameInfo />"}) {
    Write("GameInfo.xml",
          std::string("<root>") + settings + "<Players><Player name=\"Ann\"/></Players></root>");
    info_.Reset();
    CaptureLog();
    ASSERT_TRUE(info_.LoadGameInfo());
    EXPECT_NE(LogText().find("holds no settings"), std::string::npos) << settings;
    ASSERT_TRUE(info_.SaveGameInfo());
    saved = Read("GameInfo.xml");
    for (const char* setting : {R"(name="MusicVolume" type="int" value="70")",
                                R"(name="ChipCost" type="int" value="10")",
                                R"(name="Explode1Cost" type="int" value="100")",
                                R"(name="CustomCursor" type="bool" value="1")"})
      EXPECT_NE(saved.find(setting), std::string::npos) << settings << setting;
  }
  // A store of the settings written back empty, as one without them used to be, reads the
  // defaults too.
  std::string emptied = saved;
  const std::string volume = R"(name="MusicVolume" type="int" value="70")";
  emptied.replace(emptied.find(volume), volume.size(), R"(name="MusicVolume" type="" value="")");
  Write("GameInfo.xml", emptied);
  Restart();
  EXPECT_EQ(info_.getMusicVolume(), 70);
  EXPECT_EQ(info_.getChipCost(), 10);
}

}  // namespace

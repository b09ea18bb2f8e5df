#include <tinyxml.h>

#include "GameInfoFixture.h"
#include "kernel/StartUp.h"
#include "platform/Cp1251.h"
#include "support/StandardErrorCapture.h"

namespace {

const char* const kStoredFile = R"(<?xml version="1.0" ?>
<root>
  <GameInfo>
    <DataElem name="MusicVolume" type="int" value="55" />
    <DataElem name="MusicVolume" type="int" value="99" />
    <DataElem name="FullScreen" type="bool" value="true" />
    <DataElem name="CustomCursor" type="bool" value="yes" />
    <DataElem name="AddBonusK1" type="string" value="0.5" />
    <DataElem name="ChipCost" type="int" value="12" />
    <DataElem name="LongChainForText2" type="int" value="8" />
    <DataElem name="FirstFreeHighScoresID" type="int" value="20" />
  </GameInfo>
  <Players>
    <Player name="zoe" ignoreShowedHints="1" highScoresId="3">
      <DataElem name="Level" type="int" value="7" />
      <ShowedHints><Hint name="tipA" /></ShowedHints>
      <FoundItems><Item name="key" /></FoundItems>
    </Player>
    <Player name="Bob" ignoreShowedHints="true">
      <DataElem name="IsFirstUsingBonus2" type="bool" value="0" />
      <ShowedHints><Hint name="tipB" /></ShowedHints>
    </Player>
    <Player name="zoe" ignoreShowedHints="false" highScoresId="99" />
  </Players>
  <ActivePlayer name="zoe" />
</root>
)";

TEST_F(GameInfoTest, ReadsSettingsAndProfilesAsStored) {
  Write("GameInfo.xml", kStoredFile);
  ASSERT_TRUE(info_.LoadGameInfo());

  EXPECT_EQ(info_.getMusicVolume(), 55);  // the first of two entries wins
  EXPECT_TRUE(info_.isFullScreen());      // "true" reads as true
  EXPECT_FALSE(info_.isCustomCursor());   // "yes" does not
  EXPECT_EQ(info_.getLoadScreenCalls(), 100);
  EXPECT_EQ(info_.getChipCost(), 12);
  EXPECT_EQ(info_.getLongChainForText(1), 8);
  EXPECT_EQ(info_.getLongChainForText(5), 0);

  ASSERT_EQ(info_.getNumberOfPlayers(), 2);  // the second "zoe" is dropped
  EXPECT_EQ(info_.getPlayerName(0), "Bob");
  EXPECT_EQ(info_.getPlayerName(1), "zoe");
  EXPECT_EQ(info_.getName(), "zoe");
  EXPECT_EQ(services_.playerNameVariable, "zoe");
  EXPECT_EQ(info_.getLevel(), 7);
  EXPECT_TRUE(info_.isWelcomeBack());
  EXPECT_EQ(info_.ActivePlayer()->highScoresId, 3);
  // ignoreShowedHints "1" is not "true": the shown hints are read.
  EXPECT_TRUE(info_.isHintShowed("tipA"));
  EXPECT_EQ(info_.ActivePlayer()->foundItems.count("key"), 1u);

  // "true" drops the shown hints and sets the four first-use flags; the profile without
  // "highScoresId" takes the next free id.
  info_.setActivePlayer("Bob");
  EXPECT_FALSE(info_.isHintShowed("tipB"));
  EXPECT_TRUE(info_.isFirstUsingBonus(2));
  EXPECT_EQ(info_.ActivePlayer()->highScoresId, 20);
  EXPECT_EQ(info_.Settings().getInt("FirstFreeHighScoresID"), 21);
}

TEST_F(GameInfoTest, RoundTripKeepsEverything) {
  Write("GameInfo.xml", kStoredFile);
  ASSERT_TRUE(info_.LoadGameInfo());
  const std::string russian = W("Алиса");
  ASSERT_TRUE(info_.AddNewPlayer(russian));
  info_.setScore(5000);
  info_.setLevel(23);
  info_.setSoundVolume(33);
  info_.setFullScreen(false);
  info_.AddShowedHint("hello");
  info_.ActivePlayer()->foundRegions.insert("attic");
  info_.ActivePlayer()->variables.setString("Note", "a \"quoted\" <text> & more");
  info_.Settings().getInt("LookedUp");  // looked up while absent: saved empty
  for (int i = 0; i < 42; ++i) info_.IncLoadScreenCalls();
  info_.CompleteLoadScreenCount();
  ASSERT_TRUE(info_.SaveGameInfo());

  // The written file as the format says: settings in name order, types as written.
  TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile((folder_ + "/GameInfo.xml").c_str(), TIXML_ENCODING_LEGACY));
  const TiXmlElement* gameInfo = doc.RootElement()->FirstChildElement("GameInfo");
  EXPECT_STREQ(gameInfo->Attribute("loadScreenCalls"), "42");
  const TiXmlElement* first = gameInfo->FirstChildElement("DataElem");
  EXPECT_STREQ(first->Attribute("name"), "AddBonusK0");
  bool sawLookedUp = false, sawFullScreen = false;
  for (const TiXmlElement* e = first; e; e = e->NextSiblingElement("DataElem")) {
    std::string name = e->Attribute("name");
    if (name == "LookedUp") {
      sawLookedUp = true;
      EXPECT_STREQ(e->Attribute("type"), "");
      EXPECT_STREQ(e->Attribute("value"), "");
    }
    if (name == "FullScreen") {
      sawFullScreen = true;
      EXPECT_STREQ(e->Attribute("type"), "bool");
      EXPECT_STREQ(e->Attribute("value"), "0");
    }
  }
  EXPECT_TRUE(sawLookedUp && sawFullScreen);
  const TiXmlElement* player = doc.RootElement()->FirstChildElement("Players")->FirstChildElement();
  EXPECT_STREQ(player->Attribute("name"), "Bob");  // name order, whatever the file's order
  EXPECT_TRUE(player->FirstChildElement("FoundRegions") != nullptr);  // written when empty

  Restart();
  EXPECT_EQ(info_.getName(), russian);
  EXPECT_EQ(info_.getNumberOfPlayers(), 3);
  EXPECT_EQ(info_.getScore(), 5000);
  EXPECT_EQ(info_.getLevel(), 23);
  EXPECT_TRUE(info_.isWelcomeBack());  // false while new, true once read back
  EXPECT_TRUE(info_.isHintShowed("hello"));
  EXPECT_EQ(info_.ActivePlayer()->foundRegions.count("attic"), 1u);
  EXPECT_EQ(info_.ActivePlayer()->variables.getString("Note"), "a \"quoted\" <text> & more");
  EXPECT_EQ(info_.getSoundVolume(), 33);
  EXPECT_FALSE(info_.isFullScreen());
  EXPECT_EQ(info_.getLoadScreenCalls(), 42);
  // The profile's result entered the high scores before the save and came back.
  EXPECT_EQ(info_.getHighScoreLine(0).playerName, russian);
  EXPECT_EQ(info_.getHighScoreLine(0).score, 5000);
  EXPECT_EQ(info_.getHighScoreLine(0).level, 23);
  // The running play screen was asked to save before the file was written.
  EXPECT_NE(std::find(services_.calls.begin(), services_.calls.end(), "save state"),
            services_.calls.end());
}

// Players as the store writes them, of the kinds the game's scenarios seed: a fresh one, a
// saved place in each screen, the last level and the epilogue, values looked up while
// absent, a name in code page 1251.
std::string SeededPlayers() {
  return "<Players>\n"
         "    <Player name=\"Newbie\" ignoreShowedHints=\"false\" highScoresId=\"14\">\n"
         "      <DataElem name=\"CompleteISpyLevels\" type=\"int\" value=\"0\" />\n"
         "      <DataElem name=\"HintsEnabled\" type=\"bool\" value=\"1\" />\n"
         "      <DataElem name=\"Level\" type=\"int\" value=\"0\" />\n"
         "      <DataElem name=\"SavedInfo\" type=\"int\" value=\"0\" />\n"
         "      <DataElem name=\"Score\" type=\"int\" value=\"0\" />\n"
         "      <DataElem name=\"WelcomeBack\" type=\"bool\" value=\"1\" />\n"
         "      <ShowedHints />\n"
         "      <FoundItems />\n"
         "      <FoundRegions />\n"
         "    </Player>\n"
         "    <Player name=\"Tester\" ignoreShowedHints=\"false\" highScoresId=\"10\">\n"
         "      <DataElem name=\"CompleteISpyLevels\" type=\"int\" value=\"1\" />\n"
         "      <DataElem name=\"HintsEnabled\" type=\"bool\" value=\"0\" />\n"
         "      <DataElem name=\"Level\" type=\"int\" value=\"3\" />\n"
         "      <DataElem name=\"SavedInfo\" type=\"int\" value=\"1\" />\n"
         "      <DataElem name=\"Score\" type=\"int\" value=\"0\" />\n"
         "      <DataElem name=\"WelcomeBack\" type=\"bool\" value=\"1\" />\n"
         "      <ShowedHints>\n"
         "        <Hint name=\"BookMessage1_1\" />\n"
         "      </ShowedHints>\n"
         "      <FoundItems />\n"
         "      <FoundRegions />\n"
         "    </Player>\n"
         "    <Player name=\"Vera\" ignoreShowedHints=\"false\" highScoresId=\"13\">\n"
         "      <DataElem name=\"CompleteISpyLevels\" type=\"int\" value=\"1\" />\n"
         "      <DataElem name=\"ISpyHelp\" type=\"int\" value=\"4\" />\n"
         "      <DataElem name=\"Level\" type=\"int\" value=\"20\" />\n"
         "      <DataElem name=\"SavedInfo\" type=\"int\" value=\"4\" />\n"
         "      <DataElem name=\"Score\" type=\"int\" value=\"5400\" />\n"
         "      <DataElem name=\"WelcomeBack\" type=\"bool\" value=\"1\" />\n"
         "      <ShowedHints />\n"
         "      <FoundItems>\n"
         "        <Item name=\"lamp\" />\n"
         "      </FoundItems>\n"
         "      <FoundRegions>\n"
         "        <Region name=\"attic\" />\n"
         "      </FoundRegions>\n"
         "    </Player>\n"
         "    <Player name=\"Zed\" ignoreShowedHints=\"false\" highScoresId=\"11\">\n"
         "      <DataElem name=\"BonusLevelHelp\" type=\"int\" value=\"0\" />\n"
         "      <DataElem name=\"CompleteISpyLevels\" type=\"int\" value=\"4\" />\n"
         "      <DataElem name=\"IsFirstUsingBonus0\" type=\"bool\" value=\"1\" />\n"
         "      <DataElem name=\"Level\" type=\"int\" value=\"79\" />\n"
         "      <DataElem name=\"SavedInfo\" type=\"int\" value=\"3\" />\n"
         "      <DataElem name=\"Score\" type=\"int\" value=\"123456\" />\n"
         "      <DataElem name=\"ViewedMultScenes\" type=\"int\" value=\"5\" />\n"
         "      <DataElem name=\"WelcomeBack\" type=\"bool\" value=\"1\" />\n"
         "      <ShowedHints />\n"
         "      <FoundItems />\n"
         "      <FoundRegions />\n"
         "    </Player>\n"
         "    <Player name=\"" + W("Алиса") + "\" ignoreShowedHints=\"false\" highScoresId=\"12\">\n"
         "      <DataElem name=\"CompleteISpyLevels\" type=\"int\" value=\"4\" />\n"
         "      <DataElem name=\"Level\" type=\"int\" value=\"80\" />\n"
         "      <DataElem name=\"SavedInfo\" type=\"int\" value=\"2\" />\n"
         "      <DataElem name=\"Score\" type=\"\" value=\"\" />\n"
         "      <DataElem name=\"WelcomeBack\" type=\"bool\" value=\"1\" />\n"
         "      <ShowedHints />\n"
         "      <FoundItems />\n"
         "      <FoundRegions />\n"
         "    </Player>\n"
         "  </Players>";
}

// The load bar's length is the count of the last loading that ran to its end: a quit while
// loading keeps it, so that the next start's bar does not fill at its first step.
TEST_F(GameInfoTest, TheLoadScreenCountIsSavedOnlyOnceALoadingCompletes) {
  std::string shipped;
  ASSERT_TRUE(Files::ReadWholeFile(GLIMMER_SOURCE_DATA_DIR "/GameInfo.xml", shipped));
  ASSERT_NE(shipped.find("loadScreenCalls=\"314\""), std::string::npos);
  const struct {
    int steps;
    bool complete;
    int saved;
  } cases[] = {{0, false, 314}, {120, false, 314}, {120, true, 120}, {500, true, 500}};
  for (const auto& c : cases) {
    Write("GameInfo.xml", shipped);
    Restart();
    for (int i = 0; i < c.steps; ++i) info_.IncLoadScreenCalls();
    if (c.complete) info_.CompleteLoadScreenCount();
    ASSERT_TRUE(info_.SaveGameInfo());
    Restart();
    EXPECT_EQ(info_.getLoadScreenCalls(), c.saved) << c.steps << " " << c.complete;
  }
}

TEST_F(GameInfoTest, ValidStoresComeBackByteForByte) {
  std::string shipped;
  ASSERT_TRUE(Files::ReadWholeFile(GLIMMER_SOURCE_DATA_DIR "/GameInfo.xml", shipped));
  const auto replaced = [](std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
  };
  std::string seeded = replaced(shipped, "<Players />", SeededPlayers());
  seeded = replaced(seeded, "<ActivePlayer name=\"\" />", "<ActivePlayer name=\"Tester\" />");
  // A setting the program looked up without having it.
  seeded = replaced(seeded, "    <DataElem name=\"MinIncBonusSeqLength\"",
                    "    <DataElem name=\"LookedUp\" type=\"\" value=\"\" />\n"
                    "    <DataElem name=\"MinIncBonusSeqLength\"");

  CaptureLog();
  for (const std::string& store : {shipped, seeded}) {
    Write("GameInfo.xml", store);
    Restart();
    for (int i = 0; i < info_.getLoadScreenCalls(); ++i) info_.IncLoadScreenCalls();
    info_.CompleteLoadScreenCount();
    ASSERT_TRUE(info_.SaveGameInfo());
    EXPECT_EQ(Read("GameInfo.xml"), store);
  }
  EXPECT_EQ(info_.getNumberOfPlayers(), 5);
  EXPECT_FALSE(Files::FileExists(folder_ + "/GameInfo.xml.broken"));
  EXPECT_EQ(LogText().find("ERROR"), std::string::npos) << LogText();
}

TEST_F(GameInfoTest, MissingFileGivesDefaultsAndAnAnonymousPlayer) {
  EXPECT_FALSE(info_.LoadGameInfo());
  EXPECT_EQ(Boxes().size(), 2u);  // LevelMap.xml and GameInfo.xml are reported missing;
  //                                 the music map is not read
  EXPECT_TRUE(info_.NoPlayers());
  EXPECT_EQ(info_.getName(), "");
  ASSERT_NE(info_.ActivePlayer(), nullptr);
  EXPECT_TRUE(info_.isHintsEnabled());
  EXPECT_FALSE(info_.isWelcomeBack());
  EXPECT_EQ(info_.getMusicVolume(), 70);
  EXPECT_EQ(info_.getMinIncBonusSeqLength(), 3);
  EXPECT_TRUE(info_.isCustomCursor());
  EXPECT_EQ(info_.getHighScoreLine(9).playerName, "Noname");
  EXPECT_EQ(info_.getMusicTrack(0), "");

  // Saving writes an empty "Players" and an "ActivePlayer" without a name; the anonymous
  // record is never saved and owns no high-score line.
  ASSERT_TRUE(info_.SaveGameInfo());
  TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile((folder_ + "/GameInfo.xml").c_str(), TIXML_ENCODING_LEGACY));
  EXPECT_EQ(doc.RootElement()->FirstChildElement("Players")->FirstChildElement(), nullptr);
  EXPECT_STREQ(doc.RootElement()->FirstChildElement("ActivePlayer")->Attribute("name"), "");
  Restart();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(info_.getHighScoreLine(i).id, i);
}

TEST_F(GameInfoTest, BrokenFileIsKeptAsideNotOverwritten) {
  const std::string broken = "<root><GameInfo><DataElem name=";
  Write("GameInfo.xml", broken);
  EXPECT_FALSE(info_.LoadGameInfo());
  EXPECT_TRUE(info_.NoPlayers());
  EXPECT_NE(info_.ActivePlayer(), nullptr);
  EXPECT_EQ(Read("GameInfo.xml.broken"), broken);
  EXPECT_FALSE(Files::FileExists(folder_ + "/GameInfo.xml"));

  // The store works on; the next save writes a fresh file beside the kept one.
  EXPECT_TRUE(info_.AddNewPlayer("Ann"));
  ASSERT_TRUE(info_.SaveGameInfo());
  EXPECT_EQ(Read("GameInfo.xml.broken"), broken);
  Restart();
  EXPECT_EQ(info_.getName(), "Ann");
}

TEST_F(GameInfoTest, AStoreWithoutItsPlayerListIsKeptAsideAsUnreadable) {
  const char* const stores[] = {
      "<root><GameInfo/><Player name=\"Ann\"/><ActivePlayer name=\"Ann\"/></root>",
      "<root><Player><Player name=\"Ann\"/></Player></root>",  // misspelt
      "<html><body><p>Players</p></body></html>",              // another document
  };
  for (const char* store : stores) {
    info_.Reset();
    std::remove((folder_ + "/GameInfo.xml.broken").c_str());
    Write("GameInfo.xml", store);
    Boxes().clear();
    ResetShownErrorReports();
    EXPECT_FALSE(info_.LoadGameInfo()) << store;
    EXPECT_TRUE(info_.NoPlayers()) << store;
    EXPECT_EQ(Read("GameInfo.xml.broken"), store);
    EXPECT_FALSE(Files::FileExists(folder_ + "/GameInfo.xml")) << store;
    ASSERT_FALSE(Boxes().empty()) << store;
    EXPECT_NE(Boxes().back().text.find("no <Players> element"), std::string::npos) << store;
    EXPECT_EQ(info_.getMusicVolume(), 70) << store;  // the defaults of an unreadable store
  }
}

TEST_F(GameInfoTest, SkippedPlayersAreLoggedAndTheFileIsKeptBeside) {
  const struct {
    const char* players;
    const char* logged;
  } cases[] = {
      {"<Player name=\"Ann\"/><Player ignoreShowedHints=\"false\"/><Player name=\"Bob\"/>",
       "a &lt;Player&gt; without a name is skipped"},
      {"<Player name=\"Ann\"/><Player name=\"Bob\"/><Player name=\"Ann\"/>",
       "a second player \"Ann\" is skipped"},
  };
  CaptureLog();
  for (const auto& c : cases) {
    info_.Reset();
    std::remove((folder_ + "/GameInfo.xml.broken").c_str());
    const std::string store = std::string("<root><GameInfo/><Players>") + c.players +
                              "</Players><ActivePlayer name=\"Bob\"/></root>";
    Write("GameInfo.xml", store);
    ASSERT_TRUE(info_.LoadGameInfo()) << c.players;
    EXPECT_EQ(info_.getNumberOfPlayers(), 2) << c.players;
    EXPECT_EQ(info_.getName(), "Bob");
    EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
    // Kept before the next save drops the skipped player.
    EXPECT_EQ(Read("GameInfo.xml.broken"), store);
    ASSERT_TRUE(info_.SaveGameInfo());
    EXPECT_EQ(Read("GameInfo.xml.broken"), store);
  }
  // A store read whole keeps no copy.
  std::remove((folder_ + "/GameInfo.xml.broken").c_str());
  Restart();
  EXPECT_FALSE(Files::FileExists(folder_ + "/GameInfo.xml.broken"));
}

TEST_F(GameInfoTest, AStoreWithAUtf8ByteOrderMarkIsReadAsUtf8) {
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    std::string body;
    std::string name;  // as the store holds it, in code page 1251
    bool keptBeside;   // a character was replaced: the file as it was stays beside
    std::string note = "";
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root><GameInfo/><Players>"
       "<Player name=\"Алиса\"><DataElem name=\"Note\" type=\"string\" value=\"ёж №1\"/>"
       "</Player></Players><ActivePlayer name=\"Алиса\"/></root>",
       W("Алиса"), false, W("ёж №1")},
      {"<root><GameInfo/><Players><Player name=\"Zoë 日\"/></Players>"
       "<ActivePlayer name=\"Zoë 日\"/></root>",
       "Zo? ?", true},
      // Code page 1251 after the mark: no UTF-8, read as before.
      {"<root><GameInfo/><Players><Player name=\"" + W("Алиса") + "\"/></Players>"
       "<ActivePlayer name=\"" + W("Алиса") + "\"/></root>",
       W("Алиса"), false},
  };
  for (const auto& c : cases) {
    CaptureLog();
    info_.Reset();
    std::remove((folder_ + "/GameInfo.xml.broken").c_str());
    Write("GameInfo.xml", mark + c.body);
    ASSERT_TRUE(info_.LoadGameInfo()) << c.name;
    EXPECT_EQ(info_.getName(), c.name);
    ASSERT_NE(info_.ActivePlayer(), nullptr) << c.name;
    EXPECT_EQ(info_.ActivePlayer()->variables.getString("Note"), c.note);
    EXPECT_EQ(Files::FileExists(folder_ + "/GameInfo.xml.broken"), c.keptBeside) << c.name;
    EXPECT_EQ(LogText().find("outside code page 1251") != std::string::npos, c.keptBeside);

    // Saved in the usual form, and read back the same.
    ASSERT_TRUE(info_.SaveGameInfo());
    const std::string saved = Read("GameInfo.xml");
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\" ?>", 0), 0u);
    EXPECT_NE(saved.find("name=\"" + c.name + "\""), std::string::npos) << saved;
    Restart();
    EXPECT_EQ(info_.getName(), c.name);
  }
}

TEST_F(GameInfoTest, FailedSaveIsReportedAndKeepsTheOldFile) {
  Write("GameInfo.xml", kStoredFile);
  ASSERT_TRUE(info_.LoadGameInfo());
  info_.AddNewPlayer("Newcomer");
  // The temporary file cannot be made: a folder stands in its place.
  ASSERT_TRUE(Files::CreateFolderPath(folder_ + "/GameInfo.xml" + Files::kSavingSuffix));
  Boxes().clear();
  {
    // Said on standard error too: an unattended run's log may lie in that same folder.
    test_support::StandardErrorCapture standardError(folder_);
    EXPECT_FALSE(info_.SaveGameInfo());
    EXPECT_NE(standardError.Text().find("/GameInfo.xml\n"), std::string::npos);
  }
  EXPECT_EQ(Read("GameInfo.xml"), kStoredFile);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find("GameInfo.xml"), std::string::npos);
}

TEST_F(GameInfoTest, AStoreThatCannotBeSavedThroughItsLinkIsKeptBesideOnce) {
  // The store is a link into a folder that refuses the corrected store: every start reads the
  // same wrong value again, and must neither pile up copies nor hide where the save failed.
  const std::string sync = folder_ + "/sync";
  ASSERT_TRUE(Files::CreateFolderPath(sync));
  const std::string store =
      "<root><GameInfo/><Players><Player name=\"Ann\"><DataElem name=\"Level\" type=\"int\" "
      "value=\"x\"/></Player></Players><ActivePlayer name=\"Ann\"/></root>";
  ASSERT_TRUE(Files::WriteFileAtomically(sync + "/GameInfo.xml", store));
  ASSERT_EQ(symlink((sync + "/GameInfo.xml").c_str(), (folder_ + "/GameInfo.xml").c_str()), 0);
  // A folder in the way of the new file: refused, whoever runs the test.
  ASSERT_TRUE(Files::CreateFolderPath(sync + "/GameInfo.xml" + Files::kSavingSuffix + "/x"));
  CaptureLog();
  for (int start = 0; start < 3; ++start) {
    Restart();
    EXPECT_EQ(info_.getLevel(), 0);
    EXPECT_FALSE(info_.SaveGameInfo());
  }
  EXPECT_EQ(Read("GameInfo.xml.broken"), store);
  EXPECT_FALSE(Files::PathExists(folder_ + "/GameInfo.xml.broken1"));
  EXPECT_NE(LogText().find("already kept as " + folder_ + "/GameInfo.xml.broken"),
            std::string::npos);
  EXPECT_NE(LogText().find("the folder " + sync + " refused"), std::string::npos) << LogText();
  EXPECT_EQ(Read("sync/GameInfo.xml"), store);
}

TEST_F(GameInfoTest, AStoreNeverLoadedNeverOverwritesTheFile) {
  Write("GameInfo.xml", kStoredFile);
  EXPECT_FALSE(info_.SaveGameInfo());
  EXPECT_EQ(Read("GameInfo.xml"), kStoredFile);
}

TEST_F(GameInfoTest, MusicMapTakesTheFirstSixteenTracksOnlyWhenTheStoreLoaded) {
  std::string map = "<root><MusicTrackMap>";
  for (int i = 0; i < 18; ++i) map += "<Track name=\"T" + std::to_string(i) + "\"/>";
  map += "</MusicTrackMap></root>";
  Write("MusicMap.xml", map);
  EXPECT_FALSE(info_.LoadGameInfo());  // no GameInfo.xml: the music map is not read
  EXPECT_EQ(info_.getMusicTrack(0), "");

  Write("GameInfo.xml", "<root><GameInfo/><Players/></root>");
  Restart();
  EXPECT_EQ(info_.getMusicTrack(0), "T0");
  EXPECT_EQ(info_.getMusicTrack(15), "T15");
  EXPECT_EQ(info_.getMusicTrack(16), "");
}

TEST_F(GameInfoTest, AStoreReachedThroughALinkAndDotDotKeepsItsPlayersAtStart) {
  // XDG_DATA_HOME=<root>/link/../xdg with link -> <root>/deep/a: the system reaches
  // <root>/deep/xdg, and so must the start, or it takes the store for missing and moves it
  // aside.
  const std::string store = folder_ + "/deep/xdg/Quillmoor Studios/Glimmerwood";
  ASSERT_TRUE(Files::CreateFolderPath(folder_ + "/deep/a"));
  ASSERT_TRUE(Files::CreateFolderPath(store));
  ASSERT_EQ(symlink((folder_ + "/deep/a").c_str(), (folder_ + "/link").c_str()), 0);
  const std::string players =
      "<root><GameInfo/><Players><Player name=\"Ann\"/><Player name=\"Bob\"/>"
      "<Player name=\"Cid\"/></Players><ActivePlayer name=\"Bob\"/></root>";
  ASSERT_TRUE(Files::WriteFileAtomically(store + "/GameInfo.xml", players));
  Write("GameInfo.xml", "<root><GameInfo/><Players/></root>");  // the shipped one

  const char* oldHome = std::getenv("XDG_DATA_HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", (folder_ + "/link/../xdg").c_str(), 1);
  StartupSettings& settings = GetStartupSettings();
  settings.sharedDataFolderWanted = true;
  ChooseDataFolder(settings);
  CopyShippedGameInfo(settings);
  info_.SetDataFolder("");  // the start's own data folder
  const bool loaded = info_.LoadGameInfo();
  const bool saved = info_.SaveGameInfo();
  GetStartupSettings() = StartupSettings();
  if (oldHome) setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");

  EXPECT_TRUE(loaded);
  EXPECT_EQ(info_.getNumberOfPlayers(), 3);
  EXPECT_EQ(info_.getName(), "Bob");
  EXPECT_TRUE(saved);
  EXPECT_FALSE(Files::PathExists(store + "/GameInfo.xml.broken"));
  EXPECT_FALSE(Files::PathExists(folder_ + "/xdg"));
  info_.SetDataFolder(store);
  Restart();
  EXPECT_EQ(info_.getNumberOfPlayers(), 3);
}

TEST_F(GameInfoTest, DataFolderComesFromStartUpWithoutTrailingSeparator) {
  GameInfo plain;
  EXPECT_EQ(plain.GetDataFolder(), Files::CurrentFolder());
  plain.SetDataFolder("/some/where/");
  EXPECT_EQ(plain.GetDataFolder(), "/some/where");
  EXPECT_EQ(plain.SavedGamePath("../x"), "/some/where/%2E%2E%2Fx_state.bin");
}

}  // namespace

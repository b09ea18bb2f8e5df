/*
 * Tests player profiles in GameInfo: adding, ordering and selecting players, deleting them, and
 * deriving saved-game paths from names. Each test loads game info in the fixture folder before
 * touching players, and some then check the files left behind. Deleting the active profile leaves
 * none active, and the game-info calls then do nothing. Hostile names must map to paths inside the
 * data folder, and the names must survive a save and reload unchanged.
 */
#include <set>

#include "GameInfoFixture.h"

namespace {

// Each added player becomes the active one, and its name is copied into the services' player-name
// variable.
TEST_F(GameInfoTest, NewPlayersAreActiveAndFresh) {
  info_.LoadGameInfo();
  EXPECT_TRUE(info_.AddNewPlayer("anna"));
  EXPECT_TRUE(info_.AddNewPlayer("Zed"));
  EXPECT_EQ(info_.getName(), "Zed");
  EXPECT_EQ(services_.playerNameVariable, "Zed");
  EXPECT_TRUE(info_.isHintsEnabled());
  EXPECT_FALSE(info_.isWelcomeBack());
  EXPECT_EQ(info_.getSavedInfo(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(info_.isFirstUsingBonus(i));
  // The fixture's setting is 10, so the first player gets 11 and the second here also 11? No: the
  // active (second) player shows 11, the value the setting leads to.
  EXPECT_EQ(info_.ActivePlayer()->highScoresId, 11);  // ids go on from the setting (10)

  // A taken name changes nothing.
  info_.setScore(300);
  // A duplicate name returns false and leaves both the active player and its score untouched.
  EXPECT_FALSE(info_.AddNewPlayer("anna"));
  EXPECT_EQ(info_.getName(), "Zed");
  EXPECT_EQ(info_.getScore(), 300);

  // Byte-wise name order: upper case before lower case.
  ASSERT_EQ(info_.getNumberOfPlayers(), 2);
  EXPECT_EQ(info_.getPlayerName(0), "Zed");
  EXPECT_EQ(info_.getPlayerName(1), "anna");
  EXPECT_EQ(info_.getPlayerName(2), "");
  EXPECT_EQ(info_.getPlayerName(-1), "");

  // Switching to anna shows her own score of 0. The name lookup is case-sensitive.
  info_.setActivePlayer("anna");
  EXPECT_EQ(info_.getScore(), 0);
  EXPECT_TRUE(info_.isPlayerExist("anna"));
  EXPECT_FALSE(info_.isPlayerExist("Anna"));
}

// These three names must each yield a path not seen before, because the set's insert reports a
// duplicate. Deleting "a/b" must then leave the other two files with their own contents.
TEST_F(GameInfoTest, PlayersWhoseNamesLookAlikeKeepTheirOwnSavedGames) {
  info_.LoadGameInfo();
  const char* const names[] = {"a/b", "a_b", "a%2Fb"};
  std::set<std::string> paths;
  for (const char* name : names) {
    info_.AddNewPlayer(name);
    const std::string path = info_.SavedGamePath(name);
    EXPECT_TRUE(paths.insert(path).second) << name;
    ASSERT_TRUE(Files::WriteFileAtomically(path, name));
  }
  info_.DeletePlayer("a/b");
  EXPECT_FALSE(Files::FileExists(info_.SavedGamePath("a/b")));
  for (const char* name : {"a_b", "a%2Fb"}) {
    std::string contents;
    ASSERT_TRUE(Files::ReadWholeFile(info_.SavedGamePath(name), contents)) << name;
    EXPECT_EQ(name, contents);
  }
}

TEST_F(GameInfoTest, DeletingTheActivePlayerLeavesNoActiveProfile) {
  info_.LoadGameInfo();
  info_.AddNewPlayer("keep");
  info_.AddNewPlayer("gone");
  Write("gone_state.bin", "saved");
  Write("keep_state.bin", "saved");

  // Only the deleted player's saved file goes; the other player's file stays.
  info_.DeletePlayer("gone");
  EXPECT_FALSE(info_.isPlayerExist("gone"));
  EXPECT_FALSE(Files::FileExists(folder_ + "/gone_state.bin"));
  EXPECT_TRUE(Files::FileExists(folder_ + "/keep_state.bin"));
  EXPECT_EQ(info_.ActivePlayer(), nullptr);

  // Every use of the active profile is safe now, and changes go nowhere.
  info_.setScore(10);
  info_.setLevel(5);
  info_.IncLevel();
  info_.CompleteISpyLevel();
  info_.AddShowedHint("x");
  EXPECT_EQ(info_.getScore(), 0);
  EXPECT_EQ(info_.getLevel(), 0);
  EXPECT_FALSE(info_.isHintShowed("x"));
  EXPECT_FALSE(info_.NeedStartISpyLevel());
  info_.AddResultToHighScores();
  EXPECT_TRUE(info_.SaveGameInfo());

  info_.setActivePlayer("keep");
  EXPECT_EQ(info_.getName(), "keep");
  ASSERT_NE(info_.ActivePlayer(), nullptr);

  // Deleting everyone, then adding again, works from scratch.
  info_.DeletePlayer("keep");
  // Deleting an unknown name has no visible effect. After every player is gone, adding one starts
  // afresh and makes it active.
  info_.DeletePlayer("nobody");
  EXPECT_TRUE(info_.NoPlayers());
  EXPECT_TRUE(info_.AddNewPlayer("again"));
  EXPECT_EQ(info_.getName(), "again");
}

// The saved active name matches no profile, so loading succeeds with no active player and hints
// read as off.
TEST_F(GameInfoTest, ActivePlayerNamingNoProfileBindsNone) {
  Write("GameInfo.xml",
        "<root><GameInfo/><Players><Player name=\"a\" ignoreShowedHints=\"false\"/></Players>"
        "<ActivePlayer name=\"ghost\"/></root>");
  ASSERT_TRUE(info_.LoadGameInfo());
  EXPECT_EQ(info_.ActivePlayer(), nullptr);
  EXPECT_FALSE(info_.isHintsEnabled());
  EXPECT_TRUE(info_.SaveGameInfo());
}

// Each hostile name must give a path that starts with the data folder plus "/", that has no ".."
// after the fixture folder, and that has no '/' after "/data/" (6 characters). The file outside
// the data folder must survive every delete.
TEST_F(GameInfoTest, HostileNamesNeverLeaveTheDataFolder) {
  info_.LoadGameInfo();
  const std::string outside = folder_ + "/outside_state.bin";
  ASSERT_TRUE(Files::CreateFolderPath(folder_ + "/data"));
  info_.SetDataFolder(folder_ + "/data");
  Write("outside_state.bin", "not ours");
  const char* names[] = {"../outside", "a/b", "C:\\x", "bell\x07", "..", "tab\there"};
  for (const char* name : names) {
    ASSERT_TRUE(info_.AddNewPlayer(name)) << name;
    const std::string path = info_.SavedGamePath(name);
    EXPECT_EQ(path.rfind(folder_ + "/data/", 0), 0u) << path;
    EXPECT_EQ(path.find("..", folder_.size()), std::string::npos) << path;
    EXPECT_EQ(path.find('/', folder_.size() + 6), std::string::npos) << path;
    info_.DeletePlayer(name);
  }
  EXPECT_TRUE(Files::FileExists(outside));
  // Such names still make a valid file and come back unchanged.
  info_.AddNewPlayer("bell\x07 <&>");
  ASSERT_TRUE(info_.SaveGameInfo());
  Restart();
  EXPECT_EQ(info_.getName(), "bell\x07 <&>");
}

}  // namespace

/*
 * Drives the global GameInfo store from Lua through ScriptRunner, as the profile screens do. Each
 * test gets a freshly reset store bound to the fixture's folder and services. Profile changes made
 * by a script are saved, then the store is reset and reloaded, and a second script checks that
 * they came back. The tests also check that each expected binding name exists on the Lua
 * "gameInfo" object.
 */
#include "GameInfoFixture.h"
#include "gameinfo/GameInfoHooks.h"
#include "kernel/ScriptRunner.h"

namespace {

// Scripts drive the global store, as the profile screens do.
class GameInfoBindingsTest : public GameInfoTest {
 protected:
  void SetUp() override {
    GameInfoTest::SetUp();
    GameInfo& store = GetGameInfo();
    store.Reset();
    store.SetDataFolder(folder_);
    store.SetServices(services_.AsSet());
    store.LoadGameInfo();
    // The GameInfo bindings are added before the runner creates its Lua state and registers
    // bindings, so "gameInfo" is defined when scripts run.
    AddGameInfoLuaBindings();
    runner_.CreateState();
    runner_.RegisterBindings();
    // Clearing the message boxes means only reports raised by the test itself are counted.
    Boxes().clear();
  }
  // The store is global, so its data folder and services are cleared here to keep later tests from
  // reusing this test's folder.
  void TearDown() override {
    GetGameInfo().Reset();
    GetGameInfo().SetDataFolder("");
    GetGameInfo().SetServices({});
    GameInfoTest::TearDown();
  }
  ScriptRunner runner_;
};

TEST_F(GameInfoBindingsTest, PlayersMadeFromLuaSurviveARestart) {
  // The last player added becomes active, so getName returns "Olek". A second "Mira" is refused,
  // and deleting "Olek" leaves "Mira" as the only player.
  ASSERT_TRUE(runner_.DoString(R"(
    assert(gameInfo:NoPlayers())
    assert(gameInfo:AddNewPlayer("Mira"))
    assert(gameInfo:AddNewPlayer("Olek"))
    assert(not gameInfo:AddNewPlayer("Mira"))
    assert(gameInfo:getName() == "Olek")
    gameInfo:setActivePlayer("Mira")
    gameInfo:setLevel(20)
    gameInfo:CompleteISpyLevel()
    gameInfo:setHintsEnabled(false)
    gameInfo:DeletePlayer("Olek")
    gameInfo:setMusicVolume(40)
    gameInfo:setFullScreen(true)
    gameInfo:myDebug1()
  )"));
  ASSERT_TRUE(GetGameInfo().SaveGameInfo());

  // Reset followed by LoadGameInfo stands in for a restart: the second script sees only what the
  // saved file held.
  GetGameInfo().Reset();
  GetGameInfo().LoadGameInfo();
  EXPECT_TRUE(runner_.DoString(R"(
    assert(gameInfo:getNumberOfPlayers() == 1)
    assert(gameInfo:getPlayerName(0) == "Mira")
    assert(gameInfo:isPlayerExist("Mira") and not gameInfo:isPlayerExist("Olek"))
    assert(gameInfo:getName() == "Mira")
    assert(gameInfo:getLevel() == 20)
    assert(not gameInfo:isHintsEnabled())
    -- One book's hidden-object level done, at the start of the second book: its own is due.
    assert(gameInfo:getCompletedISpyLevels() == 1)
    assert(gameInfo:NeedStartISpyLevel())
    assert(gameInfo:isFullScreen())
    assert(gameInfo:getMusicVolume() == 40)
    gameInfo:IncLevel()
    assert(gameInfo:getLevel() == 21)
  )"));
  EXPECT_EQ(GetGameInfo().getSavedInfo(), 2);
}

TEST_F(GameInfoBindingsTest, EveryMethodIsThere) {
  // Each lookup uses gameInfo[name], so a missing binding fails its assert with that name as the
  // message.
  EXPECT_TRUE(runner_.DoString(R"(
    local names = { "setMusicVolume", "getMusicVolume", "setSoundVolume", "getSoundVolume",
      "setHintsEnabled", "isHintsEnabled", "setFullScreen", "isFullScreen", "setCustomCursor",
      "isCustomCursor", "AddNewPlayer", "DeletePlayer", "setActivePlayer", "NoPlayers",
      "getName", "getPlayerName", "getNumberOfPlayers", "isPlayerExist",
      "NoSavedStates", "isSavedStateInLevel", "ContinueSavedGame", "ResetAllProgress",
      "SaveState", "PlayerInBonusLevel", "PlayerInBooks", "PlayerInGame", "getCurrentScreen",
      "NeedStartISpyLevel", "getCompletedISpyLevels", "CompleteISpyLevel", "LoadHintMessages",
      "FadeInGameTrack", "setLevel", "ToggleDebugScreen", "myDebug1",
      "PushMenuInGame", "PopMenuInGame", "MenuInGameExit", "DoCommand",
      "AddResultToHighScores", "IncLevel", "MenuInGameOnScreen", "UploadBooksAndBonus",
      "ReleaseBooksAndBonus", "getLevel" }
    for _, name in ipairs(names) do
      assert(gameInfo[name] ~= nil, name)
    end
  )"));
  // A wrong call is a Lua error, reported, and the program goes on.
  EXPECT_FALSE(runner_.DoString("gameInfo:getPlayerName('x', 'y', 'z')"));
  // The bad call returns false and leaves a report in the boxes, which SetUp emptied.
  EXPECT_FALSE(Boxes().empty());
}

}  // namespace

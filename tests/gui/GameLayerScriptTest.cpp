// The match-3 layer's script (data/Layers/Game.lua) against stand-ins of the objects it
// drives: what reaches the field, the screen and the store, in order, for the level's
// messages and the in-game menu's buttons.
#include <gtest/gtest.h>

#include <string>

#include "support/LuaStandInSupport.h"

namespace {

// Every call the script makes is one line of `calls`; the player's level is `level`.
const char* const kStandIns = R"(
level = 0
menuOnScreen = false
gameInfo = {}
function gameInfo:getLevel() return level end
function gameInfo:IncLevel() level = level + 1 end
function gameInfo:MenuInGameOnScreen() return menuOnScreen end
function gameInfo:PushMenuInGame() menuOnScreen = true note("push menu") end
function gameInfo:PopMenuInGame() menuOnScreen = false note("pop menu") end
function gameInfo:MenuInGameExit() menuOnScreen = false note("exit menu") end
function gameInfo:SaveState() note("save") end
local field = { AcceptMessage = function(self, m) note("field " .. m.name) end }
GUI = { getLayer = function(self, name)
  return { name = name, getWidget = function() return field end } end }
Screen = { pushLayer = function(self, layer) note("push " .. layer.name) end,
           popLayer = function() note("pop") end }
Sound = { FadeInTrack = function() end }
function CrossFadeTo(layer, cross) note("fade " .. layer .. " " .. cross) end
function PrepareResource(id) note("prepare " .. id) end
print = function(text) note(text) end
function EnterBooksAfterLevel() note("books after a level") end
function NoteLevel() calls[#calls + 1] = tostring(level) end
)";

class GameLayerScript : public lua_stand_in::ScriptTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Load(kStandIns, {GLIMMER_SOURCE_DATA_DIR "/Layers/Game.lua"})); }
};

// After a won level (the field has raised the level already) the book menu plays the
// level's scene, whatever the level: it starts the next one, differences levels included.
TEST_F(GameLayerScript, AWonLevelGoesBackToTheBookMenu) {
  for (int level : {1, 4, 78, 79, 80})
    EXPECT_EQ("books after a level; " + std::to_string(level),
              Run("level = " + std::to_string(level) +
                  " GameHandler(Message('CompleteLevelCrossToBooks')) NoteLevel()"))
        << level;
}

// The book menu's start begins the player's level at the cross-fade's midpoint, a
// differences level passed over and a level left paused through the menu let go first; the
// continued saved game lets the field load its saved level instead. The in-game menu's panel
// and the field's style are prepared with the level either way.
TEST_F(GameLayerScript, EnteringStartsThePlayersLevelAtTheMidpoint) {
  EXPECT_EQ("prepare panel_tall; field PrepareStyle; fade GameLayer GameCrossHandler",
            Run("EnterGameLevel()"));
  EXPECT_EQ("field Continue; Game: level 10 starts; field StartLevel",
            Run("level = 9 GameCrossHandler()"));
  EXPECT_EQ("prepare panel_tall; field PrepareStyle; fade GameLayer GameSavedCrossHandler",
            Run("EnterLevelFromSavedGame()"));
  EXPECT_EQ("field Continue; Game: the saved level 9 continues; field StartSavedGame; "
            "field StartLevelMusic",
            Run("level = 9 GameSavedCrossHandler()"));
}

TEST_F(GameLayerScript, TheMenuPausesContinuesRestartsAndLeaves) {
  const char* const open = "push menu; field Pause; push MenuInGame; Game: menu opened";
  EXPECT_EQ(open, Run("GameHandler(Message('Menu', 'press'))"));
  // Escape again while the menu is open does not stack a second one.
  EXPECT_EQ("", Run("GameHandler(Message('Menu', 'press'))"));
  EXPECT_EQ("pop; pop menu; field Continue; Game: menu closed",
            Run("MenuInGameHandler(Message('Continue', 'press'))"));

  Run("GameHandler(Message('Menu', 'press'))");
  EXPECT_EQ("pop; pop menu; field Continue; Game: menu closed; "
            "Game: level 3 restarts; field RestartLevel",
            Run("level = 3 MenuInGameHandler(Message('Restart', 'press'))"));

  Run("GameHandler(Message('Menu', 'press'))");
  EXPECT_EQ("save; exit menu; Game: left the level; fade MainMenu GameLeftToTitle",
            Run("MenuInGameHandler(Message('Leave', 'press'))"));

  // The lost level's restart reaches the field the same way, also while a layer stands
  // over the level.
  EXPECT_EQ("Game: level 3 restarts; field RestartLevel", Run("GameHandler(Message('RestartLevel'))"));
  Run("GameHandler(Message('Menu', 'press'))");
  EXPECT_EQ("Game: level 3 restarts; field RestartLevel",
            Run("MenuInGameHandler(Message('RestartLevel'))"));
}

}  // namespace

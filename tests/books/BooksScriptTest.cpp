// The book menu's ways in (data/Layers/Books.lua, and the title screen's fly-in of
// data/Layers/MainMenu.lua) against stand-ins of the objects they drive: which messages the
// widget gets at a cross-fade's midpoint and which once the fade has ended. At the midpoint
// no layer is current, and what a message's handling queues for the layer's handler is
// dropped when the book menu becomes the screen.
#include <gtest/gtest.h>

#include <string>

#include "support/LuaStandInSupport.h"

namespace {

// Every call the scripts make is one entry of `calls`; the fade's handlers are kept by name.
const char* const kStandIns = R"(
gameInfo = {}
function gameInfo:UploadBooksAndBonus() end
function gameInfo:PrepareBooksAndBonus() note("prepare books") end
function gameInfo:ReleaseBooksAndBonus() note("release books") end
function gameInfo:NoSavedStates() return true end
function gameInfo:isWelcomeBack() return true end
function gameInfo:getName() return "Tester" end
function gameInfo:getLevel() return 0 end
function gameInfo:NeedStartISpyLevel() return false end
function EnterGameLevel() note("enter level") end
function HideFaerie() note("hide fairy") end
local function widget(name)
  return { AcceptMessage = function(self, m) note(name .. " " .. m.name) end }
end
GUI = { getLayer = function(self, name)
  return { name = name, getWidget = function(self, w) return widget(w) end } end }
Screen = { pushLayer = function(self, layer) note("push " .. layer.name) end,
           popLayer = function() note("pop") end,
           Clear = function() note("clear") end }
function UploadResourceGroup() end
function ReleaseResourceGroup() end
print = function(text) note(text) end
fade = {}
function CrossFadeTo(layer, cross, ending) fade = { layer = layer, cross = cross, ending = ending } end
)";

class BooksScript : public lua_stand_in::ScriptTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Load(kStandIns, {GLIMMER_SOURCE_DATA_DIR "/Layers/Books.lua",
                                             GLIMMER_SOURCE_DATA_DIR "/Layers/MainMenu.lua"}));
  }
};

TEST_F(BooksScript, WhatPostsForTheMenuIsSentOnceTheFadeHasEnded) {
  struct Case {
    const char* entry;
    const char* midpoint;
    const char* end;
  } cases[] = {
      {"EnterBooksFromMainMenu",
       "Books Init; Books InitViewFromMainMenu; Books: entered from the title screen",
       "Books UpdateHints; Books ready"},
      {"EnterBooksAfterLevel",
       "Books Init; Books RunCompleteLevelProcess; Books: entered after a level",
       "Books ready"},
      {"EnterBooksAfterISpyLevel",
       "Books Init; Books InitViewFromMainMenu; Books: entered after a hidden-object level",
       "Books DestroyLockAfterISpy; Books ready"},
      {"EnterBooksInBonusLevel",
       "Books Init; Books InitViewForInBonusLevelState; Books: entered inside a bonus level",
       "Books ready"},
  };
  for (const Case& c : cases) {
    // Only the pictures are asked for before the fade's midpoint.
    EXPECT_EQ("prepare books", Run(std::string(c.entry) + "()")) << c.entry;
    ASSERT_TRUE(runner_.DoString("fadeLayer = fade.layer"));
    EXPECT_EQ("BooksLayer", Global("fadeLayer")) << c.entry;
    EXPECT_EQ(c.midpoint, Run("_G[fade.cross]()")) << c.entry;
    EXPECT_EQ(c.end, Run("_G[fade.ending]()")) << c.entry;
  }
}

// The book menu's pictures are prepared as a cross-fade to a screen that shows the book menu
// begins, and released at the midpoint of one to any other screen (once, though the midpoint
// empties the screen twice).
TEST_F(BooksScript, TheBookMenusPicturesComeWithTheScreensThatShowItAndGoWithTheOthers) {
  for (const char* layer : {"BooksLayer", "MainMenu", "Credits", "BonusLevel", "Presentation"}) {
    EXPECT_EQ("prepare books", Run(std::string("CrossFadeTo('") + layer + "')")) << layer;
    EXPECT_EQ("", Run("ResetFadeScreens()")) << layer;
  }
  for (const char* layer : {"GameLayer", "ISpyLevel", "Mult", "Profiles", "FinalScreen"}) {
    EXPECT_EQ("", Run(std::string("CrossFadeTo('") + layer + "')")) << layer;
    EXPECT_EQ("release books", Run("ResetFadeScreens() ResetFadeScreens()")) << layer;
  }
}

// The fly-in needs no fade: the book menu is the screen before its view is set up, and the
// fairy's reminder of a pending hidden-object level follows the view.
TEST_F(BooksScript, TheFlyInFromTheTitleScreenAsksForTheReminder) {
  EXPECT_EQ(
      "zMenu StopStarting; clear; push BooksLayer; Books Init; Books InitViewFromMainMenu; "
      "Books UpdateHints; Books: entered from the title screen",
      Run("MainMenuHandler(Message('Start'))"));
}

// The fairy's block over the menu comes a frame after her talk begins. A press on the start
// button in between has left the menu: her talk is cut short instead of blocking the next
// screen. The next visit is blocked as before.
TEST_F(BooksScript, APressThatLeavesBeforeTheFairysBlockCutsHerTalkShort) {
  Run("EnterBooksFromMainMenu() _G[fade.cross]()");
  EXPECT_EQ("push FaerieBlockFade", Run("BooksHandler(Message('post:PushFaerieBlockFade'))"));
  EXPECT_EQ("Books: start the next match-3 level; enter level; hide fairy",
            Run("BooksHandler(Message('1_LevelStart', 'press'))"
                " BooksHandler(Message('post:PushFaerieBlockFade'))"));
  Run("MainMenuHandler(Message('Start'))");  // back by the title screen's fly-in
  EXPECT_EQ("push FaerieBlockFade", Run("BooksHandler(Message('PushFaerieBlockFade'))"));
}

// Play leads into the player's next level; once the game is finished there is none, and the
// fairy tells the final story again instead (which leads on to the finale), over the menu.
TEST_F(BooksScript, PlayStartsTheNextLevelOrOnceTheGameIsFinishedTheFinalStory) {
  const struct {
    int level;
    const char* calls;
  } cases[] = {
      {3, "enter level"},
      {79, "start card 15"},  // the chapter's differences level
      {80, "Books CheckFinalScene"},
  };
  // What the press does, not what the script prints about it.
  Run("function StartBonusLevel(card) note('start card ' .. card) end print = function() end");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Run("EnterBooksFromMainMenu() _G[fade.cross]() function gameInfo:getLevel() return " +
        std::to_string(c.level) + " end");
    EXPECT_EQ(c.calls, Run("BooksHandler(Message('1_LevelStart', 'press'))"));
    // The fairy's block over the menu is pushed only while the menu stays.
    EXPECT_EQ(c.level == 80 ? "push FaerieBlockFade" : "hide fairy",
              Run("BooksHandler(Message('post:PushFaerieBlockFade'))"));
  }
}

}  // namespace

// The title screen's "Start a game" (data/Layers/MainMenu.lua) over the real store and its
// script bindings, with stand-ins for the screen and the widgets it drives: whether the saved
// place is offered or the menu flies into the book menu.
#include <gtest/gtest.h>

#include <string>

#include "gameinfo/GameInfo.h"
#include "gameinfo/GameInfoHooks.h"
#include "support/LuaStandInSupport.h"

namespace {

const char* const kStandIns = R"(
local function widget(name)
  return { AcceptMessage = function(self, m) note(name .. " " .. m.name) end }
end
GUI = { getLayer = function(self, name)
  return { name = name, getWidget = function(self, w) return widget(w) end } end }
Screen = { pushLayer = function(self, layer) note("push " .. layer.name) end }
print = function(text) note(text) end
)";

class MainMenuScript : public lua_stand_in::ScriptTest {
 protected:
  void SetUp() override {
    GetGameInfo().Reset();
    ASSERT_TRUE(GetGameInfo().AddNewPlayer("Tester"));
    // The real "gameInfo" first; the journal and the stand-ins go over the rest.
    AddGameInfoLuaBindings();
    runner_.CreateState();
    runner_.RegisterBindings();
    ASSERT_TRUE(runner_.DoString(lua_stand_in::kCallJournal));
    ASSERT_TRUE(runner_.DoString(kStandIns));
    ASSERT_TRUE(runner_.DoFile(GLIMMER_SOURCE_DATA_DIR "/Layers/MainMenu.lua"));
  }
  void TearDown() override { GetGameInfo().Reset(); }
};

// A level in progress is offered. The book menu as the saved place has no saved game of its
// own (a level left before its first move leaves it, with no file): its offer's Continue
// would only open the book menu, so the menu flies there as with no saved place, and says why.
TEST_F(MainMenuScript, StartOffersALevelInProgressAndFliesIntoTheBookMenuOtherwise) {
  const std::string flies = "zMenu Start; MainMenu: flies into the book menu";
  const std::string offers = "push MainMenuConfirm; Confirm UpdateView; MainMenu: offers the saved game";
  const struct {
    int place;
    std::string calls;
  } cases[] = {
      {0, flies},
      {1, offers},  // match-3 level
      {2, "MainMenu: the saved place is the book menu; nothing to offer; " + flies},
      {3, offers},  // differences level
      {4, offers},  // hidden-object level
  };
  for (const auto& c : cases) {
    GetGameInfo().setSavedInfo(c.place);
    EXPECT_EQ(c.calls, Run("MainMenuHandler(Message('StartGame', 'press'))")) << "SavedInfo " << c.place;
    EXPECT_EQ(c.place, GetGameInfo().getSavedInfo()) << "the store's place stays as it was";
  }
}

}  // namespace

// The store as scripts see it: the class "GameInfo" and the global "gameInfo".
#include "gameinfo/GameInfo.h"
#include "gameinfo/GameInfoHooks.h"
#include "kernel/LuaBindings.h"

namespace {

using luabind::class_;
using luabind::module;

// Makes the books hold the active player's game (a debugging aid of the menus).
void MyDebug1(GameInfo& info) { info.setSavedInfo(2); }

// Registers the class with luabind so that each .def exposes the member function under the quoted
// name and scripts call it on the object with colon syntax. The free function MyDebug1 takes
// GameInfo& as its first parameter, so luabind binds it as a method too, and scripts call it like
// the others, as gameInfo:myDebug1(). A script name must match the string given here exactly, so
// renaming an entry breaks every script that calls it. New entries go inside the single bracket
// that closes after getLevel.
void RegisterGameInfoClass(lua_State* L) {
  // In the order scripts have always seen them.
  module(L)[class_<GameInfo>("GameInfo")
                .def("setMusicVolume", &GameInfo::setMusicVolume)
                .def("getMusicVolume", &GameInfo::getMusicVolume)
                .def("setSoundVolume", &GameInfo::setSoundVolume)
                .def("getSoundVolume", &GameInfo::getSoundVolume)
                .def("setHintsEnabled", &GameInfo::setHintsEnabled)
                .def("isHintsEnabled", &GameInfo::isHintsEnabled)
                .def("setFullScreen", &GameInfo::setFullScreen)
                .def("isFullScreen", &GameInfo::isFullScreen)
                .def("setCustomCursor", &GameInfo::setCustomCursor)
                .def("isCustomCursor", &GameInfo::isCustomCursor)
                .def("AddNewPlayer", &GameInfo::AddNewPlayer)
                .def("DeletePlayer", &GameInfo::DeletePlayer)
                .def("setActivePlayer", &GameInfo::setActivePlayer)
                .def("NoPlayers", &GameInfo::NoPlayers)
                .def("getName", &GameInfo::getName)
                .def("getPlayerName", &GameInfo::getPlayerName)
                .def("getNumberOfPlayers", &GameInfo::getNumberOfPlayers)
                .def("isPlayerExist", &GameInfo::isPlayerExist)
                .def("NoSavedStates", &GameInfo::NoSavedStates)
                .def("isWelcomeBack", &GameInfo::isWelcomeBack)
                .def("isSavedStateInLevel", &GameInfo::isSavedStateInLevel)
                .def("ContinueSavedGame", &GameInfo::ContinueSavedGame)
                .def("ResetAllProgress", &GameInfo::ResetAllProgress)
                .def("SaveState", &GameInfo::SaveState)
                .def("PlayerInBonusLevel", &GameInfo::PlayerInBonusLevel)
                .def("PlayerInBooks", &GameInfo::PlayerInBooks)
                .def("PlayerInGame", &GameInfo::PlayerInGame)
                .def("getCurrentScreen", &GameInfo::getCurrentScreen)
                .def("NeedStartISpyLevel", &GameInfo::NeedStartISpyLevel)
                .def("getCompletedISpyLevels", &GameInfo::getCompletedISpyLevels)
                .def("CompleteISpyLevel", &GameInfo::CompleteISpyLevel)
                .def("LoadHintMessages", &GameInfo::LoadHintMessages)
                .def("FadeInGameTrack", &GameInfo::FadeInGameTrack)
                .def("setLevel", &GameInfo::setLevel)
                .def("ToggleDebugScreen", &GameInfo::ToggleDebugScreen)
                .def("myDebug1", &MyDebug1)
                .def("PushMenuInGame", &GameInfo::PushMenuInGame)
                .def("PopMenuInGame", &GameInfo::PopMenuInGame)
                .def("MenuInGameExit", &GameInfo::MenuInGameExit)
                .def("DoCommand", &GameInfo::DoCommand)
                .def("AddResultToHighScores", &GameInfo::AddResultToHighScores)
                .def("IncLevel", &GameInfo::IncLevel)
                .def("MenuInGameOnScreen", &GameInfo::MenuInGameOnScreen)
                .def("UploadBooksAndBonus", &GameInfo::UploadBooksAndBonus)
                .def("ReleaseBooksAndBonus", &GameInfo::ReleaseBooksAndBonus)
                .def("PrepareBooksAndBonus", &GameInfo::PrepareBooksAndBonus)
                // Lets the match-3 layer's script lead on to the next level.
                .def("getLevel", &GameInfo::getLevel)];
}

// Passes the store by pointer, so the global reaches the one object GetGameInfo() returns and not
// a copy. That object must therefore outlive any use of the global in this Lua state. Luabind
// converts the pointer only if the GameInfo class is already registered in the same state, so this
// callback depends on RegisterGameInfoClass having run there first.
void SetGameInfoGlobal(lua_State* L) { luabind::globals(L)["gameInfo"] = &GetGameInfo(); }

}  // namespace

// Nothing reaches Lua here: the two callbacks are only queued, and each receives its lua_State
// later, when its registration step runs.
void AddGameInfoLuaBindings() {
  // The class step, which the global step relies on for the pointer conversion.
  AddLuaRegistration(LuaStep::kGameInfo, &RegisterGameInfoClass);
  // Stores the global under the name "gameInfo", which every script uses to reach the store.
  AddLuaRegistration(LuaStep::kGlobalGameInfo, &SetGameInfoGlobal);
}

// The store as scripts see it: the class "GameInfo" and the global "gameInfo".
#include "gameinfo/GameInfo.h"
#include "gameinfo/GameInfoHooks.h"
#include "kernel/LuaBindings.h"

namespace {

using luabind::class_;
using luabind::module;

// Makes the books hold the active player's game (a debugging aid of the menus).
void MyDebug1(GameInfo& info) { info.setSavedInfo(2); }

void RegisterGameInfoClass(lua_State* L) {
  // In the order scripts have always seen them. The saved-game queries, the in-game menu
  // operations, "DoCommand" and "ResetAllProgress" take their places in this list once the
  // store has them.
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
                .def("NeedStartISpyLevel", &GameInfo::NeedStartISpyLevel)
                .def("getCompletedISpyLevels", &GameInfo::getCompletedISpyLevels)
                .def("CompleteISpyLevel", &GameInfo::CompleteISpyLevel)
                .def("LoadHintMessages", &GameInfo::LoadHintMessages)
                .def("FadeInGameTrack", &GameInfo::FadeInGameTrack)
                .def("setLevel", &GameInfo::setLevel)
                .def("ToggleDebugScreen", &GameInfo::ToggleDebugScreen)
                .def("myDebug1", &MyDebug1)
                .def("AddResultToHighScores", &GameInfo::AddResultToHighScores)
                .def("IncLevel", &GameInfo::IncLevel)
                .def("MenuInGameOnScreen", &GameInfo::MenuInGameOnScreen)
                .def("UploadBooksAndBonus", &GameInfo::UploadBooksAndBonus)
                .def("ReleaseBooksAndBonus", &GameInfo::ReleaseBooksAndBonus)];
}

void SetGameInfoGlobal(lua_State* L) { luabind::globals(L)["gameInfo"] = &GetGameInfo(); }

}  // namespace

void AddGameInfoLuaBindings() {
  AddLuaRegistration(LuaStep::kGameInfo, &RegisterGameInfoClass);
  AddLuaRegistration(LuaStep::kGlobalGameInfo, &SetGameInfoGlobal);
}

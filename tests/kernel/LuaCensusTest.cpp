// The script interface census: every global, class, method and free function that scripts
// may call, checked from the Lua side. Rows marked pending belong to classes not built yet;
// the test lists those the scripts cannot reach, and fails on a marked row that scripts
// reach: turning a row on means removing its mark (and, for a subsystem's bindings, adding
// its Add...LuaBindings call to SetUp).
#include <gtest/gtest.h>

#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "bonuslevel/BonusLevelBindings.h"
#include "faerie/FaerieBindings.h"
#include "gameinfo/GameInfoHooks.h"
#include "gui/GuiEngineHooks.h"
#include "kernel/LuaBindings.h"
#include "kernel/ScriptRunner.h"
#include "render/RenderBindings.h"
#include "screens/LayeredAnimation.h"

namespace {

// A global is a named object whose luabind class must match the row's owner. A class or function
// is a global name. A method is looked up in its owner class's table.
enum class Kind { kGlobal, kClass, kMethod, kFunction };
constexpr bool kPending = true;

// One name that scripts should reach. Marked rows are listed rather than required; no row in the
// current census carries the mark.
struct Row {
  Kind kind;
  const char* owner;  // the class of a method, or the class of a global's object
  const char* name;
  bool pending = false;
};

// Expands one class into its class row plus one method row per name. Every row shares the class's
// pending flag.
std::vector<Row> ClassRows(const char* cls, std::vector<const char*> methods, bool pending = false) {
  std::vector<Row> rows{{Kind::kClass, "", cls, pending}};
  for (const char* method : methods) rows.push_back({Kind::kMethod, cls, method, pending});
  return rows;
}

// Builds the full census in a fixed order: classes with their methods, then free functions, then
// globals. Failures and the printed list therefore follow this order.
std::vector<Row> Census() {
  std::vector<std::vector<Row>> groups = {
      ClassRows("Spline", {"addKey", "getFrame", "getGlobalFrame", "getGradient", "getSectors",
                           "Clear", "CalculateGradient"}),
      ClassRows("Point", {}),
      ClassRows("Color", {}),
      ClassRows("Message", {"is", "getVariables", "getIntegerParam", "getData"}),
      ClassRows("VariableSet", {"getBool", "getInt", "getFloat", "getString", "getColor",
                                "getPoint", "getWidget", "setBool", "setInt", "setFloat",
                                "setString", "setColor", "setPoint", "setWidget"}),
      ClassRows("Effect", {}),
      ClassRows("Widget", {"AcceptMessage", "QueryState", "AddEffect", "setColor", "setUpdate", "GetHandle"}),
      ClassRows("Layer", {"getWidget", "setUpdate"}),
      ClassRows("GUIManager", {"getLayer", "LoadLayers", "LoadText", "setTextVariable"}),
      ClassRows("ScreenImpl", {"pushLayer", "popLayer", "setMainLayer", "Clear", "RemoveLayer"}),
      ClassRows("IController", {}),
      ClassRows("TControllerFactory", {"Create"}),
      ClassRows("ControllerManager", {"addController"}),
      ClassRows("SoundSystem", {"PlaySample", "PlayTrack", "FadeInTrack", "FadeInTrackContinue",
                                "FadeOutTrack", "FadeOutAllTracks", "DelayPlayTrack",
                                "SetSoundVolume", "SetMusicVolume", "ReleaseAndInit",
                                "SaveState", "RestoreState", "StopAllSounds"}),
      ClassRows("MessageManager", {"ClearAll", "putMessage"}),
      ClassRows("GameInfo", {"setMusicVolume", "getMusicVolume", "setSoundVolume",
                             "getSoundVolume", "setHintsEnabled", "isHintsEnabled",
                             "setFullScreen", "isFullScreen", "setCustomCursor", "isCustomCursor",
                             "AddNewPlayer", "DeletePlayer", "setActivePlayer", "NoPlayers",
                             "getName", "getPlayerName", "getNumberOfPlayers", "isPlayerExist",
                             "NoSavedStates", "isWelcomeBack", "isSavedStateInLevel", "ContinueSavedGame",
                             "ResetAllProgress", "SaveState", "PlayerInBonusLevel",
                             "PlayerInBooks", "PlayerInGame", "getCurrentScreen",
                             "NeedStartISpyLevel", "getCompletedISpyLevels", "CompleteISpyLevel",
                             "LoadHintMessages", "FadeInGameTrack", "setLevel",
                             "ToggleDebugScreen", "myDebug1", "PushMenuInGame", "PopMenuInGame",
                             "MenuInGameExit", "DoCommand", "AddResultToHighScores", "IncLevel",
                             "MenuInGameOnScreen", "UploadBooksAndBonus",
                             "ReleaseBooksAndBonus", "PrepareBooksAndBonus", "getLevel"}),
      ClassRows("LayerSet", {"getLayer"}),
      ClassRows("AnimLayer", {"getObject"}),
      ClassRows("LayerObject", {"Do"}),
  };
  // Free functions keep their own pending flag each, so a single function can be marked without
  // marking a class.
  const struct {
    const char* name;
    bool pending;
  } functions[] = {
      {"LoadFaerieJobPresets", false}, {"LoadFaerieAnimations", false}, {"HideFaerie", false},
      {"EndInitFaerie", false},        {"StartInitFaerie", false},      {"SetCustomCursor", false},
      {"ResetSplash", false},          {"getPeriod", false},            {"ease", false},
      {"lerp", false},                 {"SetWindowedMode", false},      {"SetFullscreenMode", false},
      {"LoadEffects", false},          {"LoadParticles", false},     {"CloseApplication", false},
      {"ReleaseResource", false},      {"ReleaseResourceGroup", false},
      {"UploadResource", false},       {"UploadResourceGroup", false},  {"GetTextureHandle", false},
      {"PrepareResourceGroup", false}, {"PrepareResource", false},
      {"LoadResource", false},         {"StartBonusLevel", false},
      {"ReturnFromBonusLevel", false},
      {"SetAlpha", false},             {"SetIdTextScene", false},       {"SetSpeed", false},
  };
  // Globals take the default pending flag of false, so each one is always required.
  const Row globals[] = {
      {Kind::kGlobal, "GUIManager", "GUI"},
      {Kind::kGlobal, "ScreenImpl", "Screen"},
      {Kind::kGlobal, "SoundSystem", "Sound"},
      {Kind::kGlobal, "TControllerFactory", "controlFactory"},
      {Kind::kGlobal, "ControllerManager", "kernel"},
      {Kind::kGlobal, "GameInfo", "gameInfo"},
      {Kind::kGlobal, "MessageManager", "messageManager"},
  };
  std::vector<Row> rows;
  for (const auto& group : groups) rows.insert(rows.end(), group.begin(), group.end());
  for (const auto& f : functions) rows.push_back({Kind::kFunction, "", f.name, f.pending});
  rows.insert(rows.end(), std::begin(globals), std::end(globals));
  return rows;
}

// The luabind class registered under the global name, or null. A class is a userdata that
// is no instance and whose metatable carries luabind's class mark (a userdata key set true).
luabind::detail::class_rep* ClassNamed(lua_State* L, const char* name) {
  // Every path restores the stack to this height, so a caller's stack is unchanged whatever the
  // lookup finds.
  const int top = lua_gettop(L);
  lua_getglobal(L, name);
  luabind::detail::class_rep* crep = nullptr;
  // A luabind instance is also a userdata, so instances are ruled out first. lua_getmetatable
  // pushes the metatable only when one exists.
  if (lua_type(L, -1) == LUA_TUSERDATA && !luabind::detail::get_instance(L, -1) &&
      lua_getmetatable(L, -1)) {
    bool marked = false;
    lua_pushnil(L);
    // lua_next walks the metatable at -2, leaving key at -2 and value at -1. Popping only the
    // value keeps the key for the next step.
    while (lua_next(L, -2)) {
      if (lua_isuserdata(L, -2) && lua_toboolean(L, -1)) marked = true;
      lua_pop(L, 1);
    }
    if (marked) {
      // After the walk the metatable is at -1, so -2 is the global userdata itself, taken as the
      // class_rep.
      crep = static_cast<luabind::detail::class_rep*>(lua_touserdata(L, -2));
      // The class's registered name must equal the global name. A global holding a class under
      // another name therefore does not count as that class.
      if (std::strcmp(crep->name(), name) != 0) crep = nullptr;
    }
  }
  lua_settop(L, top);
  return crep;
}

// Each case pushes what it inspects. The final settop drops it, so rows can be checked one after
// another on the same state.
bool Present(lua_State* L, const Row& row) {
  const int top = lua_gettop(L);
  bool present = false;
  switch (row.kind) {
    case Kind::kFunction:
      lua_getglobal(L, row.name);
      present = lua_type(L, -1) == LUA_TFUNCTION;
      break;
    case Kind::kClass:
      present = ClassNamed(L, row.name) != nullptr;
      break;
    case Kind::kMethod:
      // A method counts only when its class is present and the class's table holds a function
      // under that name. Inherited or missing names leave present false.
      if (luabind::detail::class_rep* crep = ClassNamed(L, row.owner)) {
        crep->get_table(L);
        lua_getfield(L, -1, row.name);
        present = lua_type(L, -1) == LUA_TFUNCTION;
      }
      break;
    case Kind::kGlobal: {
      lua_getglobal(L, row.name);
      const luabind::detail::object_rep* object = luabind::detail::get_instance(L, -1);
      // A global must be a luabind instance of exactly the owner class. A non-instance value makes
      // get_instance null, and present stays false.
      present = object && std::strcmp(object->crep()->name(), row.owner) == 0;
      break;
    }
  }
  lua_settop(L, top);
  return present;
}

// Gives the names used in failure messages, e.g. "Spline:addKey" for a method and "GUI
// (GUIManager)" for a global.
std::string Describe(const Row& row) {
  switch (row.kind) {
    case Kind::kMethod: return std::string(row.owner) + ":" + row.name;
    case Kind::kGlobal: return std::string(row.name) + " (" + row.owner + ")";
    default: return row.name;
  }
}

TEST(LuaCensus, ScriptsReachEveryNameThatIsBuilt) {
  // Each subsystem's bindings are added before the state is created and RegisterBindings runs. The
  // census reaches only subsystems whose Add call appears here.
  AddGameInfoLuaBindings();
  AddGuiLuaBindings();
  AddRenderLuaBindings();
  AddFaerieLuaBindings();
  AddBonusLevelLuaBindings();
  AddCutSceneLuaBindings();
  ScriptRunner runner;
  runner.CreateState();
  runner.RegisterBindings();
  lua_State* L = runner.State();

  // The census itself must tell a missing name from a present one.
  EXPECT_FALSE(Present(L, {Kind::kClass, "", "NoSuchClass"}));
  // Spline is present, so this checks that the method lookup itself can fail.
  EXPECT_FALSE(Present(L, {Kind::kMethod, "Spline", "noSuchMethod"}));
  // "kernel" exists but holds a ControllerManager, so a wrong owner must make the row absent.
  EXPECT_FALSE(Present(L, {Kind::kGlobal, "MessageManager", "kernel"}));
  // Spline is a class userdata, not a function, so a function row of that name is absent.
  EXPECT_FALSE(Present(L, {Kind::kFunction, "", "Spline"}));

  std::vector<std::string> unreachable, nowPresent;
  for (const Row& row : Census()) {
    const bool present = Present(L, row);
    // Required rows fail one by one. Marked rows are only sorted into those still unreachable and
    // those that scripts reach now.
    if (!row.pending)
      EXPECT_TRUE(present) << Describe(row);
    else
      (present ? nowPresent : unreachable).push_back(Describe(row));
  }
  // Printed on every run so the remaining gap is visible even when the test passes.
  std::cout << "Script interface not reachable yet (" << unreachable.size() << "):";
  for (const std::string& name : unreachable) std::cout << ' ' << name;
  std::cout << '\n';
  // A name that scripts reach now is checked like the others: its row loses its mark.
  for (const std::string& name : nowPresent)
    ADD_FAILURE() << "Present now, remove its pending mark: " << name;
}

// Only CreateState runs, without RegisterBindings, so this sees the bare libraries the state
// opens.
TEST(LuaCensus, NoLibraryBeyondBaseCoroutineStringAndMath) {
  ScriptRunner runner;
  runner.CreateState();
  // The table library and loadlib count among the removed names here, alongside io, os, debug and
  // the package loaders.
  for (const char* name : {"io", "os", "debug", "package", "require", "table", "loadlib"}) {
    lua_getglobal(runner.State(), name);
    EXPECT_TRUE(lua_isnil(runner.State(), -1)) << name;
    lua_pop(runner.State(), 1);
  }
  // print and pcall stand for the base library being open.
  for (const char* name : {"coroutine", "string", "math", "print", "pcall"}) {
    lua_getglobal(runner.State(), name);
    EXPECT_FALSE(lua_isnil(runner.State(), -1)) << name;
    lua_pop(runner.State(), 1);
  }
}

}  // namespace

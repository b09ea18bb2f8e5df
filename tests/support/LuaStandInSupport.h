#pragma once
// Tests of the layers' Lua scripts against stand-ins of the objects they drive: every call
// a stand-in takes is noted, in order, and a test compares the notes a piece of code left.
#include <gtest/gtest.h>

#include <string>

#include "kernel/LuaInclude.h"
#include "kernel/ScriptRunner.h"

namespace lua_stand_in {

// `note(text)` keeps one call; `Calls()` answers them joined by "; " and forgets them.
// `Message(name, data)` stands in for the engine's messages.
inline const char* const kCallJournal = R"(
calls = {}
function note(text) calls[#calls + 1] = text end
function Calls()
  local all = ""
  for i, text in ipairs(calls) do all = all .. (i > 1 and "; " or "") .. text end
  calls = {}
  return all
end
function Message(name, data)
  return { name = name, data = data,
           is = function(self, n, d) return self.name == n and (d == nil or self.data == d) end }
end
)";

// A fresh Lua state with the journal, the test's stand-ins and then the scripts under test.
class ScriptTest : public ::testing::Test {
 protected:
  void Load(const char* standIns, std::initializer_list<const char*> scripts) {
    runner_.CreateState();
    ASSERT_TRUE(runner_.DoString(kCallJournal));
    ASSERT_TRUE(runner_.DoString(standIns));
    for (const char* script : scripts) ASSERT_TRUE(runner_.DoFile(script)) << script;
  }
  // Runs the Lua code, then answers the calls it made.
  std::string Run(const std::string& code) {
    EXPECT_TRUE(runner_.DoString("result = nil " + code + " result = Calls()")) << code;
    return Global("result");
  }
  std::string Global(const std::string& name) {
    lua_State* L = runner_.State();
    lua_getglobal(L, name.c_str());
    const std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return text;
  }

  ScriptRunner runner_;
};

}  // namespace lua_stand_in

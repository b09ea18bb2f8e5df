#pragma once
#include <functional>
#include <string>

#include "kernel/EngineServices.h"
#include "kernel/Message.h"

struct lua_State;

// The program's one Lua state and the ways the program runs Lua: script files, text, and
// global functions called by name. Every error is caught here, reported with ReportError
// (box plus log line) and the Lua stack is left as it was; the caller goes on. Errors thrown
// by the program's own operations inside a script call (a VariableSet kind mismatch, say)
// reach the script as Lua errors and are reported the same way.
class ScriptRunner {
 public:
  ScriptRunner() = default;
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;
  ~ScriptRunner();

  // A fresh state with only the base (with coroutine), string and math libraries and
  // luabind. Scripts cannot reach io, os, debug or package. Any earlier state is closed.
  void CreateState();
  // Registers everything scripts can see (RegisterLuaBindings); a failure is reported.
  void RegisterBindings();
  lua_State* State() const { return state_; }

  // Each answers true when the script ran without error.
  bool DoFile(const std::string& fileName);
  bool DoString(const std::string& text);
  // The global function of that name without arguments; results are dropped.
  bool CallLuaFunction(const std::string& name);
  // A layer's handler: the global function called with the message.
  bool CallLuaFunction(const std::string& name, const Message& message);
  // The global function of that name with no argument, or with one number, for callers that
  // log errors their own way: the error is handed back as its text (empty when the call
  // succeeded) and never reported; the stack is left as it was.
  std::string CallLuaFunctionForError(const std::string& name);
  std::string CallLuaFunctionForError(const std::string& name, double argument);

 private:
  bool Call(const std::string& name, const Message* message);
  std::string CallQuietly(const std::string& name, const double* argument);

  lua_State* state_ = nullptr;
};

// The program's runner. Its state lives until the process ends.
ScriptRunner& GetScriptRunner();

// The resource-list loading behind the Lua function "LoadResource": runs the installed
// loader (the resource manager's Load) and logs "Loading <name> time = <seconds>".
void LoadResource(const std::string& fileName);
void SetResourceListLoader(std::function<void(const std::string& fileName)> loader);

// The runner as the application's script hooks (kernel/EngineServices.h); the wiring
// installs it with Engine::SetScriptHooks(&ScriptRunnerHooks()).
Engine::ScriptHooks& ScriptRunnerHooks();

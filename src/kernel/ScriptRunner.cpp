/*
 * Owns one lua_State, which any entry point creates on first use, and runs script files, text and
 * named global functions in it under lua_pcall. Each entry saves the stack height with StackGuard,
 * so anything a failed call leaves behind is dropped on the way out. Errors are reported through
 * ReportError, except by the quiet variants, which hand the text back instead. Registration runs
 * RegisterLuaBindings inside a protected C function that turns C++ exceptions into Lua errors.
 * LoadResource times a loader installed through SetResourceListLoader, and RunnerHooks forwards
 * the engine's script hooks to the single runner.
 */
#include "kernel/ScriptRunner.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "kernel/ErrorReport.h"
#include "kernel/FrameLog.h"
#include "kernel/HtmlLog.h"
#include "kernel/LuaBindings.h"
#include "kernel/Xml.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {

// Restores the stack height on every way out of a call.
class StackGuard {
 public:
  // The height is taken at construction, so the guard must be made before anything is pushed.
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  // Setting the top back drops everything pushed since, including the error message a failed
  // lua_pcall leaves.
  ~StackGuard() { lua_settop(L_, top_); }

 private:
  lua_State* L_;
  int top_;
};

std::string ErrorText(lua_State* L) {
  // lua_tostring answers null for an error object that is neither a string nor a number, such as a
  // table passed to error().
  const char* text = lua_tostring(L, -1);
  return text ? text : "(error object is not a string)";
}

// Runs the registrations inside a protected call, so that a Lua error raised while
// registering is reported instead of ending the program. C++ exceptions are turned into a
// Lua error here, outside any frame with live destructors.
int RegisterProtected(lua_State* L) {
  // The exception text is copied into a plain buffer so that no exception or string object is
  // alive in this frame when lua_error leaves it; snprintf cuts a longer message to 511
  // characters.
  static char error[512];
  error[0] = '\0';
  try {
    RegisterLuaBindings(L);
  } catch (const std::exception& e) {
    std::snprintf(error, sizeof error, "%s", e.what());
  } catch (...) {
    std::snprintf(error, sizeof error, "unknown C++ exception");
  }
  if (error[0] == '\0') return 0;
  lua_pushstring(L, error);
  return lua_error(L);
}

void OpenLibrary(lua_State* L, const char* name, lua_CFunction open) {
  // The last argument 1 also stores the library as a global; luaL_requiref leaves the library
  // table on the stack, which the pop removes.
  luaL_requiref(L, name, open, 1);
  lua_pop(L, 1);
}

}  // namespace

ScriptRunner::~ScriptRunner() {
  if (state_) lua_close(state_);
}

void ScriptRunner::CreateState() {
  if (state_) lua_close(state_);
  state_ = luaL_newstate();
  OpenLibrary(state_, "_G", luaopen_base);
  OpenLibrary(state_, LUA_COLIBNAME, luaopen_coroutine);
  OpenLibrary(state_, LUA_STRLIBNAME, luaopen_string);
  OpenLibrary(state_, LUA_MATHLIBNAME, luaopen_math);
  luabind::open(state_);
}

void ScriptRunner::RegisterBindings() {
  if (!state_) CreateState();
  StackGuard guard(state_);
  // Calling the registrations through lua_pcall turns a lua_error raised inside them into a return
  // code here instead of a jump out of the program.
  lua_pushcfunction(state_, &RegisterProtected);
  if (lua_pcall(state_, 0, 0, 0) != LUA_OK)
    ReportError(W("LUA: Ошибка регистрации"), ErrorText(state_));
}

bool ScriptRunner::DoFile(const std::string& fileName) {
  if (!state_) CreateState();
  StackGuard guard(state_);
  const std::string path = Files::ResolvePath(fileName);
  // The size is checked before loading, so an oversized file is reported as a compile error
  // without being read.
  if (Files::FileSize(path) > static_cast<long long>(Files::kMaxDataFileBytes)) {
    ReportError(W("LUA: Ошибка компиляции"), W("Файл: ") + fileName + "\n" + Files::TooLargeText());
    return false;
  }
  if (luaL_loadfile(state_, path.c_str()) != LUA_OK) {
    ReportError(W("LUA: Ошибка компиляции"), W("Файл: ") + fileName + "\n" + ErrorText(state_));
    return false;
  }
  if (lua_pcall(state_, 0, 0, 0) != LUA_OK) {
    ReportError(W("LUA: Ошибка выполнения"), W("Файл: ") + fileName + "\n" + ErrorText(state_));
    return false;
  }
  return true;
}

bool ScriptRunner::DoString(const std::string& text) {
  if (!state_) CreateState();
  StackGuard guard(state_);
  // The text doubles as the chunk name, so Lua's messages quote its beginning.
  if (luaL_loadbuffer(state_, text.data(), text.size(), text.c_str()) != LUA_OK ||
      lua_pcall(state_, 0, 0, 0) != LUA_OK) {
    ReportError(W("LUA: Ошибка вызова DoString"), ErrorText(state_) + "\nString: " + text);
    return false;
  }
  return true;
}

bool ScriptRunner::CallLuaFunction(const std::string& name) { return Call(name, nullptr); }

bool ScriptRunner::CallLuaFunction(const std::string& name, const Message& message) {
  return Call(name, &message);
}

bool ScriptRunner::Call(const std::string& name, const Message* message) {
  if (!state_) CreateState();
  FrameLog::Scope noted([&] { return "script " + name; });
  StackGuard guard(state_);
  const std::string caption = W("LUA: Ошибка вызова [") + name + "]";
  // A missing global pushes nil; the pcall then fails with Lua's call error, which is reported
  // under the caption.
  lua_getglobal(state_, name.c_str());
  int arguments = 0;
  if (message) {
    try {
      // If converting the message throws, the function is still on the stack; the guard removes
      // it.
      luabind::object(state_, *message).push(state_);
      arguments = 1;
    } catch (const std::exception& e) {
      ReportError(caption, e.what());
      return false;
    }
  }
  if (lua_pcall(state_, arguments, 0, 0) != LUA_OK) {
    ReportError(caption, ErrorText(state_));
    return false;
  }
  return true;
}

std::string ScriptRunner::CallLuaFunctionForError(const std::string& name) {
  return CallQuietly(name, nullptr);
}

std::string ScriptRunner::CallLuaFunctionForError(const std::string& name, double argument) {
  return CallQuietly(name, &argument);
}

std::string ScriptRunner::CallQuietly(const std::string& name, const double* argument) {
  if (!state_) CreateState();
  StackGuard guard(state_);
  lua_getglobal(state_, name.c_str());
  if (argument) lua_pushnumber(state_, *argument);
  if (lua_pcall(state_, argument ? 1 : 0, 0, 0) != LUA_OK) {
    // An error object with empty text would read as success to the caller, so a placeholder is
    // answered instead.
    const std::string text = ErrorText(state_);
    return text.empty() ? "(empty error message)" : text;  // empty means success
  }
  return std::string();
}

ScriptRunner& GetScriptRunner() {
  // Never destroyed: objects that scripts still hold must not be collected while the
  // program's other global objects are being torn down.
  static ScriptRunner* runner = new ScriptRunner;
  return *runner;
}

namespace {
std::function<void(const std::string&)>& ResourceLoader() {
  static std::function<void(const std::string&)> loader;
  return loader;
}
}  // namespace

void SetResourceListLoader(std::function<void(const std::string& fileName)> loader) {
  ResourceLoader() = std::move(loader);
}

void LoadResource(const std::string& fileName) {
  const Platform::Clock& clock = Platform::GetClock();
  const int64_t frequency = clock.Frequency();
  const int64_t first = clock.Counter();
  // With no loader installed, nothing is loaded and only the elapsed time is logged.
  if (ResourceLoader()) ResourceLoader()(fileName);
  const int64_t second = clock.Counter();
  // Example: 250000 counts at a frequency of 1000000 give 0.25 seconds; a frequency of 0 logs 0.
  const float seconds =
      frequency > 0 ? static_cast<float>(second - first) / static_cast<float>(frequency) : 0.0f;
  Log().Print("Loading " + fileName + " time = " + FloatToString(seconds));
}

namespace {
class RunnerHooks : public Engine::ScriptHooks {
 public:
  // The hooks drop the true or false that DoFile and DoString answer; the runner has already
  // reported any error.
  void CreateState() override { GetScriptRunner().CreateState(); }
  void RegisterBindings() override { GetScriptRunner().RegisterBindings(); }
  void DoFile(const std::string& fileName) override { GetScriptRunner().DoFile(fileName); }
  void DoString(const std::string& text) override { GetScriptRunner().DoString(text); }
};
}  // namespace

Engine::ScriptHooks& ScriptRunnerHooks() {
  static RunnerHooks hooks;
  return hooks;
}

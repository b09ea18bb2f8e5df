/*
 * Tests ScriptRunner, which runs Lua files and strings, calls named Lua functions and exposes
 * kernel objects to scripts through registered bindings. The fixture gives each test a fresh Lua
 * state with its bindings registered, and it records the stack height so TearDown can check that
 * no call leaves values behind. Every error report lands in the default recorded message boxes,
 * which SetUp clears. The global message manager is emptied after each test. Scripts are written
 * into a temporary folder, and their results are read back as Lua globals, either as text or
 * through luabind for bound types. Controller tests register factory entries and unregister them
 * before they leave.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/ControllerFactory.h"
#include "kernel/ControllerManager.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/LuaBindings.h"
#include "kernel/MessageManager.h"
#include "kernel/ScriptRunner.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/TempFolderTestSupport.h"

namespace {

using Boxes = std::vector<Platform::RecordedMessageBoxes::Box>;

class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShownErrorReports();
    Platform::DefaultRecordedMessageBoxes().boxes.clear();
    // CreateState must come before RegisterBindings, which installs the bound globals into that
    // state. The height read afterwards is the baseline that TearDown compares against.
    runner_.CreateState();
    runner_.RegisterBindings();
    top_ = lua_gettop(runner_.State());
  }
  void TearDown() override {
    // Any DoFile, DoString or CallLuaFunction that leaves a value on the stack makes this check
    // fail at the end of the test that caused it.
    EXPECT_EQ(lua_gettop(runner_.State()), top_);
    // Messages that a script posts stay in the global manager and would otherwise show up in the
    // next test's queues.
    Core::GetMessageManager().ClearAll();
  }
  // Reports are appended in order, so index 0 is the first report since the last clear.
  static Boxes& Reported() { return Platform::DefaultRecordedMessageBoxes().boxes; }
  // A global of the script as a string (tostring of it).
  std::string Global(const char* name) {
    lua_getglobal(runner_.State(), name);
    // lua_tostring gives null for nil, tables and other non-string, non-number values, so all of
    // those read as "nil". A number is converted, so 7 reads as "7".
    const char* text = lua_tostring(runner_.State(), -1);
    std::string value = text ? text : "nil";
    // Pops the value that lua_getglobal pushed, so the stack returns to the baseline TearDown
    // checks.
    lua_pop(runner_.State(), 1);
    return value;
  }
  // Writes the text to a file of that name in the temporary folder, replacing any earlier file of
  // the same name. It returns the full path, for DoFile or for opening a log.
  std::string WriteScript(const std::string& name, const std::string& text) {
    const std::string path = scripts_.Path() + "/" + name;
    FILE* file = fopen(path.c_str(), "w");
    fputs(text.c_str(), file);
    fclose(file);
    return path;
  }

  // Declared before runner_, so the folder is destroyed after the runner.
  temp_test::TempFolder scripts_{"lua"};
  ScriptRunner runner_;
  // Stack height after setup, which TearDown expects to find again.
  int top_ = 0;
};

// A missing file and a syntax error share one caption, while indexing nil at run time gets
// another. Each report starts with a line naming the file, and Lua's message follows it.
TEST_F(ScriptRunnerTest, DoFileReportsMissingFilesSyntaxAndRunTimeErrors) {
  const struct {
    std::string file;
    std::string caption;
  } cases[] = {
      {"/tmp/glimmer_no_such_folder/start.lua", W("LUA: Ошибка компиляции")},
      {WriteScript("syntax.lua", "x = = 1"), W("LUA: Ошибка компиляции")},
      {WriteScript("runtime.lua", "local t = nil\nx = t.field"), W("LUA: Ошибка выполнения")},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the size and index 0 refer to that case only.
    Reported().clear();
    EXPECT_FALSE(runner_.DoFile(c.file));
    ASSERT_EQ(Reported().size(), 1u) << c.file;
    EXPECT_EQ(Reported()[0].caption, c.caption);
    const std::string firstLine = W("Файл: ") + c.file + "\n";
    EXPECT_EQ(Reported()[0].text.substr(0, firstLine.size()), firstLine);
    EXPECT_GT(Reported()[0].text.size(), firstLine.size());  // Lua's message follows
  }
  // A file that runs returns true, and its globals stay in the shared state where Global can read
  // them.
  EXPECT_TRUE(runner_.DoFile(WriteScript("good.lua", "fromFile = 'yes'")));
  EXPECT_EQ(Global("fromFile"), "yes");
}

// An empty string runs without any report. A failed DoString reports Lua's message together with a
// "String:" line holding the source, and calling a function that doesn't exist gets a caption
// naming that function.
TEST_F(ScriptRunnerTest, DoStringAndCallLuaFunctionReportWithTheirCaptions) {
  EXPECT_TRUE(runner_.DoString(""));
  EXPECT_TRUE(Reported().empty());

  EXPECT_FALSE(runner_.DoString("error('boom')"));
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].caption, W("LUA: Ошибка вызова DoString"));
  EXPECT_NE(Reported()[0].text.find("boom"), std::string::npos);
  EXPECT_NE(Reported()[0].text.find("\nString: error('boom')"), std::string::npos);

  EXPECT_FALSE(runner_.CallLuaFunction("NoSuchHandler"));
  ASSERT_EQ(Reported().size(), 2u);
  EXPECT_EQ(Reported()[1].caption, W("LUA: Ошибка вызова [NoSuchHandler]"));

  // The Message is passed to Handler as m, and getData returns its string data, so handled becomes
  // "press".
  ASSERT_TRUE(runner_.DoString("function Handler(m) handled = m:getData() end"));
  EXPECT_TRUE(runner_.CallLuaFunction("Handler", Message("Start", std::string("press"))));
  EXPECT_EQ(Global("handled"), "press");
}

// io, os, debug, package, require and table must all be nil, so their six tostring results
// concatenate to "nilnilnilnilnilnil". math.floor(2.5) is 2, formatted with %d and yielded out of
// the wrapped coroutine, so co is "2".
TEST_F(ScriptRunnerTest, OnlyBaseCoroutineStringAndMathAreOpen) {
  ASSERT_TRUE(runner_.DoString(
      "libs = tostring(io) .. tostring(os) .. tostring(debug) .. tostring(package) ..\n"
      "       tostring(require) .. tostring(table)\n"
      "co = coroutine.wrap(function() coroutine.yield(string.format('%d', math.floor(2.5))) end)()"));
  EXPECT_EQ(Global("libs"), "nilnilnilnilnilnil");
  EXPECT_EQ(Global("co"), "2");
}

// getInt on a slot that holds a string fails inside the bound call and surfaces as a Lua error
// under the DoString caption. The assignment to r never happens, so r stays nil.
TEST_F(ScriptRunnerTest, ProgramErrorsInsideBoundCallsAreReportedNotFatal) {
  EXPECT_FALSE(runner_.DoString("local v = VariableSet() v:setString('n', 'x') r = v:getInt('n')"));
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].caption, W("LUA: Ошибка вызова DoString"));
  EXPECT_NE(Reported()[0].text.find("holds string, not int"), std::string::npos);
  EXPECT_EQ(Global("r"), "nil");

  // Arguments matching no registered form are Lua errors too.
  EXPECT_FALSE(runner_.DoString("Point('a', {})"));
  EXPECT_EQ(Reported().size(), 2u);
}

// A registration step that always throws, to show how RegisterBindings handles a step that fails.
void FailingRegistration(lua_State*) { throw std::runtime_error("no such class"); }

// Uses its own runner so the fixture's state is untouched. The throwing step is removed right
// after RegisterBindings, so no later runner meets it. The exception text becomes the report text,
// the stack is left empty, and the other bindings such as VariableSet still work.
TEST_F(ScriptRunnerTest, AFailingRegistrationIsReportedAndTheRestStays) {
  AddLuaRegistration(LuaStep::kCutScenes, &FailingRegistration);
  ScriptRunner runner;
  runner.CreateState();
  runner.RegisterBindings();
  RemoveLuaRegistration(LuaStep::kCutScenes, &FailingRegistration);
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].caption, W("LUA: Ошибка регистрации"));
  EXPECT_EQ(Reported()[0].text, "no such class");
  EXPECT_EQ(lua_gettop(runner.State()), 0);
  EXPECT_TRUE(runner.DoString("local v = VariableSet() v:setInt('n', 1)"));
}

// Worked values. Message('Start', 5) has integer param 5 and empty data, while Message('Start',
// 'x') has 0 and "x", giving "5||0|x". Keys 0, 10, 0 give 2 sectors and 6.25 at u = 0.25.
// getPeriod(-7, 3) is -1. Point(1.9, -1.9) reads back as (1, -1), and the colour channel 300 reads
// back as 44, that is 300 - 256, with alpha 255.
TEST_F(ScriptRunnerTest, ScriptsBuildMessagesValuesAndSplines) {
  ASSERT_TRUE(runner_.DoString(
      "local a = Message('Start', 5)\n"
      "local b = Message('Start', 'x')\n"
      "r1 = a:getIntegerParam() .. '|' .. a:getData() .. '|' .. b:getIntegerParam() .. '|' .. b:getData()\n"
      "local c = Message('Start', 'down', 3)\n"
      "r2 = tostring(c:is('Start')) .. tostring(c:is('Start', 'press')) .. tostring(c:is('Start', 'down'))\n"
      "c:getVariables():setInt('n', 7)\n"
      "r3 = c:getVariables():getInt('n')\n"
      "local s = Spline() s:addKey(0) s:addKey(10) s:addKey(0)\n"
      "r4 = s:CalculateGradient(false) .. '|' .. s:getGlobalFrame(0.25) .. '|' .. s:getSectors()\n"
      "r5 = getPeriod(-7, 3) .. '|' .. ease(0.5, 0.25, 0.25) .. '|' .. lerp(2, 4, 0.25)\n"
      "local v = VariableSet()\n"
      "v:setPoint('p', Point(1.9, -1.9)) v:setColor('c', Color(300, 0, 0))\n"
      "p = v:getPoint('p') col = v:getColor('c')\n"
      "v:setWidget('w', nil) r6 = tostring(v:getWidget('w'))\n"));
  EXPECT_EQ(Global("r1"), "5||0|x");
  EXPECT_EQ(Global("r2"), "truefalsetrue");
  EXPECT_EQ(Global("r3"), "7");
  EXPECT_EQ(Global("r4"), "2|6.25|2");
  EXPECT_EQ(Global("r5"), "-1|0.5|2.5");
  EXPECT_EQ(Global("r6"), "nil");
  // Bound types don't read through Global's tostring, so they are cast out of the globals table
  // with luabind::object_cast.
  const luabind::object globals = luabind::globals(runner_.State());
  EXPECT_EQ(luabind::object_cast<Point>(globals["p"]), Point(1, -1));
  EXPECT_EQ(luabind::object_cast<Color>(globals["col"]), Color(44, 0, 0, 255));
}

// Counts its Update calls into an int the caller owns and never finishes on its own, so it stays
// in the manager until FinishControllers ends it.
class CountingController : public IController {
 public:
  explicit CountingController(int& updates) : IController("Counting"), updates_(updates) {}
  void Update(float) override { ++updates_; }
  bool IsFinished() override { return false; }

 private:
  int& updates_;
};

// Scripts reach the factory, the controller manager and the message manager as the globals
// controlFactory, kernel and messageManager. Creating an unknown name gives nil. A message named
// with the post: prefix lands in the deferred queue, and the other goes to the immediate queue.
TEST_F(ScriptRunnerTest, ScriptsDriveTheControllerAndMessageManagers) {
  int updates = 0;
  GetControllerFactory().Register("Counting", [&](VariableSet&) {
    return new CountingController(updates);
  });
  Core::ControllerManager& manager = Core::GetControllerManager();
  ASSERT_TRUE(runner_.DoString(
      "local c = controlFactory:Create('Counting', VariableSet())\n"
      "kernel:addController(c)\n"
      "missing = tostring(controlFactory:Create('NoSuchController', VariableSet()))\n"
      "messageManager:putMessage(Message('post:Later'))\n"
      "messageManager:putMessage(Message('Now'))\n"));
  EXPECT_EQ(Global("missing"), "nil");
  // A full collection after the script's local is gone shows that the manager's hold, not Lua's,
  // keeps the controller alive.
  ASSERT_TRUE(runner_.DoString("collectgarbage()"));  // the script's value is gone
  manager.FlushPending();
  manager.Update(0.1f);
  EXPECT_EQ(updates, 2);  // Update(0), then Update(dt): still alive after the collection
  // The factory lambda and the controller both refer to the local updates, so the entry is
  // unregistered and the controller finished before this frame ends; the final Update(0) runs
  // after finishing.
  GetControllerFactory().Unregister("Counting");
  manager.FinishControllers("Counting");
  manager.Update(0);

  Core::MessageManagerImpl& messages = Core::GetMessageManager();
  ASSERT_EQ(messages.Immediate().size(), 1u);
  EXPECT_EQ(messages.Immediate().front().getName(), "Now");
  ASSERT_EQ(messages.Deferred().size(), 1u);
  EXPECT_EQ(messages.Deferred().front().getName(), "post:Later");
  // ClearAll called from Lua empties both queues.
  ASSERT_TRUE(runner_.DoString("messageManager:ClearAll()"));
  EXPECT_TRUE(messages.Immediate().empty());
  EXPECT_TRUE(messages.Deferred().empty());
}

// Counts its deletions, so that a double delete shows as 2 before it can crash.
class DeletionCountingController : public IController {
 public:
  explicit DeletionCountingController(int& deletions)
      : IController("Twice"), deletions_(deletions) {}
  ~DeletionCountingController() override { ++deletions_; }
  void Update(float) override {}
  bool IsFinished() override { return false; }

 private:
  int& deletions_;
};

// A local ControllerManager is handed to Lua as the global manager, which keeps the global manager
// out of the test. Repeated adds keep a single entry and log "already added", and DeleteAll then
// deletes the controller exactly once.
TEST_F(ScriptRunnerTest, AControllerAddedTwiceFromAScriptIsOwnedOnce) {
  int deletions = 0;
  GetControllerFactory().Register("Twice", [&](VariableSet&) {
    return new DeletionCountingController(deletions);
  });
  const std::string logPath = WriteScript("log.htm", "");
  Log().Open(logPath, true);
  Core::ControllerManager manager;
  luabind::globals(runner_.State())["manager"] = &manager;
  // Twice while pending, and once more after it started running.
  ASSERT_TRUE(runner_.DoString("c = controlFactory:Create('Twice', VariableSet())\n"
                               "manager:addController(c)\n"
                               "manager:addController(c)\n"));
  EXPECT_EQ(manager.Pending().size(), 1u);
  manager.FlushPending();
  // Setting c to nil and collecting shows that the script's reference is not what keeps the
  // running controller.
  ASSERT_TRUE(runner_.DoString("manager:addController(c) c = nil collectgarbage()"));
  EXPECT_FALSE(manager.HasPending());
  EXPECT_EQ(manager.Running().size(), 1u);
  manager.DeleteAll();
  EXPECT_EQ(deletions, 1);
  std::string log;
  ASSERT_TRUE(Files::ReadWholeFile(logPath, log));
  EXPECT_NE(log.find("\"Twice\" is already added"), std::string::npos);
  Log().Open("", false);
  GetControllerFactory().Unregister("Twice");
}

// A fake clock and a loader that advances it by half a second make the logged load time exactly
// 0.5. Both hooks are reset before the checks, so a failed expectation can't leave them installed
// for later tests.
TEST_F(ScriptRunnerTest, LoadResourceLoadsTheListAndLogsItsTime) {
  Platform::FakeClock clock;
  Platform::SetClock(&clock);
  std::vector<std::string> loaded;
  SetResourceListLoader([&](const std::string& file) {
    loaded.push_back(file);
    clock.AdvanceSeconds(0.5);
  });
  const std::string logPath = WriteScript("log.htm", "");
  Log().Open(logPath, true);
  EXPECT_TRUE(runner_.DoString("LoadResource('Menu.xml')"));
  SetResourceListLoader(nullptr);
  Platform::SetClock(nullptr);
  EXPECT_EQ(loaded, std::vector<std::string>{"Menu.xml"});
  std::string log;
  ASSERT_TRUE(Files::ReadWholeFile(logPath, log));
  EXPECT_NE(log.find("Loading Menu.xml time = 0.5"), std::string::npos);
}

}  // namespace

/*
 * Runs Application through its whole life on the headless window system, with a fake clock and
 * recording message boxes, and with every engine hook replaced by a recorder that appends to one
 * shared list of calls. The constructor runs the splash loop and Run runs the main loop, so a test
 * sets inMainLoop between the two to let the gui.onDraw callback tell which loop a frame belongs
 * to. Tests steer a run from inside a frame: they end the splash, push a Close event, move the
 * clock or switch the mode, and then compare the recorded calls, time steps, window state and log
 * text. Only and Joined keep those comparisons short and readable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kernel/Application.h"
#include "kernel/ControllerManager.h"
#include "kernel/CustomCursor.h"
#include "kernel/EngineServices.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/Input.h"
#include "kernel/MessageManager.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/MessageBox.h"
#include "platform/TempFolderTestSupport.h"

using Platform::Event;

namespace {

using Calls = std::vector<std::string>;

// Each override records one line; GetText answers "text of " plus the id, HasLayer answers
// splashLayer, and UpdateLayers also keeps every time step in steps.
struct RecordingGui : Engine::GuiHooks {
  Calls& calls;
  std::function<void()> onDraw;
  std::vector<float> steps;
  explicit RecordingGui(Calls& c) : calls(c) {}
  void RegisterFactories() override { calls.push_back("gui.RegisterFactories"); }
  void SetTextVariable(const std::string& n, const std::string& v) override {
    calls.push_back("gui.SetTextVariable " + n + "=" + v);
  }
  std::string GetText(const std::string& id) override {
    calls.push_back("gui.GetText " + id);
    return "text of " + id;
  }
  void UpdateTexts() override { calls.push_back("gui.UpdateTexts"); }
  void LoadLayers(const std::string& f) override { calls.push_back("gui.LoadLayers " + f); }
  bool splashLayer = true;
  bool HasLayer(const std::string& l) override {
    calls.push_back("gui.HasLayer " + l);
    return splashLayer;
  }
  void PushLayer(const std::string& l) override { calls.push_back("gui.PushLayer " + l); }
  void ProcessMessages() override { calls.push_back("gui.ProcessMessages"); }
  void UpdateLayers(float dt) override {
    calls.push_back("gui.UpdateLayers");
    steps.push_back(dt);
  }
  // onDraw runs inside the frame, after UpdateLayers, so anything a test does here shows in the
  // next frame's step.
  void DrawScreen() override {
    calls.push_back("gui.DrawScreen");
    if (onDraw) onDraw();
  }
  void ClearScreen() override { calls.push_back("gui.ClearScreen"); }
  bool SendWidgetMessage(const std::string& l, const std::string& w,
                         const std::string& m) override {
    calls.push_back("gui.SendWidgetMessage " + l + "/" + w + "/" + m);
    return true;
  }
  void SetGuiCursor(CustomCursor*) override { calls.push_back("gui.SetGuiCursor"); }
  void DestroyLayers() override { calls.push_back("gui.DestroyLayers"); }
  // The coordinates are recorded exactly as the application passes them on, so a test can check
  // how it converts the event's position.
  void DispatchMouseMove(int x, int y) override { Input("move", x, y); }
  void DispatchMouseDown(int x, int y) override { Input("down", x, y); }
  void DispatchMouseUp(int x, int y) override { Input("up", x, y); }
  void DispatchDoubleClick(int x, int y) override { Input("double", x, y); }
  // The code is recorded unchanged; the tests expect key-down events as negative codes and
  // characters as positive ones.
  void DispatchKeyPress(int code) override { calls.push_back("key " + std::to_string(code)); }
  void Input(const char* what, int x, int y) {
    calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
  }
};

// onDoFile lets a test act at the moment a script file runs, for example to close the application
// during gui.lua.
struct RecordingScripts : Engine::ScriptHooks {
  Calls& calls;
  std::function<void(const std::string&)> onDoFile;
  explicit RecordingScripts(Calls& c) : calls(c) {}
  void CreateState() override { calls.push_back("scripts.CreateState"); }
  void RegisterBindings() override { calls.push_back("scripts.RegisterBindings"); }
  void DoFile(const std::string& f) override {
    calls.push_back("scripts.DoFile " + f);
    if (onDoFile) onDoFile(f);
  }
  void DoString(const std::string& t) override { calls.push_back("scripts.DoString " + t); }
};

// A fixed size of 32 by 40 makes the cursor's drawn position predictable; Draw records the
// position cut to whole pixels.
struct FakePicture : Engine::Picture {
  std::string name;
  Calls* calls;
  FakePicture(const std::string& n, Calls* c) : name(n), calls(c) {}
  int Width() const override { return 32; }
  int Height() const override { return 40; }
  void Draw(float x, float y) override {
    calls->push_back("draw " + name + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
};

// BeginFrame checks the clear colour and depth on every frame. SetAlphaBlending is only counted,
// so it never appears in the expected frame sequences.
struct RecordingRender : Engine::RenderHooks {
  Calls& calls;
  bool pictures = false;
  int blendings = 0;
  std::function<void()> onSetWindowed;
  explicit RecordingRender(Calls& c) : calls(c) {}
  void CreateDevice(Platform::GlSurface& s) override {
    surface_ = &s;
    calls.push_back("render.CreateDevice");
  }
  void LogDriverInfo() override { calls.push_back("render.LogDriverInfo"); }
  void BeginFrame(uint32_t argb, float depth) override {
    EXPECT_EQ(argb, 0xFF3C3C3Cu);
    EXPECT_EQ(depth, 1.0f);
    calls.push_back("render.BeginFrame");
  }
  void Begin2D() override { calls.push_back("render.Begin2D"); }
  void SetAlphaBlending() override { ++blendings; }
  void End2D() override { calls.push_back("render.End2D"); }
  void EndFrame() override { calls.push_back("render.EndFrame"); }
  void Present() override { calls.push_back("render.Present"); }
  // onSetWindowed lets a test spend clock time inside a mode switch, to check that the switch is
  // not counted as a time step.
  void SetWindowed(int mode) override {
    calls.push_back("render.SetWindowed " + std::to_string(mode));
    if (onSetWindowed) onSetWindowed();
  }
  void Release() override { calls.push_back("render.Release"); }
  // Returns null unless pictures is set. Otherwise the picture is named after the text following
  // the first '_', so "textures\\cur_normal.png" draws as "normal.png".
  std::unique_ptr<Engine::Picture> LoadCursorPicture(const std::string& f) override {
    calls.push_back("render.LoadCursorPicture " + f);
    if (!pictures) return nullptr;
    return std::make_unique<FakePicture>(f.substr(f.find('_') + 1), &calls);
  }
};

// Records the load and release calls for game media.
struct RecordingMedia : Engine::MediaHooks {
  Calls& calls;
  explicit RecordingMedia(Calls& c) : calls(c) {}
  void LoadGfxFileInfo() override { calls.push_back("media.LoadGfxFileInfo"); }
  void CreateLoadScreenTextures() override { calls.push_back("media.CreateLoadScreenTextures"); }
  void ReleaseAllResources() override { calls.push_back("media.ReleaseAllResources"); }
};

// Update is recorded without its time step, because the steps are checked through the GUI
// recorder.
struct RecordingSound : Engine::SoundHooks {
  Calls& calls;
  explicit RecordingSound(Calls& c) : calls(c) {}
  void Init() override { calls.push_back("sound.Init"); }
  void Free() override { calls.push_back("sound.Free"); }
  void Update(float) override { calls.push_back("sound.Update"); }
  void Pause() override { calls.push_back("sound.Pause"); }
  void Resume() override { calls.push_back("sound.Resume"); }
};

// Records the save and the log report, which the shut-down test expects first and last.
struct RecordingStore : Engine::GameInfoHooks {
  Calls& calls;
  explicit RecordingStore(Calls& c) : calls(c) {}
  void SaveGameInfo() override { calls.push_back("store.SaveGameInfo"); }
  void SendLogReport() override { calls.push_back("store.SendLogReport"); }
};

// An application on the headless window system in a temporary game folder, with every
// hook recording and a fake clock.
class ApplicationTest : public ::testing::Test {
 protected:
  // Every recorder writes into the same calls list, so their order across hooks is kept.
  ApplicationTest()
      : gui(calls), scripts(calls), render(calls), media(calls), sound(calls), store(calls) {}

  // The key map binds "A" to OnA() and the character 27 to OnEsc(), which the window procedure
  // test expects to run. The mouse state and the cursor are reset because both live outside any
  // one application.
  void SetUp() override {
    folder = tempFolder.Path();
    saved = Files::CurrentFolder();
    Files::SetCurrentFolder(folder);
    Files::WriteFileAtomically(folder + "/KeyMap.xml",
                               "<KeyMap><Key key=\"A\" script=\"OnA()\"/>"
                               "<Key key=\"&#27;\" script=\"OnEsc()\"/></KeyMap>");
    Files::CreateFolderPath(folder + "/Log");
    Log().Open(folder + "/Log/log.htm", false);
    Platform::SetClock(&clock);
    Platform::SetMessageBoxes(&boxes);
    ResetShownErrorReports();
    Engine::SetGuiHooks(&gui);
    Engine::SetScriptHooks(&scripts);
    Engine::SetRenderHooks(&render);
    Engine::SetMediaHooks(&media);
    Engine::SetSoundHooks(&sound);
    Engine::SetGameInfoHooks(&store);
    Core::GetMessageManager().ClearAll();
    Core::GetControllerManager().DeleteAll();
    Mouse() = MouseState();
    GetCustomCursor().SetNormal();
  }
  // Restores the global hooks, clock, message boxes, managers and working folder, so one test
  // leaves nothing behind for the next.
  void TearDown() override {
    Engine::ResetHooks();
    Platform::SetMessageBoxes(nullptr);
    Platform::SetClock(nullptr);
    Core::GetControllerManager().DeleteAll();
    Core::GetMessageManager().ClearAll();
    Files::SetCurrentFolder(saved);
  }

  // Ends the splash loop at the given splash frame and closes the window at the given main
  // frame (0: never).
  void Script(int splashFrames, int mainFrames) {
    // The counters start from 0 and are increased before they are compared, so a limit of 0 never
    // matches and the loop is not ended from here. For example, Script(2, 2) ends the splash on
    // the second splash frame and pushes Close during the second main frame.
    gui.onDraw = [this, splashFrames, mainFrames] {
      Application* app = TheApplication();
      if (!inMainLoop) {
        if (++splashDrawn == splashFrames) app->EndSplash();
      } else {
        if (++mainDrawn == mainFrames) system.events.Push(Event::Of(Event::Type::Close));
      }
    };
  }

  // Only the calls that name the given prefixes, to keep expectations short.
  Calls Only(std::initializer_list<const char*> prefixes) const {
    // rfind(p, 0) == 0 tests for a prefix; the break adds a call only once even when several
    // prefixes match it, and the calls keep their recorded order.
    Calls out;
    for (const std::string& c : calls)
      for (const char* p : prefixes)
        if (c.rfind(p, 0) == 0) {
          out.push_back(c);
          break;
        }
    return out;
  }

  temp_test::TempFolder tempFolder{"app"};
  std::string folder, saved;
  Calls calls;
  RecordingGui gui;
  RecordingScripts scripts;
  RecordingRender render;
  RecordingMedia media;
  RecordingSound sound;
  RecordingStore store;
  Platform::FakeClock clock;
  Platform::RecordedMessageBoxes boxes;
  Platform::HeadlessWindowSystem system;
  int splashDrawn = 0, mainDrawn = 0;
  bool inMainLoop = false;  // set by a test before Run
};

// One call a line, so that a difference shows where it is.
std::string Joined(const Calls& calls) {
  std::string out;
  for (const std::string& c : calls) out += c + "\n";
  return out;
}

// The calls one frame is expected to make; a main-loop frame also updates the sound between
// handling messages and updating the layers.
void AddFrame(Calls& c, bool main) {
  c.push_back("gui.ProcessMessages");
  if (main) c.push_back("sound.Update");
  c.push_back("gui.UpdateLayers");
  for (const char* s : {"render.BeginFrame", "render.Begin2D", "gui.DrawScreen", "render.End2D",
                        "render.EndFrame", "render.Present"})
    c.push_back(s);
}

// A controller still running at shut-down, which notes when it is deleted.
struct LeftOverController : IController {
  // IsFinished never returns true, so only the shut-down can delete this controller, and its
  // destructor marks where in the sequence that happens.
  Calls& calls;
  explicit LeftOverController(Calls& c) : IController("LeftOver"), calls(c) {}
  ~LeftOverController() override { calls.push_back("controller deleted"); }
  void Update(float) override {}
  bool IsFinished() override { return false; }
};

// With Script(2, 2) the splash ends on its second frame, yet three splash frames are drawn, and
// the Close pushed during the second main frame leaves two main frames. The inner scope checks
// that destroying the application clears TheApplication().
TEST_F(ApplicationTest, LifeRunsInOrder) {
  Script(2, 2);
  {
    Application app(system, false);
    Core::GetControllerManager().addController(new LeftOverController(calls));
    EXPECT_TRUE(app.isRunning());
    inMainLoop = true;
    app.Run();
    EXPECT_FALSE(app.isRunning());
    ASSERT_NE(system.lastWindow, nullptr);
    EXPECT_TRUE(system.lastWindow->hidden);
    EXPECT_EQ(system.lastWindow->title, "Vellowick");
    app.Shutdown();
    EXPECT_EQ(app.MainWindow(), nullptr);
  }
  EXPECT_EQ(TheApplication(), nullptr);

  Calls expected = {
      "gui.SetTextVariable BonusCharged=", "gui.SetTextVariable ISpyItemHint=",
      "gui.SetTextVariable PressToViewCard=", "gui.SetTextVariable ClickToOpenBook=",
      "gui.SetTextVariable Card=", "gui.RegisterFactories", "scripts.CreateState",
      "scripts.RegisterBindings", "media.LoadGfxFileInfo", "sound.Init", "render.CreateDevice",
      "render.LogDriverInfo", "render.LoadCursorPicture textures\\cur_normal.png",
      "render.LoadCursorPicture textures\\cur_active.png",
      "render.LoadCursorPicture textures\\cur_press.png", "gui.SetGuiCursor",
      "gui.LoadLayers Splashes.xml", "gui.PushLayer Splashes", "scripts.DoFile gui.lua",
      "media.CreateLoadScreenTextures", "gui.HasLayer Splashes"};
  // The pass after the one that ended the splash still draws.
  for (int i = 0; i < 3; ++i) AddFrame(expected, false);
  // After the splash: the screen is cleared, the splash layer is told to release, and only then
  // does start.lua run.
  for (const char* s : {"gui.ClearScreen", "gui.SendWidgetMessage Splashes/Splashes/Release",
                        "scripts.DoFile start.lua"})
    expected.push_back(s);
  // Three of the five text variables that were set empty at start are read again and set to their
  // texts, each followed by a text update; BonusCharged and ISpyItemHint are not.
  for (std::string id : {"PressToViewCard", "ClickToOpenBook", "Card"}) {
    expected.push_back("gui.GetText " + id);
    expected.push_back("gui.SetTextVariable " + id + "=text of " + id);
    expected.push_back("gui.UpdateTexts");
  }
  for (int i = 0; i < 2; ++i) AddFrame(expected, true);
  // Shut-down: the store (and the play screen) saves first, then the controllers, the
  // layers and widgets, the resources, the sound and the device go; the log report last.
  for (const char* s : {"store.SaveGameInfo", "controller deleted", "gui.DestroyLayers",
                        "media.ReleaseAllResources", "sound.Free", "render.Release",
                        "store.SendLogReport"})
    expected.push_back(s);
  EXPECT_EQ(Joined(calls), Joined(expected));

  // The checks that follow need the start line before the system information and that before the
  // shut-down line, each with its own colour.
  std::string log;
  Files::ReadWholeFile(folder + "/Log/log.htm", log);
  size_t start = log.find(">Application start!<");
  size_t info = log.find(">System information<");
  size_t end = log.find(">Application shutdown!<");
  ASSERT_NE(start, std::string::npos);
  EXPECT_NE(log.find("Color = Green Face = Verdana>Application start!"), std::string::npos);
  EXPECT_NE(log.find("Color = Blue Face = Verdana>System information"), std::string::npos);
  EXPECT_NE(log.find("Color = DarkBlue Face = Verdana>Application shutdown!"), std::string::npos);
  EXPECT_NE(log.find(">OS: Headless<"), std::string::npos);
  EXPECT_LT(start, info);
  EXPECT_LT(info, end);
  // The first "<BR>" after the shut-down line is also the last one in the file, so the shut-down
  // line is the log's last line.
  EXPECT_EQ(log.find("<BR>", end), log.rfind("<BR>"));  // the last line
  EXPECT_TRUE(boxes.boxes.empty());
  // The controllers (the effect observer among them) are gone after shutdown, deleted while
  // the services they use still existed.
  EXPECT_TRUE(Core::GetControllerManager().Running().empty());
}

// A run whose log passed its limit (a long session, or a start that logged much before the
// application came up) still shows in its log that it started and that it ended normally.
TEST_F(ApplicationTest, ARunPastTheLogsLimitStillLogsItsStartAndItsShutDown) {
  // Writes kRunLimitBytes / 1000 + 1 lines of 1000 characters, more than the run limit, before any
  // application exists.
  const std::string line(1000, 'x');
  for (long long i = 0; i <= HtmlLog::kRunLimitBytes / 1000; ++i) Log().Print(line);
  // Close is queued before construction, so the run ends during the splash and draws no frame.
  Script(0, 0);
  system.events.Push(Event::Of(Event::Type::Close));
  {
    Application app(system, false);
    app.Run();
    app.Shutdown();
  }
  std::string log;
  Files::ReadWholeFile(folder + "/Log/log.htm", log);
  const size_t limit = log.find(HtmlLog::LimitText());
  ASSERT_NE(limit, std::string::npos);
  const size_t start = log.find("Color = Green Face = Verdana>Application start!<");
  const size_t end = log.find("Color = DarkBlue Face = Verdana>Application shutdown!<");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The limit notice comes before the start line, yet the start and shut-down lines are still
  // written, while the system information is not.
  EXPECT_LT(limit, start);
  EXPECT_LT(start, end);
  // The other plain lines stay out.
  EXPECT_EQ(log.find(">System information<"), std::string::npos);
}

// The Close waiting in the queue ends the splash loop before its first frame: no frame is drawn
// and start.lua never runs, but the splash layer is still told to release.
TEST_F(ApplicationTest, ClosingDuringTheSplashScreensSkipsStartScriptAndMainLoop) {
  Script(0, 0);
  system.events.Push(Event::Of(Event::Type::Close));
  Application app(system, false);
  EXPECT_FALSE(app.isRunning());
  EXPECT_FALSE(app.isSplash());
  app.Run();
  app.Shutdown();
  Calls scriptsRun = Only({"scripts.DoFile", "gui.SendWidgetMessage", "gui.DrawScreen"});
  EXPECT_EQ(scriptsRun, (Calls{"scripts.DoFile gui.lua",
                               "gui.SendWidgetMessage Splashes/Splashes/Release"}));
}

// CloseApplication during gui.lua ends the program before any frame is drawn; the shut-down still
// frees the sound.
TEST_F(ApplicationTest, AWindowClosedByTheFirstScriptEndsTheProgram) {
  scripts.onDoFile = [](const std::string&) { CloseApplication(); };
  Application app(system, false);
  EXPECT_FALSE(app.isRunning());
  EXPECT_TRUE(system.lastWindow->hidden);
  app.Run();
  app.Shutdown();
  EXPECT_EQ(Only({"gui.DrawScreen", "scripts.DoFile", "sound.Free"}),
            (Calls{"scripts.DoFile gui.lua", "sound.Free"}));
}

// With HasLayer answering false the splash loop runs a single pass, and start.lua runs before the
// constructor returns, leaving the application running and out of the splash.
TEST_F(ApplicationTest, WithoutASplashLayerTheSplashLoopEndsAfterOnePass) {
  gui.splashLayer = false;  // nothing could ever end the splash screens
  Application app(system, false);
  EXPECT_TRUE(app.isRunning());
  EXPECT_FALSE(app.isSplash());
  EXPECT_EQ(Only({"gui.DrawScreen", "scripts.DoFile"}),
            (Calls{"scripts.DoFile gui.lua", "gui.DrawScreen", "scripts.DoFile start.lua"}));
}

// A step is measured before each frame is drawn. Splash frame 0 spends 2 s, so step 1 is clamped
// to 0.1. Main frame 0 moves the counter back, so step 4 is 0. Main frame 1 spends 0.02 s plus 3 s
// inside the switch, and step 5 counts only the 0.02. The second switch asks for full screen
// again, so the window changes mode once.
TEST_F(ApplicationTest, TimeStepsAreClampedAndLeaveOutModeSwitches) {
  std::vector<std::function<void()>> atSplashFrame = {
      [&] { clock.AdvanceSeconds(2.0); },  // a stall during the splash screens
      [&] { TheApplication()->EndSplash(); },
      [] {}};
  std::vector<std::function<void()>> atMainFrame = {
      [&] { clock.counter -= 500000; },  // the counter below the base
      [&] {
        clock.AdvanceSeconds(0.02);
        render.onSetWindowed = [&] { clock.AdvanceSeconds(3.0); };
        TheApplication()->SetFullscreenMode();
      },
      [&] {
        clock.AdvanceSeconds(0.03);
        render.onSetWindowed = nullptr;
        TheApplication()->SetFullscreenMode();  // already full screen: nothing happens
        system.events.Push(Event::Of(Event::Type::Close));
      }};
  size_t splashIndex = 0, mainIndex = 0;
  gui.onDraw = [&] {
    // The third splash action still runs after EndSplash, because the pass after the one that
    // ended the splash draws as well.
    if (TheApplication()->isSplash() || splashIndex < atSplashFrame.size()) {
      atSplashFrame[splashIndex++]();
    } else if (mainIndex < atMainFrame.size()) {
      atMainFrame[mainIndex++]();
    }
  };
  Application app(system, false);
  app.Run();
  ASSERT_EQ(gui.steps.size(), 6u);
  EXPECT_FLOAT_EQ(gui.steps[1], 0.1f);   // two seconds give one step of 0.1 s
  EXPECT_FLOAT_EQ(gui.steps[4], 0.0f);   // never negative
  EXPECT_NEAR(gui.steps[5], 0.02f, 1e-5);  // the switch's three seconds are left out
  EXPECT_EQ(system.lastWindow->modeChanges, std::vector<bool>{true});
  EXPECT_EQ(Only({"render.SetWindowed"}), Calls{"render.SetWindowed 0"});
  EXPECT_TRUE(app.isFullScreen());
  EXPECT_EQ(CurrentDisplayMode(), 0);
  app.Shutdown();
}

// With advanceOnSleep the fake clock moves when the application sleeps, so the frame-rate limit
// shows in the counter even though the frames themselves take no time.
TEST_F(ApplicationTest, BothLoopsAreHeldToTheFrameRateLimit) {
  clock.advanceOnSleep = true;
  Script(3, 4);
  Application app(system, false);
  const int64_t afterSplash = clock.counter;
  inMainLoop = true;
  app.Run();
  // Frames that take no time at all still come a sixtieth of a second apart.
  EXPECT_GE(afterSplash, clock.frequency * 2 / 60);
  // Script(3, 4) draws four splash frames and four main frames, at least two and three sixtieths
  // of a second apart; the last step is therefore close to 1/60.
  EXPECT_GE(clock.counter - afterSplash, clock.frequency * 3 / 60);
  ASSERT_GE(gui.steps.size(), 3u);
  EXPECT_NEAR(gui.steps.back(), 1.0f / 60.0f, 1e-4f);
}

// A 640 by 480 desktop makes the window start in full screen (display mode 0); SetWindowedMode
// then still switches it to windowed mode, mode 1.
TEST_F(ApplicationTest, ADesktopSmallerThanTheWindowForcesFullScreen) {
  Script(1, 1);
  system.desktopWidth = 640;
  system.desktopHeight = 480;
  Application app(system, false);
  EXPECT_TRUE(system.lastWindow->fullScreen);
  EXPECT_TRUE(app.isFullScreen());
  EXPECT_EQ(CurrentDisplayMode(), 0);
  app.SetWindowedMode();
  EXPECT_FALSE(system.lastWindow->fullScreen);
  EXPECT_EQ(CurrentDisplayMode(), 1);
}

TEST_F(ApplicationTest, WindowProcedureMapsMouseAndKeys) {
  Script(1, 0);
  Application app(system, false);
  calls.clear();
  // Every field is filled from a, so one helper serves mouse, button, key and character events
  // alike.
  auto event = [](Event::Type type, int a = 0, int b = 0) {
    Event e = Event::Of(type);
    e.x = a;
    e.y = b;
    e.button = a;
    e.key = a;
    e.character = a;
    return e;
  };
  Event move = event(Event::Type::MouseMove, 100, 50);
  app.HandleEvent(move);
  app.HandleEvent(event(Event::Type::ButtonDown, 1));  // right button: down, never up
  EXPECT_EQ(Mouse().button, 1);
  app.HandleEvent(event(Event::Type::ButtonUp, 1));
  EXPECT_FALSE(Mouse().pressed);
  EXPECT_EQ(Mouse().button, 0);
  app.HandleEvent(event(Event::Type::ButtonDown, 0));
  app.HandleEvent(event(Event::Type::ButtonDown, 1));  // a second button while one is held
  app.HandleEvent(event(Event::Type::ButtonUp, 0));
  app.HandleEvent(event(Event::Type::DoubleClick, 0));
  app.HandleEvent(event(Event::Type::DoubleClick, 1));  // the right button's: nothing
  app.HandleEvent(event(Event::Type::KeyDown, 'A'));
  app.HandleEvent(event(Event::Type::KeyDown, 27));
  app.HandleEvent(event(Event::Type::Char, 27));
  app.HandleEvent(event(Event::Type::KeyDown, 112));  // F1: no script slot
  app.HandleEvent(event(Event::Type::KeyUp, 112));
  app.HandleEvent(event(Event::Type::Char, 13));
  app.HandleEvent(event(Event::Type::Char, 0xE0));  // a code page 1251 letter
  // The event's y of 50 reaches the GUI as 550. The right button sends a down but never an up, a
  // second button while one is held and the right button's double click send nothing, a key-down
  // runs its key map script before passing the negated code, and character 0xE0 arrives as 224.
  EXPECT_EQ(calls, (Calls{"move 100,550", "down 100,550", "down 100,550", "up 100,550",
                          "double 100,550", "scripts.DoString OnA()", "key -65",
                          "scripts.DoString OnEsc()", "key -27", "key 27", "key -112",
                          "key 13", "key 224"}));
  std::vector<std::string> queued;
  // Escape and Enter are queued as immediate messages, in that order.
  for (const Message& m : Core::GetMessageManager().Immediate()) queued.push_back(m.getName());
  EXPECT_EQ(queued, (std::vector<std::string>{"Escape", "Enter"}));

  // A second start of the program brings the window to the front.
  const int raises = system.lastWindow->raises;
  app.HandleEvent(event(Event::Type::Raise));
  EXPECT_EQ(system.lastWindow->raises, raises + 1);
}

// The window is deactivated, then activated while still minimised, which leaves it inactive, then
// activated for real: two waits, one pause and one resume of the sound. The 0.05 s spent before
// Run does not count, so the first step after reactivation is 0.
TEST_F(ApplicationTest, AnInactiveWindowWaitsAndRestartsTheTimerWhenActivated) {
  Script(1, 0);
  Application app(system, false);
  Event off = Event::Of(Event::Type::Activate);
  Event on = off;
  on.active = true;
  Event minimisedOn = on;
  minimisedOn.minimised = true;
  system.events.Push(off);
  system.events.Push(minimisedOn);  // still minimised: stays inactive
  system.events.Push(on);
  gui.onDraw = [&] {
    // The first frame after the reactivation: only the time since then counts.
    EXPECT_FALSE(app.isInactive());
    system.events.Push(Event::Of(Event::Type::Close));
  };
  clock.AdvanceSeconds(0.05);
  app.Run();
  EXPECT_EQ(system.events.waits, 2);
  EXPECT_EQ(Only({"sound.Pause", "sound.Resume"}), (Calls{"sound.Pause", "sound.Resume"}));
  EXPECT_FLOAT_EQ(gui.steps.back(), 0.0f);
}

// Deactivated with nothing left in the queue, the application waits, the headless source answers
// Quit, and the run ends with the window hidden.
TEST_F(ApplicationTest, WithNothingToWakeItAnInactiveProgramEnds) {
  Script(1, 0);
  Application app(system, false);
  system.events.Push(Event::Of(Event::Type::Activate));
  app.Run();  // the scripted source answers Quit to a wait on an empty queue
  EXPECT_FALSE(app.isRunning());
  EXPECT_TRUE(system.lastWindow->hidden);
}

// Blending is switched on at each cursor draw whether or not the custom cursor is wanted: one draw
// gives 1, two more give 3.
TEST_F(ApplicationTest, EveryCursorDrawSwitchesBlendingOnWhateverCursorShows) {
  render.pictures = true;
  Script(1, 0);
  Application app(system, false);
  SetCustomCursor(false);
  app.DrawCursor();
  EXPECT_EQ(1, render.blendings);
  SetCustomCursor(true);
  app.DrawCursor();
  app.DrawCursor();
  EXPECT_EQ(3, render.blendings);
}

// Inside the window the custom cursor is drawn and the system cursor hidden; an active, pressed
// cursor draws the press picture. Windowed with the pointer outside, nothing is drawn and the
// system cursor shows a hand while active and an arrow when normal. In full screen the custom
// cursor shows whenever it is wanted.
TEST_F(ApplicationTest, CustomCursorIsDrawnInsideTheWindowOnly) {
  render.pictures = true;
  Script(1, 0);
  Application app(system, false);
  Platform::HeadlessWindow& window = *system.lastWindow;
  EXPECT_FALSE(app.isCustomCursorShown());  // not wanted yet
  SetCustomCursor(true);
  Mouse().x = 100;
  Mouse().y = 50;
  calls.clear();
  app.DrawCursor();
  EXPECT_TRUE(app.isCustomCursorShown());
  EXPECT_FALSE(window.systemCursorShown);
  // Top-left corner 20 left of and 18 above the pointer: y = 618 - 40 - 50.
  GetCustomCursor().SetActive();
  Mouse().pressed = true;
  app.DrawCursor();
  EXPECT_TRUE(GetCustomCursor().IsPressed());
  EXPECT_EQ(Only({"draw"}), (Calls{"draw normal.png 80,528", "draw press.png 80,528"}));

  window.pointerInside = false;  // windowed, pointer outside: the system's hand
  calls.clear();
  app.DrawCursor();
  EXPECT_TRUE(Only({"draw"}).empty());
  EXPECT_TRUE(window.systemCursorShown);
  EXPECT_EQ(window.cursor, Platform::SystemCursor::Hand);
  GetCustomCursor().SetNormal();
  app.DrawCursor();
  EXPECT_EQ(window.cursor, Platform::SystemCursor::Arrow);

  app.SetFullscreenMode();  // full screen: the wish alone decides
  app.DrawCursor();
  EXPECT_TRUE(app.isCustomCursorShown());
}

}  // namespace

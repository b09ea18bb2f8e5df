#include "kernel/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "kernel/ControllerManager.h"
#include "kernel/CustomCursor.h"
#include "kernel/EngineServices.h"
#include "kernel/ErrorReport.h"
#include "kernel/FrameLog.h"
#include "kernel/HtmlLog.h"
#include "kernel/Input.h"
#include "kernel/MessageManager.h"
#include "kernel/StartupSettings.h"
#include "platform/Clock.h"
#include "platform/Random.h"

bool loadScreenRedrawEnabled = false;

namespace {

Application* g_application = nullptr;

std::function<void(Application&)>& FrameObserver() {
  static std::function<void(Application&)> observer;
  return observer;
}
int g_displayMode = 1;

const char* const kGuiTextVariables[] = {"BonusCharged", "ISpyItemHint", "PressToViewCard",
                                         "ClickToOpenBook", "Card"};
// Filled from the text resources once the splash screens are over.
const char* const kLateTextVariables[] = {"PressToViewCard", "ClickToOpenBook", "Card"};

void SeedRandom() { Random::Seed(static_cast<uint32_t>(Platform::GetClock().Counter())); }

void FlushPendingControllers() {
  Core::ControllerManager& controllers = Core::GetControllerManager();
  if (controllers.HasPending()) controllers.FlushPending();
}

}  // namespace

Application* TheApplication() { return g_application; }

void Application::SetFrameObserver(std::function<void(Application&)> observer) {
  FrameObserver() = std::move(observer);
}
int CurrentDisplayMode() { return g_displayMode; }
void StoreDisplayMode(int mode) { g_displayMode = mode; }

void AddFrameTimeCorrection(int64_t ticks) {
  if (g_application) g_application->Timer().AddCorrection(ticks);
}

Application::Application(Platform::WindowSystem& system, bool fullScreen) : system_(system) {
  keys_.Clear();
  timer_.ReadFrequency();
  pacer_.SetLimit(GetStartupSettings().frameRateLimit);
  if (const char* delay = std::getenv("GLIMMERWOOD_FRAME_DELAY_MS"))
    frameDelayMs_ = std::clamp(std::atoi(delay), 0, 1000);
  SeedRandom();
  FrameLog::Get().EnableFromEnvironment();
  for (const char* name : kGuiTextVariables) Engine::Gui().SetTextVariable(name, "");
  Log().WriteMilestone("Application start!", "Green");
  Engine::Gui().RegisterFactories();
  Engine::Scripts().CreateState();
  Engine::Scripts().RegisterBindings();
  Engine::Media().LoadGfxFileInfo();
  g_application = this;
  inactive_ = false;
  customCursorWanted_ = false;
  fullScreen_ = fullScreen;

  CreateMainWindow(fullScreen_ ? 0 : 1);
  if (!window_) {
    ShowError("Can't create the OpenGL 2.1 window");
    return;  // running stays false: Run returns at once
  }
  LoadKeyMap();
  customCursorShown_ = customCursorWanted_;
  GetCustomCursor().Load();
  Engine::Gui().SetGuiCursor(&GetCustomCursor());
  window_->SetSystemCursor(Platform::SystemCursor::Arrow);
  UpdateCursorVisibility();

  loadScreenRedrawEnabled = false;
  Engine::Gui().LoadLayers("Splashes.xml");
  loadScreenRedrawEnabled = true;
  Engine::Gui().PushLayer("Splashes");
  Engine::Scripts().DoFile("gui.lua");
  Engine::Media().CreateLoadScreenTextures();

  timer_.Start();
  // A script that already closed the window ("gui.lua" calling CloseApplication) must not
  // leave the program running without one.
  running_ = !quit_ && !window_->IsHidden();
  // Without the splash layer nothing would ever end the splash loop: it gets one pass.
  splash_ = Engine::Gui().HasLayer("Splashes");
  SplashLoop();

  Engine::Gui().ClearScreen();
  Engine::Gui().SendWidgetMessage("Splashes", "Splashes", "Release");
  if (running_) {
    Log().Print("Loading the start screens");
    Engine::Scripts().DoFile("start.lua");
    Log().Print("Start screens loaded");
    for (const char* id : kLateTextVariables) {
      Engine::Gui().SetTextVariable(id, Engine::Gui().GetText(id));
      Engine::Gui().UpdateTexts();
    }
  }
  Engine::Media().EndLoading();
}

Application::~Application() {
  if (!gameInfoSaved_) Engine::Store().SaveGameInfo();
  Engine::Store().SendLogReport();
  ReleaseWindow();  // when Shutdown did not run
  if (g_application == this) g_application = nullptr;
}

bool Application::FetchEvent(bool& quit) {
  Platform::Event event;
  Platform::EventSource& events = system_.Events();
  bool got = inactive_ ? events.Wait(event) : events.Poll(event);
  if (inactive_ && !got) {
    quit = true;  // nothing can ever wake the program
    return true;
  }
  if (!got) return false;
  GetCustomCursor().SetNormal();
  if (event.type == Platform::Event::Type::Quit) {
    quit = true;
    return true;
  }
  HandleEvent(event);
  return true;
}

void Application::SplashLoop() {
  for (;;) {
    const bool splashAtStart = splash_;
    // A pass that begins with running false does nothing, and nothing sets it again.
    if (!running_) break;
    bool quit = false;
    if (FetchEvent(quit)) {
      if (quit) {
        running_ = false;
        break;
      }
    } else {
      SplashFrame();
    }
    if (!splashAtStart) break;  // one more pass ran after the flag was cleared
  }
}

void Application::SplashFrame() {
  Engine::RenderHooks& render = Engine::Render();
  if (render.IsDeviceLost()) return;
  if (render.NeedsReset()) render.Reset();
  Engine::Gui().ProcessMessages();
  FlushPendingControllers();
  // Clamped like the main loop's step, so the first frame after a stall does not jump.
  float dt = timer_.Step();
  timer_.Start();
  Engine::Gui().UpdateLayers(dt);
  render.BeginFrame(kClearColour, 1.0f);
  render.Begin2D();
  Engine::Gui().DrawScreen();
  render.End2D();
  render.EndFrame();
  render.Present();
  FlushPendingControllers();
  pacer_.FrameDone();
}

void Application::Run() {
  if (!running_) return;
  timer_.Start();
  Core::GetControllerManager().FlushPending();
  Core::GetControllerManager().AddEffectObserver();
  while (running_) {
    bool quit = false;
    if (FetchEvent(quit)) {
      if (quit) {
        running_ = false;
        break;
      }
      continue;
    }
    Frame();
  }
  if (!quit_) DestroyMainWindow();
}

void Application::Frame() {
  Engine::RenderHooks& render = Engine::Render();
  if (render.IsDeviceLost()) return;
  FrameLog& frameLog = FrameLog::Get();
  frameLog.FrameBegin();
  if (render.NeedsReset()) render.Reset();
  Engine::Gui().ProcessMessages();
  FlushPendingControllers();
  frameLog.PhaseEnd("messages");
  float dt = timer_.Step();
  timer_.Start();
  Core::GetControllerManager().Update(dt);
  Engine::Sound().Update(dt);
  Engine::Gui().UpdateLayers(dt);
  FlushPendingControllers();
  frameLog.PhaseEnd("update");
  render.BeginFrame(kClearColour, 1.0f);
  render.Begin2D();
  Engine::Gui().DrawScreen();
  DrawCursor();
  render.End2D();
  render.EndFrame();
  frameLog.PhaseEnd("draw");
  render.Present();
  frameLog.PhaseEnd("present");
  FlushPendingControllers();
  Core::GetMessageManager().DispatchDeferred();
  frameLog.PhaseEnd("deferred");
  // The next screen's pictures come a few a frame, once this frame is shown.
  Engine::Media().UploadPrepared();
  frameLog.PhaseEnd("prepared uploads");
  // Screens load their pictures inside frames; the decoding buffers go afterwards.
  Engine::Media().EndLoading();
  frameLog.PhaseEnd("end loading");
  frameLog.FrameEnd();
  if (FrameObserver()) FrameObserver()(*this);
  pacer_.FrameDone();
  if (frameDelayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(frameDelayMs_));
}

void Application::PaintFrame() {
  Engine::RenderHooks& render = Engine::Render();
  render.BeginFrame(kClearColour, 1.0f);
  render.Begin2D();
  Engine::Gui().DrawScreen();
  render.End2D();
  render.EndFrame();
  render.Present();
}

void Application::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // Each part goes while what it uses still exists: the store saves (and with it the play
  // screen its game), then the controllers (they may hold widgets, textures, effects and
  // sounds), the layers with their widgets, the resources, the sound and the device.
  Engine::Store().SaveGameInfo();
  gameInfoSaved_ = true;
  Core::GetControllerManager().DeleteAll();
  Engine::Gui().DestroyLayers();
  Engine::Media().ReleaseAllResources();
  if (window_) window_->ShowSystemCursor(true);
  ReleaseWindow();
  Log().WriteMilestone("Application shutdown!", "DarkBlue");
}

void Application::ReleaseWindow() {
  if (soundRunning_) {
    Engine::Sound().Free();
    soundRunning_ = false;
  }
  if (!window_) return;
  // Every texture goes while the context still exists: the cursor's pictures, then the
  // device; the window and its context last.
  GetCustomCursor().Release();
  Engine::Render().Release();
  window_.reset();
}

#include "platform/SdlWindowSystem.h"

#include <GL/gl.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Cp1251.h"
#include "platform/InstanceLock.h"
#include "platform/RetryFor.h"
#include "platform/SystemInfo.h"
#include "platform/X11ClientSize.h"

namespace Platform {

namespace {

void SetGlAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// SDL places the client area; a desktop just 800 wide gets it at its top-left corner.
void PlaceWindowed(SDL_Window* window) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return;
  int x = 0, y = 0;
  WindowedClientPosition(mode.w, mode.h, x, y);
  SDL_SetWindowPosition(window, x, y);
}

// When no display answers, SDL falls back to video drivers that show nothing (its offscreen
// and dummy ones): the game would run on, drawing where no click can ever reach it. Only the
// drivers that make a window are tried, unless SDL_VIDEODRIVER names others.
constexpr const char* kWindowedVideoDrivers = "x11,wayland";
constexpr Uint32 kDisplayRetryMilliseconds = 200;

// The wait is the machine's real time (never a clock a test installed): the display's
// server starts in the real world.
bool InitVideo(Uint32 waitMilliseconds) {
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, kWindowedVideoDrivers);
  SystemClock clock;
  return RetryFor(clock, waitMilliseconds, kDisplayRetryMilliseconds,
                  [] { return SDL_Init(SDL_INIT_VIDEO) == 0; });
}

// What the start says when no display answered.
std::string DisplayErrorText() {
  const char* name = std::getenv("DISPLAY");
  const std::string display = name && *name ? std::string("the display \"") + name + "\""
                                            : std::string("a display (DISPLAY is not set)");
  return "Can't open " + display + ": " + SDL_GetError();
}

// A closed terminal sends a hang-up, a quit request like the interrupt and terminate
// signals, for which SDL queues its quit event. The handler only raises a flag; the event
// sources turn it into Quit. A hang-up ignored when the program started (nohup) stays
// ignored, as SDL leaves the other two alone when they are not at their default.
volatile sig_atomic_t g_hangUp = 0;

void OnHangUp(int) { g_hangUp = 1; }

void InstallHangUpHandler() {
  struct sigaction old;
  if (sigaction(SIGHUP, nullptr, &old) != 0) return;
  if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = &OnHangUp;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, nullptr);
}

void RemoveHangUpHandler() {
  struct sigaction current;
  if (sigaction(SIGHUP, nullptr, &current) != 0) return;
  if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == &OnHangUp)
    signal(SIGHUP, SIG_DFL);
  g_hangUp = 0;
}

// "2.1 Mesa 22.3.6" and the like: at least 2.1?
bool VersionAtLeast21(const char* text) {
  int major = 0, minor = 0;
  if (!text || std::sscanf(text, "%d.%d", &major, &minor) != 2) return false;
  return major > 2 || (major == 2 && minor >= 1);
}

}  // namespace

// The main window. At most one exists; the event source and the error boxes find it here.
class SdlWindow : public Window {
 public:
  static SdlWindow* current;

  SdlWindow(SDL_Window* window, SDL_GLContext context, bool fullScreen)
      : window_(window), context_(context), fullScreen_(fullScreen) {
    DrawableSize(drawnWidth_, drawnHeight_);
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (arrow_) SDL_SetCursor(arrow_);
    current = this;
  }
  ~SdlWindow() override {
    if (current == this) current = nullptr;
    SDL_ShowCursor(SDL_ENABLE);
    if (arrow_) SDL_FreeCursor(arrow_);
    if (hand_) SDL_FreeCursor(hand_);
    // The context goes last but one: every texture was released while it was current.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
  }

  bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
  void SwapBuffers() override {
    if (!hidden_) SDL_GL_SwapWindow(window_);
  }
  // Asked once a frame: the size the window really has (after a mode change SDL may report
  // a size that the window never took), kept so that the mouse is mapped through the box
  // the frame was drawn in.
  void DrawableSize(int& width, int& height) const override {
    x11_ = QueryX11ClientSize(window_, width, height);
    if (!x11_) SDL_GL_GetDrawableSize(window_, &width, &height);
    drawnWidth_ = width;
    drawnHeight_ = height;
  }
  bool IsFullScreen() const override { return fullScreen_; }
  void SetFullScreen(bool fullScreen) override {
    if (fullScreen == fullScreen_) return;
    fullScreen_ = fullScreen;
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) {
      SDL_SetWindowSize(window_, kLogicalWidth, kLogicalHeight);
      PlaceWindowed(window_);
    }
    SDL_RaiseWindow(window_);
  }
  void Hide() override {
    hidden_ = true;
    SDL_HideWindow(window_);
  }
  bool IsHidden() const override { return hidden_; }
  void Raise() override {
    if (hidden_) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
    // Without a window manager nobody else gives the raised window the keyboard.
    SDL_SetWindowInputFocus(window_);
  }
  bool PointerInside() const override {
    int gx = 0, gy = 0, wx = 0, wy = 0, w = 0, h = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_, &wx, &wy);
    SDL_GetWindowSize(window_, &w, &h);
    return gx >= wx && gx <= wx + w && gy >= wy && gy <= wy + h;
  }
  void SetSystemCursor(SystemCursor cursor) override {
    SDL_Cursor* wanted = cursor == SystemCursor::Hand ? hand_ : arrow_;
    if (wanted && SDL_GetCursor() != wanted) SDL_SetCursor(wanted);
  }
  void ShowSystemCursor(bool show) override {
    int want = show ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != want) SDL_ShowCursor(want);
  }

  InputContext Context() const {
    InputContext context;
    int w = drawnWidth_, h = drawnHeight_;
    // Elsewhere than on X11 drawable pixels and window points may differ in scale.
    if (!x11_) SDL_GetWindowSize(window_, &w, &h);
    context.view = LetterboxRect(w, h);
    context.minimised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    return context;
  }
  SDL_Window* Handle() const { return window_; }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
  bool fullScreen_;
  bool hidden_ = false;
  mutable bool x11_ = false;
  mutable int drawnWidth_ = kLogicalWidth, drawnHeight_ = kLogicalHeight;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
};

SdlWindow* SdlWindow::current = nullptr;

void SdlEventSource::Translate(const SDL_Event& sdl) {
  InputContext context;
  if (SdlWindow::current) context = SdlWindow::current->Context();
  translator_.Translate(sdl, context, pending_);
}

void SdlEventSource::TakeRaiseRequest() {
  if (Platform::TakeRaiseRequest()) pending_.Push(Event::Of(Event::Type::Raise));
}

void SdlEventSource::TakeHangUp() {
  if (!g_hangUp) return;
  g_hangUp = 0;
  pending_.Push(Event::Of(Event::Type::Quit));
}

bool SdlEventSource::Poll(Event& event) {
  TakeHangUp();
  TakeRaiseRequest();
  SDL_Event sdl;
  while (pending_.Empty() && SDL_PollEvent(&sdl)) Translate(sdl);
  return pending_.Pop(event);
}

bool SdlEventSource::Wait(Event& event) {
  // An inactive game waits here: it wakes now and then to see whether a second start asked
  // for its window.
  constexpr int kWakeMilliseconds = 250;
  SDL_Event sdl;
  while (pending_.Empty()) {
    TakeHangUp();
    if (!pending_.Empty()) break;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (SDL_WaitEventTimeout(&sdl, kWakeMilliseconds))
      Translate(sdl);
    else
      TakeRaiseRequest();
  }
  return pending_.Pop(event);
}

SdlWindowSystem::SdlWindowSystem(unsigned displayWaitMilliseconds) {
  InstallHangUpHandler();
  ready_ = InitVideo(displayWaitMilliseconds);
  if (!ready_) displayError_ = DisplayErrorText();
}

SdlWindowSystem::~SdlWindowSystem() {
  if (ready_) SDL_Quit();
  RemoveHangUpHandler();
}

bool SdlWindowSystem::CheckOpenGl(std::string& version) {
  version.clear();
  if (!ready_) return false;
  SetGlAttributes();
  SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return false;
  bool ok = false;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (text) version = text;
    ok = VersionAtLeast21(text);
    SDL_GL_MakeCurrent(probe, nullptr);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return ok;
}

void SdlWindowSystem::DesktopSize(int& width, int& height) const {
  SDL_DisplayMode mode;
  if (ready_ && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  } else {
    width = kLogicalWidth;
    height = kLogicalHeight;
  }
}

std::unique_ptr<Window> SdlWindowSystem::CreateMainWindow(const std::string& title,
                                                          bool fullScreen) {
  if (!ready_) return nullptr;
  SetGlAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(Cp1251::ToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kLogicalWidth, kLogicalHeight,
                                        flags);
  if (!window) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  if (!fullScreen) PlaceWindowed(window);
  SDL_GL_SetSwapInterval(1);
  SDL_StartTextInput();
  SDL_RaiseWindow(window);
  return std::make_unique<SdlWindow>(window, context, fullScreen);
}

std::string SdlWindowSystem::OsDescription() const { return ReadOsDescription(); }

MemoryStatus SdlWindowSystem::Memory() const { return ReadMemoryStatus(); }

void SdlMessageBoxes::ShowError(const std::string& caption, const std::string& text) {
  std::string utf8Caption = Cp1251::ToUtf8(caption);
  std::string utf8Text = Cp1251::ToUtf8(text);
  std::fprintf(stderr, "%s\n", ErrorBoxLine(utf8Caption, utf8Text).c_str());
  SDL_Window* owner = SdlWindow::current ? SdlWindow::current->Handle() : nullptr;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, utf8Caption.c_str(), utf8Text.c_str(), owner);
}

}  // namespace Platform

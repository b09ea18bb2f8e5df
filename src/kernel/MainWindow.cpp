// The application's side of the main window: making it, the two display modes, the window
// procedure, key scripts and the cursor.
#include "kernel/Application.h"
#include "kernel/CustomCursor.h"
#include "kernel/EngineServices.h"
#include "kernel/HtmlLog.h"
#include "kernel/Input.h"
#include "platform/Letterbox.h"

using Platform::Event;

void Application::CreateMainWindow(int mode) {
  quit_ = false;
  window_.reset();
  int desktopWidth = 0, desktopHeight = 0;
  system_.DesktopSize(desktopWidth, desktopHeight);
  // A desktop too small for the window gets the full-screen view whatever the wish.
  if (desktopWidth < Platform::kLogicalWidth || desktopHeight < Platform::kLogicalHeight)
    mode = 0;
  StoreDisplayMode(mode);
  fullScreen_ = mode == 0;

  window_ = system_.CreateMainWindow(kWindowTitle, mode == 0);
  if (!window_) return;
  Engine::Sound().Init();
  soundRunning_ = true;
  LogSystemInformation();
  // The device needs the window's context, and the driver can only be asked through it.
  Engine::Render().CreateDevice(*window_);
  Engine::Render().LogDriverInfo();
}

void Application::LogSystemInformation() {
  Log().Write("System information", "Blue");
  Log().WritePlain("OS: " + system_.OsDescription());
  Platform::MemoryStatus memory = system_.Memory();
  Log().WritePlain("Memory: " + std::to_string(memory.totalKiB) + "K total, " +
                   std::to_string(memory.freeKiB) + "K free");
}

void Application::OnWindowClosed() {
  // The sound is freed at shut-down, after the resources that hold its tracks and samples.
  running_ = false;
  splash_ = false;
}

void Application::DestroyMainWindow() {
  // The window disappears now; its context stays until Shutdown has released every texture.
  if (window_ && !window_->IsHidden()) window_->Hide();
  OnWindowClosed();
}

void Application::Close() {
  quit_ = true;
  DestroyMainWindow();
}

void Application::SwitchDisplayMode(int mode) {
  if (mode == CurrentDisplayMode()) return;
  StoreDisplayMode(mode);
  fullScreen_ = mode == 0;
  if (!window_) return;
  if (mode == 0) {
    window_->SetFullScreen(true);
    Engine::Render().SetWindowed(0);
    customCursorShown_ = true;
  } else {
    window_->SetFullScreen(false);
    Engine::Render().SetWindowed(1);
  }
}

void Application::SetFullscreenMode() {
  timer_.BeginSwitch();
  SwitchDisplayMode(0);
  timer_.EndSwitch();
}

void Application::SetWindowedMode() {
  timer_.BeginSwitch();
  SwitchDisplayMode(1);
  timer_.EndSwitch();
}

void Application::HandleEvent(const Event& event) {
  MouseState& mouse = Mouse();
  switch (event.type) {
    case Event::Type::Close:
      OnWindowClosed();
      break;
    case Event::Type::Activate:
      if (!event.active) {
        Engine::Sound().Pause();
        inactive_ = true;
      } else if (!event.minimised) {
        inactive_ = false;
        timer_.Start();
        Engine::Sound().Resume();
      }
      break;
    case Event::Type::Expose:
      if (running_ && window_) PaintFrame();
      break;
    case Event::Type::KeyDown:
      if (event.key >= 0 && event.key < KeyMap::kSlots) {
        const std::string& script = keys_.Script(event.key);
        if (!script.empty()) Engine::Scripts().DoString(script);
      }
      OnKeyInput(-event.key);
      break;
    case Event::Type::Char:
      OnKeyInput(event.character);
      break;
    case Event::Type::MouseMove:
      mouse.Move(event.x, event.y);
      break;
    case Event::Type::ButtonDown:
      mouse.button = static_cast<unsigned char>(event.button == 1 ? 1 : 0);
      mouse.ButtonDown();
      break;
    case Event::Type::ButtonUp:
      if (event.button == 0) {
        mouse.ButtonUp();
      } else {
        // A right button coming up is not dispatched.
        mouse.button = 0;
        mouse.pressed = false;
      }
      break;
    case Event::Type::DoubleClick:
      if (event.button == 0) mouse.DoubleClick();
      break;
    case Event::Type::Raise:
      if (window_) window_->Raise();
      break;
    default:
      break;
  }
}

void Application::LoadKeyMap() { keys_.Load(); }

void Application::UpdateCursorVisibility() {
  if (!window_) return;
  if (fullScreen_) {
    customCursorShown_ = customCursorWanted_;
  } else {
    customCursorShown_ = customCursorWanted_ && window_->PointerInside();
  }
  // Without its pictures the custom cursor cannot be drawn: keep the system one then.
  if (!GetCustomCursor().Loaded()) customCursorShown_ = false;
  window_->ShowSystemCursor(!customCursorShown_);
}

void Application::DrawCursor() {
  CustomCursor& cursor = GetCustomCursor();
  MouseState& mouse = Mouse();
  if (mouse.pressed && cursor.IsActive()) cursor.SetPressed();
  // Set whatever cursor shows, so that the next frame blends even without the custom one.
  Engine::Render().SetAlphaBlending();
  UpdateCursorVisibility();
  if (!window_) return;
  if (customCursorShown_) {
    if (Engine::Picture* picture = cursor.Current()) {
      // The picture's top-left corner 20 pixels left of and 18 above the pointer.
      picture->Draw(static_cast<float>(mouse.x - 20),
                    static_cast<float>(Platform::kLogicalHeight + 18 - picture->Height() - mouse.y));
    }
  } else {
    window_->SetSystemCursor(cursor.IsHandPicture() ? Platform::SystemCursor::Hand
                                                     : Platform::SystemCursor::Arrow);
  }
}

void CloseApplication() {
  if (Application* app = TheApplication()) app->Close();
}

void SetFullscreenMode() {
  if (Application* app = TheApplication()) app->SetFullscreenMode();
}

void SetWindowedMode() {
  if (Application* app = TheApplication()) app->SetWindowedMode();
}

void SetCustomCursor(bool wanted) {
  if (Application* app = TheApplication()) app->SetCustomCursorWanted(wanted);
}

void ResetSplash() {}

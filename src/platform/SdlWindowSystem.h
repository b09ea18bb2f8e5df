#pragma once
#include <memory>
#include <string>

#include "platform/MessageBox.h"
#include "platform/SdlInput.h"
#include "platform/Window.h"

namespace Platform {

class SdlWindow;

// Events of the SDL window system, translated for the main window.
class SdlEventSource : public EventSource {
 public:
  bool Poll(Event& event) override;
  bool Wait(Event& event) override;

 private:
  void Translate(const SDL_Event& sdl);
  void TakeRaiseRequest();
  void TakeHangUp();
  EventRing pending_;
  SdlEventTranslator translator_;
};

// The real window system: SDL2 video with an OpenGL 2.1 compatibility context. Owns SDL's
// video subsystem: every window must be destroyed before this object.
class SdlWindowSystem : public WindowSystem {
 public:
  // A display that does not answer yet (its server still starting or restarting) gets a few
  // seconds before the start gives up.
  static constexpr unsigned kDisplayWaitMilliseconds = 5000;

  // A hang-up (the terminal closed) asks the program to end from then on, as SDL makes
  // interrupt and terminate requests do: the event sources answer Quit.
  explicit SdlWindowSystem(unsigned displayWaitMilliseconds = kDisplayWaitMilliseconds);
  ~SdlWindowSystem() override;
  SdlWindowSystem(const SdlWindowSystem&) = delete;
  SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

  bool Ready() const { return ready_; }
  std::string DisplayError() const override { return displayError_; }
  bool CheckOpenGl(std::string& version) override;
  void DesktopSize(int& width, int& height) const override;
  std::unique_ptr<Window> CreateMainWindow(const std::string& title, bool fullScreen) override;
  EventSource& Events() override { return events_; }
  std::string OsDescription() const override;
  MemoryStatus Memory() const override;

 private:
  bool ready_ = false;
  std::string displayError_;
  SdlEventSource events_;
};

// Error boxes through SDL (texts converted from code page 1251 to UTF-8), owned by the main
// window when there is one. Each box is also written to standard error.
class SdlMessageBoxes : public MessageBoxes {
 public:
  void ShowError(const std::string& caption, const std::string& text) override;
  bool SaysOnStandardError() const override { return true; }
};

}  // namespace Platform

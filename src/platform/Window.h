#pragma once
#include <memory>
#include <string>

#include "platform/Events.h"
#include "platform/GlSurface.h"

namespace Platform {

enum class SystemCursor { Arrow, Hand };

// The program's main window: an 800 x 600 logical client area, windowed or desktop full
// screen (the view scaled and letter-boxed), with its OpenGL 2.1 context.
class Window : public GlSurface {
 public:
  virtual bool IsFullScreen() const = 0;
  virtual void SetFullScreen(bool fullScreen) = 0;
  // Hides the window for good (the context stays until the object is destroyed, so that
  // textures can still be released).
  virtual void Hide() = 0;
  virtual bool IsHidden() const = 0;
  virtual void Raise() = 0;
  // Whether the pointer lies within the client area (edges included).
  virtual bool PointerInside() const = 0;
  virtual void SetSystemCursor(SystemCursor cursor) = 0;
  virtual void ShowSystemCursor(bool show) = 0;
};

// Where a windowed 800 x 600 client area goes on a desktop: centred, or at the top-left
// corner when the desktop is just 800 wide (the caption then lies above the screen, so the
// client area fills it).
inline void WindowedClientPosition(int desktopWidth, int desktopHeight, int& x, int& y) {
  if (desktopWidth == 800) {
    x = 0;
    y = 0;
  } else {
    x = desktopWidth / 2 - 400;
    y = desktopHeight / 2 - 300;
  }
}

// Memory figures in KiB.
struct MemoryStatus {
  long long totalKiB = 0, freeKiB = 0;
};

// The window system: makes the main window, delivers events, answers questions about the
// desktop and the machine.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Empty when the display answered; else what failed (then no window can ever be made).
  virtual std::string DisplayError() const = 0;
  // Whether an OpenGL 2.1 context can be made; version gets the driver's version text.
  virtual bool CheckOpenGl(std::string& version) = 0;
  virtual void DesktopSize(int& width, int& height) const = 0;
  // title is code page 1251. Null when no window (or no context) could be made.
  virtual std::unique_ptr<Window> CreateMainWindow(const std::string& title, bool fullScreen) = 0;
  virtual EventSource& Events() = 0;
  virtual std::string OsDescription() const = 0;
  virtual MemoryStatus Memory() const = 0;
};

}  // namespace Platform

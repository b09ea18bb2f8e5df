#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace Platform {

// Events from a script of the test. Poll answers the queued events in order and then
// "nothing" (so the loops draw frames); Wait on an empty queue answers Quit, so that an
// inactive program under test ends instead of waiting for ever. onEmptyPoll, when set, runs
// each time Poll finds the queue empty (a test can queue events between frames).
class ScriptedEventSource : public EventSource {
 public:
  bool Poll(Event& event) override;
  bool Wait(Event& event) override;
  void Push(const Event& event) { queue.push_back(event); }

  std::deque<Event> queue;
  std::function<void()> onEmptyPoll;
  int emptyPolls = 0;
  int waits = 0;
};

// A window that only records what was asked of it.
class HeadlessWindow : public Window {
 public:
  bool MakeCurrent() override { return false; }  // no GL here
  void SwapBuffers() override { ++swaps; }
  void DrawableSize(int& width, int& height) const override {
    width = drawableWidth;
    height = drawableHeight;
  }
  bool IsFullScreen() const override { return fullScreen; }
  void SetFullScreen(bool f) override {
    fullScreen = f;
    modeChanges.push_back(f);
  }
  void Hide() override { hidden = true; }
  bool IsHidden() const override { return hidden; }
  void Raise() override { ++raises; }
  bool PointerInside() const override { return pointerInside; }
  void SetSystemCursor(SystemCursor c) override { cursor = c; }
  void ShowSystemCursor(bool show) override { systemCursorShown = show; }

  std::string title;
  bool fullScreen = false;
  bool hidden = false;
  bool pointerInside = true;
  bool systemCursorShown = true;
  SystemCursor cursor = SystemCursor::Arrow;
  int drawableWidth = 800, drawableHeight = 600;
  int swaps = 0, raises = 0;
  std::vector<bool> modeChanges;
};

// The window system of tests and headless runs.
class HeadlessWindowSystem : public WindowSystem {
 public:
  std::string DisplayError() const override { return displayError; }
  bool CheckOpenGl(std::string& version) override {
    version = glVersion;
    return glAvailable;
  }
  void DesktopSize(int& width, int& height) const override {
    width = desktopWidth;
    height = desktopHeight;
  }
  std::unique_ptr<Window> CreateMainWindow(const std::string& title, bool fullScreen) override;
  EventSource& Events() override { return events; }
  std::string OsDescription() const override { return "Headless"; }
  MemoryStatus Memory() const override { return memory; }

  std::string displayError;  // empty: the display answered
  bool glAvailable = true;
  std::string glVersion = "2.1 headless";
  int desktopWidth = 1024, desktopHeight = 768;
  MemoryStatus memory{1048576, 524288};
  ScriptedEventSource events;
  HeadlessWindow* lastWindow = nullptr;  // owned by whoever took it
  int windowsMade = 0;
};

}  // namespace Platform

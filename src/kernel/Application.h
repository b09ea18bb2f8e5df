#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "kernel/FramePacer.h"
#include "kernel/FrameTimer.h"
#include "kernel/KeyMap.h"
#include "platform/Window.h"

// The one application object: owns the main window and the frame timer and drives the
// services. The constructor does the whole initialisation and plays the splash screens;
// Run is the main loop; Shutdown tears the services down in order and the destructor sends
// the log report. Used in this order:
//
//     Application app(windowSystem, fullScreenWish);
//     app.Run();
//     app.Shutdown();
//
// A frame runs whenever no event waits (events are polled while the window is active and
// waited for while it is inactive or minimised). Later subsystems are reached through the
// hooks of kernel/EngineServices.h.
class Application {
 public:
  static constexpr const char* kWindowTitle = "Vellowick";
  static constexpr uint32_t kClearColour = 0xFF3C3C3C;

  Application(Platform::WindowSystem& system, bool fullScreen);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  void Run();
  void Shutdown();

  // The window procedure: one event of the window system.
  void HandleEvent(const Platform::Event& event);

  // 0 full screen, 1 windowed; nothing when the mode is the current one.
  void SwitchDisplayMode(int mode);
  // The scripts' switches: the time the switch takes is left out of the next time step.
  void SetFullscreenMode();
  void SetWindowedMode();
  // Ends the program from inside (the scripts' CloseApplication).
  void Close();
  void SetCustomCursorWanted(bool wanted) { customCursorWanted_ = wanted; }

  void LoadKeyMap();
  void UpdateCursorVisibility();
  void DrawCursor();

  // The splash widget ends the splash loop when its last picture was shown.
  void EndSplash() { splash_ = false; }

  // Called after every frame of the main loop: benchmarks and tools watch the program
  // through it (null: nobody watches).
  static void SetFrameObserver(std::function<void(Application&)> observer);

  bool isFullScreen() const { return fullScreen_; }
  bool isRunning() const { return running_; }
  bool isSplash() const { return splash_; }
  bool isInactive() const { return inactive_; }
  bool isCustomCursorShown() const { return customCursorShown_; }
  bool isCustomCursorWanted() const { return customCursorWanted_; }
  FrameTimer& Timer() { return timer_; }
  // The frame-rate limit of both loops (line 6 of "settings.ini"; benchmarks lift it).
  FramePacer& Pacer() { return pacer_; }
  const KeyMap& Keys() const { return keys_; }
  Platform::Window* MainWindow() const { return window_.get(); }

 private:
  // One pass of a loop's message fetch: true when an event was taken (and handled); quit
  // is set when the window system asked the program to end.
  bool FetchEvent(bool& quit);
  void SplashLoop();
  void SplashFrame();
  void Frame();
  void PaintFrame();  // a repaint between frames
  void CreateMainWindow(int mode);
  void DestroyMainWindow();
  void OnWindowClosed();
  void LogSystemInformation();
  void ReleaseWindow();

  Platform::WindowSystem& system_;
  std::unique_ptr<Platform::Window> window_;
  bool fullScreen_ = false;
  bool customCursorShown_ = false;
  bool running_ = false;
  KeyMap keys_;
  bool customCursorWanted_ = false;
  bool inactive_ = false;
  bool splash_ = false;
  FrameTimer timer_;
  FramePacer pacer_;
  // GLIMMERWOOD_FRAME_DELAY_MS: a pause after every frame, so that tests can run the
  // program as a machine too slow for its frames would (0: none).
  int frameDelayMs_ = 0;

  bool quit_ = false;           // the program itself closed the window
  bool soundRunning_ = false;   // started with the window, freed by the first close
  bool shutDown_ = false;
  bool gameInfoSaved_ = false;  // by Shutdown, before anything is torn down
};

// The application while it exists, else null.
Application* TheApplication();

// 0 full screen, 1 windowed: the display mode of the main window (the render device reads it).
int CurrentDisplayMode();
// Set by the application when it makes or switches the window.
void StoreDisplayMode(int mode);

// Whether the loaders may redraw the load screen after each entry: false while the
// splash layers load.
extern bool loadScreenRedrawEnabled;

// The application's script functions; each does nothing while no application exists.
void CloseApplication();
void SetFullscreenMode();
void SetWindowedMode();
void SetCustomCursor(bool wanted);
void ResetSplash();  // accepted, without effect

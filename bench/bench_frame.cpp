// Frames per second of the empty frame loop: the application's loop with no layers, once on
// the headless window system (the loop's own cost) and, when a display is there, once in
// the real window with its OpenGL clear and swap.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kernel/Application.h"
#include "kernel/EngineServices.h"
#include "platform/Headless.h"
#include "platform/SdlWindowSystem.h"

namespace {

// Counts the frames and closes the application after the wanted number.
class FrameCounter : public Engine::GuiHooks {
 public:
  explicit FrameCounter(int frames) : wanted_(frames) {}
  void DrawScreen() override {
    Application* app = TheApplication();
    if (!app || app->isSplash()) return;
    if (++frames_ == wanted_) app->Close();
  }
  int frames() const { return frames_; }

 private:
  int wanted_;
  int frames_ = 0;
};

void Measure(const char* name, Platform::WindowSystem& system, int frames) {
  FrameCounter counter(frames);
  Engine::SetGuiHooks(&counter);
  Application app(system, false);
  auto start = std::chrono::steady_clock::now();
  app.Run();
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  app.Shutdown();
  Engine::SetGuiHooks(nullptr);
  std::printf("%-10s %7d frames in %7.3f s: %10.0f frames per second\n", name, counter.frames(),
              seconds, seconds > 0 ? counter.frames() / seconds : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
  if (frames <= 0) frames = 2000;
  {
    Platform::HeadlessWindowSystem headless;
    Measure("headless", headless, frames * 50);
  }
  if (std::getenv("DISPLAY")) {
    Platform::SdlWindowSystem sdl;
    std::string version;
    if (sdl.CheckOpenGl(version)) Measure("window", sdl, frames);
    else std::printf("window     no OpenGL 2.1 context\n");
  } else {
    std::printf("window     skipped: no display\n");
  }
  return 0;
}

// The real program's screens, one after the other, without the frame-rate limit: for each,
// the milliseconds and the processor time (every thread, the software rasteriser's
// included) per frame and the program's peak memory so far. Runs the whole program in this
// process, from a copy of the built game folder (or the one given), in the display given by
// DISPLAY (under Xvfb: xvfb-run -a ./bench/bench_screens [frames per screen [game folder]]).
//
// A screen is a step: how the bench gets there from the screen before, and how it knows it
// has arrived. Later screens join the table as they are built.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProgramDriving.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "kernel/Application.h"
#include "platform/Events.h"
#include "screens/LoadScreen.h"

#ifndef GLIMMER_GAME_DIR
#define GLIMMER_GAME_DIR ""
#endif

// The program's own entry point, built into this benchmark under another name.
int GlimmerwoodMain();

namespace {

using Clock = std::chrono::steady_clock;
using namespace program_bench;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}



struct ScreenStep {
  const char* name;
  std::function<void(Application&)> enter;  // from the screen before (may be empty)
  std::function<bool()> arrived;
};

// Drives the steps from inside the main loop: waits for a screen, lets it settle, measures
// a number of frames, goes on to the next; closes the program after the last.
class ScreenBench {
 public:
  ScreenBench(std::vector<ScreenStep> steps, int frames) : steps_(std::move(steps)), frames_(frames) {}

  void OnFrame(Application& app) {
    const auto now = Clock::now();
    if (step_ >= steps_.size()) return;
    if (now - stepStart_ > std::chrono::seconds(300)) {  // (slow under valgrind)
      std::printf("%-16s not reached (current layer \"%s\")\n", steps_[step_].name,
                  CurrentLayer().c_str());
      app.Close();
      step_ = steps_.size();
      return;
    }
    switch (phase_) {
      case Phase::Waiting:
        if (!steps_[step_].arrived()) return;
        phase_ = Phase::Settling;
        settleUntil_ = now + std::chrono::milliseconds(1500);  // fades and first uploads
        return;
      case Phase::Settling:
        if (now < settleUntil_) return;
        phase_ = Phase::Measuring;
        counted_ = 0;
        wallStart_ = now;
        cpuStart_ = CpuSeconds();
        return;
      case Phase::Measuring:
        if (++counted_ < frames_) return;
        Report(now);
        if (++step_ < steps_.size()) {
          phase_ = Phase::Waiting;
          stepStart_ = now;
          if (steps_[step_].enter) steps_[step_].enter(app);
        } else {
          app.Close();
        }
        return;
    }
  }

 private:
  enum class Phase { Waiting, Settling, Measuring };

  void Report(Clock::time_point now) {
    const double ms =
        std::chrono::duration<double, std::milli>(now - wallStart_).count() / frames_;
    const double cpuMs = (CpuSeconds() - cpuStart_) * 1000.0 / frames_;
    std::printf("%-16s %8.3f ms per frame %8.3f ms processor time per frame   peak %6.1f MiB"
                "  now %6.1f MiB\n",
                steps_[step_].name, ms, cpuMs, StatusMiB("VmHWM:"), StatusMiB("VmRSS:"));
    std::fflush(stdout);
  }

  std::vector<ScreenStep> steps_;
  int frames_;
  size_t step_ = 0;
  Phase phase_ = Phase::Waiting;
  int counted_ = 0;
  Clock::time_point stepStart_ = Clock::now(), settleUntil_, wallStart_;
  double cpuStart_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::printf("bench_screens: no display (run it under xvfb-run)\n");
    return 0;
  }
  const int frames = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 300;
  const std::string game = argc > 2 ? argv[2] : GLIMMER_GAME_DIR;
  char pattern[] = "/tmp/glimmer_screens_XXXXXX";
  const std::string root = mkdtemp(pattern);
  const std::string folder = root + "/game";
  if (std::system(("cp -r '" + game + "' '" + folder + "'").c_str()) != 0) return 1;
  // No branding pictures, data in the game folder, no frame-rate limit.
  std::ofstream(folder + "/settings.ini")
      << "path=.\nversion=1\nsplashes=0\njpegpairs=0\nshareddata=0\nfps=0\n";
  if (chdir(folder.c_str()) != 0) return 1;
  setenv("GLIMMERWOOD_UNATTENDED", "1", 1);
  // The single-instance lock lives in the data home: a game running elsewhere on the
  // machine must not end this one at once.
  setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);

  std::printf("bench_screens: %d frames a screen, no frame-rate limit\n", frames);
  ScreenBench bench(
      {
          {"click-to-start", nullptr, ClickToStartShown},
          {"profiles", [](Application& app) { Click(app, 400, 300); },
           [] { return CurrentLayer() == "Profiles"; }},
      },
      frames);
  Application::SetFrameObserver([&bench](Application& app) { bench.OnFrame(app); });
  const int result = GlimmerwoodMain();
  Application::SetFrameObserver(nullptr);
  std::system(("rm -rf '" + root + "'").c_str());
  return result;
}

// The real program's screens along the player's road, one after the other: for each, the
// milliseconds and the processor time (every thread, the software rasteriser's included) per
// frame without the frame-rate limit, the same for two floors, the processor cores the
// screen keeps busy at the usual 60 frames a second, and the program's peak memory so far.
// The draws' floor is one frame of the screen as the render device handed it to OpenGL,
// drawn again with nothing but OpenGL (bench/FrameFloor.h): the same draws, textures and
// blend states after the device's own cuts, so that the screen's time over it is the cost
// of the program's way to OpenGL (its own work and the device's), not of what it draws. The
// per-pixel floor writes as many pixels as that frame as blended quads through one buffer:
// what those pixels cost at the least, however they are drawn. Beside them, the pixels a
// frame writes, in screens (800 x 600). Runs the
// whole program in this process, from a copy of the built game folder (or the one given), in
// the display given by DISPLAY (under Xvfb: xvfb-run -a ./bench/bench_screens [frames per
// screen [game folder]]). Each screen is measured twice in a row, with the render device's
// fill cuts off (drawn as before them) and on. GLIMMER_FILL_DRAWS=N lists each screen's N
// draws that write the most pixels; GLIMMER_FLOOR_PICTURES=folder keeps the floors' frames
// as pictures there.
//
// A screen is a step: how the bench gets there from the screen before, and how it knows it
// has arrived. Steps that only lead to the next screen are not measured. A fairy's bubble
// that waits for its OK over the screen a step waits for is answered with Enter, as a player
// would; a step not reached within five minutes ends the bench with status 1.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameFloor.h"
#include "ProgramDriving.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "kernel/Application.h"
#include "kernel/ScriptRunner.h"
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
using frame_floor::ProcessCpuSeconds;

constexpr double kScreenPixels = 800.0 * 600.0;
constexpr double kCappedSeconds = 3.0;

struct ScreenStep {
  const char* name;
  std::function<void(Application&)> enter;  // from the screen before (may be empty)
  std::function<bool()> arrived;
  bool measured = true;
  double settleSeconds = 1.5;  // fades, fly-ins and first uploads
};

std::function<void(Application&)> Lua(const std::string& script) {
  return [script](Application&) { GetScriptRunner().DoString(script); };
}

std::function<bool()> At(const std::string& layer) {
  return [layer] { return CurrentLayer() == layer; };
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

struct Figures {
  double ms = 0, cpuMs = 0;
};

// Drives the steps from inside the main loop: waits for a screen, lets it settle, measures
// its frames without the limit, records one and draws it as the floor, measures at the
// limit, goes on to the next; closes the program after the last.
class ScreenBench {
 public:
  ScreenBench(std::vector<ScreenStep> steps, int frames, frame_floor::RecordingTap& tap)
      : steps_(std::move(steps)), frames_(frames), tap_(tap) {
    const char* draws = std::getenv("GLIMMER_FILL_DRAWS");
    listedDraws_ = draws ? std::atoi(draws) : 0;
  }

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
    const ScreenStep& step = steps_[step_];
    switch (phase_) {
      case Phase::Waiting:
        if (!step.arrived()) {
          if (bubbles_.OnWaitingFrame(app)) ++enters_;
          return;
        }
        if (enters_ > 0)
          std::printf("%-16s reached after %d presses of Enter on the fairy's bubbles\n",
                      step.name, enters_);
        enters_ = 0;
        phase_ = Phase::Settling;
        until_ = now + std::chrono::milliseconds(int(step.settleSeconds * 1000));
        return;
      case Phase::Settling:
        if (now < until_) return;
        if (!step.measured) return Next(app, now);
        way_ = 0;
        GetRenderDevice().SetFillCuts(false);
        phase_ = Phase::Measuring;
        counted_ = 0;
        wallStart_ = now;
        cpuStart_ = ProcessCpuSeconds();
        return;
      case Phase::Measuring:
        if (++counted_ < frames_) return;
        results_[way_].screen = Since(now, frames_);
        tap_.Record();
        phase_ = Phase::Recording;
        return;
      case Phase::Recording:
        if (!tap_.Recorded()) return;
        DrawFloor();
        app.Pacer().SetLimit(60);
        phase_ = Phase::Capped;
        counted_ = 0;
        wallStart_ = Clock::now();
        cpuStart_ = ProcessCpuSeconds();
        return;
      case Phase::Capped: {
        ++counted_;
        const double seconds = std::chrono::duration<double>(now - wallStart_).count();
        if (seconds < kCappedSeconds) return;
        results_[way_].cores = (ProcessCpuSeconds() - cpuStart_) / seconds;
        results_[way_].cappedFps = counted_ / seconds;
        app.Pacer().SetLimit(0);
        if (way_ == 0) {
          way_ = 1;
          GetRenderDevice().SetFillCuts(true);
          phase_ = Phase::Measuring;
          counted_ = 0;
          wallStart_ = now;
          cpuStart_ = ProcessCpuSeconds();
          return;
        }
        Report();
        return Next(app, now);
      }
    }
  }

  // Whether every step was reached.
  bool Completed() const { return completed_; }

 private:
  enum class Phase { Waiting, Settling, Measuring, Recording, Capped };

  Figures Since(Clock::time_point now, int frames) const {
    Figures f;
    f.ms = std::chrono::duration<double, std::milli>(now - wallStart_).count() / frames;
    f.cpuMs = (ProcessCpuSeconds() - cpuStart_) * 1000.0 / frames;
    return f;
  }

  void Next(Application& app, Clock::time_point now) {
    phase_ = Phase::Waiting;
    stepStart_ = now;
    if (++step_ >= steps_.size()) {
      completed_ = true;
      app.Close();
      return;
    }
    if (steps_[step_].enter) steps_[step_].enter(app);
  }

  // The recorded frame drawn again and again through OpenGL alone, presented as the program
  // presents its frames; then once more counting the pixels of each draw.
  void DrawFloor() {
    const frame_floor::Frame& frame = tap_.LastFrame();
    frame_floor::FloorPlayer player(frame);
    for (int i = 0; i < 5; ++i) player.Draw(), tap_.Inner().Present();
    wallStart_ = Clock::now();
    cpuStart_ = ProcessCpuSeconds();
    for (int i = 0; i < frames_; ++i) {
      player.Draw();
      tap_.Inner().Present();
    }
    Result& result = results_[way_];
    result.floor = Since(Clock::now(), frames_);
    player.Draw(true);
    if (const char* folder = std::getenv("GLIMMER_FLOOR_PICTURES")) SaveFloorPicture(folder);
    tap_.Inner().Present();
    const std::vector<unsigned>& written = player.Written();
    double all = 0, blended = 0;
    for (size_t i = 0; i < written.size(); ++i) {
      all += written[i];
      if (frame.draws[i].render[size_t(RenderState::AlphaBlendEnable)]) blended += written[i];
    }
    result.screens = all / kScreenPixels;
    result.blendedScreens = blended / kScreenPixels;
    result.draws = frame.draws.size();
    DrawPixelFloor(all);
    tap_.Restore();
    if (listedDraws_ > 0 && way_ == 1) ListDraws(frame, written);
  }

  // The frame's count of pixels written as blended quads of one picture, again and again.
  void DrawPixelFloor(double pixels) {
    frame_floor::PixelFloor floor(pixels);
    for (int i = 0; i < 5; ++i) floor.Draw(), tap_.Inner().Present();
    wallStart_ = Clock::now();
    cpuStart_ = ProcessCpuSeconds();
    for (int i = 0; i < frames_; ++i) {
      floor.Draw();
      tap_.Inner().Present();
    }
    results_[way_].pixelFloor = Since(Clock::now(), frames_);
  }

  // The floor's frame as a picture file (to see that it is the screen).
  void SaveFloorPicture(const std::string& folder) const {
    std::vector<uint8_t> rgb(size_t(800) * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::string name = steps_[step_].name;
    std::replace(name.begin(), name.end(), ' ', '_');
    if (way_ == 0) name += "_before";
    std::ofstream file(folder + "/" + name + ".ppm", std::ios::binary);
    file << "P6\n800 600\n255\n";
    for (int y = 599; y >= 0; --y)
      file.write(reinterpret_cast<const char*>(&rgb[size_t(y) * 800 * 3]), 800 * 3);
  }

  void ListDraws(const frame_floor::Frame& frame, const std::vector<unsigned>& written) {
    const std::map<TextureHandle, std::string> names = frame_floor::TextureNames();
    std::vector<size_t> order(written.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return written[a] > written[b]; });
    std::string lines;
    for (size_t k = 0; k < order.size() && int(k) < listedDraws_; ++k) {
      const size_t i = order[k];
      const frame_floor::RecordedDraw& d = frame.draws[i];
      float l = 1e9f, b = 1e9f, r = -1e9f, t = -1e9f;
      for (int v = d.first; v < d.first + d.count; ++v) {
        l = std::min(l, frame.vertices[v].x), r = std::max(r, frame.vertices[v].x);
        b = std::min(b, frame.vertices[v].y), t = std::max(t, frame.vertices[v].y);
      }
      auto name = names.find(d.texture);
      const TextureCoverage* coverage = GetRenderDevice().CoverageOf(d.texture);
      char line[400];
      std::snprintf(line, sizeof line,
                    "    #%-4zu %6.3f screens  %s%s %s blend %u/%u test %u  %4d vertices  "
                    "[%.0f,%.0f]-[%.0f,%.0f]  texture %u %s%s\n",
                    i, written[i] / kScreenPixels,
                    d.render[size_t(RenderState::AlphaBlendEnable)] ? "blended" : "opaque ",
                    d.mode == GL_TRIANGLE_STRIP ? " strip" : "",
                    d.stage[size_t(StageState::MagFilter)] == TexFilter::Linear ? "linear" : "point ",
                    d.render[size_t(RenderState::SrcBlend)], d.render[size_t(RenderState::DestBlend)],
                    d.render[size_t(RenderState::AlphaTestEnable)], d.count, l, b, r, t, d.texture,
                    name == names.end() ? "" : name->second.c_str(),
                    coverage ? (coverage->opaque ? " (opaque)" : coverage->cutout ? " (cut-out)" : "")
                             : "");
      lines += line;
    }
    drawLines_ = lines;
  }

  void Report() {
    if (!headerPrinted_) {
      std::printf("%-18s %-82s | %-82s | %6s\n", "", "as before (fill cuts off)",
                  "now (fill cuts on)", "");
      std::printf("%-18s", "screen");
      for (int way = 0; way < 2; ++way)
        std::printf(" %6s %6s %6s %6s %5s %6s %6s %5s %6s %6s %5s %4s |", "ms", "cpu", "draws",
                    "cpu", "path", "pixels", "cpu", "x", "screens", "blend", "cores", "fps");
      std::printf(" %6s\n", "peak");
      headerPrinted_ = true;
    }
    std::printf("%-18s", steps_[step_].name);
    for (const Result& r : results_)
      std::printf(" %6.2f %6.2f %6.2f %6.2f %5.2f %6.2f %6.2f %5.2f %6.2f %6.2f %5.2f %4.0f |",
                  r.screen.ms, r.screen.cpuMs, r.floor.ms, r.floor.cpuMs,
                  r.screen.cpuMs / r.floor.cpuMs, r.pixelFloor.ms, r.pixelFloor.cpuMs,
                  r.screen.cpuMs / r.pixelFloor.cpuMs, r.screens, r.blendedScreens, r.cores,
                  r.cappedFps);
    std::printf(" %6.1f\n", StatusMiB("VmHWM:"));
    if (!drawLines_.empty()) std::printf("%s", drawLines_.c_str());
    drawLines_.clear();
    std::fflush(stdout);
  }

  std::vector<ScreenStep> steps_;
  int frames_;
  frame_floor::RecordingTap& tap_;
  int listedDraws_ = 0;
  size_t step_ = 0;
  Phase phase_ = Phase::Waiting;
  int counted_ = 0;
  Clock::time_point stepStart_ = Clock::now(), until_, wallStart_;
  double cpuStart_ = 0;
  // What one way of drawing gave: the program's frames, its two floors, the pixels and draws
  // of its recorded frame and the cores it kept busy at the limit.
  struct Result {
    Figures screen, floor, pixelFloor;
    double screens = 0, blendedScreens = 0, cores = 0, cappedFps = 0;
    size_t draws = 0;
  };
  int way_ = 0;  // 0: the fill cuts off (as before them), 1: on
  Result results_[2];
  std::string drawLines_;
  bool headerPrinted_ = false;
  BubbleAnswerer bubbles_;
  int enters_ = 0;  // while this step was waited for
  bool completed_ = false;
};

const char* const kContinueSaved =
    "MainMenuHandler(Message('StartGame', 'press')) "
    "MainMenuConfirmHandler(Message('Continue', 'press'))";
const char* const kLeaveDifferences =
    "BonusLevelHandler(Message('1_BonusExit', 'press')) "
    "MenuInGameHandler(Message('Leave', 'press'))";

std::vector<ScreenStep> Road() {
  return {
      {"click-to-start", nullptr, ClickToStartShown},
      {"profiles", [](Application& app) { Click(app, 400, 300); }, At("Profiles")},
      {"title", Lua("ProfilesHandler(Message('Choose', 'press'))"), At("MainMenu"), true, 3.0},
      {"open book", Lua("MainMenuHandler(Message('StartGame', 'press'))"), At("BooksLayer"), true,
       4.0},
      {"book menu", Lua("BooksHandler(Message('z_Continue', 'press'))"), At("BooksLayer"), true,
       4.0},
      {"match-3 level", Lua("BooksHandler(Message('1_LevelStart', 'press'))"), At("GameLayer")},
      {"in-game menu", Lua("GameHandler(Message('Menu', 'press'))"), At("MenuInGame")},
      {"(title)", Lua("MenuInGameHandler(Message('Leave', 'press'))"), At("MainMenu"), false},
      {"(book menu)", Lua(kContinueSaved), At("BooksLayer"), false},
      {"differences level", Lua("StartBonusLevel(0)"), DifferencesLevelPlaying, true, 3.0},
      {"(title)", Lua(kLeaveDifferences), At("MainMenu"), false},
      {"(book 2)",
       Lua("gameInfo:setLevel(20) MainMenuHandler(Message('StartGame', 'press')) "
           "MainMenuConfirmHandler(Message('StartNewGame', 'press'))"),
       At("BooksLayer"), false},
      {"cut-scene", Lua("BooksHandler(Message('1_LevelStart', 'press'))"), At("Mult"), true, 3.0},
      {"hidden-object", Lua("MultHandler(Message('SkipScene'))"), At("ISpyLevel"), true, 3.0},
  };
}

// A player at the first chapter's last match-3 level with its book's hidden-object level
// done and the tips off, not yet chosen on the profile screen. The store's settings are the
// benchmarks' own.
void WritePlayer(const std::string& folder) {
  std::ofstream(folder + "/GameInfo.xml")
      << "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n<root>"
      << kStoreSettings << "<Players>"
         "<Player name=\"Bench\" ignoreShowedHints=\"false\" highScoresId=\"10\">"
         "<DataElem name=\"HintsEnabled\" type=\"bool\" value=\"0\" />"
         "<DataElem name=\"Level\" type=\"int\" value=\"3\" />"
         "<DataElem name=\"CompleteISpyLevels\" type=\"int\" value=\"1\" />"
         "</Player></Players><ActivePlayer name=\"\" /></root>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::printf("bench_screens: no display (run it under xvfb-run)\n");
    return 0;
  }
  const int frames = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 120;
  const std::string game = argc > 2 ? argv[2] : GLIMMER_GAME_DIR;
  char pattern[] = "/tmp/glimmer_screens_XXXXXX";
  const std::string root = mkdtemp(pattern);
  const std::string folder = root + "/game";
  if (std::system(("cp -r '" + game + "' '" + folder + "'").c_str()) != 0) return 1;
  // No branding pictures, data in the game folder, no frame-rate limit.
  std::ofstream(folder + "/settings.ini")
      << "path=.\nversion=1\nsplashes=0\njpegpairs=0\nshareddata=0\nfps=0\n";
  WritePlayer(folder);
  if (chdir(folder.c_str()) != 0) return 1;
  setenv("GLIMMERWOOD_UNATTENDED", "1", 1);
  // The single-instance lock lives in the data home: a game running elsewhere on the
  // machine must not end this one at once.
  setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);

  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("bench_screens: %d frames a screen without the frame-rate limit, %.0f s at 60 fps; "
              "LP_NUM_THREADS=%s; load average %s\n",
              frames, kCappedSeconds, threads ? threads : "(unset)", LoadAverage().c_str());
  std::printf("(ms, cpu: wall and processor milliseconds a frame without the limit; draws: the "
              "same for the screen's recorded frame, its draws after the device's cuts, drawn by "
              "OpenGL alone; path: processor time over the draws', the cost of the program's "
              "way to OpenGL over the same draws; pixels: the same for the per-pixel floor, as "
              "many pixels written as blended quads through one buffer; x: processor time over "
              "the per-pixel floor's; screens: pixels written a frame in 800 x 600 screens, "
              "blend: of them blended; cores: processor time over wall time at the 60 fps "
              "limit, fps: frames a second reached there)\n");
  ScreenBench bench(Road(), frames, frame_floor::TapTheDevice());
  Application::SetFrameObserver([&bench](Application& app) { bench.OnFrame(app); });
  const int result = GlimmerwoodMain();
  Application::SetFrameObserver(nullptr);
  std::printf("load average after: %s\n", LoadAverage().c_str());
  std::system(("rm -rf '" + root + "'").c_str());
  if (result != 0) return result;
  if (!bench.Completed()) {
    std::printf("bench_screens: the road stopped short\n");
    return 1;
  }
  return 0;
}

// Hitches and memory along the player's road through the real program: every frame over
// 50 ms after click-to-start, with what it did (the program's frame log), the longest frame
// of each stretch and the peak memory after it. Runs the whole program in this process at
// its usual frame-rate limit, from a copy of the built game folder (or the one given), in
// the display given by DISPLAY (under Xvfb: xvfb-run -a ./bench/bench_road [road [game
// folder]]).
//
// The roads:
//   road    splash -> profile -> title -> book menu -> a match-3 level -> the in-game menu ->
//           title -> the saved game (the book menu) -> a match-3 level -> a won level back
//           to the book menu -> a differences
//           level -> title -> the saved differences level -> title -> book menu -> a
//           cut-scene -> a hidden-object level -> title -> the presentation -> title
//   memory  splash -> title -> book menu -> a match-3 level -> title -> book menu -> title
//           -> the presentation -> title
// Each stretch is entered through the scripts' own handlers (what a press would call) and
// has arrived when its layer is the current one (a differences level once its cards are in,
// so that leaving it keeps it as the saved game); a fairy's bubble that waits for its OK over
// the screen a stretch waits for is answered with Enter, as a player would. A road that stops
// short (a stretch not reached within five minutes) ends with status 1. A slow frame is "busy" when the process
// spent more processor time on it than the 50 ms too; a slow frame that is not busy waited
// for the processor (a loaded machine): run it with LP_NUM_THREADS=1 for that count to
// hold, and look at the load average. At the end it names the stretch in which the resident
// size peaked and what the resource lists held on the device then, group by group.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ProgramDriving.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "kernel/Application.h"
#include "kernel/FrameLog.h"
#include "kernel/ScriptRunner.h"
#include "platform/Events.h"
#include "render/Animation.h"
#include "render/ResourceManager.h"
#include "screens/LoadScreen.h"

#ifndef GLIMMER_GAME_DIR
#define GLIMMER_GAME_DIR ""
#endif

// The program's own entry point, built into this benchmark under another name.
int GlimmerwoodMain();

namespace {

using Clock = std::chrono::steady_clock;
using namespace program_bench;
constexpr double kSlowFrameMs = 50.0;


// The processor time of the process, the software renderer's threads included.
double ProcessCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) * 1e-6;
}


// What the resource lists hold now, group by group: the pictures on the device (the software
// renderer keeps them in this process) and the decoded copies kept beside them, in MiB.
std::string HeldByGroup() {
  struct Held {
    double device = 0, copies = 0;
  };
  std::map<std::string, Held> groups;
  constexpr double kMiB = 1024.0 * 1024.0;
  const ResourceManager& resources = GetResourceManager();
  auto copyOf = [](const Texture& t) {
    return t.image.ownsPixels && t.image.pixels
               ? double(t.image.width) * t.image.height * t.image.bytesPerPixel / kMiB
               : 0.0;
  };
  for (const auto& [id, entry] : resources.Textures2D()) {
    const Texture2D& t = *entry.resource;
    Held& held = groups[entry.group];
    if (t.IsUploaded()) held.device += double(t.paddedWidth) * t.paddedHeight * 4 / kMiB;
    held.copies += copyOf(t);
  }
  for (const auto& [id, entry] : resources.Textures()) {
    const Texture& t = *entry.resource;
    Held& held = groups[entry.group];
    if (t.IsUploaded()) held.device += double(t.image.width) * t.image.height * 4 / kMiB;
    held.copies += copyOf(t);
  }
  for (const auto& [id, entry] : resources.BigTextures()) {
    Held& held = groups[entry.group];
    for (const BigTexture::Chunk& chunk : entry.resource->chunks) {
      if (chunk.texture && chunk.texture->IsUploaded())
        held.device += double(entry.resource->chunkWidth) * entry.resource->chunkHeight * 4 / kMiB;
      held.copies += double(chunk.pixels.size()) / kMiB;
    }
  }
  for (const auto& [id, entry] : resources.FrameAnimations()) {
    Held& held = groups[entry.group];
    for (const auto& frame : entry.resource->frames)
      if (frame && frame->IsUploaded())
        held.device += double(frame->paddedWidth) * frame->paddedHeight * 4 / kMiB;
  }
  std::string text;
  double device = 0, copies = 0;
  for (const auto& [group, held] : groups) {
    if (held.device + held.copies < 0.05) continue;
    char line[160];
    std::snprintf(line, sizeof line, "      %-24s %6.1f MiB on the device, %6.1f MiB copies\n",
                  group.c_str(), held.device, held.copies);
    text += line;
    device += held.device;
    copies += held.copies;
  }
  char total[160];
  std::snprintf(total, sizeof total, "      %-24s %6.1f MiB on the device, %6.1f MiB copies\n",
                "(the lists in all)", device, copies);
  return text + total;
}

struct Stretch {
  const char* name;
  std::function<void(Application&)> enter;  // from the stretch before (may be empty)
  std::function<bool()> arrived;
  int frames = 120;  // frames watched once it has arrived
};

std::function<void(Application&)> Lua(const std::string& script) {
  return [script](Application&) { GetScriptRunner().DoString(script); };
}

std::function<bool()> At(const std::string& layer) {
  return [layer] { return CurrentLayer() == layer; };
}

// Goes along the stretches from inside the main loop and gathers the frame log's lines of
// each; prints them when the road is done.
class RoadBench {
 public:
  explicit RoadBench(std::vector<Stretch> road) : road_(std::move(road)) {}

  void OnSlowFrame(const std::string& line) {
    if (watching_) report_.push_back("    " + line);
  }

  void OnFrame(Application& app) {
    const Clock::time_point now = Clock::now();
    const double cpu = ProcessCpuMilliseconds();
    if (watching_) {
      const double ms = std::chrono::duration<double, std::milli>(now - lastFrame_).count();
      if (ms > longest_) longest_ = ms;
      ++frames_;
      if (ms > kSlowFrameMs) ++slow_;
      if (ms > kSlowFrameMs && cpu - lastCpu_ > kSlowFrameMs) ++busy_;
    }
    lastFrame_ = now;
    lastCpu_ = cpu;
    NotePeak();
    if (at_ >= road_.size()) return;
    Stretch& stretch = road_[at_];
    if (now - enteredAt_ > std::chrono::seconds(300)) {
      report_.push_back(std::string(stretch.name) + " not reached (current layer \"" +
                        CurrentLayer() + "\")");
      Finish(app);
      return;
    }
    if (!arrived_) {
      if (!stretch.arrived()) {
        if (bubbles_.OnWaitingFrame(app)) ++enters_;
        return;
      }
      arrived_ = true;
      left_ = stretch.frames;
      return;
    }
    if (--left_ > 0) return;
    Summarise(stretch.name);
    if (++at_ >= road_.size()) {
      completed_ = true;
      Finish(app);
      return;
    }
    // From here on (click-to-start shown) every frame counts.
    watching_ = true;
    arrived_ = false;
    enteredAt_ = now;
    if (road_[at_].enter) road_[at_].enter(app);
  }

  // Whether every stretch was reached and watched.
  bool Completed() const { return completed_; }

  void Print() const {
    for (const std::string& line : report_) std::printf("%s\n", line.c_str());
    std::printf("the resident size's peak, %.1f MiB, came in \"%s\"; the lists held then:\n%s",
                peakRss_, peakStretch_.c_str(), peakHeld_.c_str());
    std::printf("frames over %.0f ms after click-to-start: %d of %ld (%d busy); longest %.1f ms\n",
                kSlowFrameMs, totalSlow_, totalFrames_, totalBusy_, totalLongest_);
    std::fflush(stdout);
  }

 private:
  void Summarise(const char* name) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-32s %5ld frames, %2d over %.0f ms (%2d busy), longest %6.1f ms; peak %6.1f MiB, "
                  "now %6.1f MiB",
                  name, frames_, slow_, kSlowFrameMs, busy_, longest_, StatusMiB("VmHWM:"),
                  StatusMiB("VmRSS:"));
    std::string summary = line;
    if (enters_ > 0)
      summary += "; Enter pressed " + std::to_string(enters_) + " times on the fairy's bubbles";
    enters_ = 0;
    // The stretch's line before its slow frames.
    report_.insert(report_.begin() + long(stretchStart_), summary);
    stretchStart_ = report_.size();
    totalSlow_ += slow_;
    totalBusy_ += busy_;
    totalFrames_ += frames_;
    if (longest_ > totalLongest_) totalLongest_ = longest_;
    frames_ = 0;
    slow_ = busy_ = 0;
    longest_ = 0;
  }

  // The resident size after each frame; the lists' holdings are listed again whenever it
  // grows by more than a MiB past its highest.
  void NotePeak() {
    const double rss = StatusMiB("VmRSS:");
    if (rss <= peakRss_ + 1.0) return;
    peakRss_ = rss;
    peakStretch_ = at_ < road_.size() ? road_[at_].name : "(after the road)";
    peakHeld_ = HeldByGroup();
  }

  void Finish(Application& app) {
    at_ = road_.size();
    app.Close();
  }

  std::vector<Stretch> road_;
  size_t at_ = 0;
  bool arrived_ = false, watching_ = false, completed_ = false;
  BubbleAnswerer bubbles_;
  int enters_ = 0;  // this stretch's
  int left_ = 0;
  Clock::time_point enteredAt_ = Clock::now(), lastFrame_ = Clock::now();
  long frames_ = 0, totalFrames_ = 0;
  int slow_ = 0, totalSlow_ = 0, busy_ = 0, totalBusy_ = 0;
  double lastCpu_ = 0;
  double longest_ = 0, totalLongest_ = 0;
  std::vector<std::string> report_;
  size_t stretchStart_ = 0;
  double peakRss_ = 0;
  std::string peakStretch_, peakHeld_;
};

const char* const kChoose = "ProfilesHandler(Message('Choose', 'press'))";
const char* const kStartGame = "MainMenuHandler(Message('StartGame', 'press'))";
const char* const kContinueSaved =
    "MainMenuHandler(Message('StartGame', 'press')) "
    "MainMenuConfirmHandler(Message('Continue', 'press'))";
const char* const kLeaveLevel =
    "GameHandler(Message('Menu', 'press')) MenuInGameHandler(Message('Leave', 'press'))";
const char* const kPresentationYes = "HintHandler(Message('Yes1', 'press'))";

std::vector<Stretch> Road() {
  return {
      {"click-to-start", nullptr, ClickToStartShown, 60},
      {"profiles", [](Application& app) { Click(app, 400, 300); }, At("Profiles")},
      {"title", Lua(kChoose), At("MainMenu")},
      {"book menu (fly-in)", Lua(kStartGame), At("BooksLayer")},
      {"match-3 level", Lua("BooksHandler(Message('1_LevelStart', 'press'))"), At("GameLayer")},
      {"in-game menu", Lua("GameHandler(Message('Menu', 'press'))"), At("MenuInGame"), 60},
      {"title (level left)", Lua("MenuInGameHandler(Message('Leave', 'press'))"), At("MainMenu")},
      // A level just begun is kept as the book menu's game.
      {"saved game (book menu)", Lua(kContinueSaved), At("BooksLayer")},
      {"match-3 level again", Lua("BooksHandler(Message('1_LevelStart', 'press'))"),
       At("GameLayer")},
      {"book menu (level won)", Lua("gameInfo:IncLevel() EnterBooksAfterLevel()"),
       At("BooksLayer"), 240},
      {"differences level", Lua("StartBonusLevel(0)"), DifferencesLevelPlaying, 240},
      {"title (differences left)",
       Lua("BonusLevelHandler(Message('1_BonusExit', 'press')) "
           "MenuInGameHandler(Message('Leave', 'press'))"),
       At("MainMenu")},
      {"saved differences level", Lua(kContinueSaved), DifferencesLevelPlaying, 180},
      {"title (differences left)",
       Lua("BonusLevelHandler(Message('1_BonusExit', 'press')) "
           "MenuInGameHandler(Message('Leave', 'press'))"),
       At("MainMenu")},
      {"book menu (new game, book 2)",
       Lua("gameInfo:setLevel(20) " + std::string(kStartGame) +
           " MainMenuConfirmHandler(Message('StartNewGame', 'press'))"),
       At("BooksLayer"), 180},
      {"cut-scene", Lua("BooksHandler(Message('1_LevelStart', 'press'))"), At("Mult"), 180},
      {"hidden-object level", Lua("MultHandler(Message('SkipScene'))"), At("ISpyLevel"), 180},
      {"title (hidden-object left)",
       Lua("ISpyLevelHandler(Message('1_ISpyMenu', 'press')) "
           "MenuInGameHandler(Message('Leave', 'press'))"),
       At("MainMenu")},
      {"presentation", Lua("StartPresentation()"), At("Presentation"), 60},
      {"title (after the presentation)", Lua(kPresentationYes), At("MainMenu")},
  };
}

std::vector<Stretch> MemoryRoad() {
  return {
      {"click-to-start", nullptr, ClickToStartShown, 60},
      {"title", [](Application& app) { Click(app, 400, 300); }, At("MainMenu")},
      {"book menu (fly-in)", Lua(kStartGame), At("BooksLayer")},
      {"match-3 level", Lua("BooksHandler(Message('1_LevelStart', 'press'))"), At("GameLayer")},
      {"title (level left)", Lua(kLeaveLevel), At("MainMenu")},
      {"book menu (new game)",
       Lua(std::string(kStartGame) + " MainMenuConfirmHandler(Message('StartNewGame', 'press'))"),
       At("BooksLayer")},
      {"title (from the book menu)", Lua("BooksHandler(Message('1_BackToMenu', 'press'))"),
       At("MainMenu")},
      {"presentation", Lua("StartPresentation()"), At("Presentation"), 60},
      {"title (after the presentation)", Lua(kPresentationYes), At("MainMenu")},
  };
}

// A player at the first chapter's last match-3 level with its book's hidden-object level
// done and the tips off; active (the memory road's returning player) or not (the road's
// profile screen). The store's settings are the benchmarks' own.
void WritePlayer(const std::string& folder, bool memoryRoad) {
  std::ofstream(folder + "/GameInfo.xml")
      << "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n<root>"
      << kStoreSettings << "<Players>"
         "<Player name=\"Bench\" ignoreShowedHints=\"false\" highScoresId=\"10\">"
         "<DataElem name=\"HintsEnabled\" type=\"bool\" value=\"0\" />"
         "<DataElem name=\"Level\" type=\"int\" value=\"3\" />"
         "<DataElem name=\"CompleteISpyLevels\" type=\"int\" value=\"1\" />"
         "</Player></Players><ActivePlayer name=\""
      << (memoryRoad ? "Bench" : "") << "\" /></root>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::printf("bench_road: no display (run it under xvfb-run)\n");
    return 0;
  }
  const std::string roadName = argc > 1 ? argv[1] : "road";
  const bool memoryRoad = roadName == "memory";
  const std::string game = argc > 2 ? argv[2] : GLIMMER_GAME_DIR;
  char pattern[] = "/tmp/glimmer_road_XXXXXX";
  const std::string root = mkdtemp(pattern);
  const std::string folder = root + "/game";
  if (std::system(("cp -r '" + game + "' '" + folder + "'").c_str()) != 0) return 1;
  // No branding pictures, data in the game folder, the usual frame-rate limit.
  std::ofstream(folder + "/settings.ini")
      << "path=.\nversion=1\nsplashes=0\njpegpairs=0\nshareddata=0\n";
  WritePlayer(folder, memoryRoad);
  if (chdir(folder.c_str()) != 0) return 1;
  setenv("GLIMMERWOOD_UNATTENDED", "1", 1);
  // The single-instance lock lives in the data home: a game running elsewhere on the
  // machine must not end this one at once.
  setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);

  std::printf("bench_road: the %s road, frames over %.0f ms after click-to-start\n",
              roadName.c_str(), kSlowFrameMs);
  RoadBench bench(memoryRoad ? MemoryRoad() : Road());
  FrameLog::Get().Enable(kSlowFrameMs, [&bench](const std::string& line) { bench.OnSlowFrame(line); });
  Application::SetFrameObserver([&bench](Application& app) { bench.OnFrame(app); });
  const int result = GlimmerwoodMain();
  Application::SetFrameObserver(nullptr);
  FrameLog::Get().Disable();
  bench.Print();
  std::printf("peak memory of the program: %.1f MiB\n", StatusMiB("VmHWM:"));
  std::system(("rm -rf '" + root + "'").c_str());
  if (result != 0) return result;
  if (!bench.Completed()) {
    std::printf("bench_road: the road stopped short\n");
    return 1;
  }
  return 0;
}

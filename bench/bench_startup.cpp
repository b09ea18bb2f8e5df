// Start-up time of the real program and its peak memory: seconds from the start of the
// process to the first frame of the load screen and to the click-to-start picture (the
// moments the program notes in its log), the time "start.lua" takes to load the start
// screens (the load screen's own fade-in left out), the loaders that take longest, the load
// bar's steps (the count "loadScreenCalls" of data/GameInfo.xml should hold) and the peak
// resident size while it runs; then, for a returning player, the peak resident size
// after the title screen and the whole presentation of the play modes (which draws every
// kind of screen), and the memory of a match-3 level reached from click-to-start. Runs
// from a copy of the built game folder, with and without the branding pictures, in the
// display given by DISPLAY (under Xvfb: xvfb-run -a ./bench/bench_startup). Another build
// can be measured the same way: bench_startup <program> <game folder>; given a second
// build (bench_startup <program> <game folder> <other program> <other game folder>), the
// start-ups of both alternate and their medians are printed side by side.
//
// Private memory is the program's pages no other process maps (Private_Clean +
// Private_Dirty): it counts the shared libraries' pages that no other running process has
// touched as well, so it swings with what else runs; the written part (Private_Dirty) is
// the program's own.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "ProgramDriving.h"
#include "kernel/ScriptRunner.h"

#ifndef GLIMMER_GAME_DIR
#define GLIMMER_GAME_DIR ""
#endif
#ifndef GLIMMER_BINARY_DIR
#define GLIMMER_BINARY_DIR "."
#endif

// The program's own entry point, built into this benchmark under another name (the match-3
// level's memory is measured in a child process that runs it).
int GlimmerwoodMain();

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Peak resident set of a running process in KiB (VmHWM), or -1.
long PeakMemoryKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// What the peak is made of at one moment, in KiB (-1 when unknown): resident, private
// (Private_Clean + Private_Dirty) and written (Private_Dirty). Private_Clean counts library
// pages no other running process maps, so it swings with what else runs; the written part
// is the program's own.
struct MemoryKiB {
  long resident = -1, privateTotal = -1, written = -1;
};
MemoryKiB MemoryAt(const std::string& process) {
  std::ifstream rollup("/proc/" + process + "/smaps_rollup");
  MemoryKiB sizes;
  std::string line;
  while (std::getline(rollup, line)) {
    const long kib = std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
    if (line.rfind("Rss:", 0) == 0) sizes.resident = kib;
    if (line.rfind("Private_", 0) == 0) sizes.privateTotal = std::max(0L, sizes.privateTotal) + kib;
    if (line.rfind("Private_Dirty:", 0) == 0) sizes.written = kib;
  }
  return sizes;
}

// The resource lists the log timed ("<file> time = <seconds>"), longest first.
std::vector<std::pair<double, std::string>> TimedLoaders(const std::string& log) {
  std::vector<std::pair<double, std::string>> loaders;
  const std::string mark = " time = ";
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    size_t begin = log.rfind('>', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    std::string name = log.substr(begin, at - begin);
    if (name.rfind("Loading ", 0) == 0) name.erase(0, 8);
    loaders.emplace_back(std::strtod(log.c_str() + at + mark.size(), nullptr), name);
  }
  std::sort(loaders.rbegin(), loaders.rend());
  return loaders;
}

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

void Click(const std::string& window, int x, int y) {
  std::system(("timeout 5 xdotool mousemove --window " + window + " " + std::to_string(x) +
               " " + std::to_string(y) + " sleep 0.15 mousedown 1 sleep 0.1 mouseup 1 2>/dev/null")
                  .c_str());
}

// The number after mark in text, or -1.
long NumberAfter(const std::string& text, const std::string& mark) {
  const size_t at = text.find(mark);
  return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + mark.size(), nullptr, 10);
}

// The seconds the program's main thread has run and has waited for a processor so far
// (/proc/<pid>/schedstat), or -1.
std::pair<double, double> MainThreadSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  double ran = -1, waited = -1;
  if (!(stat >> ran >> waited)) return {-1.0, -1.0};
  return {ran / 1e9, waited / 1e9};
}

// Forks a child that runs unattended in the game folder, with a data folder of its own and
// its standard output into stdoutPath; answers as fork does.
pid_t ForkGameChild(const std::string& folder, const std::string& stdoutPath) {
  std::fflush(stdout);  // the child must not print what this process has buffered
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    if (!freopen(stdoutPath.c_str(), "w", stdout)) _exit(127);
    setenv("GLIMMERWOOD_UNATTENDED", "1", 1);
    // A private data home: the single-instance lock of a game running elsewhere is not ours.
    setenv("XDG_DATA_HOME", (folder + "/xdg").c_str(), 1);
  }
  return pid;
}

struct Result {
  double loadScreen = -1, loading = -1, loaded = -1, clickToStart = -1;
  // The main thread's time on a processor and waiting for one while the start screens
  // load: on a loaded machine the wall-clock time above is mostly the waiting.
  std::pair<double, double> threadAtLoading{-1, -1}, threadAtLoaded{-1, -1};
  double LoadingSeconds() const { return loaded >= 0 && loading >= 0 ? loaded - loading : -1.0; }
  double LoadingRan() const {
    return threadAtLoaded.first >= 0 && threadAtLoading.first >= 0
               ? threadAtLoaded.first - threadAtLoading.first
               : -1.0;
  }
  double LoadingWaited() const {
    return threadAtLoaded.second >= 0 && threadAtLoading.second >= 0
               ? threadAtLoaded.second - threadAtLoading.second
               : -1.0;
  }
  long peakKiB = -1;
  // At click-to-start (after a second of it).
  MemoryKiB atClickToStart;
  std::vector<std::pair<double, std::string>> loaders;
  // The load bar's steps: all of them and those while loading (the rest are the bar's
  // last stretch, one a frame), and what the game folder's GameInfo.xml expected.
  long steps = -1, stepsWhileLoading = -1, stepsExpected = -1;
};

Result Measure(const std::string& program, const std::string& folder, int splashes) {
  std::ofstream(folder + "/settings.ini")
      << "path=.\nversion=1\nsplashes=" << splashes << "\njpegpairs=0\nshareddata=0\n";
  std::remove((folder + "/Log/log.htm").c_str());
  Result result;
  result.stepsExpected = NumberAfter(ReadText(folder + "/GameInfo.xml"), "loadScreenCalls=\"");
  const auto start = Clock::now();
  pid_t pid = ForkGameChild(folder, "/dev/null");
  if (pid == 0) {
    execl(program.c_str(), "glimmerwood", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = start + std::chrono::seconds(120);
  while (Clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0) {
    const std::string log = ReadText(folder + "/Log/log.htm");
    const double now = std::chrono::duration<double>(Clock::now() - start).count();
    auto note = [&](double& at, const char* line) {
      if (at < 0 && log.find(line) != std::string::npos) at = now;
    };
    note(result.loadScreen, "Load screen shown");
    const std::pair<double, double> thread = MainThreadSeconds(pid);
    if (result.loading < 0) result.threadAtLoading = thread;
    note(result.loading, "Loading the start screens");
    if (result.loaded < 0) result.threadAtLoaded = thread;
    note(result.loaded, "Start screens loaded");
    if (log.find("Click-to-start shown") != std::string::npos) {
      result.clickToStart = now;
      std::this_thread::sleep_for(std::chrono::seconds(1));  // a few frames of it
      break;
    }
    result.peakKiB = PeakMemoryKiB(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const long peak = PeakMemoryKiB(pid);
  if (peak > 0) result.peakKiB = peak;
  result.atClickToStart = MemoryAt(std::to_string(pid));
  const std::string log = ReadText(folder + "/Log/log.htm");
  result.loaders = TimedLoaders(log);
  result.steps = NumberAfter(log, "Load screen steps: ");
  result.stepsWhileLoading = NumberAfter(log, "Load screen steps: " + std::to_string(result.steps) + " (");
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return result;
}

// Settings without splashes and a player "Bench" at `level` with `ispyLevels` hidden-object
// levels done, hints off: the game in `folder` starts straight at click-to-start. The store's
// settings are the benchmarks' own.
void WriteReturningPlayer(const std::string& folder, int level, int ispyLevels) {
  std::ofstream(folder + "/settings.ini")
      << "path=.\nversion=1\nsplashes=0\njpegpairs=0\nshareddata=0\n";
  std::ofstream(folder + "/GameInfo.xml")
      << "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n<root>"
      << program_bench::kStoreSettings << "<Players>"
         "<Player name=\"Bench\" ignoreShowedHints=\"false\" highScoresId=\"10\">"
         "<DataElem name=\"HintsEnabled\" type=\"bool\" value=\"0\" />"
         "<DataElem name=\"Level\" type=\"int\" value=\"" << level << "\" />"
         "<DataElem name=\"CompleteISpyLevels\" type=\"int\" value=\"" << ispyLevels << "\" />"
         "</Player></Players><ActivePlayer name=\"Bench\" /></root>\n";
}

// A returning player: click-to-start, the title screen, the fairy's medallion, "Yes" and the
// whole presentation back to the title screen. Answers the peak resident size in KiB at
// the end (-1 when the show did not end in time) and the seconds the show took.
std::pair<long, double> MeasureShow(const std::string& program, const std::string& folder) {
  WriteReturningPlayer(folder, 34, 2);
  const std::string out = folder + "/bench_stdout.txt";
  std::remove(out.c_str());
  pid_t pid = ForkGameChild(folder, out);
  if (pid == 0) {
    execl(program.c_str(), "glimmerwood", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::pair<long, double> result{-1, -1.0};
  std::string window;
  Clock::time_point showStart;
  int stage = 0;  // 0 click-to-start, 1 medallion, 2 yes, 3 the show, 4 back at the title
  for (auto deadline = Clock::now() + std::chrono::seconds(240);
       Clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0 && stage < 4;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (window.empty()) {
      window = Capture("xdotool search --all --pid " + std::to_string(pid) + " 2>/dev/null");
      window = window.substr(0, window.find('\n'));
      continue;
    }
    std::system(("timeout 5 xdotool mousemove --window " + window + " 400 300 2>/dev/null").c_str());
    const std::string text = ReadText(out);
    if (stage == 0 && text.find("MainMenu ready") != std::string::npos) stage = 1;
    if (stage == 1 && text.find("Presentation: the fairy asks") != std::string::npos) stage = 2;
    if (stage == 2 && text.find("Presentation: FaerieYes") != std::string::npos) {
      stage = 3;
      showStart = Clock::now();
    }
    if (stage == 3 && text.find("Presentation: closed") != std::string::npos) {
      result.second = std::chrono::duration<double>(Clock::now() - showStart).count();
      stage = 4;
    }
    if (stage == 0 && text.find("Start screens loaded") != std::string::npos) Click(window, 400, 300);
    if (stage == 1) Click(window, 273, 564);
    if (stage == 2) Click(window, 453, 201);
  }
  if (stage == 4) {
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the title screen again
    result.first = PeakMemoryKiB(pid);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return result;
}

// A returning player at the first chapter's third level: click-to-start, the title screen,
// the book menu and its level, entered through the scripts' own handlers (what a press
// would call); the memory is read after two seconds of the level. Runs this build's
// program in a child process; answers sizes of -1 when the level was not reached.
MemoryKiB MeasureLevel(const std::string& folder) {
  WriteReturningPlayer(folder, 3, 1);
  const std::string out = folder + "/bench_level.txt";
  std::remove(out.c_str());
  pid_t pid = ForkGameChild(folder, "/dev/null");
  if (pid == 0) {
    int stage = 0, frames = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(180);
    Application::SetFrameObserver([&](Application& app) {
      using namespace program_bench;
      if (Clock::now() > deadline) app.Close();
      if (stage == 0 && ClickToStartShown()) {
        program_bench::Click(app, 400, 300);
        stage = 1;
      } else if (stage == 1 && CurrentLayer() == "MainMenu") {
        GetScriptRunner().DoString("MainMenuHandler(Message('StartGame', 'press'))");
        stage = 2;
      } else if (stage == 2 && CurrentLayer() == "BooksLayer") {
        GetScriptRunner().DoString("BooksHandler(Message('1_LevelStart', 'press'))");
        stage = 3;
      } else if (stage == 3 && CurrentLayer() == "GameLayer" && ++frames == 120) {
        const MemoryKiB sizes = MemoryAt("self");
        std::ofstream(out) << sizes.resident << " " << sizes.privateTotal << " " << sizes.written;
        app.Close();
      }
    });
    GlimmerwoodMain();
    _exit(0);
  }
  for (auto deadline = Clock::now() + std::chrono::seconds(200);
       Clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0;)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  MemoryKiB sizes;
  std::ifstream(out) >> sizes.resident >> sizes.privateTotal >> sizes.written;
  return sizes;
}

double Median(std::vector<double> values) {
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }),
               values.end());
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MiB(long kib) { return kib < 0 ? -1.0 : double(kib) / 1024.0; }

void PrintLoadAverage(const char* when) {
  double load[3] = {-1, -1, -1};
  getloadavg(load, 3);
  std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

// A build to measure: its program and a copy of its game folder (with the branding
// pictures beside it).
struct Build {
  std::string program, folder;
};

Build CopyBuild(const std::string& program, const std::string& game, const std::string& root) {
  std::system(("mkdir -p '" + root + "' && cp -r '" + game + "' '" + root + "/game' && cp -r '" +
               game + "/../screenbranding' '" + root + "/' 2>/dev/null").c_str());
  // The program starts in its game folder: its path must not depend on where this one runs.
  char* absolute = realpath(program.c_str(), nullptr);
  const std::string path = absolute ? absolute : program;
  std::free(absolute);
  return {path, root + "/game"};
}

void PrintStartUp(const char* title, const std::vector<Result>& runs) {
  std::vector<double> loading, ran, waited, clickToStart, loadScreen;
  for (const Result& r : runs) {
    loading.push_back(r.LoadingSeconds());
    ran.push_back(r.LoadingRan());
    waited.push_back(r.LoadingWaited());
    clickToStart.push_back(r.clickToStart);
    loadScreen.push_back(r.loadScreen);
  }
  std::printf("%s, median of %zu starts:\n", title, runs.size());
  std::printf("  first frame of the load screen: %8.3f s\n", Median(loadScreen));
  std::printf("  loading the start screens:      %8.3f s (each start:", Median(loading));
  for (double v : loading) std::printf(" %.3f", v);
  std::printf(")\n    of it the main thread ran     %8.3f s and waited for a processor %.3f s\n",
              Median(ran), Median(waited));
  std::printf("  click-to-start picture:         %8.3f s\n", Median(clickToStart));
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::printf("bench_startup: no display (run it under xvfb-run)\n");
    return 0;
  }
  char pattern[] = "/tmp/glimmer_bench_XXXXXX";
  const std::string root = mkdtemp(pattern);
  const Build build = CopyBuild(argc > 2 ? argv[1] : GLIMMER_BINARY_DIR "/glimmerwood",
                                argc > 2 ? argv[2] : GLIMMER_GAME_DIR, root + "/this");
  const bool sideBySide = argc > 4;
  const Build other = sideBySide ? CopyBuild(argv[3], argv[4], root + "/other") : Build();
  PrintLoadAverage("at the start");

  // Starts without branding pictures, the builds alternating.
  constexpr int kStarts = 5;
  std::vector<Result> starts, otherStarts;
  for (int i = 0; i < kStarts; ++i) {
    starts.push_back(Measure(build.program, build.folder, 0));
    if (sideBySide) otherStarts.push_back(Measure(other.program, other.folder, 0));
  }
  PrintStartUp("start-up with 0 branding pictures", starts);
  if (sideBySide) {
    PrintStartUp("the other build, the same starts", otherStarts);
    auto median = [](const std::vector<Result>& runs, double (Result::*of)() const) {
      std::vector<double> values;
      for (const Result& r : runs) values.push_back((r.*of)());
      return Median(values);
    };
    std::printf("  this build / the other: loading %.2f, the main thread's time on a processor %.2f\n",
                median(starts, &Result::LoadingSeconds) / median(otherStarts, &Result::LoadingSeconds),
                median(starts, &Result::LoadingRan) / median(otherStarts, &Result::LoadingRan));
  }
  const Result& r = starts.back();
  std::printf("  peak memory of the program:     %8.1f MiB\n", MiB(r.peakKiB));
  std::printf("  at click-to-start: resident %.1f MiB, private %.1f MiB (written %.1f MiB)\n",
              MiB(r.atClickToStart.resident), MiB(r.atClickToStart.privateTotal),
              MiB(r.atClickToStart.written));
  if (sideBySide) {
    const Result& o = otherStarts.back();
    std::printf("  the other build at click-to-start: resident %.1f MiB, private %.1f MiB "
                "(written %.1f MiB)\n",
                MiB(o.atClickToStart.resident), MiB(o.atClickToStart.privateTotal),
                MiB(o.atClickToStart.written));
  }
  std::printf("  slowest resource lists:\n");
  double lists = 0;
  for (const auto& loader : r.loaders) lists += loader.first;
  for (size_t i = 0; i < r.loaders.size() && i < 5; ++i)
    std::printf("    %-30s %8.3f s\n", r.loaders[i].second.c_str(), r.loaders[i].first);
  std::printf("    all resource lists             %8.3f s\n", lists);
  if (r.loaded >= 0 && r.loading >= 0)
    std::printf("    the rest (layers, the fairy's animations, effects) %8.3f s\n",
                r.loaded - r.loading - lists);
  std::printf("  load bar steps: %ld (%ld while loading, one a frame after it); "
              "GameInfo.xml expected %ld\n",
              r.steps, r.stepsWhileLoading, r.stepsExpected);

  const Result branded = Measure(build.program, build.folder, 3);
  std::printf("start-up with 3 branding pictures:\n");
  std::printf("  first frame of the load screen: %8.3f s\n", branded.loadScreen);
  std::printf("  loading the start screens:      %8.3f s\n", branded.LoadingSeconds());
  std::printf("  click-to-start picture:         %8.3f s\n", branded.clickToStart);
  std::printf("  peak memory of the program:     %8.1f MiB\n", MiB(branded.peakKiB));

  const MemoryKiB level = MeasureLevel(build.folder);
  std::printf("a match-3 level (this build's program, in this benchmark's process):\n");
  std::printf("  resident %.1f MiB, private %.1f MiB (written %.1f MiB)\n", MiB(level.resident),
              MiB(level.privateTotal), MiB(level.written));

  const std::pair<long, double> show = MeasureShow(build.program, build.folder);
  std::printf("title screen and the whole presentation of the play modes:\n");
  std::printf("  the presentation took:          %8.3f s\n", show.second);
  std::printf("  peak memory of the program:     %8.1f MiB\n", double(show.first) / 1024.0);
  PrintLoadAverage("at the end");
  std::system(("rm -rf '" + root + "'").c_str());
  return 0;
}

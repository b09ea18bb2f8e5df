// Start-up time of the real program and its peak memory: seconds from the start of the
// process to the first frame of the load screen and to the click-to-start picture (the
// moments the program notes in its log), the time "start.lua" takes to load the start
// screens (the load screen's own fade-in left out), and the peak resident size while it
// runs. Runs
// from a copy of the built game folder, with and without the branding pictures, in the
// display given by DISPLAY (under Xvfb: xvfb-run -a ./bench/bench_startup). Another build
// can be measured the same way: bench_startup <program> <game folder>.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#ifndef GLIMMER_GAME_DIR
#define GLIMMER_GAME_DIR ""
#endif
#ifndef GLIMMER_BINARY_DIR
#define GLIMMER_BINARY_DIR "."
#endif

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

struct Result {
  double loadScreen = -1, loading = -1, loaded = -1, clickToStart = -1;
  long peakKiB = -1;
};

Result Measure(const std::string& program, const std::string& folder, int splashes) {
  std::ofstream(folder + "/settings.ini")
      << "path=.\nversion=1\nsplashes=" << splashes << "\njpegpairs=0\nshareddata=0\n";
  std::remove((folder + "/Log/log.htm").c_str());
  Result result;
  std::fflush(stdout);  // the child must not print what this process has buffered
  const auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    setenv("GLIMMERWOOD_UNATTENDED", "1", 1);
    // A private data home: the single-instance lock of a game running elsewhere is not ours.
    setenv("XDG_DATA_HOME", (folder + "/xdg").c_str(), 1);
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
    note(result.loading, "Loading the start screens");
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
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::printf("bench_startup: no display (run it under xvfb-run)\n");
    return 0;
  }
  const std::string program = argc > 2 ? argv[1] : GLIMMER_BINARY_DIR "/glimmerwood";
  const std::string game = argc > 2 ? argv[2] : GLIMMER_GAME_DIR;
  char pattern[] = "/tmp/glimmer_bench_XXXXXX";
  const std::string root = mkdtemp(pattern);
  const std::string folder = root + "/game";
  std::system(("cp -r '" + game + "' '" + folder + "' && cp -r '" + game +
               "/../screenbranding' '" + root + "/' 2>/dev/null").c_str());

  for (int splashes : {0, 3}) {
    const Result r = Measure(program, folder, splashes);
    std::printf("start-up with %d branding pictures:\n", splashes);
    std::printf("  first frame of the load screen: %8.3f s\n", r.loadScreen);
    std::printf("  loading the start screens:      %8.3f s (from %.3f s to %.3f s)\n",
                r.loaded >= 0 && r.loading >= 0 ? r.loaded - r.loading : -1.0, r.loading,
                r.loaded);
    std::printf("  click-to-start picture:         %8.3f s\n", r.clickToStart);
    std::printf("  peak memory of the program:     %8.1f MiB\n", double(r.peakKiB) / 1024.0);
  }
  std::system(("rm -rf '" + root + "'").c_str());
  return 0;
}

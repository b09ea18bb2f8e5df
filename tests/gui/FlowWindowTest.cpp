// The flow screens in the real program and a real (virtual) X window: a cross-fade whose
// midpoint saves the store, a yes/no question in the fairy's bubble answered with the mouse,
// and the continue-game dialog, whose "Cancel" closes the program.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "support/RealProgramSupport.h"

namespace {

using real_program::WaitForExit;

using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// The built game folder with the flow screens' start script in place of the game's.
std::string MakeFlowGameFolder() {
  char pattern[] = "/tmp/glimmer_flow_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  const std::string game = GLIMMER_GAME_DIR;
  if (DIR* dir = opendir(game.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == ".." || name == "start.lua") continue;
      if (symlink((game + "/" + name).c_str(), (folder + "/" + name).c_str()) != 0) break;
    }
    closedir(dir);
  }
  std::string start;
  Files::ReadWholeFile(game + "/FlowScreens/start.lua", start);
  Files::WriteFileAtomically(folder + "/start.lua", start);
  return folder;
}

pid_t StartGame(const std::string& runFolder, const std::string& gameFolder,
                const std::string& output) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(runFolder.c_str()) != 0) _exit(127);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, 1);
    setenv("XDG_DATA_HOME", (gameFolder + "/xdg").c_str(), 1);
    setenv("GLIMMERWOOD_UNATTENDED", "1", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    execl(GLIMMER_BINARY_DIR "/glimmerwood", "glimmerwood", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}


// The program draws no frames while its window is inactive, and window tests running side
// by side take the focus from each other: every second of waiting gives it back.
void Focus(const std::string& window) {
  Shell("timeout 5 xdotool windowactivate --sync " + window + " >/dev/null 2>&1");
}

bool WaitForText(const std::string& path, const std::string& text, seconds limit,
                 const std::string& window) {
  int ticks = 0;
  for (auto deadline = Clock::now() + limit; Clock::now() < deadline; ++ticks) {
    std::string content;
    if (Files::ReadWholeFile(path, content) && content.find(text) != std::string::npos) return true;
    if (ticks % 10 == 9) Focus(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Ends the program when the test stops early.
struct GameProcess {
  pid_t pid;
  ~GameProcess() {
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
};

// A click at a point of the window (y down), after the pointer rested there.
void Click(const std::string& window, int x, int y) {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  Shell("xdotool mousemove --window " + window + " " + at + " sleep 0.3 mousedown 1 sleep 0.2 "
      "mouseup 1 sleep 0.2");
}

// Held while the test moves the one pointer of the display, so that window tests run side
// by side do not click into each other.
class DisplayPointerLock {
 public:
  DisplayPointerLock() : fd_(open("/tmp/glimmer_display_pointer.lock", O_RDWR | O_CREAT, 0644)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~DisplayPointerLock() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_;
};

TEST(FlowWindow, CrossFadeHintAnswerAndContinueDialog) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  DisplayPointerLock pointer;
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));
  ASSERT_TRUE(Files::FileExists(GLIMMER_GAME_DIR "/FlowScreens/Flow.xml"));

  const std::string folder = MakeFlowGameFolder();
  char pattern[] = "/tmp/glimmer_flow_run_XXXXXX";
  const std::string run = mkdtemp(pattern);
  ASSERT_TRUE(Files::WriteFileAtomically(
      run + "/settings.ini", "path=" + folder + "\nversion=1\nsplashes=0\njpeg=0\nshared=1\n"));
  const std::string output = run + "/stdout.txt";
  const std::string dataFolder = folder + "/xdg/Quillmoor Studios/Glimmerwood";
  pid_t game = StartGame(run, folder, output);
  GameProcess guard{game};

  std::string window;
  for (auto deadline = Clock::now() + seconds(60); window.empty() && Clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    window = Capture("xdotool search --all --pid " + std::to_string(game) +
                     " --name Vellowick 2>/dev/null | head -n 1");
    while (!window.empty() && (window.back() == '\n' || window.back() == '\r')) window.pop_back();
  }
  ASSERT_FALSE(window.empty()) << "no window appeared";
  Focus(window);

  // The setting changed at the black midpoint is in the saved store before the program ends.
  ASSERT_TRUE(WaitForText(output, "Flow: crossed", seconds(60), window));
  ASSERT_TRUE(WaitForText(output, "Flow: cross ended", seconds(20), window));
  std::string store;
  Files::ReadWholeFile(dataFolder + "/GameInfo.xml", store);
  EXPECT_NE(std::string::npos, store.find(R"(name="MusicVolume" type="int" value="33")"));

  // The bubble opens right of the fairy's head (her default place, 400 x 300), 200 wide:
  // "Yes" sits 149 right of it and 10 below, that is at window (569, 285).
  Focus(window);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the freeze time
  Click(window, 569, 285);
  EXPECT_TRUE(WaitForText(output, "Flow: answer Yes", seconds(20), window));
  EXPECT_TRUE(WaitForText(output, "Flow: continue dialog shown", seconds(20), window));

  // "Cancel" of the dialog: 116 below the centre of the screen.
  Focus(window);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Click(window, 400, 416);
  EXPECT_TRUE(WaitForText(output, "Flow: cancel", seconds(20), window));
  EXPECT_EQ(WaitForExit(game, seconds(30)), 0);
  std::string log;
  Files::ReadWholeFile(dataFolder + "/Log/log.htm", log);
  EXPECT_EQ(std::string::npos, log.find("LUA:")) << "a script failed";
  if (!HasFailure()) Shell("rm -rf '" + folder + "' '" + run + "'");
}

}  // namespace

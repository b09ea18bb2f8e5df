// Click-to-start on a busy machine, each game started a moment before its X server answers
// (the server still starting or restarting): each start must get its window and a click must
// lead on to the profile screen. With no server at all, or one without OpenGL 2.1, the
// program ends instead of running on where no click can reach it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with gtest's names.
#include "support/GameSession.h"

namespace {

using real_program::Capture;
using real_program::Game;
using real_program::Shell;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// A display number no server holds, from a range far above the usual ones.
int FreeDisplayNumber(int from) {
  for (int n = from; n < from + 500; ++n) {
    const std::string number = std::to_string(n);
    if (!Exists("/tmp/.X11-unix/X" + number) && !Exists("/tmp/.X" + number + "-lock")) return n;
  }
  return -1;
}

// An environment variable set while the object lives (for the programs started meanwhile).
class EnvironmentSet {
 public:
  EnvironmentSet(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvironmentSet() {
    if (old_.empty()) unsetenv(name_.c_str());
    else setenv(name_.c_str(), old_.c_str(), 1);
  }
  EnvironmentSet(const EnvironmentSet&) = delete;
  EnvironmentSet& operator=(const EnvironmentSet&) = delete;

 private:
  std::string name_, old_;
};

// Threads that keep the processor busy while they live.
class BusyThreads {
 public:
  explicit BusyThreads(unsigned count) {
    for (unsigned i = 0; i < count; ++i)
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyThreads() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// A short road: the load screen loads only what it and the profile screen need, and leads
// there.
const char* const kLeanStart = R"(GUI:LoadText("Texts.xml")
GUI:LoadLayers("Layers\\LoadScreen.xml")
Screen:pushLayer(GUI:getLayer("LoadScreen"))
LoadResource("EffectsResource.xml")
LoadParticles("Particles.xml")
LoadEffects("Effects.xml")
LoadEffects("LoadScreenEffects.xml")
LoadResource("Resources\\Common.xml")
LoadResource("Resources\\Screens.xml")
GUI:LoadLayers("Layers\\Menus.xml")
GUI:getLayer("LoadScreen"):getWidget("LoadScreen"):AcceptMessage(Message("SetMode", "0"))
function LoadScreenHandler(message)
  if message:is("Start") then CrossFadeTo("Profiles", "EnterProfiles", "ProfilesReady") end
end
)";

// One game at a time on a display of its own, whose server this lane starts and ends.
class Lane {
 public:
  explicit Lane(int display) : display_(":" + std::to_string(display)) {
    Files::WriteFileAtomically(game_.Folder() + "/start.lua", kLeanStart);
  }
  ~Lane() { Stop(); }

  // The game first, then (StartServer) its display's server.
  void StartGame() {
    std::remove((game_.Folder() + "/Log/log.htm").c_str());
    const EnvironmentSet named("DISPLAY", display_);
    pid_ = game_.Launch("stdout.txt");
    window_.clear();
    clicked_ = Clock::time_point();
    startedAt_ = Clock::now();
  }

  void StartServer() {
    server_ = fork();
    if (server_ == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // One step of the road; true once the profile screen showed.
  bool Step() {
    if (game_.Occurrences("Profiles shown") > 0) return true;
    if (window_.empty()) {
      // Without a window manager the window has the focus while the pointer is over it.
      Shell(X("mousemove 512 384"));
      window_ = Capture(X("search --all --pid " + std::to_string(pid_) + " --name '^Vellowick$'"));
      window_ = window_.substr(0, window_.find('\n'));
      if (!window_.empty())
        Shell(X("windowfocus " + window_));
      else  // click-to-start drawn without a window: nothing can ever lead on
        EXPECT_EQ(game_.LogText().find("Click-to-start shown"), std::string::npos)
            << "click-to-start without a window: " << Describe();
      return false;
    }
    if (game_.LogText().find("Click-to-start shown") == std::string::npos) return false;
    // A click, and another after a second while none led on; in the background, so that
    // the other lanes go on meanwhile.
    if (Clock::now() - clicked_ > seconds(1)) {
      clicked_ = Clock::now();
      Shell(X("mousemove --window " + window_ +
              " 400 300 sleep 0.15 mousedown 1 sleep 0.1 mouseup 1") + " &");
    }
    return false;
  }

  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  double Seconds() const {
    return std::chrono::duration<double>(Clock::now() - startedAt_).count();
  }

  std::string Describe() const {
    const std::string log = game_.LogText();
    return "display " + display_ + (window_.empty() ? ", no window" : ", window " + window_) +
           (log.find("Click-to-start shown") != std::string::npos ? ", click-to-start shown" : "") +
           " after " + std::to_string(Seconds()) + " s\n" + game_.Output();
  }

  void Stop() {
    for (pid_t* pid : {&pid_, &server_}) {
      if (*pid <= 0) continue;
      kill(*pid, *pid == pid_ ? SIGKILL : SIGTERM);
      waitpid(*pid, nullptr, 0);
      *pid = 0;
    }
  }

 private:
  // The shell line of an xdotool command on this lane's display.
  std::string X(const std::string& command) const {
    return "DISPLAY=" + display_ + " timeout 5 xdotool " + command + " 2>/dev/null";
  }

  std::string display_;
  Game game_;
  pid_t pid_ = 0, server_ = 0;
  std::string window_;
  Clock::time_point clicked_, startedAt_;
};

// Three starts side by side beside busy threads, each game started before its display
// answers (its server started 0.2, 0.6 and 1.2 s after it, within the few seconds a start
// waits for a display); every one must reach the profile screen through click-to-start.
TEST(ClickToStart, StartsBeforeTheDisplayAnswersEachClickThrough) {
  if (!Shell("command -v xdotool >/dev/null && command -v Xvfb >/dev/null"))
    GTEST_SKIP() << "no xdotool or Xvfb";
  const std::vector<milliseconds> serverDelays = {milliseconds(200), milliseconds(600),
                                                  milliseconds(1200)};
  const BusyThreads busy(2);
  std::vector<std::unique_ptr<Lane>> lanes;
  int number = 3000 + int(getpid() % 20000);
  for (size_t i = 0; i < serverDelays.size(); ++i) {
    number = FreeDisplayNumber(number + 1);
    ASSERT_GT(number, 0);
    lanes.push_back(std::make_unique<Lane>(number));
  }
  const auto started = Clock::now();
  for (auto& lane : lanes) lane->StartGame();
  for (size_t i = 0; i < lanes.size(); ++i) {
    std::this_thread::sleep_until(started + serverDelays[i]);
    lanes[i]->StartServer();
  }
  std::vector<bool> through(lanes.size(), false);
  for (auto deadline = Clock::now() + seconds(60);;) {
    bool all = true;
    for (size_t i = 0; i < lanes.size(); ++i) {
      Lane& lane = *lanes[i];
      if (!through[i]) through[i] = lane.Step();
      if (HasFailure()) return;
      ASSERT_TRUE(through[i] || lane.Running()) << "start " << i + 1 << " ended: " << lane.Describe();
      ASSERT_TRUE(through[i] || Clock::now() < deadline)
          << "start " << i + 1 << " never led on: " << lane.Describe();
      all = all && through[i];
    }
    if (all) break;
    std::this_thread::sleep_for(milliseconds(200));
  }
}

// With no X server to be had the program ends by itself, drawing nowhere.
TEST(ClickToStart, WithoutADisplayTheProgramEnds) {
  const int number = FreeDisplayNumber(3000 + int(getpid() % 20000));
  ASSERT_GT(number, 0);
  Game game;
  {
    const EnvironmentSet named("DISPLAY", ":" + std::to_string(number));
    game.Start();
  }
  EXPECT_NE(game.WaitForExit(seconds(30)), -1) << "still running after 30 s\n" << game.Output();
  EXPECT_EQ(game.LogText().find("Click-to-start shown"), std::string::npos);
}

// A display that offers an OpenGL older than 2.1 can hold no window the game draws in: the
// program says so and ends with a failure's status, as without a display.
TEST(ClickToStart, WithoutOpenGl21TheProgramSaysSoAndFails) {
  Game game;
  {
    const EnvironmentSet older("MESA_GL_VERSION_OVERRIDE", "2.0");
    game.Start();
  }
  EXPECT_EQ(game.WaitForExit(seconds(30)), 1) << game.Output();
  const std::string log = game.LogText();
  EXPECT_NE(log.find("OpenGL Version : </B></Font><Font Size = 1 Color = Black Face = Verdana>"
                     "Required OpenGL 2.1 or latest"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Application start!"), std::string::npos);
}

}  // namespace

// Click-to-start on a busy machine, each game started a moment before its X server answers
// (the server still starting or restarting): each start must get its window and a click must
// lead on to the profile screen. With no server at all, or one without OpenGL 2.1, the
// program ends instead of running on where no click can reach it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
  return lstat(path.c_str(), &info) == 0;
}

std::string DisplaySocket(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

// A display number no server holds, from a range far above the usual ones, kept so while the
// object lives: its lock file names this process as a server's lock file names the server, so
// that a server starting meanwhile (another test's) takes another number.
class ReservedDisplay {
 public:
  explicit ReservedDisplay(int from) {
    for (int n = from; n < from + 500 && number_ < 0; ++n) {
      if (Exists(DisplaySocket(n))) continue;
      const int fd = open(LockFile(n).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
      if (fd < 0) continue;
      char pid[16];
      const int length = std::snprintf(pid, sizeof pid, "%10d\n", int(getpid()));
      const bool written = write(fd, pid, size_t(length)) == length;
      close(fd);
      if (written) number_ = n;
      else unlink(LockFile(n).c_str());
    }
  }
  ~ReservedDisplay() {
    if (number_ >= 0) unlink(LockFile(number_).c_str());
  }
  ReservedDisplay(const ReservedDisplay&) = delete;
  ReservedDisplay& operator=(const ReservedDisplay&) = delete;

  // -1 when none could be had.
  int Number() const { return number_; }
  std::string Name() const { return ":" + std::to_string(number_); }

 private:
  static std::string LockFile(int number) { return "/tmp/.X" + std::to_string(number) + "-lock"; }

  int number_ = -1;
};

// An X server of its own display number, which it chooses; Socket() is "" until it listens.
class Server {
 public:
  Server() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    notices_ = fds[0];
  }
  ~Server() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (notices_ >= 0) close(notices_);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Waits until the server listens (it writes its display number then); false when it ended
  // first or the limit passed.
  bool WaitUntilListening(std::chrono::seconds limit) {
    if (pid_ <= 0 || notices_ < 0) return false;
    pollfd ready{notices_, POLLIN, 0};
    char number[32] = {};
    if (poll(&ready, 1, int(std::chrono::milliseconds(limit).count())) != 1 ||
        read(notices_, number, sizeof number - 1) <= 0)
      return false;
    socket_ = DisplaySocket(std::atoi(number));
    return true;
  }
  const std::string& Socket() const { return socket_; }

 private:
  pid_t pid_ = -1;
  int notices_ = -1;  // the pipe the server writes its display number to (kept open)
  std::string socket_;
};

// A display that answers only from a given attempt of its client on, as a server still
// starting or restarting does: until then a socket in the display's place takes each
// connection and closes it unanswered; after that many attempts the display's socket leads
// to a running server. Counting the client's attempts, not time, makes every game wait
// through its failed attempts however busy the machine is. A thread of its own serves the
// socket, so that the test's slower steps (a search for a window) never hold an attempt up.
class LateDisplay {
 public:
  LateDisplay(int number, std::string serverSocket, int refusals)
      : path_(DisplaySocket(number)), serverSocket_(std::move(serverSocket)), refusals_(refusals) {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    if (listener_ < 0) return;
    const bool bound = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!bound || listen(listener_, 8) != 0) {
      if (bound) unlink(path_.c_str());
      close(listener_);
      listener_ = -1;
      return;
    }
    made_ = true;
    thread_ = std::thread([this] { Serve(); });
  }
  ~LateDisplay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    if (made_) unlink(path_.c_str());
  }
  LateDisplay(const LateDisplay&) = delete;
  LateDisplay& operator=(const LateDisplay&) = delete;

  bool Placed() const { return made_; }
  // The client's attempts so far that found no server.
  int Refused() const { return refused_; }
  // True once the display leads to the server.
  bool Answers() const { return answers_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd ready{listener_, POLLIN, 0};
      if (poll(&ready, 1, 100) != 1) continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      // The client's request is read first: closed before the client has written, its write
      // would end it by SIGPIPE.
      pollfd request{client, POLLIN, 0};
      char bytes[256];
      if (poll(&request, 1, 10000) == 1) (void)!read(client, bytes, sizeof bytes);
      close(client);
      if (++refused_ < refusals_) continue;
      // From now on the display answers.
      close(listener_);
      listener_ = -1;
      unlink(path_.c_str());
      made_ = symlink(serverSocket_.c_str(), path_.c_str()) == 0;
      answers_ = made_.load();
      return;
    }
  }

  const std::string path_, serverSocket_;
  const int refusals_;
  int listener_ = -1;
  std::atomic<bool> made_{false}, answers_{false}, stop_{false};
  std::atomic<int> refused_{0};
  std::thread thread_;
};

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

// One game on a display of its own, whose server this lane starts and ends.
class Lane {
 public:
  explicit Lane(int fromDisplay) : display_(fromDisplay) {
    Files::WriteFileAtomically(game_.Folder() + "/start.lua", kLeanStart);
  }
  ~Lane() { Stop(); }

  // The display's server, listening on a number of its own (a server starting on a busy
  // machine takes seconds, and the start may not wait that long); "" or why not.
  std::string StartServer() {
    if (display_.Number() < 0) return "no free display number";
    if (!server_.WaitUntilListening(seconds(60))) return "the X server did not start";
    return "";
  }

  // The game, on a display that fails its first attempts and then answers.
  std::string StartGame(int failedAttempts) {
    late_ = std::make_unique<LateDisplay>(display_.Number(), server_.Socket(), failedAttempts);
    if (!late_->Placed()) return "no socket in the display's place";
    const EnvironmentSet named("DISPLAY", display_.Name());
    pid_ = game_.Launch("stdout.txt");
    startedAt_ = Clock::now();
    return "";
  }

  // One step of the road; true once the profile screen showed.
  bool Step() {
    if (game_.Occurrences("Profiles shown") > 0) return true;
    // Nothing but the game may reach the display before it answers: each connection there
    // counts as one of the game's failed attempts.
    if (!late_->Answers()) return false;
    if (window_.empty()) {
      // Without a window manager the window has the focus while the pointer is over it.
      Shell(X("mousemove 512 384"));
      window_ = Capture(X("search --all --pid " + std::to_string(pid_) + " --name '^Vellowick$'"));
      window_ = window_.substr(0, window_.find('\n'));
      if (!window_.empty()) Shell(X("windowfocus " + window_));
      // Click-to-start drawn without a window would lead nowhere: the deadline tells.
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

  bool Running() const {
    if (pid_ <= 0 || ended_ >= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    ended_ = status;
    return false;
  }
  int FailedAttempts() const { return late_ ? late_->Refused() : 0; }

  std::string Describe() const {
    const std::string log = game_.LogText();
    const double seconds = std::chrono::duration<double>(Clock::now() - startedAt_).count();
    std::string end;
    if (ended_ >= 0)
      end = WIFSIGNALED(ended_) ? ", ended by signal " + std::to_string(WTERMSIG(ended_))
                                : ", ended with status " + std::to_string(WEXITSTATUS(ended_));
    return "display " + display_.Name() + " after " + std::to_string(FailedAttempts()) +
           " failed attempts" + end + (window_.empty() ? ", no window" : ", window " + window_) +
           (log.find("Click-to-start shown") != std::string::npos ? ", click-to-start shown" : "") +
           " after " + std::to_string(seconds) + " s\n" + game_.Output() + "\n" +
           log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  }

  void Stop() {
    if (pid_ > 0 && ended_ < 0) {  // one that ended has been waited for
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = 0;
    }
  }

 private:
  // The shell line of an xdotool command on this lane's display.
  std::string X(const std::string& command) const {
    return "DISPLAY=" + display_.Name() + " timeout 5 xdotool " + command + " 2>/dev/null";
  }

  ReservedDisplay display_;
  Server server_;
  std::unique_ptr<LateDisplay> late_;
  Game game_;
  pid_t pid_ = 0;
  mutable int ended_ = -1;  // the game's wait status once it ended
  std::string window_;
  Clock::time_point clicked_, startedAt_;
};

// Three starts side by side beside busy threads, each game started before its display
// answers: the display fails its first 1, 3 and 6 attempts (about 0.2, 0.6 and 1.2 s of the
// few seconds a start waits for a display) and then answers; every one must reach the
// profile screen through click-to-start.
TEST(ClickToStart, StartsBeforeTheDisplayAnswersEachClickThrough) {
  if (!Shell("command -v xdotool >/dev/null && command -v Xvfb >/dev/null"))
    GTEST_SKIP() << "no xdotool or Xvfb";
  const std::vector<int> failedAttempts = {1, 3, 6};
  const BusyThreads busy(2);
  std::vector<std::unique_ptr<Lane>> lanes;
  for (size_t i = 0; i < failedAttempts.size(); ++i)
    lanes.push_back(std::make_unique<Lane>(3000 + int(getpid() % 20000) + 50 * int(i)));
  for (size_t i = 0; i < lanes.size(); ++i) {
    const std::string failed = lanes[i]->StartServer();
    ASSERT_EQ(failed, "") << "start " << i + 1;
  }
  for (size_t i = 0; i < lanes.size(); ++i) {
    const std::string failed = lanes[i]->StartGame(failedAttempts[i]);
    ASSERT_EQ(failed, "") << "start " << i + 1;
  }
  std::vector<bool> through(lanes.size(), false);
  for (auto deadline = Clock::now() + seconds(120);;) {
    bool all = true;
    for (size_t i = 0; i < lanes.size(); ++i) {
      Lane& lane = *lanes[i];
      if (!through[i]) through[i] = lane.Step();
      ASSERT_TRUE(through[i] || lane.Running())
          << "start " << i + 1 << " ended: " << lane.Describe();
      ASSERT_TRUE(through[i] || Clock::now() < deadline)
          << "start " << i + 1 << " never led on: " << lane.Describe();
      all = all && through[i];
    }
    if (all) break;
    std::this_thread::sleep_for(milliseconds(200));
  }
  // Each window came after the failed attempts (only then did the display lead to a server).
  for (size_t i = 0; i < lanes.size(); ++i)
    EXPECT_EQ(lanes[i]->FailedAttempts(), failedAttempts[i]) << "start " << i + 1;
}

// With no X server to be had the program ends by itself, drawing nowhere, and says why. The
// wait only guards a hang: the start gives a display a few seconds.
TEST(ClickToStart, WithoutADisplayTheProgramEnds) {
  const ReservedDisplay display(3000 + int(getpid() % 20000));
  ASSERT_GE(display.Number(), 0);
  Game game;
  {
    const EnvironmentSet named("DISPLAY", display.Name());
    game.Start();
  }
  EXPECT_EQ(game.WaitForExit(seconds(120)), 1) << game.Output() << game.LogText();
  EXPECT_NE(game.LogText().find("Can't open the display \"" + display.Name() + "\""),
            std::string::npos)
      << game.LogText();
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
  EXPECT_EQ(game.WaitForExit(seconds(120)), 1) << game.Output();
  const std::string log = game.LogText();
  EXPECT_NE(log.find("OpenGL Version : </B></Font><Font Size = 1 Color = Black Face = Verdana>"
                     "Required OpenGL 2.1 or latest"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Application start!"), std::string::npos);
}

}  // namespace

#pragma once
// Support for the tests that start the real program: shell commands, an X server of the
// test's own, the wait for the program to end (and its end on every way out of a test) and
// the window's pixels.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace real_program {

// A command's standard output.
inline std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

inline bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// Fills folder with the built game folder for one run, but for its "start.lua": the files
// copied and the folders linked. A save follows a link to its target, so a file the run
// writes (a level file, the animations) must be the run's own, or the built game would
// change under the other tests.
inline void MirrorGameFolder(const std::string& game, const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(game, error)) {
    const fs::path name = entry.path().filename();
    if (name == "start.lua") continue;
    if (entry.is_regular_file(error)) fs::copy_file(entry.path(), folder / name, error);
    else fs::create_symlink(entry.path(), folder / name, error);
  }
}

// Gives the window the keyboard focus and keeps the pointer over it (without a window
// manager an inactive window draws nothing). A window found by its title may not be mapped
// yet, and focusing an unmapped window fails, so this retries until the focus is there;
// false when it never was.
inline bool FocusWindow(const std::string& window, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    Shell("timeout 5 xdotool mousemove --window " + window + " 20 20 2>/dev/null");
    Shell("timeout 5 xdotool windowfocus --sync " + window + " 2>/dev/null");
    std::string focused = Capture("timeout 5 xdotool getwindowfocus 2>/dev/null");
    while (!focused.empty() && (focused.back() == '\n' || focused.back() == '\r')) focused.pop_back();
    if (focused == window) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

// An X server of this test's own, so that the pointer, the keyboard and the focus are not
// shared with window tests running beside it; DISPLAY names it while the object lives. When
// no server can be started the display of the environment stays in use.
//
// The server writes its display number to a pipe when it listens, and again after every
// reset (when its last client leaves): the pipe stays open while the server lives, or that
// second write fails and ends the server under the program. It runs without resets anyway.
// The display number is chosen from the test's process number, far above the usual ones,
// so that servers starting beside it do not search the same numbers.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    for (int attempt = 0; attempt < 8 && pid_ <= 0; ++attempt) {
      const int number = 1000 + static_cast<int>((getpid() + attempt * 7919L) % 30000);
      if (Start(number)) setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    }
  }
  ~PrivateDisplay() {
    if (!old_.empty()) setenv("DISPLAY", old_.c_str(), 1);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (notices_ >= 0) close(notices_);
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

 private:
  // Starts a server on the display and waits until it listens; false when it could not
  // (the display is taken), with nothing left running.
  bool Start(int number) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      const std::string display = ":" + std::to_string(number);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
             "1024x768x24", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    char answer[32] = {};
    const bool listening = pid > 0 && poll(&ready, 1, 15000) == 1 &&
                           read(fds[0], answer, sizeof answer - 1) > 0;
    if (listening) {
      pid_ = pid;
      notices_ = fds[0];
      return true;
    }
    close(fds[0]);
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    return false;
  }

  std::string old_;
  pid_t pid_ = -1;
  int notices_ = -1;  // the pipe the server writes its display number to
};

// The exit status; -2 when the program did not exit normally, -1 when it did not end in
// time (it is killed then).
inline int WaitForExit(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// Ends the program on every way out of a test that started it (a failed assertion
// included): a program left running keeps the test runner's output and locks open.
class EndsOnExit {
 public:
  explicit EndsOnExit(pid_t pid) : pid_(pid) {}
  ~EndsOnExit() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  EndsOnExit(const EndsOnExit&) = delete;
  EndsOnExit& operator=(const EndsOnExit&) = delete;

 private:
  pid_t pid_;
};

// In a forked child: runs the program as an unattended test run with its player data under
// dataHome (no message boxes, no sound device, software drawing); never returns.
[[noreturn]] inline void ExecGame(const std::string& dataHome) {
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  setenv("GLIMMERWOOD_UNATTENDED", "1", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  execl(GLIMMER_BINARY_DIR "/glimmerwood", "glimmerwood", static_cast<char*>(nullptr));
  _exit(127);
}

// The program's window, by its process and title, else by its title alone (not every
// window system names the process of a window); 0 while there is none.
inline unsigned long FindGameWindow(pid_t pid) {
  std::string ids = Capture("xdotool search --all --pid " + std::to_string(pid) +
                            " --name Vellowick 2>/dev/null");
  if (ids.empty()) ids = Capture("xdotool search --name '^Vellowick$' 2>/dev/null");
  return std::strtoul(ids.c_str(), nullptr, 10);
}

// A window's pixels (0xRRGGBB, rows from the top) within a rectangle of its client area;
// empty when they cannot be read. libX11 is loaded at run time, as the program's window
// system loads it.
inline std::vector<unsigned long> GrabWindow(unsigned long window, int x, int y, int width,
                                             int height) {
  std::vector<unsigned long> pixels;
  void* library = dlopen("libX11.so.6", RTLD_NOW);
  if (!library) return pixels;
  auto openDisplay = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(library, "XOpenDisplay"));
  auto closeDisplay = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(library, "XCloseDisplay"));
  auto getImage = reinterpret_cast<decltype(&XGetImage)>(dlsym(library, "XGetImage"));
  if (!openDisplay || !closeDisplay || !getImage) return pixels;
  Display* display = openDisplay(nullptr);
  if (!display) return pixels;
  if (XImage* image = getImage(display, window, x, y, width, height, AllPlanes, ZPixmap)) {
    pixels.reserve(size_t(width) * height);
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        pixels.push_back(image->f.get_pixel(image, column, row) & 0xFFFFFF);
    image->f.destroy_image(image);
  }
  closeDisplay(display);
  return pixels;
}

inline std::vector<unsigned long> GrabWindow(const std::string& window, int x, int y, int width,
                                             int height) {
  return GrabWindow(std::strtoul(window.c_str(), nullptr, 10), x, y, width, height);
}

}  // namespace real_program

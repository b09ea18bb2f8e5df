#pragma once
// The real program started with a start script of its own, for the window tests of screens
// that begin from their own script: a private copy of the built game folder (links to its
// files, the script in place of "start.lua"), the program's printed lines, its window, the
// pointer and screenshots.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "platform/TempFolderTestSupport.h"
#include "support/RealProgramSupport.h"

namespace real_program {

// Held while a test moves the one pointer of the display, so that window tests running side
// by side on one display do not click into each other. The lock is the display's own: tests
// on X servers of their own (as ctest runs them) never wait for each other. Its file goes
// with its holder; a waiter that then holds a file no longer named tries again with a new one.
class DisplayPointerLock {
 public:
  DisplayPointerLock() : path_(LockFile()) {
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (fd_ < 0) return;
      struct stat held, named;
      if (flock(fd_, LOCK_EX) == 0 && fstat(fd_, &held) == 0 && stat(path_.c_str(), &named) == 0 &&
          held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return;
      close(fd_);
      fd_ = -1;
    }
  }
  ~DisplayPointerLock() {
    if (fd_ < 0) return;
    unlink(path_.c_str());  // while still held: no one can lock the file under this name
    close(fd_);
  }
  DisplayPointerLock(const DisplayPointerLock&) = delete;
  DisplayPointerLock& operator=(const DisplayPointerLock&) = delete;

 private:
  static std::string LockFile() {
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    for (char& c : display)
      if (c == '/') c = '_';
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/glimmer_display_pointer" + display + ".lock";
  }
  std::string path_;
  int fd_ = -1;
};

class ScriptedGame {
 public:
  // `script`: a file of the built game folder; `prelude`: lines run before it.
  explicit ScriptedGame(const std::string& script, const std::string& prelude = "") {
    folder_ = gameFolder_.Path();
    const std::string game = GLIMMER_GAME_DIR;
    MirrorGameFolder(game, folder_);
    std::string start;
    Files::ReadWholeFile(game + "/" + script, start);
    Files::WriteFileAtomically(folder_ + "/start.lua", prelude + start);
    run_ = runFolder_.Path();
    // The lowest frame-rate limit spares the processor for the scenarios running beside it.
    Files::WriteFileAtomically(
        run_ + "/settings.ini", "path=" + folder_ + "\nversion=1\nsplashes=0\njpeg=0\nshared=1\nfps=20\n");
    output_ = run_ + "/stdout.txt";
    dataFolder = folder_ + "/xdg/Quillmoor Studios/Glimmerwood";
  }
  // Ends the program on every way out of the test (a failed assertion included): a
  // program left running keeps the test runner's output and locks open. Its folders go after.
  ~ScriptedGame() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  ScriptedGame(const ScriptedGame&) = delete;
  ScriptedGame& operator=(const ScriptedGame&) = delete;

  // Starts the program and waits for its window (a minute at most).
  bool Start() {
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(run_.c_str()) != 0) _exit(127);
      int out = open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      ExecGame(folder_ + "/xdg");
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window_.empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      window_ = Capture("xdotool search --all --pid " + std::to_string(pid_) +
                        " --name Vellowick 2>/dev/null | head -n 1");
      // The process id is a property the window may not carry yet; on a display of its
      // own the title alone finds it.
      if (window_.empty())
        window_ = Capture("xdotool search --name '^Vellowick$' 2>/dev/null | head -n 1");
      while (!window_.empty() && (window_.back() == '\n' || window_.back() == '\r'))
        window_.pop_back();
    }
    if (!window_.empty()) Focus();
    return !window_.empty();
  }

  // The program draws no frames while its window is inactive, and window tests running
  // side by side take the focus from each other: every second of waiting gives it back.
  void Focus() { Shell("timeout 5 xdotool windowactivate --sync " + window_ + " >/dev/null 2>&1"); }

  // Waits until done answers true, giving the window its focus back every second.
  template <class Done>
  bool WaitUntil(Done done, std::chrono::seconds limit) {
    int ticks = 0;
    for (auto deadline = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < deadline; ++ticks) {
      if (done()) return true;
      if (ticks % 10 == 9) Focus();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
  }

  // Waits until the program has printed the text.
  bool WaitForLine(const std::string& text, std::chrono::seconds limit) {
    return WaitUntil([&] { return Output().find(text) != std::string::npos; }, limit);
  }

  // Waits until the program's HTML log has the text.
  bool WaitForLogLine(const std::string& text, std::chrono::seconds limit) {
    return WaitUntil([&] { return Log().find(text) != std::string::npos; }, limit);
  }

  // A click at a point of the window (y down), after the pointer rested there.
  void Click(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    Shell("xdotool mousemove --window " + window_ + " " + at +
          " sleep 0.3 mousedown 1 sleep 0.2 mouseup 1 sleep 0.2");
  }

  // A key pressed and released in the window ("Escape", "Return").
  void Key(const std::string& key) {
    Shell("xdotool key --window " + window_ + " " + key + " >/dev/null 2>&1");
  }

  // The window's picture as a PNG file.
  bool Screenshot(const std::string& file) {
    return Shell("import -window " + window_ + " '" + file + "' >/dev/null 2>&1");
  }

  std::string Output() const {
    std::string text;
    Files::ReadWholeFile(output_, text);
    return text;
  }
  std::string Log() const {
    std::string text;
    Files::ReadWholeFile(dataFolder + "/Log/log.htm", text);
    return text;
  }
  int WaitForExit(std::chrono::seconds limit) {
    const int status = real_program::WaitForExit(pid_, limit);
    pid_ = -1;
    return status;
  }
  const std::string& RunFolder() const { return run_; }
  // The window's X id, as xdotool writes it.
  const std::string& WindowId() const { return window_; }

  std::string dataFolder;

 private:
  temp_test::TempFolder gameFolder_{"game"}, runFolder_{"game_run"};
  std::string folder_, run_, output_, window_;
  pid_t pid_ = -1;
};

}  // namespace real_program

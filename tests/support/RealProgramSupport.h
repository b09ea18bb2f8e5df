#pragma once
// Support for the tests that start the real program: shell commands, an X server of the
// test's own and the wait for the program to end.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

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

// An X server of this test's own, so that the pointer, the keyboard and the focus are not
// shared with window tests running beside it; DISPLAY names it while the object lives. When
// no server can be started the display of the environment stays in use.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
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
             "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    char number[32] = {};
    if (pid_ > 0 && poll(&ready, 1, 15000) == 1 && read(fds[0], number, sizeof number - 1) > 0) {
      std::string name = ":" + std::string(number);
      name.erase(name.find_last_not_of("\r\n") + 1);
      setenv("DISPLAY", name.c_str(), 1);
    }
    close(fds[0]);
  }
  ~PrivateDisplay() {
    if (!old_.empty()) setenv("DISPLAY", old_.c_str(), 1);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

 private:
  std::string old_;
  pid_t pid_ = -1;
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

// The program's window, by its process and title, else by its title alone (not every
// window system names the process of a window); 0 while there is none.
inline unsigned long FindGameWindow(pid_t pid) {
  std::string ids = Capture("xdotool search --all --pid " + std::to_string(pid) +
                            " --name Vellowick 2>/dev/null");
  if (ids.empty()) ids = Capture("xdotool search --name '^Vellowick$' 2>/dev/null");
  return std::strtoul(ids.c_str(), nullptr, 10);
}

}  // namespace real_program

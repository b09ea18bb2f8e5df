#pragma once
// Runs a step in a child process of the test, for a step that hangs when it is faulty (an
// open that waits on a FIFO): a watchdog ends the child, and the test fails instead of
// hanging. The step's answer is the child's exit status.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test_support {

// The step's status, or -1 when the child did not end by itself.
inline int RunWatchedChild(const std::function<int()>& step, unsigned watchdogSeconds = 60) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(watchdogSeconds);
    _exit(step());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support

#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Files.h"

namespace Platform {

namespace {

// A second start signals the holder; the handler only raises a flag.
constexpr int kRaiseSignal = SIGUSR1;
volatile sig_atomic_t g_raiseRequested = 0;

void OnRaiseSignal(int) { g_raiseRequested = 1; }

// Before the process id is published: a signal must never find the default action
// (which would end the game).
void InstallRaiseHandler() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = &OnRaiseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(kRaiseSignal, &action, nullptr);
}

void WriteProcessId(int fd) {
  const std::string text = std::to_string(static_cast<long>(getpid())) + "\n";
  if (ftruncate(fd, 0) != 0) return;
  ssize_t written = pwrite(fd, text.data(), text.size(), 0);
  (void)written;  // without it a second start only ends, as it always did
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& lockFilePath) {
  Release();
  std::string path = Files::NormaliseSeparators(lockFilePath);
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) Files::CreateFolderPath(path.substr(0, slash));
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool busy = errno == EWOULDBLOCK;
    close(fd);
    return !busy;
  }
  fd_ = fd;
  InstallRaiseHandler();
  WriteProcessId(fd_);
  return true;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}

bool InstanceLock::NotifyHolder(const std::string& lockFilePath) {
  const std::string path = Files::NormaliseSeparators(lockFilePath);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[32] = {};
  const ssize_t got = read(fd, text, sizeof text - 1);
  // Only a file that is still locked names a live holder.
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  if (got <= 0 || !held) return false;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  if (end == text || pid <= 1) return false;
  return kill(static_cast<pid_t>(pid), kRaiseSignal) == 0;
}

bool TakeRaiseRequest() {
  if (!g_raiseRequested) return false;
  g_raiseRequested = 0;
  return true;
}

}  // namespace Platform

#pragma once
#include <string>

namespace Platform {

// The single-instance test: an exclusive lock on a file, held while the object lives (and
// dropped by the system if the process dies). A second instance fails to acquire it. The
// holder writes its process id into the file, so that a second start can ask it to bring
// its window to the front (NotifyHolder; the holder sees it through TakeRaiseRequest).
class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Creates the lock file's folder when needed. False when another process holds the lock;
  // true also when the file cannot be made at all (then nothing stops a second start).
  bool Acquire(const std::string& lockFilePath);
  void Release();
  bool Held() const { return fd_ >= 0; }

  // Asks the process named in the lock file, which holds the lock, to raise its window.
  // False when no such process could be told.
  static bool NotifyHolder(const std::string& lockFilePath);

 private:
  int fd_ = -1;
};

// Whether a second start asked this process to raise its window since the last call.
bool TakeRaiseRequest();

}  // namespace Platform

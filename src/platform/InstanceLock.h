#pragma once
#include <string>

namespace Platform {

// The single-instance test: an exclusive lock on a file, held while the object lives (and
// dropped by the system if the process dies). A second instance fails to acquire it.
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

 private:
  int fd_ = -1;
};

}  // namespace Platform

#pragma once
// Standard error of the test's own process, kept in a file while the object lives: for the
// reports that must reach it. The file lies in a folder the test owns (a TempFolder).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/Files.h"

namespace test_support {

class StandardErrorCapture {
 public:
  explicit StandardErrorCapture(const std::string& folder) : path_(folder + "/stderr.txt") {
    std::fflush(stderr);
    saved_ = dup(2);
    const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0) {
      dup2(file, 2);
      close(file);
    }
  }
  ~StandardErrorCapture() { Restore(); }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // What was written so far.
  std::string Text() const {
    std::fflush(stderr);
    std::string text;
    Files::ReadWholeFile(path_, text);
    return text;
  }

  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }

 private:
  std::string path_;
  int saved_ = -1;
};

}  // namespace test_support

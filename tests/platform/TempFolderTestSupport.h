#pragma once
// A temporary folder for a test's, fixture's or harness's files, owned by one object: made
// empty when the object is made, removed with everything in it when the object goes, on
// every way out of a test (a failed assertion returns early, the fixture still goes). Hold it
// in the fixture, or as a local of the test, never past the files' last use.
//
// It is made in $TMPDIR (else /tmp) as glimmer_<name>_<process>_XXXXXX; ctest gives every
// test a TMPDIR under the build folder, which a check after the tests finds empty
// (tests/support/temp_folders_left.sh reads the process number to tell a folder left
// behind from one a run beside it still uses). GLIMMER_KEEP_TEST_FOLDERS=1 keeps the folders
// for a look after a failure, and names them.
//
// Free of GoogleTest: the fuzz targets use it too. A folder that cannot be made throws,
// which fails the test that wanted it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace temp_test {

class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/glimmer_" + name + "_" +
                          std::to_string(getpid()) + "_XXXXXX";
    if (!mkdtemp(&pattern[0])) throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
  }
  ~TempFolder() { Remove(); }
  TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, std::string())) {}
  TempFolder& operator=(TempFolder&& other) noexcept {
    if (this != &other) {
      Remove();
      path_ = std::exchange(other.path_, std::string());
    }
    return *this;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  void Remove() {
    if (path_.empty()) return;
    if (const char* keep = std::getenv("GLIMMER_KEEP_TEST_FOLDERS"); keep && *keep == '1') {
      std::fprintf(stderr, "kept %s\n", path_.c_str());
      return;
    }
    std::error_code ignored;  // a folder already gone is no fault of the test
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
  }

  std::string path_;
};

}  // namespace temp_test

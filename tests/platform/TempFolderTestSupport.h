#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace temp_test {

// A new empty folder /tmp/glimmer_<name>_XXXXXX for one test's files.
inline std::string MakeTempFolder(const std::string& name) {
  std::string pattern = "/tmp/glimmer_" + name + "_XXXXXX";
  if (!mkdtemp(&pattern[0])) {
    ADD_FAILURE() << "cannot make a temporary folder " << pattern;
    return "/tmp";
  }
  return pattern;
}

}  // namespace temp_test

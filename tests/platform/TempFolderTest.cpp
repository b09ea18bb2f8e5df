#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/TempFolderTestSupport.h"

namespace fs = std::filesystem;

// The folder is made in $TMPDIR under a name that carries the making process; it goes with
// everything in it when its last owner goes, and only then.
TEST(TempFolder, LivesInTmpdirAndGoesWithItsContentsWhenItsOwnerGoes) {
  const temp_test::TempFolder base("tmpdir");
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved ? saved : "";
  setenv("TMPDIR", base.Path().c_str(), 1);
  std::string path;
  {
    temp_test::TempFolder first("owner");
    if (saved) setenv("TMPDIR", savedValue.c_str(), 1);
    else unsetenv("TMPDIR");
    path = first.Path();
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(base.Path()));
    EXPECT_EQ(fs::path(path).filename().string().rfind("glimmer_owner_" + std::to_string(getpid()) + "_", 0), 0u);
    fs::create_directories(path + "/deep/er");
    std::ofstream(path + "/deep/er/file.txt") << "x";

    temp_test::TempFolder second = std::move(first);
    { temp_test::TempFolder movedFrom = std::move(first); }  // owns nothing, removes nothing
    EXPECT_TRUE(fs::exists(path + "/deep/er/file.txt"));
    EXPECT_EQ(second.Path(), path);
  }
  EXPECT_FALSE(fs::exists(path));
}

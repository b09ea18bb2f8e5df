#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/TempFolderTestSupport.h"

TEST(InstanceLock, OnlyOneHolderAtATime) {
  std::string root = temp_test::MakeTempFolder("lock");
  std::string path = root + "/deep/folder/Glimmerwood.lock";
  Platform::InstanceLock first, second;
  ASSERT_TRUE(first.Acquire(path));
  EXPECT_TRUE(Files::FileExists(path));
  EXPECT_FALSE(second.Acquire(path));
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_TRUE(second.Acquire(path));
}

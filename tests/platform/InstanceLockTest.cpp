#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "platform/InstanceLock.h"

TEST(InstanceLock, OnlyOneHolderAtATime) {
  char pattern[] = "/tmp/glimmer_lock_XXXXXX";
  std::string root = mkdtemp(pattern);
  std::string path = root + "/deep/folder/Glimmerwood.lock";
  Platform::InstanceLock first, second;
  ASSERT_TRUE(first.Acquire(path));
  EXPECT_TRUE(Files::FileExists(path));
  EXPECT_FALSE(second.Acquire(path));
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_TRUE(second.Acquire(path));
}

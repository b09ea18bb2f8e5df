#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/TempFolderTestSupport.h"

TEST(InstanceLock, OnlyOneHolderAtATime) {
  const temp_test::TempFolder tempFolder("lock");
  const std::string root = tempFolder.Path();
  std::string path = root + "/deep/folder/Glimmerwood.lock";
  Platform::InstanceLock first, second;
  ASSERT_TRUE(first.Acquire(path));
  EXPECT_TRUE(Files::FileExists(path));
  EXPECT_FALSE(second.Acquire(path));
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_TRUE(second.Acquire(path));
}

// The holder names itself in the file; a second start tells it to raise its window.
TEST(InstanceLock, ASecondStartAsksTheHolderToRaiseItsWindow) {
  const temp_test::TempFolder tempFolder("lock");
  const std::string root = tempFolder.Path();
  std::string path = root + "/Glimmerwood.lock";
  EXPECT_FALSE(Platform::InstanceLock::NotifyHolder(path));  // no file
  Platform::InstanceLock holder;
  ASSERT_TRUE(holder.Acquire(path));
  std::string text;
  ASSERT_TRUE(Files::ReadWholeFile(path, text));
  EXPECT_EQ(std::to_string(getpid()) + "\n", text);

  Platform::TakeRaiseRequest();
  ASSERT_TRUE(Platform::InstanceLock::NotifyHolder(path));
  EXPECT_TRUE(Platform::TakeRaiseRequest());
  EXPECT_FALSE(Platform::TakeRaiseRequest());  // once per request

  // A file that nobody holds names no one to tell, whatever it says.
  holder.Release();
  EXPECT_FALSE(Platform::InstanceLock::NotifyHolder(path));
  ASSERT_TRUE(Files::WriteFileAtomically(path, "garbage\n"));
  Platform::InstanceLock again;
  ASSERT_TRUE(again.Acquire(path));
  EXPECT_EQ(std::to_string(getpid()) + "\n", (Files::ReadWholeFile(path, text), text));
}

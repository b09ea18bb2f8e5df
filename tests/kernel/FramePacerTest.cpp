#include "kernel/FramePacer.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace {

class FramePacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.frequency = 6000;  // 100 ticks a frame at 60 frames a second
    clock.advanceOnSleep = true;
    Platform::SetClock(&clock);
  }
  void TearDown() override { Platform::SetClock(nullptr); }

  // Runs a frame of the given ticks and answers the ticks the pacer slept after it.
  int64_t Frame(FramePacer& pacer, int64_t work) {
    clock.counter += work;
    const int64_t before = clock.slept;
    pacer.FrameDone();
    return clock.slept - before;
  }

  Platform::FakeClock clock;
};

TEST_F(FramePacerTest, SleepsOutTheRestOfEachFrame) {
  FramePacer pacer;
  EXPECT_EQ(60, pacer.Limit());
  const struct {
    int64_t work, sleep;
  } frames[] = {
      {10, 0},    // the first frame only starts the count
      {10, 90},   // quick frames: sixty a second
      {30, 70},
      {100, 0},   // a frame of its whole share
      {120, 0},   // late: counted afresh, the next frame does not hurry
      {40, 60},
  };
  for (const auto& f : frames) EXPECT_EQ(f.sleep, Frame(pacer, f.work)) << f.work;
}

TEST_F(FramePacerTest, LimitFromTheSettingOrNone) {
  FramePacer faster;
  faster.SetLimit(120);
  Frame(faster, 10);
  EXPECT_EQ(40, Frame(faster, 10));
  FramePacer unlimited;
  unlimited.SetLimit(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, Frame(unlimited, 1));
}

}  // namespace

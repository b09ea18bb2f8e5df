#include <gtest/gtest.h>

#include "kernel/FrameTimer.h"
#include "platform/Clock.h"

TEST(FrameTimer, StepIsClampedAndLeavesOutCorrections) {
  Platform::FakeClock clock;
  clock.frequency = 1000;
  Platform::SetClock(&clock);
  FrameTimer timer;
  timer.ReadFrequency();
  const struct {
    int64_t ticks;       // counter change after Start
    int64_t correction;  // ticks asked to be left out
    float step;
  } cases[] = {
      {16, 0, 0.016f}, {2000, 0, 0.1f},  // a long pause gives 0.1 s
      {-5, 0, 0.0f},                       // a counter below the base gives 0
      {3050, 3000, 0.05f},                 // a load of three seconds left out
      {10, 20, 0.0f},
  };
  for (const auto& c : cases) {
    timer.Start();
    clock.counter += c.ticks;
    timer.AddCorrection(c.correction);
    EXPECT_FLOAT_EQ(timer.Step(), c.step) << c.ticks;
  }
  timer.Start();
  timer.BeginSwitch();
  clock.counter += 700;
  timer.EndSwitch();
  clock.counter += 10;
  EXPECT_FLOAT_EQ(timer.Step(), 0.01f);
  EXPECT_EQ(timer.correction, 700);
  Platform::SetClock(nullptr);
}

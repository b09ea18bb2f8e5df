/*
 * Turns counter ticks since Start into a clamped frame step in seconds, leaving out the ticks set
 * aside for work between frames.
 */
#include "kernel/FrameTimer.h"

#include "platform/Clock.h"

void FrameTimer::ReadFrequency() {
  frequency = Platform::GetClock().Frequency();
  // A non-positive frequency would give an infinite or negative tick length; 1 keeps it finite.
  if (frequency <= 0) frequency = 1;
  secondsPerTick = 1.0f / static_cast<float>(frequency);
}

void FrameTimer::Start() {
  base = Platform::GetClock().Counter();
  correction = 0;
}

float FrameTimer::Elapsed() const {
  int64_t ticks = Platform::GetClock().Counter() - base - correction;
  return static_cast<float>(ticks) * secondsPerTick;
}

float FrameTimer::Step() const {
  float dt = Elapsed();
  if (dt > kMaxStep) dt = kMaxStep;
  if (dt < 0.0f) dt = 0.0f;
  return dt;
}

void FrameTimer::BeginSwitch() { switchStart = Platform::GetClock().Counter(); }

void FrameTimer::EndSwitch() { correction += Platform::GetClock().Counter() - switchStart; }

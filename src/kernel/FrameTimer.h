#pragma once
#include <cstdint>

// The frame time base over the performance counter. The time step of a frame is the counter
// difference since the last Start, less the correction: the ticks that time-consuming work
// between frames (display-mode switches, resource loads) asked to leave out.
class FrameTimer {
 public:
  static constexpr float kMaxStep = 0.1f;

  // Reads the counter frequency (secondsPerTick = 1 / frequency).
  void ReadFrequency();
  // base = counter now, correction = 0.
  void Start();
  // (counter now - base - correction) * secondsPerTick; may be negative.
  float Elapsed() const;
  // The step a frame uses: Elapsed() clamped to 0..0.1 s, so a stall does not make
  // animations jump.
  float Step() const;

  // Brackets a display-mode switch: its duration joins the correction.
  void BeginSwitch();
  void EndSwitch();
  void AddCorrection(int64_t ticks) { correction += ticks; }

  int64_t base = 0;
  int64_t correction = 0;
  int64_t switchStart = 0;
  int64_t frequency = 1;
  float secondsPerTick = 1.0f;
};

// Leaves ticks out of the running application's next time step (no application: nothing).
// Loaders call it with the duration of a load between frames.
void AddFrameTimeCorrection(int64_t ticks);

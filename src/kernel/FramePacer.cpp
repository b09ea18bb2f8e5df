/*
 * Sleeps out each frame's remaining share of a second, measured in counter ticks.
 */
#include "kernel/FramePacer.h"

#include "platform/Clock.h"

void FramePacer::FrameDone() {
  if (limit_ <= 0) return;
  Platform::Clock& clock = Platform::GetClock();
  const int64_t period = clock.Frequency() / limit_;
  const int64_t now = clock.Counter();
  // First or late frame: restart the schedule without sleeping.
  if (!started_ || now >= next_) {
    started_ = true;
    next_ = now + period;
    return;
  }
  clock.Sleep(next_ - now);
  next_ += period;
}

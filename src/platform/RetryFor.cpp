/*
 * Turns both millisecond figures into clock ticks, then alternates attempts with rests until one
 * attempt succeeds or the wait has run out.
 */
#include "platform/RetryFor.h"

#include <cstdint>

namespace Platform {

bool RetryFor(Clock& clock, unsigned waitMilliseconds, unsigned restMilliseconds,
              const std::function<bool()>& attempt) {
  const int64_t start = clock.Counter();
  const int64_t wait = int64_t(waitMilliseconds) * clock.Frequency() / 1000;
  const int64_t rest = int64_t(restMilliseconds) * clock.Frequency() / 1000;
  for (;;) {
    // The attempt comes before the deadline check, so a wait of zero still makes exactly one
    // attempt.
    if (attempt()) return true;
    if (clock.Counter() - start >= wait) return false;
    clock.Sleep(rest);
  }
}

}  // namespace Platform

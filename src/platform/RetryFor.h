#pragma once
#include <functional>

#include "platform/Clock.h"

namespace Platform {

// Makes attempts until one succeeds or the wait has passed on the clock, resting between
// them; true when one succeeded. The wait is measured on the clock rather than counted in
// rests: on a busy machine every attempt and every rest takes longer than asked, and a wait
// counted in rests would stretch with them.
bool RetryFor(Clock& clock, unsigned waitMilliseconds, unsigned restMilliseconds,
              const std::function<bool()>& attempt);

}  // namespace Platform

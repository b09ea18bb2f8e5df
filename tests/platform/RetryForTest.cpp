#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/RetryFor.h"

namespace {

// The start's wait for a display: 5 s, an attempt every 200 ms. Each attempt costs its time
// on a fake clock (a busy machine makes each one slow) and succeeds from a given attempt on.
TEST(RetryFor, GivesUpWhenTheWaitHasPassedHoweverLongEachAttemptTakes) {
  struct Case {
    const char* name;
    unsigned wait, attemptCost;  // milliseconds
    int succeedsAt;              // the attempt that succeeds, 0 for none
    bool succeeded;
    int attempts;
  };
  const Case cases[] = {
      // Quick attempts: one at once, then one after each of 25 rests.
      {"quick attempts, nothing answers", 5000, 0, 0, false, 26},
      {"slow attempts, nothing answers", 5000, 1000, 0, false, 5},
      {"answers at the third attempt", 5000, 1000, 3, true, 3},
      {"no wait: one attempt", 0, 0, 0, false, 1},
  };
  for (const Case& c : cases) {
    Platform::FakeClock clock;
    clock.frequency = 1000;
    clock.advanceOnSleep = true;
    int attempts = 0;
    const bool succeeded = Platform::RetryFor(clock, c.wait, 200, [&] {
      ++attempts;
      clock.counter += c.attemptCost;
      return attempts == c.succeedsAt;
    });
    EXPECT_EQ(succeeded, c.succeeded) << c.name;
    EXPECT_EQ(attempts, c.attempts) << c.name;
    // Never more than one rest past the wait.
    EXPECT_LE(clock.counter, int64_t(c.wait) + 200 + c.attemptCost) << c.name;
  }
}

}  // namespace

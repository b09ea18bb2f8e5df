#pragma once
#include <cstdint>

namespace Platform {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The performance counter and the wall clock. The real clock is the default; tests install
// a FakeClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t Counter() const = 0;
  virtual int64_t Frequency() const = 0;
  virtual LocalTime Now() const = 0;
  // Gives the processor away for the given counter ticks.
  virtual void Sleep(int64_t ticks) = 0;
};

class SystemClock : public Clock {
 public:
  int64_t Counter() const override;
  int64_t Frequency() const override { return 1000000000; }
  LocalTime Now() const override;
  void Sleep(int64_t ticks) override;
};

class FakeClock : public Clock {
 public:
  int64_t Counter() const override { return counter; }
  int64_t Frequency() const override { return frequency; }
  LocalTime Now() const override { return now; }
  void AdvanceSeconds(double s) { counter += static_cast<int64_t>(s * static_cast<double>(frequency)); }
  // Counts the ticks slept; the counter moves on with them only when asked to.
  void Sleep(int64_t ticks) override {
    slept += ticks;
    if (advanceOnSleep) counter += ticks;
  }

  int64_t counter = 0;
  int64_t slept = 0;
  bool advanceOnSleep = false;
  int64_t frequency = 1000000;
  LocalTime now;
};

// The clock in force; never null. Passing nullptr restores the system clock.
Clock& GetClock();
void SetClock(Clock* clock);

}  // namespace Platform

/*
 * Implements the clock over POSIX calls: a monotonic counter in nanoseconds, which matches the
 * frequency of 1000000000, a sleep that goes on after signal interruptions, and local wall time. A
 * file-level pointer holds the clock in force; it starts at the system clock and falls back to it
 * when null is set.
 */
#include "platform/Clock.h"

#include <cerrno>
#include <ctime>

namespace Platform {

int64_t SystemClock::Counter() const {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void SystemClock::Sleep(int64_t ticks) {
  if (ticks <= 0) return;
  timespec ts;
  ts.tv_sec = static_cast<time_t>(ticks / 1000000000);
  ts.tv_nsec = static_cast<long>(ticks % 1000000000);
  // nanosleep writes the time still left into ts, so after EINTR the loop sleeps only the
  // remainder.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

LocalTime SystemClock::Now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalTime lt;
  lt.year = tm.tm_year + 1900;
  lt.month = tm.tm_mon + 1;
  lt.day = tm.tm_mday;
  lt.hour = tm.tm_hour;
  lt.minute = tm.tm_min;
  lt.second = tm.tm_sec;
  return lt;
}

namespace {
SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;
}  // namespace

Clock& GetClock() { return *g_clock; }
void SetClock(Clock* clock) { g_clock = clock ? clock : &g_systemClock; }

}  // namespace Platform

/*
 * A seeded linear congruential generator, replaceable by a test's override; either result is
 * masked with kMax.
 */
#include "platform/Random.h"

namespace Random {
namespace {
uint32_t g_state = 1;
std::function<int()> g_override;
}  // namespace

int Next() {
  if (g_override) return g_override() & kMax;
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & kMax);
}

void Seed(uint32_t seed) { g_state = seed; }

void SetOverride(std::function<int()> source) { g_override = std::move(source); }

float Range(float lo, float hi) {
  // The 0.001 keeps a Next() of kMax just below hi.
  return lo + ((hi - lo) - 0.001f) * static_cast<float>(Next()) / static_cast<float>(kMax);
}

}  // namespace Random

#pragma once
#include <cstdint>
#include <functional>

// The game's one random generator: the classic 15-bit linear congruential generator, so
// that every "random value in a range" formula of the game sees values 0..32767.
namespace Random {

constexpr int kMax = 32767;

// Next value in 0..32767.
int Next();
void Seed(uint32_t seed);

// Tests replace the generator with a fixed source (nullptr restores it).
void SetOverride(std::function<int()> source);

// lo + ((hi - lo) - 0.001) * Next() / 32767: the game's value-in-range formula.
float Range(float lo, float hi);

}  // namespace Random

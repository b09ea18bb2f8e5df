/*
 * Shared curve, interpolation and random helpers. The random functions scale one draw from
 * Random::Next by kInverseRandMax into the requested span, and the integer variants pass their
 * float products through TruncateToInt.
 */
#include "kernel/Interpolation.h"

#include <cmath>

#include "platform/Random.h"

namespace {
// 1 / 32767 as the game writes it.
constexpr float kInverseRandMax = 0.00003051851f;

int TruncateToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}
}  // namespace

float ease(float t, float in, float out) {
  if (in < 0.0f) in = 0.0f;
  if (out < 0.0f) out = 0.0f;
  const float sum = in + out;
  if (sum == 0.0f) return t;
  if (sum > 1.0f) {
    in /= sum;
    out /= sum;
  }
  // v makes the three pieces meet and end at 1. With in = out = 0.25, v = 1/1.5, and at t = 0.25
  // both v*t*t/in and v*(2t - in) give 1/6.
  const float v = 1.0f / (2.0f - in - out);
  if (t < in && in > 0.0f) return v * t * t / in;
  if (t < 1.0f - out || out == 0.0f) return v * (2.0f * t - in);
  const float rest = 1.0f - t;
  return 1.0f - v * rest * rest / out;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

int LerpInt(int a, int b, float t) {
  return a + TruncateToInt(static_cast<float>(b - a) * t);
}

float getPeriod(float a, float b) {
  if (b == 0.0f) return a;
  // trunc keeps the sign of a: getPeriod(-7, 3) is -7 - 3 * (-2) = -1, where floor would give 2.
  return a - b * std::trunc(a / b);
}

float RandomFloatBelow(float x) {
  // The 0.001 keeps the result below x even for the largest draw: 32767 * (x - 0.001) / 32767 is x
  // - 0.001.
  return static_cast<float>(Random::Next()) * (x - 0.001f) * kInverseRandMax;
}

int RandomIntBelow(int x) {
  return TruncateToInt(static_cast<float>(Random::Next()) * kInverseRandMax *
                       (static_cast<float>(x) - 0.001f));
}

float RandomFloat(float min, float max) {
  return min + static_cast<float>(Random::Next()) * (max - min - 0.001f) * kInverseRandMax;
}

int RandomInt(int min, int max) {
  return min + TruncateToInt(static_cast<float>(Random::Next()) * kInverseRandMax *
                             (static_cast<float>(max - min) - 0.001f));
}

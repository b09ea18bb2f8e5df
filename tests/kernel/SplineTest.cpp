/*
 * Tests SplinePath over float keys, along with the Hermite and easing helpers, lerp, the period
 * function and the random-range functions. CalculateGradient sets each key's gradient and returns
 * the sector count. Frames are read either by sector and local t, or by a global u from 0 to 1.
 * RandomBounds drives the random functions through an override that returns a fixed raw value, so
 * one instance sees the lowest value and the other the highest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/Interpolation.h"
#include "kernel/Spline.h"
#include "platform/Random.h"

namespace {

// Builds a spline by adding the keys in order, with gradients left as addKey sets them.
SplinePath<float> Keys(std::initializer_list<float> values) {
  SplinePath<float> spline;
  for (float v : values) spline.addKey(v);
  return spline;
}

std::vector<float> Gradients(const SplinePath<float>& spline) {
  std::vector<float> out;
  for (const auto& key : spline.Keys()) out.push_back(key.gradient);
  return out;
}

// For open keys 0, 10, 0, the end gradients are one-sided, 10 and -10, and the middle is central,
// (0 - 0) / 2 = 0. Closing appends a copy of the first key, giving 3 sectors, and the ends wrap
// around: (10 - 0) / 2 = 5.
TEST(Spline, OpenAndClosedGradients) {
  SplinePath<float> open = Keys({0, 10, 0});
  EXPECT_EQ(open.CalculateGradient(false), 2);
  EXPECT_EQ(Gradients(open), (std::vector<float>{10, 0, -10}));

  SplinePath<float> closed = Keys({0, 10, 0});
  EXPECT_EQ(closed.CalculateGradient(true), 3);
  EXPECT_EQ(closed.Keys().back().value, 0);
  EXPECT_EQ(Gradients(closed), (std::vector<float>{5, 0, -5, 5}));

  SplinePath<float> single = Keys({4});
  EXPECT_EQ(single.CalculateGradient(false), 0);
  EXPECT_EQ(Gradients(single), std::vector<float>{4});  // addKey's gradient is kept
}

TEST(Spline, GlobalFramesAndTheirEnds) {
  SplinePath<float> spline = Keys({0, 10, 0});
  spline.CalculateGradient(false);
  // With 2 sectors, u = 0.25 is halfway through sector 0. There, values 0 and 10 with gradients 10
  // and 0 give 0.5·0 + 0.125·10 + 0.5·10 - 0.125·0 = 6.25.
  const struct { float u, value; } cases[] = {
      {0.0f, 0.0f}, {0.25f, 6.25f}, {0.5f, 10.0f}, {1.0f, 0.0f},
      {1.5f, 0.0f},   // beyond the end: the last key
      {-0.5f, 0.0f},  // before the start: the first key, never a read before the array
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(spline.getGlobalFrame(c.u), c.value) << c.u;
  EXPECT_FLOAT_EQ(spline.getFrame(0, 0.5f), 6.25f);
  EXPECT_FLOAT_EQ(spline.getGlobalGradient(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(spline.getGlobalGradient(1.0f), -10.0f);
  // Sectors outside the range read the nearest sector; local t is held to 0..1.
  EXPECT_FLOAT_EQ(spline.getFrame(7, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(spline.getFrame(-3, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(spline.getFrame(0, 2.0f), 10.0f);
}

// An empty spline answers 0 and a single-key spline answers its one value, since neither has a
// sector to read.
TEST(Spline, EmptyAndSingleKeySplinesAnswerWithoutReadingOutside) {
  SplinePath<float> empty;
  EXPECT_EQ(empty.getSectors(), 0);
  EXPECT_EQ(empty.CalculateGradient(true), 0);
  EXPECT_EQ(empty.getGlobalFrame(0.5f), 0.0f);
  EXPECT_EQ(empty.getFrame(0, 0.5f), 0.0f);
  EXPECT_EQ(empty.getGradient(0, 0.5f), 0.0f);

  SplinePath<float> single = Keys({3});
  EXPECT_EQ(single.getGlobalFrame(0.5f), 3.0f);
  EXPECT_EQ(single.getFrame(0, 0.5f), 3.0f);
  single.Clear();
  EXPECT_EQ(single.getSectors(), 0);
}

TEST(Spline, HermiteGradientIsTheDerivativeOfTheValue) {
  // A central difference with h = 0.001 approximates the derivative, and the 0.01 tolerance
  // absorbs float rounding.
  const float p0 = 1, p1 = 4, m0 = -2, m1 = 3, h = 1e-3f;
  for (float t : {0.1f, 0.5f, 0.9f}) {
    const float numeric = (HermiteValue(p0, p1, m0, m1, t + h) - HermiteValue(p0, p1, m0, m1, t - h)) / (2 * h);
    EXPECT_NEAR(HermiteGradient(p0, p1, m0, m1, t), numeric, 1e-2f);
  }
}

TEST(Interpolation, EaseCurves) {
  const struct { float t, in, out, value; } cases[] = {
      {0.5f, 0.25f, 0.25f, 0.5f},
      {0.0f, 0.25f, 0.25f, 0.0f},
      {1.0f, 0.25f, 0.25f, 1.0f},
      {0.3f, 0.0f, 0.0f, 0.3f},
      {0.2f, 1.0f, 1.0f, 0.08f},  // scaled to (0.5, 0.5): 1 * 0.04 / 0.5
      {1.0f, 0.5f, 0.0f, 1.0f},   // zero out-weight at the end: 1, not 0 / 0
      {0.0f, 0.0f, 0.5f, 0.0f},   // zero in-weight at the start
      {1.0f, 1.0f, 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    const float value = ease(c.t, c.in, c.out);
    EXPECT_FALSE(std::isnan(value));
    EXPECT_NEAR(value, c.value, 1e-6f) << c.t << " " << c.in << " " << c.out;
  }
  // Weights of 1 and 1 are scaled down to 0.5 each, so both calls must agree.
  EXPECT_FLOAT_EQ(ease(0.7f, 1, 1), ease(0.7f, 0.5f, 0.5f));
}

TEST(Interpolation, LerpAndPeriod) {
  EXPECT_FLOAT_EQ(lerp(2, 4, 0.25f), 2.5f);
  // Both results fall short of the exact 9.9 and 0.1 in the direction of the start value: 9 and 1.
  EXPECT_EQ(LerpInt(0, 10, 0.99f), 9);
  EXPECT_EQ(LerpInt(10, 0, 0.99f), 1);
  // The result keeps the sign of the value: -7 with period 3 gives -1, not 2. A period of 0
  // returns the value unchanged.
  EXPECT_FLOAT_EQ(getPeriod(-7, 3), -1);
  EXPECT_FLOAT_EQ(getPeriod(7.5f, 2), 1.5f);
  EXPECT_FLOAT_EQ(getPeriod(7.5f, 0), 7.5f);
}

class RandomBounds : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const int value = GetParam();
    // Every raw draw returns the parameter, so each function shows its lowest result for 0 and its
    // highest for the other value.
    Random::SetOverride([value] { return value; });
  }
  void TearDown() override { Random::SetOverride(nullptr); }
};

TEST_P(RandomBounds, StayInsideTheirRanges) {
  const bool low = GetParam() == 0;
  // RandomInt(3, 5) yields at most 4, which shows the upper bound is excluded. RandomIntBelow(10)
  // likewise tops out at 9.
  EXPECT_EQ(RandomInt(3, 5), low ? 3 : 4);
  EXPECT_EQ(RandomIntBelow(10), low ? 0 : 9);
  const float f = RandomFloat(2, 4);
  EXPECT_GE(f, 2.0f);
  EXPECT_LT(f, 4.0f);
  EXPECT_NEAR(f, low ? 2.0f : 3.999f, 1e-4f);
  const float below = RandomFloatBelow(1);
  EXPECT_GE(below, 0.0f);
  EXPECT_LT(below, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(GeneratorEnds, RandomBounds, ::testing::Values(0, 32767));

}  // namespace

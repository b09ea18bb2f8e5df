/*
 * Checks the keyed curves that drive particle parameters and the ParticleParam that loads, draws
 * and steps them. ParticleSpline works over arrays of key times and points: ComputeTangents fills
 * each key's in- and out-tangent, then Evaluate and Slope read the curve at a time from 0 to 1. A
 * ParticleParam reads a "Param" element, with its "spline" keys if it has any. Randomize then
 * draws one particle's starting state and one spline point per key. Step moves that state on by a
 * time step to a given phase of the life.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ParticleTestSupport.h"
#include "render/ParticleEmitter.h"
#include "render/ParticleParams.h"
#include "render/ParticleSpline.h"

namespace {

using particle_test::ParseElement;
using particle_test::SeededRandom;

// A spline of (value, time) keys in time order, its tangents computed.
struct TestParticleSpline {
  // Keys are (value, time) pairs in time order, and the tangents start at zero until
  // ComputeTangents fills them.
  TestParticleSpline(std::initializer_list<std::pair<float, float>> keys) {
    for (const auto& key : keys) {
      points.push_back({key.first, 0.0f, 0.0f});
      times.push_back(key.second);
    }
    ParticleSpline::ComputeTangents(times.data(), points.data(), Count());
  }
  int Count() const { return static_cast<int>(times.size()); }
  float Evaluate(float t) const { return Spline().Evaluate(t); }
  float Slope(float t) const { return Spline().Slope(t); }
  // A fresh ParticleSpline is built over the vectors' data on each call.
  ParticleSpline Spline() const { return ParticleSpline(times.data(), points.data(), Count()); }

  std::vector<float> times;
  std::vector<ParticleSplinePoint> points;
};

// Values 0, 10 and 4 at times 0, 0.5 and 1.
TestParticleSpline ThreeKeys() { return {{0.0f, 0.0f}, {10.0f, 0.5f}, {4.0f, 1.0f}}; }

TEST(ParticleSplineTest, TangentsValuesAndSlopesMatchHandComputedOnes) {
  const TestParticleSpline spline = ThreeKeys();
  const auto& k = spline.points;
  // First out = 0.5 * 10 * 0.5; last in = 0.5 * -6 * 0.5; inner: g = 2, equal spacing.
  EXPECT_FLOAT_EQ(2.5f, k[0].outTangent);
  EXPECT_FLOAT_EQ(-1.5f, k[2].inTangent);
  EXPECT_FLOAT_EQ(2.0f, k[1].inTangent);
  EXPECT_FLOAT_EQ(2.0f, k[1].outTangent);
  // The first key's in-tangent and the last key's out-tangent are left at zero.
  EXPECT_FLOAT_EQ(0.0f, k[0].inTangent);
  EXPECT_FLOAT_EQ(0.0f, k[2].outTangent);

  struct Case {
    float t, value, slope;
  };
  // s = 0.5 in either segment: basis 0.5, 0.125, 0.5, -0.125; slopes 1.5, -1.5, -0.25, -0.25.
  const Case cases[] = {
      {0.0f, 0.0f, 2.5f},          // the first key, with its out-tangent as slope
      {0.25f, 5.0625f, 13.875f},   // 0.125 * 2.5 + 0.5 * 10 - 0.125 * 2
      {0.5f, 10.0f, 2.0f},         // end of segment 0 (s = 1): the inner key's in-tangent
      {0.75f, 7.4375f, -9.125f},   // 0.5 * 10 + 0.125 * 2 + 0.5 * 4 - 0.125 * -1.5
      {1.0f, 4.0f, -1.5f},
  };
  // Slopes are taken against s within a segment, not against t. At t = 0.25: -0.25 * 2.5 + 1.5 *
  // 10 - 0.25 * 2 = 13.875.
  for (const Case& c : cases) {
    EXPECT_NEAR(c.value, spline.Evaluate(c.t), 1e-5f) << "t " << c.t;
    EXPECT_NEAR(c.slope, spline.Slope(c.t), 1e-5f) << "t " << c.t;
  }
}

// Before the first key or after the last, the curve holds the end value with slope 0. One key
// gives a constant, and no keys give 0.
TEST(ParticleSplineTest, HoldsOutsideItsKeysAndWithFewerThanTwoKeys) {
  const TestParticleSpline spline = ThreeKeys();
  EXPECT_FLOAT_EQ(0.0f, spline.Evaluate(-0.5f));
  EXPECT_FLOAT_EQ(4.0f, spline.Evaluate(1.5f));
  EXPECT_FLOAT_EQ(0.0f, spline.Slope(1.5f));

  const TestParticleSpline one = {{7.0f, 0.3f}};
  EXPECT_FLOAT_EQ(7.0f, one.Evaluate(0.0f));
  EXPECT_FLOAT_EQ(7.0f, one.Evaluate(0.9f));
  EXPECT_FLOAT_EQ(0.0f, one.Slope(0.5f));
  EXPECT_FLOAT_EQ(0.0f, TestParticleSpline({}).Evaluate(0.5f));
}

// All three keys share time 0.3, so every segment has zero length; tangents, values and slopes
// must still be finite.
TEST(ParticleSplineTest, KeysAtEqualTimesGiveFiniteValues) {
  const TestParticleSpline spline = {{1.0f, 0.3f}, {5.0f, 0.3f}, {2.0f, 0.3f}};
  for (const auto& key : spline.points) {
    EXPECT_TRUE(std::isfinite(key.inTangent));
    EXPECT_TRUE(std::isfinite(key.outTangent));
  }
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
    EXPECT_TRUE(std::isfinite(spline.Evaluate(t))) << t;
    EXPECT_TRUE(std::isfinite(spline.Slope(t))) << t;
  }
}

class ParticleParamTest : public SeededRandom {
 protected:
  // Loads with a scale of 1.
  ParticleParam Load(const std::string& xml) {
    TiXmlDocument document;
    ParticleParam param;
    param.Load(*ParseElement(document, xml), 1.0f);
    return param;
  }
  // A birth of a particle with param, into state and points.
  void Randomize(const ParticleParam& param) {
    points.assign(static_cast<size_t>(param.KeyCount()), ParticleSplinePoint());
    param.Randomize(state, points.data(), param.scale);
  }
  void Step(const ParticleParam& param, float dt, float phase) {
    param.Step(state, points.data(), dt, phase);
  }

  ParticleParamState state;
  std::vector<ParticleSplinePoint> points;
};

// With variation 0 a draw can fall up to 0.001 below the initial value. With variation 3, draws
// stay within 7 to 13, and 500 of them come within 0.5 of both ends.
TEST_F(ParticleParamTest, ValueIsDrawnWithinItsVariation) {
  ParticleParam param = Load(R"(<Param name="size" initial="10" variation="0"/>)");
  for (int i = 0; i < 200; ++i) {
    Randomize(param);
    EXPECT_GE(state.value, 9.999f);
    EXPECT_LE(state.value, 10.0f);
  }
  param = Load(R"(<Param name="size" initial="10" variation="3"/>)");
  float low = 100.0f, high = -100.0f;
  for (int i = 0; i < 500; ++i) {
    Randomize(param);
    low = std::min(low, state.value);
    high = std::max(high, state.value);
  }
  EXPECT_GE(low, 7.0f);
  EXPECT_LE(high, 13.0f);
  EXPECT_LT(low, 7.5f);  // the whole range is used
  EXPECT_GT(high, 12.5f);
}

// Three untimed keys are spaced evenly at 0, 0.5 and 1.
TEST_F(ParticleParamTest, KeysWithoutTimesSpreadOverTheLife) {
  const ParticleParam param = Load(
      R"(<Param name="alpha"><spline><key initial="0"/><key initial="255"/><key initial="0"/></spline></Param>)");
  ASSERT_TRUE(param.UsesCurve());
  ASSERT_EQ(3u, param.keys.size());
  EXPECT_FLOAT_EQ(0.0f, param.keys[0].time);
  EXPECT_FLOAT_EQ(0.5f, param.keys[1].time);
  EXPECT_FLOAT_EQ(1.0f, param.keys[2].time);
}

// The untimed key takes 0.8 from the key before it, and sorting then puts the 0.2 key first. Its
// value of 1 comes along with it.
TEST_F(ParticleParamTest, TimedKeysAreSortedAndAKeyWithoutTimeKeepsThePreviousOne) {
  const ParticleParam param = Load(R"(<Param name="x"><spline>
      <key time="0.8" initial="3"/><key initial="4"/><key time="0.2" initial="1"/>
    </spline></Param>)");
  ASSERT_EQ(3u, param.keys.size());
  EXPECT_FLOAT_EQ(0.2f, param.keys[0].time);
  EXPECT_FLOAT_EQ(0.8f, param.keys[1].time);
  EXPECT_FLOAT_EQ(0.8f, param.keys[2].time);
  EXPECT_NEAR(1.0f, param.keys[0].initial, 1e-6f);
}

// The offset key's point is the first key's drawn 5 plus its own 2. At phase 1 the state takes the
// last point's value.
TEST_F(ParticleParamTest, OffsetKeyAddsThePreviousKeysValue) {
  ParticleParam param = Load(
      R"(<Param name="x"><spline><key initial="5"/><key initial="2" offset="true"/></spline></Param>)");
  for (int i = 0; i < 50; ++i) {
    Randomize(param);
    EXPECT_GE(points[1].value, 6.998f);
    EXPECT_LE(points[1].value, 7.0f);
    Step(param, 0.1f, 1.0f);
    EXPECT_FLOAT_EQ(points[1].value, state.value);
  }
}

// Sorted, these are the keys of ThreeKeys, so phase 0.25 gives the same 5.0625.
TEST_F(ParticleParamTest, KeysOutOfTimeOrderMakeTheCurveOfTheOrderedKeys) {
  FixRandom(0);  // every draw at the low end: exact key values
  const ParticleParam param = Load(R"(<Param name="x"><spline><key time="1" initial="4"/>
      <key time="0" initial="0"/><key time="0.5" initial="10"/></spline></Param>)");
  Randomize(param);
  Step(param, 0.1f, 0.25f);
  EXPECT_NEAR(5.0625f, state.value, 1e-5f);  // as the ordered keys of ThreeKeys give
}

// Randomize already sets the value to the first key; Step at phase 0 keeps it, and phase 1 gives
// the last key.
TEST_F(ParticleParamTest, SplineGivesTheFirstAndLastKeysAtPhaseZeroAndOne) {
  FixRandom(0);  // every draw at the low end: exact key values
  ParticleParam param = Load(
      R"(<Param name="size"><spline><key initial="2"/><key initial="9"/><key initial="5"/></spline></Param>)");
  Randomize(param);
  EXPECT_FLOAT_EQ(2.0f, state.value);
  Step(param, 0.1f, 0.0f);
  EXPECT_FLOAT_EQ(2.0f, state.value);
  Step(param, 0.1f, 1.0f);
  EXPECT_FLOAT_EQ(5.0f, state.value);
}

// d sets the rate. Two steps of 0.5 s at 2 per second raise 1 to 3.
TEST_F(ParticleParamTest, RateMovesTheValueByTheRateOfThePreviousFrame) {
  FixRandom(0);
  ParticleParam param = Load(R"(<Param name="x" initial="1" d="2"/>)");
  Randomize(param);
  EXPECT_FLOAT_EQ(1.0f, state.value);
  EXPECT_FLOAT_EQ(2.0f, state.rate);
  Step(param, 0.5f, 0.1f);
  Step(param, 0.5f, 0.2f);
  EXPECT_FLOAT_EQ(3.0f, state.value);  // rose by 2 per second
}

// A second Load replaces the keys and their times instead of appending: three each, not six.
TEST_F(ParticleParamTest, LoadingAgainReplacesTheKeys) {
  TiXmlDocument document;
  const TiXmlElement* element = ParseElement(
      document, R"(<Param name="y"><spline><key initial="0"/><key initial="1"/><key initial="2"/></spline></Param>)");
  ParticleParam param;
  param.Load(*element, 1.0f);
  param.Load(*element, 1.0f);
  EXPECT_EQ(3u, param.keys.size());
  EXPECT_EQ(3u, param.keyTimes.size());
}

// With draws pinned at the top, the drawn angle is 0.001 below 180 degrees, and the 2e-3 tolerance
// covers that and the conversion to pi radians. A size that never appears keeps zero values and no
// curve.
TEST_F(ParticleParamTest, EmitterAnglesAreDegreesAndMissingParamsStayZero) {
  FixRandom(32767);  // the top of each range: initial - 0.001 (scaled)
  TiXmlDocument document;
  ParticleEmitter emitter;
  emitter.Load(*ParseElement(document, R"(<ParticleSystem numOfParticles="1">
      <Param name="angle" initial="90"/><Param name="angle" initial="180"/></ParticleSystem>)"));
  // The last "Param" of a name wins.
  EXPECT_FLOAT_EQ(180.0f, emitter.params[kParamAngle].initial);
  EXPECT_FLOAT_EQ(0.0f, emitter.params[kParamSize].initial);
  EXPECT_FLOAT_EQ(0.0f, emitter.params[kParamSize].variation);
  EXPECT_FALSE(emitter.params[kParamSize].UsesCurve());
  emitter.Start();
  ASSERT_EQ(1u, emitter.particles.size());
  EXPECT_NEAR(3.14159f, emitter.particles[0].params[kParamAngle].value, 2e-3f);
}

}  // namespace

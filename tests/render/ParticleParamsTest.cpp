#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

#include "ParticleTestSupport.h"
#include "render/ParticleEmitter.h"
#include "render/ParticleParams.h"
#include "render/ParticleSpline.h"

namespace {

using particle_test::ParseElement;
using particle_test::SeededRandom;

ParticleSpline ThreeKeys() {
  ParticleSpline spline;
  spline.AddKey(0.0f, 0.0f);
  spline.AddKey(10.0f, 0.5f);
  spline.AddKey(4.0f, 1.0f);
  spline.ComputeTangents();
  return spline;
}

TEST(ParticleSplineTest, TangentsValuesAndSlopesMatchHandComputedOnes) {
  const ParticleSpline spline = ThreeKeys();
  const auto& k = spline.Keys();
  // First out = 0.5 * 10 * 0.5; last in = 0.5 * -6 * 0.5; inner: g = 2, equal spacing.
  EXPECT_FLOAT_EQ(2.5f, k[0].outTangent);
  EXPECT_FLOAT_EQ(-1.5f, k[2].inTangent);
  EXPECT_FLOAT_EQ(2.0f, k[1].inTangent);
  EXPECT_FLOAT_EQ(2.0f, k[1].outTangent);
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
  for (const Case& c : cases) {
    EXPECT_NEAR(c.value, spline.Evaluate(c.t), 1e-5f) << "t " << c.t;
    EXPECT_NEAR(c.slope, spline.Slope(c.t), 1e-5f) << "t " << c.t;
  }
}

TEST(ParticleSplineTest, HoldsOutsideItsKeysAndWithFewerThanTwoKeys) {
  const ParticleSpline spline = ThreeKeys();
  EXPECT_FLOAT_EQ(0.0f, spline.Evaluate(-0.5f));
  EXPECT_FLOAT_EQ(4.0f, spline.Evaluate(1.5f));
  EXPECT_FLOAT_EQ(0.0f, spline.Slope(1.5f));

  ParticleSpline one;
  one.AddKey(7.0f, 0.3f);
  one.ComputeTangents();
  EXPECT_FLOAT_EQ(7.0f, one.Evaluate(0.0f));
  EXPECT_FLOAT_EQ(7.0f, one.Evaluate(0.9f));
  EXPECT_FLOAT_EQ(0.0f, one.Slope(0.5f));
  EXPECT_FLOAT_EQ(0.0f, ParticleSpline().Evaluate(0.5f));
}

TEST(ParticleSplineTest, KeysAtEqualTimesGiveFiniteValues) {
  ParticleSpline spline;
  spline.AddKey(1.0f, 0.3f);
  spline.AddKey(5.0f, 0.3f);
  spline.AddKey(2.0f, 0.3f);
  spline.ComputeTangents();
  for (const auto& key : spline.Keys()) {
    EXPECT_TRUE(std::isfinite(key.inTangent));
    EXPECT_TRUE(std::isfinite(key.outTangent));
  }
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
    EXPECT_TRUE(std::isfinite(spline.Evaluate(t))) << t;
    EXPECT_TRUE(std::isfinite(spline.Slope(t))) << t;
  }
}

TEST(ParticleSplineTest, SortsKeysByTime) {
  ParticleSpline spline;
  spline.AddKey(4.0f, 1.0f);
  spline.AddKey(0.0f, 0.0f);
  spline.AddKey(10.0f, 0.5f);
  spline.ComputeTangents();
  EXPECT_FLOAT_EQ(0.0f, spline.Keys()[0].time);
  EXPECT_FLOAT_EQ(1.0f, spline.Keys()[2].time);
  EXPECT_NEAR(5.0625f, spline.Evaluate(0.25f), 1e-5f);
}

class ParticleParamTest : public SeededRandom {
 protected:
  ParticleParam Load(const std::string& xml) {
    TiXmlDocument document;
    ParticleParam param;
    param.Load(*ParseElement(document, xml), 1.0f);
    return param;
  }
};

TEST_F(ParticleParamTest, ValueIsDrawnWithinItsVariation) {
  ParticleParam param = Load(R"(<Param name="size" initial="10" variation="0"/>)");
  for (int i = 0; i < 200; ++i) {
    param.Randomize();
    EXPECT_GE(param.value, 9.999f);
    EXPECT_LE(param.value, 10.0f);
  }
  param = Load(R"(<Param name="size" initial="10" variation="3"/>)");
  float low = 100.0f, high = -100.0f;
  for (int i = 0; i < 500; ++i) {
    param.Randomize();
    low = std::min(low, param.value);
    high = std::max(high, param.value);
  }
  EXPECT_GE(low, 7.0f);
  EXPECT_LE(high, 13.0f);
  EXPECT_LT(low, 7.5f);  // the whole range is used
  EXPECT_GT(high, 12.5f);
}

TEST_F(ParticleParamTest, KeysWithoutTimesSpreadOverTheLife) {
  const ParticleParam param = Load(
      R"(<Param name="alpha"><spline><key initial="0"/><key initial="255"/><key initial="0"/></spline></Param>)");
  ASSERT_TRUE(param.useSpline);
  ASSERT_EQ(3u, param.keys.size());
  EXPECT_FLOAT_EQ(0.0f, param.keys[0].time);
  EXPECT_FLOAT_EQ(0.5f, param.keys[1].time);
  EXPECT_FLOAT_EQ(1.0f, param.keys[2].time);
}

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

TEST_F(ParticleParamTest, OffsetKeyAddsThePreviousKeysValue) {
  ParticleParam param = Load(
      R"(<Param name="x"><spline><key initial="5"/><key initial="2" offset="true"/></spline></Param>)");
  for (int i = 0; i < 50; ++i) {
    param.Randomize();
    EXPECT_GE(param.keys[1].value, 6.998f);
    EXPECT_LE(param.keys[1].value, 7.0f);
    EXPECT_FLOAT_EQ(param.keys[1].value, param.spline.Keys()[1].value);
  }
}

TEST_F(ParticleParamTest, SplineGivesTheFirstAndLastKeysAtPhaseZeroAndOne) {
  FixRandom(0);  // every draw at the low end: exact key values
  ParticleParam param = Load(
      R"(<Param name="size"><spline><key initial="2"/><key initial="9"/><key initial="5"/></spline></Param>)");
  param.Randomize();
  EXPECT_FLOAT_EQ(2.0f, param.value);
  param.Step(0.1f, 0.0f);
  EXPECT_FLOAT_EQ(2.0f, param.value);
  param.Step(0.1f, 1.0f);
  EXPECT_FLOAT_EQ(5.0f, param.value);
}

TEST_F(ParticleParamTest, RateMovesTheValueByTheRateOfThePreviousFrame) {
  FixRandom(0);
  ParticleParam param = Load(R"(<Param name="x" initial="1" d="2"/>)");
  param.Randomize();
  EXPECT_FLOAT_EQ(1.0f, param.value);
  EXPECT_FLOAT_EQ(2.0f, param.rate);
  param.Step(0.5f, 0.1f);
  param.Step(0.5f, 0.2f);
  EXPECT_FLOAT_EQ(3.0f, param.value);  // rose by 2 per second
}

TEST_F(ParticleParamTest, LoadingAgainReplacesTheKeys) {
  TiXmlDocument document;
  const TiXmlElement* element = ParseElement(
      document, R"(<Param name="y"><spline><key initial="0"/><key initial="1"/><key initial="2"/></spline></Param>)");
  ParticleParam param;
  param.Load(*element, 1.0f);
  param.Load(*element, 1.0f);
  EXPECT_EQ(3u, param.keys.size());
  EXPECT_EQ(3u, param.spline.Keys().size());
}

TEST_F(ParticleParamTest, EmitterAnglesAreDegreesAndMissingParamsStayZero) {
  FixRandom(32767);  // the top of each range: initial - 0.001 (scaled)
  TiXmlDocument document;
  ParticleEmitter emitter;
  emitter.Load(*ParseElement(document, R"(<ParticleSystem numOfParticles="1">
      <Param name="angle" initial="90"/><Param name="angle" initial="180"/></ParticleSystem>)"));
  // The last "Param" of a name wins.
  EXPECT_NEAR(3.14159f, emitter.params[kParamAngle].value, 2e-3f);
  EXPECT_FLOAT_EQ(180.0f, emitter.params[kParamAngle].initial);
  EXPECT_FLOAT_EQ(0.0f, emitter.params[kParamSize].initial);
  EXPECT_FLOAT_EQ(0.0f, emitter.params[kParamSize].variation);
  EXPECT_FALSE(emitter.params[kParamSize].useSpline);
}

}  // namespace

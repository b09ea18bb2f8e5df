/*
 * Exercises ParticleEmitter from end to end: loading a "ParticleSystem" element, spreading births
 * over the start time, rebirth and death, building six vertices per particle, the emitter shapes,
 * point clouds and drawing through a recording device. Each test goes through the same order of
 * calls: Load or set fields, Start to seed the particles, Update to age them, then BuildVertices
 * or Draw to read the result. The fixtures derive from SeededRandom, so random draws repeat from
 * run to run, and FixRandom pins every draw where exact numbers are compared.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ParticleTestSupport.h"
#include "RenderTestSupport.h"
#include "render/ParticleEmitter.h"
#include "render/PointCloud.h"

namespace {

using particle_test::ParseElement;
using particle_test::SeededRandom;

class ParticleEmitterTest : public SeededRandom {
 protected:
  // The document lives only for this call; the loaded emitter is returned by value.
  ParticleEmitter Load(const std::string& xml) {
    TiXmlDocument document;
    ParticleEmitter emitter;
    emitter.Load(*ParseElement(document, xml));
    return emitter;
  }
};

// 500 is held to 300, the cap that kMaxParticles sizes vertex buffers by; a negative count and a
// missing attribute both give no particles.
TEST_F(ParticleEmitterTest, ParticleCountIsCappedAt300) {
  EXPECT_EQ(300, Load(R"(<ParticleSystem numOfParticles="500"/>)").ParticleCount());
  EXPECT_EQ(12, Load(R"(<ParticleSystem numOfParticles="12"/>)").ParticleCount());
  EXPECT_EQ(0, Load(R"(<ParticleSystem numOfParticles="-4"/>)").ParticleCount());
  EXPECT_EQ(0, Load(R"(<ParticleSystem/>)").ParticleCount());
}

// With startTime 2, Start gives each particle an age between -2 and 0, and a particle counts as
// born once its age reaches 0. After 1 s roughly half of the 300 are born. The life of 10 s keeps
// every born particle alive for the whole test.
TEST_F(ParticleEmitterTest, FirstBirthsAreSpreadOverTheStartTime) {
  ParticleEmitter emitter = Load(
      R"(<ParticleSystem numOfParticles="300" startTime="2" lifeInitial="10" lifeVariation="0"/>)");
  emitter.Start();
  float earliest = 0.0f, latest = -10.0f;
  for (const Particle& p : emitter.particles) {
    EXPECT_LE(p.age, 0.0f);
    EXPECT_GE(p.age, -2.0f);
    earliest = std::min(earliest, p.age);
    latest = std::max(latest, p.age);
  }
  EXPECT_LT(earliest, -1.9f);
  EXPECT_GT(latest, -0.1f);

  auto born = [&] {
    return std::count_if(emitter.particles.begin(), emitter.particles.end(),
                         [](const Particle& p) { return p.age >= 0.0f; });
  };
  emitter.Update(1.0f);
  EXPECT_GT(born(), 100);
  EXPECT_LT(born(), 200);
  // The total of 2.01 s passes the earliest age of -2 with a margin for float rounding, so every
  // particle is born.
  emitter.Update(1.01f);
  EXPECT_EQ(300, born());
}

// Without a startTime every particle is born at Start. After 0.6 s each has outlived its 0.5 s
// life and, the emitter being active, been born again. Once it is ending and inactive, the next
// 0.6 s kills all 20 and none return, so BuildVertices writes nothing.
TEST_F(ParticleEmitterTest, ParticlesAreBornAgainWhileActiveAndStayDeadOtherwise) {
  ParticleEmitter emitter =
      Load(R"(<ParticleSystem numOfParticles="20" lifeInitial="0.5" lifeVariation="0"/>)");
  emitter.Start();
  emitter.Update(0.6f);
  for (const Particle& p : emitter.particles) EXPECT_TRUE(p.alive);
  emitter.ending = true;
  emitter.active = false;
  emitter.Update(0.6f);
  EXPECT_EQ(20, emitter.deadCount);
  for (const Particle& p : emitter.particles) EXPECT_FALSE(p.alive);
  // Sized for the most particles at six vertices each.
  DrawVertex vertices[ParticleEmitter::kMaxParticles * 6];
  EXPECT_EQ(0, emitter.BuildVertices(vertices));
}

TEST(ParticleTexturePathTest, BareNamesGoUnderTheParticleFolder) {
  struct Case {
    const char* attribute;
    const char* path;
  };
  const Case cases[] = {
      {"spark.png", "textures\\Particles\\spark.png"},
      {".\\spark.png", "textures\\Particles\\spark.png"},
      {".\\textures\\Books\\glow.png", "textures\\Books\\glow.png"},
      {"textures\\x.png", "textures\\x.png"},
      {"Sub\\y.png", "textures\\Particles\\Sub\\y.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.path, ParticleTexturePath(c.attribute)) << c.attribute;
}

// One born particle of known values, for the vertex and colour checks.
class OneParticle : public ParticleEmitterTest {
 protected:
  // Variation 0 through Set and draws pinned low give every parameter exactly its initial value. A
  // 10 s life keeps the one particle alive, and the origin (100, 200) is what the offsets are
  // added to.
  void SetUp() override {
    ParticleEmitterTest::SetUp();
    FixRandom(0);  // every draw at the low end of its range
    emitter.SetParticleCount(1);
    emitter.lifeInitial = 10.0f;
    emitter.originX = 100.0f;
    emitter.originY = 200.0f;
  }
  void Set(ParticleParamIndex index, float value) {
    emitter.params[index].initial = value;
    emitter.params[index].variation = 0.0f;
  }
  // Update(0) applies the parameters without aging the particle; the result is the count of
  // vertices written.
  int Build() {
    emitter.Start();
    emitter.Update(0.0f);
    return emitter.BuildVertices(vertices);
  }

  ParticleEmitter emitter;
  // One quad as two triangles.
  DrawVertex vertices[6];
};

// Size 10 puts each corner 10 from the centre. The triangles are (0,0) (1,0) (0,1) and (1,0) (0,1)
// (1,1) in texture space. The colour packs alpha, red, green and blue from the high byte down: 40,
// 10, 20, 30 gives 0x280A141E.
TEST_F(OneParticle, QuadVerticesFollowTheLayout) {
  Set(kParamX, 5.0f);
  Set(kParamY, 7.0f);
  Set(kParamSize, 10.0f);
  Set(kParamRed, 10.0f);
  Set(kParamGreen, 20.0f);
  Set(kParamBlue, 30.0f);
  Set(kParamAlpha, 40.0f);
  ASSERT_EQ(6, Build());
  struct Corner {
    float x, y, u, v;
  };
  // Centre (105, 207), half side 10.
  const Corner expected[6] = {{95, 197, 0, 0},  {115, 197, 1, 0}, {95, 217, 0, 1},
                              {115, 197, 1, 0}, {95, 217, 0, 1},  {115, 217, 1, 1}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(expected[k].x, vertices[k].x, 1e-3f) << k;
    EXPECT_NEAR(expected[k].y, vertices[k].y, 1e-3f) << k;
    EXPECT_EQ(0.0f, vertices[k].z);
    EXPECT_EQ(expected[k].u, vertices[k].u) << k;
    EXPECT_EQ(expected[k].v, vertices[k].v) << k;
    EXPECT_EQ(0x280A141Eu, vertices[k].colour) << k;
  }
}

TEST_F(OneParticle, QuadTurnsByTheAngleParameter) {
  Set(kParamSize, 10.0f);
  // Full alpha keeps the quad drawn; the next test shows a negative alpha leaving it out.
  Set(kParamAlpha, 255.0f);
  Set(kParamAngle, 90.0f);
  ASSERT_EQ(6, Build());
  // Corner (-h, -h) turned a quarter counter-clockwise lands at (h, -h).
  EXPECT_NEAR(110.0f, vertices[0].x, 1e-3f);
  EXPECT_NEAR(190.0f, vertices[0].y, 1e-3f);
}

TEST_F(OneParticle, ColoursAreClampedAndInvisibleParticlesAreLeftOut) {
  Set(kParamRed, 300.0f);
  Set(kParamGreen, -20.0f);
  Set(kParamBlue, 128.0f);
  Set(kParamAlpha, 255.0f);
  emitter.alphaFactor = 0.5f;
  ASSERT_EQ(6, Build());
  EXPECT_EQ(0x7FFF0080u, vertices[0].colour);

  Set(kParamAlpha, -5.0f);
  EXPECT_EQ(0, Build());
}

// The line is 100 long and lies along x, so births are spread up to 50 either side with no y
// offset. Even with emitterAngle 0 the direction is near pi/2. At speed 50, one second moves each
// particle 50 in y and nothing in x.
TEST_F(ParticleEmitterTest, LineEmitterSendsParticlesStraightUp) {
  ParticleEmitter emitter = Load(R"(<ParticleSystem numOfParticles="30" lifeInitial="5"
      isVelocity="true" emitterType="line" lineLength="100" emitterAngle="0" emitterRange="0"
      emitterOrientation="0"><Param name="v" initial="50"/><Param name="alpha" initial="255"/>
      <Param name="size" initial="1"/></ParticleSystem>)");
  emitter.Start();
  for (const Particle& p : emitter.particles) {
    EXPECT_NEAR(1.5707964f, p.direction, 2e-3f);
    EXPECT_NEAR(0.0f, p.offsetY, 1e-4f);
    EXPECT_LE(std::fabs(p.offsetX), 50.0f);
  }
  emitter.Update(1.0f);
  for (const Particle& p : emitter.particles) {
    EXPECT_NEAR(0.0f, p.travelX, 0.1f);
    EXPECT_NEAR(50.0f, p.travelY, 0.1f);
  }
}

// With isEqual, particle i of 4 gets -pi + i * (2 pi / 4): the 360 degree range starts half a
// range below the emitter angle and is split evenly by index.
TEST_F(ParticleEmitterTest, EqualSpreadDividesTheRangeByIndex) {
  ParticleEmitter emitter = Load(R"(<ParticleSystem numOfParticles="4" isEqual="true"
      emitterAngle="0" emitterRange="360"/>)");
  emitter.Start();
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(-3.14159f + i * 1.5707964f, emitter.particles[i].direction, 1e-4f) << i;
}

// Writes little-endian 32-bit values: the radius, the count, then x and y for each point. The
// count is passed apart from the points, so a file can claim more points than it holds.
std::string CloudBytes(int32_t radius, const std::vector<std::pair<int32_t, int32_t>>& points,
                       int32_t count) {
  std::string out;
  auto put = [&out](int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
  };
  put(radius);
  put(count);
  for (const auto& p : points) put(p.first), put(p.second);
  return out;
}

TEST(ParticlePointCloudTest, ReadsGoodFilesAndRejectsCountsThatDoNotFit) {
  ParticlePointCloud cloud;
  ASSERT_TRUE(cloud.Parse(CloudBytes(4, {{10, 20}, {-30, 40}}, 2)));
  EXPECT_EQ(4, cloud.radius);
  ASSERT_EQ(2u, cloud.points.size());
  EXPECT_EQ(-30, cloud.points[1].x);
  EXPECT_EQ(40, cloud.points[1].y);

  // Each refusal comes from a different cause: one point fewer than the count, a negative count, a
  // count no file of this size can hold, and 5 bytes, which is short of the 8-byte header. After
  // every refusal no points are kept.
  ParticlePointCloud bad;
  EXPECT_FALSE(bad.Parse(CloudBytes(4, {{1, 2}}, 2)));  // one point short
  EXPECT_FALSE(bad.Parse(CloudBytes(4, {}, -1)));
  EXPECT_FALSE(bad.Parse(CloudBytes(4, {}, 0x7FFFFFFF)));
  EXPECT_FALSE(bad.Parse(std::string(5, '\0')));
  EXPECT_TRUE(bad.points.empty());
}

// Clearing the recorded boxes and shown reports first keeps earlier tests from changing the
// counts. A missing file fails quietly; a file claiming 1000 points but holding one fails with
// exactly one box.
TEST(ParticlePointCloudTest, MissingFileIsSilentAndBadFileIsReported) {
  Platform::DefaultRecordedMessageBoxes().boxes.clear();
  ResetShownErrorReports();
  ParticlePointCloud cloud;
  EXPECT_FALSE(cloud.Load("/nonexistent/glimmer/cloud.bin"));
  EXPECT_TRUE(Platform::DefaultRecordedMessageBoxes().boxes.empty());

  const temp_test::TempFolder tempFolder("render");
  const std::string folder = tempFolder.Path();
  render_test::WriteBytes(folder + "/bad.cloud", CloudBytes(1, {{1, 1}}, 1000));
  EXPECT_FALSE(cloud.Load(folder + "/bad.cloud"));
  EXPECT_EQ(1u, Platform::DefaultRecordedMessageBoxes().boxes.size());
  render_test::WriteBytes(folder + "/good.cloud", CloudBytes(1, {{1, 1}}, 1));
  EXPECT_TRUE(cloud.Load(folder + "/good.cloud"));
}

// With a cloud of radius 2 and points 300 either side on x, each particle's birth origin lies near
// 100 +/- 300 on x and stays near 100 on y. After the cloud is swapped for an empty one, a new
// Start puts every particle exactly at the emitter origin.
TEST_F(ParticleEmitterTest, CloudPointsMoveTheBirthOriginAndAnEmptyCloudUsesTheOrigin) {
  ParticleEmitter emitter = Load(
      R"(<ParticleSystem numOfParticles="50" lifeInitial="1" startTime="0.5"/>)");
  emitter.originX = 100.0f;
  emitter.originY = 100.0f;
  ParticlePointCloud cloud;
  cloud.radius = 2;
  cloud.points = {{300, 0}, {-300, 0}};
  emitter.cloud = &cloud;
  emitter.useCloud = true;
  emitter.Start();
  emitter.Update(0.01f);  // unborn particles follow the emitter and keep their point
  for (const Particle& p : emitter.particles) {
    const float dx = p.originX - 100.0f;
    EXPECT_NEAR(300.0f, std::fabs(dx), 2.0f);
    EXPECT_NEAR(100.0f, p.originY, 2.0f);
  }

  ParticlePointCloud empty;
  emitter.cloud = &empty;
  emitter.Start();
  for (const Particle& p : emitter.particles) {
    EXPECT_EQ(100.0f, p.originX);
    EXPECT_EQ(100.0f, p.originY);
  }
}

}  // namespace

namespace {

class ParticleDrawTest : public render_test::RecordingDevice {};

// Every random draw returns 0, so the three particles have fixed values. Vertex 17 is the last of
// the third quad: alpha 200 is 0xC8 in the top byte, and the colour channels are 0. Either blend
// mode takes one triangle-list draw. Afterwards the device is back to InvSrcAlpha and white, not
// to the colour set before drawing.
TEST_F(ParticleDrawTest, EmitterDrawsItsQuadsInOneCallAndRestoresBlending) {
  Random::SetOverride([] { return 0; });
  ParticleEmitter emitter;
  emitter.SetParticleCount(3);
  emitter.lifeInitial = 5.0f;
  emitter.params[kParamSize].initial = 2.0f;
  emitter.params[kParamAlpha].initial = 200.0f;
  emitter.Start();
  emitter.Update(0.1f);
  device.SetColor(Color(10, 20, 30, 40));
  for (bool additive : {true, false}) {
    recorder->ClearRecords();
    emitter.additive = additive;
    emitter.Draw();
    ASSERT_EQ(1u, recorder->draws.size());
    const auto& draw = recorder->draws[0];
    EXPECT_EQ(PrimitiveType::TriangleList, draw.type);
    EXPECT_EQ(additive ? Blend::One : Blend::InvSrcAlpha,
              draw.renderStates[size_t(RenderState::DestBlend)]);
    EXPECT_EQ(Blend::SrcAlpha, draw.renderStates[size_t(RenderState::SrcBlend)]);
    ASSERT_NE(0u, draw.buffer);
    EXPECT_EQ(0xC8000000u, recorder->buffers[draw.buffer][17].colour);
    EXPECT_EQ(Blend::InvSrcAlpha, device.GetRenderState(RenderState::DestBlend));
    EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
  }
  // Clears the override so later tests get their own draws.
  Random::SetOverride(nullptr);
}

}  // namespace

namespace {

// The 40 by 10 rectangle turned a quarter keeps offsets within 5 on x and 20 on y, and a y beyond
// 15 shows that the width now runs along y. The ring of radius 30 and thickness 10 keeps births
// between 20 and 30 from the centre. A birth below 22 shows that the inner edge is reached.
TEST_F(ParticleEmitterTest, RectAndThickEllipseSpreadBirthsInsideTheirShape) {
  ParticleEmitter rect = Load(R"(<ParticleSystem numOfParticles="200" emitterType="rect"
      rectWidth="40" rectHeight="10" emitterOrientation="90"/>)");
  rect.Start();
  float widest = 0.0f;
  for (const Particle& p : rect.particles) {
    EXPECT_LE(std::fabs(p.offsetX), 5.0f + 1e-3f);  // turned a quarter: the width runs up
    EXPECT_LE(std::fabs(p.offsetY), 20.0f + 1e-3f);
    widest = std::max(widest, std::fabs(p.offsetY));
  }
  EXPECT_GT(widest, 15.0f);

  ParticleEmitter ring = Load(R"(<ParticleSystem numOfParticles="200" emitterType="ellipse"
      ellipseRHor="30" ellipseRVert="30" ellipseThickness="10"/>)");
  ring.Start();
  float nearest = 100.0f;
  for (const Particle& p : ring.particles) {
    const float r = std::hypot(p.offsetX, p.offsetY);
    EXPECT_LE(r, 30.0f + 1e-3f);
    EXPECT_GE(r, 20.0f - 1e-3f);
    nearest = std::min(nearest, r);
  }
  EXPECT_LT(nearest, 22.0f);
}

}  // namespace

// The particle library as the game loads it, replayed frame by frame. The figures below were
// recorded from a build whose emitters were known to be right: how many random draws loading
// and running make, how many vertices the effects draw and where, in what colours. A change to
// how emitters keep their definitions or their particles must leave every figure as it was.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "GameFolderResources.h"
#include "kernel/Xml.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/ParticleEffect.h"
#include "render/PointCloud.h"

namespace {

// Systems and effects that the shipped files do not use: equal spread, offset and unordered
// timed keys, linked particles, turned rectangles, oriented spline movement, spawn points.
const char kReplaySystems[] = R"(<ParticleSystems>
  <ParticleSystem name="ReplayEqual" numOfParticles="12" isEqual="true" emitterAngle="30"
      emitterRange="180" lifeInitial="0.8" lifeVariation="0.3" startTime="0.4"
      isVelocity="true" orientParticles="true">
    <Param name="v" initial="60" variation="20"/>
    <Param name="spin" initial="0" d="45" dVariation="10"/>
    <Param name="size"><spline><key time="0.7" initial="2"/><key time="0.1" initial="6"
      variation="2"/><key initial="1" offset="true"/></spline></Param>
    <Param name="alpha"><spline><key initial="255"/><key initial="-40" variation="20"
      offset="true"/><key initial="0"/></spline></Param>
    <Param name="red" initial="200" variation="50"/>
  </ParticleSystem>
  <ParticleSystem name="ReplayLinked" numOfParticles="40" linkedParticles="true"
      orientParticles="true" emitterType="rect" rectWidth="30" rectHeight="10"
      emitterOrientation="30" lifeInitial="1" lifeVariation="0.5" startTime="1">
    <Param name="x"><spline><key initial="0"/><key initial="40" variation="10"/>
      <key initial="10"/></spline></Param>
    <Param name="y" initial="0" d="-30" dVariation="5"/>
    <Param name="angle" initial="10" variation="90" d="30"/>
    <Param name="size" initial="3" variation="1" d="2"/>
    <Param name="green" initial="100" variation="100"/>
    <Param name="alpha" initial="200" variation="55" d="-100"/>
  </ParticleSystem>
  <ParticleSystem name="ReplayRing" numOfParticles="300" emitterType="ellipse" ellipseRHor="40"
      ellipseRVert="20" ellipseThickness="8" emitterOrientation="15" lifeInitial="0.6"
      lifeVariation="0.2" startTime="0.6">
    <Param name="size"><spline><key initial="1"/><key initial="5" variation="3"/></spline></Param>
    <Param name="alpha"><spline><key initial="0"/><key initial="255"/><key initial="0"/>
      </spline></Param>
    <Param name="blue" initial="255"/>
  </ParticleSystem>
</ParticleSystems>)";

// Three effects built from the systems above. The second system of ReplayEqual is born 0.2 s late,
// and ReplayRects sets the dead-counter attributes on its ring.
const char kReplayEffects[] = R"(<Effects>
  <Effect name="ReplayEqual"><ParticleSystem name="ReplayEqual"/>
    <ParticleSystem name="ReplayLinked" bornTime="0.2"/></Effect>
  <Effect name="ReplayClouded"><ParticleSystem name="ReplayRing"/>
    <ParticleSystem name="ReplayLinked"/></Effect>
  <Effect name="ReplayRects"><ParticleSystem name="ReplayRing" needStartDeadCounter="true"
    deadCountTime="0.5"/></Effect>
</Effects>)";

// Sums over every vertex of every frame, so a change in count, place or colour shows up in at
// least one figure.
struct ReplayFigures {
  int64_t draws = 0;  // random draws made by loading and then running the effects
  int64_t vertices = 0;
  double sumX = 0.0, sumY = 0.0, sumColour = 0.0;
};

// The names of a file's effects in document order.
std::vector<std::string> ReplayEffectNames(const std::string& file) {
  std::vector<std::string> names;
  TiXmlDocument document;
  // A missing file or an empty document gives no names, so Run does nothing for that row.
  if (!LoadXmlFile(document, file) || !document.RootElement()) return names;
  for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Effect"); e;
       e = e->NextSiblingElement("Effect"))
    if (const char* name = e->Attribute("name")) names.push_back(name);
  return names;
}

class ParticleReplayTest : public render_test::GameFolderResources {
 protected:
  void SetUp() override {
    GameFolderResources::SetUp();
    // The game's generator, counted.
    Random::SetOverride([this] {
      ++figures.draws;
      state = state * 214013u + 2531011u;
      return static_cast<int>((state >> 16) & Random::kMax);
    });
  }
  void TearDown() override {
    // The override is removed before the base teardown runs.
    Random::SetOverride(nullptr);
    GameFolderResources::TearDown();
  }

  // Runs each effect alone for 2.5 s of frames, moving it, finishing what an owner would
  // finish, and adds up the quads its emitters build.
  void Run(const std::vector<std::string>& names, void (*prepare)(ParticleEffect&) = nullptr) {
    // Static, so a buffer for the most particles at their vertices each stays off the stack.
    static DrawVertex vertices[ParticleEmitter::kMaxParticles * ParticleEmitter::kVerticesPerParticle];
    for (const std::string& name : names) {
      ParticleEffect effect = library.FindEffect(name);
      effect.x = 300.0f;
      effect.y = 200.0f;
      if (prepare) prepare(effect);
      // Reset comes after the position and the prepare hook, so the effect starts from them.
      effect.Reset();
      for (int frame = 0; frame < 150; ++frame) {
        effect.x += 0.5f;
        // 149 frames of 1/60 s plus one of 0.3 s at frame 60 make about 2.78 s and exercise one
        // long step.
        effect.Update(frame == 60 ? 0.3f : 1.0f / 60.0f);
        if (frame == 90 && !effect.endsByItself) effect.Finish();
        for (ParticleEmitter& emitter : effect.emitters) {
          // Waiting emitters build nothing. Each of the others follows the moving effect before
          // its quads are built.
          if (emitter.waiting) continue;
          emitter.originX = effect.x;
          emitter.originY = effect.y;
          const int n = emitter.BuildVertices(vertices);
          figures.vertices += n;
          for (int k = 0; k < n; ++k) {
            figures.sumX += vertices[k].x;
            figures.sumY += vertices[k].y;
            const uint32_t c = vertices[k].colour;
            // Adds all four colour bytes.
            figures.sumColour += (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) + (c >> 24);
          }
        }
      }
    }
  }

  void Expect(const ReplayFigures& expected, const std::string& what) {
    EXPECT_EQ(expected.draws, figures.draws) << what;
    EXPECT_EQ(expected.vertices, figures.vertices) << what;
    // The relative part scales with the sum: for sumX of about 66 million the tolerance is about
    // 0.66 + 0.001.
    auto near = [](double a, double b) { return std::abs(a - b) <= 1e-8 * std::abs(a) + 1e-3; };
    EXPECT_PRED2(near, expected.sumX, figures.sumX) << what;
    EXPECT_PRED2(near, expected.sumY, figures.sumY) << what;
    EXPECT_PRED2(near, expected.sumColour, figures.sumColour) << what;
    // Resets only the figures, so each Expect covers what happened since the last one.
    figures = ReplayFigures();
  }

  uint32_t state = 1;
  ReplayFigures figures;
  ParticleLibrary library;
};

TEST_F(ParticleReplayTest, LoadingAndRunningTheShippedEffectsDrawAsRecorded) {
  // In the order the start script loads them.
  const char* const files[][2] = {
      {"Particles.xml", "Effects.xml"},         {nullptr, "LoadScreenEffects.xml"},
      {"FaerieEffects.xml", "FaerieEffects.xml"}, {"FieldParticles.xml", "FieldEffects.xml"},
      {"ISpyParticles.xml", "ISpyEffects.xml"}, {"MultParticles.xml", "MultEffects.xml"},
      {"MainMenuParticles.xml", "MainMenuEffects.xml"}};
  // A null particle file loads effects only. The order matters, since every load draws from the
  // shared generator.
  for (const auto& pair : files) {
    if (pair[0]) library.LoadParticles(pair[0]);
    library.LoadEffects(pair[1]);
  }
  ExpectNoReports();
  // Loading alone makes 83019 draws and builds nothing.
  Expect({83019, 0, 0.0, 0.0, 0.0}, "loading");

  struct Row {
    const char* file;
    ReplayFigures figures;
  };
  const Row rows[] = {
      {"Effects.xml", {33237, 208968, 66001888.536, 42619910.050, 158453214.0}},
      {"LoadScreenEffects.xml", {1208, 13692, 4425581.695, 2718012.240, 11713296.0}},
      {"FaerieEffects.xml", {19744, 142296, 44526140.553, 31742748.092, 107046522.0}},
      {"FieldEffects.xml", {55800, 339042, 107403812.159, 71049826.334, 250725732.0}},
      {"ISpyEffects.xml", {36122, 221478, 70102450.900, 43735081.775, 152041128.0}},
      {"MultEffects.xml", {8992, 67170, 22081059.144, 13603957.317, 43599864.0}},
      {"MainMenuEffects.xml", {10202, 70704, 21706514.909, 14212520.169, 46871910.0}},
  };
  // Rows run in the listed order, with the generator carrying over, so reordering them changes
  // every later figure.
  for (const Row& row : rows) {
    Run(ReplayEffectNames(row.file));
    Expect(row.figures, row.file);
  }
}

TEST_F(ParticleReplayTest, UnusualEmittersAndSpawnPlacesDrawAsRecorded) {
  const temp_test::TempFolder tempFolder("render");
  const std::string folder = tempFolder.Path();
  render_test::WriteBytes(folder + "/systems.xml", kReplaySystems);
  render_test::WriteBytes(folder + "/effects.xml", kReplayEffects);
  library.LoadParticles(folder + "/systems.xml");
  library.LoadEffects(folder + "/effects.xml");
  ExpectNoReports();
  Expect({14046, 0, 0.0, 0.0, 0.0}, "loading");

  Run({"ReplayEqual"});
  Expect({3382, 25554, 9078762.997, 4878890.530, 7234230.0}, "equal spread, linked");

  // Static because Run takes a plain function pointer, which only a lambda without captures
  // converts to.
  static ParticlePointCloud cloud;
  cloud.radius = 6;
  cloud.points = {{-50, 10}, {40, -20}, {0, 30}};
  Run({"ReplayClouded"}, [](ParticleEffect& effect) { effect.SetSpawnPoints(cloud); });
  Expect({40086, 185496, 59888417.137, 38102853.303, 68403990.0}, "spawn points");

  Run({"ReplayRects"}, [](ParticleEffect& effect) {
    effect.emitters[0].SetSpawnRects({{-20, -10, 5, 15}, {30, 60, -40, -30}});
  });
  Expect({13110, 61080, 19885450.572, 11360983.063, 23968170.0},
         "spawn rectangles, dead counter");
}

}  // namespace

// Milliseconds per frame for a screen of running particle effects: 20 effects of 300
// particles each (spline-driven size and alpha, velocity mode), advanced through the effect
// manager and drawn through the shared particle buffer. The simulation is timed on its own
// and, when a window opens (run it under xvfb-run on machines without a display), with the
// OpenGL drawing.
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/render/GlTestWindow.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/ImageFiles.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

constexpr int kEffects = 20;
constexpr int kFrames = 300;
constexpr float kStep = 1.0f / 60.0f;

const char kEffectFile[] = R"(<Effects version="1">
  <Effect name="BenchBurst">
    <ParticleSystem numOfParticles="300" lifeInitial="1.2" lifeVariation="0.4" startTime="1.2"
                    isVelocity="true" orientParticles="true" emitterType="ellipse"
                    ellipseRHor="20" ellipseRVert="20" emitterAngle="90" emitterRange="360">
      <Param name="v" initial="80" variation="30" d="-20"/>
      <Param name="spin" d="30" dVariation="20"/>
      <Param name="size"><spline><key initial="2"/><key initial="8" variation="2"/><key initial="1"/></spline></Param>
      <Param name="red" initial="255"/><Param name="green" initial="200" variation="50"/>
      <Param name="blue" initial="120" variation="80"/>
      <Param name="alpha"><spline><key initial="0"/><key initial="220"/><key initial="0"/></spline></Param>
    </ParticleSystem>
  </Effect>
</Effects>)";

std::string WriteEffectFile() {
  char pattern[] = "/tmp/glimmer_bench_XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (!folder) return std::string();
  const std::string path = std::string(folder) + "/bench_effects.xml";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return std::string();
  std::fwrite(kEffectFile, 1, sizeof kEffectFile - 1, f);
  std::fclose(f);
  return path;
}

// A soft white dot, as the particle pictures are.
void MakeDot(Texture& texture) {
  uint8_t* pixels = ImageScratch().Reserve(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float dx = x - 15.5f, dy = y - 15.5f;
      const float d = 1.0f - (dx * dx + dy * dy) / (16.0f * 16.0f);
      uint8_t* p = pixels + (y * 32 + x) * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(d > 0 ? 255 * d : 0);
    }
  texture.image.width = texture.image.height = 32;
  texture.image.bytesPerPixel = 4;
  texture.image.hasAlpha = true;
  texture.linearFilter = 1;
  texture.Upload(true);
}

int CountParticles(EffectList& list) {
  int alive = 0;
  list.ForEach([&](const ParticleEffect& effect) {
    for (const ParticleEmitter& emitter : effect.emitters)
      for (const Particle& p : emitter.particles) alive += (p.alive && p.age >= 0.0f) ? 1 : 0;
  });
  return alive;
}

void StartEffects(EffectList& list) {
  for (int i = 0; i < kEffects; ++i) {
    ParticleEffect* effect = list.CreateEffect("BenchBurst");
    effect->x = 80.0f + 160.0f * (i % 5);
    effect->y = 75.0f + 150.0f * (i / 5);
    effect->Reset();
  }
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main() {
  const std::string file = WriteEffectFile();
  if (file.empty()) {
    std::printf("bench_particles: cannot write the effect file\n");
    return 1;
  }
  Random::Seed(1);
  ParticleLibrary& library = GetParticleLibrary();
  library.LoadEffects(file);
  EffectManager& manager = GetEffectManager();

  // The simulation alone: the effect manager's update with every effect drawn.
  {
    EffectList list;
    StartEffects(list);
    for (int i = 0; i < 90; ++i) manager.Update(kStep);  // every particle born
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
      // Without a device drawing only marks the effects drawn, as their owner's draw does.
      list.DrawAll();
      manager.Update(kStep);
    }
    std::printf("bench_particles: %d effects, %d particles alive, update only: %.3f ms per frame\n",
                kEffects, CountParticles(list), Milliseconds(start) / kFrames);
  }

  render_test::GlTestWindow window;
  if (!window.Open()) {
    std::printf("bench_particles: no window (%s); run it under xvfb-run for the drawing\n",
                window.error.c_str());
    return 0;
  }
  RenderDevice& device = GetRenderDevice();
  if (!device.CreateDevice(&window, true)) return 1;
  CreateParticleVertexBuffer();
  Texture dot;
  MakeDot(dot);
  // Every emitter of the prototype draws with the dot (copies made from here on keep it).
  for (ParticleEmitter& emitter : library.FindEffect("BenchBurst").emitters) emitter.texture = &dot;

  {
    EffectList list;
    StartEffects(list);
    auto frame = [&] {
      manager.Update(kStep);
      device.BeginFrame();
      device.Begin2D();
      device.SetAlphaBlend(true);
      list.DrawAll();
      device.End2D();
      device.EndFrame();
    };
    for (int i = 0; i < 90; ++i) frame();  // every particle born, caches warm
    glFinish();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) frame();
    glFinish();
    std::printf("bench_particles: %d effects, %d particles alive, update and draw at 800 x 600: "
                "%.3f ms per frame\n",
                kEffects, CountParticles(list), Milliseconds(start) / kFrames);
  }
  dot.Release();
  device.Release();
  return 0;
}

// Milliseconds to load each of the four generated hidden-object scenes (textures with their
// hit masks, picture records with their opaque centres, objects, regions, actions), and per
// frame to draw a whole scene with every region opened at once (its pictures, effects and
// a pulsing outline) on the OpenGL back end, beside an empty frame and the background alone. Run it under Xvfb (Mesa's software renderer)
// after a build, which generates the scenes into the game folder.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "BenchWindow.h"
#include "ispy/ISpyRealms.h"
#include "ispy/ISpyScene.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "render/Effects.h"
#include "render/RenderDevice.h"

namespace {

constexpr int kLoads = 5;
const int kFrames = std::getenv("BENCH_FRAMES") ? std::atoi(std::getenv("BENCH_FRAMES")) : 200;

}  // namespace

int main() {
  Platform::SetMessageBoxes(nullptr);
  render_test::GlTestWindow window;
  if (!bench::OpenDevice(window, "bench_ispy_scene")) return 1;
  RenderDevice& device = GetRenderDevice();
  if (!Files::SetCurrentFolder(GLIMMER_GAME_DIR)) return 1;
  for (const char* particles : {"Particles.xml", "ISpyParticles.xml"})
    GetParticleLibrary().LoadParticles(particles);
  for (const char* effects : {"Effects.xml", "ISpyEffects.xml"}) GetParticleLibrary().LoadEffects(effects);

  std::printf("bench_ispy_scene: renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  for (int realm = 0; realm < kISpyRealmCount; ++realm) {
    const std::string name = FindISpyRealm(realm)->levelName;
    auto scene = std::make_unique<ISpyScene>("ISpyLevel");
    std::vector<double> loads;
    bool loaded = true;
    for (int run = 0; run < kLoads; ++run)
      loads.push_back(bench::Milliseconds([&] {
        loaded = scene->LoadLevel(name + ".xml", name + "_actions.xml", nullptr) && loaded;
      }));
    if (!loaded) {
      std::printf("bench_ispy_scene: %s did not load\n", name.c_str());
      return 1;
    }
    // Every region opened at once: its pictures shown or hidden, its effects running; and
    // one outline pulsing.
    for (auto& entry : scene->regions) {
      if (entry.second->actions)
        for (auto& action : entry.second->actions->actions) action->Complete();
    }
    scene->regions.begin()->second->highlighted = true;
    // What is drawn: 0 nothing (clear and swap), 1 the first picture (the background), 2 the
    // whole scene; so the scene's own cost shows apart from the frame's and the background's.
    auto measure = [&](int what) {
      // 30 frames of warm-up: the effects fill up.
      return bench::TimeFrames(30, kFrames, [&] {
        scene->UpdateObjects(1.0f / 60);
        if (what == 1) scene->drawList.front()->Draw();
        if (what == 2) scene->Draw();
        GetEffectManager().Update(1.0f / 60);
      });
    };
    const bench::FrameFigures empty = measure(0), background = measure(1), whole = measure(2);
    std::printf("  %-15s load %6.1f ms (median of %d: %zu textures, %zu pictures)\n", name.c_str(),
                bench::Median(loads), kLoads, scene->textures.size(), scene->pictures.size());
    std::printf("  %-15s frame %.3f ms (%.3f ms of processor time); empty frame %.3f (%.3f), "
                "background alone %.3f (%.3f)\n",
                "", whole.mean, whole.cpu, empty.mean, empty.cpu, background.mean, background.cpu);
    scene.reset();
    GetEffectManager().Clear();
  }
  device.Release();
  return 0;
}

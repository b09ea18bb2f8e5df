// Milliseconds per frame of a running hidden-object level with its frame, corners, panel,
// two pieces in flight, a swarm of appear lights kept alive and an open popup, on the
// OpenGL back end (run it under Xvfb for Mesa's software renderer), beside the same frame
// without the lights; and how many allocations a frame makes once everything runs. Run
// after a build, which generates the level's pictures into the game folder.
#include <GL/gl.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "BenchTiming.h"
#include "BenchWindow.h"
#include "CountAllocations.h"
#include "ispy/ISpyLevel.h"
#include "kernel/ControllerManager.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "render/Effects.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"

namespace {

const int kFrames = std::getenv("BENCH_FRAMES") ? std::atoi(std::getenv("BENCH_FRAMES")) : 200;

// The pointer rests on slot 0, so its popup stays open.
class BenchLevel : public ISpyLevel {
 public:
  using ISpyLevel::ISpyLevel;

 protected:
  Point Pointer() const override { return Point(198, 68); }
  bool RightButtonPress() const override { return false; }
  void PlaySample(const std::string&) override {}
};

}  // namespace

int main() {
  Platform::SetMessageBoxes(nullptr);
  render_test::GlTestWindow window;
  if (!bench::OpenDevice(window, "bench_ispy_level")) return 1;
  RenderDevice& device = GetRenderDevice();
  if (!Files::SetCurrentFolder(GLIMMER_GAME_DIR)) return 1;
  for (const char* particles : {"Particles.xml", "ISpyParticles.xml"})
    GetParticleLibrary().LoadParticles(particles);
  for (const char* effects : {"Effects.xml", "ISpyEffects.xml"}) GetParticleLibrary().LoadEffects(effects);
  ResourceManager& resources = GetResourceManager();
  resources.Load("Resources\\Common.xml");
  resources.Load("ISpyResource.xml");
  resources.UploadResourceGroup("ISpy");

  BenchLevel level("ISpyLevel", resources);
  level.StartLevel(0);
  if (!level.running) {
    std::printf("bench_ispy_level: the earth level did not start\n");
    return 1;
  }
  std::printf("bench_ispy_level: renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  auto& controllers = Core::GetControllerManager();
  auto frame = [&](bool lights) {
    if (lights)
      for (auto& light : level.appearLights) light.phase = std::fmod(light.phase + 0.01f, 0.9f);
    level.Update(1.0f / 60);
    controllers.Update(1.0f / 60);
    controllers.FlushPending();
    level.MouseMove(Point(198, 68));
    level.Draw();
    GetEffectManager().Update(1.0f / 60);
  };
  // The frame without lights or flights, then with two flights, the swarm and the popup.
  auto measure = [&](bool lights, long* allocated) {
    const bench::FrameFigures f =
        bench::TimeFrames(20, kFrames, [&] { frame(lights); }, &bench::allocations);
    if (allocated) *allocated = f.allocations;
    std::printf("  %-32s %.3f ms a frame (%.3f ms of processor time)\n",
                lights ? "panel, flights, lights, popup" : "scene, frame and panel", f.mean, f.cpu);
  };
  long plain = 0;
  measure(false, &plain);
  std::printf("  %ld allocations in %d frames of the plain level\n", plain, kFrames);
  for (const char* piece : {"lamp_1", "key_1"}) level.AcceptMessage(Message("ItemFound", piece));
  while (level.appearLights.size() < 169)
    for (int slot = 0; slot < 4 && level.appearLights.size() < 169; ++slot)
      level.SpawnAppearLights(*level.SlotItem(slot), level.slotCentres[size_t(slot)]);
  long allocated = 0;
  measure(true, &allocated);
  std::printf("  %zu appear lights, %ld allocations in %d frames\n", level.appearLights.size(), allocated, kFrames);
  level.Clear();
  controllers.DeleteAll();
  GetEffectManager().Clear();
  device.Release();
  return 0;
}

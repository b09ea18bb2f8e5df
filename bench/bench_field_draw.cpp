// Milliseconds per frame of the match-3 field's drawing at 800 x 600 under the OpenGL back
// end (run it under Xvfb with Mesa's software renderer): a 40 x 30 level scrolled to its
// middle with earth of three levels, ice, the rim decals, 4000 live energy particles, a
// 30-cell chain, the panel and the test tube, on the game folder's own pictures.
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "BenchWindow.h"
#include "field/GameField.h"
#include "field/ViewDressing.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

namespace {

// BENCH_FRAMES=n measures n frames.
const int kFrames = std::getenv("BENCH_FRAMES") ? std::atoi(std::getenv("BENCH_FRAMES")) : 200;

// 40 x 30 cells: ground with bands of earth of levels 1, 2 and 3, iced cells, a ragged rim,
// the source in the middle and a 3 x 3 receiver.
std::string BusyLevel() {
  std::string xml = "<Levels><Level name=\"busy\"><Chips><Chip n=\"0\"/><Chip n=\"6\"/><Chip n=\"12\"/>"
                    "<Chip n=\"18\"/></Chips>";
  for (int j = 0; j < 30; ++j) {
    std::string line;
    for (int i = 0; i < 40; ++i) {
      char c = '0';
      if ((i == 0 || i == 39 || j == 0 || j == 29) && (i * 7 + j * 3) % 4 == 0) c = '.';
      else if (i == 20 && j == 15) c = 'e';
      else if (i >= 4 && i < 10) c = (i + j) % 5 == 0 ? '5' : '1';
      else if (i >= 13 && i < 17) c = '2';
      else if (i >= 24 && i < 27) c = (j % 4 == 0) ? '7' : '3';
      else if ((i * 7 + j * 3) % 11 == 0) c = '4';
      line += c;
    }
    xml += "<Line>" + line + "</Line>";
  }
  xml += "<EnergyReceivers><Texture name=\"#Receivers_1\"/><EnergyReceiver>"
         "<Rect x=\"30\" y=\"20\" width=\"3\" height=\"3\"/><UV u=\"0\" v=\"0\"/>"
         "<Timer initTime=\"120\"/></EnergyReceiver></EnergyReceivers></Level></Levels>";
  return xml;
}

}  // namespace

int main() {
  Platform::SetMessageBoxes(nullptr);  // a missing picture is only recorded
  if (!Files::SetCurrentFolder(GLIMMER_GAME_DIR)) {
    std::printf("bench_field_draw: no game folder %s\n", GLIMMER_GAME_DIR);
    return 1;
  }
  render_test::GlTestWindow window;
  if (!bench::OpenDevice(window, "bench_field_draw")) return 1;
  RenderDevice& device = GetRenderDevice();
  GetResourceManager().Load("Resources\\Common.xml");
  GetResourceManager().Load("FieldResource.xml");
  GetParticleLibrary().LoadParticles("FieldParticles.xml");
  GetParticleLibrary().LoadEffects("FieldEffects.xml");
  Random::Seed(12345);

  auto field = std::make_unique<GameField>("GameField");
  const std::string level = BusyLevel();
  field->levelFile.levelDocument.Clear();
  field->levelFile.levelDocument.Parse(level.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (!field_view::ShowLevel(*field, "busy")) {
    std::printf("bench_field_draw: the level did not load\n");
    return 1;
  }
  field->look.SetStyle(10);  // GroundDragon
  field->look.BuildScopeDecals();
  field_view::LightEnergy(*field, 60, 4000);
  field_view::BuildChain(*field, 30);
  for (EnergyReceiver& r : field->receivers) r.timeLeft = 20.0f;  // the tube's warning on
  field->tubePhaseRate = 6.28f;

  auto frame = [&] {
    field_view::Animate(*field, 1.0f / 60.0f);
    device.BeginFrame(0xFF000000u, 1.0f);
    device.Begin2D();
    field->Draw();
    device.End2D();
    device.EndFrame();
  };
  for (int i = 0; i < 10; ++i) frame();  // warm up: every picture uploaded
  glFinish();
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  for (int i = 0; i < kFrames; ++i) frame();
  glFinish();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
  const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / kFrames;
  int particles = 0;
  for (const FieldParticle& p : field->particles) particles += p.active;
  std::printf("bench_field_draw: renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("bench_field_draw: 40 x 30 level (%zu cells, %zu decals), %d particles, a %zu-cell chain, "
              "style %s, 800 x 600\n",
              field->chips.size(), field->scopeDecals.size(), particles, field->chain.size(),
              field->styles[field->styleIndex].name.c_str());
  std::printf("bench_field_draw: %.3f ms per frame (%.3f ms of processor time, all threads), %d frames\n", ms,
              cpuMs, kFrames);
  field.reset();
  device.Release();
  return 0;
}

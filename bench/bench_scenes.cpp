// Milliseconds per frame of a busy cut-scene (twenty objects: a backdrop, moving, turning,
// mirrored and additive pictures, a frame animation, symbols and two particle effects in the
// scene window, the frame and the title over it) and of the final screen (sky, sun, six
// clouds drawn four times each, five flames, the epilogue, the town, the smoke and the
// frame), on the real device with the game folder's art. Run it under xvfb-run on machines
// without a display (Mesa's software renderer).
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "BenchWindow.h"
#include "gui/GUIManager.h"
#include "kernel/ControllerManager.h"
#include "kernel/ScriptRunner.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "screens/FinalScreen.h"
#include "screens/LayeredAnimation.h"

namespace {

constexpr int kFrames = 200;
constexpr float kStep = 1.0f / 60.0f;

// One layer of twenty objects, moved by a script that touches every object every frame.
constexpr const char* kSet = R"(<Scenes><LayerSet name="Bench"><Layer name="Busy">
  <Texture name="Back" texture="#MultFinaleBack" />
  <Texture name="Cloud1" texture="#MultFinaleCloud" />
  <Texture name="Cloud2" texture="#MultFinaleCloud" />
  <Texture name="Cloud3" texture="#MultFinaleCloud" />
  <Texture name="Glow1" texture="#MultFinaleGlow" />
  <Texture name="Glow2" texture="#MultFinaleGlow" />
  <Texture name="Book1" texture="#MultFinaleBook" />
  <Texture name="Book2" texture="#MultFinaleBook" />
  <Texture name="Stump" texture="#MultFinaleStump" />
  <Animation name="Lantern" animation="MultLantern" />
  <Symbol name="S1" startFrame="0" />
  <Symbol name="S2" startFrame="40" />
  <Symbol name="S3" startFrame="80" />
  <Symbol name="S4" startFrame="120" />
  <Effect name="Sparkles" effect="MultSparkles" />
  <Effect name="Embers" effect="MultEmbers" />
  <Texture name="Bar1" width="80" height="6" />
  <Texture name="Bar2" width="80" height="6" />
  <Texture name="Bar3" width="80" height="6" />
  <Texture name="Veil" width="500" height="340" />
</Layer></LayerSet></Scenes>)";

constexpr const char* kScript = R"(
local t = 0
function AnimationInit()
  Bench.Busy.Glow1:Do("Additive") Bench.Busy.Glow2:Do("Additive") Bench.Busy.Book2:Do("WrapH")
  Bench.Busy.Sparkles:Do("Reset") Bench.Busy.Embers:Do("Reset")
  Bench.Busy.Veil.color = Color(0, 0, 0, 40)
  SetIdTextScene(5, 400, 194) SetAlpha(255)
end
function AnimationReset() t = 0 end
function AnimationDo(dt)
  t = t + dt
  local k = 0
  for name, object in pairs(Bench.Busy) do
    if name ~= "layer" and name ~= "Back" and name ~= "Veil" then
      k = k + 1
      object.x = 250 + 180 * math.sin(t * 0.3 + k)
      object.y = 170 + 110 * math.cos(t * 0.2 + k * 0.7)
      object.angle = 20 * math.sin(t + k)
    end
  end
end
)";

double TimeFrames(const std::function<void()>& update, const std::function<void()>& draw) {
  return bench::MedianAnimatedFrame(20, kFrames, kStep, update, draw);
}

}  // namespace

int main() {
  render_test::GlTestWindow window;
  if (!bench::OpenDevice(window, "bench_scenes")) return 1;
  if (!Files::SetCurrentFolder(GLIMMER_GAME_DIR)) return 1;
  RenderDevice& device = GetRenderDevice();
  AddCutSceneLuaBindings();
  GetScriptRunner().CreateState();
  GetScriptRunner().RegisterBindings();
  ResourceManager& resources = GetResourceManager();
  resources.Load("FieldResource.xml");
  resources.Load("MainMenuResource.xml");
  resources.Load("Resources\\Mult.xml");
  GetParticleLibrary().LoadParticles("MultParticles.xml");
  GetParticleLibrary().LoadEffects("MultEffects.xml");
  Core::GetGUIManager().LoadText("MultTexts.xml");
  resources.UploadResourceGroup("Mult");
  resources.UploadResourceGroup("Field");
  resources.UploadResourceGroup("FinalScreen");
  Random::Seed(7);

  const std::string base = "/tmp/bench_scenes_" + std::to_string(::getpid());
  Files::WriteFileAtomically(base + ".xml", kSet);
  Files::WriteFileAtomically(base + ".lua", kScript);
  LayeredAnimation scene("Mult");
  scene.setFile = base + ".xml";
  scene.scriptFile = base + ".lua";
  scene.AcceptMessage(Message("Upload"));
  scene.AcceptMessage(Message("Play"));
  LayeredAnimationPlayer& player = *scene.Player();
  const double sceneMs =
      TimeFrames([&] { player.Update(kStep); }, [&] { scene.Draw(); });

  FinalScreen final("FinalScreen");
  final.AcceptMessage(Message("Reset"));
  const double finalMs =
      TimeFrames([&] { final.Update(kStep); }, [&] { final.DrawTree(); });

  std::printf("bench_scenes (%d frames, median):\n", kFrames);
  std::printf("  busy cut-scene   %6.2f ms a frame (20 objects, 2 effects, frame, title)\n", sceneMs);
  std::printf("  final screen     %6.2f ms a frame (clouds, sun, 5 flames, epilogue, smoke)\n",
              finalMs);
  std::printf("  (aim: under 3 ms a frame each)\n");
  std::remove((base + ".xml").c_str());
  std::remove((base + ".lua").c_str());
  Core::GetControllerManager().DeleteAll();
  Core::GetGUIManager().Clear();
  resources.ReleaseAll();
  device.Release();
  return 0;
}

// Milliseconds per frame of the credits over the title screen's moving background, with a
// label of two full rows of letters in flight and at rest, on the real device with the game
// folder's art; then the credits alone and the background alone. Run it under xvfb-run on
// machines without a display (Mesa's software renderer).
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "BenchWindow.h"
#include "books/BooksWiring.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetFactory.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "screens/Credits.h"
#include "screens/LoadScreen.h"
#include "screens/MainMenu.h"
#include "screens/SideScreens.h"

namespace {

// Each figure times kFrames frames, and every update advances the widgets by kStep, a sixtieth of
// a second.
constexpr int kFrames = 200;
constexpr float kStep = 1.0f / 60.0f;

// Two layers are built from this text: the main menu, whose moving background the credits are
// drawn over, and a bench layer holding a Credits widget with one label whose text is the
// BenchLine entry of kTexts.
constexpr const char* kLayers = R"(<Layers>
  <Layer name="MainMenu"><Controls><MainMenu name="zMenu" /></Controls></Layer>
  <Layer name="BenchCredits"><Controls>
    <Credits name="Credits"><Label time="30" text="BenchLine" /></Credits>
  </Controls></Layer>
</Layers>)";

// Two strings in the same font give the label its two full rows of letters.
constexpr const char* kTexts = R"(<TextResources>
  <text id="BenchLine">
    <string font="Windsor36">SDL2, OpenGL through Mesa, OpenAL Soft</string>
    <string font="Windsor36">TinyXML, libpng, libjpeg-turbo, zlib</string>
  </text>
</TextResources>)";

// Each call yields the median frame time that bench::MedianAnimatedFrame reports for kFrames
// frames, with update run before draw in each frame.
double TimeFrames(const std::function<void()>& update, const std::function<void()>& draw) {
  return bench::MedianAnimatedFrame(10, kFrames, kStep, update, draw);
}

}  // namespace

int main() {
  render_test::GlTestWindow window;
  if (!bench::OpenDevice(window, "bench_credits")) return 1;
  if (!Files::SetCurrentFolder(GLIMMER_GAME_DIR)) return 1;
  RegisterGuiFactories();
  RegisterScreenFactories();
  RegisterSideScreenFactories();
  InstallBooks();
  Core::GetGUIManager().LoadText("Texts.xml");
  // LoadText and LoadLayers read files, so the two texts above are first written to these
  // temporary paths, each before it is loaded.
  const std::string texts = "/tmp/bench_credits_texts.xml", layers = "/tmp/bench_credits_layers.xml";
  GetResourceManager().Load("Resources\\Common.xml");
  GetResourceManager().Load("Resources\\Screens.xml");
  GetResourceManager().Load("EffectsResource.xml");
  GetParticleLibrary().LoadParticles("MainMenuParticles.xml");
  GetParticleLibrary().LoadEffects("MainMenuEffects.xml");
  GetResourceManager().Load("MainMenuResource.xml");
  GetResourceManager().Load("SideScreensResource.xml");
  GetResourceManager().UploadResourceGroup("MainMenu");
  Files::WriteFileAtomically(texts, kTexts);
  Core::GetGUIManager().LoadText(texts);
  Files::WriteFileAtomically(layers, kLayers);
  // The seed is set just before the layers are built, so the widgets start from the same random
  // sequence in each run.
  Random::Seed(5);
  Core::GetGUIManager().LoadLayers(layers);
  Widget* menu = Core::GetGUIManager().getLayer("MainMenu")->getWidget("zMenu");
  auto* credits = static_cast<Credits*>(Core::GetGUIManager().getLayer("BenchCredits")->getWidget("Credits"));
  if (!menu || !credits) return 1;
  menu->AcceptMessage(Message("HideInterface"));

  auto update = [credits] { credits->Update(kStep); };
  auto draw = [credits] { credits->Draw(); };
  // The letters fly in during the first seconds of the label, then rest.
  credits->AcceptMessage(Message("Reset"));
  // Taken straight after the Reset, while the label's letters are still flying in.
  const double flying = TimeFrames(update, draw);
  // 120 steps of kStep move the label two seconds on, so the next figure times the letters at
  // rest.
  for (int i = 0; i < 120; ++i) credits->Update(kStep);
  const double resting = TimeFrames(update, draw);
  int letters = 0;
  // Only particles that carry a letter are counted; the report gives this number out of 400
  // lights.
  for (const CreditsParticle& p : credits->Particles()) letters += p.letter ? 1 : 0;

  // The menu reads the step from the message's float variable dt; updating and drawing it through
  // these two messages times its background without the credits.
  Message background("UpdateBackground");
  background.getVariables().setFloat("dt", kStep);
  const double menuAlone = TimeFrames(
      [&] { menu->AcceptMessage(background); },
      [&] { menu->AcceptMessage(Message("DrawBackground")); });

  // The pieces: the credits' update alone, and their drawing over an empty frame.
  credits->AcceptMessage(Message("Reset"));
  // Each piece restarts the label with Reset, so both pieces time the letters in flight; passing
  // an empty lambda leaves out either the update or the drawing.
  const double updateOnly = TimeFrames(update, [] {});
  credits->AcceptMessage(Message("Reset"));
  const double drawFlying = TimeFrames([] {}, draw);

  std::printf("bench_credits (%d frames, median, %d letters of 400 lights):\n", kFrames, letters);
  std::printf("  letters flying in   %6.2f ms a frame (credits and background)\n", flying);
  std::printf("  letters at rest     %6.2f ms a frame (credits and background)\n", resting);
  std::printf("  background alone    %6.2f ms a frame\n", menuAlone);
  std::printf("  credits update      %6.2f ms a frame (frame included)\n", updateOnly);
  std::printf("  credits drawn       %6.2f ms a frame (frame and background included)\n", drawFlying);
  std::printf("  (aim: under 6 ms a frame for both together)\n");
  return 0;
}

// Milliseconds per frame of the title screen on the real device with the game folder's art:
// at rest (the study, 200 rays, 200 specks, the wind pictures, candles and their glows, a
// realm burst, the buttons and the welcome lines) and during the fly-in (the same with the
// book menu drawn behind it and the white flash), plus the allocations a frame makes. Run it
// under xvfb-run on machines without a display (Mesa's software renderer). The fly-in is timed
// at points of its progress, and each piece of the drawing alone, to show where a frame's
// time and allocations go.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <new>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "BenchWindow.h"
#include "CountAllocations.h"
#include "books/BooksWiring.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetFactory.h"
#include "kernel/Faerie.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "screens/LoadScreen.h"
#include "screens/MainMenu.h"

namespace {

constexpr int kFrames = 200;
constexpr int kPieceFrames = 50;
constexpr float kStep = 1.0f / 60.0f;

// A layer file with the title screen's buttons and the book menu it flies into.
constexpr const char* kLayers = R"(<Layers>
  <Layer name="MainMenu"><Controls>
    <Button name="StartGame"><position x="62" y="180" />
      <state normal="#button_normal" active="#button_active" pressed="#button_pressed" deactive="#button_inactive" />
      <text>#MenuStartGame</text></Button>
    <Button name="Options"><position x="62" y="232" />
      <state normal="#button_normal" active="#button_active" pressed="#button_pressed" deactive="#button_inactive" />
      <text>#MenuOptions</text></Button>
    <Button name="Hiscores"><position x="62" y="284" />
      <state normal="#button_normal" active="#button_active" pressed="#button_pressed" deactive="#button_inactive" />
      <text>#MenuHiscores</text></Button>
    <Button name="Help"><position x="62" y="336" />
      <state normal="#button_normal" active="#button_active" pressed="#button_pressed" deactive="#button_inactive" />
      <text>#MenuHelp</text></Button>
    <Button name="Intro"><position x="62" y="388" />
      <state normal="#button_normal" active="#button_active" pressed="#button_pressed" deactive="#button_inactive" />
      <text>#MenuIntro</text></Button>
    <Button name="Exit"><position x="62" y="440" />
      <state normal="#button_normal" active="#button_active" pressed="#button_pressed" deactive="#button_inactive" />
      <text>#MenuExit</text></Button>
    <Button name="FaerieTalk"><position x="246" y="592" />
      <state normal="#menu_talk_normal" active="#menu_talk_active" pressed="#menu_talk_pressed" deactive="#menu_talk_normal" /></Button>
    <Button name="ProfileButton"><position x="644" y="592" />
      <state normal="#menu_profile_normal" active="#menu_profile_active" pressed="#menu_profile_pressed" deactive="#menu_profile_normal" /></Button>
  </Controls></Layer>
  <Layer name="BooksLayer"><Controls>
    <Books name="Books" />
    <Button name="1_LevelStart"><position x="338" y="552" />
      <state normal="#HintContinueNormal" active="#HintContinueActive" pressed="#HintContinuePressed" deactive="#HintContinueNormal" /></Button>
  </Controls></Layer>
</Layers>)";

struct Figures {
  double milliseconds = 0.0, cpuMilliseconds = 0.0;
  long allocationsPerFrame = 0;
};

// Median milliseconds and allocations of a number of frames drawing one body, after a few
// frames of warm-up.
Figures TimeFrames(int warmUp, int frames, const std::function<void()>& body) {
  const bench::FrameFigures f = bench::TimeFrames(warmUp, frames, body, &bench::allocations);
  return {f.median, f.cpu, f.allocations / frames};
}

// The whole title screen a frame, at rest or held halfway through the fly-in.
Figures TimeMenu(MainMenu& menu, bool flyIn) {
  return TimeFrames(20, kFrames, [&] {
    if (flyIn) {
      // Hold the fly-in halfway, where the scene is zoomed and the book menu shows.
      menu.starting = true;
      menu.startPhase = 0.55f;
    }
    menu.Update(kStep);
    GetEffectManager().Update(kStep);
    menu.Draw();
  });
}

}  // namespace

int main() {
  render_test::GlTestWindow window;
  if (!bench::OpenDevice(window, "bench_mainmenu")) return 1;
  if (!Files::SetCurrentFolder(GLIMMER_GAME_DIR)) return 1;
  RegisterGuiFactories();
  RegisterScreenFactories();
  InstallBooks();
  Core::GetGUIManager().LoadText("Texts.xml");
  GetResourceManager().Load("Resources\\Common.xml");
  GetResourceManager().Load("EffectsResource.xml");
  GetParticleLibrary().LoadParticles("FieldParticles.xml");
  GetParticleLibrary().LoadEffects("FieldEffects.xml");
  GetParticleLibrary().LoadParticles("MainMenuParticles.xml");
  GetParticleLibrary().LoadEffects("MainMenuEffects.xml");
  GetResourceManager().Load("BooksResource.xml");
  GetResourceManager().Load("MainMenuResource.xml");
  GetResourceManager().UploadResourceGroup("MainMenu");
  GetResourceManager().UploadResourceGroup("BooksLayerRes");
  const std::string layers = "/tmp/bench_mainmenu_layers.xml";
  Files::WriteFileAtomically(layers, kLayers);
  Core::GetGUIManager().LoadLayers(layers);
  GetGameInfo().AddNewPlayer("Bench");
  GetGameInfo().setActivePlayer("Bench");
  Random::Seed(5);

  MainMenu menu("zMenu");
  menu.AcceptMessage(Message("Init"));
  if (Widget* books = Core::GetGUIManager().getLayer("BooksLayer")->getWidget("Books")) {
    books->AcceptMessage(Message("Init"));
    books->AcceptMessage(Message("InitViewFromMainMenu"));
  }
  // The same realm burst runs from its start during each run at rest.
  auto startBurst = [&menu] {
    menu.realmEffects.FinishAll();
    GetEffectManager().Update(0.0f);
    Random::Seed(7);
    menu.realmTimer = 0.0f;
  };
  startBurst();
  const Figures rest = TimeMenu(menu, false);
  // The same without the cheaper drawing of the study and the front, and with the rays drawn
  // at the view's resolution, for comparison.
  startBurst();
  menu.cheaperPixels = false;
  const Figures restPlain = TimeMenu(menu, false);
  menu.cheaperPixels = true;
  startBurst();
  menu.reducedRays = false;
  const Figures restWholeRays = TimeMenu(menu, false);
  menu.reducedRays = true;
  const Figures flyIn = TimeMenu(menu, true);

  std::printf("bench_mainmenu (%d frames, median; CPU: the process's, renderer threads included):\n",
              kFrames);
  std::printf("  at rest      %6.2f ms a frame (CPU %6.2f), %ld allocations a frame\n",
              rest.milliseconds, rest.cpuMilliseconds, rest.allocationsPerFrame);
  std::printf("  at rest      %6.2f ms a frame (CPU %6.2f) with the study blended and the front whole\n",
              restPlain.milliseconds, restPlain.cpuMilliseconds);
  std::printf("  at rest      %6.2f ms a frame (CPU %6.2f) with the rays drawn at the view's resolution\n",
              restWholeRays.milliseconds, restWholeRays.cpuMilliseconds);
  std::printf("  fly-in       %6.2f ms a frame (CPU %6.2f), %ld allocations a frame (book menu behind)\n",
              flyIn.milliseconds, flyIn.cpuMilliseconds, flyIn.allocationsPerFrame);
  std::printf("  (aim: under 4 ms a frame, no allocation)\n");
  // Through the fly-in: the frame as drawn, with the rays drawn at the view's resolution, and
  // without the book menu behind.
  std::printf("  fly-in by progress: as drawn / rays drawn whole / without the book menu (ms)\n");
  for (float phase : {0.1f, 0.3f, 0.5f, 0.6f, 0.7f, 0.8f, 0.85f, 0.9f, 0.95f}) {
    auto at = [&](bool reducedRays, bool books) {
      Widget* keptBooks = menu.booksWidget;
      menu.reducedRays = reducedRays;
      if (!books) menu.booksWidget = nullptr;
      const Figures f = TimeFrames(3, 20, [&] {
        menu.starting = true;
        menu.startPhase = phase;
        menu.Update(0.0f);
        menu.startPhase = phase;
        menu.Draw();
      });
      menu.booksWidget = keptBooks;
      menu.reducedRays = true;
      return f.milliseconds;
    };
    std::printf("    %.2f  %6.2f / %6.2f / %6.2f\n", phase, at(true, true), at(false, true),
                at(true, false));
  }
  // Back at rest: the fly-in left the rays grown.
  menu.starting = false;
  menu.startPhase = 0.0f;
  menu.rayScale = 1.0f;
  const std::pair<const char*, std::function<void()>> pieces[] = {
      {"empty frame", [] {}},
      {"update", [&menu] { menu.Update(kStep); }},
      {"light rays", [&menu] { menu.DrawLightRays(); }},
      {"rays, coarser", [&menu] { menu.rayLayer.Draw(2, [&menu] { menu.DrawLightRays(); }); }},
      {"coarse layer", [&menu] { menu.rayLayer.Draw(2, [] {}); }},  // with nothing in it
      {"specks", [&menu] { menu.DrawMotes(); }},
      {"wind pictures", [&menu] { menu.windAnimation.Draw(); }},
      {"candle glows", [&menu] { menu.DrawCandleGlows(); }},
      {"candle flames", [&menu] { menu.candleFlames.DrawAll(); }},
      {"six buttons",
       [&menu] {
         for (Widget* w : menu.interfaceWidgets) {
           w->visible = true;
           w->Draw();
           w->visible = false;
         }
       }},
      {"effects update", [] { GetEffectManager().Update(kStep); }},
  };
  std::printf("  pieces alone (frame included):\n");
  for (const auto& piece : pieces) {
    const Figures f = TimeFrames(5, kPieceFrames, piece.second);
    std::printf("    %-14s %6.2f ms, %ld allocations\n", piece.first, f.milliseconds,
                f.allocationsPerFrame);
  }
  return 0;
}

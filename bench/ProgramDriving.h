#pragma once
// Shared by the benchmarks that run the whole program in their own process and drive it
// screen by screen: its memory, where it stands and a click into it.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "kernel/Application.h"
#include "platform/Events.h"
#include "screens/LoadScreen.h"

namespace program_bench {

// A line of /proc/self/status in MiB (VmHWM: the peak resident size, VmRSS: now).
inline double StatusMiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + std::strlen(key), nullptr) / 1024.0;
  return -1;
}

inline std::string CurrentLayer() { return Core::GetScreen().GetCurrentLayerName(); }

inline bool ClickToStartShown() {
  Layer* layer = Core::GetGUIManager().getLayer("LoadScreen");
  auto* screen = layer ? dynamic_cast<LoadScreenWidget*>(layer->getWidget("LoadScreen")) : nullptr;
  return screen && screen->ShowsClickToStart();
}

// A differences level on the screen whose cards have come in: only then is it kept as the
// saved game when it is left (before, the saved place stays the book menu). Its cards take
// about five seconds of the game's time to come in, more than a stretch's frames at 60 fps.
inline bool DifferencesLevelPlaying() {
  return CurrentLayer() == "BonusLevel" && GetGameInfo().PlayerInBonusLevel();
}

// A move to the point, a press and a release, as the window would give them.
inline void Click(Application& app, int x, int y) {
  Platform::Event e = Platform::Event::Of(Platform::Event::Type::MouseMove);
  e.x = x, e.y = y;
  app.HandleEvent(e);
  e.type = Platform::Event::Type::ButtonDown;
  app.HandleEvent(e);
  e.type = Platform::Event::Type::ButtonUp;
  app.HandleEvent(e);
}

// The settings the benchmarks' stores carry: no music, no sounds and the system's cursor,
// as every build ran them before a store without settings got the defaults. Written into the
// store, they are what any build reads, whatever its defaults, so that two builds compare on
// the same work.
inline const char* const kStoreSettings =
    "<GameInfo>"
    "<DataElem name=\"CustomCursor\" type=\"bool\" value=\"0\" />"
    "<DataElem name=\"MusicVolume\" type=\"int\" value=\"0\" />"
    "<DataElem name=\"SoundVolume\" type=\"int\" value=\"0\" />"
    "</GameInfo>";

// Enter as a keyboard gives it: the key going down, the character, the key coming up.
inline void PressEnter(Application& app) {
  constexpr int kEnter = 13;
  Platform::Event e = Platform::Event::Of(Platform::Event::Type::KeyDown);
  e.key = kEnter;
  app.HandleEvent(e);
  e = Platform::Event::Of(Platform::Event::Type::Char);
  e.character = kEnter;
  app.HandleEvent(e);
  e = Platform::Event::Of(Platform::Event::Type::KeyUp);
  e.key = kEnter;
  app.HandleEvent(e);
}

// A fairy's bubble that waits for its OK can stand over the screen a road waits for (the
// first differences level's help, when it opens before the road saw the level): it is
// answered as a player would, with Enter, which presses the bubble's Ok or Continue. A bubble
// still opening or frozen lets Enter pass, so it is pressed again every half a second while
// the bubble stands; a question (yes or no) is left to the road's own steps.
class BubbleAnswerer {
 public:
  // Called on each frame a road waits for its screen; answers whether Enter was pressed.
  bool OnWaitingFrame(Application& app) {
    if (CurrentLayer() != "Hint") {
      frames_ = 0;
      return false;
    }
    if (++frames_ % kFramesBetweenPresses != 0) return false;
    PressEnter(app);
    return true;
  }

 private:
  static constexpr int kFramesBetweenPresses = 30;
  int frames_ = 0;
};

}  // namespace program_bench

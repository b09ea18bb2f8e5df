// The program's entry point: the real window system, its error boxes, the services of the
// later subsystems, then start-up (kernel/StartUp).
#include <cstdlib>

#include "bonuslevel/BonusLevelBindings.h"
#include "books/BooksWiring.h"
#include "faerie/FaerieBindings.h"
#include "field/FieldWiring.h"
#include "field/FieldViewBindings.h"
#include "gameinfo/GameInfoHooks.h"
#include "gui/GuiEngineHooks.h"
#include "gui/GuiTextures.h"
#include "gui/LoadProgress.h"
#include "ispy/ISpyWiring.h"
#include "kernel/EngineServices.h"
#include "kernel/HtmlLog.h"
#include "kernel/ScriptRunner.h"
#include "kernel/StartUp.h"
#include "platform/MessageBox.h"
#include "platform/SdlWindowSystem.h"
#include "render/RenderBindings.h"
#include "render/RenderDeviceHooks.h"
#include "render/ResourceEngineHooks.h"
#include "render/ResourceManager.h"
#include "render/SoundEngineHooks.h"
#include "screens/LoadScreen.h"

namespace {

// Installs the subsystems' implementations of the kernel's hooks (kernel/EngineServices.h);
// a group not installed keeps its default, which does nothing and claims nothing.
void InstallServices() {
  Engine::SetScriptHooks(&ScriptRunnerHooks());
  AddGuiLuaBindings();
  Engine::SetGuiHooks(&GuiEngineHooks());
  AddGameInfoLuaBindings();
  Engine::SetGameInfoHooks(&GameInfoEngineHooks());
  InstallRenderDeviceHooks();
  // "GfxFileInfo.xml", resource lists behind "LoadResource", the release at shutdown.
  AddRenderLuaBindings();
  InstallResourceManagerHooks();
  GetResourceManager().SetProgressCallback(&DrawLoadingProgress);
  SetGuiTextureFinder([](const std::string& id, bool linearFilter) {
    return GetResourceManager().GetResource("#" + id, linearFilter).get();
  });
  static Sound::SoundEngineHooks soundHooks;
  Engine::SetSoundHooks(&soundHooks);
  // The splash and load screens, their pictures and the loaders' progress drawing.
  InstallScreens();
  // The animated fairy, "StartInitFaerie" and the widget that draws her.
  InstallFaerie();
  AddFaerieLuaBindings();
  // The match-3 field, and the script functions of its developer layer "FieldView".
  InstallField();
  AddFieldViewLuaBindings();
  // The book menu's widgets.
  InstallBooks();
  // The hidden-object levels.
  InstallISpy();
  // The differences bonus levels and their script functions.
  InstallBonusLevel();
  AddBonusLevelLuaBindings();
}

}  // namespace

int main() {
  int result = 0;
  {
    Platform::SdlWindowSystem windowSystem;
    Platform::SdlMessageBoxes boxes;
    // Unattended runs (tests, CI) must never wait on a box: the log keeps every report.
    const char* unattended = std::getenv("GLIMMERWOOD_UNATTENDED");
    if (!unattended || !*unattended) Platform::SetMessageBoxes(&boxes);
    InstallServices();
    result = GameMain(windowSystem);
    Platform::SetMessageBoxes(nullptr);
  }
  CloseHtmlLog();
  return result;
}

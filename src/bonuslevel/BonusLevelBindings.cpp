#include "bonuslevel/BonusLevelBindings.h"

#include "bonuslevel/BonusLevel.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "gui/WidgetFactory.h"
#include "kernel/ErrorReport.h"
#include "kernel/LuaBindings.h"

namespace {

const char* const kLayer = "BonusLevel";
const char* const kBooksLayer = "BooksLayer";

// The bonus level replaces the book menu rather than covering it: it draws and updates the
// book menu itself while its cards fly, and a book menu left on the stack below would be
// drawn and updated twice.
bool StartBonusLevel(int card) {
  Layer* layer = Core::GetGUIManager().getLayer(kLayer);
  Widget* level = layer ? layer->getWidget(kLayer) : nullptr;
  if (!level) {
    LogError("StartBonusLevel: no widget BonusLevel in layer BonusLevel");
    return false;
  }
  Core::GetScreen().setMainLayer(layer);
  level->AcceptMessage(Message("Init"));
  level->AcceptMessage(Message("StartLevel", card));
  return true;
}

// The level posts its return every frame until the screen changes: only the first one,
// while the bonus level is the current layer, hands the screen back. The book menu's view
// is left as the level's flight made it.
bool ReturnFromBonusLevel() {
  Core::ScreenImpl& screen = Core::GetScreen();
  Layer* books = Core::GetGUIManager().getLayer(kBooksLayer);
  if (!books || screen.GetCurrentLayerName() != kLayer) return false;
  screen.setMainLayer(books);
  return true;
}

void RegisterBonusLevelFunctions(lua_State* L) {
  luabind::module(L)[luabind::def("StartBonusLevel", &StartBonusLevel),
                     luabind::def("ReturnFromBonusLevel", &ReturnFromBonusLevel)];
}

}  // namespace

void InstallBonusLevel() {
  WidgetFactory::Register("BonusLevel", &CreateNamedWidget<BonusLevel>);
}

void AddBonusLevelLuaBindings() {
  AddLuaRegistration(LuaStep::kFreeFunctions, &RegisterBonusLevelFunctions);
}

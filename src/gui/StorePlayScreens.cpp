// The screens as the store reaches them: layers and widgets by their names.
#include "gui/StorePlayScreens.h"

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "gui/Widget.h"

namespace {

// Serves the store's PlayScreens by looking layers and widgets up by name in the GUI manager and
// screen. The widget calls answer false or nullopt when no widget has that name.
class GuiPlayScreens : public GameInfoServices::PlayScreens {
 public:
  void SaveState() override { GetGameInfo().SaveState(); }
  bool SendToWidget(const std::string& layer, const std::string& widget,
                    const Message& message) override {
    Widget* target = Core::GetGUIManager().FindWidget(layer, widget);
    if (!target) return false;
    target->AcceptMessage(message);
    return true;
  }
  std::optional<Message> QueryWidget(const std::string& layer, const std::string& widget,
                                     const Message& query) override {
    Widget* target = Core::GetGUIManager().FindWidget(layer, widget);
    if (!target) return std::nullopt;
    return target->QueryState(query);
  }
  bool LayerDrawn(const std::string& name) override {
    Layer* layer = Core::GetGUIManager().getLayer(name);
    return layer && layer->WasDrawnSinceUpdate();
  }
  bool LayerActive(const std::string& name) override {
    return Core::GetScreen().isLayerActive(name);
  }
};

}  // namespace

void InstallStorePlayScreens() {
  // A function-local static stays alive for the program's life, so the installed pointer remains
  // valid, and repeated calls install the same object.
  static GuiPlayScreens screens;
  GameInfoServices::InstallDefaultPlayScreens(&screens);
}

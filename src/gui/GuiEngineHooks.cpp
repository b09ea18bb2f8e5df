/*
 * Implements the engine's GUI hook interface by forwarding each call to the shared GUI manager,
 * the screen or the global input and cursor functions. One static GuiServices object serves every
 * caller. Fetching it also creates the GUI manager, so the text variables are installed before the
 * render code asks for them.
 */
#include "gui/GuiEngineHooks.h"

#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"

namespace {

class GuiServices : public Engine::GuiHooks {
 public:
  void RegisterFactories() override { RegisterGuiFactories(); }
  void SetTextVariable(const std::string& name, const std::string& value) override {
    Core::GetGUIManager().setTextVariable(name, value);
  }
  std::string GetText(const std::string& id) override { return ::GetText(id); }
  void UpdateTexts() override { Core::GetGUIManager().UpdateTexts(); }
  void LoadLayers(const std::string& fileName) override {
    Core::GetGUIManager().LoadLayers(fileName);
  }
  bool HasLayer(const std::string& layerName) override {
    return Core::GetGUIManager().getLayer(layerName) != nullptr;
  }
  void PushLayer(const std::string& layerName) override {
    // An unknown layer name is ignored without any report.
    if (Layer* layer = Core::GetGUIManager().getLayer(layerName)) Core::GetScreen().pushLayer(layer);
  }
  void ProcessMessages() override { Core::GetScreen().ProcessMessages(); }
  void UpdateLayers(float dt) override { Core::GetGUIManager().UpdateLayers(dt); }
  void DrawScreen() override { Core::GetScreen().Draw(); }
  void ClearScreen() override { Core::GetScreen().Clear(); }
  bool SendWidgetMessage(const std::string& layerName, const std::string& widgetName,
                         const std::string& messageName) override {
    Layer* layer = Core::GetGUIManager().getLayer(layerName);
    Widget* widget = layer ? layer->getWidget(widgetName) : nullptr;
    // False when either the layer or the widget is missing; otherwise the message goes straight to
    // AcceptMessage, not through the message queue.
    if (!widget) return false;
    widget->AcceptMessage(Message(messageName));
    return true;
  }
  void SetGuiCursor(CustomCursor* cursor) override { ::SetGuiCursor(cursor); }
  void DestroyLayers() override {
    // The screen and the active widgets are reset first, and only then are the manager and its
    // layers destroyed; a later hook call builds a new empty manager.
    Core::GetScreen().Reset();
    ClearActiveWidgets();
    Core::DestroyGUIManager();
  }
  void DispatchMouseMove(int x, int y) override { ::DispatchMouseMove(Point(x, y)); }
  void DispatchMouseDown(int x, int y) override { ::DispatchMouseDown(Point(x, y)); }
  void DispatchMouseUp(int x, int y) override { ::DispatchMouseUp(Point(x, y)); }
  void DispatchDoubleClick(int x, int y) override { ::DispatchDoubleClick(Point(x, y)); }
  void DispatchKeyPress(int code) override { ::DispatchKeyPress(code); }
};

}  // namespace

Engine::GuiHooks& GuiEngineHooks() {
  static GuiServices hooks;
  // Runs on every fetch; after the first call it only returns the existing manager.
  Core::GetGUIManager();  // installs the text variables for the render code
  return hooks;
}

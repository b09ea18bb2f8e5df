#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "gui/GuiTextures.h"
#include "kernel/Message.h"
#include "kernel/Vec3.h"

class Layer;
class TiXmlElement;
class Texture2D;
class Widget;

// Receives the messages queued while its layer is current. The base ignores them.
class LayerHandler {
 public:
  explicit LayerHandler(Layer* owner) : layer(owner) {}
  virtual ~LayerHandler() = default;
  virtual void Execute(const Message& /*message*/) {}

  Layer* layer;
};

// Hands every message to a global Lua function; a Lua error (a missing function too) is
// reported with the function's name and the next message is handled.
class ScriptHandler : public LayerHandler {
 public:
  ScriptHandler(Layer* owner, const std::string& function)
      : LayerHandler(owner), functionName(function) {}
  void Execute(const Message& message) override;

  std::string functionName;
};

// One screen or overlay: the widgets of a "Layer" element of a layer file (nested ones
// included, in name order), an optional background, the handler of its messages and the
// transform the screen draws it with. The layer owns its widgets, handler and background.
class Layer {
 public:
  using WidgetMap = std::map<std::string, std::unique_ptr<Widget>>;

  Layer();
  // Loads the layer from its "Layer" element.
  explicit Layer(const TiXmlElement& element);
  virtual ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  void LoadLayerFromXml(const TiXmlElement& element);
  // Background, then the tree of every visible widget without a parent, in name order.
  virtual void Draw();
  // Updates the widgets only when the layer was drawn since the last update.
  void Update(float dt);
  // Enters every widget into the active set, in name order.
  void RegisterWidgets();
  // Messages the handler queues on top of the ones it was given that may be handled in the
  // same pass.
  static constexpr size_t kMessagesQueuedPerPass = 1000;

  // Newest first, until the immediate queue is empty (also of what the handler queues), but
  // at most the messages queued before the pass plus kMessagesQueuedPerPass; the overflow
  // waits for the next pass and is logged once.
  void ProcessMessages();
  Widget* getWidget(const std::string& widgetName) const;
  void setUpdate(bool /*on*/) {}

  // Loading steps. AddWidget takes ownership; a widget whose name is taken is deleted and
  // false is answered.
  void LoadControls(const TiXmlElement& controls, const std::string& parentName);
  bool AddWidget(std::unique_ptr<Widget> widget);
  void LinkChildren();
  // Removes the widget and its direct children from the layer and from every children list.
  void RemoveWidget(const std::string& widgetName);

  const std::string& GetName() const { return name; }
  const WidgetMap& Widgets() const { return widgets; }
  LayerHandler* Handler() const { return handler.get(); }
  void SetHandler(std::unique_ptr<LayerHandler> h) { handler = std::move(h); }
  bool WasDrawnSinceUpdate() const { return drawnSinceUpdate; }

  Texture2D* background = nullptr;
  std::string name;
  Vec3 position{0.0f, 0.0f, 0.0f};
  Vec3 centre{400.0f, 300.0f, 0.0f};
  float angle = 0.0f;
  float scale = 1.0f;

 private:
  WidgetMap widgets;
  bool drawnSinceUpdate = false;
  bool overflowLogged_ = false;
  std::unique_ptr<LayerHandler> handler;
  GuiTexture backgroundHolder;
};

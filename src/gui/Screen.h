#pragma once
#include <functional>
#include <string>
#include <vector>

class Layer;

namespace Core {

// The current layer (input, messages, drawn last) and the stack of layers drawn below it.
// Layers belong to the GUI manager; a layer may stand on the stack more than once. Every
// push, pop and main-layer change rebuilds the active widgets; Clear and the removal of a
// stacked layer do not.
class ScreenImpl {
 public:
  // A null layer (the lookup of a name never loaded) leaves the screen without a current
  // layer until the next push, pop or main-layer change.
  void pushLayer(Layer* layer);
  void popLayer();
  void setMainLayer(Layer* layer);
  // Empties the stack and the current layer, then runs the Lua function "ResetFadeScreens".
  void Clear();
  void RemoveLayer(const std::string& name);
  // Rebuilds the active widgets, sends them a mouse move at the last pointer position and
  // drops the immediate messages not yet handled.
  void Refresh();
  void ProcessMessages();
  // Stacked layers bottom first, the current layer, then the pause veil when wanted.
  void Draw();

  std::string GetCurrentLayerName() const;
  bool isLayerActive(const std::string& name) const;
  Layer* getPrevLayer() const;
  // Releases the resource group of every stacked layer (not the current one).
  void ReleaseStackedLayerGroups();

  Layer* CurrentLayer() const { return currentLayer_; }
  const std::vector<Layer*>& LayerStack() const { return layerStack_; }

  // Whether the pause veil is drawn: by default while the application's window is inactive
  // and its splash loop is over (tests install their own answer; null restores the default).
  void SetPauseVeilSource(std::function<bool()> source) { veilSource_ = std::move(source); }
  // How a group is released; by default through the resource manager (tests install their
  // own; null restores the default).
  void SetGroupReleaser(std::function<void(const std::string&)> releaser) {
    groupReleaser_ = std::move(releaser);
  }
  // Forgets every layer without refreshing (tests).
  void Reset() { currentLayer_ = nullptr; layerStack_.clear(); }

 private:
  bool VeilWanted() const;
  void DrawLayer(Layer& layer);
  void DrawPauseVeil();

  Layer* currentLayer_ = nullptr;
  std::vector<Layer*> layerStack_;
  std::function<bool()> veilSource_;
  std::function<void(const std::string&)> groupReleaser_;
};

// The one screen (Lua global "Screen").
ScreenImpl& GetScreen();

}  // namespace Core

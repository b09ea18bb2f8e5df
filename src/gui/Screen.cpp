/*
 * Keeps the current layer and a stack of layers beneath it, and routes messages and drawing
 * through them. pushLayer, popLayer and setMainLayer change the current layer and then call
 * Refresh, which registers only the current layer's widgets. Only the current layer processes
 * messages; stacked layers are drawn beneath it, bottom first.
 */
#include "gui/Screen.h"

#include "gui/Layer.h"
#include "gui/Widget.h"
#include "kernel/Application.h"
#include "kernel/Input.h"
#include "kernel/MessageManager.h"
#include "kernel/ScriptRunner.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

namespace Core {

void ScreenImpl::pushLayer(Layer* layer) {
  // A null current layer is not stacked, so pushing onto an empty screen leaves the stack empty.
  if (currentLayer_) layerStack_.push_back(currentLayer_);
  currentLayer_ = layer;
  Refresh();
}

void ScreenImpl::popLayer() {
  // Popping an empty stack keeps the current layer and skips the refresh. Otherwise the old
  // current layer is dropped from the screen.
  if (layerStack_.empty()) return;
  currentLayer_ = layerStack_.back();
  layerStack_.pop_back();
  Refresh();
}

void ScreenImpl::setMainLayer(Layer* layer) {
  currentLayer_ = layer;
  Refresh();
}

void ScreenImpl::Clear() {
  layerStack_.clear();
  currentLayer_ = nullptr;
  GetScriptRunner().CallLuaFunction("ResetFadeScreens");
}

void ScreenImpl::RemoveLayer(const std::string& name) {
  if (currentLayer_ && currentLayer_->GetName() == name) {
    popLayer();
    return;
  }
  for (auto it = layerStack_.begin(); it != layerStack_.end(); ++it) {
    // Only the first stacked match is erased; a layer stacked twice keeps its other entry.
    if ((*it)->GetName() == name) {
      layerStack_.erase(it);
      return;
    }
  }
}

void ScreenImpl::Refresh() {
  ClearActiveWidgets();
  if (currentLayer_) currentLayer_->RegisterWidgets();
  const MouseState& mouse = Mouse();
  // Mouse y is flipped against the 600-pixel screen height.
  DispatchMouseMove(Point(mouse.x, 600 - mouse.y));
  GetMessageManager().ClearImmediate();
}

void ScreenImpl::ProcessMessages() {
  if (currentLayer_) currentLayer_->ProcessMessages();
}

void ScreenImpl::Draw() {
  for (Layer* layer : layerStack_) DrawLayer(*layer);
  if (currentLayer_) DrawLayer(*currentLayer_);
  if (VeilWanted()) DrawPauseVeil();
}

void ScreenImpl::DrawLayer(Layer& layer) {
  RenderDevice& device = GetRenderDevice();
  device.PushMatrix();
  device.Translate(layer.position);
  // Rotation and scale pivot on layer.centre: the layer is moved to it, turned, scaled and moved
  // back.
  device.Translate(layer.centre);
  device.Rotate(Vec3(0.0f, 0.0f, 1.0f), layer.angle);
  device.Scale(layer.scale);
  device.Translate(Vec3(-layer.centre.x, -layer.centre.y, 0.0f));
  layer.Draw();
  device.PopMatrix();
}

bool ScreenImpl::VeilWanted() const {
  if (veilSource_) return veilSource_();
  const Application* app = TheApplication();
  return app && app->isInactive() && !app->isSplash();
}

void ScreenImpl::DrawPauseVeil() {
  RenderDevice& device = GetRenderDevice();
  // Textures are off so the 800 x 600 rectangle is a plain dimming; they are switched back on
  // before the text.
  device.EnableTexture(false);
  device.SetColorWord(0xAF000000);
  device.DrawRect(0, 0, 800, 600);
  device.SetWhite();
  device.EnableTexture(true);
  device.BindFont("Windsor72");
  static const std::string kPaused = "PAUSED";
  const int width = device.GetTextWidth(kPaused);
  // The text is centred on x 400 by its measured width.
  device.DrawString(400 - width / 2, 300, kPaused, 1.0f, 0, false);
  device.SetWhite();
}

std::string ScreenImpl::GetCurrentLayerName() const {
  return currentLayer_ ? currentLayer_->GetName() : std::string();
}

bool ScreenImpl::isLayerActive(const std::string& name) const {
  if (currentLayer_ && currentLayer_->GetName() == name) return true;
  for (const Layer* layer : layerStack_)
    if (layer->GetName() == name) return true;
  return false;
}

Layer* ScreenImpl::getPrevLayer() const {
  if (layerStack_.empty()) return nullptr;
  // With a current layer, the previous layer is the stack top. Without one, the top is skipped, so
  // stack [A, B] gives A.
  if (currentLayer_) return layerStack_.back();
  return layerStack_.size() > 1 ? layerStack_[layerStack_.size() - 2] : nullptr;
}

void ScreenImpl::ReleaseStackedLayerGroups() {
  // A layer stacked twice has its group released twice.
  for (const Layer* layer : layerStack_) {
    if (groupReleaser_)
      groupReleaser_(layer->GetName());
    else
      GetResourceManager().ReleaseResourceGroup(layer->GetName());
  }
}

ScreenImpl& GetScreen() {
  static ScreenImpl screen;
  return screen;
}

}  // namespace Core

/*
 * Builds a layer from its XML element: an optional background texture, the widgets of its
 * "Controls" element (nested "Controls" included) and a handler chosen by a "Handler" or "Script"
 * element. After loading, LinkChildren ties each widget that names a parent to that widget and
 * places it relative to it. Each frame, Draw marks the layer as drawn and Update advances the
 * widgets only after such a draw. ProcessMessages feeds the message manager's queue, newest first,
 * to the handler within a per-pass budget. RemoveWidget clears every pointer to a widget and its
 * direct children (children lists, parent links, the active set) before the map destroys them.
 */
#include "gui/Layer.h"

#include <tinyxml.h>

#include <string>
#include <vector>

#include "gui/LoadProgress.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "kernel/ScriptRunner.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {
// The text of an element's first child node when that is text, else empty.
std::string LayerElementText(const TiXmlElement& element) {
  const char* text = element.GetText();
  return text ? std::string(text) : std::string();
}
}  // namespace

void ScriptHandler::Execute(const Message& message) {
  GetScriptRunner().CallLuaFunction(functionName, message);
}

Layer::Layer() = default;

Layer::Layer(const TiXmlElement& element) { LoadLayerFromXml(element); }

Layer::~Layer() {
  // Children lists point into the map; nothing reads them once destruction begins.
  widgets.clear();
}

void Layer::LoadLayerFromXml(const TiXmlElement& element) {
  // The name is read first because AddWidget copies it into each widget's layerName.
  if (const char* attribute = element.Attribute("name")) name = attribute;
  for (const TiXmlElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string tag = child->ValueStr();
    if (tag == "Background") {
      const TiXmlElement* texture = child->FirstChildElement("texture");
      const char* textureName = texture ? texture->Attribute("name") : nullptr;
      if (textureName) {
        // The holder is a member of the layer; background is the raw texture pointer Draw reads
        // from it.
        backgroundHolder = GetGuiTexture(textureName, true);
        background = backgroundHolder.texture;
      }
    } else if (tag == "Controls") {
      LoadControls(*child, std::string());
    } else if (tag == "Handler") {
      // A "Handler" with any text installs the base handler, which ignores messages; a later
      // "Handler" or "Script" element replaces an earlier one, so the last one wins.
      if (!LayerElementText(*child).empty()) handler = std::make_unique<LayerHandler>(this);
    } else if (tag == "Script") {
      const std::string function = LayerElementText(*child);
      if (!function.empty()) handler = std::make_unique<ScriptHandler>(this, function);
    }
  }
  // Linking waits until every element is read, so a parent listed after its child is still found.
  LinkChildren();
}

void Layer::LoadControls(const TiXmlElement& controls, const std::string& parentName) {
  for (const TiXmlElement* entry = controls.FirstChildElement(); entry;
       entry = entry->NextSiblingElement()) {
    std::unique_ptr<Widget> widget = WidgetFactory::Create(*entry);
    if (widget) {
      widget->parentName = parentName;
      // Copied before the move, which leaves widget empty.
      const std::string widgetName = widget->name;
      // A refused duplicate is deleted and its nested "Controls" are skipped as well; an entry the
      // factory cannot build still counts as a progress step.
      if (AddWidget(std::move(widget))) {
        if (const TiXmlElement* nested = entry->FirstChildElement("Controls"))
          LoadControls(*nested, widgetName);
      }
    }
    DrawLoadingProgress();
  }
}

bool Layer::AddWidget(std::unique_ptr<Widget> widget) {
  // On refusal the unique_ptr goes out of scope here and deletes the widget.
  if (!widget || widgets.count(widget->name)) return false;
  widget->layerName = name;
  const std::string key = widget->name;
  widgets.emplace(key, std::move(widget));
  return true;
}

void Layer::LinkChildren() {
  for (auto& entry : widgets) {
    Widget& w = *entry.second;
    if (w.parentName.empty()) continue;
    auto found = widgets.find(w.parentName);
    // A missing parent, or a widget naming itself, leaves the widget unparented at its own
    // position.
    if (found == widgets.end() || found->second.get() == &w) continue;
    Widget& p = *found->second;
    w.parent = &p;
    // Worked number: a parent whose hitRect height is 100 moves the child's offset by 100 - 600 =
    // -500 in y; a height of 600 leaves it unchanged.
    w.parentOffset.y += p.hitRect.height - 600;
    w.x = w.parentOffset.x;
    w.y = w.parentOffset.y;
    w.hitRect = IntRect(w.x, w.y, w.width, w.height);
    p.AddChild(&w);
  }
  // Second pass: the parent's position is added to each child's offset, which the first pass has
  // now set for every child.
  for (auto& entry : widgets) {
    Widget& w = *entry.second;
    if (!w.parent) continue;
    w.x = w.parent->x + w.parentOffset.x;
    w.y = w.parent->y + w.parentOffset.y;
    w.hitRect = IntRect(w.x, w.y, w.width, w.height);
  }
}

void Layer::Draw() {
  drawnSinceUpdate = true;
  RenderDevice& device = GetRenderDevice();
  if (background) {
    // 1:1: the texture coordinates cover the picture, not its power-of-two padding.
    background->Bind();
    // Example: an image 600 wide padded to 1024 gives u = 600 / 1024 ≈ 0.586; a padded size of 0
    // gives 0.
    const float u = background->paddedWidth > 0
                        ? float(background->imageWidth) / float(background->paddedWidth) : 0.0f;
    const float v = background->paddedHeight > 0
                        ? float(background->imageHeight) / float(background->paddedHeight) : 0.0f;
    device.DrawRectUV(0.0f, 0.0f, float(background->imageWidth), float(background->imageHeight),
                      u, v);
  }
  // A widget that a screen draws itself is kept invisible to its layer.
  for (auto& entry : widgets)
    if (!entry.second->parent && entry.second->visible) entry.second->DrawTree();
}

void Layer::Update(float dt) {
  // A layer that was not drawn since the last Update does not advance its widgets; the flag is
  // cleared on every call, so a second Update before the next Draw does nothing.
  if (drawnSinceUpdate) {
    for (auto& entry : widgets) entry.second->Update(dt);
  }
  drawnSinceUpdate = false;
}

void Layer::RegisterWidgets() {
  for (auto& entry : widgets) RegisterActiveWidget(entry.second.get());
}

void Layer::ProcessMessages() {
  Core::MessageManagerImpl& messages = Core::GetMessageManager();
  // A handler that keeps queueing messages must not hold the frame: one pass takes what was
  // queued before it plus kMessagesQueuedPerPass more; the rest wait for the next frame.
  size_t budget = messages.Immediate().size() + kMessagesQueuedPerPass;
  Message message;
  while (budget > 0 && messages.PopNewestMessage(message)) {
    --budget;
    if (handler) handler->Execute(message);
  }
  // overflowLogged_ is never reset, so a layer logs this at most once in its life.
  if (budget == 0 && messages.HasMessages() && !overflowLogged_) {
    overflowLogged_ = true;
    Log().Print("Layer " + name + ": its messages keep coming; " +
                std::to_string(messages.Immediate().size()) + " wait for the next frame.");
  }
}

Widget* Layer::getWidget(const std::string& widgetName) const {
  auto found = widgets.find(widgetName);
  return found == widgets.end() ? nullptr : found->second.get();
}

void Layer::RemoveWidget(const std::string& widgetName) {
  // Matches by name, not by pointer; the index advances only when nothing was erased, so adjacent
  // duplicates are all removed.
  auto dropFromChildLists = [this](const std::string& doomedName) {
    for (auto& entry : widgets) {
      auto& list = entry.second->children;
      for (size_t i = 0; i < list.size();) {
        if (list[i]->name == doomedName) list.erase(list.begin() + long(i));
        else ++i;
      }
    }
  };
  // Runs even when the name is not in the map, so stale entries in children lists still go.
  dropFromChildLists(widgetName);
  auto found = widgets.find(widgetName);
  if (found == widgets.end()) return;
  Widget* removed = found->second.get();
  std::vector<Widget*> doomed;
  for (Widget* child : removed->children) {
    auto held = widgets.find(child->name);
    // Only direct children that the map holds under their own name are destroyed; grandchildren
    // stay, and the loop below sets their parent to null.
    if (held != widgets.end() && held->second.get() == child) doomed.push_back(child);
  }
  doomed.push_back(removed);
  for (Widget* w : doomed) {
    dropFromChildLists(w->name);
    // Nothing may keep pointing at a destroyed widget: orphans keep their place.
    for (auto& entry : widgets)
      if (entry.second->parent == w) entry.second->parent = nullptr;
    // Unregisters only when the active entry is this very widget, so a same-named widget
    // registered by another layer stays.
    auto active = ActiveWidgets().find(w->name);
    if (active != ActiveWidgets().end() && active->second == w) UnregisterActiveWidget(w->name);
  }
  // Erasing waits for a separate loop so that every w->name above still refers to a live widget.
  for (Widget* w : doomed) {
    const std::string key = w->name;  // the widget owns the string the lookup would read
    widgets.erase(key);
  }
}

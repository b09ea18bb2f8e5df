#pragma once
#include <map>
#include <memory>
#include <string>

#include "render/FormattedText.h"
#include "render/TextVariables.h"

class Layer;
class Widget;

namespace Core {

// Every loaded layer, the plain and formatted texts of the text-resource files and the
// text variables ("#name#" in a text shows the variable's current text). Lookups by name
// fail quietly: a missing text is empty, a missing layer or formatted text is null.
class GUIManager : public TextVariables {
 public:
  GUIManager();
  ~GUIManager() override;
  GUIManager(const GUIManager&) = delete;
  GUIManager& operator=(const GUIManager&) = delete;

  // Runs the file's "include" scripts, then builds its layers; a layer name loaded before
  // is reported and the new layer dropped.
  void LoadLayers(const std::string& fileName);
  // "string" and "text" entries of "TextResources"; an id loaded first keeps its text.
  void LoadText(const std::string& fileName);
  Layer* getLayer(const std::string& name) const;
  // The named widget of a loaded layer; null when either is not there.
  Widget* FindWidget(const std::string& layerName, const std::string& widgetName) const;

  std::string GetText(const std::string& id) const;
  FormattedText* FindFormattedText(const std::string& id);

  void RegisterTextVariable(const std::string& name) { textVariables_[name].clear(); }
  // Sets the variable and lays every formatted text out again.
  void setTextVariable(const std::string& name, const std::string& text);
  void UpdateTexts();
  // Layer::Update of every layer, in name order.
  void UpdateLayers(float dt);

  bool FindTextVariable(const std::string& name, std::string& text) const override;

  const std::map<std::string, std::unique_ptr<Layer>>& Layers() const { return layers_; }
  // Forgets layers, texts and variables (tests).
  void Clear();

 private:
  std::map<std::string, std::unique_ptr<Layer>> layers_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, FormattedText> formattedTexts_;
  std::map<std::string, std::string> textVariables_;
};

// The one GUI manager (Lua global "GUI"); it is the render code's text-variable source.
GUIManager& GetGUIManager();
// Destroys the GUI manager with its layers and their widgets (at shut-down, before the
// resources and the device they draw with go). Asked for again, a new empty one is made.
void DestroyGUIManager();

}  // namespace Core

// The plain text of an id, or the empty text.
std::string GetText(const std::string& id);
// The formatted text of an id, or null.
FormattedText* FindFormattedText(const std::string& id);

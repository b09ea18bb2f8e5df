/*
 * Keeps the GUI's layers, plain texts, formatted texts and text variables in name-keyed maps
 * filled from XML files, and hands out one shared instance. LoadLayers and LoadText fill the maps,
 * and lookups return empty text or null for a missing name. setTextVariable stores a value and
 * lays every formatted text out again so that "#name#" shows it. GetGUIManager makes the instance
 * on first call and registers it as the render code's text-variable source; DestroyGUIManager
 * clears and deletes it.
 */
#include "gui/GUIManager.h"

#include <tinyxml.h>

#include "gui/Layer.h"
#include "gui/LoadProgress.h"
#include "gui/StorePlayScreens.h"
#include "kernel/ErrorReport.h"
#include "kernel/ScriptRunner.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"

namespace Core {

// The store reaches the screens through the GUI once there is one.
GUIManager::GUIManager() { InstallStorePlayScreens(); }

GUIManager::~GUIManager() {
  // Unregisters only when this instance is the registered source, so deleting some other
  // GUIManager leaves the installed one in place.
  if (GetTextVariables() == this) SetTextVariables(nullptr);
}

void GUIManager::LoadLayers(const std::string& fileName) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName)) return;
  const TiXmlElement* root = document.FirstChildElement();
  if (!root) return;
  // Every include script runs before the first Layer element is built; an include element with no
  // text is skipped.
  for (const TiXmlElement* include = root->FirstChildElement("include"); include;
       include = include->NextSiblingElement("include")) {
    if (const char* script = include->GetText()) GetScriptRunner().DoFile(script);
  }
  for (const TiXmlElement* element = root->FirstChildElement("Layer"); element;
       element = element->NextSiblingElement("Layer")) {
    auto layer = std::make_unique<Layer>(*element);
    const std::string name = layer->GetName();
    // On a repeated name the error is shown and the newly built layer is destroyed at the end of
    // this pass; the layer loaded first stays.
    if (layers_.count(name)) {
      ShowError(W("Слой ") + name + W(" уже загружен!"));
    } else {
      layers_.emplace(name, std::move(layer));
    }
    // Progress is drawn once per Layer element, duplicates included.
    DrawLoadingProgress();
  }
}

void GUIManager::LoadText(const std::string& fileName) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName)) return;
  const TiXmlElement* resources = document.FirstChildElement("TextResources");
  if (!resources) return;
  for (const TiXmlElement* entry = resources->FirstChildElement("string"); entry;
       entry = entry->NextSiblingElement("string")) {
    const char* id = entry->Attribute("id");
    if (!id) continue;
    const TiXmlNode* first = entry->FirstChild();
    // Only the first child node's value is kept; an entry with no children stores the empty text.
    const std::string value = first ? first->ValueStr() : std::string();
    // emplace never overwrites, so for a repeated id the first entry wins.
    texts_.emplace(id, value);
  }
  for (const TiXmlElement* entry = resources->FirstChildElement("text"); entry;
       entry = entry->NextSiblingElement("text")) {
    const char* id = entry->Attribute("id");
    // Checked before CreateFromXml so that a repeated id is not parsed at all.
    if (!id || formattedTexts_.count(id)) continue;
    formattedTexts_.emplace(id, FormattedText::CreateFromXml(*entry));
  }
}

Layer* GUIManager::getLayer(const std::string& name) const {
  auto found = layers_.find(name);
  return found == layers_.end() ? nullptr : found->second.get();
}

Widget* GUIManager::FindWidget(const std::string& layerName, const std::string& widgetName) const {
  Layer* layer = getLayer(layerName);
  return layer ? layer->getWidget(widgetName) : nullptr;
}

std::string GUIManager::GetText(const std::string& id) const {
  auto found = texts_.find(id);
  return found == texts_.end() ? std::string() : found->second;
}

FormattedText* GUIManager::FindFormattedText(const std::string& id) {
  auto found = formattedTexts_.find(id);
  // Points into the map, so it stays valid until that entry is erased, for example by Clear.
  return found == formattedTexts_.end() ? nullptr : &found->second;
}

void GUIManager::setTextVariable(const std::string& name, const std::string& text) {
  textVariables_[name] = text;
  // Every formatted text is laid out again on each call, not only the texts that use this name.
  UpdateTexts();
}

void GUIManager::UpdateTexts() {
  for (auto& entry : formattedTexts_) entry.second.Layout(false);
}

void GUIManager::UpdateLayers(float dt) {
  for (auto& entry : layers_) entry.second->Update(dt);
}

bool GUIManager::FindTextVariable(const std::string& name, std::string& text) const {
  auto found = textVariables_.find(name);
  // A registered variable with no value yet is found and yields the empty text, while an
  // unregistered name returns false and leaves text untouched.
  if (found == textVariables_.end()) return false;
  text = found->second;
  return true;
}

void GUIManager::Clear() {
  layers_.clear();
  texts_.clear();
  formattedTexts_.clear();
  textVariables_.clear();
}

namespace {
GUIManager* g_manager = nullptr;
}  // namespace

GUIManager& GetGUIManager() {
  if (!g_manager) {
    // Created and registered as the text-variable source in the same step, so no caller gets an
    // unregistered instance.
    g_manager = new GUIManager;
    SetTextVariables(g_manager);
  }
  return *g_manager;
}

void DestroyGUIManager() {
  if (!g_manager) return;
  // The widgets go first, while the texts and variables they may still look at exist.
  g_manager->Clear();
  delete g_manager;
  // Null again, so the next GetGUIManager builds a fresh empty manager.
  g_manager = nullptr;
}

}  // namespace Core

// These global helpers go through GetGUIManager and so create the manager if it does not exist
// yet.
std::string GetText(const std::string& id) { return Core::GetGUIManager().GetText(id); }

FormattedText* FindFormattedText(const std::string& id) {
  return Core::GetGUIManager().FindFormattedText(id);
}

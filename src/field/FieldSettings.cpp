// The field's two small data files read at construction ("scope.xml", the situations of
// the rim decals; "FieldSettings.xml", the energy settings) and its caustic pictures.
#include "field/GameField.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {

// A situation code of eight characters, the first the most significant: '1' must hold,
// '0' must not, 'x' does not matter. False for any other text.
bool ParseSituationCode(const std::string& text, int& code, int& mask) {
  if (text.size() != 8) return false;
  code = 0;
  mask = 0;
  for (int i = 0; i < 8; ++i) {
    const int weight = 128 >> i;
    switch (text[i]) {
      case '1': code += weight; mask += weight; break;
      case '0': mask += weight; break;
      case 'x': break;
      default: return false;
    }
  }
  return true;
}

const char* const kEnergyElements[4] = {"Ground", "Fire", "Air", "Water"};

}  // namespace

void GameField::ReadScopeFile(const std::string& fileName) {
  for (size_t i = 0; i < scopeCases.size(); ++i) {
    scopeCases[i].clear();
    scopeCanRotate[i] = false;
    scopeMasks[i] = 255;
  }
  // A missing file is silent: the table keeps its reset values.
  if (!Files::FileExists(Files::ResolvePath(fileName))) return;
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName)) return;
  const TiXmlElement* root = document.RootElement();
  if (!root) return;

  std::array<bool, 256> seen{};
  for (const TiXmlElement* situation = root->FirstChildElement("Situation"); situation;
       situation = situation->NextSiblingElement()) {
    std::string text;
    ReadStringAttribute(situation, "code", text);
    int code = 0, mask = 0;
    if (!ParseSituationCode(text, code, mask)) {
      Log().Print(W("Неверный код ситуации в scope.xml: \"") + text + "\"");
      continue;
    }
    if (seen[code]) {
      Log().Print(W("Повторяющиеся случаи в scope.xml, code = ") + IntToString(code) +
                  ", mask=" + IntToString(mask));
    }
    seen[code] = true;
    scopeMasks[code] = mask;
    const char* rotate = situation->Attribute("canRotate");
    if (rotate && std::string(rotate) == "true") scopeCanRotate[code] = true;
    for (const TiXmlElement* element = situation->FirstChildElement("Element"); element;
         element = element->NextSiblingElement()) {
      int id = 0;
      if (ReadIntAttribute(element, "id", id)) scopeCases[code].push_back(id);
    }
  }
}

void GameField::ReadFieldSettings(const std::string& fileName) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName)) return;
  const TiXmlElement* root = document.RootElement();
  if (!root) return;
  ReadFloatAttribute(root->FirstChildElement("EnergyTimeScale"), "value", energyTimeScale);
  ReadFloatAttribute(root->FirstChildElement("EnergyMinLevel"), "value", energyMinLevel);
  const TiXmlElement* sets = root->FirstChildElement("EnergyColorSets");
  if (!sets) return;
  for (const TiXmlElement* set = sets->FirstChildElement("EnergyColorSet"); set;
       set = set->NextSiblingElement("EnergyColorSet")) {
    int element = -1;
    if (!ReadIntAttribute(set, "element", element) || element < 0 || element > 3) {
      const char* text = set->Attribute("element");
      Log().Print(W("FieldSettings.xml: EnergyColorSet с неверным element = ") +
                  (text ? text : ""));
      continue;
    }
    energyColourSets[element][0] = ReadColorAttributes(set->FirstChildElement("Min"));
    energyColourSets[element][1] = ReadColorAttributes(set->FirstChildElement("Max"));
    energyColourSets[element][2] = ReadColorAttributes(set->FirstChildElement("Fin"));
  }
}

std::string GameField::EnergyPictureName(int element, int number) {
  std::string digits = IntToString(number);
  while (digits.size() < 3) digits = "0" + digits;
  return std::string(".\\textures\\energy\\") + kEnergyElements[element] + "\\caustics" + "_" +
         digits + ".jpg";
}

// A level shows one element's frames: each picture is decoded and uploaded when first bound.
void GameField::LoadEnergyTextures() {
  for (int element = 0; element < 4; ++element)
    for (int n = 1; n <= 32; ++n)
      energyTextures[element][n - 1] =
          GetResourceManager().GetResourceOnFirstUse(EnergyPictureName(element, n), true);
}

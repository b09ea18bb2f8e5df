// The energy settings read at construction ("FieldSettings.xml") and the caustic pictures.
#include "field/GameField.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {

// Indexed by element 0..3; each name is also the folder of that element's caustic frames.
const char* const kEnergyElements[4] = {"Ground", "Fire", "Air", "Water"};

}  // namespace

// A file that does not load, or has no root, changes nothing; one without EnergyColorSets still
// keeps the two scale values just read.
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
    // A set whose element is missing, unreadable or outside 0..3 is skipped with a log line
    // quoting the raw attribute, so the other sets are still read.
    if (!ReadIntAttribute(set, "element", element) || element < 0 || element > 3) {
      const char* text = set->Attribute("element");
      Log().Print(W("FieldSettings.xml: EnergyColorSet с неверным element = ") +
                  (text ? text : ""));
      continue;
    }
    // Slots 0, 1 and 2 take the Min, Max and Fin colours; a later set for the same element
    // overwrites an earlier one.
    energyColourSets[element][0] = ReadColorAttributes(set->FirstChildElement("Min"));
    energyColourSets[element][1] = ReadColorAttributes(set->FirstChildElement("Max"));
    energyColourSets[element][2] = ReadColorAttributes(set->FirstChildElement("Fin"));
  }
}

std::string FieldLook::EnergyPictureName(int element, int number) {
  std::string digits = IntToString(number);
  while (digits.size() < 3) digits = "0" + digits;
  // The number is zero-padded to three digits: element 2 and number 7 give
  // ".\textures\energy\Air\caustics_007.jpg"; element must lie in 0..3.
  return std::string(".\\textures\\energy\\") + kEnergyElements[element] + "\\caustics" + "_" +
         digits + ".jpg";
}

// A level shows one element's frames: each picture is decoded and uploaded when first bound.
void FieldLook::LoadEnergyTextures() {
  // Frames numbered 1..32 go to slots 0..31 of each of the 4 elements.
  for (int element = 0; element < 4; ++element)
    for (int n = 1; n <= 32; ++n)
      field.energyTextures[element][n - 1] =
          GetResourceManager().GetResourceOnFirstUse(EnergyPictureName(element, n), true);
}

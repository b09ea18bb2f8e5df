/*
 * Loads one direction of a card flight from an XML file into six spline paths: the three turn
 * angles and the three centre coordinates. The splines are emptied before the file is even opened,
 * so a failed load leaves all six empty rather than holding keys from an earlier read. Keys are
 * read in document order from the direction's Card1 element, each spline gets its tangents
 * computed, and every problem found is reported.
 */
#include "bonuslevel/CardFlight.h"

#include <tinyxml.h>

#include "kernel/ErrorReport.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"

namespace {

void ReportFlight(const std::string& fileName, const std::string& what) {
  ReportError(W("Ошибка загрузки полёта карточки"), W("Файл ") + fileName + ": " + what);
}

}  // namespace

bool CardFlight::Load(FlightDirection direction, const std::string& fileName) {
  SplinePath<float>* splines[6] = {&angleX, &angleY, &angleZ, &x, &y, &z};
  const char* const names[6] = {"AngleX", "AngleY", "AngleZ", "X", "Y", "Z"};
  // This clearing comes before the file loads, so a missing file or element still leaves every
  // spline empty.
  for (SplinePath<float>* spline : splines) spline->Clear();
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName)) return false;
  const char* flightName = direction == FlightDirection::ToRight ? "ToRight" : "ToLeft";
  const TiXmlElement* root = document.RootElement();
  const TiXmlElement* flight = root ? root->FirstChildElement(flightName) : nullptr;
  const TiXmlElement* card = flight ? flight->FirstChildElement("Card1") : nullptr;
  if (!card) {
    ReportFlight(fileName, W("нет элемента ") + flightName + W(" с элементом Card1"));
    return false;
  }
  bool complete = true;
  for (int i = 0; i < 6; ++i) {
    const TiXmlElement* element = card->FirstChildElement(names[i]);
    for (const TiXmlElement* key = element ? element->FirstChildElement() : nullptr; key;
         key = key->NextSiblingElement()) {
      float value = 0.0f;
      // A key whose value attribute cannot be read is skipped silently; only the resulting key
      // count is checked.
      if (ReadFloatAttribute(key, "value", value)) splines[i]->addKey(value, value);
    }
    // A short spline is reported but the loop goes on, so one read reports every short spline.
    if (splines[i]->Keys().size() < 2) {
      ReportFlight(fileName, std::string(flightName) + " " + names[i] + W(": меньше двух ключей"));
      complete = false;
    }
    // Tangents are computed for each spline, short or not.
    splines[i]->CalculateGradient(false);
  }
  // False when any spline is short; the keys that were read stay in place.
  return complete;
}

/*
 * Reads hint-message XML files into a map keyed by the "id" attribute. Each "Message" element
 * needs "id", "onlyOkButton" and "needDrawPalka", or it is skipped. Only an attribute that is
 * exactly "true" counts as true. Optional values keep their field defaults when absent.
 */
#include "gameinfo/HintMessages.h"

#include <tinyxml.h>

#include "kernel/ErrorReport.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"

namespace {

bool IsTrueAttribute(const TiXmlElement& elem, const char* name) {
  const char* value = elem.Attribute(name);
  return value && std::string(value) == "true";
}

// The fallback is a copy, and ReadIntAttribute overwrites it only when the attribute can be read,
// so a missing attribute returns the fallback.
int IntAttribute(const TiXmlElement& elem, const char* name, int fallback) {
  ReadIntAttribute(&elem, name, fallback);
  return fallback;
}

}  // namespace

void HintMessageTable::Load(const std::string& fileName) {
  TiXmlDocument document;
  LoadXmlFile(document, fileName);
  const TiXmlElement* root = document.RootElement();
  if (!root) return;
  for (const TiXmlElement* elem = root->FirstChildElement("Message"); elem;
       elem = elem->NextSiblingElement("Message")) {
    const char* id = elem->Attribute("id");
    // Only presence is checked here. A value such as "yes" still passes and later reads as false.
    if (!id || !elem->Attribute("onlyOkButton") || !elem->Attribute("needDrawPalka")) continue;

    HintMessage hint;
    hint.text = std::make_shared<FormattedText>(*elem);
    hint.onlyOkButton = IsTrueAttribute(*elem, "onlyOkButton");
    hint.needDrawPalka = IsTrueAttribute(*elem, "needDrawPalka");
    hint.onlyShow = IsTrueAttribute(*elem, "onlyShow");
    hint.yesNo = IsTrueAttribute(*elem, "yesNo");
    // showTime stays 0 when the attribute is missing.
    ReadFloatAttribute(elem, "showTime", hint.showTime);
    hint.fromLevel = IntAttribute(*elem, "fromLevel", 0);
    if (const TiXmlElement* right = elem->FirstChildElement("ToRightOrientShift")) {
      hint.toRightOrientShiftX = IntAttribute(*right, "x", 0);
      hint.toRightOrientShiftY = IntAttribute(*right, "y", 0);
    }
    // The left offset mirrors the right one unless the file gives its own.
    hint.toLeftOrientShiftX = -hint.toRightOrientShiftX;
    hint.toLeftOrientShiftY = hint.toRightOrientShiftY;
    if (const TiXmlElement* left = elem->FirstChildElement("ToLeftOrientShift")) {
      hint.toLeftOrientShiftX = IntAttribute(*left, "x", 0);
      hint.toLeftOrientShiftY = IntAttribute(*left, "y", 0);
    }

    if (Has(id)) ShowError(W("Два HintMessage'а имеют имя ") + id);
    // std::map::emplace leaves an existing key untouched, so after the report the first record
    // stays in force.
    messages_.emplace(id, std::move(hint));
  }
}

HintMessage HintMessageTable::Get(const std::string& id) const {
  auto it = messages_.find(id);
  return it == messages_.end() ? HintMessage{} : it->second;
}

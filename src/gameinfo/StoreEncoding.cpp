#include "gameinfo/StoreEncoding.h"

#include <tinyxml.h>

#include "kernel/ErrorReport.h"
#include "platform/Cp1251.h"

namespace StoreEncoding {
namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";

// The value in code page 1251; false when characters were replaced by "?" (logged).
bool Convert(std::string& value, const std::string& fileName) {
  std::string converted;
  int unmapped = 0;
  // A value that is not UTF-8 came from a character reference (the parser writes "&#233;"
  // as one byte): it stays as it was read.
  if (!Cp1251::FromUtf8Checked(value, converted, unmapped)) return true;
  value = converted;
  if (unmapped == 0) return true;
  LogError(fileName + ": \"" + value + "\" had " + std::to_string(unmapped) +
           " character(s) outside code page 1251, kept as \"?\"");
  return false;
}

}  // namespace

bool TakeUtf8Mark(std::string& text) {
  if (text.compare(0, sizeof kUtf8Mark - 1, kUtf8Mark) != 0) return false;
  text.erase(0, sizeof kUtf8Mark - 1);
  std::string converted;
  int unmapped = 0;
  return Cp1251::FromUtf8Checked(text, converted, unmapped);
}

bool ConvertTexts(TiXmlNode& node, const std::string& fileName) {
  bool whole = true;
  if (TiXmlElement* element = node.ToElement()) {
    for (TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
      std::string value = a->ValueStr();
      whole = Convert(value, fileName) && whole;
      a->SetValue(value);
    }
  } else if (TiXmlText* text = node.ToText()) {
    std::string value = text->ValueStr();
    whole = Convert(value, fileName) && whole;
    text->SetValue(value);
  }
  // The reader refused documents nested deeper than a few hundred levels.
  for (TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
    whole = ConvertTexts(*child, fileName) && whole;
  return whole;
}

}  // namespace StoreEncoding

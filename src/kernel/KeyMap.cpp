/*
 * Loads per-key Lua snippets from XML into a fixed table indexed by key code and answers lookups
 * from it. Load clears the table first, so a failed load leaves every slot empty.
 */
#include "kernel/KeyMap.h"

#include "kernel/ErrorReport.h"
#include "kernel/Xml.h"

void KeyMap::Clear() {
  for (std::string& script : scripts_) script.clear();
}

bool KeyMap::Load(const std::string& fileName) {
  Clear();
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName) || !document.RootElement()) {
    LogError("Can't load KeyMap.xml!");
    return false;
  }
  Read(*document.RootElement());
  return true;
}

void KeyMap::Read(const TiXmlElement& root) {
  for (const TiXmlElement* key = root.FirstChildElement("Key"); key;
       key = key->NextSiblingElement("Key")) {
    const char* keyText = key->Attribute("key");
    // The byte is read unsigned: code page 1251 letters (128 and above) are no slots.
    unsigned slot = keyText ? static_cast<unsigned char>(keyText[0]) : 0;
    // key="A" fills slot 65; key="z" (122) or an empty attribute past the range is skipped.
    if (slot >= static_cast<unsigned>(kSlots)) continue;
    const char* script = key->Attribute("script");
    scripts_[slot] = script ? script : "";
  }
}

const std::string& KeyMap::Script(int code) const {
  // A static empty string keeps the returned reference valid for out-of-range codes.
  static const std::string kEmpty;
  if (code < 0 || code >= kSlots) return kEmpty;
  return scripts_[static_cast<size_t>(code)];
}

/*
 * Typed reads and writes over a map of text entries, plus their XML form. Every read goes through
 * Lookup, which uses operator[] and so inserts an empty entry for a missing name; every write
 * replaces the whole entry, its type tag included.
 */
#include "gameinfo/DataElemMap.h"

#include <tinyxml.h>

#include "kernel/Xml.h"

// Delegates with fallback 0, so a missing name reads as 0 and is still added to the map.
int DataElemMap::getInt(const std::string& name) { return getIntOr(name, 0); }

float DataElemMap::getFloat(const std::string& name) { return getFloatOr(name, 0.0f); }

int DataElemMap::getIntOr(const std::string& name, int fallback) {
  // The fallback is the value TryStringToInt receives, and it is returned unless the parse writes
  // over it.
  int value = fallback;
  TryStringToInt(Lookup(name).value, value);
  return value;
}

float DataElemMap::getFloatOr(const std::string& name, float fallback) {
  float value = fallback;
  TryStringToFloat(Lookup(name).value, value);
  return value;
}

bool DataElemMap::getBool(const std::string& name) { return IsTrueText(Lookup(name).value); }

std::string DataElemMap::getString(const std::string& name) { return Lookup(name).value; }

void DataElemMap::setInt(const std::string& name, int value) {
  entries_[name] = Entry{"int", IntToString(value)};
}

// Stored as "1" or "0", which IsTrueText reads back as true and false.
void DataElemMap::setBool(const std::string& name, bool value) {
  entries_[name] = Entry{"bool", value ? "1" : "0"};
}

void DataElemMap::setString(const std::string& name, const std::string& value) {
  entries_[name] = Entry{"string", value};
}

// Entries already in the map also win, because emplace never replaces, so reading into a filled
// map adds only new names.
void DataElemMap::ReadDataElems(const TiXmlElement& parent) {
  for (const TiXmlElement* elem = parent.FirstChildElement("DataElem"); elem;
       elem = elem->NextSiblingElement("DataElem")) {
    const char* name = elem->Attribute("name");
    const char* type = elem->Attribute("type");
    const char* value = elem->Attribute("value");
    if (!name || !type || !value) continue;
    entries_.emplace(name, Entry{type, value});  // the first of a repeated name stays
  }
}

// Each element is built locally, and InsertEndChild adds a copy of it to parent.
void DataElemMap::WriteDataElems(TiXmlElement& parent) const {
  for (const auto& [name, entry] : entries_) {
    TiXmlElement elem("DataElem");
    elem.SetAttribute("name", name);
    elem.SetAttribute("type", entry.type);
    elem.SetAttribute("value", entry.value);
    parent.InsertEndChild(elem);
  }
}

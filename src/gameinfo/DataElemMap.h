#pragma once
#include <map>
#include <string>

class TiXmlElement;

// Named values kept as text with a type tag ("int", "bool", "string"): the store's global
// settings and each player's variables. The tag is saved but never consulted on reading;
// every read parses the value text, so hand-written files may say "true" for a bool.
// Reading an absent name adds an empty entry (empty type and value), which is saved like
// any other: that is how the file shows which settings the program looked for.
class DataElemMap {
 public:
  struct Entry {
    std::string type;
    std::string value;
  };
  using Map = std::map<std::string, Entry>;  // byte-wise name order

  int getInt(const std::string& name);
  float getFloat(const std::string& name);
  bool getBool(const std::string& name);
  std::string getString(const std::string& name);
  // Numbers with a fallback for an empty or non-numeric value (still insert-on-miss).
  int getIntOr(const std::string& name, int fallback);
  float getFloatOr(const std::string& name, float fallback);

  void setInt(const std::string& name, int value);
  void setBool(const std::string& name, bool value);
  void setString(const std::string& name, const std::string& value);

  // Without adding an entry.
  bool Has(const std::string& name) const { return entries_.count(name) != 0; }
  const Map& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  size_t Size() const { return entries_.size(); }

  // The "DataElem" children of parent (attributes "name", "type", "value"), added to the
  // map; when a name repeats the first entry stays. An element without all three
  // attributes is skipped.
  void ReadDataElems(const TiXmlElement& parent);
  // One "DataElem" child per entry, in name order.
  void WriteDataElems(TiXmlElement& parent) const;

  // True for the texts "true" and "1".
  static bool IsTrueText(const std::string& text) { return text == "true" || text == "1"; }

 private:
  Entry& Lookup(const std::string& name) { return entries_[name]; }

  Map entries_;
};

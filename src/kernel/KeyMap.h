#pragma once
#include <array>
#include <string>

class TiXmlElement;

// Lua text per Windows virtual-key code 0..90, from "KeyMap.xml": children "Key" of the root
// with the attributes "key" (its first character's code selects the slot; letters are
// written in upper case) and "script". A later entry replaces an earlier one; a "Key"
// without "key" sets slot 0, which no key reaches; characters of 91 and above are ignored.
class KeyMap {
 public:
  static constexpr int kSlots = 91;
  static constexpr const char* kFileName = "KeyMap.xml";

  void Clear();
  // Reads the file with the program's error boxes; when it fails, logs "Can't load
  // KeyMap.xml!" and leaves every slot empty. False on failure.
  bool Load(const std::string& fileName = kFileName);
  void Read(const TiXmlElement& root);

  // The script of a key code; empty for codes outside 0..90.
  const std::string& Script(int code) const;

 private:
  std::array<std::string, kSlots> scripts_;
};

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "faerie/Animation.h"

// A compact copy of an animation file, made at build time beside it (the XML stays the file
// the animation editor writes): the animations in the file's order, as its text reads, with
// the size and a hash of the text they were read from. Opening it checks it whole without
// building anything; each animation is built when first asked for, so start-up spends
// neither the time nor the memory of the animations it does not play. A copy made from
// other text (the editor has saved since), a missing copy and one that does not read whole
// are passed over: the XML is read instead.
namespace AnimationPack {

// Where the compact copy of an animation file lies: "animations.xml" -> "animations.pack".
std::string PackFileFor(const std::string& xmlFile);

// The hash of the XML text a copy is made from (64-bit FNV-1a).
uint64_t TextHash(std::string_view text);

std::string Encode(const std::string& xmlText, const NamedAnimations& animations);

// An opened copy: the animations' names in file order, each built on request.
class Packed {
 public:
  // False (and nothing held) when bytes were not made from xmlText or do not read whole.
  bool Open(std::string bytes, const std::string& xmlText);
  size_t Count() const { return entries_.size(); }
  const std::string& Name(size_t i) const { return entries_[i].name; }
  // The i-th animation (i < Count()) as the XML reads it.
  Animation Build(size_t i) const;

 private:
  struct Entry {
    std::string name;
    size_t at = 0;  // its length, in the bytes
  };
  std::string bytes_;
  std::vector<std::string> boneNames_;
  std::vector<Entry> entries_;
};

// Every animation of a copy, built (tests and tools compare it with the XML's reading).
bool Decode(std::string bytes, const std::string& xmlText, NamedAnimations& out);

// Opens the copy of xmlFile's text into packed, when there is one made from that text.
bool OpenFor(const std::string& xmlFile, const std::string& xmlText, Packed& packed);
// Reads xmlFile and writes its compact copy beside it; false (nothing written) when the
// file does not read or the copy cannot be written.
bool WriteFor(const std::string& xmlFile);

}  // namespace AnimationPack

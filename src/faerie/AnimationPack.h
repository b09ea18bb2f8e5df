#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "faerie/Animation.h"

// A compact copy of an animation file, made at build time beside it (the XML stays the file
// the animation editor writes): the animations in the file's order, as its text reads, with
// the size and a hash of the text they were read from. Reading it takes a small part of the
// time parsing the XML takes. A copy made from other text (the editor has saved since), a
// missing copy and one that does not read whole are passed over: the XML is read instead.
namespace AnimationPack {

// Where the compact copy of an animation file lies: "animations.xml" -> "animations.pack".
std::string PackFileFor(const std::string& xmlFile);

// The hash of the XML text a copy is made from (64-bit FNV-1a).
uint64_t TextHash(std::string_view text);

std::string Encode(const std::string& xmlText, const NamedAnimations& animations);
// False (out left empty) when pack was not made from xmlText or does not read whole.
bool Decode(std::string_view pack, const std::string& xmlText, NamedAnimations& out);

// The copy of xmlFile's text, when there is one made from that text.
bool ReadFor(const std::string& xmlFile, const std::string& xmlText, NamedAnimations& out);
// Reads xmlFile and writes its compact copy beside it; false (nothing written) when the
// file does not read or the copy cannot be written.
bool WriteFor(const std::string& xmlFile);

}  // namespace AnimationPack

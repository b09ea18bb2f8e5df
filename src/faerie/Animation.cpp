/*
 * Reads fairy animation files into named animations and keeps them by name. ReadAnimationText
 * first tries a quick pass over plain XML and falls back to a TinyXML document read by the same
 * rules. AnimationTable::Load prefers a compact copy (AnimationPack) whose recorded text matches
 * the file, and keeps its entries unbuilt in packed_ until Find or All builds them through Unpack.
 * Load, Set, Find and Remove keep each name in at most one of packed_ and animations_.
 */
#include "faerie/Animation.h"

#include <tinyxml.h>

#include <string_view>
#include <utility>
#include <vector>

#include "faerie/AnimationPack.h"
#include "faerie/FaerieReports.h"
#include "kernel/PlainXml.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"

void Animation::Read(const TiXmlElement& element) {
  // Frames and length are reset first, so a reused Animation keeps nothing from an earlier
  // reading; a missing attribute keeps the Pose or BonePose default.
  frames.clear();
  length = 1.0f;
  ReadFloatAttribute(&element, "length", length);
  // A length of nothing would make the play speed endless.
  if (!(length > 0.0f)) length = 1.0f;
  // Only "Pose" children are read, in document order; children with other names are skipped, and
  // the same holds for "bone" below.
  for (const TiXmlElement* p = element.FirstChildElement("Pose"); p;
       p = p->NextSiblingElement("Pose")) {
    Pose pose;
    ReadFloatAttribute(p, "xOffset", pose.xOffset);
    ReadFloatAttribute(p, "yOffset", pose.yOffset);
    for (const TiXmlElement* b = p->FirstChildElement("bone"); b;
         b = b->NextSiblingElement("bone")) {
      BonePose bone;
      ReadStringAttribute(b, "name", bone.bone);
      ReadFloatAttribute(b, "angle", bone.angle);
      ReadIntAttribute(b, "param", bone.appearance);
      pose.bones.push_back(bone);
    }
    frames.push_back(std::move(pose));
  }
}

namespace {

// Number attributes as the document readers take them (ReadFloatAttribute, ReadIntAttribute).
void ReadFloat(const PlainXml::Element& element, std::string_view name, float& out) {
  // An absent attribute leaves out as it was, so the caller's default stands, as with the document
  // readers.
  if (const std::string_view* value = element.Find(name)) TryStringToFloat(std::string(*value), out);
}

void ReadInt(const PlainXml::Element& element, std::string_view name, int& out) {
  if (const std::string_view* value = element.Find(name)) TryStringToInt(std::string(*value), out);
}

// The root's "Animation" children straight from plain text, as Animation::Read takes them
// from a document; false when the text is not plain XML.
bool ReadPlain(const std::string& text, NamedAnimations& out) {
  // PlainXml::Read hands each element to the callback in document order, with its depth (the
  // root's children are at depth 1). Each new depth-1 element resets both pointers before out
  // grows, and each depth-2 element resets pose before frames grows. Neither pointer is used after
  // a reallocation.
  Animation* animation = nullptr;  // the open "Animation" child of the root
  Pose* pose = nullptr;            // its open "Pose" child
  return PlainXml::Read(text, [&](const PlainXml::Element& element) {
    if (element.depth == 1) {
      animation = nullptr;
      pose = nullptr;
      // Any other element at depth 1 leaves both pointers null, so its Pose and bone children are
      // ignored.
      if (element.name != "Animation") return;
      out.emplace_back();
      if (const std::string_view* name = element.Find("name")) out.back().first = *name;
      animation = &out.back().second;
      ReadFloat(element, "length", animation->length);
      // This applies the same rule as Animation::Read. The test is written as !(length > 0), so
      // NaN also reads as 1; an absent length keeps Animation's default of 1.
      if (!(animation->length > 0.0f)) animation->length = 1.0f;
    } else if (element.depth == 2) {
      pose = nullptr;
      // A Pose outside an open "Animation", or any other element at depth 2, leaves pose null, so
      // the bones under it are dropped.
      if (!animation || element.name != "Pose") return;
      // Poses of an animation name the same bones: room for the last one's at once.
      const size_t bones = animation->frames.empty() ? 0 : animation->frames.back().bones.size();
      pose = &animation->frames.emplace_back();
      pose->bones.reserve(bones);
      ReadFloat(element, "xOffset", pose->xOffset);
      ReadFloat(element, "yOffset", pose->yOffset);
    } else if (element.depth == 3 && pose && element.name == "bone") {
      BonePose& bone = pose->bones.emplace_back();
      if (const std::string_view* name = element.Find("name")) bone.bone = *name;
      ReadFloat(element, "angle", bone.angle);
      ReadInt(element, "param", bone.appearance);
    }
  });
}

bool ReadDocument(const std::string& file, const std::string& text, NamedAnimations& out) {
  TiXmlDocument document;
  // A parse failure or a document without a root gives false and adds nothing to out.
  if (!ParseXmlText(document, file, text) || !document.RootElement()) return false;
  for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Animation"); e;
       e = e->NextSiblingElement("Animation")) {
    out.emplace_back();
    ReadStringAttribute(e, "name", out.back().first);
    out.back().second.Read(*e);
  }
  return true;
}

}  // namespace

bool ReadAnimationText(const std::string& file, const std::string& text, NamedAnimations& out) {
  // The shipped table is plain XML of about a megabyte: read without a document it costs a
  // tenth of the time and no transient copy of the whole tree.
  if (ReadPlain(text, out)) return true;
  // ReadPlain may have added animations before it found that the text is not plain XML. Those
  // entries, and anything out held before, are cleared so the document pass does not duplicate
  // them.
  out.clear();
  return ReadDocument(file, text, out);
}

AnimationTable::AnimationTable() = default;
AnimationTable::~AnimationTable() = default;
AnimationTable::AnimationTable(AnimationTable&&) noexcept = default;
AnimationTable& AnimationTable::operator=(AnimationTable&&) noexcept = default;

void AnimationTable::Load(const std::string& file) {
  std::string text;
  // A file that does not read leaves the table as it was.
  if (!ReadXmlText(file, text)) return;
  // Every PackedEntry from this file shares one Packed, which stays alive while any of its
  // animations is still unbuilt.
  auto pack = std::make_shared<AnimationPack::Packed>();
  if (AnimationPack::OpenFor(file, text, *pack)) {
    for (size_t i = 0; i < pack->Count(); ++i) {
      const std::string& name = pack->Name(i);
      // A name from an earlier file, or from earlier in this copy, is reported and then replaced:
      // the erase and the assignment leave only the new entry.
      if (Has(name)) ShowError(W("Две анимации фейки с именем ") + name);
      animations_.erase(name);
      packed_[name] = PackedEntry{pack, i};
    }
    // When a matching copy exists, the XML text is never parsed.
    return;
  }
  NamedAnimations read;
  if (!ReadAnimationText(file, text, read)) return;
  for (auto& [name, animation] : read) {
    if (Has(name)) ShowError(W("Две анимации фейки с именем ") + name);
    packed_.erase(name);
    animations_[name] = std::move(animation);
  }
}

void AnimationTable::Unpack(std::map<std::string, PackedEntry>::iterator entry) const {
  // The animation is built first and its entry erased after. The entry is an iterator into
  // packed_, and erasing the last entry of a copy releases that copy's Packed. Const callers reach
  // this through the mutable maps.
  animations_[entry->first] = entry->second.pack->Build(entry->second.index);
  packed_.erase(entry);
}

Animation& AnimationTable::Find(const std::string& name) {
  auto packed = packed_.find(name);
  // A name still packed is built here, so the lookup below finds it in animations_.
  if (packed != packed_.end()) Unpack(packed);
  auto found = animations_.find(name);
  if (found != animations_.end()) return found->second;
  // After the report, operator[] inserts an empty Animation, so the next Find of this name
  // succeeds without another report.
  ReportNotFound("Faerie animation not found: " + name,
                 W("Не найдена анимация фейки: ") + name);
  return animations_[name];
}

void AnimationTable::Set(const std::string& name, const Animation& animation) {
  packed_.erase(name);
  animations_[name] = animation;
}

void AnimationTable::Remove(const std::string& name) {
  packed_.erase(name);
  animations_.erase(name);
}

const std::map<std::string, Animation>& AnimationTable::All() const {
  while (!packed_.empty()) Unpack(packed_.begin());
  return animations_;
}

void AnimationTable::Clear() {
  animations_.clear();
  packed_.clear();
}

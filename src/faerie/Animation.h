#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace AnimationPack {
class Packed;
}

// One bone in a key pose: its angle (degrees) and which of its looks it shows.
struct BonePose {
  std::string bone;
  float angle = 0.0f;
  int appearance = 0;
};

// A key pose of the whole figure: every bone's pose and the skeleton's offset.
struct Pose {
  std::vector<BonePose> bones;
  float xOffset = 0.0f;
  float yOffset = 0.0f;
};

// A fairy animation: key poses spread evenly over its length.
struct Animation {
  float length = 1.0f;  // seconds
  std::vector<Pose> frames;

  // Reads an "Animation" element: "length" (0 or less reads 1), "Pose" children with
  // "xOffset", "yOffset" and "bone" children ("name", "angle", "param").
  void Read(const TiXmlElement& element);
};

// The "Animation" children of an animation file's root, in their order (duplicates kept).
using NamedAnimations = std::vector<std::pair<std::string, Animation>>;

// The animations of an animation file's text, as Animation::Read takes them; false (and a
// parse report naming file) when the text is not XML.
bool ReadAnimationText(const std::string& file, const std::string& text, NamedAnimations& out);

// Every animation by name, filled from animation files; lookups of an unknown name are
// reported once and then answer an empty animation. Animations read from a compact copy
// (AnimationPack) are built when first asked for.
class AnimationTable {
 public:
  AnimationTable();
  ~AnimationTable();
  AnimationTable(AnimationTable&&) noexcept;
  AnimationTable& operator=(AnimationTable&&) noexcept;

  // Every "Animation" child of the root, in order; a name already there is reported
  // ("Две анимации фейки с именем ") and replaced. The file's compact copy is read in its
  // place when it was made from the file's text as it stands.
  void Load(const std::string& file);
  // Unknown: a plain box "Faerie animation not found: " + name and the error "Не найдена
  // анимация фейки: " + name, then an empty entry under the name.
  Animation& Find(const std::string& name);
  bool Has(const std::string& name) const {
    return animations_.count(name) != 0 || packed_.count(name) != 0;
  }
  // The animation editor's changes: an entry set or replaced, an entry removed.
  void Set(const std::string& name, const Animation& animation);
  void Remove(const std::string& name);
  // Every animation (those of a compact copy built first).
  const std::map<std::string, Animation>& All() const;
  void Clear();

 private:
  struct PackedEntry {
    std::shared_ptr<const AnimationPack::Packed> pack;
    size_t index = 0;
  };
  void Unpack(std::map<std::string, PackedEntry>::iterator entry) const;

  mutable std::map<std::string, Animation> animations_;
  // Animations of compact copies not built yet.
  mutable std::map<std::string, PackedEntry> packed_;
};

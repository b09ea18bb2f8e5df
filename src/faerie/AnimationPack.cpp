#include "faerie/AnimationPack.h"

#include <cstring>
#include <map>
#include <type_traits>

#include "kernel/Xml.h"
#include "platform/Files.h"

namespace AnimationPack {
namespace {

constexpr char kMagic[8] = {'G', 'W', 'A', 'N', 'I', 'M', '0', '1'};
// Bounds for what a copy may declare, far above the shipped table (about 200 animations,
// 40 bones, a few hundred poses each): a damaged count is refused before it is spent.
constexpr uint32_t kMaxNames = 1u << 16;
constexpr uint32_t kMaxNameBytes = 1u << 12;
constexpr uint32_t kMaxCount = 1u << 20;

class Writer {
 public:
  template <class T>
  void Put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const size_t at = bytes_.size();
    bytes_.resize(at + sizeof value);
    std::memcpy(&bytes_[at], &value, sizeof value);
  }
  void PutText(const std::string& text) {
    Put(uint32_t(text.size()));
    bytes_ += text;
  }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& value) {
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool GetCount(uint32_t& count, uint32_t limit) { return Get(count) && count <= limit; }
  bool GetText(std::string& text) {
    uint32_t size = 0;
    if (!GetCount(size, kMaxNameBytes) || bytes_.size() - at_ < size) return false;
    text.assign(bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// Bone names repeat in every pose: the copy holds each once and poses name them by index.
bool DecodeAnimations(Reader& in, NamedAnimations& out) {
  uint32_t nameCount = 0;
  if (!in.GetCount(nameCount, kMaxNames)) return false;
  std::vector<std::string> names(nameCount);
  for (std::string& name : names)
    if (!in.GetText(name)) return false;
  uint32_t animationCount = 0;
  if (!in.GetCount(animationCount, kMaxCount)) return false;
  out.reserve(animationCount);
  for (uint32_t a = 0; a < animationCount; ++a) {
    auto& [name, animation] = out.emplace_back();
    uint32_t frameCount = 0;
    if (!in.GetText(name) || !in.Get(animation.length) || !in.GetCount(frameCount, kMaxCount))
      return false;
    animation.frames.resize(frameCount);
    for (Pose& pose : animation.frames) {
      uint32_t boneCount = 0;
      if (!in.Get(pose.xOffset) || !in.Get(pose.yOffset) || !in.GetCount(boneCount, kMaxCount))
        return false;
      pose.bones.resize(boneCount);
      for (BonePose& bone : pose.bones) {
        uint32_t index = 0;
        int32_t appearance = 0;
        if (!in.Get(index) || index >= names.size() || !in.Get(bone.angle) ||
            !in.Get(appearance))
          return false;
        bone.bone = names[index];
        bone.appearance = appearance;
      }
    }
  }
  return in.AtEnd();
}

}  // namespace

std::string PackFileFor(const std::string& xmlFile) {
  const size_t dot = xmlFile.rfind('.');
  const size_t separator = xmlFile.find_last_of("/\\");
  const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
  return (hasExtension ? xmlFile.substr(0, dot) : xmlFile) + ".pack";
}

uint64_t TextHash(std::string_view text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Encode(const std::string& xmlText, const NamedAnimations& animations) {
  std::map<std::string, uint32_t> index;
  std::vector<const std::string*> names;
  for (const auto& named : animations)
    for (const Pose& pose : named.second.frames)
      for (const BonePose& bone : pose.bones)
        if (index.emplace(bone.bone, uint32_t(names.size())).second) names.push_back(&bone.bone);

  Writer out;
  out.Bytes().append(kMagic, sizeof kMagic);
  out.Put(uint64_t(xmlText.size()));
  out.Put(TextHash(xmlText));
  out.Put(uint32_t(names.size()));
  for (const std::string* name : names) out.PutText(*name);
  out.Put(uint32_t(animations.size()));
  for (const auto& [name, animation] : animations) {
    out.PutText(name);
    out.Put(animation.length);
    out.Put(uint32_t(animation.frames.size()));
    for (const Pose& pose : animation.frames) {
      out.Put(pose.xOffset);
      out.Put(pose.yOffset);
      out.Put(uint32_t(pose.bones.size()));
      for (const BonePose& bone : pose.bones) {
        out.Put(index[bone.bone]);
        out.Put(bone.angle);
        out.Put(int32_t(bone.appearance));
      }
    }
  }
  return std::move(out.Bytes());
}

bool Decode(std::string_view pack, const std::string& xmlText, NamedAnimations& out) {
  out.clear();
  if (pack.size() < sizeof kMagic || std::memcmp(pack.data(), kMagic, sizeof kMagic) != 0)
    return false;
  Reader in(pack.substr(sizeof kMagic));
  uint64_t size = 0, hash = 0;
  if (!in.Get(size) || !in.Get(hash) || size != xmlText.size() || hash != TextHash(xmlText))
    return false;
  if (DecodeAnimations(in, out)) return true;
  out.clear();
  return false;
}

bool ReadFor(const std::string& xmlFile, const std::string& xmlText, NamedAnimations& out) {
  std::string pack;
  if (!Files::ReadWholeFile(Files::ResolvePath(PackFileFor(xmlFile)), pack)) return false;
  return Decode(pack, xmlText, out);
}

bool WriteFor(const std::string& xmlFile) {
  std::string text;
  NamedAnimations animations;
  if (!ReadXmlText(xmlFile, text) || !ReadAnimationText(xmlFile, text, animations)) return false;
  return Files::WriteFileAtomically(Files::ResolvePath(PackFileFor(xmlFile)),
                                    Encode(text, animations));
}

}  // namespace AnimationPack

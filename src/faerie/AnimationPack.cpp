/*
 * Writes and reads a binary copy of an animation file's parsed animations. Encode writes a tag,
 * then the XML text's size and hash, then each bone name once, then every animation, with each
 * bone referring to that name table by index. Open checks the tag, compares the size and hash with
 * the given text, and walks the whole copy through Reader. It records where each animation starts
 * without building it, and Build later decodes one animation from that offset. OpenFor and
 * WriteFor link a copy to its XML file through PackFileFor; Decode builds every animation at once.
 */
#include "faerie/AnimationPack.h"

#include <cstring>
#include <map>
#include <type_traits>

#include "kernel/SaveFile.h"
#include "kernel/Xml.h"
#include "platform/Files.h"

namespace AnimationPack {
namespace {

// This fixed eight-byte tag is written first by Encode, and Open refuses bytes that do not begin
// with it.
constexpr char kMagic[8] = {'G', 'W', 'A', 'N', 'I', 'M', '0', '1'};
// Bounds for what a copy may declare, far above the shipped table (about 200 animations,
// 40 bones, a few hundred poses each): a damaged count is refused before it is spent.
constexpr uint32_t kMaxNames = 1u << 16;
// These limits cap each name at 4096 bytes and each animation, pose and bone count at 1,048,576.
constexpr uint32_t kMaxNameBytes = 1u << 12;
constexpr uint32_t kMaxCount = 1u << 20;

// Values are copied as their raw in-memory bytes, so a copy reads back correctly only where
// integers and floats have the same layout as where it was written.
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
    // A text is written as a 32-bit length followed by its bytes, so "Head" takes 8 bytes.
    Put(uint32_t(text.size()));
    bytes_ += text;
  }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reader views bytes it does not own, so the string behind the view must outlive it. Every read
// checks the room left before moving at_, and a failed read leaves at_ where it was.
class Reader {
 public:
  Reader(std::string_view bytes, size_t at) : bytes_(bytes), at_(at) {}
  template <class T>
  bool Get(T& value) {
    // The room left is computed as size minus at_, which cannot wrap because at_ never passes the
    // end; an end-plus-size form could overflow.
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool GetCount(uint32_t& count, uint32_t limit) { return Get(count) && count <= limit; }
  bool GetText(std::string& text) {
    uint32_t size = 0;
    // The length is checked against kMaxNameBytes before the room left, so a damaged length is
    // refused before any copy is attempted.
    if (!GetCount(size, kMaxNameBytes) || bytes_.size() - at_ < size) return false;
    text.assign(bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool Skip(size_t bytes) {
    if (bytes_.size() - at_ < bytes) return false;
    at_ += bytes;
    return true;
  }
  size_t At() const { return at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// A bone in a pose: its name's index, its angle and its look.
constexpr size_t kBoneBytes = sizeof(uint32_t) + sizeof(float) + sizeof(int32_t);

// Checks one animation's poses (after its name) and leaves in past its end; every bone
// names a known bone.
bool SkipAnimation(Reader& in, uint32_t boneNames) {
  float length = 0;
  uint32_t frameCount = 0;
  if (!in.Get(length) || !in.GetCount(frameCount, kMaxCount)) return false;
  for (uint32_t f = 0; f < frameCount; ++f) {
    float x = 0, y = 0;
    uint32_t boneCount = 0;
    if (!in.Get(x) || !in.Get(y) || !in.GetCount(boneCount, kMaxCount)) return false;
    for (uint32_t b = 0; b < boneCount; ++b) {
      uint32_t index = 0;
      // Only the name index is read and checked against the name table; the angle and look are
      // skipped without being decoded.
      if (!in.Get(index) || index >= boneNames || !in.Skip(kBoneBytes - sizeof index)) return false;
    }
  }
  return true;
}

}  // namespace

std::string PackFileFor(const std::string& xmlFile) {
  // A dot counts as the start of an extension only after the last separator. So "data/anim.xml"
  // becomes "data/anim.pack", and "dir.v2/anim" becomes "dir.v2/anim.pack".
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
  // Bone names are numbered in the order they first appear across all animations. names points
  // into animations, which lives for the whole call.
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
        // The first loop has indexed every bone name, so this lookup always finds an existing
        // entry.
        out.Put(index[bone.bone]);
        out.Put(bone.angle);
        out.Put(int32_t(bone.appearance));
      }
    }
  }
  return std::move(out.Bytes());
}

bool Packed::Open(std::string bytes, const std::string& xmlText) {
  // Everything is cleared first, so a refused copy leaves the object holding nothing.
  bytes_.clear();
  boneNames_.clear();
  entries_.clear();
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return false;
  Reader in(bytes, sizeof kMagic);
  uint64_t size = 0, hash = 0;
  if (!in.Get(size) || !in.Get(hash) || size != xmlText.size() || hash != TextHash(xmlText))
    return false;
  uint32_t nameCount = 0, animationCount = 0;
  std::vector<std::string> names;
  std::vector<Entry> entries;
  // whole carries the outcome forward: once a read fails, every later step is skipped and the
  // counts are not used.
  bool whole = in.GetCount(nameCount, kMaxNames);
  names.resize(whole ? nameCount : 0);
  for (std::string& name : names) whole = whole && in.GetText(name);
  whole = whole && in.GetCount(animationCount, kMaxCount);
  for (uint32_t a = 0; whole && a < animationCount; ++a) {
    Entry& entry = entries.emplace_back();
    whole = in.GetText(entry.name);
    // at is the offset just after the name, where the length that Build reads first begins.
    entry.at = in.At();
    whole = whole && SkipAnimation(in, nameCount);
  }
  // Bytes left over after the last animation also refuse the copy.
  if (!whole || !in.AtEnd()) return false;
  // The members are set only after the whole copy has been checked.
  bytes_ = std::move(bytes);
  boneNames_ = std::move(names);
  entries_ = std::move(entries);
  return true;
}

// Open has checked every count and index: the reads cannot fail.
Animation Packed::Build(size_t i) const {
  // Build reads the fields in the same order Encode wrote them; the values were checked by Open,
  // so their results are not tested.
  Reader in(bytes_, entries_[i].at);
  Animation animation;
  uint32_t frameCount = 0;
  in.Get(animation.length);
  in.Get(frameCount);
  animation.frames.resize(frameCount);
  for (Pose& pose : animation.frames) {
    uint32_t boneCount = 0;
    in.Get(pose.xOffset);
    in.Get(pose.yOffset);
    in.Get(boneCount);
    pose.bones.resize(boneCount);
    for (BonePose& bone : pose.bones) {
      uint32_t index = 0;
      int32_t appearance = 0;
      in.Get(index);
      in.Get(bone.angle);
      in.Get(appearance);
      // Open checked that index is below the name count, so this lookup stays in range.
      bone.bone = boneNames_[index];
      bone.appearance = appearance;
    }
  }
  return animation;
}

bool Decode(std::string bytes, const std::string& xmlText, NamedAnimations& out) {
  out.clear();
  Packed packed;
  if (!packed.Open(std::move(bytes), xmlText)) return false;
  for (size_t i = 0; i < packed.Count(); ++i) out.emplace_back(packed.Name(i), packed.Build(i));
  return true;
}

bool OpenFor(const std::string& xmlFile, const std::string& xmlText, Packed& packed) {
  std::string bytes;
  // A missing or unreadable copy gives false, and the caller reads the XML instead.
  if (!Files::ReadWholeFile(Files::ResolvePath(PackFileFor(xmlFile)), bytes)) return false;
  return packed.Open(std::move(bytes), xmlText);
}

bool WriteFor(const std::string& xmlFile) {
  std::string text;
  NamedAnimations animations;
  if (!ReadXmlText(xmlFile, text) || !ReadAnimationText(xmlFile, text, animations)) return false;
  // The copy records the size and hash of the text just read, so once the XML is saved again,
  // OpenFor refuses it.
  return SaveFile(Files::ResolvePath(PackFileFor(xmlFile)), Encode(text, animations)).written;
}

}  // namespace AnimationPack

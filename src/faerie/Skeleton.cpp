/*
 * Holds the fairy's bone hierarchy: it loads the bones and their three looks from XML, drives
 * angles, looks and the figure's offset from animation keys or pose blends, and draws the bones
 * with nested transforms. ReadBones must come first, because it clears everything and builds the
 * bone list that ReadAppearance and ReadDrawOrder resolve names against. Animation runs through
 * SetAnimation, then Sample each frame; blending runs through SetBlend or SetBlendTarget, then
 * Blend each frame. Both paths write the same angle, look and offset fields that drawing and
 * PointToSkeleton read. Bones refer to each other by index, so the bone vector must not be
 * reordered after LinkParents.
 */
#include "faerie/Skeleton.h"

#include <tinyxml.h>

#include <cmath>

#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

namespace {

// Converts degrees to radians (pi / 180).
constexpr float kDegrees = 0.017453292f;

void LogSkeleton(const std::string& text) { Log().Print("Faerie skeleton: " + text); }

}  // namespace

// ---- BoneTexture ----

BoneTexture::BoneTexture(Texture2D* borrowed) {
  // Only the handle is stored; the borrowed picture is not owned.
  if (borrowed) borrowed_ = borrowed->GetHandle();
}

BoneTexture BoneTexture::Load(const std::string& name) {
  // An empty name gives no picture and no error.
  if (name.empty()) return BoneTexture();
  // A picture file reaches the device when first drawn: the fairy is not on the first screens.
  TextureRef ref = name[0] == '#' ? GetResourceManager().GetResource(name, true)
                                  : GetResourceManager().GetResourceOnFirstUse(name, true);
  // A picture the reference does not own is borrowed by handle; otherwise ownership moves into
  // owned_, which copies of this BoneTexture share.
  if (!ref.owns()) return BoneTexture(ref.get());
  std::unique_ptr<Texture2D> texture = ref.release();
  // A picture that did not load (reported by the loader) is not drawn.
  if (texture->imageWidth <= 0 || texture->imageHeight <= 0) return BoneTexture();
  BoneTexture result;
  result.owned_ = std::move(texture);
  return result;
}

// An owned picture takes precedence over the handle.
Texture2D* BoneTexture::get() const { return owned_ ? owned_.get() : borrowed_.Get(); }

// ---- Skeleton ----

int Skeleton::DrawnAppearance(int appearance) {
  // Look 3 and any out-of-range value are drawn as look 0.
  return appearance >= 0 && appearance <= 2 ? appearance : 0;
}

int Skeleton::FindBoneIndex(const std::string& name) const {
  // A linear search in which the first bone with a repeated name wins.
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

Bone* Skeleton::FindBone(const std::string& name) {
  const int i = FindBoneIndex(name);
  // The pointer points into the bones vector, so adding bones can invalidate it.
  return i < 0 ? nullptr : &bones[static_cast<size_t>(i)];
}

const Bone* Skeleton::FindBone(const std::string& name) const {
  const int i = FindBoneIndex(name);
  return i < 0 ? nullptr : &bones[static_cast<size_t>(i)];
}

void Skeleton::SetBoneAppearance(const std::string& name, int appearance) {
  if (Bone* bone = FindBone(name)) bone->appearance = appearance;
}

void Skeleton::SetBoneAngle(const std::string& name, float degrees) {
  if (Bone* bone = FindBone(name)) bone->angle = degrees;
}

BonePoint Skeleton::PointToSkeleton(const Bone& bone, float lx, float ly) const {
  // Every ancestor is placed with this bone's look k, not with its own current look.
  const int k = DrawnAppearance(bone.appearance);
  BonePoint p{lx, ly};
  auto place = [&p, k](const Bone& b) {
    // Rotate by the bone's angle, then shift by its joint: (1, 0) on a bone at 90 degrees with
    // joint (10, 5) becomes (10, 6).
    const float c = std::cos(b.angle * kDegrees), s = std::sin(b.angle * kDegrees);
    const Appearance& look = b.appearances[static_cast<size_t>(k)];
    p = BonePoint{look.x + p.x * c - p.y * s, look.y + p.x * s + p.y * c};
  };
  place(bone);
  // Ancestors run nearest first, so each step moves the point one frame outward until it reaches
  // the root.
  for (int a : bone.ancestors) place(bones[static_cast<size_t>(a)]);
  return p;
}

// ---- Files ----

void Skeleton::ReadAppearanceInto(const TiXmlElement& element, Appearance& look) {
  // Left-out attributes read as a plain joint: no offsets, scale 1, no mirroring.
  look = Appearance();
  ReadFloatAttribute(&element, "x", look.x);
  ReadFloatAttribute(&element, "y", look.y);
  ReadFloatAttribute(&element, "cx", look.cx);
  ReadFloatAttribute(&element, "cy", look.cy);
  ReadFloatAttribute(&element, "scale", look.scale);
  ReadBoolAttribute(&element, "wh", look.mirrorH);
  ReadBoolAttribute(&element, "wv", look.mirrorV);
  std::string texture;
  ReadStringAttribute(&element, "texture", texture);
  look.texture = BoneTexture::Load(texture);
}

void Skeleton::ReadBones(const TiXmlElement& root) {
  // Clearing lets a reread start fresh; pointers to the old bones are invalid after this.
  bones.clear();
  drawOrders.clear();
  drawOrder = 0;
  for (const TiXmlElement* e = root.FirstChildElement("Bone"); e;
       e = e->NextSiblingElement("Bone")) {
    Bone bone;
    ReadStringAttribute(e, "name", bone.name);
    ReadStringAttribute(e, "parent", bone.parentName);
    ReadAppearanceInto(*e, bone.appearances[0]);
    // Until the other files say otherwise, every look is the first one.
    bone.appearances[1] = bone.appearances[0];
    bone.appearances[2] = bone.appearances[0];
    for (const TiXmlElement* key = e->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
      float value = 0.0f;
      ReadFloatAttribute(key, "value", value);
      // The rest angles become a key path with one key per "key" element, smoothed as a loop.
      bone.angleKeys.addKey(value, value);
    }
    bone.angleKeys.CalculateGradient(true);
    // Only the first "slider" child counts.
    if (const TiXmlElement* slider = e->FirstChildElement("slider")) {
      bone.hasSlider = true;
      ReadIntAttribute(slider, "x", bone.sliderX);
      ReadIntAttribute(slider, "y", bone.sliderY);
    }
    bones.push_back(std::move(bone));
  }
  // Parents are linked after all bones exist, so a parent may come after its child in the file.
  LinkParents();
  if (const TiXmlElement* order = root.FirstChildElement("DrawOrder")) {
    ReadDrawOrder(*order);
  } else {
    // Without a DrawOrder, order 0 draws every bone in file order.
    std::vector<int> fileOrder;
    for (size_t i = 0; i < bones.size(); ++i) fileOrder.push_back(static_cast<int>(i));
    drawOrders.push_back(fileOrder);
  }
}

void Skeleton::LinkParents() {
  for (Bone& bone : bones) {
    // An unknown parent name also gives -1, which makes the bone a root.
    bone.parent = bone.parentName.empty() ? -1 : FindBoneIndex(bone.parentName);
    bone.ancestors.clear();
  }
  for (size_t i = 0; i < bones.size(); ++i) {
    Bone& bone = bones[i];
    std::vector<bool> seen(bones.size(), false);
    // Marking the bone itself means a chain that leads back to it also stops.
    seen[i] = true;
    for (int a = bone.parent; a >= 0; a = bones[static_cast<size_t>(a)].parent) {
      // A loop of parent links would never reach a root: the walk stops where it closes.
      if (seen[static_cast<size_t>(a)]) {
        LogSkeleton("the parents of bone " + bone.name + " run in a loop");
        break;
      }
      seen[static_cast<size_t>(a)] = true;
      // Bones A (a root), B (parent A) and C (parent B) give C the ancestors B, then A.
      bone.ancestors.push_back(a);
    }
  }
}

void Skeleton::ReadAppearance(const TiXmlElement& root, int set) {
  // Look 0 belongs to ReadBones; any set outside 1..2 is ignored.
  if (set < 1 || set > 2) return;
  for (const TiXmlElement* e = root.FirstChildElement("Bone"); e;
       e = e->NextSiblingElement("Bone")) {
    std::string name;
    ReadStringAttribute(e, "name", name);
    Bone* bone = FindBone(name);
    if (!bone) {
      LogSkeleton("look " + IntToString(set) + " names no bone " + name);
      continue;
    }
    ReadAppearanceInto(*e, bone->appearances[static_cast<size_t>(set)]);
  }
  // A look file's DrawOrder is appended after those read before it, so the order in which files
  // are loaded fixes the indices DrawBones picks from.
  if (const TiXmlElement* order = root.FirstChildElement("DrawOrder")) ReadDrawOrder(*order);
}

void Skeleton::ReadDrawOrder(const TiXmlElement& element) {
  std::vector<int> order;
  for (const TiXmlElement* e = element.FirstChildElement("Bone"); e;
       e = e->NextSiblingElement("Bone")) {
    std::string name;
    ReadStringAttribute(e, "name", name);
    const int i = FindBoneIndex(name);
    if (i < 0) {
      LogSkeleton("draw order names no bone " + name);
      continue;
    }
    order.push_back(i);
  }
  // An order in which every name failed is still appended, empty, and draws nothing when chosen.
  drawOrders.push_back(order);
}

// ---- Animation ----

void Skeleton::SetAnimation(const Animation& animation, bool looped) {
  for (Bone& bone : bones) {
    // All keys are cleared, so bones the animation never names lose their keys and keep their
    // current angle in Sample.
    bone.angleKeys.Clear();
    bone.appearanceKeys.clear();
  }
  offsetKeysX.Clear();
  offsetKeysY.Clear();
  for (const Pose& pose : animation.frames) {
    for (const BonePose& entry : pose.bones) {
      Bone* bone = FindBone(entry.bone);
      if (!bone) continue;  // a pose for a bone this figure lacks
      bone->angleKeys.addKey(entry.angle, entry.angle);
      bone->appearanceKeys.push_back(entry.appearance);
    }
    // Each pose adds one offset key, even a pose that names no bones.
    offsetKeysX.addKey(pose.xOffset, pose.xOffset);
    offsetKeysY.addKey(pose.yOffset, pose.yOffset);
  }
  offsetKeysX.CalculateGradient(looped);
  offsetKeysY.CalculateGradient(looped);
  for (Bone& bone : bones) {
    bone.angleKeys.CalculateGradient(looped);
    // Appending the first look closes the sequence: looks 0, 2 become 0, 2, 0.
    if (!bone.appearanceKeys.empty()) bone.appearanceKeys.push_back(bone.appearanceKeys.front());
  }
}

void Skeleton::Sample(float t) {
  for (Bone& bone : bones) {
    // Bones without keys keep their current values.
    if (!bone.angleKeys.Keys().empty()) bone.angle = bone.angleKeys.getGlobalFrame(t);
    if (!bone.appearanceKeys.empty()) {
      // Half way between two poses the look switches; exactly half rounds up.
      const int n = static_cast<int>(bone.appearanceKeys.size()) - 1;
      // With looks 0, 2, 0 (n = 2), t = 0.4 gives floor(1.3) = 1, which is look 2.
      int i = static_cast<int>(std::floor(t * static_cast<float>(n) + 0.5f));
      // A t outside 0..1 clamps to the first or the last look.
      if (i < 0) i = 0;
      if (i > n) i = n;
      bone.appearance = bone.appearanceKeys[static_cast<size_t>(i)];
    }
  }
  if (!offsetKeysX.Keys().empty()) offsetX = offsetKeysX.getGlobalFrame(t);
  if (!offsetKeysY.Keys().empty()) offsetY = offsetKeysY.getGlobalFrame(t);
}

void Skeleton::CapturePose(Pose& pose) const {
  pose.bones.clear();
  // Every bone is captured, in bone order.
  for (const Bone& bone : bones) pose.bones.push_back(BonePose{bone.name, bone.angle, bone.appearance});
  pose.xOffset = offsetX;
  pose.yOffset = offsetY;
}

void Skeleton::ApplyPose(const Pose& pose) {
  // Names the skeleton lacks are skipped; bones the pose leaves out keep their values.
  for (const BonePose& entry : pose.bones) {
    if (Bone* bone = FindBone(entry.bone)) {
      bone->angle = entry.angle;
      bone->appearance = entry.appearance;
    }
  }
  // The offset is always taken from the pose.
  offsetX = pose.xOffset;
  offsetY = pose.yOffset;
}

void Skeleton::HoldForBlend() {
  for (Bone& bone : bones) {
    // Both ends start at the current pose, so a bone that no later pose mentions stays still
    // during Blend.
    bone.blendAngleFrom = bone.blendAngleTo = bone.angle;
    bone.blendAppearanceFrom = bone.blendAppearanceTo = bone.appearance;
  }
  blendOffsetXFrom = blendOffsetXTo = offsetX;
  blendOffsetYFrom = blendOffsetYTo = offsetY;
}

void Skeleton::SetBlendEnds(const Pose& pose, bool from, bool to) {
  for (const BonePose& entry : pose.bones) {
    Bone* bone = FindBone(entry.bone);
    if (!bone) continue;
    if (from) {
      bone->blendAngleFrom = entry.angle;
      bone->blendAppearanceFrom = entry.appearance;
    }
    if (to) {
      bone->blendAngleTo = entry.angle;
      bone->blendAppearanceTo = entry.appearance;
    }
  }
  if (from) {
    blendOffsetXFrom = pose.xOffset;
    blendOffsetYFrom = pose.yOffset;
  }
  if (to) {
    blendOffsetXTo = pose.xOffset;
    blendOffsetYTo = pose.yOffset;
  }
}

void Skeleton::SetBlendTarget(const Pose& pose) {
  HoldForBlend();
  // Only the end is set; the start stays the current pose.
  SetBlendEnds(pose, false, true);
}

void Skeleton::SetBlend(const Pose& from, const Pose& to) {
  HoldForBlend();
  // A bone the target leaves out holds its starting pose.
  SetBlendEnds(from, true, true);
  // Applied second, so the target overrides the start wherever both name a bone.
  SetBlendEnds(to, false, true);
}

void Skeleton::Blend(float w) {
  for (Bone& bone : bones) {
    bone.angle = bone.blendAngleFrom + w * (bone.blendAngleTo - bone.blendAngleFrom);
    // Below w 0.5 the start look shows; from 0.5 on, the target look.
    bone.appearance = w < 0.5f ? bone.blendAppearanceFrom : bone.blendAppearanceTo;
  }
  // w is not clamped, so values outside 0..1 extrapolate the angles and the offset.
  offsetX = blendOffsetXFrom + w * (blendOffsetXTo - blendOffsetXFrom);
  offsetY = blendOffsetYFrom + w * (blendOffsetYTo - blendOffsetYFrom);
}

// ---- Drawing ----

void Skeleton::ApplyBoneTransform(const Bone& bone, int appearance) const {
  RenderDevice& device = GetRenderDevice();
  // The same look index places every ancestor.
  const size_t k = static_cast<size_t>(DrawnAppearance(appearance));
  // Root first: the transform given first applies last.
  for (auto a = bone.ancestors.rbegin(); a != bone.ancestors.rend(); ++a) {
    const Bone& ancestor = bones[static_cast<size_t>(*a)];
    device.Translate(Vec3{ancestor.appearances[k].x, ancestor.appearances[k].y, 0.0f});
    // Each ancestor rotates about z by its angle, after its joint shift.
    device.Rotate(Vec3{0.0f, 0.0f, 1.0f}, ancestor.angle);
  }
  device.Translate(Vec3{bone.appearances[k].x, bone.appearances[k].y, 0.0f});
  device.Rotate(Vec3{0.0f, 0.0f, 1.0f}, bone.angle);
}

void Skeleton::DrawBone(const Bone& bone) const {
  // Hidden bones and looks without a picture draw nothing and leave the matrix untouched.
  if (!bone.visible) return;
  const int k = DrawnAppearance(bone.appearance);
  const Appearance& look = bone.appearances[static_cast<size_t>(k)];
  Texture2D* texture = look.texture.get();
  if (!texture) return;
  RenderDevice& device = GetRenderDevice();
  device.PushMatrix();
  // The bone's transform is composed inside the push, so it is undone for the next bone.
  ApplyBoneTransform(bone, k);
  texture->Bind();
  const float s = look.scale;
  // The quad spans the padded texture size times the extent, while the pivot uses the image size.
  float w = look.scaleX * s * static_cast<float>(texture->paddedWidth) * look.extentU;
  float h = look.scaleY * s * static_cast<float>(texture->paddedHeight) * look.extentV;
  // With image width 100, scale 1 and cx 0, left is -50, so the picture is centred on the joint;
  // cx 10 moves left to -60.
  float left = -(look.scaleX * s * (2.0f * look.cx + static_cast<float>(texture->imageWidth))) / 2.0f;
  float bottom =
      -(look.scaleY * s * (2.0f * look.cy + static_cast<float>(texture->imageHeight))) / 2.0f;
  // A mirror turns the picture about the joint.
  if (look.mirrorH) {
    left = -left;
    w = -w;
  }
  if (look.mirrorV) {
    bottom = -bottom;
    h = -h;
  }
  // The extents also set the texture coordinates, so a fraction of the picture is drawn without
  // stretching.
  device.DrawRectUV(left, bottom, w, h, look.extentU, look.extentV);
  device.PopMatrix();
}

void Skeleton::DrawBones() {
  const Bone* pelvis = FindBone("Pelvis");
  // Without a "Pelvis" bone, order 0 is used.
  const int look = pelvis ? pelvis->appearance : 0;
  drawOrder = look == 0 || look == 1 ? 0 : 1;
  if (drawOrders.empty()) return;
  // When only one order was loaded, order 1 falls back to order 0.
  const size_t chosen = static_cast<size_t>(drawOrder) < drawOrders.size() ? drawOrder : 0;
  // Order entries come from FindBoneIndex, so they stay within range until the bones change.
  for (int i : drawOrders[chosen]) DrawBone(bones[static_cast<size_t>(i)]);
}

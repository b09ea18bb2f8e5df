#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "faerie/Animation.h"
#include "kernel/Handle.h"
#include "kernel/Spline.h"

class Texture2D;
class TiXmlElement;

// A bone picture: one the skeleton loaded from a file itself (shared by every copy of the
// skeleton) or one borrowed (a resource-list picture, or one a screen lends the "Wand"),
// held by handle so that a borrowed picture destroyed meanwhile is simply not drawn.
class BoneTexture {
 public:
  BoneTexture() = default;
  // Borrows (nullptr: none).
  BoneTexture(Texture2D* borrowed);  // NOLINT: appearance.texture = picture reads naturally
  // "#id" or a picture path through the resource manager, with smooth filtering; a name
  // that gives no picture (reported there) gives none.
  static BoneTexture Load(const std::string& name);

  Texture2D* get() const;

 private:
  std::shared_ptr<Texture2D> owned_;
  Handle<Texture2D> borrowed_;
};

// One look of a bone: picture, joint in the parent's frame, pivot on the picture (from its
// centre, y up), scale, the drawing factors and mirrors.
struct Appearance {
  BoneTexture texture;
  float x = 0.0f, y = 0.0f;
  float cx = 0.0f, cy = 0.0f;
  float scale = 1.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  // Below 1: only that fraction of the picture's width (height) from its left (bottom)
  // edge, at the same scale.
  float extentU = 1.0f, extentV = 1.0f;
  bool mirrorV = false;  // "wv"
  bool mirrorH = false;  // "wh"
};

struct BonePoint {
  float x = 0.0f, y = 0.0f;
};

struct Bone {
  // Looks 0, 1 and 2 come from the three skeleton files; 3 is never loaded.
  static constexpr int kAppearances = 4;

  std::string name;
  std::string parentName;  // empty for a root
  std::array<Appearance, kAppearances> appearances;
  int appearance = 0;  // the look shown now
  bool visible = true;
  float angle = 0.0f;  // degrees, counter-clockwise
  SplinePath<float> angleKeys;
  std::vector<int> appearanceKeys;
  float blendAngleFrom = 0.0f, blendAngleTo = 0.0f;
  int blendAppearanceFrom = 0, blendAppearanceTo = 0;
  // Indices into the skeleton's bones, so that a copied skeleton stays whole; -1: none.
  int parent = -1;
  std::vector<int> ancestors;  // nearest first
  // The animation editor's slider for this bone, when the file places one.
  bool hasSlider = false;
  int sliderX = 0, sliderY = 0;
};

// The fairy's figure: bones hanging at their parents' joints, the orders they are drawn
// in, and the whole figure's offset; the animation keys and blend ends live on the bones.
class Skeleton {
 public:
  // The look a bone is drawn and placed with: 0 to 2, anything else 0.
  static int DrawnAppearance(int appearance);

  Bone* FindBone(const std::string& name);
  const Bone* FindBone(const std::string& name) const;
  int FindBoneIndex(const std::string& name) const;
  void SetBoneAppearance(const std::string& name, int appearance);
  void SetBoneAngle(const std::string& name, float degrees);
  // A point of the bone's own frame in the skeleton's frame: the bone and its ancestors
  // placed with the bone's look.
  BonePoint PointToSkeleton(const Bone& bone, float lx, float ly) const;

  // ---- Files ----
  // "Bone" children into look 0 (looks 1 and 2 start as copies of it), then parents and
  // ancestors, then the root's "DrawOrder" (without one: file order).
  void ReadBones(const TiXmlElement& root);
  // "Bone" children of a file for look 1 or 2; a name the skeleton lacks is skipped and
  // logged. The root's "DrawOrder", if any, is appended.
  void ReadAppearance(const TiXmlElement& root, int set);
  // Appends a draw order; names the skeleton lacks are skipped and logged.
  void ReadDrawOrder(const TiXmlElement& drawOrder);

  // ---- Animation ----
  // Replaces the keys: per bone, one angle key and one look per pose that names it; angles
  // and offsets smoothed (closed into a loop when looped); the looks get their first value
  // again at the end. Current angles are not touched.
  void SetAnimation(const Animation& animation, bool looped);
  // Angles, looks and offset at the time fraction t (0..1). A bone without keys keeps its
  // pose.
  void Sample(float t);
  void CapturePose(Pose& pose) const;
  void ApplyPose(const Pose& pose);
  // Blend from the pose shown to the given one. Bones the pose leaves out hold still, and
  // with SetBlend those the target leaves out hold their starting pose.
  void SetBlendTarget(const Pose& pose);
  void SetBlend(const Pose& from, const Pose& to);
  // w 0..1: angles and offset in between, looks switching at one half.
  void Blend(float w);

  // ---- Drawing (render device, current transform and colour) ----
  // Composes the bone's transform drawn with the given look.
  void ApplyBoneTransform(const Bone& bone, int appearance) const;
  void DrawBone(const Bone& bone) const;
  // Picks the draw order by "Pelvis"'s look (0 or 1: order 0, else order 1) and draws it.
  void DrawBones();

  std::vector<Bone> bones;
  std::vector<std::vector<int>> drawOrders;
  int drawOrder = 0;
  SplinePath<float> offsetKeysX, offsetKeysY;
  float blendOffsetXFrom = 0.0f, blendOffsetXTo = 0.0f;
  float blendOffsetYFrom = 0.0f, blendOffsetYTo = 0.0f;
  float offsetX = 0.0f, offsetY = 0.0f;

 private:
  void LinkParents();
  void HoldForBlend();
  // The pose's values as the start and/or the end of the blend.
  void SetBlendEnds(const Pose& pose, bool from, bool to);
  void ReadAppearanceInto(const TiXmlElement& element, Appearance& look);
};

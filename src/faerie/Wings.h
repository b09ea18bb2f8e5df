#pragma once
#include <string>

#include "faerie/Skeleton.h"
#include "kernel/Spline.h"

// One pair of the fairy's wings, drawn from three pictures: flapping (with an additive
// blur that trails the stroke) or still. Both sides hang at the same joint, the second
// mirrored. The flap follows two looped splines of random keys driven by the wing phase.
struct WingSet {
  BoneTexture wingTexture;
  BoneTexture blurTexture;
  BoneTexture stillTexture;
  float anchorX = 0.0f, anchorY = 0.0f;  // the joint on the picture, from its centre
  float size = 1.0f;
  SplinePath<float> angleKeys;
  SplinePath<float> stretchKeys;

  // Set 1 (the large upper wings) or 2 (the small lower ones): pictures, joint and 14
  // random keys per spline.
  void Load(int set);
  // side 0 as pictured, 1 mirrored; phase 0..1.
  void DrawFlapping(int side, float phase) const;
  void DrawStill(int side, float phase) const;

 private:
  void DrawPicture(Texture2D* texture, int side, float stretch, float angle) const;
};

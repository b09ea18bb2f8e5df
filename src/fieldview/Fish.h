#pragma once
#include <array>
#include <string>

#include "kernel/Point.h"
#include "kernel/Spline.h"
#include "render/Effects.h"

class ParticleEffect;
class Texture2D;

// A fish swimming behind the deep-water styles' field ("clown", "lion" or "treug"): from one
// side to the other on a random curved path at a random depth, trailing bubbles. Deeper
// fish swim slower, look smaller and take the water's blue.
class Fish {
 public:
  explicit Fish(const std::string& kindName);
  virtual ~Fish();

  // A new random path from one side to the other; `pathTime` 0.
  void NewPath();
  void Update(float dt);
  // In the backdrop's space (the field's drawing shifted by the parallax offset).
  void Draw();
  // 0 past the path's end, else the depth there; the backdrop draws larger keys first.
  float GetDepthKey() const;
  // A press at the point (backdrop space) within twice the picture's size speeds it up.
  void OnMouseOver(const Point& point);
  // The heading in degrees of a move (dx, dy), -90 .. 90 (a leftward fish is drawn
  // mirrored); a vertical move points the mirrored picture along it.
  static float Heading(float dx, float dy);

  std::string kindName;
  float pathTime = 0;
  float speed = 0;
  SplinePath<float> pathX, pathY, depth;
  std::array<Texture2D*, 16> frames{};
  float framePhase = 0;
  int width = 0, height = 0;
  float textureWidth = 0, textureHeight = 0;
  float angle = 0;
  float originX = 0, originY = 0;
  EffectList effects;
  ParticleEffect* bubbles = nullptr;  // owned by effects
};

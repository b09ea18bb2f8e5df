#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fieldview/Ryushka.h"
#include "kernel/Spline.h"
#include "render/DrawingHelpers.h"
#include "render/Effects.h"
#include "render/Mesh.h"

class ParticleEffect;

// The decoration kinds besides the plain pictures (Ryushka.h). Each reads its element with
// Read (false when a required part is missing), and writes the same form back with Save.

// A picture bobbing up and down.
class FlyImage : public StaticImage {
 public:
  bool Read(const TiXmlElement& element);
  void Update(float dt) override { phase += dt; }
  void Draw() override;
  void Save(TiXmlElement& parent) const override;

  float phase = 0.0f, speed = 0.0f, amplitude = 0.0f;
};

// A picture waving as a flag from its fixed left edge: a strip of 2 (steps + 1) vertices.
class FlagImage : public StaticImage {
 public:
  bool Read(const TiXmlElement& element);
  void Update(float dt) override;
  void Draw() override;
  void Save(TiXmlElement& parent) const override;

  Mesh mesh;
  float phase = 0.0f;
  int32_t steps = 0;
  float ampl = 0.0f, freq = 0.0f, period = 0.0f;
};

// A lamp with a light picture over it whose alpha flickers along a closed curve.
class LampImage : public StaticImage {
 public:
  bool Read(const TiXmlElement& element);
  void Update(float dt) override;
  void Draw() override;
  void Save(TiXmlElement& parent) const override;

  std::string lightTextureName;
  Texture2D* lightTexture = nullptr;
  float phase = 0.0f;
  SplinePath<float> flicker;
};

// A picture with particle effects behind and in front of it, faded by the pointer's distance.
class EffectsStaticImage : public StaticImage {
 public:
  struct EffectRecord {
    std::string name;
    int32_t x = 0, y = 0, zOrder = 0, distance = 0;
    ParticleEffect* effect = nullptr;  // kept by the effect lists below
  };
  bool Read(const TiXmlElement& element);
  void Update(float dt) override;
  void Draw() override;
  void Save(TiXmlElement& parent) const override;
  // 1 - (squared distance / squared radius) of a point from the picture's top edge centre,
  // clamped to 0..1 (the particle system keeps the factor as given).
  float AlphaAt(const Point& pointer, int32_t distance) const;

  EffectList effectsBehind, effectsFront;
  std::vector<EffectRecord> effects;
};

// A picture with leaves swinging on pivots.
class TreeImage : public StaticImage {
 public:
  struct Leaf {
    std::string textureName;
    Texture2D* texture = nullptr;
    int32_t x = 0, y = 0;
    float phase = 0.0f;
    int32_t angle = 0;
    int32_t cx = 0, cy = 0;
  };
  bool Read(const TiXmlElement& element);
  void Update(float dt) override;
  void Draw() override;
  void Save(TiXmlElement& parent) const override;

  std::vector<Leaf> leaves;
};

// A picture over lava streams whose texture slides along curved ribbons.
class LavaImage : public StaticImage {
 public:
  struct Key {
    float x, y, h;
  };
  struct Stream {
    float phase = 0.0f, speed = 0.0f, scale = 0.0f;
    std::string textureName;
    Texture2D* texture = nullptr;
    std::unique_ptr<SplineRibbon> ribbon;
    std::vector<Key> keys;
  };
  bool Read(const TiXmlElement& element);
  void Update(float dt) override;
  void Draw() override;
  void Save(TiXmlElement& parent) const override;

  std::vector<Stream> streams;
};

// A cave whose eyes follow the pointer and blink; AnimalEyes adds a face that moves with them.
class Peshera : public Ryushka {
 public:
  bool Read(const TiXmlElement& element);
  void Update(float dt) override;
  void Draw() override;
  void SetPosition(const Point& p) override;
  Rect GetPosition() const override;
  void Save(TiXmlElement& parent) const override;

  // Where the eyes rest for the current corner.
  float RestX() const;
  float RestY() const;
  // Near, the eye target and its scale from the pointer (the step every drawing of open
  // eyes takes first).
  void FollowPointer();

  int32_t x = 0, y = 0;
  bool closed = false;
  float blinkInterval = 1.0f;
  float targetX = 0.0f, targetY = 0.0f, targetScale = 1.0f;
  float eyeX = 0.0f, eyeY = 0.0f;
  float moveClock = -1.0f;
  float nearTime = 0.0f;
  bool near = false;
  std::string bgTextureName, eyesTextureName;
  Texture2D* bgTexture = nullptr;
  Texture2D* eyesTexture = nullptr;

 protected:
  virtual int32_t EyesOffsetX() const { return 95; }
  virtual int32_t EyesOffsetY() const { return 115; }
  // Background and eyes read; false when a required part is missing.
  bool ReadCave(const TiXmlElement& element, bool withFace);
  void DrawCentred(Texture2D* texture);
  TiXmlElement& SaveCave(TiXmlElement& parent, const char* kind) const;
  void SavePosition(TiXmlElement& element) const;
};

class AnimalEyes : public Peshera {
 public:
  bool Read(const TiXmlElement& element);
  void Draw() override;
  void Save(TiXmlElement& parent) const override;

  std::string faceTextureName;
  Texture2D* faceTexture = nullptr;
  int32_t eyesOffsetX = 0, eyesOffsetY = 0;

 protected:
  int32_t EyesOffsetX() const override { return eyesOffsetX; }
  int32_t EyesOffsetY() const override { return eyesOffsetY; }
};

// A glowing creature that swims along a random path, facing where it goes, with pauses.
class Turtle : public Ryushka {
 public:
  Turtle() { clockRate = 0.014f; }
  bool Read(const TiXmlElement& element);
  void Update(float dt) override;
  void Draw() override;
  void SetPosition(const Point& p) override { x = p.x, y = p.y; }
  Rect GetPosition() const override { return Rect(x, y, width, height); }
  void Save(TiXmlElement& parent) const override;

  void BuildPath();
  // The heading in degrees at the current time: along the path, 0 in the trip's last 1/1024.
  float Heading() const;

  SplinePath<float> pathX, pathY, pathFade;
  std::string textureName;
  Texture2D* texture = nullptr;
  int32_t x = 0, y = 0, width = 64, height = 64;
};

// atan2 with the quadrant rule, 0 when both operands are 0 (radians).
float RyushkaHeading(float dy, float dx);

#pragma once
#include <vector>

#include "render/ParticleSpline.h"

class TiXmlElement;

// One "key" of a parameter's spline as the file gives it, with the value drawn for it.
struct ParticleKey {
  float value = 0.0f;
  float time = 0.0f;
  float initial = 0.0f;
  float variation = 0.0f;
  bool offset = false;  // the value is added to the previous key's value
};

// An animated quantity of a particle: drawn at random around its initial value at birth,
// then moved by a constant rate or by a spline over the particle's life.
class ParticleParam {
 public:
  // Reads a "Param" element; factor multiplies every value read. Loading again replaces
  // the keys instead of adding to them.
  void Load(const TiXmlElement& element, float factor);
  // Draws the value, rate, acceleration and key values (a particle's birth).
  void Randomize();
  // One frame: phase is the particle's age over its life.
  void Step(float dt, float phase);

  float value = 0.0f;
  float initial = 0.0f;
  float variation = 0.0f;
  float scale = 1.0f;  // degrees to radians for angles, 1 otherwise
  float rate = 0.0f;
  float rateInitial = 0.0f;
  float rateVariation = 0.0f;
  float acceleration = 0.0f;
  float accelerationInitial = 0.0f;
  float accelerationVariation = 0.0f;
  bool useSpline = false;
  std::vector<ParticleKey> keys;  // in time order
  ParticleSpline spline;

 private:
  void DrawValues();
  void DrawKeyValues();
};

// Loads every "Param" child of an emitter element whose "name" is name into param, in
// document order (the last one wins). False when none matched (param unchanged).
bool LoadNamedParticleParam(const TiXmlElement& emitter, const char* name, ParticleParam& param);

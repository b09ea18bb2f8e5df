#pragma once
#include <vector>

#include "render/ParticleSpline.h"

class TiXmlElement;

// One "key" of a parameter's curve as the file gives it.
struct ParticleKey {
  float time = 0.0f;
  float initial = 0.0f;
  float variation = 0.0f;
  bool offset = false;  // the value is added to the previous key's value
};

// A particle's own part of one parameter: what its birth drew and where the value is now.
// The values drawn for the curve's keys are kept beside it, as ParticleSplinePoints.
struct ParticleParamState {
  float value = 0.0f;
  float rate = 0.0f;
  float acceleration = 0.0f;
};

// The definition of an animated quantity of a particle: drawn at random around its initial
// value at birth, then moved by a constant rate or by a curve over the particle's life. Read
// only once loaded; the particles keep their own state.
class ParticleParam {
 public:
  // Reads a "Param" element; factor multiplies every value read. Loading again replaces
  // the keys instead of adding to them.
  void Load(const TiXmlElement& element, float factor);
  // A particle's birth: draws the value, rate and acceleration into state and the keys'
  // values into points (KeyCount() of them, tangents computed). scale stands for the
  // param's own (an emitter may scale its positions).
  void Randomize(ParticleParamState& state, ParticleSplinePoint* points, float scale) const;
  // One frame: phase is the particle's age over its life.
  void Step(ParticleParamState& state, const ParticleSplinePoint* points, float dt,
            float phase) const;
  // How fast the value moves at phase: the curve's slope, or the rate.
  float Slope(const ParticleParamState& state, const ParticleSplinePoint* points,
              float phase) const;

  bool UsesCurve() const { return !keys.empty(); }
  int KeyCount() const { return static_cast<int>(keys.size()); }

  float initial = 0.0f;
  float variation = 0.0f;
  float scale = 1.0f;  // degrees to radians for angles, 1 otherwise
  float rateInitial = 0.0f;
  float rateVariation = 0.0f;
  float accelerationInitial = 0.0f;
  float accelerationVariation = 0.0f;
  std::vector<ParticleKey> keys;  // in time order
  std::vector<float> keyTimes;    // the keys' times side by side, for the curve

 private:
  void DrawValues(ParticleParamState& state, float scale) const;
  void DrawKeyValues(ParticleSplinePoint* points, float scale) const;
};

// Loads every "Param" child of an emitter element whose "name" is name into param, in
// document order (the last one wins). False when none matched (param unchanged).
bool LoadNamedParticleParam(const TiXmlElement& emitter, const char* name, ParticleParam& param);

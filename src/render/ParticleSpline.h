#pragma once
#include <vector>

// A time-keyed Hermite curve over a particle's life (phase 0..1). Keys are kept sorted by
// time; the tangents are not scaled by the segment length, so a curve looks the same
// whatever the spacing of its keys.
struct ParticleSplineKey {
  float value = 0.0f;
  float valueCopy = 0.0f;  // kept beside the value, not used by the evaluation
  float time = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class ParticleSpline {
 public:
  void Clear() { keys_.clear(); }
  void AddKey(float value, float time);
  // Sorts the keys by time and computes every tangent from the values.
  void ComputeTangents();

  // Value and derivative (by the segment parameter) at t. Before the first key the curve
  // holds the first value, after the last key the last value; a curve of one key holds
  // that key's value and one without keys answers 0.
  float Evaluate(float t) const;
  float Slope(float t) const;

  std::vector<ParticleSplineKey>& Keys() { return keys_; }
  const std::vector<ParticleSplineKey>& Keys() const { return keys_; }

 private:
  // Segment i and its parameter s for t; false when t lies outside the keys (or fewer
  // than two keys), with i naming the key whose value holds.
  bool Locate(float t, int& i, float& s) const;

  std::vector<ParticleSplineKey> keys_;
};

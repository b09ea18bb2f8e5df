#pragma once

// One key of a particle's spline: the value drawn for it at the particle's birth and the
// tangents computed from the drawn values.
struct ParticleSplinePoint {
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// A time-keyed Hermite spline over a particle's life (phase 0..1), seen over storage it does
// not own: the key times belong to the parameter's definition and are shared by every
// particle, the points are the particle's own. The times are in order. The tangents are not
// scaled by the segment length, so a spline looks the same whatever the spacing of its keys.
class ParticleSpline {
 public:
  ParticleSpline(const float* times, const ParticleSplinePoint* points, int count)
      : times_(times), points_(points), count_(count) {}

  // Computes every tangent of points from their values.
  static void ComputeTangents(const float* times, ParticleSplinePoint* points, int count);

  // Value and derivative (by the segment parameter) at t. Before the first key the spline
  // holds the first value, after the last key the last value; a spline of one key holds
  // that key's value and one without keys answers 0.
  float Evaluate(float t) const;
  float Slope(float t) const;

 private:
  // Segment i and its parameter s for t; false when t lies outside the keys (or fewer than
  // two keys), with i naming the key whose value holds.
  bool Locate(float t, int& i, float& s) const;

  const float* times_;
  const ParticleSplinePoint* points_;
  int count_;
};

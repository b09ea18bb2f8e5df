#pragma once

// A time-keyed Hermite curve over a particle's life (phase 0..1). The key times belong to the
// parameter's definition and are shared by every particle; each particle has its own points:
// the values drawn for the keys at its birth and the tangents computed from them. The
// tangents are not scaled by the segment length, so a curve looks the same whatever the
// spacing of its keys.
struct ParticleCurvePoint {
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// The curves below take count keys: times (in time order) and points side by side.

// Computes every tangent from the values.
void ComputeCurveTangents(const float* times, ParticleCurvePoint* points, int count);

// Value and derivative (by the segment parameter) at t. Before the first key the curve holds
// the first value, after the last key the last value; a curve of one key holds that key's
// value and one without keys answers 0.
float EvaluateCurve(const float* times, const ParticleCurvePoint* points, int count, float t);
float CurveSlope(const float* times, const ParticleCurvePoint* points, int count, float t);

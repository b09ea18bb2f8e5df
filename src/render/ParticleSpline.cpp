#include "render/ParticleSpline.h"

namespace {

// Segment i and its parameter s for t; false when t lies outside the keys (or fewer than two
// keys), with i naming the key whose value holds.
bool LocateOnCurve(const float* times, int count, float t, int& i, float& s) {
  if (count < 2) {
    i = count == 0 ? -1 : 0;
    return false;
  }
  if (t < times[0]) {
    i = 0;
    return false;
  }
  if (t > times[count - 1]) {
    i = count - 1;
    return false;
  }
  i = 0;
  for (int k = 0; k <= count - 2; ++k) {
    if (times[k] < t && t <= times[k + 1]) {
      i = k;
      break;
    }
  }
  const float span = times[i + 1] - times[i];
  s = span > 0.0f ? (t - times[i]) / span : 1.0f;
  return true;
}

}  // namespace

void ComputeCurveTangents(const float* times, ParticleCurvePoint* points, int count) {
  const int n = count;
  if (n < 2) return;
  auto v = [points](int j) { return points[j].value; };
  auto t = [times](int j) { return times[j]; };
  points[0].outTangent = 0.5f * (v(1) - v(0)) * (t(1) - t(0));
  points[n - 1].inTangent = 0.5f * (v(n - 1) - v(n - 2)) * (t(n - 1) - t(n - 2));
  for (int j = 1; j < n - 1; ++j) {
    const float g = 0.5f * ((v(j) - v(j - 1)) + (v(j + 1) - v(j)));
    const float dp = t(j) - t(j - 1);
    const float dn = t(j + 1) - t(j);
    const float sum = dp + dn;
    if (sum > 0.0f) {
      points[j].inTangent = g * 2.0f * dp / sum;
      points[j].outTangent = g * 2.0f * dn / sum;
    } else {
      // Three keys at one time: split the gradient evenly instead of dividing by zero.
      points[j].inTangent = g;
      points[j].outTangent = g;
    }
  }
}

float EvaluateCurve(const float* times, const ParticleCurvePoint* points, int count, float t) {
  int i = 0;
  float s = 0.0f;
  if (!LocateOnCurve(times, count, t, i, s)) return i < 0 ? 0.0f : points[i].value;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const ParticleCurvePoint& a = points[i];
  const ParticleCurvePoint& b = points[i + 1];
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * b.inTangent;
}

float CurveSlope(const float* times, const ParticleCurvePoint* points, int count, float t) {
  int i = 0;
  float s = 0.0f;
  if (!LocateOnCurve(times, count, t, i, s)) return 0.0f;
  const float s2 = s * s;
  const ParticleCurvePoint& a = points[i];
  const ParticleCurvePoint& b = points[i + 1];
  return 6 * (s - s2) * b.value + 6 * (s2 - s) * a.value + (3 * s2 - 4 * s + 1) * a.outTangent +
         (3 * s2 - 2 * s) * b.inTangent;
}

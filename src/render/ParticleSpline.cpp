/*
 * Evaluates a Hermite spline over keys whose times and drawn values live elsewhere. Locate maps a
 * time to a segment and a 0..1 parameter, or to the key that holds outside the keys. Evaluate and
 * Slope apply the cubic basis and its derivative to the two end points and their tangents.
 * ComputeTangents fills those tangents beforehand from the values and times.
 */
#include "render/ParticleSpline.h"

bool ParticleSpline::Locate(float t, int& i, float& s) const {
  if (count_ < 2) {
    i = count_ == 0 ? -1 : 0;
    return false;
  }
  if (t < times_[0]) {
    i = 0;
    return false;
  }
  if (t > times_[count_ - 1]) {
    i = count_ - 1;
    return false;
  }
  i = 0;
  // Segments are open at the left: t equal to the first time matches none, so i stays 0 and s
  // comes out 0. Times 0, 0.5, 1 with t 0.75 give i 1 and s 0.5.
  for (int k = 0; k <= count_ - 2; ++k) {
    if (times_[k] < t && t <= times_[k + 1]) {
      i = k;
      break;
    }
  }
  const float span = times_[i + 1] - times_[i];
  // Two keys at one time form a zero-length segment, taken at its end (s 1).
  s = span > 0.0f ? (t - times_[i]) / span : 1.0f;
  return true;
}

void ParticleSpline::ComputeTangents(const float* times, ParticleSplinePoint* points,
                                     int count) {
  const int n = count;
  if (n < 2) return;
  auto v = [points](int j) { return points[j].value; };
  auto t = [times](int j) { return times[j]; };
  // End tangents are half the value change times the time gap: values 0 and 2 at times 0 and 1
  // give 1.
  points[0].outTangent = 0.5f * (v(1) - v(0)) * (t(1) - t(0));
  points[n - 1].inTangent = 0.5f * (v(n - 1) - v(n - 2)) * (t(n - 1) - t(n - 2));
  for (int j = 1; j < n - 1; ++j) {
    const float g = 0.5f * ((v(j) - v(j - 1)) + (v(j + 1) - v(j)));
    const float dp = t(j) - t(j - 1);
    const float dn = t(j + 1) - t(j);
    const float sum = dp + dn;
    if (sum > 0.0f) {
      // The mean gradient is split by spacing: dp 0.25 and dn 0.75 give 0.5g in and 1.5g out.
      points[j].inTangent = g * 2.0f * dp / sum;
      points[j].outTangent = g * 2.0f * dn / sum;
    } else {
      // Three keys at one time: split the gradient evenly instead of dividing by zero.
      points[j].inTangent = g;
      points[j].outTangent = g;
    }
  }
}

float ParticleSpline::Evaluate(float t) const {
  int i = 0;
  float s = 0.0f;
  if (!Locate(t, i, s)) return i < 0 ? 0.0f : points_[i].value;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const ParticleSplinePoint& a = points_[i];
  const ParticleSplinePoint& b = points_[i + 1];
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * b.inTangent;
}

float ParticleSpline::Slope(float t) const {
  int i = 0;
  float s = 0.0f;
  // Outside the keys the value is held, so the slope is 0.
  if (!Locate(t, i, s)) return 0.0f;
  const float s2 = s * s;
  const ParticleSplinePoint& a = points_[i];
  const ParticleSplinePoint& b = points_[i + 1];
  return 6 * (s - s2) * b.value + 6 * (s2 - s) * a.value + (3 * s2 - 4 * s + 1) * a.outTangent +
         (3 * s2 - 2 * s) * b.inTangent;
}

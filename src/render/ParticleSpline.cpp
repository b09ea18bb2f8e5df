#include "render/ParticleSpline.h"

#include <cstddef>

void ParticleSpline::AddKey(float value, float time) {
  ParticleSplineKey key;
  key.value = value;
  key.valueCopy = value;
  key.time = time;
  keys_.push_back(key);
}

void ParticleSpline::ComputeTangents() {
  // Insertion sort: stable, allocation-free, and the keys are nearly always in order
  // already (this runs at every particle birth).
  for (std::size_t j = 1; j < keys_.size(); ++j) {
    ParticleSplineKey key = keys_[j];
    std::size_t k = j;
    for (; k > 0 && keys_[k - 1].time > key.time; --k) keys_[k] = keys_[k - 1];
    keys_[k] = key;
  }
  const int n = static_cast<int>(keys_.size());
  if (n < 2) return;
  auto v = [this](int j) { return keys_[j].value; };
  auto t = [this](int j) { return keys_[j].time; };
  keys_[0].outTangent = 0.5f * (v(1) - v(0)) * (t(1) - t(0));
  keys_[n - 1].inTangent = 0.5f * (v(n - 1) - v(n - 2)) * (t(n - 1) - t(n - 2));
  for (int j = 1; j < n - 1; ++j) {
    const float g = 0.5f * ((v(j) - v(j - 1)) + (v(j + 1) - v(j)));
    const float dp = t(j) - t(j - 1);
    const float dn = t(j + 1) - t(j);
    const float sum = dp + dn;
    if (sum > 0.0f) {
      keys_[j].inTangent = g * 2.0f * dp / sum;
      keys_[j].outTangent = g * 2.0f * dn / sum;
    } else {
      // Three keys at one time: split the gradient evenly instead of dividing by zero.
      keys_[j].inTangent = g;
      keys_[j].outTangent = g;
    }
  }
}

bool ParticleSpline::Locate(float t, int& i, float& s) const {
  const int n = static_cast<int>(keys_.size());
  if (n < 2) {
    i = n == 0 ? -1 : 0;
    return false;
  }
  if (t < keys_[0].time) {
    i = 0;
    return false;
  }
  if (t > keys_[n - 1].time) {
    i = n - 1;
    return false;
  }
  i = 0;
  for (int k = 0; k <= n - 2; ++k) {
    if (keys_[k].time < t && t <= keys_[k + 1].time) {
      i = k;
      break;
    }
  }
  const float span = keys_[i + 1].time - keys_[i].time;
  s = span > 0.0f ? (t - keys_[i].time) / span : 1.0f;
  return true;
}

float ParticleSpline::Evaluate(float t) const {
  int i = 0;
  float s = 0.0f;
  if (!Locate(t, i, s)) return i < 0 ? 0.0f : keys_[i].value;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const ParticleSplineKey& a = keys_[i];
  const ParticleSplineKey& b = keys_[i + 1];
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * b.inTangent;
}

float ParticleSpline::Slope(float t) const {
  int i = 0;
  float s = 0.0f;
  if (!Locate(t, i, s)) return 0.0f;
  const float s2 = s * s;
  const ParticleSplineKey& a = keys_[i];
  const ParticleSplineKey& b = keys_[i + 1];
  return 6 * (s - s2) * b.value + 6 * (s2 - s) * a.value + (3 * s2 - 4 * s + 1) * a.outTangent +
         (3 * s2 - 2 * s) * b.inTangent;
}

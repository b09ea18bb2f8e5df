#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

// Cubic Hermite segment between p0 (gradient m0) and p1 (gradient m1) at local t in [0, 1].
template <typename T>
T HermiteValue(const T& p0, const T& p1, const T& m0, const T& m1, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (3 * t2 - 2 * t3) * p1 +
         (t3 - t2) * m1;
}

// The derivative of HermiteValue per unit of t.
template <typename T>
T HermiteGradient(const T& p0, const T& p1, const T& m0, const T& m1, float t) {
  const float t2 = t * t;
  return 6 * (t - t2) * (p1 - p0) + (3 * t2 - 4 * t + 1) * m0 + (3 * t2 - 2 * t) * m1;
}

// A one-dimensional path of keys (value, gradient) evaluated as Hermite segments
// ("sectors"), either by sector and local parameter or by one global parameter 0..1. A 2-D
// path is two splines driven by the same parameter.
//
// Reads never leave the keys: an empty spline answers T(), sector indices are clamped to
// the sectors there are, and parameters are clamped to 0..1.
template <typename T>
class SplinePath {
 public:
  struct Key {
    T value;
    T gradient;
  };

  void Clear() { keys_.clear(); }
  // The gradient starts equal to the value; CalculateGradient replaces it.
  void addKey(const T& v) { keys_.push_back(Key{v, v}); }
  void addKey(const T& v, const T& gradient) { keys_.push_back(Key{v, gradient}); }

  // Catmull-Rom-like gradients. A closed path first gets a copy of its first key appended,
  // with the gradient that joins both ends smoothly. Answers the number of sectors.
  int CalculateGradient(bool closed) {
    if (keys_.empty()) return 0;
    if (closed) {
      keys_.push_back(keys_.front());
      const size_t n = keys_.size();
      const T d = keys_[0].value - keys_[n - 2].value;
      keys_[0].gradient = d + ((keys_[1].value - keys_[0].value) - d) * 0.5f;
      keys_[n - 1].gradient = keys_[0].gradient;
    } else if (keys_.size() >= 2) {
      const size_t n = keys_.size();
      keys_[0].gradient = keys_[1].value - keys_[0].value;
      keys_[n - 1].gradient = keys_[n - 1].value - keys_[n - 2].value;
    }
    for (size_t i = 1; i + 1 < keys_.size(); ++i) {
      const T d = keys_[i].value - keys_[i - 1].value;
      keys_[i].gradient = d + ((keys_[i + 1].value - keys_[i].value) - d) * 0.5f;
    }
    return getSectors();
  }

  int getSectors() const { return keys_.empty() ? 0 : static_cast<int>(keys_.size()) - 1; }

  T getFrame(int sector, float t) const {
    if (keys_.empty()) return T();
    if (keys_.size() == 1) return keys_[0].value;
    const size_t i = ClampSector(sector);
    return HermiteValue(keys_[i].value, keys_[i + 1].value, keys_[i].gradient,
                        keys_[i + 1].gradient, Clamp01(t));
  }

  T getGradient(int sector, float t) const {
    if (keys_.empty()) return T();
    if (keys_.size() == 1) return keys_[0].gradient;
    const size_t i = ClampSector(sector);
    return HermiteGradient(keys_[i].value, keys_[i + 1].value, keys_[i].gradient,
                           keys_[i + 1].gradient, Clamp01(t));
  }

  T getGlobalFrame(float u) const {
    if (keys_.empty()) return T();
    int sector;
    float t;
    if (!MapGlobal(u, sector, t)) return keys_.back().value;
    return getFrame(sector, t);
  }

  T getGlobalGradient(float u) const {
    if (keys_.empty()) return T();
    int sector;
    float t;
    if (!MapGlobal(u, sector, t)) return keys_.back().gradient;
    return getGradient(sector, t);
  }

  const std::vector<Key>& Keys() const { return keys_; }
  std::vector<Key>& Keys() { return keys_; }

 private:
  static float Clamp01(float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    return t < 1.0f ? t : 1.0f;
  }
  size_t ClampSector(int sector) const {
    const int last = getSectors() - 1;
    return static_cast<size_t>(std::clamp(sector, 0, last));
  }
  // The sector and local parameter of the global parameter u; false at or beyond the end
  // (the last key then answers).
  bool MapGlobal(float u, int& sector, float& t) const {
    const int sectors = getSectors();
    if (sectors <= 0) return false;
    if (!(u > 0.0f)) u = 0.0f;
    const float step = 1.0f / static_cast<float>(sectors);
    const float scale = 1.0f / step;
    const float position = u * scale;
    if (!(position < static_cast<float>(sectors))) return false;
    sector = static_cast<int>(position);
    if (sector >= sectors) return false;
    t = (u - static_cast<float>(sector) * step) * scale;
    return true;
  }

  std::vector<Key> keys_;
};


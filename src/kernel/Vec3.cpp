/*
 * Vector arithmetic for Vec3: division, dot and cross products, length, normalizing, and a signed
 * angle built from them. Division and normalizing return the zero vector rather than dividing by
 * zero, and the angle function uses that zero result to spot a zero input.
 */
#include "kernel/Vec3.h"

#include <cmath>

Vec3 Vec3::operator/(float s) const {
  if (s == 0.0f) return Vec3();
  const float inverse = 1.0f / s;
  return Vec3(x * inverse, y * inverse, z * inverse);
}

float Vec3Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Vec3Cross(const Vec3& a, const Vec3& b) {
  return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Vec3Length(const Vec3& v) { return std::sqrt(Vec3Dot(v, v)); }

Vec3 Vec3Normalize(const Vec3& v) {
  const float length = Vec3Length(v);
  if (length == 0.0f) return Vec3();
  const float inverse = 1.0f / length;
  return Vec3(v.x * inverse, v.y * inverse, v.z * inverse);
}

float AngleBetweenVectors(float x1, float y1, float z1, float x2, float y2, float z2) {
  const float kTwoPi = 6.2831855f;
  const Vec3 a = Vec3Normalize(Vec3(x1, y1, z1));
  const Vec3 b = Vec3Normalize(Vec3(x2, y2, z2));
  if (a == Vec3() || b == Vec3()) return 0.0f;
  // Rounding can push the dot product just past +-1, where acos has no answer.
  float cosine = Vec3Dot(a, b);
  if (cosine > 1.0f) cosine = 1.0f;
  if (cosine < -1.0f) cosine = -1.0f;
  float r = std::acos(cosine);
  // acos alone gives 0 .. pi; a negative z in the cross product turns the angle the other way
  // round. Example: (1,0,0) to (0,-1,0) gives acos 0 = pi/2 and cross z = -1, so the result is 2
  // pi - pi/2 = 3 pi/2.
  if (Vec3Cross(a, b).z < 0.0f) r = kTwoPi - r;
  if (r < 0.0f) r = 0.0f;
  if (r > kTwoPi) r = kTwoPi;
  return r;
}

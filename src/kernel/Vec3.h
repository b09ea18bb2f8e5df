#pragma once

// Three floats, as meshes, particles and the fairy use them.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  Vec3() = default;
  Vec3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

  Vec3 operator+(const Vec3& o) const { return Vec3(x + o.x, y + o.y, z + o.z); }
  Vec3 operator-(const Vec3& o) const { return Vec3(x - o.x, y - o.y, z - o.z); }
  Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
  // Each component times 1 / s; a zero divisor gives the zero vector.
  Vec3 operator/(float s) const;
  bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

float Vec3Dot(const Vec3& a, const Vec3& b);
Vec3 Vec3Cross(const Vec3& a, const Vec3& b);
float Vec3Length(const Vec3& v);
// Unit length; the zero vector stays zero.
Vec3 Vec3Normalize(const Vec3& v);

// The counter-clockwise angle from the first vector to the second seen from +z, in
// [0, 2 pi]. A zero vector gives 0.
float AngleBetweenVectors(float x1, float y1, float z1, float x2, float y2, float z2);
inline float AngleBetweenVectors(const Vec3& a, const Vec3& b) {
  return AngleBetweenVectors(a.x, a.y, a.z, b.x, b.y, b.z);
}

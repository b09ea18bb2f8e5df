/*
 * Builds the 4 x 4 row-vector matrices the device works with and does the arithmetic on them:
 * multiplication, exact comparison, an affine test and point transformation. Every builder starts
 * from a zeroed or identity matrix and fills in only the entries it needs. Translations sit in row
 * 3, because a point (x, y, z, 1) times the matrix picks up that row. The two bit helpers copy a
 * float into a 32-bit render-state word and back without changing its bits.
 */
#include "render/RenderTypes.h"

#include <cmath>
#include <cstring>

uint32_t FloatBits(float f) {
  uint32_t bits;
  // memcpy copies the bit pattern without breaking aliasing rules; for example, 1.0f gives
  // 0x3F800000.
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float BitsFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

namespace {
Matrix Zero() {
  Matrix r;
  // All-zero bytes read as 0.0f for IEEE floats, so this yields a matrix of zeros.
  std::memset(r.m, 0, sizeof r.m);
  return r;
}
}  // namespace

Matrix Matrix::Identity() {
  Matrix r = Zero();
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
  return r;
}

Matrix Matrix::Translation(float x, float y, float z) {
  Matrix r = Identity();
  // For example, Translation(5, 0, 0) moves the point (1, 2, 3) to (6, 2, 3) through row 3.
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix Matrix::Scaling(float x, float y, float z) {
  Matrix r = Identity();
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

Matrix Matrix::RotationAxis(float ax, float ay, float az, float radians) {
  float len = std::sqrt(ax * ax + ay * ay + az * az);
  // A zero-length axis has no direction, so identity is returned instead of dividing by zero.
  if (len == 0.0f) return Identity();
  float x = ax / len, y = ay / len, z = az / len;
  // With radians 0, c = 1, s = 0 and t = 0, so the terms below collapse to the identity.
  float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
  Matrix r = Identity();
  r.m[0][0] = t * x * x + c;
  r.m[1][0] = t * x * y - s * z;
  r.m[2][0] = t * x * z + s * y;
  r.m[0][1] = t * y * x + s * z;
  r.m[1][1] = t * y * y + c;
  r.m[2][1] = t * y * z - s * x;
  r.m[0][2] = t * z * x - s * y;
  r.m[1][2] = t * z * y + s * x;
  r.m[2][2] = t * z * z + c;
  return r;
}

Matrix Matrix::OrthoLH(float w, float h, float zn, float zf) {
  Matrix r = Identity();
  r.m[0][0] = 2.0f / w;
  r.m[1][1] = 2.0f / h;
  r.m[2][2] = 1.0f / (zf - zn);
  // For z = zn, depth is zn/(zf-zn) + zn/(zn-zf) = 0; for z = zf, it is 1.
  r.m[3][2] = zn / (zn - zf);
  return r;
}

Matrix Matrix::PerspectiveOffCenterRH(float l, float r, float b, float t, float zn, float zf) {
  Matrix p = Zero();
  p.m[0][0] = 2.0f * zn / (r - l);
  p.m[1][1] = 2.0f * zn / (t - b);
  p.m[2][0] = (l + r) / (r - l);
  p.m[2][1] = (t + b) / (t - b);
  // With w = -z from m[2][3], a point at z = -zn maps to depth 0 and one at z = -zf maps to 1 once
  // divided by w.
  p.m[2][2] = zf / (zn - zf);
  p.m[2][3] = -1.0f;
  p.m[3][2] = zn * zf / (zn - zf);
  return p;
}

Matrix Matrix::LookAtRH(float ex, float ey, float ez, float ax, float ay, float az, float ux,
                        float uy, float uz) {
  auto normalise = [](float& x, float& y, float& z) {
    float len = std::sqrt(x * x + y * y + z * z);
    if (len > 0.0f) x /= len, y /= len, z /= len;
  };
  // The view z axis points from the target back to the eye, so the camera looks down -z.
  float zx = ex - ax, zy = ey - ay, zz = ez - az;
  normalise(zx, zy, zz);
  float xx = uy * zz - uz * zy, xy = uz * zx - ux * zz, xz = ux * zy - uy * zx;
  normalise(xx, xy, xz);
  // z and x are unit length and at right angles, so their cross product y needs no normalising.
  float yx = zy * xz - zz * xy, yy = zz * xx - zx * xz, yz = zx * xy - zy * xx;
  Matrix r = Identity();
  r.m[0][0] = xx, r.m[0][1] = yx, r.m[0][2] = zx;
  r.m[1][0] = xy, r.m[1][1] = yy, r.m[1][2] = zy;
  r.m[2][0] = xz, r.m[2][1] = yz, r.m[2][2] = zz;
  // Each translation entry is minus the dot product of an axis with the eye, which sends the eye
  // to the origin.
  r.m[3][0] = -(xx * ex + xy * ey + xz * ez);
  r.m[3][1] = -(yx * ex + yy * ey + yz * ez);
  r.m[3][2] = -(zx * ex + zy * ey + zz * ez);
  return r;
}

Matrix Matrix::operator*(const Matrix& o) const {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] +
                  m[i][3] * o.m[3][j];
  return r;
}

// This compares bits, so 0.0f and -0.0f count as different.
bool Matrix::operator==(const Matrix& o) const { return std::memcmp(m, o.m, sizeof m) == 0; }

bool Matrix::IsAffine() const {
  return m[0][3] == 0.0f && m[1][3] == 0.0f && m[2][3] == 0.0f && m[3][3] == 1.0f;
}

void Matrix::TransformPoint(float x, float y, float z, float& ox, float& oy, float& oz) const {
  // The w column is ignored; for a projective matrix the result is not divided by w.
  ox = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
  oy = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
  oz = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
}

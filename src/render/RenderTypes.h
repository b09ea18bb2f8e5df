#pragma once
#include <cstdint>

// Value types shared by the render device, its back ends and the drawing code.

// Four 32-bit integers, (x, y) the lower-left corner in the y-up screen space.
struct IntRect {
  int32_t x = 0, y = 0, width = 0, height = 0;

  IntRect() = default;
  IntRect(int32_t rx, int32_t ry, int32_t w, int32_t h) : x(rx), y(ry), width(w), height(h) {}
  bool operator==(const IntRect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// One drawn vertex, 24 bytes: position, ARGB colour (bytes B, G, R, A in memory), texture
// coordinates. Meshes, quads, text and particles all use this layout.
struct DrawVertex {
  float x = 0, y = 0, z = 0;
  uint32_t colour = 0xFFFFFFFF;
  float u = 0, v = 0;
};
static_assert(sizeof(DrawVertex) == 24, "the vertex layout is 24 bytes");

// A 4 x 4 matrix used with row vectors: a point p becomes p * M, and "A then B" is A * B.
// Its memory layout is the column-major layout OpenGL loads directly.
struct Matrix {
  float m[4][4];

  static Matrix Identity();
  static Matrix Translation(float x, float y, float z);
  static Matrix Scaling(float x, float y, float z);
  // Rotation about an axis through the origin (the axis is normalised first), radians.
  static Matrix RotationAxis(float ax, float ay, float az, float radians);
  // Orthographic projection, left-handed, depth 0..1 for z from zn to zf.
  static Matrix OrthoLH(float w, float h, float zn, float zf);
  static Matrix PerspectiveOffCenterRH(float l, float r, float b, float t, float zn, float zf);
  static Matrix LookAtRH(float ex, float ey, float ez, float ax, float ay, float az, float ux,
                         float uy, float uz);

  Matrix operator*(const Matrix& o) const;
  bool operator==(const Matrix& o) const;
  bool operator!=(const Matrix& o) const { return !(*this == o); }
  // True when the last column is (0, 0, 0, 1): points keep w = 1.
  bool IsAffine() const;
  // p * M with w = 1; the result's w is dropped (callers use affine matrices).
  void TransformPoint(float x, float y, float z, float& ox, float& oy, float& oz) const;
};

// Which transform of the device an operation works on.
enum class TransformKind { World, View, Projection, Texture0 };

// The viewport, from the top-left of the 800 x 600 logical screen, depth range minZ..maxZ.
struct Viewport {
  int x = 0, y = 0, width = 800, height = 600;
  float minZ = 0.0f, maxZ = 1.0f;
  bool operator==(const Viewport& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height && minZ == o.minZ &&
           maxZ == o.maxZ;
  }
};

enum class PrimitiveType {
  TriangleList,
  TriangleStrip,
  // Four vertices per quad (lower-left, lower-right, upper-left, upper-right), each quad two
  // triangles as a strip of four would draw them. Batched quads reach the back end this way.
  QuadList
};

// Device render states. Values keep the meaning of the classic fixed-function pipeline.
enum class RenderState {
  CullMode,
  Lighting,
  ZEnable,
  ZWriteEnable,
  ZFunc,
  AlphaRef,
  AlphaTestEnable,
  AlphaFunc,
  AlphaBlendEnable,
  SrcBlend,
  DestBlend,
  FogEnable,
  FogStart,  // float bits
  FogEnd,    // float bits
  FogTableMode,
  FogColor,
  Count
};

// Texture stage 0 states.
enum class StageState {
  ColorOp,
  ColorArg1,
  AlphaOp,
  AddressU,
  AddressV,
  MagFilter,
  MinFilter,
  MipFilter,
  TextureTransformFlags,
  Count
};

namespace Cull { enum : uint32_t { None = 1, CW = 2, CCW = 3 }; }
namespace Cmp {
enum : uint32_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
}
namespace Blend {
enum : uint32_t { Zero = 1, One = 2, SrcAlpha = 5, InvSrcAlpha = 6, DestColor = 9 };
}
namespace FogMode { enum : uint32_t { None = 0, Linear = 3 }; }
namespace TexOp { enum : uint32_t { Disable = 1, SelectArg1 = 2, Modulate = 4, Add = 7 }; }
namespace TexArg { enum : uint32_t { Diffuse = 0, Current = 1, Texture = 2 }; }
namespace TexAddress { enum : uint32_t { Wrap = 1, Clamp = 3 }; }
namespace TexFilter { enum : uint32_t { None = 0, Point = 1, Linear = 2 }; }
namespace TexTransform { enum : uint32_t { Disable = 0, Count2 = 2 }; }

uint32_t FloatBits(float f);
float BitsFloat(uint32_t bits);

// Handles of device objects; 0 is "none".
using TextureHandle = uint32_t;
using VertexBufferHandle = uint32_t;

#pragma once
#include <cstdint>
#include <vector>

#include "render/RenderTypes.h"

// A drawable triangle mesh: a device vertex buffer and the vertex array it is filled from.
// The loaders of mesh files fill the geometry fields; the render device uploads and draws.
class Mesh {
 public:
  struct Float3 {
    float x = 0, y = 0, z = 0;
  };
  struct Index3 {
    int32_t a = 0, b = 0, c = 0;
  };

  Mesh() = default;
  // Releases the vertex buffer.
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  // Moving hands the vertex buffer over; the source is left empty.
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;

  // Sizes the vertex array for count vertices and makes a vertex buffer of that size.
  bool SetVertexCount(int count);
  void ReleaseBuffer();

  std::vector<Index3> faceIndices;
  VertexBufferHandle vertexBuffer = 0;
  int vertexCount = 0;
  int bufferCapacity = 0;  // vertices the buffer holds
  int primitiveCount = 0;
  std::vector<Float3> positions;
  std::vector<uint8_t> faceRecords;  // 36 bytes per face, kept as read
  std::vector<Float3> texCoords;     // (u, v, 0)
  std::vector<Index3> faceTexIndices;
  std::vector<DrawVertex> vertices;
  bool hasFaceRecords = false;
  bool secondFlag = false;
  int32_t uvFlag = 0;
};

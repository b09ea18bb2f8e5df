/*
 * Ties a mesh's device vertex buffer to its lifetime. A move hands over the handle, counts and
 * geometry, and leaves the source's handle and counts at zero. SetVertexCount resizes the vertex
 * array and makes a new buffer, and destruction releases it.
 */
#include "render/Mesh.h"

#include <utility>

#include "render/RenderDevice.h"

Mesh::~Mesh() { ReleaseBuffer(); }

Mesh::Mesh(Mesh&& other) noexcept { *this = std::move(other); }

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  // A self-move returns at once; otherwise ReleaseBuffer would drop this mesh's own buffer before
  // taking it over.
  if (this == &other) return *this;
  ReleaseBuffer();
  faceIndices = std::move(other.faceIndices);
  vertexBuffer = std::exchange(other.vertexBuffer, 0);
  vertexCount = std::exchange(other.vertexCount, 0);
  bufferCapacity = std::exchange(other.bufferCapacity, 0);
  primitiveCount = std::exchange(other.primitiveCount, 0);
  positions = std::move(other.positions);
  faceRecords = std::move(other.faceRecords);
  texCoords = std::move(other.texCoords);
  faceTexIndices = std::move(other.faceTexIndices);
  vertices = std::move(other.vertices);
  hasFaceRecords = std::exchange(other.hasFaceRecords, false);
  secondFlag = std::exchange(other.secondFlag, false);
  uvFlag = std::exchange(other.uvFlag, 0);
  return *this;
}

bool Mesh::SetVertexCount(int count) {
  if (count < 0) count = 0;
  vertexCount = count;
  vertices.resize(size_t(count));
  // Zeroed before creating, so a failed CreateVertexBuffer leaves the capacity 0 while the vertex
  // array keeps its new size.
  bufferCapacity = 0;
  if (count == 0) {
    ReleaseBuffer();
    return true;
  }
  if (!GetRenderDevice().CreateVertexBuffer(vertexBuffer, count)) return false;
  bufferCapacity = count;
  return true;
}

void Mesh::ReleaseBuffer() {
  GetRenderDevice().ReleaseVertexBuffer(vertexBuffer);
  bufferCapacity = 0;
}

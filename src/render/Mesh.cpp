#include "render/Mesh.h"

#include "render/RenderDevice.h"

Mesh::~Mesh() { ReleaseBuffer(); }

bool Mesh::SetVertexCount(int count) {
  if (count < 0) count = 0;
  vertexCount = count;
  vertices.resize(size_t(count));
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

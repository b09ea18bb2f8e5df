// Meshes: the ASE text (which writes its binary cache), the cache read back, and the
// binary mesh files. The first byte chooses the reader.
#include <cstdio>
#include <vector>

#include "FuzzSupport.h"
#include "render/AseMesh.h"
#include "render/BinaryMesh.h"
#include "render/Mesh.h"

namespace {

void DrawBothEnds(const AseMesh& mesh) {
  std::vector<DrawVertex> vertices(size_t(mesh.DrawVertexCount()));
  mesh.BuildPhase(0.0f, vertices.data());
  mesh.BuildPhase(0.7f, vertices.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string folder = fuzz::Folder();
  const std::string ase = folder + "/mesh.ase", cache = AseMesh::CachePathFor(ase);
  std::remove(cache.c_str());
  switch (data[0] % 3) {
    case 0: {
      fuzz::WriteInput(data + 1, size - 1, "mesh.ase");
      AseMesh mesh;
      if (mesh.Load(ase)) DrawBothEnds(mesh);
      AseMesh fromCache;
      if (fromCache.Load(ase)) DrawBothEnds(fromCache);
      break;
    }
    case 1: {
      fuzz::WriteInput(nullptr, 0, "mesh.ase");
      fuzz::WriteInput(data + 1, size - 1, "mesh.bin");
      AseMesh mesh;
      if (mesh.Load(ase)) DrawBothEnds(mesh);
      break;
    }
    default: {
      Mesh mesh;
      LoadBinaryMesh(fuzz::WriteInput(data + 1, size - 1, "plain.mesh"), mesh);
      break;
    }
  }
  fuzz::ForgetReports();
  return 0;
}

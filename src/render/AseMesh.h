#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Vec3.h"
#include "render/RenderTypes.h"

class Mesh;

// One triangle of an ASE key frame: vertex and texture-vertex indices and the grey level of
// each corner (r, g, b, alpha), baked from the vertex normals.
struct AseFace {
  int32_t a = 0, b = 0, c = 0;
  int32_t ta = 0, tb = 0, tc = 0;
  uint8_t colours[3][4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
};

struct AseFrame {
  std::vector<Vec3> vertices;
  std::vector<Vec3> textureVertices;  // u, v, w
  std::vector<AseFace> faces;
};

struct AseRotationKey {
  int32_t type = 0;  // 0 ignored, 1 a rotation sample
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float angle = 0.0f;  // radians
};

// A morphing mesh read from an ASE text export: key frames of the same triangles, blended
// by a phase 0..1 (the turning page of the book menu). The parsed content is cached next to
// the file (".ase" becomes ".bin") because the text is slow to read.
class AseMesh {
 public:
  AseMesh();
  ~AseMesh();
  AseMesh(const AseMesh&) = delete;
  AseMesh& operator=(const AseMesh&) = delete;

  // From the cache when it opens and is sound, else from the text (which then writes the
  // cache; an unwritable folder is tolerated). A bad file is reported and leaves the mesh
  // without frames; a missing one too, without a report. True when the mesh can be drawn.
  bool Load(const std::string& path);

  // The pieces of Load, on bytes in memory. error says what was wrong.
  bool ParseText(const std::string& text, std::string& error);
  bool ReadCache(const std::string& bytes, std::string& error);
  std::string CacheBytes() const;
  static std::string CachePathFor(const std::string& asePath);

  // The blend of the two key frames around phase (0 first frame, 1 last) in the current
  // transform and texture, as a triangle list. A mesh without frames draws nothing.
  void DrawAtPhase(float phase);
  // The vertices DrawAtPhase draws: 3 per face; answers how many were written (out has
  // room for DrawVertexCount()).
  int BuildPhase(float phase, DrawVertex* out) const;
  int DrawVertexCount() const { return 3 * drawFaces_; }

  const std::vector<AseFrame>& Frames() const { return frames_; }
  const std::vector<AseRotationKey>& RotationKeys() const { return keys_; }
  const Vec3& Light() const { return light_; }
  void SetLight(const Vec3& light) { light_ = light; }
  void Clear();

 private:
  // Checks every index against its frame and fixes the drawn face count (frames of
  // different face counts are cut to the smallest).
  bool Validate(std::string& error);
  void LightCorner(const Vec3& normal, int& faceCounter, int& cornerCounter);
  // Folds the rotation samples a corner of the frame being read uses into turn_ (each
  // sample once in a parse).
  void FoldRotationKeys();
  void CreateDrawingMesh();

  // The product of the rotation samples folded so far: a corner's normal is turned by the
  // first min(samples, frames read + 1) of them in order, a count that only grows while the
  // text is read, so each sample joins the product once instead of once per corner.
  struct NormalTurn {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    size_t folded = 0;
    bool turns = false;  // false while every folded sample left normals as they are
  };

  std::vector<AseFrame> frames_;
  std::vector<AseRotationKey> keys_;
  AseFrame building_;
  std::unique_ptr<Mesh> mesh_;
  std::vector<int32_t> blocks_;
  NormalTurn turn_;
  Vec3 light_{0.0f, 0.0f, 1.0f};
  int drawFaces_ = 0;
};

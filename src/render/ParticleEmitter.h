#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/ParticleParams.h"
#include "render/RenderTypes.h"

class TiXmlElement;
class Texture;
class ParticlePointCloud;

// The ten animated quantities of a particle, in the emitter's order.
enum ParticleParamIndex {
  kParamX,
  kParamY,
  kParamSize,
  kParamAngle,
  kParamV,
  kParamSpin,
  kParamRed,
  kParamGreen,
  kParamBlue,
  kParamAlpha,
  kParticleParamCount
};

// The names the "Param" elements use, by ParticleParamIndex.
extern const char* const kParticleParamNames[kParticleParamCount];

struct Particle {
  float life = 0.0f;
  float age = 0.0f;  // negative before birth
  float offsetX = 0.0f, offsetY = 0.0f;  // birth point within the shape
  float originX = 0.0f, originY = 0.0f;
  float travelX = 0.0f, travelY = 0.0f;  // distance travelled in velocity mode
  float direction = 0.0f;
  // Where a point cloud or spawn rectangle put the birth origin, relative to the emitter's
  // origin: an unborn particle follows the emitter but keeps this displacement.
  float spawnDX = 0.0f, spawnDY = 0.0f;
  bool alive = false;
  // The particle's own values of the emitter's params (the values drawn for their curves'
  // keys are kept by the emitter).
  std::array<ParticleParamState, kParticleParamCount> params;
};

// A rectangle in which particles may be born (left, right, bottom, top).
struct ParticleSpawnRect {
  float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
};

enum ParticleShape { kShapePoint = 0, kShapeLine = 1, kShapeRect = 2, kShapeEllipse = 3 };

// One source of particles: its definition (a "ParticleSystem" element) and its run-time
// state. Up to 300 particles, drawn as textured, coloured, rotated quads. A definition that
// was loaded but never started holds no particles: the library's templates are only copied,
// and each running copy makes its own particles at Start.
class ParticleEmitter {
 public:
  static constexpr int kMaxParticles = 300;
  static constexpr int kVerticesPerParticle = 6;

  ParticleEmitter();

  // Reads the definition. The texture is looked up in (or added to) the particle texture
  // cache.
  void Load(const TiXmlElement& element);
  // Sets the count to min(n, 300) (negative counts give none); Start makes the particles.
  void SetParticleCount(int n);
  // Makes the particles (as many as the count) and starts emitting: births of the first
  // generation spread over startTime.
  void Start();
  // Advances every particle by dt.
  void Update(float dt);
  // Draws through the render device and the shared particle vertex buffer.
  void Draw();
  // Writes the quads of the living, born particles into out (room for 6 x 300 vertices);
  // answers the number of vertices written.
  int BuildVertices(DrawVertex* out) const;

  void SetSpawnRects(const std::vector<ParticleSpawnRect>& rects);
  // Scales the "x" and "y" values of the births that follow, until the next Start.
  void SetPositionScale(float scale);

  // The number of particles a run has (those of a started emitter are in particles).
  int ParticleCount() const { return particleCount_; }

  // Definition.
  std::vector<Particle> particles;
  float lifeInitial = 0.0f;
  float lifeVariation = 0.0f;
  float time = 0.0f;
  float startTime = 0.0f;
  std::string texturePath;
  Texture* texture = nullptr;  // entry of the particle texture cache
  bool active = false;
  bool ending = false;
  int32_t deadCount = 0;
  bool additive = true;
  int32_t shape = kShapePoint;
  float emitterAngle = 0.0f, emitterRange = 0.0f, emitterOrientation = 0.0f;
  float shapeSize1 = 0.0f;  // ellipseRHor, lineLength or rectWidth
  float shapeSize2 = 0.0f;  // ellipseRVert or rectHeight
  float shapeSize3 = 0.0f;  // ellipseThickness
  std::array<ParticleParam, kParticleParamCount> params;
  float redFactor = 1.0f, greenFactor = 1.0f, blueFactor = 1.0f, alphaFactor = 1.0f;
  float originX = 0.0f, originY = 0.0f;
  bool linkedParticles = false;
  bool orientParticles = false;
  bool isVelocity = false;
  bool isEqual = false;
  bool useRects = false;
  std::vector<ParticleSpawnRect> spawnRects;
  bool useCloud = false;
  const ParticlePointCloud* cloud = nullptr;  // not owned

  // Per-effect fields (an effect file sets them).
  float bornTime = 0.0f;
  bool needStartDeadCounter = false;
  float deadCountTime = 0.0f;
  bool waiting = true;
  bool done = false;

 private:
  void PrepareParticles();
  void Prepare(Particle& particle, int index);
  void Spawn(Particle& particle, int index);
  float DrawLife() const;
  // The points of param's curve that belong to particle index.
  ParticleSplinePoint* SplinePoints(size_t index, int param);
  const ParticleSplinePoint* SplinePoints(size_t index, int param) const;

  int particleCount_ = 0;
  // What the particles' births scale each param by: the params' own scales, and the
  // position scale once set.
  std::array<float, kParticleParamCount> birthScales_{};
  // The particles' curve points, one block of curveStride_ a particle: each param's keys
  // from its offset on.
  std::vector<ParticleSplinePoint> splinePoints_;
  std::array<int, kParticleParamCount> curveOffsets_{};
  int curveStride_ = 0;
};

// "texture" attribute to the file path: a leading ".\" is dropped, and "textures\Particles\"
// goes in front unless the text begins with "textures".
std::string ParticleTexturePath(const std::string& attribute);

// The particle pictures by path, loaded once and kept for the whole run.
Texture* ParticleTextureFor(const std::string& path);

class Mesh;
// The vertex buffer every emitter draws through (6 vertices for each of 300 particles).
Mesh& ParticleVertexMesh();
// Sizes the shared mesh and makes its buffer (on device creation; drawing also makes it
// when it is missing).
void CreateParticleVertexBuffer();

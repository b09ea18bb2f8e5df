/*
 * Loads particle emitters from XML, animates their particles and draws them as rotated quads.
 * Start gives every particle a block of curve points and a birth delayed by up to startTime.
 * Update ages particles, respawns those whose life ends while the emitter is active, and counts
 * deaths while it ends. Draw turns visible particles into six vertices each in the shared mesh,
 * and textures come from a path-keyed cache kept for the whole run.
 */
#include "render/ParticleEmitter.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "kernel/Color.h"
#include "platform/Random.h"
#include "render/Mesh.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "render/PointCloud.h"

const char* const kParticleParamNames[kParticleParamCount] = {
    "x", "y", "size", "angle", "v", "spin", "red", "green", "blue", "alpha"};

namespace {

// Turns degree attributes (emitterAngle, emitterRange, emitterOrientation) into the radians that
// cos and sin take.
constexpr float kDegrees = 0.017453292f;
constexpr float kTwoPiOverRandMax = 0.00019172294f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831853f;

// A missing attribute, or text that sscanf cannot read as a number, leaves the fallback.
float FloatAttribute(const TiXmlElement& element, const char* name, float fallback) {
  const char* text = element.Attribute(name);
  float value = fallback;
  if (text) std::sscanf(text, "%f", &value);
  return value;
}

// Only the exact texts "true" and "1" give true; any other present text, such as "True" or "yes",
// gives false, not the fallback.
bool BoolAttribute(const TiXmlElement& element, const char* name, bool fallback) {
  const char* text = element.Attribute(name);
  if (!text) return fallback;
  return std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0;
}

// Index in 0..count-1: truncate(rand() / 32767 * (count - 0.001)).
int RandomIndex(size_t count) {
  const float r = static_cast<float>(Random::Next()) / static_cast<float>(Random::kMax);
  // Example: count 3 and r 0.5 give truncate(0.5 x 2.999) = 1; r 1 gives truncate(2.999) = 2, so
  // the top draw stays below count.
  int index = static_cast<int>(r * (static_cast<float>(count) - 0.001f));
  return std::min(std::max(index, 0), static_cast<int>(count) - 1);
}

}  // namespace

std::string ParticleTexturePath(const std::string& attribute) {
  std::string path = attribute;
  if (path.compare(0, 2, ".\\") == 0) path.erase(0, 2);
  // Examples: ".\spark.tga" becomes "textures\Particles\spark.tga", while "textures\fx\ring.tga"
  // is kept as it is.
  if (path.compare(0, 8, "textures") != 0) path = "textures\\Particles\\" + path;
  return path;
}

ParticleEmitter::ParticleEmitter() {
  // Angle and spin are written in degrees; these scales turn the values set at each birth into
  // radians.
  params[kParamAngle].scale = kDegrees;
  params[kParamSpin].scale = kDegrees;
}

void ParticleEmitter::Load(const TiXmlElement& element) {
  static const ParticleParamIndex kLoadOrder[] = {kParamX,     kParamY,    kParamSize,
                                                  kParamAngle, kParamRed,  kParamGreen,
                                                  kParamBlue,  kParamAlpha, kParamSpin, kParamV};
  for (ParticleParamIndex index : kLoadOrder)
    LoadNamedParticleParam(element, kParticleParamNames[index], params[index]);

  const char* textureText = element.Attribute("texture");
  additive = true;
  lifeInitial = FloatAttribute(element, "lifeInitial", 0.0f);
  lifeVariation = FloatAttribute(element, "lifeVariation", 0.0f);
  startTime = FloatAttribute(element, "startTime", 0.0f);
  linkedParticles = BoolAttribute(element, "linkedParticles", false);
  additive = BoolAttribute(element, "additive", true);
  orientParticles = BoolAttribute(element, "orientParticles", false);
  isVelocity = BoolAttribute(element, "isVelocity", false);
  isEqual = BoolAttribute(element, "isEqual", false);

  shape = kShapePoint;
  const char* type = element.Attribute("emitterType");
  emitterAngle = FloatAttribute(element, "emitterAngle", 0.0f) * kDegrees;
  emitterRange = FloatAttribute(element, "emitterRange", 0.0f) * kDegrees;
  emitterOrientation = FloatAttribute(element, "emitterOrientation", 0.0f) * kDegrees;
  if (type && std::strcmp(type, "ellipse") == 0) {
    shape = kShapeEllipse;
    shapeSize1 = FloatAttribute(element, "ellipseRHor", 0.0f);
    shapeSize2 = FloatAttribute(element, "ellipseRVert", 0.0f);
    shapeSize3 = FloatAttribute(element, "ellipseThickness", 0.0f);
  } else if (type && std::strcmp(type, "line") == 0) {
    shape = kShapeLine;
    shapeSize1 = FloatAttribute(element, "lineLength", 0.0f);
  } else if (type && std::strcmp(type, "rect") == 0) {
    shape = kShapeRect;
    shapeSize1 = FloatAttribute(element, "rectWidth", 0.0f);
    shapeSize2 = FloatAttribute(element, "rectHeight", 0.0f);
  }

  texturePath = ParticleTexturePath(textureText ? textureText : "");
  texture = textureText ? ParticleTextureFor(texturePath) : nullptr;

  int count = 0;
  if (const char* text = element.Attribute("numOfParticles")) std::sscanf(text, "%d", &count);
  SetParticleCount(count);
  // Loading has always drawn a first generation; the draws are made still, so that every
  // value drawn after loading stays the same, but the particles are not kept: no one draws a
  // definition, and a started copy makes its own.
  PrepareParticles();
  // Swapping with empty vectors frees their memory, which clear alone would keep.
  std::vector<Particle>().swap(particles);
  std::vector<ParticleSplinePoint>().swap(splinePoints_);
}

void ParticleEmitter::SetParticleCount(int n) {
  particleCount_ = std::min(std::max(n, 0), kMaxParticles);
  particles.clear();  // the next Start makes them
}

void ParticleEmitter::PrepareParticles() {
  curveStride_ = 0;
  // Lays out each particle's block: param k's points start at curveOffsets_[k]. Example: with 2
  // keys for x, 3 for y and 1 for size, the offsets are 0, 2 and 5, and the stride is 6 before the
  // later params add theirs.
  for (int k = 0; k < kParticleParamCount; ++k) {
    // Refilled from the params at each Start, which is what ends a SetPositionScale.
    birthScales_[k] = params[k].scale;
    curveOffsets_[k] = curveStride_;
    curveStride_ += params[k].KeyCount();
  }
  particles.resize(static_cast<size_t>(particleCount_));
  splinePoints_.resize(particles.size() * static_cast<size_t>(curveStride_));
  for (size_t i = 0; i < particles.size(); ++i) Prepare(particles[i], static_cast<int>(i));
}

ParticleSplinePoint* ParticleEmitter::SplinePoints(size_t index, int param) {
  // Example: with stride 6, particle 2's y points (offset 2) begin at 2 x 6 + 2 = 14.
  return splinePoints_.data() + index * static_cast<size_t>(curveStride_) + curveOffsets_[param];
}

const ParticleSplinePoint* ParticleEmitter::SplinePoints(size_t index, int param) const {
  return splinePoints_.data() + index * static_cast<size_t>(curveStride_) + curveOffsets_[param];
}

float ParticleEmitter::DrawLife() const {
  return Random::Range(lifeInitial - lifeVariation, lifeInitial + lifeVariation);
}

void ParticleEmitter::Prepare(Particle& particle, int index) {
  // A negative age holds the birth back by up to startTime, so with startTime 0 every particle is
  // born at once.
  particle.age = -Random::Range(0.0f, startTime);
  particle.alive = true;
  particle.life = DrawLife();
  Spawn(particle, index);
}

void ParticleEmitter::Start() {
  time = 0.0f;
  ending = false;
  active = true;
  deadCount = 0;
  PrepareParticles();
}

void ParticleEmitter::Spawn(Particle& particle, int index) {
  particle.originX = originX;
  particle.originY = originY;
  particle.offsetX = particle.offsetY = 0.0f;
  particle.spawnDX = particle.spawnDY = 0.0f;
  float base = 0.0f;
  const float o = emitterOrientation;

  if (shape == kShapeEllipse) {
    // The birth point lies on the rim at angle a, turned by the orientation o; base, the rim angle
    // plus o, is what the emitter angle is measured from.
    const float a = static_cast<float>(Random::Next()) * kTwoPiOverRandMax;
    float dx = std::cos(a) * shapeSize1;
    float dy = std::sin(a) * shapeSize2;
    if (shapeSize3 > 0.0f) {
      // A thick ellipse: births spread inward from the rim over the thickness.
      const float rx = std::max(0.0f, shapeSize1 - Random::Range(0.0f, shapeSize3));
      const float ry = shapeSize1 > 0.0f ? rx * shapeSize2 / shapeSize1 : 0.0f;
      dx = std::cos(a) * rx;
      dy = std::sin(a) * ry;
    }
    particle.offsetX = dx * std::cos(o) - dy * std::sin(o);
    particle.offsetY = dx * std::sin(o) + dy * std::cos(o);
    base = a + o;
  } else if (shape == kShapeLine) {
    // Example: length 40 puts births between -20 and 20 along the turned line; directions are
    // measured from the line's perpendicular.
    const float e = Random::Range(-shapeSize1 / 2.0f, shapeSize1 / 2.0f);
    particle.offsetX = e * std::cos(o);
    particle.offsetY = e * std::sin(o);
    base = o + kHalfPi;
  } else if (shape == kShapeRect && (shapeSize1 > 0.0f || shapeSize2 > 0.0f)) {
    // Births anywhere inside the (turned) rectangle centred on the origin.
    const float dx = Random::Range(-shapeSize1 / 2.0f, shapeSize1 / 2.0f);
    const float dy = Random::Range(-shapeSize2 / 2.0f, shapeSize2 / 2.0f);
    // base stays 0 for rectangles and points, so their directions come from emitterAngle alone,
    // not from the orientation.
    particle.offsetX = dx * std::cos(o) - dy * std::sin(o);
    particle.offsetY = dx * std::sin(o) + dy * std::cos(o);
  }

  // A spawn rectangle is picked at random, then a point within it; a cloud set as well (below)
  // replaces this displacement.
  if (useRects && !spawnRects.empty()) {
    const ParticleSpawnRect& rect = spawnRects[RandomIndex(spawnRects.size())];
    particle.spawnDX = Random::Range(rect.left, rect.right);
    particle.spawnDY = Random::Range(rect.bottom, rect.top);
  }
  if (useCloud && cloud && !cloud->points.empty()) {
    const ParticleCloudPoint& point = cloud->points[RandomIndex(cloud->points.size())];
    const float c = static_cast<float>(Random::Next()) * kTwoPiOverRandMax;
    const float r = static_cast<float>(cloud->radius);
    // Example: radius 10 and an angle whose sine is 0.5 give f = 5. Then u = 0.5 gives
    // truncate(0.5 x 9.999) - 5 = -1, so the birth lies 1 below the point and truncate(cos(c) x
    // 10) to its side.
    const int f = static_cast<int>(std::sin(c) * r);
    const float u = static_cast<float>(Random::Next()) / static_cast<float>(Random::kMax);
    particle.spawnDX = static_cast<float>(static_cast<int>(std::cos(c) * r) + point.x);
    particle.spawnDY =
        static_cast<float>(point.y + (static_cast<int>(u * (2.0f * f - 0.001f)) - f));
  }
  particle.originX += particle.spawnDX;
  particle.originY += particle.spawnDY;

  particle.travelX = particle.travelY = 0.0f;
  particle.direction = 0.0f;
  for (int k = 0; k < kParticleParamCount; ++k)
    params[k].Randomize(particle.params[k], SplinePoints(static_cast<size_t>(index), k),
                        birthScales_[k]);

  // Example: a range of 90 degrees with 4 particles gives directions 45 and 22.5 degrees below the
  // emitter angle, then 0 and 22.5 above it. A count of 0 is taken as 1.
  if (isEqual) {
    const float count = static_cast<float>(particleCount_ == 0 ? 1 : particleCount_);
    particle.direction = base + emitterAngle - emitterRange / 2.0f +
                         emitterRange * static_cast<float>(index) / count;
  } else {
    particle.direction = base + Random::Range(emitterAngle - emitterRange / 2.0f,
                                              emitterAngle + emitterRange / 2.0f);
  }
}

void ParticleEmitter::Update(float dt) {
  time += dt;
  for (size_t i = 0; i < particles.size(); ++i) {
    Particle& p = particles[i];
    // An unborn particle follows the emitter with its spawn displacement; from birth on, its
    // origin stays where it was born.
    if (p.age < 0.0f) {
      p.originX = originX + p.spawnDX;
      p.originY = originY + p.spawnDY;
    }
    p.age += dt;
    // A particle whose life is 0 or less never dies or respawns. Age restarts at 0, so a respawn
    // is born at once, with no startTime delay.
    if (p.age >= p.life && p.life > 0.0f) {
      // Only deaths while ending count, and each particle counts at most once because it is then
      // marked not alive.
      if (ending && p.alive) ++deadCount;
      p.age = 0.0f;
      if (active) {
        p.life = DrawLife();
        Spawn(p, static_cast<int>(i));
      } else {
        p.alive = false;
      }
    }
    if (p.age < 0.0f || !p.alive) continue;
    const float phase = p.life > 0.0f ? p.age / p.life : 0.0f;
    auto& q = p.params;
    auto step = [&](int k) { params[k].Step(q[k], SplinePoints(i, k), dt, phase); };
    if (!isVelocity) {
      for (int k : {kParamX, kParamY, kParamSize, kParamAngle, kParamRed, kParamGreen, kParamBlue,
                    kParamAlpha})
        step(k);
    } else {
      for (int k : {kParamSize, kParamAngle, kParamRed, kParamGreen, kParamBlue, kParamAlpha})
        step(k);
      // Travel uses v and spin from before this step, and then both step. Example: v 100 along
      // heading 0 with dt 0.02 adds 2 to travelX.
      const float v = q[kParamV].value;
      const float heading = p.direction + q[kParamSpin].value;
      p.travelX += dt * v * std::cos(heading);
      p.travelY += dt * v * std::sin(heading);
      step(kParamV);
      step(kParamSpin);
    }
  }
}

void ParticleEmitter::SetSpawnRects(const std::vector<ParticleSpawnRect>& rects) {
  spawnRects = rects;
  useRects = true;
}

void ParticleEmitter::SetPositionScale(float scale) {
  birthScales_[kParamX] = scale;
  birthScales_[kParamY] = scale;
}

namespace {

// Examples: factor 0.5 and value 300 give 150; factor 1 gives 255 for 600 and 127 for 127.9.
uint8_t ColourByte(float factor, float value) {
  const float scaled = factor * value;
  if (!(scaled > 0.0f)) return 0;  // negative or NaN
  if (scaled >= 255.0f) return 255;
  return static_cast<uint8_t>(static_cast<int>(scaled));
}

// atan2 folded into [0, 2 pi).
float PositiveAngle(float dy, float dx) {
  float a = std::atan2(dy, dx);
  if (a < 0.0f) a += kTwoPi;
  return a;
}

}  // namespace

int ParticleEmitter::BuildVertices(DrawVertex* out) const {
  // The six corners form two triangles sharing the diagonal from (1, -1) to (-1, 1). Corners span
  // -1..1, so a size value is half the quad's side, and u and v span 0..1.
  static const float kCornerX[6] = {-1, 1, -1, 1, -1, 1};
  static const float kCornerY[6] = {-1, -1, 1, -1, 1, 1};
  static const float kCornerU[6] = {0, 1, 0, 1, 0, 1};
  static const float kCornerV[6] = {0, 0, 1, 0, 1, 1};
  int drawn = 0;
  for (size_t i = 0; i < particles.size(); ++i) {
    const Particle& p = particles[i];
    if (p.age < 0.0f || !p.alive) continue;
    const auto& q = p.params;
    const uint8_t a = ColourByte(alphaFactor, q[kParamAlpha].value);
    if (a == 0) continue;  // invisible under every blend mode the emitters use
    const uint8_t r = ColourByte(redFactor, q[kParamRed].value);
    const uint8_t g = ColourByte(greenFactor, q[kParamGreen].value);
    const uint8_t b = ColourByte(blueFactor, q[kParamBlue].value);
    const uint32_t colour = Color::PackArgb(r, g, b, a);

    // Linked particles move with the emitter after birth; the others stay at their birth origin.
    const float ox = (linkedParticles ? originX + p.spawnDX : p.originX);
    const float oy = (linkedParticles ? originY + p.spawnDY : p.originY);

    float turn = 0.0f;
    if (orientParticles) {
      // Velocity mode faces the heading; position mode faces the slope of the x and y curves at
      // this phase.
      if (isVelocity) {
        turn = p.direction + q[kParamSpin].value;
      } else {
        const float phase = p.life > 0.0f ? p.age / p.life : 0.0f;
        const float dx = params[kParamX].Slope(q[kParamX], SplinePoints(i, kParamX), phase);
        const float dy = params[kParamY].Slope(q[kParamY], SplinePoints(i, kParamY), phase);
        // A particle that does not move keeps the angle 0.
        turn = (dx == 0.0f && dy == 0.0f) ? 0.0f : PositiveAngle(dy, dx);
      }
    }
    float cx, cy;
    // In velocity mode the centre comes from the distance travelled, otherwise from the x and y
    // curve values.
    if (isVelocity) {
      cx = p.offsetX + ox + p.travelX;
      cy = p.travelY + oy + p.offsetY;
    } else {
      cx = q[kParamX].value + ox + p.offsetX;
      cy = q[kParamY].value + oy + p.offsetY;
    }
    const float h = q[kParamSize].value;
    const float angle = turn + q[kParamAngle].value;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Quads are packed by the count drawn so far, so skipped particles leave no gap.
    DrawVertex* v = out + kVerticesPerParticle * drawn;
    for (int k = 0; k < kVerticesPerParticle; ++k) {
      const float x = kCornerX[k] * h;
      const float y = kCornerY[k] * h;
      v[k].x = x * c - y * s + cx;
      v[k].y = x * s + y * c + cy;
      v[k].z = 0.0f;
      v[k].colour = colour;
      v[k].u = kCornerU[k];
      v[k].v = kCornerV[k];
    }
    ++drawn;
  }
  return drawn * kVerticesPerParticle;
}

Mesh& ParticleVertexMesh() {
  static Mesh mesh;
  // Every later device creation makes the buffer anew (the old one went with the old device).
  static const bool listening = [] {
    GetRenderDevice().AddCreationListener(&CreateParticleVertexBuffer);
    return true;
  }();
  (void)listening;
  return mesh;
}

void CreateParticleVertexBuffer() {
  ParticleVertexMesh().SetVertexCount(ParticleEmitter::kMaxParticles *
                                      ParticleEmitter::kVerticesPerParticle);
}

void ParticleEmitter::Draw() {
  RenderDevice& device = GetRenderDevice();
  Mesh& mesh = ParticleVertexMesh();
  if (mesh.vertexBuffer == 0 && device.IsCreated()) CreateParticleVertexBuffer();
  // SetVertexCount sizes the array even when buffer creation fails, so this stops drawing only
  // until the mesh has been sized, as happens before any device exists.
  if (mesh.vertices.size() < static_cast<size_t>(kMaxParticles * kVerticesPerParticle)) return;

  if (texture) texture->Bind();
  device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  device.SetRenderState(RenderState::DestBlend, additive ? Blend::One : Blend::InvSrcAlpha);
  // Emitters share the mesh, so each draw rebuilds and uploads it.
  mesh.vertexCount = BuildVertices(mesh.vertices.data());
  if (mesh.vertexCount > 0) {
    device.UploadVertices(mesh);
    device.DrawTriangles(mesh);
  }
  // Blending is set back to plain alpha so that drawing after an additive emitter is not additive.
  device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  device.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
  device.SetWhite();
}

Texture* ParticleTextureFor(const std::string& path) {
  // Entries are never removed, so emitters may keep pointers to them.
  static std::map<std::string, std::unique_ptr<Texture>> cache;
  std::unique_ptr<Texture>& entry = cache[path];
  if (!entry) {
    entry = std::make_unique<Texture>();
    entry->id = path;
  }
  // A picture that could not be uploaded (no device yet) is tried again by the next load.
  if (!entry->IsUploaded()) {
    if (entry->LoadPixels(path)) {
      entry->linearFilter = 1;
      entry->Upload(true);
    }
  }
  return entry.get();
}

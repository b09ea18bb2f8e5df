/*
 * Implements the render back end by recording calls instead of drawing. State setters update
 * current copies, and each draw snapshots those copies with its vertices. Textures and vertex
 * buffers get handles from one counter starting at 1, so handle 0 is never issued and stands for
 * failure.
 */
#include "render/RecordingRenderBackend.h"

// Draws made before any SetTransform carry identity matrices.
RecordingRenderBackend::RecordingRenderBackend()
    : world(Matrix::Identity()),
      view(Matrix::Identity()),
      projection(Matrix::Identity()),
      texture0(Matrix::Identity()) {}

void RecordingRenderBackend::Draw::WorldPosition(size_t i, float& x, float& y, float& z) const {
  const DrawVertex& v = vertices[i];
  (world * view).TransformPoint(v.x, v.y, v.z, x, y, z);
}

bool RecordingRenderBackend::Create(bool, std::string& error) {
  // failCreate fails Reset too, and failed calls leave the counters unchanged.
  if (failCreate) {
    error = "the test asked for a failure.";
    return false;
  }
  ++creations;
  return true;
}

bool RecordingRenderBackend::Reset(bool, std::string& error) {
  if (failCreate) {
    error = "the test asked for a failure.";
    return false;
  }
  ++resets;
  return true;
}

void RecordingRenderBackend::SetRenderState(RenderState state, uint32_t value) {
  renderStates[static_cast<size_t>(state)] = value;
  // The log keeps every call in order, repeats included; stage states are not logged.
  stateLog.emplace_back(state, value);
}

void RecordingRenderBackend::SetStageState(StageState state, uint32_t value) {
  stageStates[static_cast<size_t>(state)] = value;
}

void RecordingRenderBackend::SetTransform(TransformKind kind, const Matrix& matrix) {
  switch (kind) {
    case TransformKind::World: world = matrix; break;
    case TransformKind::View: view = matrix; break;
    case TransformKind::Projection: projection = matrix; break;
    case TransformKind::Texture0: texture0 = matrix; break;
  }
}

void RecordingRenderBackend::Clear(uint32_t argb, float depth) { clears.emplace_back(argb, depth); }

TextureHandle RecordingRenderBackend::CreateTexture(int width, int height, bool hasAlpha,
                                                    const uint8_t* pixels, int rowPixels) {
  // 0 is the failure handle; real handles start at 1.
  if (failTextures || width <= 0 || height <= 0 || !pixels) return 0;
  Upload upload;
  upload.texture = nextHandle_++;
  upload.width = width;
  upload.height = height;
  upload.hasAlpha = hasAlpha;
  // Stored rows are packed at 4 bytes per pixel while rowPixels is the source stride: width 3 with
  // rowPixels 4 copies 12 of each 16-byte row.
  upload.pixels.resize(size_t(width) * height * 4);
  for (int row = 0; row < height; ++row)
    std::copy(pixels + size_t(row) * rowPixels * 4, pixels + (size_t(row) * rowPixels + width) * 4,
              upload.pixels.begin() + size_t(row) * width * 4);
  // Releasing removes only this mapping; the upload record stays for tests to read.
  liveTextures[upload.texture] = static_cast<int>(uploads.size());
  uploads.push_back(std::move(upload));
  return uploads.back().texture;
}

void RecordingRenderBackend::ReleaseTexture(TextureHandle texture) { liveTextures.erase(texture); }

VertexBufferHandle RecordingRenderBackend::CreateVertexBuffer(int vertexCount) {
  VertexBufferHandle handle = nextHandle_++;
  // Buffers share the handle counter with textures, so no buffer and texture share a handle.
  buffers[handle].resize(size_t(vertexCount));
  return handle;
}

bool RecordingRenderBackend::UploadVertexBuffer(VertexBufferHandle buffer,
                                                const DrawVertex* vertices, int count) {
  auto it = buffers.find(buffer);
  // A shorter upload overwrites only the front of the buffer and keeps the rest.
  if (it == buffers.end() || count > static_cast<int>(it->second.size())) return false;
  std::copy(vertices, vertices + count, it->second.begin());
  return true;
}

void RecordingRenderBackend::ReleaseVertexBuffer(VertexBufferHandle buffer) {
  buffers.erase(buffer);
}

void RecordingRenderBackend::DrawVertexBuffer(VertexBufferHandle buffer, PrimitiveType type,
                                              int vertexCount) {
  auto it = buffers.find(buffer);
  if (it == buffers.end()) return;
  DrawVertices(type, it->second.data(), vertexCount);
  // DrawVertices always appends a draw, so back() is the one just made.
  draws.back().buffer = buffer;
}

void RecordingRenderBackend::DrawVertices(PrimitiveType type, const DrawVertex* vertices,
                                          int count) {
  Draw d;
  d.type = type;
  d.vertices.assign(vertices, vertices + count);
  d.texture = boundTexture;
  // A copy taken now, so later state changes do not alter recorded draws.
  d.world = world, d.view = view, d.projection = projection, d.texture0 = texture0;
  d.renderStates = renderStates;
  d.stageStates = stageStates;
  d.viewport = viewport;
  draws.push_back(std::move(d));
}

size_t RecordingRenderBackend::QuadCount() const {
  size_t n = 0;
  for (const Draw& d : draws)
    if (d.type == PrimitiveType::QuadList) n += d.vertices.size() / 4;
  return n;
}

void RecordingRenderBackend::ClearRecords() {
  // Uploads, buffers, counters and current state survive; only the per-frame records go.
  draws.clear();
  stateLog.clear();
  clears.clear();
}

#pragma once
#include <array>
#include <map>
#include <vector>

#include "render/RenderBackend.h"

// A back end without a window that remembers what the device asked of it: the states, the
// bound texture, the transforms, every draw with its vertices and the uploads. Tests read it;
// headless runs may use it as a device that draws nothing.
class RecordingRenderBackend : public RenderBackend {
 public:
  struct Draw {
    PrimitiveType type = PrimitiveType::TriangleList;
    std::vector<DrawVertex> vertices;  // as sent: quads already carry the world transform
    VertexBufferHandle buffer = 0;     // a vertex-buffer draw
    TextureHandle texture = 0;
    Matrix world, view, projection, texture0;
    std::array<uint32_t, static_cast<size_t>(RenderState::Count)> renderStates{};
    std::array<uint32_t, static_cast<size_t>(StageState::Count)> stageStates{};
    Viewport viewport;
    // A vertex through the world and view transforms the draw was made with.
    void WorldPosition(size_t i, float& x, float& y, float& z) const;
  };
  struct Upload {
    TextureHandle texture = 0;
    int width = 0, height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> pixels;
  };

  RecordingRenderBackend();

  bool Create(bool windowed, std::string& error) override;
  bool Reset(bool windowed, std::string& error) override;
  Cooperation CooperativeLevel() override { return cooperation; }
  void Release() override { ++releases; }
  DriverInfo GetDriverInfo() override { return driverInfo; }

  void SetRenderState(RenderState state, uint32_t value) override;
  void SetStageState(StageState state, uint32_t value) override;
  void SetTexture(TextureHandle texture) override { boundTexture = texture; }
  void SetTransform(TransformKind kind, const Matrix& matrix) override;
  void SetViewport(const Viewport& v) override { viewport = v; }

  void Clear(uint32_t argb, float depth) override;
  void BeginScene() override { ++scenes; }
  void EndScene() override {}
  void Present() override { ++presents; }

  TextureHandle CreateTexture(int width, int height, bool hasAlpha, const uint8_t* pixels,
                              int rowPixels) override;
  void ReleaseTexture(TextureHandle texture) override;

  VertexBufferHandle CreateVertexBuffer(int vertexCount) override;
  bool UploadVertexBuffer(VertexBufferHandle buffer, const DrawVertex* vertices,
                          int count) override;
  void ReleaseVertexBuffer(VertexBufferHandle buffer) override;
  void DrawVertexBuffer(VertexBufferHandle buffer, PrimitiveType type, int vertexCount) override;
  void DrawVertices(PrimitiveType type, const DrawVertex* vertices, int count) override;

  uint32_t State(RenderState s) const { return renderStates[static_cast<size_t>(s)]; }
  uint32_t Stage(StageState s) const { return stageStates[static_cast<size_t>(s)]; }
  // Quads drawn so far, over every recorded draw.
  size_t QuadCount() const;
  void ClearRecords();

  // Current state as the device left it.
  std::array<uint32_t, static_cast<size_t>(RenderState::Count)> renderStates{};
  std::array<uint32_t, static_cast<size_t>(StageState::Count)> stageStates{};
  std::vector<std::pair<RenderState, uint32_t>> stateLog;
  TextureHandle boundTexture = 0;
  Matrix world, view, projection, texture0;
  Viewport viewport;

  std::vector<Draw> draws;
  std::vector<Upload> uploads;
  std::map<TextureHandle, int> liveTextures;  // handle -> upload index
  std::map<VertexBufferHandle, std::vector<DrawVertex>> buffers;
  int creations = 0, resets = 0, releases = 0, scenes = 0, presents = 0;
  std::vector<std::pair<uint32_t, float>> clears;

  // Failures to act out.
  bool failCreate = false;
  bool failTextures = false;
  Cooperation cooperation = Cooperation::Ok;
  DriverInfo driverInfo;

 private:
  uint32_t nextHandle_ = 1;
};

#pragma once
#include <deque>
#include <unordered_map>
#include <vector>

#include "render/RenderBackend.h"

namespace Platform {
class GlSurface;
}

// The OpenGL enums of the device's blend factors (Blend::) and comparisons (Cmp::).
unsigned GlBlend(uint32_t factor);
unsigned GlCompare(uint32_t cmp);

// The render device over OpenGL 2.1's fixed-function pipeline. Matrices are loaded as they
// are (their layout is OpenGL's); depth is mapped from 0..1 clip space; the 800 x 600 view is
// letter-boxed into the drawable; texture stage modes use texture-env combine.
class GlRenderBackend : public RenderBackend {
 public:
  explicit GlRenderBackend(Platform::GlSurface* surface);
  ~GlRenderBackend() override;

  bool Create(bool windowed, std::string& error) override;
  bool Reset(bool windowed, std::string& error) override;
  void Release() override;
  DriverInfo GetDriverInfo() override;

  void SetRenderState(RenderState state, uint32_t value) override;
  void SetStageState(StageState state, uint32_t value) override;
  void SetTexture(TextureHandle texture) override;
  void SetTransform(TransformKind kind, const Matrix& matrix) override;
  void SetViewport(const Viewport& viewport) override;

  void Clear(uint32_t argb, float depth) override;
  void SetLazyDepthClear(bool on) override { lazyDepthClear_ = on; }
  void BeginScene() override;
  void EndScene() override {}
  void Present() override;

  TextureHandle CreateTexture(int width, int height, bool hasAlpha, const uint8_t* pixels,
                              int rowPixels) override;
  void ReleaseTexture(TextureHandle texture) override;

  VertexBufferHandle CreateVertexBuffer(int vertexCount) override;
  bool UploadVertexBuffer(VertexBufferHandle buffer, const DrawVertex* vertices,
                          int count) override;
  void ReleaseVertexBuffer(VertexBufferHandle buffer) override;
  void DrawVertexBuffer(VertexBufferHandle buffer, PrimitiveType type, int vertexCount) override;
  void DrawVertices(PrimitiveType type, const DrawVertex* vertices, int count) override;

  bool CopyableViewportSize(int& width, int& height) const override;
  bool CopyViewportToTexture(TextureHandle texture) override;

 private:
  struct TextureRecord {
    unsigned name = 0;
    int wrap = -1, magFilter = -1, minFilter = -1;
  };
  void ApplyDefaults();
  void ApplyBlend();
  void ApplyAlphaTest();
  void ApplyDepth();
  void ApplyCull();
  void ApplyFog();
  void ApplyTextureEnv();
  void ApplySampling();
  void ApplyModelView();
  void ApplyProjection();
  void ApplyTextureMatrix();
  void ApplyViewport();
  void SetPointers(const DrawVertex* base);
  // Clears the buffers of mask inside the letter-boxed view.
  void ClearView(unsigned mask);
  void PrepareDraw();

  Platform::GlSurface* surface_;
  bool created_ = false;
  uint32_t render_[static_cast<size_t>(RenderState::Count)] = {};
  uint32_t stage_[static_cast<size_t>(StageState::Count)] = {};
  Matrix world_, view_, projection_, texture_;
  Viewport viewport_;
  TextureHandle bound_ = 0;
  std::unordered_map<TextureHandle, TextureRecord> textures_;
  std::unordered_map<VertexBufferHandle, unsigned> buffers_;
  std::vector<uint16_t> quadIndices_;

  // Frames handed to the driver and not yet finished: a slow machine must not let drawn
  // work pile up (it did, to gigabytes, and close requests waited behind it).
  static constexpr size_t kMaxFramesInFlight = 2;
  static constexpr uint64_t kFenceWaitNanoseconds = 1000000000ull;
  void WaitForOlderFrames();
  bool HasFences();
  void ForgetFrameFences();
  std::deque<struct __GLsync*> framesInFlight_;
  bool fencesKnown_ = false, fences_ = false;
  int drawableWidth_ = 800, drawableHeight_ = 600;
  // Nothing wrote depth since the depth buffer was cleared to 1.0: a less-or-equal test
  // passes everywhere and the rasteriser may skip it (a large saving under software GL).
  bool depthUntouched_ = false;
  bool glDepthTestOn_ = false;
  // The frame's depth clear waits for the first draw that uses depth.
  bool lazyDepthClear_ = false;
  bool depthClearPending_ = false;
  float depthClearValue_ = 1.0f;
  int viewScissor_[4] = {0, 0, 0, 0};  // the letter-boxed view the frame clears
};

#pragma once
#include <cstdint>
#include <string>

#include "render/RenderTypes.h"

// What the render device asks of a graphics interface: the small fixed-function subset the
// game uses. The OpenGL back end draws; the recording back end remembers every call so the
// device's behaviour can be checked without a window.
class RenderBackend {
 public:
  enum class Cooperation { Ok, Lost, NotReset };

  struct DriverInfo {
    std::string driver, description;
    uint32_t product = 0, version = 0, subversion = 0, build = 0;
  };

  virtual ~RenderBackend() = default;

  // Makes the device; false (with a reason) when it cannot be made.
  virtual bool Create(bool windowed, std::string& error) = 0;
  virtual bool Reset(bool windowed, std::string& error) = 0;
  virtual Cooperation CooperativeLevel() { return Cooperation::Ok; }
  virtual void Release() = 0;
  virtual DriverInfo GetDriverInfo() = 0;

  virtual void SetRenderState(RenderState state, uint32_t value) = 0;
  virtual void SetStageState(StageState state, uint32_t value) = 0;
  virtual void SetTexture(TextureHandle texture) = 0;
  virtual void SetTransform(TransformKind kind, const Matrix& matrix) = 0;
  virtual void SetViewport(const Viewport& viewport) = 0;

  virtual void Clear(uint32_t argb, float depth) = 0;
  // On: Clear leaves the depth buffer until a draw first tests or writes depth (a frame of
  // 2D quads then never touches it).
  virtual void SetLazyDepthClear(bool /*on*/) {}
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void Present() = 0;

  // pixels: height rows of rowPixels BGRA pixels, row 0 = v 0. Answers 0 on failure.
  virtual TextureHandle CreateTexture(int width, int height, bool hasAlpha, const uint8_t* pixels,
                                      int rowPixels) = 0;
  virtual void ReleaseTexture(TextureHandle texture) = 0;

  virtual VertexBufferHandle CreateVertexBuffer(int vertexCount) = 0;
  virtual bool UploadVertexBuffer(VertexBufferHandle buffer, const DrawVertex* vertices,
                                  int count) = 0;
  virtual void ReleaseVertexBuffer(VertexBufferHandle buffer) = 0;
  virtual void DrawVertexBuffer(VertexBufferHandle buffer, PrimitiveType type,
                                int vertexCount) = 0;
  virtual void DrawVertices(PrimitiveType type, const DrawVertex* vertices, int count) = 0;

  // Reading back what was drawn, for drawing it again: the current viewport's size in the
  // target's pixels, false when this back end keeps no pixels to copy.
  virtual bool CopyableViewportSize(int& /*width*/, int& /*height*/) const { return false; }
  // Copies the current viewport's pixels into the texture's lower-left corner, the bottom
  // row first (as a picture's rows are); false when it cannot.
  virtual bool CopyViewportToTexture(TextureHandle /*texture*/) { return false; }
};

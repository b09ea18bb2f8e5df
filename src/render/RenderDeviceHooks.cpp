/*
 * Adapts the kernel's render-hook interface to the global render device. Most hooks forward
 * straight to GetRenderDevice(). CreateDevice and Release wrap the base class's own calls around
 * the device's, in opposite orders. Cursor images are loaded as textures and wrapped in a Picture
 * that draws them alpha-blended in white. InstallRenderDeviceHooks registers one static instance
 * with the engine, so the hooks stay alive for the rest of the program.
 */
#include "render/RenderDeviceHooks.h"

#include "kernel/Application.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// A picture drawn as a 2D texture at 1:1, alpha-blended, in white.
class TexturePicture : public Engine::Picture {
 public:
  // Owns the texture, which is freed with the picture; Width and Height report the loaded image's
  // size.
  explicit TexturePicture(std::unique_ptr<Texture2D> texture) : texture_(std::move(texture)) {}
  int Width() const override { return texture_->imageWidth; }
  int Height() const override { return texture_->imageHeight; }
  void Draw(float x, float y) override {
    RenderDevice& device = GetRenderDevice();
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    device.SetWhite();
    texture_->Bind();
    // The float position is truncated toward zero, so 10.7 draws at pixel 10.
    texture_->DrawAt(Point(static_cast<int>(x), static_cast<int>(y)));
  }

 private:
  std::unique_ptr<Texture2D> texture_;
};

}  // namespace

void RenderDeviceHooks::CreateDevice(Platform::GlSurface& surface) {
  // The base class's set-up runs before the device is created, and Release tears down in the
  // reverse order.
  Engine::RenderHooks::CreateDevice(surface);
  // The mode the window really took: a desktop smaller than 800 x 600 forces full screen
  // whatever the store wished.
  GetRenderDevice().CreateDevice(&surface, CurrentDisplayMode() != 0);
}

void RenderDeviceHooks::LogDriverInfo() { GetRenderDevice().LogDriverInfo(); }

bool RenderDeviceHooks::IsDeviceLost() { return GetRenderDevice().IsDeviceLost(); }

void RenderDeviceHooks::Reset() { GetRenderDevice().Reset(); }

void RenderDeviceHooks::BeginFrame(uint32_t argb, float depth) {
  GetRenderDevice().BeginFrame(argb, depth);
}

void RenderDeviceHooks::Begin2D() {
  GetRenderDevice().Begin2D();
  SetAlphaBlending();
}

void RenderDeviceHooks::SetAlphaBlending() {
  RenderDevice& device = GetRenderDevice();
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
}

void RenderDeviceHooks::End2D() { GetRenderDevice().End2D(); }

void RenderDeviceHooks::EndFrame() { GetRenderDevice().EndScene(); }

void RenderDeviceHooks::Present() { GetRenderDevice().Present(); }

void RenderDeviceHooks::SetWindowed(int mode) {
  // Mode 1 asks for a window and mode 0 for full screen; any other value is ignored.
  if (mode == 0 || mode == 1) GetRenderDevice().SetWindowed(mode == 1);
}

void RenderDeviceHooks::Release() {
  GetRenderDevice().Release();
  Engine::RenderHooks::Release();
}

std::unique_ptr<Engine::Picture> RenderDeviceHooks::LoadCursorPicture(
    const std::string& fileName) {
  auto texture = std::make_unique<Texture2D>();
  // Either a failed load or a failed upload returns null, and the unique_ptr frees the half-made
  // texture.
  if (!texture->Load(fileName) || !texture->Upload(true)) return nullptr;
  return std::make_unique<TexturePicture>(std::move(texture));
}

void InstallRenderDeviceHooks() {
  // A function-local static is built on the first call, so the pointer handed to the engine stays
  // valid until exit.
  static RenderDeviceHooks hooks;
  Engine::SetRenderHooks(&hooks);
}

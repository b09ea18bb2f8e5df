#pragma once
#include <memory>
#include <string>

#include "kernel/EngineServices.h"

// The kernel's frame operations served by the render device. main installs it with
// InstallRenderDeviceHooks() before the application is built.
class RenderDeviceHooks : public Engine::RenderHooks {
 public:
  void CreateDevice(Platform::GlSurface& surface) override;
  void LogDriverInfo() override;
  bool IsDeviceLost() override;  // a device that may be reset is reset here
  bool NeedsReset() override { return false; }
  void Reset() override;
  void BeginFrame(uint32_t argb, float depth) override;
  // The 800 x 600 view, with alpha blending on (a mode switch leaves it off).
  void Begin2D() override;
  void End2D() override;
  void SetAlphaBlending() override;
  void EndFrame() override;
  void Present() override;
  void SetWindowed(int mode) override;
  void Release() override;
  // A 2D texture (no hit mask), uploaded; null when the picture cannot be read.
  std::unique_ptr<Engine::Picture> LoadCursorPicture(const std::string& fileName) override;
};

void InstallRenderDeviceHooks();

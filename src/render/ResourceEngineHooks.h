#pragma once
#include "kernel/EngineServices.h"

// The kernel's media services served by the render subsystem: "GfxFileInfo.xml", the
// picture-decoding buffers after loading, the pictures prepared ahead and the resource
// manager's release at shutdown.
// The load screen's pictures are not served here.
class ResourceEngineHooks : public Engine::MediaHooks {
 public:
  void LoadGfxFileInfo() override;
  void ReleaseAllResources() override;
  void EndLoading() override;
  void UploadPrepared() override;
};

// Installs the media hooks, and the resource manager behind the Lua "LoadResource".
void InstallResourceManagerHooks();

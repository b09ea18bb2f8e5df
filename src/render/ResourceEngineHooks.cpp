#include "render/ResourceEngineHooks.h"

#include <malloc.h>

#include "kernel/ScriptRunner.h"
#include "render/ImageFiles.h"
#include "render/ResourceManager.h"

// The first picture work of the start: the picture mode of the settings applies from here on.
void ResourceEngineHooks::LoadGfxFileInfo() {
  ApplyStartupImageSettings();
  ::LoadGfxFileInfo();
}

void ResourceEngineHooks::ReleaseAllResources() { GetResourceManager().ReleaseAll(); }

// While prepared pictures are still coming, the buffers stay for the next frame's: giving
// the memory back to the system every frame costs more than a frame's uploads (it is
// touched afresh each time).
void ResourceEngineHooks::EndLoading() {
  if (!GetResourceManager().HasPreparedUploads()) ReleaseImageScratch();
}

// Enough of a frame for the software renderer's frames to stay short while the pictures
// come (one picture's upload may go past it).
void ResourceEngineHooks::UploadPrepared() { GetResourceManager().UploadPrepared(12.0); }

// Pictures, their decoding buffers and the textures made of them come and go with the
// screens. Each large block is mapped by itself, so that it goes back to the system when it
// is freed: a heap that grew for one screen's pictures would otherwise keep the memory
// (the allocator's own limit rises with the first large block freed) until a trim.
constexpr int kLargeBlockBytes = 1 << 20;

void InstallResourceManagerHooks() {
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  static ResourceEngineHooks hooks;
  Engine::SetMediaHooks(&hooks);
  SetResourceListLoader([](const std::string& fileName) { GetResourceManager().Load(fileName); });
}

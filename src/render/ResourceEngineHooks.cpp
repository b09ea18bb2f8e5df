#include "render/ResourceEngineHooks.h"

#include "kernel/ScriptRunner.h"
#include "render/ImageFiles.h"
#include "render/ResourceManager.h"

// The first picture work of the start: the picture mode of the settings applies from here on.
void ResourceEngineHooks::LoadGfxFileInfo() {
  ApplyStartupImageSettings();
  ::LoadGfxFileInfo();
}

void ResourceEngineHooks::ReleaseAllResources() { GetResourceManager().ReleaseAll(); }

void ResourceEngineHooks::EndLoading() { ReleaseImageScratch(); }

void InstallResourceManagerHooks() {
  static ResourceEngineHooks hooks;
  Engine::SetMediaHooks(&hooks);
  SetResourceListLoader([](const std::string& fileName) { GetResourceManager().Load(fileName); });
}

#include "render/ResourceEngineHooks.h"

#include "kernel/ScriptRunner.h"
#include "render/ImageFiles.h"
#include "render/ResourceManager.h"

void ResourceEngineHooks::LoadGfxFileInfo() { ::LoadGfxFileInfo(); }

void ResourceEngineHooks::ReleaseAllResources() { GetResourceManager().ReleaseAll(); }

void InstallResourceManagerHooks() {
  static ResourceEngineHooks hooks;
  Engine::SetMediaHooks(&hooks);
  SetResourceListLoader([](const std::string& fileName) { GetResourceManager().Load(fileName); });
}

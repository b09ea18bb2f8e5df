#include "fieldview/Ryushka.h"

#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

void Ryushka::UploadTextures() {
  for (const std::string& name : textureNames) GetResourceManager().UploadResource(name);
}

void Ryushka::ReleaseTextures() {
  for (const std::string& name : textureNames) GetResourceManager().ReleaseResource(name);
}

// The decoration kinds come with the decorations; until then no element makes an object.
std::unique_ptr<Ryushka> RyushkaFactory(const TiXmlElement& /*element*/) { return nullptr; }

// The placement (centre, scale, mirror, angle) comes with the decoration kinds; until then
// an object draws in its own coordinates.
void DrawRyushka(Ryushka& object) {
  RenderDevice& device = GetRenderDevice();
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  object.Draw();
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PopMatrix();
}

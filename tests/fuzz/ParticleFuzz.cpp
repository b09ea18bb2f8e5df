// Particle-system and effect files: read into a library, then every effect of the file
// started and run for a few frames (spawning, moving and drawing its particles).
#include <tinyxml.h>

#include "FuzzSupport.h"
#include "kernel/Xml.h"
#include "render/Effects.h"
#include "render/ParticleEffect.h"

namespace {

void RunEffects(ParticleLibrary& library, const std::string& path) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, path) || !document.RootElement()) return;
  int started = 0;
  for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Effect");
       e && started < 4; e = e->NextSiblingElement("Effect"), ++started) {
    const char* name = e->Attribute("name");
    if (!name) continue;
    ParticleEffect effect = library.FindEffect(name);
    effect.Reset();
    for (int frame = 0; frame < 8; ++frame) {
      effect.Update(frame == 3 ? 0.5f : 1.0f / 60.0f);
      effect.Draw();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool ready = [] {
    fuzz::Folder();
    return true;
  }();
  (void)ready;
  fuzz::InGameFolder inGame;
  const std::string path = fuzz::WriteInput(data + 1, size - 1, "effects.xml");
  ParticleLibrary library;
  if (data[0] % 2) {
    library.LoadEffects(path);
    RunEffects(library, path);
  } else {
    library.LoadParticles(path);
  }
  library.Clear();
  GetRenderDevice().Flush();
  fuzz::ForgetReports();
  return 0;
}

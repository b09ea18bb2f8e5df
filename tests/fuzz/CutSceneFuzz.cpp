// The cut-scenes' layer sets ("mults.xml"): the first layer set read, then every layer
// shown, drawn, advanced, told the objects' commands and hidden again, as the scenes' script
// drives them. The cut-scenes' pictures are loaded once per process and stay.
#include <tinyxml.h>

#include "FuzzGameFiles.h"
#include "FuzzSupport.h"
#include "kernel/Xml.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"
#include "screens/LayerSet.h"

namespace {

// The resource lists' pictures stay uploaded once they have come: a hidden layer would
// release its group, and the next input's layer decode it again. Picture files an input
// names are loaded and released as the scenes do.
class KeptResources : public LayerResources {
 public:
  void ReleaseGroup(const std::string&) override {}
  void ReleaseResource(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::LoadGameContent({"Resources\\Common.xml", "Resources\\Mult.xml"}, "MultParticles.xml",
                          "MultEffects.xml");
    static KeptResources kept;
    SetLayerResources(&kept);
    return true;
  }();
  (void)ready;
  fuzz::InGameFolder inGame;
  const std::string path = fuzz::WriteInput(data, size, "mults.xml");
  {
    TiXmlDocument document;
    LayerSet set;
    if (LoadXmlFile(document, path) && document.RootElement())
      if (const TiXmlElement* element = document.RootElement()->FirstChildElement("LayerSet")) set.Load(*element);
    for (const auto& layer : set.layers) {
      layer->isVisible = true;
      layer->Draw();
      for (const auto& object : layer->objects) {
        object->Update(0.25f);
        for (const char* command : {"WrapH", "WrapV", "Additive", "Alpha", "Reset", "Finish", "HandUp"})
          object->Do(command);
      }
      layer->Draw();
      layer->isVisible = false;
      layer->Draw();
    }
  }
  GetRenderDevice().Flush();
  fuzz::ForgetReports();
  return 0;
}

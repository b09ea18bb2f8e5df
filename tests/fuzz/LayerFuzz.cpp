// Layer files: every widget type of the factory read from its entry, then the layer
// updated and drawn once. Scripts named by "include" are not run.
#include "FuzzSupport.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetFactory.h"
#include "kernel/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::Folder();
    RegisterGuiFactories();
    return true;
  }();
  (void)ready;
  fuzz::InGameFolder inGame;
  const std::string path = fuzz::WriteInput(data, size, "layers.xml");
  TiXmlDocument document;
  if (LoadXmlFile(document, path) && document.RootElement()) {
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Layer");
         element; element = element->NextSiblingElement("Layer")) {
      Layer layer(*element);
      layer.Update(1.0f / 60.0f);
      layer.Draw();
    }
  }
  GetRenderDevice().Flush();
  fuzz::ForgetReports();
  return 0;
}

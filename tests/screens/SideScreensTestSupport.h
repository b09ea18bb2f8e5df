#pragma once
// The side screens over the recording device: their factories, a text file of their ids
// and the test font under the fonts they bind.
#include <string>

#include <tinyxml.h>

#include "gui/FlowTestSupport.h"
#include "render/RenderDevice.h"
#include "screens/SideScreens.h"

namespace side_test {

class SideFixture : public gui_test::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    RegisterSideScreenFactories();
    const DeviceFont small = device.fontMap.FindOrInsert("small");
    for (const char* font : {"Windsor_Elongated_25_1", "Windsor_Elongated_25_2", "Windsor36",
                             "Windsor_22", "arial", "text"})
      device.fontMap.Register(font, small);
  }
  // Loads a text resource file with the given entries.
  void LoadTexts(const std::string& body) {
    const std::string path = folder + "/texts.xml";
    gui_test::WriteFile(path, "<TextResources>" + body + "</TextResources>");
    Core::GetGUIManager().LoadText(path);
  }
  // The element of the screen `control` in a layer file ("Layers\SideScreens.xml" as
  // shipped), or null.
  static const TiXmlElement* ShippedControl(const TiXmlDocument& layers, const char* control) {
    for (const TiXmlElement* layer = layers.RootElement()->FirstChildElement("Layer"); layer;
         layer = layer->NextSiblingElement("Layer"))
      if (const TiXmlElement* controls = layer->FirstChildElement("Controls"))
        if (const TiXmlElement* found = controls->FirstChildElement(control)) return found;
    return nullptr;
  }
};

}  // namespace side_test

/*
 * Registers the hidden-object level widget types with the widget factory: two through
 * CreateNamedWidget and the scene view through a local creator.
 */
#include "ispy/ISpyWiring.h"

#include <tinyxml.h>

#include <memory>

#include "gui/WidgetFactory.h"
#include "ispy/ISpyLevel.h"
#include "ispy/ISpyLevelComplete.h"
#include "ispy/ISpySceneView.h"

namespace {

std::unique_ptr<Widget> CreateSceneView(const TiXmlElement& element) {
  const char* name = element.Attribute("name");
  // An element without a name attribute yields no widget.
  if (!name) return nullptr;
  return std::make_unique<ISpySceneView>(name);
}

}  // namespace

void InstallISpy() {
  WidgetFactory::Register("ISpyLevel", &CreateNamedWidget<ISpyLevel>);
  WidgetFactory::Register("ISpyLevelComplete", &CreateNamedWidget<ISpyLevelComplete>);
  // The developer's scene view of the scene test screen.
  WidgetFactory::Register("ISpySceneView", &CreateSceneView);
}

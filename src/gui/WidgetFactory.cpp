#include "gui/WidgetFactory.h"

#include <tinyxml.h>

#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ContinueGameConfirm.h"
#include "gui/EditBox.h"
#include "gui/Fades.h"
#include "gui/HintWidget.h"
#include "gui/ListBox.h"
#include "gui/Panel.h"
#include "gui/PlaceholderWidgets.h"
#include "gui/RoundButton.h"
#include "gui/Slider.h"
#include "gui/SolidRect.h"
#include "gui/TextWidget.h"
#include "gui/Widget.h"

namespace {
std::map<std::string, WidgetCreator>& Map() {
  static std::map<std::string, WidgetCreator> map;
  return map;
}
}  // namespace

bool WidgetFactory::Register(const std::string& typeName, WidgetCreator creator) {
  if (!creator) return false;
  return Map().emplace(typeName, creator).second;
}

std::unique_ptr<Widget> WidgetFactory::Create(const TiXmlElement& element) {
  auto found = Map().find(element.ValueStr());
  if (found == Map().end()) return nullptr;
  return found->second(element);
}

bool WidgetFactory::IsRegistered(const std::string& typeName) { return Map().count(typeName) != 0; }

const std::map<std::string, WidgetCreator>& WidgetFactory::Creators() { return Map(); }

void WidgetFactory::Clear() { Map().clear(); }

void RegisterGuiFactories() {
  // The fade controllers first.
  RegisterFadeControllers();

  // The widget types in their fixed order. A row whose widget is not built yet stays
  // commented out: layer entries of that type are skipped until it is.
  struct Row {
    const char* type;
    WidgetCreator creator;
  };
  static const Row rows[] = {
      {"SolidRect", &CreateNamedWidget<SolidRect>},
      {"Button", &CreateNamedWidget<Button>},
      {"OldButton", &CreateNamedWidget<OldButton>},
      {"EditBox", &CreateNamedWidget<EditBox>},
      {"ListBox", &CreateNamedWidget<ListBox>},
      {"CheckBox", &CreateNamedWidget<CheckBox>},
      {"Panel", &CreateNamedWidget<Panel>},
      {"Slider", &CreateNamedWidget<Slider>},
      {"Text", &CreateNamedWidget<Text>},
      {"HintWidget", &CreateNamedWidget<HintWidget>},
      // {"FinalScreen", ...},
      {"ContinueGameConfirm", &CreateNamedWidget<ContinueGameConfirm>},
      // {"Books", ...},
      // {"LoadScreenWidget", ...}, {"SplashesWidget", ...},
      // {"BonusLevel", ...},
      // {"Presentation", ...}, {"Help", ...}, {"Credits", ...},
      // {"Water", ...}, {"LayeredAnimation", ...},
      {"RoundButton", &CreateNamedWidget<RoundButton>},
      // {"Locator", ...},
      // {"MainMenu", ...}, {"Highscores", ...},
      {"Options", &CreateNamedWidget<Options>},
      {"Profiles", &CreateNamedWidget<Profiles>},
      // {"ISpyLevel", ...}, {"ISpyLevelComplete", ...},
  };
  for (const Row& row : rows) WidgetFactory::Register(row.type, row.creator);
}

/*
 * Enters five screen widget types into the widget factory, each under a string key with a creator
 * that builds the widget from a name, so the factory can make them by that key.
 */
#include "screens/SideScreens.h"

#include "gui/WidgetFactory.h"
#include "screens/Credits.h"
#include "screens/Help.h"
#include "screens/HighscoresWidget.h"
#include "screens/Locator.h"
#include "screens/Water.h"

void RegisterSideScreenFactories() {
  WidgetFactory::Register("Help", &CreateNamedWidget<Help>);
  WidgetFactory::Register("Credits", &CreateNamedWidget<Credits>);
  WidgetFactory::Register("Water", &CreateNamedWidget<Water>);
  WidgetFactory::Register("Locator", &CreateNamedWidget<Locator>);
  WidgetFactory::Register("Highscores", &CreateNamedWidget<HighscoresWidget>);
}

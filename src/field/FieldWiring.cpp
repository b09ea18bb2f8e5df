/*
 * Adds the "GameField" widget type to the widget factory, then installs the level editor's
 * widgets.
 */
#include "field/FieldWiring.h"

#include "field/GameField.h"
#include "fieldview/EditorWiring.h"
#include "gui/WidgetFactory.h"

void InstallField() {
  WidgetFactory::Register("GameField", &CreateNamedWidget<GameField>);
  InstallFieldEditorWidgets();
}

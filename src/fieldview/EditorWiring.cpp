/*
 * Registers the five level-editor widget types with the widget factory, each created through
 * CreateNamedWidget for its class.
 */
#include "fieldview/EditorWiring.h"

#include "fieldview/ChipSelecter.h"
#include "fieldview/EditorFileList.h"
#include "fieldview/EditorPickers.h"
#include "fieldview/RyushkaSelect.h"
#include "gui/WidgetFactory.h"

void InstallFieldEditorWidgets() {
  WidgetFactory::Register("TextureRectGetter", &CreateNamedWidget<TextureRectGetter>);
  WidgetFactory::Register("EditorFileList", &CreateNamedWidget<EditorFileList>);
  WidgetFactory::Register("ChipSelecter", &CreateNamedWidget<ChipSelecter>);
  WidgetFactory::Register("RecSelecter", &CreateNamedWidget<RecSelecter>);
  WidgetFactory::Register("RyushkaSelect", &CreateNamedWidget<RyushkaSelect>);
}

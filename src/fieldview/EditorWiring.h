#pragma once

// Registers the level editor's widget types ("TextureRectGetter", "EditorFileList",
// "ChipSelecter", "RecSelecter", "RyushkaSelect"); the field's wiring calls it at start-up.
void InstallFieldEditorWidgets();

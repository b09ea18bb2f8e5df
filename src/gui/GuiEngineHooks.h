#pragma once
#include "kernel/EngineServices.h"

// The GUI as the application reaches it: factories, texts and text variables, layer files,
// the screen and input dispatch. The program's wiring installs it:
//     Engine::SetGuiHooks(&GuiEngineHooks());
Engine::GuiHooks& GuiEngineHooks();

// The Lua classes "Widget", "Layer", "GUIManager", "ScreenImpl" (with "Effect") and the
// globals "GUI" and "Screen" (GuiBindings.cpp); the wiring calls this before the bindings
// are registered.
void AddGuiLuaBindings();

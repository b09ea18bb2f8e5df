#pragma once
#include "kernel/EngineServices.h"

// The store as the kernel's start-up and application reach it. The program's wiring
// installs it: Engine::SetGameInfoHooks(&GameInfoEngineHooks()).
Engine::GameInfoHooks& GameInfoEngineHooks();

// The Lua class "GameInfo" and the global "gameInfo" (GameInfoBindings.cpp); the wiring
// calls this before the bindings are registered.
void AddGameInfoLuaBindings();

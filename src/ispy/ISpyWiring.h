#pragma once

// The hidden-object levels' part of the program's set-up: their widget types ("ISpyLevel",
// "ISpyLevelComplete" and the developer's "ISpySceneView") join the widget factory.
// main.cpp calls it with the other subsystems' installers.
void InstallISpy();

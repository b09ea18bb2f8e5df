#pragma once

// Registers the widget type "GameField" and the level editor's widgets; the program's
// wiring calls it at start-up.
void InstallField();

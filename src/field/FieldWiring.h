#pragma once

// Registers the widget type "GameField"; the program's wiring calls it at start-up.
void InstallField();

// The energy: its colour ramp, its spreading through open cells and the receivers' fill.
// Not built yet: the ramp stays white.
#include "field/GameField.h"

void GameField::BuildEnergyColourRamp() {}

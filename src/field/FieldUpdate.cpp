// The field's per-frame update: clocks, energy, camera, timers and the level's end.
// Not built yet: the field stands still.
#include "field/GameField.h"

void GameField::Update(float /*dt*/) {}

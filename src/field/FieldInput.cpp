// Pointer input on the field: building chains, aiming the panel bonuses, the map buttons.
// Not built yet: the field takes no press and follows no pointer.
#include "field/GameField.h"

bool GameField::MouseDown(const Point& /*p*/) { return false; }

void GameField::MouseUp(const Point& /*p*/) {}

void GameField::MouseMove(const Point& /*p*/) {}

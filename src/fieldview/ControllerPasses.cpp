// The running field controllers' three draw passes. Not built yet: the controller
// framework fills this in; until then no controller is drawn.
#include "field/GameField.h"

void GameField::DrawControllerPass(int /*pass*/) {}

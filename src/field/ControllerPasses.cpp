// The running field controllers' three draw passes.
#include "field/FieldController.h"
#include "field/GameField.h"

void GameField::DrawControllerPass(int pass) const { DrawFieldControllers(*this, pass); }

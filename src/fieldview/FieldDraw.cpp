// Drawing the field. Not built yet: the field draws nothing.
#include "field/GameField.h"

void GameField::Draw() {}

// The bonus panel: slots, charges and their tool tips. Not built yet: no slot exists.
#include "field/GameField.h"

void GameField::LoadGamePanel() {}

void GameField::AddBonusToPanel(int /*chipKind*/, int /*chainLength*/) {}

// The fairy's tips on the field, the first-level demonstration and the preparation of a
// level. Not built yet: no tip is ever shown.
#include "field/GameField.h"

void GameField::PrepareLevel() {}

void GameField::DrawDemoPointer() {}

bool GameField::ShowLevelWiseTip(TimedEvent& /*event*/) { return false; }

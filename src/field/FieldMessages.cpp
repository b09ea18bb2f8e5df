// The messages the field answers (level loading and start, blocking, pause, tips, editor
// requests). Not built yet: every message is ignored.
#include "field/GameField.h"

void GameField::AcceptMessage(const Message& /*message*/) {}

// The level start: dealing the chips, preparing the receiver cells and the first level's
// chain. Not built yet: nothing is dealt.
#include "field/GameField.h"

void GameField::FillChipsAtRandom() {}

void GameField::ResetReceiverCells(bool /*restoring*/) {}

void GameField::PrepareFirstLevelChain() {}

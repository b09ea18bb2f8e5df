// The level start: dealing the chips, preparing the receiver cells and the first level's
// chain. Not built yet: nothing is dealt.
#include "field/GameField.h"
#include "gameinfo/GameInfo.h"

void GameField::FillChipsAtRandom() {}

void GameField::ResetReceiverCells(bool /*restoring*/) {}

void GameField::PrepareFirstLevelChain() {}

void GameField::AddScore(int points) {
  score += points;
  levelPoints += points;
  GetGameInfo().setScore(score);
}

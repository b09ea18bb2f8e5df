// Cell bonuses, panel bonuses and the bomb of a long chain. Not built yet beyond the
// long-chain level: a bomb and a cell bonus do nothing.
#include "field/GameField.h"

// A threshold of 0 (the settings lack it) is never reached: a missing value would make
// every chain a long one.
int GameField::GetLongChainLevel(int chainLength) const {
  auto reaches = [chainLength](int threshold) { return threshold > 0 && chainLength >= threshold; };
  if (reaches(longChain3)) return 3;
  if (reaches(longChain2)) return 2;
  if (reaches(longChain1)) return 1;
  return 0;
}

void GameField::ExplodeBomb(int /*column*/, int /*row*/, int /*radius*/, bool /*clearEarth*/,
                            const std::string& /*sample*/, const std::string& /*effect*/) {}

void GameField::DoLineBonus(int /*column*/, int /*row*/, int /*kind*/) {}

void GameField::FireEightWayBonus(int, int, int) {}
void GameField::FireHorizontalBonus(int, int, int) {}
void GameField::FireCrossBonus(int, int, int) {}
void GameField::FireVerticalBonus(int, int, int) {}
void GameField::FireDirectionBonus(int, int, int, int) {}
void GameField::DoSpadeBonus(int, int) {}
void GameField::DoBombBonus(int, int) {}
void GameField::DoSwapBonus(int, int, int, int) {}
void GameField::DoReshuffleBonus() {}

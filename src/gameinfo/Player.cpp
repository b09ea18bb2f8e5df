/*
 * Builds the names of the per-bonus first-use flags and resets a new profile's variables, its
 * shown hints and its ignore flag. Found items and regions, SavedInfo and the high-score id are
 * left as they were.
 */
#include "gameinfo/Player.h"

#include "kernel/Xml.h"

std::string PlayerVar::FirstUsingBonus(int index) {
  return "IsFirstUsingBonus" + IntToString(index);
}

void Player::StartFresh() {
  ignoreShowedHints = false;
  showedHints.clear();
  variables.setInt(PlayerVar::kLevel, 0);
  variables.setBool(PlayerVar::kWelcomeBack, false);
  variables.setInt(PlayerVar::kCompleteISpyLevels, 0);
  variables.setInt(PlayerVar::kScore, 0);
  variables.setBool(PlayerVar::kHintsEnabled, true);
  for (int i = 0; i < 4; ++i) variables.setBool(PlayerVar::FirstUsingBonus(i), true);
}

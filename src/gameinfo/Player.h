#pragma once
#include <set>
#include <string>

#include "gameinfo/DataElemMap.h"

// One player's profile: typed variables (level, score, hint switch, progress flags, which
// screen holds a saved game), the id of the player's high-score line and the sets of hints
// shown and hidden-object items and regions found.
struct Player {
  DataElemMap variables;
  int highScoresId = 0;
  bool ignoreShowedHints = false;
  std::set<std::string> showedHints;
  std::set<std::string> foundItems;
  std::set<std::string> foundRegions;

  // The variables of a profile that has just begun, in the order they are set:
  // Level 0, WelcomeBack false, CompleteISpyLevels 0, Score 0, HintsEnabled true,
  // IsFirstUsingBonus0..3 true. (SavedInfo and the high-score id are the caller's.)
  void StartFresh();
};

// Names of the profile variables the store reads and writes.
namespace PlayerVar {
inline const char* const kLevel = "Level";
inline const char* const kWelcomeBack = "WelcomeBack";
inline const char* const kCompleteISpyLevels = "CompleteISpyLevels";
inline const char* const kScore = "Score";
inline const char* const kHintsEnabled = "HintsEnabled";
inline const char* const kSavedInfo = "SavedInfo";
inline const char* const kISpyHelp = "ISpyHelp";
inline const char* const kBonusLevelHelp = "BonusLevelHelp";
inline const char* const kViewedMultScenes = "ViewedMultScenes";
// "IsFirstUsingBonus" + digit 0..3.
std::string FirstUsingBonus(int index);
}  // namespace PlayerVar

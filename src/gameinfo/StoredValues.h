#pragma once
#include <string>

class DataElemMap;

// The defaults of the settings and the ranges the game uses for the values "GameInfo.xml"
// holds. The store holds the values of a file it reads to them once, where it reads them:
// a setting that is missing or no value of its kind takes its default, a number the game
// would break on (a negative cost or factor, one that overflows where it is used) is brought
// to the nearer end of its range, an unknown saved place or one with nothing left to resume
// reads as none. Every value changed gets a log line (an error line when the file held a
// wrong value); other values stay exactly as the file wrote them.
namespace StoredValues {

// The settings of a store whose file did not load; the shipped "GameInfo.xml" carries the
// same values.
void SetDefaultSettings(DataElemMap& settings);

// The settings read from the file. When it had none (no "GameInfo" element, or an empty
// one) every setting takes its default with one log line for them all. True when a wrong
// value was changed (a missing or empty setting is no wrong value).
bool BoundSettings(DataElemMap& settings, bool fileHadSettings);

// A player's "Level" (0..80), "CompleteISpyLevels" (0..4), "SavedInfo" (0..4, anything
// else none; a match-3 level of a finished game, or a hidden-object level once every one is
// complete, is none too) and "Score". One that is no number takes its default, 0; an empty
// or missing one reads as 0 and stays as it is. True when a value was changed.
bool BoundPlayerVariables(const std::string& playerName, DataElemMap& variables);

}  // namespace StoredValues

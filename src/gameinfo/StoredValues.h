#pragma once
#include <string>

class DataElemMap;

// The defaults of the settings and the ranges the game uses for the values "GameInfo.xml"
// holds. The store holds the values of a file it reads to them once, where it reads them:
// a setting that is missing or no value of its kind takes its default, a number outside
// its range is brought to the nearer end, an unknown saved place reads as none. Every value
// changed gets a log line (an error line when the file held a wrong value); values within
// their ranges stay exactly as the file wrote them.
namespace StoredValues {

// The settings of a store whose file did not load; the shipped "GameInfo.xml" carries the
// same values.
void SetDefaultSettings(DataElemMap& settings);

// The settings read from the file. When it had none (no "GameInfo" element, or an empty
// one) every setting takes its default with one log line for them all.
void BoundSettings(DataElemMap& settings, bool fileHadSettings);

// A player's "Level" (0..80), "CompleteISpyLevels" (0..4), "SavedInfo" (0..4, anything
// else none) and "Score". A missing or non-numeric one reads as 0 and stays as it is.
void BoundPlayerVariables(const std::string& playerName, DataElemMap& variables);

}  // namespace StoredValues

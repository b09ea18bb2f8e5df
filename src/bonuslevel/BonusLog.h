#pragma once
#include <string>

#include "gameinfo/DataElemMap.h"

// The per-player table of completed bonus levels: a header line and one row per bonus level
// (Level; Time; Hints;), code page 1251, every line ended by CR LF. A completed level
// replaces its row; the other rows are copied from the file.
namespace BonusLog {

constexpr int kRows = 16;

// The data folder's "Log/BonusLevelLog_" + the sanitised player name + ".csv".
std::string PathFor(const std::string& dataFolder, const std::string& playerName);
// The three captions, each followed by "; ".
std::string Header();
// The first three ';'-separated pieces (empty ones dropped) as "Level", "Time" and "Hints";
// false when a piece is missing or not a number.
bool ParseRow(const std::string& text, DataElemMap& row);
// "Level;Time;Hints;" in decimal.
std::string RowText(DataElemMap& row);
// The table's text with row `row` (0..15) holding time and hints, over the rows of the old
// text (empty: none). The header and lines that are no row of 0..15 are passed over; the
// last line of a level wins.
std::string Merge(const std::string& oldText, int row, int time, int hints);
// Reads the file, merges and writes it back atomically. False (reported, the old file kept)
// when it cannot be written.
bool Write(const std::string& path, int row, int time, int hints);

}  // namespace BonusLog

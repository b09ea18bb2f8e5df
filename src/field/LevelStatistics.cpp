// The level's statistics (the field's length read off the board's distance waves), and the
// developer's per-player table of all levels (written only under the statistics switch).
#include "field/LevelStatistics.h"

#include <algorithm>
#include <cmath>

#include "field/GameField.h"
#include "fieldview/StatisticsSwitch.h"
#include "gameinfo/GameInfo.h"
#include "kernel/SaveFile.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {

constexpr int kRows = LevelSequence::kMatch3Levels;

// A row of the table for a level not played yet.
std::string DefaultRow(int index) {
  return IntToString(index) + ";;-;0;0;0;0;0;0;;0;0;0;0;0;0;0;0;0;0;0;0;0;";
}

}  // namespace

void LevelStatistics::CountRemovedChain(int cellCount) {
  if (!LevelStatisticsOn() || cellCount <= 0) return;
  const std::string key = LevelRun::ChainKey(std::clamp(cellCount, 3, 12));
  field.statistics.setInt(key, field.statistics.getInt(key) + 1);
  field.statistics.setInt("TotalSquares", field.statistics.getInt("TotalSquares") + cellCount);
}

void LevelStatistics::ComputeFieldLength() {
  if (field.receivers.empty() || field.columnCount <= 0) return;
  field.BuildCellValueMap();
  field.BuildDistanceMap();
  if (!LevelStatisticsOn()) return;
  float longest = 0.0f;
  for (int c = 0; c < field.columnCount && c < FieldGeometry::kGridSlots; ++c)
    for (int r = 0; r < field.rowCount && r < FieldGeometry::kGridSlots; ++r)
      longest = std::max(longest, field.cellValues[c][r]);
  field.statistics.setInt("FieldLength", static_cast<int>(longest));
}

void LevelStatistics::WriteLevelStatistics() {
  if (!LevelStatisticsOn()) return;
  GameInfo& info = GetGameInfo();
  const std::string path =
      info.GetDataFolder() + "/Log/CommonLog/" + Files::SanitiseFileName(info.getName()) + ".csv";
  std::vector<DataElemMap> rows(kRows);
  for (int i = 0; i < kRows; ++i) LevelRun::ParseStatisticsRow(rows[i], DefaultRow(i));

  // The rows already written replace the defaults: the first line is the header; a short
  // line, a row of too few fields or of a level outside 0..63 is passed over.
  std::string contents;
  if (Files::ReadWholeFile(path, contents)) {
    size_t start = contents.find('\n');
    while (start != std::string::npos && start + 1 < contents.size()) {
      const size_t end = contents.find('\n', start + 1);
      std::string line = contents.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      start = end;
      if (line.size() <= 10) continue;
      DataElemMap row;
      if (!LevelRun::ParseStatisticsRow(row, line)) continue;
      const int level = row.getInt("Level");
      if (level >= 0 && level < kRows) rows[level] = row;
    }
  }

  const int index = field.levelNumber - field.levelNumber / 5;
  if (index >= 0 && index < kRows) {
    DataElemMap& row = rows[index];
    row.setString("LevelName", field.statistics.getString("LevelName"));
    row.setString("Completed", field.statistics.getString("Completed"));
    static const char* const kNumbers[] = {"LevelTime", "PlayerTime", "PercentTime",
                                           "FieldLength", "TotalSquares", "NumRestart"};
    for (const char* key : kNumbers) row.setInt(key, field.statistics.getInt(key));
    for (int length = 3; length <= 12; ++length)
      row.setInt(LevelRun::ChainKey(length), field.statistics.getInt(LevelRun::ChainKey(length)));
    if (field.levelLost) row.setInt("NumTrys", row.getInt("NumTrys") + 1);
  }

  std::string text = LevelRun::StatisticsHeader() + "\n";
  for (DataElemMap& row : rows) text += LevelRun::FormatStatisticsRow(row) + "\n";
  SaveFile(path, text);
}

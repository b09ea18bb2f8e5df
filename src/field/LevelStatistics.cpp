// The level's statistics, the two distance grids from the first receiver, and the
// developer's per-player table of all levels (written only under the statistics switch).
#include <algorithm>
#include <cmath>

#include "field/GameField.h"
#include "fieldview/StatisticsSwitch.h"
#include "gameinfo/GameInfo.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {

constexpr int kRows = LevelSequence::kMatch3Levels;

// A row of the table for a level not played yet.
std::string DefaultRow(int index) {
  return IntToString(index) + ";;-;0;0;0;0;0;0;;0;0;0;0;0;0;0;0;0;0;0;0;0;";
}

// One wave procedure for both grids: values from 8 in the first receiver's centre, 1 per
// orthogonal step and the square root of 2 per diagonal step, over the passable cells.
// A value lowered after its cell's wave does not travel on. Answers the cells reached.
template <class Passable>
int DistanceWaves(GameField& field, SlotGrid<float>& grid, Passable passable) {
  if (field.receivers.empty() || field.columnCount <= 0) return 0;
  const EnergyReceiver& r = field.receivers.front();
  // `cellPresent` is indexed [column + 1], so column and row 200 are the last it holds.
  const int columns = std::min(field.columnCount, FieldGeometry::kGridSlots - 1);
  const int rows = std::min(field.rowCount, FieldGeometry::kGridSlots - 1);
  std::vector<CellPos>& queue = field.distanceQueue;
  queue.clear();
  for (int c = 0; c < columns; ++c)
    for (int row = 0; row < rows; ++row) {
      if (r.column <= c && c < r.column + r.width && r.row <= row && row < r.row + r.height) {
        grid[c][row] = static_cast<float>(std::abs(c - r.column - 1) + std::abs(row - r.row - 1) + 8);
        queue.emplace_back(c, row);
      } else {
        grid[c][row] = -1.0f;
      }
    }
  static const int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  const float kDiagonal = std::sqrt(2.0f);
  size_t waveStart = 0;
  while (waveStart < queue.size()) {
    const size_t waveEnd = queue.size();
    for (size_t i = waveStart; i < waveEnd; ++i) {
      const CellPos from = queue[i];
      const float v = grid[from.column][from.row];
      for (const auto& step : kSteps) {
        const int c = from.column + step[0], row = from.row + step[1];
        if (c < 0 || c >= columns || row < 0 || row >= rows || !passable(c, row)) continue;
        const bool diagonal = step[0] != 0 && step[1] != 0;
        if (diagonal && !passable(c, from.row) && !passable(from.column, row)) continue;
        const float u = v + (diagonal ? kDiagonal : 1.0f);
        float& value = grid[c][row];
        if (value < 0.0f) {
          value = u;
          queue.emplace_back(c, row);
        } else if (u < value) {
          value = u;
        }
      }
    }
    waveStart = waveEnd;
  }
  return static_cast<int>(queue.size());
}

}  // namespace

void GameField::CountRemovedChain(int cellCount) {
  if (!LevelStatisticsOn() || cellCount <= 0) return;
  const std::string key = ChainKey(std::clamp(cellCount, 3, 12));
  statistics.setInt(key, statistics.getInt(key) + 1);
  statistics.setInt("TotalSquares", statistics.getInt("TotalSquares") + cellCount);
}

void GameField::ComputeFieldLength() {
  if (receivers.empty() || columnCount <= 0) return;
  DistanceWaves(*this, cellValues, [this](int c, int r) { return HasCell(c, r); });
  BuildDistanceMap();
  if (!LevelStatisticsOn()) return;
  float longest = 0.0f;
  for (int c = 0; c < columnCount && c < FieldGeometry::kGridSlots; ++c)
    for (int r = 0; r < rowCount && r < FieldGeometry::kGridSlots; ++r)
      longest = std::max(longest, cellValues[c][r]);
  statistics.setInt("FieldLength", static_cast<int>(longest));
}

int GameField::BuildDistanceMap() {
  return DistanceWaves(*this, distanceMap, [this](int c, int r) { return cellPresent[c + 1][r + 1] != 0; });
}

void GameField::WriteLevelStatistics() {
  if (!LevelStatisticsOn()) return;
  GameInfo& info = GetGameInfo();
  const std::string path =
      info.GetDataFolder() + "/Log/CommonLog/" + Files::SanitiseFileName(info.getName()) + ".csv";
  std::vector<DataElemMap> rows(kRows);
  for (int i = 0; i < kRows; ++i) ParseStatisticsRow(rows[i], DefaultRow(i));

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
      if (!ParseStatisticsRow(row, line)) continue;
      const int level = row.getInt("Level");
      if (level >= 0 && level < kRows) rows[level] = row;
    }
  }

  const int index = levelNumber - levelNumber / 5;
  if (index >= 0 && index < kRows) {
    DataElemMap& row = rows[index];
    row.setString("LevelName", statistics.getString("LevelName"));
    row.setString("Completed", statistics.getString("Completed"));
    static const char* const kNumbers[] = {"LevelTime", "PlayerTime", "PercentTime",
                                           "FieldLength", "TotalSquares", "NumRestart"};
    for (const char* key : kNumbers) row.setInt(key, statistics.getInt(key));
    for (int length = 3; length <= 12; ++length)
      row.setInt(ChainKey(length), statistics.getInt(ChainKey(length)));
    if (levelLost) row.setInt("NumTrys", row.getInt("NumTrys") + 1);
  }

  std::string text = StatisticsHeader() + "\n";
  for (DataElemMap& row : rows) text += FormatStatisticsRow(row) + "\n";
  Files::WriteFileAtomically(path, text);
}

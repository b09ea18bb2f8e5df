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
constexpr int kFields = 21;
constexpr int kChainsField = 9;  // "цепочек из фишек": a blank column

// The key of each field of a row; texts are fields 1 and 2, field 9 has no key.
std::string FieldKey(int field) {
  switch (field) {
    case 0: return "Level";
    case 1: return "LevelName";
    case 2: return "Completed";
    case 3: return "LevelTime";
    case 4: return "PlayerTime";
    case 5: return "PercentTime";
    case 6: return "NumTrys";
    case 7: return "FieldLength";
    case 8: return "TotalSquares";
    case 20: return "NumRestart";
    default: return field >= 10 && field <= 19 ? LevelRun::ChainKey(field - 7) : "";
  }
}
bool IsTextField(int field) { return field == 1 || field == 2; }

std::string DefaultRow(int index) {
  return IntToString(index) + ";;-;0;0;0;0;0;0;;0;0;0;0;0;0;0;0;0;0;0;0;0;";
}

// Every field between semicolons, empty ones included, so each value keeps its column.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t semicolon; (semicolon = text.find(';', start)) != std::string::npos; start = semicolon + 1)
    fields.push_back(text.substr(start, semicolon - start));
  if (start < text.size()) fields.push_back(text.substr(start));
  return fields;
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

std::string GameField::StatisticsHeader() {
  static const char* const kTitles[kFields] = {
      "номер уровня", "имя уровня", "пройден", "время на уровень", "потраченое время на уровень",
      "потраченое время на уровень в %", "неудачных попыток", "длина уровня",
      "всего убрано фишек", "цепочек из фишек", "3", "4", "5", "6", "7", "8", "9", "10", "11",
      "12", "Restarts"};
  std::string header;
  for (const char* title : kTitles) header += W(title) + "; ";
  return header;
}

bool GameField::ParseStatisticsRow(DataElemMap& row, const std::string& text) {
  const std::vector<std::string> fields = SplitFields(text);
  for (int field = 0; field < kFields && field < static_cast<int>(fields.size()); ++field) {
    const std::string key = FieldKey(field);
    if (key.empty()) continue;
    if (IsTextField(field))
      row.setString(key, fields[field]);
    else
      row.setInt(key, StringToInt(fields[field]));
  }
  return fields.size() >= static_cast<size_t>(kFields);
}

std::string GameField::FormatStatisticsRow(DataElemMap& row) {
  std::string line;
  for (int field = 0; field < kFields; ++field) {
    if (field == kChainsField)
      line += " ";
    else if (IsTextField(field))
      line += row.getString(FieldKey(field));
    else
      line += IntToString(row.getInt(FieldKey(field)));
    line += ";";
  }
  return line;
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

// The level run's own operations: the statistics of a fresh level, the rows of the
// developer's table of all levels, and the timed events armed again.
#include "fieldmodel/LevelRun.h"

#include "kernel/Xml.h"
#include "platform/Cp1251.h"

namespace {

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

// Every field between semicolons, empty ones included, so each value keeps its column.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t semicolon; (semicolon = text.find(';', start)) != std::string::npos; start = semicolon + 1)
    fields.push_back(text.substr(start, semicolon - start));
  if (start < text.size()) fields.push_back(text.substr(start));
  return fields;
}

}  // namespace

std::string LevelRun::ChainKey(int length) { return "NumberOfChain" + IntToString(length); }

void LevelRun::ResetStatistics() {
  statistics.Clear();
  statistics.setInt("NumTrys", 0);
  statistics.setInt("NumRestart", 0);
  for (int length = 3; length <= 12; ++length) statistics.setInt(ChainKey(length), 0);
  statistics.setInt("TotalSquares", 0);
}

void LevelRun::ResetTimedEvents() {
  for (TimedEvent& event : timedEvents) {
    event.countdown = event.period;
    event.active = true;
  }
}

std::string LevelRun::StatisticsHeader() {
  static const char* const kTitles[kFields] = {
      "номер уровня", "имя уровня", "пройден", "время на уровень", "потраченое время на уровень",
      "потраченое время на уровень в %", "неудачных попыток", "длина уровня",
      "всего убрано фишек", "цепочек из фишек", "3", "4", "5", "6", "7", "8", "9", "10", "11",
      "12", "Restarts"};
  std::string header;
  for (const char* title : kTitles) header += W(title) + "; ";
  return header;
}

bool LevelRun::ParseStatisticsRow(DataElemMap& row, const std::string& text) {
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

std::string LevelRun::FormatStatisticsRow(DataElemMap& row) {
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

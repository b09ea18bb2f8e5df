/*
 * Keeps a per-player table of bonus level results on disk. Write reads the old file, Merge
 * rebuilds it, and the result is saved. Merge starts from default rows, lays every parsed old row
 * over them by its Level, then sets Time and Hints of the given row. Its output is therefore
 * always the header plus kRows lines, whatever the old text held.
 */
#include "bonuslevel/BonusLog.h"

#include <vector>

#include "kernel/ErrorReport.h"
#include "kernel/SaveFile.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace BonusLog {

namespace {

// The order here is the column order both ParseRow reads and RowText writes.
const char* const kFields[3] = {"Level", "Time", "Hints"};

}  // namespace

std::string PathFor(const std::string& dataFolder, const std::string& playerName) {
  return dataFolder + "/Log/BonusLevelLog_" + Files::SanitiseFileName(playerName) + ".csv";
}

std::string Header() {
  return W("номер уровня; время на уровень; количество хинтов; ");
}

bool ParseRow(const std::string& text, DataElemMap& row) {
  std::vector<std::string> pieces;
  SplitString(text, ";", pieces);
  if (pieces.size() < 3) return false;
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    if (!TryStringToInt(pieces[size_t(i)], value)) return false;
    row.setInt(kFields[i], value);
  }
  return true;
}

std::string RowText(DataElemMap& row) {
  std::string text;
  for (const char* field : kFields) text += IntToString(row.getInt(field)) + ";";
  return text;
}

std::string Merge(const std::string& oldText, int row, int time, int hints) {
  std::vector<DataElemMap> rows(kRows);
  // Default row i is "i;;0;0;": the empty piece is dropped, so it parses as Level i, Time 0, Hints
  // 0.
  for (int i = 0; i < kRows; ++i) ParseRow(IntToString(i) + ";;0;0;", rows[size_t(i)]);

  // Lines of any length; a line of 0 or 1 characters is no row.
  for (size_t start = 0; start < oldText.size();) {
    size_t end = oldText.find('\n', start);
    if (end == std::string::npos) end = oldText.size();
    std::string line = oldText.substr(start, end - start);
    start = end + 1;
    // A CR LF line end leaves a CR that would otherwise end the last piece and fail its number
    // parse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() <= 1) continue;
    DataElemMap parsed;
    if (!ParseRow(line, parsed)) continue;
    const int level = parsed.getInt("Level");
    // A Level outside 0..kRows-1 is dropped rather than growing the table.
    if (level >= 0 && level < kRows) rows[size_t(level)] = parsed;
  }

  // An out-of-range row changes no values, but the file is still rewritten from the merged rows.
  if (row >= 0 && row < kRows) {
    rows[size_t(row)].setInt("Time", time);
    rows[size_t(row)].setInt("Hints", hints);
  }
  std::string text = Header() + "\r\n";
  for (DataElemMap& r : rows) text += RowText(r) + "\r\n";
  return text;
}

bool Write(const std::string& path, int row, int time, int hints) {
  std::string oldText;
  Files::ReadWholeFile(path, oldText);  // a missing file starts from the default rows
  if (SaveFile(path, Merge(oldText, row, time, hints))) return true;
  LogError("BonusLevel: the bonus level log " + path + " cannot be written; it stays as it was");
  return false;
}

}  // namespace BonusLog

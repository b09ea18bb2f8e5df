#include "gameinfo/LevelSequence.h"

#include <tinyxml.h>

#include <algorithm>

#include "gameinfo/TextNumbers.h"
#include "kernel/Xml.h"

namespace LevelSequence {

LevelKind NextLevelKind(int level, int completedHiddenObjectLevels) {
  if (level >= kLastLevel) return LevelKind::Epilogue;
  if (IsHiddenObjectDue(level, completedHiddenObjectLevels)) return LevelKind::HiddenObject;
  if (IsDifferencesLevel(level)) return LevelKind::Differences;
  return LevelKind::Match3;
}

int TableRow(int level) {
  if (level < 0) return -1;
  // The last differences level (79) would share the row of level 80, which has none.
  const int row = Match3Index(level);
  return row < kMatch3Levels ? row : -1;
}

int MusicTrackIndex(int level) {
  if (level < 0 || level >= kLastLevel) return -1;
  return level / 5;
}

int EnergyMoveTrackNumber(int level) { return std::clamp(level / kLevelsPerBook + 1, 1, 4); }

}  // namespace LevelSequence

void LevelMap::Clear() { rows_.fill(Row{}); }

void LevelMap::Load(const std::string& fileName) {
  Clear();
  TiXmlDocument document;
  LoadXmlFile(document, fileName);
  const TiXmlElement* root = document.RootElement();
  if (!root) return;
  for (const TiXmlElement* elem = root->FirstChildElement("Level"); elem;
       elem = elem->NextSiblingElement("Level")) {
    const char* number = elem->Attribute("number");
    const char* name = elem->Attribute("levelName");
    if (!number || !name || !TextNumbers::StartsWithNumber(number)) continue;
    int m = TextNumbers::ParseInt(number);
    if (m < 0 || m >= LevelSequence::kMatch3Levels) continue;
    Row row;
    row.name = name;
    for (int k = 0; k < 4; ++k) {
      const char* factor = elem->Attribute(("addBonusK" + TextNumbers::IntToText(k)).c_str());
      row.addBonusK[k] = factor ? TextNumbers::ParseFloat(factor, 1.0f) : 1.0f;
    }
    const char* hintTime = elem->Attribute("maybeMoveHintTime");
    row.maybeMoveHintTime = hintTime ? TextNumbers::ParseFloat(hintTime, 10.0f) : 10.0f;
    rows_[m] = row;
  }
}

const LevelMap::Row& LevelMap::At(int match3Index) const {
  if (match3Index < 0 || match3Index >= LevelSequence::kMatch3Levels) return empty_;
  return rows_[match3Index];
}

std::vector<std::string> LevelMap::Names() const {
  std::vector<std::string> names;
  names.reserve(rows_.size());
  for (const Row& row : rows_) names.push_back(row.name);
  return names;
}

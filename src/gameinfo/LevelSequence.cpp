/*
 * Implements the level arithmetic declared in the header and loads the per-match-3-level table.
 * NextLevelKind decides the kind of level, and CaptionOf turns it into text-resource ids. LevelMap
 * holds 64 rows indexed by match-3 index, and At returns a shared empty row for any index outside
 * that range.
 */
#include "gameinfo/LevelSequence.h"

#include <tinyxml.h>

#include <algorithm>

#include "kernel/Xml.h"

namespace LevelSequence {

LevelKind NextLevelKind(int level, int completedHiddenObjectLevels) {
  // The order of checks matters. The epilogue comes first, and a due hidden-object level wins over
  // the other kinds. For example, level 20 with one completed hidden-object level gives
  // HiddenObject. With two completed, level 20 is not a differences level (20 % 5 is 0), so it
  // gives Match3.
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
  // Gives 0..15 over levels 0..79, one index per kMusicTracks track.
  return level / 5;
}

// For example, level 45 gives 45 / 20 + 1 = 3, and level 80 gives 5, which clamps to 4. Negative
// levels down to -19 divide to 0 and give 1.
int EnergyMoveTrackNumber(int level) { return std::clamp(level / kLevelsPerBook + 1, 1, 4); }

LevelCaption CaptionOf(int level, int completedHiddenObjectLevels) {
  LevelCaption caption;
  if (level >= kLastLevel) {
    caption.epilogue = true;
    return caption;
  }
  // For example, level 7 has match-3 index 6 and is shown as 7.
  caption.shownNumber = ShownNumber(level);
  caption.chapterId = "LevelName" + IntToString(level / 5);
  switch (NextLevelKind(level, completedHiddenObjectLevels)) {
    case LevelKind::HiddenObject:
      caption.kindId = "ISpyLevelName";
      caption.bookId = "BookName" + IntToString(Book(level));
      break;
    case LevelKind::Differences:
      caption.kindId = "DifferencesLevelName";
      break;
    default:
      caption.kindId = "Match3LevelName";
      break;
  }
  return caption;
}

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
    int m = -1;
    Row row;
    if (!ReadIntAttribute(elem, "number", m) || !ReadStringAttribute(elem, "levelName", row.name))
      continue;
    // A number outside 0..63 would index past rows_, so such a row is skipped.
    if (m < 0 || m >= LevelSequence::kMatch3Levels) continue;
    for (int k = 0; k < 4; ++k) {
      // A listed row defaults to factor 1.0 and hint time 10.0, unlike unlisted rows, which keep
      // the zeros from Clear.
      row.addBonusK[k] = 1.0f;
      ReadFloatAttribute(elem, "addBonusK" + IntToString(k), row.addBonusK[k]);
    }
    row.maybeMoveHintTime = 10.0f;
    ReadFloatAttribute(elem, "maybeMoveHintTime", row.maybeMoveHintTime);
    // Assigning over the row means a later element with the same number replaces the earlier one.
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

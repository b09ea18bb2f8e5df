#pragma once
#include <array>
#include <string>
#include <vector>

// The level arithmetic. A player's progress is one number L, 0..80: the book is L / 20,
// every fifth level (L % 5 == 4) is a differences level, the others are match-3 levels
// with the match-3 index L - L / 5 (0..63), shown to the player as that index + 1. The
// book's hidden-object level comes first while that book's is not complete. L == 80: all
// books are done and the epilogue follows.
namespace LevelSequence {

constexpr int kLevelsPerBook = 20;
constexpr int kBooks = 4;
constexpr int kLastLevel = 80;  // the epilogue
constexpr int kMatch3Levels = 64;
constexpr int kMusicTracks = 16;

enum class LevelKind { HiddenObject, Differences, Match3, Epilogue };

inline int Book(int level) { return level / kLevelsPerBook; }
inline bool IsDifferencesLevel(int level) { return level % 5 == 4; }
inline int Match3Index(int level) { return level - level / 5; }
inline int ShownNumber(int level) { return Match3Index(level) + 1; }
inline bool IsHiddenObjectDue(int level, int completedHiddenObjectLevels) {
  // After the last level there is no fifth book whose level could be due.
  return level < kLastLevel && level % kLevelsPerBook == 0 &&
         level / kLevelsPerBook == completedHiddenObjectLevels;
}
LevelKind NextLevelKind(int level, int completedHiddenObjectLevels);

// Row of the per-level tables for level L (a differences level shares the row of L + 1),
// or -1 when L has no row (below 0, the last differences level 79, 80 and above).
int TableRow(int level);
// Music track index of L (five levels per track), or -1 outside 0..79.
int MusicTrackIndex(int level);
// "EnergyMove" track number 1..4 of the book of L (book 4, the epilogue, uses 4).
int EnergyMoveTrackNumber(int level);

// How the screens name level L to the player, as ids of the text resources: the text
// "Epilogue" at 80; otherwise "Level" + " " + the shown number, the chapter title
// "LevelName" + L / 5, and the kind of the next level: "ISpyLevelName" with the book title
// "BookName" + L / 20 when the hidden-object level is due, else "DifferencesLevelName" or
// "Match3LevelName".
struct LevelCaption {
  bool epilogue = false;
  int shownNumber = 0;
  std::string chapterId;
  std::string kindId;
  std::string bookId;  // only with the hidden-object level
};
LevelCaption CaptionOf(int level, int completedHiddenObjectLevels);

}  // namespace LevelSequence

// "LevelMap.xml": per match-3 level its name and tuning values. Rows the file does not list
// keep an empty name, factors 0 and hint time 0.
class LevelMap {
 public:
  struct Row {
    std::string name;
    std::array<float, 4> addBonusK{};
    float maybeMoveHintTime = 0.0f;
  };

  LevelMap() { Clear(); }
  void Clear();
  // Loads the file (errors reported by the XML loader). Rows with a number outside 0..63
  // or without "number" or "levelName" are skipped; a later row of a number wins.
  void Load(const std::string& fileName);

  // Row m, or an empty row outside 0..63.
  const Row& At(int match3Index) const;
  std::vector<std::string> Names() const;

 private:
  std::array<Row, LevelSequence::kMatch3Levels> rows_;
  Row empty_;
};

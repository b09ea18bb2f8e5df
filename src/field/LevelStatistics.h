#pragma once
// The level's statistics in the level run (chains removed, the field's length read off the
// board's distance waves) and the developer's per-player table of all levels; written only
// under the statistics switch.
class GameField;

class LevelStatistics {
 public:
  explicit LevelStatistics(GameField& field) : field(field) {}

  // The statistics of one removed chain of n cells.
  void CountRemovedChain(int cells);
  // Builds the board's distance grids; the longest distance is the field's length.
  void ComputeFieldLength();
  void WriteLevelStatistics();

 private:
  GameField& field;
};

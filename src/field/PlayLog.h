#pragma once
// The developer's play log of a player: per level won, how long the energy front stayed
// near each cell and every bonus used (written only under the statistics switch). Reads
// the board and the level run's bonus log.
#include <cstdint>
#include <string>

class GameField;

class PlayLog {
 public:
  explicit PlayLog(GameField& field) : field(field) {}

  void WriteLevelLog(const std::string& logLevelName);
  // Four upper-case hex digits of a value clamped to 0..FFFF.
  static std::string FormatHex4(int32_t value);

 private:
  GameField& field;
};

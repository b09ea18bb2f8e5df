#pragma once
// The firing of the bonuses: a cell bonus's line of flames, the bomb of a long chain, the
// four panel bonuses with the fairy's demonstration the first time a player uses one, and
// the accent that a resting cell bonus gives off. It reads and writes the board's cells,
// the level run's bonus log and the art's effects, and starts the controllers that play
// them out.
//
// The field's virtual ExplodeBomb, DoLineBonus and Do...Bonus forward here (tests override
// those), so every caller, this class too, goes through the field.
#include <string>

class GameField;
struct Chip;

class FieldBonuses {
 public:
  explicit FieldBonuses(GameField& field) : field(field) {}

  void ExplodeBomb(int column, int row, int radius, bool clearEarth, const std::string& sample,
                   const std::string& effect);
  void DoLineBonus(int column, int row, int kind);
  void DoSpadeBonus(int column, int row);
  void DoBombBonus(int column, int row);
  void DoSwapBonus(int column1, int row1, int column2, int row2);
  void DoReshuffleBonus();
  // A resting cell bonus now and then gives off a sparkle while it is in view; energy
  // flowing through it keeps the no-moves clock at zero.
  void UpdateBonusAccent(Chip& chip, float dt);

 private:
  GameField& field;
};

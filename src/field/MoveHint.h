#pragma once
#include <string>

class GameField;

// The possible-move hint and the reshuffles: when no move is left, and the panel bonus's
// dealing. Reads the chain search's results, the board and the level run; deals the visible
// chips again through reshuffle controllers.
class MoveHint {
 public:
  explicit MoveHint(GameField& field) : field(field) {}

  void UpdateMoveHint(float dt);
  // The no-moves clock: a second without a possible move reshuffles the field.
  void UpdateNoMovesTest(float dt);
  // New kinds for the visible chips until a chain of three exists; false (nothing changed)
  // when 21 deals found none or the level has no chip kinds.
  bool Reshuffle(float delay);
  void ReshuffleNoMoves();
  // "DoBonus4", the field blocked, the visible chips dealt again, and the fairy waving them
  // in; she unblocks the field and leaves with hideMessage.
  void ReshuffleWithFairy(const std::string& hideMessage);
  // The chips' removal counts and the bonus log start over.
  void ResetCellCounters();

 private:
  GameField& field;
};

#pragma once

class GameField;

// The rules of chains, strikes and refills: the search of the chains the visible cells
// allow, the chain in progress let go, a strike on a cell, and a column compacted and
// filled with new chips. It reads the board and the camera and writes the chain in
// progress and the board's cells.
class ChainRules {
 public:
  explicit ChainRules(GameField& field) : field(field) {}

  // Rebuilds `chainColours` and `foundChains` for the visible cells (nothing while the
  // opening flight or a camera move runs).
  void SearchChains();
  // Stops the wobble of the chain's chips (and of the 7 x 7 block round the last one for a
  // chain of four or more) and empties `chain`.
  void ClearChain();
  // One strike on a cell: ice starts breaking, or the earth is hit (lowered by a second
  // strike, never below 1).
  void ClearEarth(int column, int row, float value, bool sound);
  // Compacts a column and fills it up with falling new chips.
  void RefillColumn(int column, bool animate, float startDelay);

 private:
  GameField& field;
};

#pragma once
#include <string>

#include "fieldmodel/FieldTypes.h"

class GameField;
class BotFairy;

// What one played level came to.
struct LevelOutcome {
  bool won = false;
  bool stuck = false;       // neither won nor lost within the time allowed
  float timeLeftShare = 0;  // the last receiver's time left over its timer, at the win
  float seconds = 0;        // simulated seconds from the start to the end
  float timer = 0;          // the receiver's timer (initTime)
  int chains = 0;
  int bonuses = 0;
  float wayLeft = 1;        // the front's receiver distance over the source's, at the end
};

// Plays the player's current level on a field the way a steady player would, at fixed
// time steps: it waits for the field to settle, builds the found chain that clears the
// most earth nearest the energy front (dragged through the field's pointer input), and
// spends a full spade or bomb on the earth nearest the front, a full reshuffle when no
// chain reaches any earth.
class Match3Bot {
 public:
  Match3Bot(GameField& field, BotFairy& fairy);

  static constexpr float kStep = 1.0f / 30.0f;
  // The pause a player takes before the next move once the field has settled.
  static constexpr float kThinkSeconds = 0.6f;

  // Starts the level of the player's current level number and plays it to its end.
  LevelOutcome Play();

 private:
  void Frame();
  bool CanAct() const;
  // One move: a bonus when one is full and has a target, else the best chain.
  void Act();
  bool UseBonus();
  bool MakeBestChain();
  // Earth cells ahead of the energy, weighted by their nearness to the front.
  float EarthWeight(int column, int row) const;
  // The earth cell nearest the front that the spade can dig (or that the bomb should
  // break open); false when none shows.
  bool NearestEarth(CellPos& cell, bool forSpade) const;
  // Pointer input in field screen coordinates (y up); false when the cell is off the view.
  bool ScreenPoint(const CellPos& cell, int& x, int& y) const;
  void Press(int x, int y);
  void Drag(int x, int y);
  void Release(int x, int y);

  GameField& field_;
  BotFairy& fairy_;
  float clock_ = 0;
  float settledFor_ = 0;
  LevelOutcome outcome_;
};

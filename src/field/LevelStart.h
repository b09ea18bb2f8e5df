#pragma once

class GameField;

// The start of a level: the player's level or the next demo level loaded, its chips dealt,
// the receivers' cells and the fine grid prepared, the first level's chain, the per-level
// reset of every part, and the opening's controllers.
class LevelStart {
 public:
  explicit LevelStart(GameField& field) : field(field) {}

  void FillChipsAtRandom();
  void ResetReceiverCells(bool restoring = false);
  void PrepareFirstLevelChain();
  // The player's current level: loaded, dealt, prepared, and its opening started.
  void StartLevel();
  // The next of `levelNames`, dealt and prepared, without title, controllers or messages.
  void StartDemoLevel();
  void RebuildCellTable();
  // The opening flight over the level (MoveFieldOnStart); it ends by starting the energy.
  void StartOpeningFlight();
  // The per-level reset before a level is played: tips, timed events, flags, slots,
  // receivers' timers, the view on the source. The level start marks the level running.
  void PrepareLevel();

 private:
  GameField& field;
};

#pragma once
#include "fieldmodel/FieldRecords.h"

class GameField;
struct Chip;
struct FieldParticle;

// The energy's rules: particles spawned on the sub-grid and spread through open cells,
// cells and receivers filling up, earth opening, the flow's start and a released chain's
// removal. It reads and writes the energy network, the board's cells and receivers, and
// the chain and level run where a chain is removed.
class EnergyFlow {
 public:
  explicit EnergyFlow(GameField& field) : field(field) {}

  // A particle of that energy at the sub-position, or a pending spawn while the pool is full.
  void SpawnEnergy(int subColumn, int subRow, float energy);
  void StepEnergy(float dt);
  // The quadrants and the cell fill up once they reached their counts; true in the frame
  // the cell becomes full (its bonus is then due), which also starts the first receiver's
  // timer.
  bool FillCellEnergy(Chip& chip, float dt);
  // FillCellEnergy for every chip, then the due cell bonuses fire.
  void UpdateEnergyFill(float dt);
  // One earth layer of the cell is gone; the last one opens its slots and lets saturated
  // energy next to it flood in.
  void LowerEarth(int column, int row);
  void BeginEnergy();
  // The player released a chain.
  void RemoveChain(const ChainCells& releasedChain);

  // ParticlePool.cpp
  // Takes the next free slot of the ring for sub-position (i, j); only while fewer than
  // 4000 particles live.
  FieldParticle* SpawnParticle(int subColumn, int subRow);
  // Cells, chips, pool and sub-grid emptied for a new level; blocked slots stay blocked.
  void ResetCellGrid();
  // Seconds each chip stays near the energy front's value (the play log's column).
  void UpdateRemovalCounters(float dt);

 private:
  GameField& field;
};

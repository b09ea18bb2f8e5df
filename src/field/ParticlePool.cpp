// The energy particles that the field spawns on its cells, the cell grid emptied for a new
// level with the pool, and the chips' time near the energy front.
#include <cmath>

#include "field/GameField.h"
#include "platform/Random.h"

namespace {

// -1 or 0: the drawing's jitter of a particle's position.
float PositionJitter() { return -1.0f - static_cast<int>(-1.999f * Random::Next() / 32767.0f); }

}  // namespace

FieldParticle* GameField::SpawnParticle(int subColumn, int subRow) {
  EnsureParticlePool();
  FieldParticle& p = particles[particleOrder[particleCursor]];
  p.energy = 0;
  p.subColumn = subColumn;
  p.subRow = subRow;
  p.saturated = false;
  p.cell = CellAt(subColumn / 10, subRow / 10);
  // Drawn in this order: the two jitters, the rate, the spin phase.
  const float jitterX = PositionJitter();
  const float jitterY = PositionJitter();
  p.x = 4.4f * subColumn + jitterX;
  p.y = 4.4f * subRow + jitterY;
  p.rate = p.baseRate = 0.5f + 1.799f * Random::Next() / 32767.0f;
  particleGrid.SetParticle(subColumn + 1, subRow + 1, p.slot);
  p.phase = Random::Next() * 6.10065e-5f - 1.0f;
  if (p.x > particleMaxX) particleMaxX = p.x;
  p.active = true;
  ++particleCount;
  particleCursor = (particleCursor + 1) % FieldGeometry::kParticleCount;
  return &p;
}

void GameField::ResetCellGrid() {
  ClearField();
  ResetParticles();
  particleGrid.FreeParticles(10 * columnCount + 2, 10 * rowCount + 2);
}

void GameField::UpdateRemovalCounters(float dt) {
  if (!playStarted || levelWon) return;
  const bool frontInGrid = energyFrontColumn >= 0 && energyFrontColumn < FieldGeometry::kGridSlots &&
                           energyFrontRow >= 0 && energyFrontRow < FieldGeometry::kGridSlots;
  if (!frontInGrid) return;
  const float frontValue = cellValues[energyFrontColumn][energyFrontRow];
  for (Chip& chip : chips)
    if (std::fabs(frontValue - cellValues[chip.column][chip.row]) < 4.5f) chip.removalCount += dt;
}

// The energy particles that the field spawns on its cells, the cell grid emptied for a new
// level with the pool, and the chips' time near the energy front.
#include "field/EnergyFlow.h"

#include <cmath>

#include "field/GameField.h"
#include "platform/Random.h"

namespace {

// -1 or 0: the drawing's jitter of a particle's position.
float PositionJitter() { return -1.0f - static_cast<int>(-1.999f * Random::Next() / 32767.0f); }

}  // namespace

FieldParticle* EnergyFlow::SpawnParticle(int subColumn, int subRow) {
  field.EnsureParticlePool();
  FieldParticle& p = field.particles[field.particleOrder[field.particleCursor]];
  p.energy = 0;
  p.subColumn = subColumn;
  p.subRow = subRow;
  p.saturated = false;
  p.cell = field.CellAt(subColumn / 10, subRow / 10);
  // Drawn in this order: the two jitters, the rate, the spin phase.
  const float jitterX = PositionJitter();
  const float jitterY = PositionJitter();
  p.x = 4.4f * subColumn + jitterX;
  p.y = 4.4f * subRow + jitterY;
  p.rate = p.baseRate = 0.5f + 1.799f * Random::Next() / 32767.0f;
  field.particleGrid.SetParticle(subColumn + 1, subRow + 1, p.slot);
  p.phase = Random::Next() * 6.10065e-5f - 1.0f;
  if (p.x > field.particleMaxX) field.particleMaxX = p.x;
  p.active = true;
  ++field.particleCount;
  field.particleCursor = (field.particleCursor + 1) % FieldGeometry::kParticleCount;
  return &p;
}

void EnergyFlow::ResetCellGrid() {
  field.ClearField();
  field.ResetParticles();
  field.particleGrid.FreeParticles(10 * field.columnCount + 2, 10 * field.rowCount + 2);
}

void EnergyFlow::UpdateRemovalCounters(float dt) {
  if (!field.playStarted || field.levelWon) return;
  const int frontColumn = field.energyFrontColumn, frontRow = field.energyFrontRow;
  const bool frontInGrid = frontColumn >= 0 && frontColumn < FieldGeometry::kGridSlots && frontRow >= 0 &&
                           frontRow < FieldGeometry::kGridSlots;
  if (!frontInGrid) return;
  const float frontValue = field.cellValues[frontColumn][frontRow];
  for (Chip& chip : field.chips)
    if (std::fabs(frontValue - field.cellValues[chip.column][chip.row]) < 4.5f) chip.removalCount += dt;
}

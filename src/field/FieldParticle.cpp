/*
 * Frees each unblocked particle cell in the first columns by rows block, both counts clamped to
 * 0..kSide.
 */
#include "field/FieldParticle.h"

#include <algorithm>

void ParticleGrid::FreeParticles(int columns, int rows) {
  columns = std::clamp(columns, 0, kSide);
  rows = std::clamp(rows, 0, kSide);
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j)
      if (!IsBlocked(i, j)) SetFree(i, j);
}

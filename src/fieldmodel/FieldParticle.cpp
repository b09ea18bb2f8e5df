/*
 * Owns the sub-grid's slot codes as one calloc'd block, so every slot starts at kFree (0), and
 * offers bulk passes that block or free a clamped rectangle of raw indices.
 */
#include "fieldmodel/FieldParticle.h"

#include <algorithm>
#include <cstdlib>
#include <new>

ParticleGrid::Codes ParticleGrid::ZeroedCodes() {
  const size_t slots = static_cast<size_t>(kSide) * kSide;
  auto* codes = static_cast<uint32_t*>(std::calloc(slots, sizeof(uint32_t)));
  if (!codes) throw std::bad_alloc();
  return Codes(codes);
}

void ParticleGrid::FreeCodes::operator()(uint32_t* codes) const { std::free(codes); }

// Reassigning drops the old block through FreeCodes and leaves every slot zeroed.
void ParticleGrid::Clear() { codes_ = ZeroedCodes(); }

void ParticleGrid::BlockAll(int columns, int rows) {
  // Clamping makes negative sizes a no-op and caps larger ones at kSide.
  columns = std::clamp(columns, 0, kSide);
  rows = std::clamp(rows, 0, kSide);
  // A column's slots lie side by side: one fill each, not a bounds check per slot.
  for (int i = 0; i < columns; ++i) std::fill_n(&codes_[Index(i, 0)], rows, kBlocked);
}

void ParticleGrid::FreeParticles(int columns, int rows) {
  columns = std::clamp(columns, 0, kSide);
  rows = std::clamp(rows, 0, kSide);
  for (int i = 0; i < columns; ++i) {
    uint32_t* column = &codes_[Index(i, 0)];
    for (int j = 0; j < rows; ++j)
      if (column[j] != kBlocked) column[j] = kFree;
  }
}

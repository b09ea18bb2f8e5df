#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "fieldmodel/FieldTypes.h"

struct Chip;

// One energy particle on the sub-grid of tenths of a cell. Fields in saved-game order.
struct FieldParticle {
  float energy = 0;    // 0..1000
  float rate = 0;      // share taken from neighbours
  float baseRate = 0;  // the spawn value of rate
  float phase = 0;     // drawing spin, -1..0.999
  bool saturated = false;
  int32_t subColumn = 0, subRow = 0;
  float x = 0, y = 0;  // drawing position in field pixels
  float spare = 0;
  Chip* cell = nullptr;  // the cell that holds the particle
  int32_t slot = 0;      // index in the pool
  bool active = false;
};

// The 2002 x 2002 sub-grid, [subColumn + 1][subRow + 1], as 32-bit slot codes: free,
// blocked (the field's one particle outside the pool), or a pool index. Half the memory of
// a pointer grid and nothing to relink when a saved game restores the pool.
class ParticleGrid {
 public:
  static constexpr uint32_t kFree = 0;
  static constexpr uint32_t kBlocked = 1;
  static constexpr int kSide = FieldGeometry::kParticleSlots;

  // A slot beyond the grid reads as blocked: the energy never leaves the grid, whatever the
  // level left open at its edge.
  static bool Inside(int i, int j) { return i >= 0 && j >= 0 && i < kSide && j < kSide; }
  uint32_t Code(int i, int j) const { return Inside(i, j) ? codes_[Index(i, j)] : kBlocked; }
  bool IsFree(int i, int j) const { return Code(i, j) == kFree; }
  bool IsBlocked(int i, int j) const { return Code(i, j) == kBlocked; }
  // -1 when the slot holds no pool particle.
  int ParticleIndex(int i, int j) const {
    const uint32_t code = Code(i, j);
    return code >= kFirstParticle ? static_cast<int>(code - kFirstParticle) : -1;
  }
  void SetFree(int i, int j) {
    if (Inside(i, j)) codes_[Index(i, j)] = kFree;
  }
  void SetBlocked(int i, int j) {
    if (Inside(i, j)) codes_[Index(i, j)] = kBlocked;
  }
  void SetParticle(int i, int j, int index) {
    if (Inside(i, j)) codes_[Index(i, j)] = kFirstParticle + static_cast<uint32_t>(index);
  }
  // Blocks every slot of the raw index block [0, columns) x [0, rows).
  void BlockAll(int columns, int rows);
  void Clear();
  // Frees every slot of the raw index block [0, columns) x [0, rows) that is not blocked.
  void FreeParticles(int columns, int rows);

 private:
  static constexpr uint32_t kFirstParticle = 2;
  static size_t Index(int i, int j) { return static_cast<size_t>(i) * kSide + j; }
  struct FreeCodes {
    void operator()(uint32_t* codes) const;
  };
  using Codes = std::unique_ptr<uint32_t[], FreeCodes>;
  // 16 MB of zeroed slots from the system: a page costs memory only once a level writes a
  // slot in it, so a small level (or a field never played) holds next to nothing.
  static Codes ZeroedCodes();

  Codes codes_ = ZeroedCodes();
};

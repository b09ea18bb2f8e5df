#pragma once
#include <array>
#include <cstdint>

// Sizes and small value types shared by every part of the match-3 field.
namespace FieldGeometry {

constexpr int kCellSize = 44;        // pixels per cell side
constexpr int kMaxCells = 200;       // cells per side of the largest level
constexpr int kGridSlots = 202;      // per-cell grids carry a one-slot border
constexpr int kSubCells = 10;        // energy sub-positions per cell side
constexpr int kParticleSlots = 2002; // sub-grid with its border
constexpr int kParticleCount = 4000;
constexpr int kChipKinds = 32;       // colour kinds 0..31
constexpr int kRubbishKind = 32;
constexpr int kNoKind = -1;
constexpr int kStyleCount = 16;
constexpr int kChainColourStride = 50;

}  // namespace FieldGeometry

// A cell by column and row (0-based, rows upward): chain entries, timed events, demo steps.
struct CellPos {
  int32_t column = 0;
  int32_t row = 0;

  CellPos() = default;
  CellPos(int32_t c, int32_t r) : column(c), row(r) {}
  bool operator==(const CellPos& o) const { return column == o.column && row == o.row; }
  bool operator!=(const CellPos& o) const { return !(*this == o); }
};

// A 202 x 202 grid indexed [column][row]. The per-cell grids index it [column + 1][row + 1]
// so that every neighbour of a level cell has a slot; the distance grids use [column][row].
template <class T>
using SlotGrid = std::array<std::array<T, FieldGeometry::kGridSlots>, FieldGeometry::kGridSlots>;

template <class T>
void FillGrid(SlotGrid<T>& grid, const T& value) {
  for (auto& column : grid) column.fill(value);
}

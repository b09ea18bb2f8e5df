#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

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
// Its slots are made by the first writable access (a level being loaded): a field that is
// built with the screens but not played holds one column, and reads through a const grid
// see every slot at the fill value until then.
template <class T>
class SlotGrid {
 public:
  using Column = std::array<T, FieldGeometry::kGridSlots>;

  SlotGrid() { blank_.fill(T{}); }
  SlotGrid(const SlotGrid&) = delete;
  SlotGrid& operator=(const SlotGrid&) = delete;

  Column& operator[](size_t column) { return Slots()[column]; }
  const Column& operator[](size_t column) const { return slots_ ? (*slots_)[column] : blank_; }
  // Every slot at value; a grid without slots only takes the value for its reads.
  void Fill(const T& value) {
    blank_.fill(value);
    if (slots_)
      for (Column& column : *slots_) column = blank_;
  }
  bool HasSlots() const { return slots_ != nullptr; }
  bool operator==(const SlotGrid& other) const {
    for (size_t c = 0; c < FieldGeometry::kGridSlots; ++c)
      if ((*this)[c] != other[c]) return false;
    return true;
  }

 private:
  using Columns = std::array<Column, FieldGeometry::kGridSlots>;
  Columns& Slots() {
    if (!slots_) {
      slots_ = std::make_unique<Columns>();
      for (Column& column : *slots_) column = blank_;
    }
    return *slots_;
  }

  Column blank_;
  std::unique_ptr<Columns> slots_;
};

template <class T>
void FillGrid(SlotGrid<T>& grid, const T& value) {
  grid.Fill(value);
}

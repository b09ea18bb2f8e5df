#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fieldmodel/Chip.h"
#include "fieldmodel/EnergyReceiver.h"
#include "fieldmodel/FieldRecords.h"
#include "fieldmodel/FieldTypes.h"

// The board of a level: its grids of cells, the chip records they point into, the
// receivers, the energy source, the used area, the "scope.xml" tables, the chip set and the
// distance grids.
struct FieldBoard {
  FieldBoard() = default;
  FieldBoard(const FieldBoard&) = delete;
  FieldBoard& operator=(const FieldBoard&) = delete;

  // The chip record of a cell, `noCell` outside the grid.
  Chip* CellAt(int column, int row) const;
  bool HasCell(int column, int row) const { return CellAt(column, row) != noCell; }
  // An existing cell that can hold a colour (Chip::IsPlain).
  bool IsPlainCell(const Chip* cell) const { return cell != noCell && cell->IsPlain(); }
  bool IsPlayableCell(int column, int row, bool stonesAllowed, bool rubbishAllowed) const;
  // `cellValues` of a cell; -1 outside the grid.
  float CellValue(int column, int row) const;
  // Whether the cell at pattern offset index (0..10) of (column, row), turned by rotation
  // quarter turns, exists; false when the slot lies outside the grid bounds.
  bool HasPatternCell(int column, int row, int index, int rotation) const;
  // No cell along count cells from (column, row) in steps of (dx, dy), and none enclosing a
  // gap there; a run beside the last receiver is never empty.
  bool IsEmptyRun(int column, int row, int dx, int dy, int count) const;
  void ComputeUsedArea();
  // The distance waves from the first receiver over the cells (`cellValues`) and over the
  // present slots (`distanceMap`); each answers the cells it reached.
  int BuildCellValueMap();
  int BuildDistanceMap();
  // The receivers go, their running effects finished first.
  void ClearReceivers();
  // A kind of the level's chip set (one draw of the generator); -1 when the level has none.
  int RandomChipKind() const;
  // The one way to replace the cell records: every holder of a pointer into `chips` lets go
  // first (the cell table and the receivers' cells here, the other parts' holders through
  // ForgetChips), so none is left pointing at a dead record.
  void ReplaceChips(std::vector<Chip> next);
  // Destroys every chip and points every slot of `cells` at `noCell`.
  void ClearField() { ReplaceChips({}); }
  // The "scope.xml" situations into the scope tables (reset values where the file is
  // missing or a situation does not read).
  void ReadScopeFile(const std::string& fileName);

  // Grid bounds: one more than the columns and rows in use.
  int32_t columnCount = 0;
  int32_t rowCount = 0;
  // The level's chip kinds.
  int32_t chipSetCount = 0;
  std::array<int32_t, FieldGeometry::kChipKinds> chipSet{};
  // The cell records, in level-file order, and the copy kept at level start.
  // `cells` points into `chips`: every path that empties or refills `chips` first points
  // the grid back at `noCell`.
  std::vector<Chip> chips;
  std::vector<Chip> levelStartChips;
  // The sentinel that every slot without a cell holds (`wall` 0, `noColour` set); it exists
  // before any grid is filled, so a slot is never null. Compare slots with `noCell`.
  Chip noCellRecord;
  Chip* const noCell = &noCellRecord;
  // `cells`, `cellPresent` by [column + 1][row + 1]; the distance grids by [column][row];
  // `distanceQueue` is the distance waves' work list.
  SlotGrid<Chip*> cells{};
  SlotGrid<uint8_t> cellPresent{};
  SlotGrid<float> cellValues{};
  SlotGrid<float> distanceMap{};
  std::vector<CellPos> distanceQueue;
  // The receivers, and the energy source.
  std::vector<EnergyReceiver> receivers;
  // The last receiver's share of its time, 0..1; 0 without a timed receiver.
  float ShownTubeFraction() const;
  int32_t energySourceColumn = 0;
  int32_t energySourceRow = 0;
  // The "scope.xml" situations by code: element ids, quarter turns allowed, mask.
  std::array<std::vector<int32_t>, 1024> scopeCases;
  std::array<bool, 1024> scopeCanRotate{};
  std::array<int32_t, 1024> scopeMasks{};
  // Rubbish per column.
  std::array<int32_t, FieldGeometry::kMaxCells> columnRubbishMax{};
  std::array<int32_t, FieldGeometry::kMaxCells> columnRubbishCount{};
  // Bounding box of the non-empty columns and rows; right and top exclusive.
  int32_t usedLeft = 0, usedRight = 0, usedBottom = 0, usedTop = 0;
  // The level file's check points.
  std::vector<CheckPoint> checkPoints;
  // Chip generation (LevelStart.cpp); calls of RebuildCellTable.
  GenerationTable generationTable;
  int32_t cellTableRebuilds = 0;

 protected:
  ~FieldBoard() = default;
  // The holders of chip pointers outside the board let go of them (ReplaceChips).
  virtual void ForgetChips() {}
};

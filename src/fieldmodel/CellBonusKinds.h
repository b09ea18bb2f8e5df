// The kinds of cell bonus in one table: the letter a level's Line gives one, the sound and
// the flames it fires when the energy fills its cell, and the tiles of its icon. The level
// file, the saved game's checks, the firing and both icon drawers read this table, so a new
// kind is one row here plus its tiles on "#SquareExterns". Plain data with no include of
// the field or its drawing, so that both may include it.
#pragma once
#include <cstdint>
#include <initializer_list>

// A chip's `bonusKind` is the row's index (-1 none); saved games and level files hold it.
enum class CellBonus : int32_t { Burst, Horizontal, Cross, Vertical, Up, Right, Left, Down };

// One 44-pixel tile of "#SquareExterns" at a direction from the cell's centre.
struct CellBonusTile {
  int dx = 0, dy = 0;
  int tile = 0;
};

// A short list of tiles, in the order they are used.
struct CellBonusTiles {
  static constexpr int kCapacity = 8;
  CellBonusTile items[kCapacity] = {};
  int count = 0;
  constexpr const CellBonusTile* begin() const { return items; }
  constexpr const CellBonusTile* end() const { return items + count; }
};

constexpr CellBonusTiles TileList(std::initializer_list<CellBonusTile> tiles) {
  CellBonusTiles list;
  for (const CellBonusTile& t : tiles) list.items[list.count++] = t;
  return list;
}

struct CellBonusKind {
  CellBonus kind;
  char letter;             // in a level's Line
  const char* sample;      // sounds as it fires
  int sourceTileA, sourceTileB;  // drawn over the cell as it fires
  // One flame each, started in this order (each start draws a random number).
  CellBonusTiles flames;
  bool refillsOwnColumn;   // a chip falls into the emptied cell at once
  // The icon: the base tile, the satellites pushed out from the centre by at least
  // `iconSpread` pixels (more while charging and with the clock), the cap on top.
  int iconBase, iconCap;
  float iconSpread;
  CellBonusTiles iconSatellites;
  const char* tip;         // the fairy's tip that points one out, or nullptr for none
};

inline constexpr CellBonusKind kCellBonusKinds[] = {
    {CellBonus::Burst, 'B', "CrossBonus", 25, 26,
     TileList({{0, 1, 27}, {1, 1, 28}, {1, 0, 29}, {1, -1, 30}, {0, -1, 31}, {-1, -1, 32}, {-1, 0, 33}, {-1, 1, 34}}),
     true, 25, 26, 17.0f,
     TileList({{0, 1, 27}, {1, 1, 28}, {1, 0, 29}, {1, -1, 30}, {0, -1, 31}, {-1, -1, 32}, {-1, 0, 33}, {-1, 1, 34}}),
     nullptr},
    {CellBonus::Horizontal, 'H', "LineBonus", 15, 20, TileList({{-1, 0, 9}, {1, 0, 8}}), true, 15, 16, 13.0f,
     TileList({{1, 0, 17}, {-1, 0, 18}}), nullptr},
    {CellBonus::Cross, 'C', "CrossBonus", 5, 6, TileList({{-1, 0, 9}, {1, 0, 8}, {0, 1, 7}, {0, -1, 10}}), true, 5, 6,
     13.0f, TileList({{0, 1, 7}, {1, 0, 8}, {-1, 0, 9}, {0, -1, 10}}), "THIS_IS_BONUS3"},
    {CellBonus::Vertical, 'V', "LineBonus", 20, 21, TileList({{0, 1, 7}, {0, -1, 10}}), false, 20, 21, 13.0f,
     TileList({{0, 1, 22}, {0, -1, 23}}), nullptr},
    {CellBonus::Up, 'U', "CrossBonus", 5, 6, TileList({{0, 1, 7}}), false, 15, 16, 13.0f, TileList({{0, 1, 7}}),
     "THIS_IS_BONUS1"},
    {CellBonus::Right, 'R', "CrossBonus", 5, 6, TileList({{1, 0, 8}}), true, 15, 16, 13.0f, TileList({{1, 0, 8}}),
     "THIS_IS_BONUS1"},
    {CellBonus::Left, 'L', "CrossBonus", 5, 6, TileList({{-1, 0, 9}}), true, 15, 16, 13.0f, TileList({{-1, 0, 9}}),
     "THIS_IS_BONUS1"},
    {CellBonus::Down, 'D', "CrossBonus", 5, 6, TileList({{0, -1, 10}}), false, 15, 16, 13.0f, TileList({{0, -1, 10}}),
     "THIS_IS_BONUS1"},
};

inline constexpr int kCellBonusKindCount = static_cast<int>(sizeof(kCellBonusKinds) / sizeof(kCellBonusKinds[0]));

// The row of a chip's `bonusKind`, or nullptr for none or one past the table.
constexpr const CellBonusKind* FindCellBonusKind(int kind) {
  return kind >= 0 && kind < kCellBonusKindCount ? &kCellBonusKinds[kind] : nullptr;
}

// The kind a level's Line letter makes, or -1.
constexpr int CellBonusKindOfLetter(char letter) {
  for (int kind = 0; kind < kCellBonusKindCount; ++kind)
    if (kCellBonusKinds[kind].letter == letter) return kind;
  return -1;
}

namespace cell_bonus_detail {
constexpr bool RowsInKindOrderWithDistinctLetters() {
  for (int kind = 0; kind < kCellBonusKindCount; ++kind)
    if (static_cast<int>(kCellBonusKinds[kind].kind) != kind || CellBonusKindOfLetter(kCellBonusKinds[kind].letter) != kind)
      return false;
  return true;
}
}  // namespace cell_bonus_detail
static_assert(cell_bonus_detail::RowsInKindOrderWithDistinctLetters(),
              "a row's place is its kind's number, and each kind has its own letter");

// The rules of chains: the visible chips' colours for the search of every chain the player
// could select, clearing the chain in progress, a strike on a cell, and compacting and
// refilling a column.
#include "field/ChainRules.h"

#include <algorithm>

#include "field/GameField.h"
#include "fieldview/FieldSound.h"
#include "platform/Random.h"

using FieldGeometry::kCellSize;
using FieldGeometry::kChainColourStride;

namespace {

float Rand() { return static_cast<float>(Random::Next()); }

}  // namespace

// ---- The chain search ----

void ChainRules::SearchChains() {
  if (field.startMoveRunning || field.cameraMoving) return;
  field.chainsSearched = true;
  field.foundChains.clear();
  int x0 = 0, y0 = 0, w = 0, h = 0;
  field.view.GetVisibleCellRect(x0, y0, w, h);
  // The grid has room for 48 x 48 cells inside its border.
  w = std::clamp(w, 0, kChainColourStride - 2);
  h = std::clamp(h, 0, kChainColourStride - 2);
  field.chainColours.fill(-1);
  for (int i = 1; i <= w; ++i)
    for (int j = 1; j <= h; ++j) {
      const Chip* cell = field.CellAt(x0 + i - 1, y0 + j - 1);
      if (cell == field.noCell || cell->noColour || cell->stone || cell->bonusKind >= 0) continue;
      if (!cell->HoldsColour()) continue;
      field.chainColours[static_cast<size_t>(i * kChainColourStride + j)] = cell->kind;
    }
  field.FindChains(x0, y0, w, h);
}

// ---- The chain in progress ----

void ChainRules::ClearChain() {
  field.maybeMoveTimer = 0.0f;
  auto stopWobble = [this](int column, int row) {
    Chip* cell = field.CellAt(column, row);
    if (cell != field.noCell) cell->wobble = {0.0f, 0.0f};
  };
  const ChainCells& chain = field.chain;
  if (chain.size() >= 4) {
    const CellPos last = chain.back();
    for (int c = last.column - 3; c <= last.column + 3; ++c)
      for (int r = last.row - 3; r <= last.row + 3; ++r)
        if (c >= 0 && r >= 0 && c < field.columnCount && r < field.rowCount) stopWobble(c, r);
  }
  for (const CellPos& entry : chain) stopWobble(entry.column, entry.row);
  field.chain.clear();
}

// ---- A strike ----

void ChainRules::ClearEarth(int column, int row, float value, bool sound) {
  Chip* cell = field.CellAt(column, row);
  if (cell == field.noCell || cell->stone) return;
  if (!cell->noColour && cell->ice > 0 && !cell->iceBreaking) {
    cell->iceTime = 0.0f;
    cell->iceDone = false;
    cell->iceBreaking = true;
    return;
  }
  if (cell->wall <= 0) return;
  if (field.strikeSoundTimer > 0.1f) {
    if (sound) FieldSound::Play("ClearEarth");
    field.strikeSoundTimer = 0.0f;
  }
  if (cell->hit && cell->wall > 1) cell->wall -= 1;
  cell->hit = true;
  cell->hitValue = value;
  cell->hitDone = false;
}

// ---- Compacting and refilling a column ----

namespace {

// The refill of one column: the write position, the growing start delay and the making
// of new chips.
class ColumnRefill {
 public:
  ColumnRefill(GameField& field, int column, bool animate, float startDelay)
      : field_(field), column_(column), animate_(animate), startDelay_(startDelay) {}

  void Run() {
    // The bottom's blocked cells (a column without a cell ends here).
    int w = 0;
    while (Blocked(w))
      if (++w >= 199) return;
    for (int r = w; r < field_.rowCount; ++r) {
      Chip& cell = *field_.CellAt(column_, r);
      if (Blocked(r)) {
        // A barrier: the slots below it take new chips that fall from it.
        const float height = static_cast<float>((r - w) * kCellSize);
        while (w < r) {
          MakeChip(*field_.CellAt(column_, w), height);
          startDelay_ += Rand() * 3.0213325e-6f;
          w = NextOpen(w + 1);
        }
      } else if (cell.kind != FieldGeometry::kNoKind || cell.stone) {
        if (w < r) {
          if (cell.ice < 1 && !cell.stone) {
            MoveDown(cell, *field_.CellAt(column_, w), static_cast<float>((r - w) * kCellSize));
            startDelay_ += Rand() * 3.0213325e-6f;
          } else {
            // A fixed cell: new chips come out from under it.
            for (int s = w; s < r; ++s)
              MakeChip(*field_.CellAt(column_, s), static_cast<float>((r - s) * kCellSize));
            w = r;
          }
        }
        w = NextOpen(w + 1);
      }
    }
  }

 private:
  bool Blocked(int row) const { return field_.CellAt(column_, row)->noColour; }
  int NextOpen(int row) const {
    while (row < field_.rowCount && Blocked(row)) ++row;
    return row;
  }

  int DrawKind() {
    const int n = field_.chipSetCount;
    const int q = static_cast<int>(Rand() / 32767.0f * (static_cast<float>(n) + 1.0f - 0.001f));
    int32_t& rubbish = field_.columnRubbishCount[static_cast<size_t>(column_)];
    if (q == 0 && rubbish < field_.columnRubbishMax[static_cast<size_t>(column_)]) {
      ++rubbish;
      return FieldGeometry::kRubbishKind;
    }
    const int k = static_cast<int>(Rand() / 32767.0f * (static_cast<float>(n) - 0.001f));
    return n > 0 ? field_.chipSet[static_cast<size_t>(std::clamp(k, 0, n - 1))] : FieldGeometry::kNoKind;
  }

  void MakeChip(Chip& chip, float height) {
    chip.wobble = {0.0f, 0.0f};
    chip.kind = DrawKind();
    chip.UpdateUV();
    chip.alpha = 0.0f;
    chip.drawAlpha = 0;
    chip.drawValue = 255;
    chip.ice = 0;
    chip.offset.y += height;
    chip.StartFall(animate_ ? startDelay_ : 0.0f);
  }

  // The chip of `from` moves down into `to`; `from` is left empty for a later chip.
  void MoveDown(Chip& from, Chip& to, float distance) {
    to.kind = from.kind;
    to.ice = from.ice;
    to.UpdateUV();
    to.offset.y += from.offset.y + distance;
    to.StartFall(from.falling ? from.fallStart : startDelay_);
    from.kind = FieldGeometry::kNoKind;
    from.offset.y = 0.0f;
    from.falling = false;
  }

  GameField& field_;
  int column_;
  bool animate_;
  float startDelay_;
};

}  // namespace

void ChainRules::RefillColumn(int column, bool animate, float startDelay) {
  if (column < 0 || column >= FieldGeometry::kMaxCells) return;
  ColumnRefill(field, column, animate, startDelay).Run();
}


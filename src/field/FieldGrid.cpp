// The grid's record helpers: pattern cells, the used area, clearing and blocking the field,
// and the curve parameter search of the guide.
#include <cmath>

#include "field/GameField.h"
#include "kernel/Input.h"

namespace {

// Offsets (dx, dy) of the eleven pattern positions, unturned.
constexpr int kPatternDx[11] = {0, 1, -1, 0, 0, 1, -1, 1, -1, -2, -2};
constexpr int kPatternDy[11] = {0, 0, 0, 1, -1, 1, 1, -1, -1, 1, -1};

}  // namespace

bool GameField::HasPatternCell(int column, int row, int index, int rotation) const {
  if (index < 0 || index > 10) return false;
  const int dx = kPatternDx[index], dy = kPatternDy[index];
  int tx = dx, ty = dy;
  switch (rotation & 3) {
    case 1: tx = -dy; ty = dx; break;
    case 2: tx = -dx; ty = -dy; break;
    case 3: tx = dy; ty = -dx; break;
    default: break;
  }
  const int i = column + 1 + tx, j = row + 1 + ty;
  if (i < 0 || i > columnCount || j < 0 || j > rowCount) return false;
  if (i >= FieldGeometry::kGridSlots || j >= FieldGeometry::kGridSlots) return false;
  return cells[i][j] != noCell;
}

void GameField::ComputeUsedArea() {
  usedLeft = 0;
  while (usedLeft < columnCount && IsEmptyRun(usedLeft, 0, 0, 1, rowCount)) ++usedLeft;
  usedRight = columnCount - 1;
  while (usedRight >= 0 && IsEmptyRun(usedRight, 0, 0, 1, rowCount)) --usedRight;
  ++usedRight;
  usedTop = rowCount - 1;
  while (usedTop >= 0 && IsEmptyRun(0, usedTop, 1, 0, columnCount)) --usedTop;
  ++usedTop;
  usedBottom = 0;
  while (usedBottom < rowCount && IsEmptyRun(0, usedBottom, 1, 0, columnCount)) ++usedBottom;
}

void GameField::ClearField() {
  // Everything that points into `chips` lets go before the records die.
  chain.clear();
  for (EnergyReceiver& receiver : receivers) receiver.cells.clear();
  for (FieldParticle& particle : particles) particle.cell = nullptr;
  FillGrid<Chip*>(cells, noCell);
  chips.clear();
}

void GameField::BlockField() {
  if (chainInProgress) {
    const Point pointer(Mouse().x, 600 - Mouse().y);
    chain.clear();
    MouseUp(pointer);
    chainInProgress = false;  // an empty chain removes nothing, whatever the release did
    MouseMove(pointer);       // the hover marks follow the blocked state
  }
  ++blockCount;
}

float FindSplineParameter(const SplinePath<float>& path, float target) {
  const auto& keys = path.Keys();
  if (keys.empty()) return 0.0f;
  const int n = static_cast<int>(keys.size()) - 1;
  // The path's value at t, its n segments equally long, tangents not scaled.
  auto value = [&](float t) {
    const int i = static_cast<int>(static_cast<float>(n) * t);
    if (i >= n || i < 0) return keys.back().value;
    const float s = static_cast<float>(n) * (t - static_cast<float>(i) / static_cast<float>(n));
    return HermiteValue(keys[i].value, keys[i + 1].value, keys[i].gradient, keys[i + 1].gradient, s);
  };
  float lo = 0.0f, hi = 1.0f;
  for (int pass = 1; pass <= 16; ++pass) {
    const float mid = (lo + hi) / 2.0f;
    const float d = value(mid) - target;
    const float e = value(hi) - target;
    if ((d < 0.0f) != (e < 0.0f))
      lo = mid;
    else
      hi = mid;
    if (pass < 16 && std::fabs(d) < 1.0f) return mid;
  }
  return (lo + hi) / 2.0f;
}

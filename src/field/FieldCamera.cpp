// The fitting of a proposed view position so that it shows as little empty margin as it
// can, and the smoothing of the camera target while the play runs.
#include <cmath>
#include <vector>

#include "field/GameField.h"

using FieldGeometry::kCellSize;
using FieldGeometry::kMaxCells;

namespace {

// A view left of or below the field's origin (a narrow level centred in the view) starts in
// a negative cell: round down, not toward zero.
int FloorCell(int pixels) { return pixels >= 0 ? pixels / kCellSize : -((-pixels + kCellSize - 1) / kCellSize); }

}  // namespace

bool GameField::FitCameraTarget(float& x, float& y) const {
  const float x0 = x, y0 = y;
  if (levelCompleted && !receivers.empty()) {
    const EnergyReceiver& r = receivers.back();
    x = static_cast<float>(r.column * kCellSize - FieldView::fieldViewWidth / 2 + 66);
    y = static_cast<float>(r.row * kCellSize - FieldView::fieldViewHeight / 2 + 66);
  } else {
    for (int pass = 0; pass < 2; ++pass) {
      const int X = static_cast<int>(x), Y = static_cast<int>(y);
      const int c0 = FloorCell(X), r0 = FloorCell(Y);
      const int n = FieldView::fieldViewWidth / kCellSize + 2;
      const int m = FieldView::fieldViewHeight / kCellSize + 2;

      int left = 0;
      for (int c = c0, shown = (c0 + 1) * kCellSize - X; c < kMaxCells && IsEmptyRun(c, r0, 0, 1, m);
           ++c, shown = kCellSize)
        left += shown;
      int right = 0;
      const int c1 = FloorCell(static_cast<int>(x + FieldView::fieldViewWidth - 1));
      for (int c = c1, shown = static_cast<int>(x + FieldView::fieldViewWidth) - kCellSize * c1;
           c >= 0 && IsEmptyRun(c, r0, 0, 1, m); --c, shown = kCellSize)
        right += shown;
      int bottom = 0;
      for (int r = r0, shown = r0 * kCellSize - Y + kCellSize; r < kMaxCells && IsEmptyRun(c0, r, 1, 0, n);
           ++r, shown = kCellSize)
        bottom += shown;
      int top = 0;
      const int r1 = FloorCell(static_cast<int>(y + FieldView::fieldViewHeight - 1));
      for (int r = r1, shown = static_cast<int>(y + FieldView::fieldViewHeight) - kCellSize * r1;
           r > 0 && IsEmptyRun(c0, r, 1, 0, n); --r, shown = kCellSize)
        top += shown;

      if (left > 0)
        x = right > 0 ? x - static_cast<float>((right - left) / 2) : x + static_cast<float>(left - 22);
      else if (right > 0)
        x = x - static_cast<float>(right) + 30.0f;
      if (bottom > 0)
        y = top > 0 ? y - static_cast<float>((top - bottom) / 2) : y + static_cast<float>(bottom - 44);
      else if (top > 0)
        y = y - static_cast<float>(top) + 22.0f;
    }
  }
  return std::fabs(x - x0) > 2.0f || std::fabs(y - y0) > 2.0f;
}

void GameField::SmoothCamera(float dt) { SmoothTarget(dt, playStarted && !levelWon); }

// A level no wider (no higher) than the view stays centred in it.
void GameField::SetScrollX(float x) {
  if ((usedRight - usedLeft) * kCellSize > FieldView::fieldViewWidth) {
    scrollX = x;
    return;
  }
  scrollX = static_cast<float>(usedLeft * kCellSize -
                               ((usedLeft - usedRight) * kCellSize / 2 + FieldView::fieldViewWidth / 2));
}

void GameField::SetScrollY(float y) {
  if ((usedTop - usedBottom) * kCellSize > FieldView::fieldViewHeight) {
    scrollY = y;
    return;
  }
  scrollY = static_cast<float>(usedBottom * kCellSize -
                               ((usedBottom - usedTop) * kCellSize / 2 + FieldView::fieldViewHeight / 2));
}

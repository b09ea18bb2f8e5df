// The view of the field: which cells show, the cell under a screen point, texture
// rectangles of atlas tiles and receivers, and the style's caustic frames let go.
#include <algorithm>
#include <cmath>

#include "field/GameField.h"

using FieldGeometry::kCellSize;

void GameField::GetVisibleCellRange(int& firstColumn, int& firstRow, int& columnSpan,
                                    int& rowSpan) const {
  firstColumn = std::max(1, static_cast<int>(scrollX) / kCellSize + 1);
  firstRow = std::max(1, static_cast<int>(scrollY) / kCellSize + 1);
  columnSpan = std::min((fieldViewWidth + 43) / kCellSize + 1, columnCount + 1);
  rowSpan = std::min((fieldViewHeight + 43) / kCellSize + 1, rowCount + 1);
}

void GameField::GetVisibleCellRect(int& c0, int& r0, int& nc, int& nr) const {
  c0 = static_cast<int>(scrollX * 0.022727273f);
  r0 = static_cast<int>(scrollY * 0.022727273f);
  nc = fieldViewWidth / kCellSize + 1;
  nr = fieldViewHeight / kCellSize + 1;
  if (c0 < 0) {
    nc += c0;
    c0 = 0;
  }
  if (r0 < 0) {
    nr += r0;
    r0 = 0;
  }
  nc = std::max(nc, 0);
  nr = std::max(nr, 0);
  // A left column showing 8 pixels or less does not count, nor does such a right column.
  if (scrollX - static_cast<float>(kCellSize * c0) > 8.0f) c0 += 1;
  while ((c0 + nc) * kCellSize - (static_cast<int>(scrollX) + fieldViewWidth) > 8) nc -= 1;
  r0 += 1;
  nr -= 1;
  if (static_cast<float>(kCellSize * r0) - scrollY < 22.0f) r0 += 1;
  while ((r0 + nr) * kCellSize - (static_cast<int>(scrollY) + fieldViewHeight) > 8) nr -= 1;
  nc = std::max(std::min(nc, columnCount), 0);
  nr = std::max(std::min(nr, rowCount), 0);
}

int GameField::ScreenToCell(const Point& p, int& column, int& row) const {
  column = (static_cast<int>(scrollX) + p.x - fieldViewX) / kCellSize;
  row = (static_cast<int>(scrollY) + p.y - fieldViewY) / kCellSize;
  return row;
}

void GameField::GetTileUV(const Texture2D& texture, int n, float& uLeft, float& uRight,
                          float& vBottom, float& vTop, int margin) {
  uLeft = uRight = vBottom = vTop = 0.0f;
  if (texture.paddedWidth <= 0 || texture.paddedHeight <= 0) return;
  const int perRow = std::max(1, texture.imageWidth / kCellSize);
  const int px = margin + (n % perRow) * kCellSize;
  const int py = texture.imageHeight + margin - (n / perRow) * kCellSize - kCellSize;
  const float width = static_cast<float>(texture.paddedWidth);
  const float height = static_cast<float>(texture.paddedHeight);
  uLeft = static_cast<float>(px) / width;
  uRight = uLeft + static_cast<float>(kCellSize - 2 * margin) / width;
  vBottom = static_cast<float>(py) / height;
  vTop = vBottom + static_cast<float>(kCellSize - 2 * margin) / height;
}

void GameField::UpdateReceiverUV(EnergyReceiver& r) const {
  const Texture2D* texture = receiversTexture.get();
  if (!texture || texture->paddedWidth <= 0 || texture->paddedHeight <= 0) return;
  const float width = static_cast<float>(texture->paddedWidth);
  const float height = static_cast<float>(texture->paddedHeight);
  r.uMin = static_cast<float>(kCellSize * r.uvColumn) / width;
  r.uMax = static_cast<float>(kCellSize * (r.uvColumn + r.width)) / width;
  r.vMin = 1.0f - static_cast<float>(kCellSize * (r.uvRow + r.height)) / height;
  r.vMax = 1.0f - static_cast<float>(kCellSize * r.uvRow) / height;
}


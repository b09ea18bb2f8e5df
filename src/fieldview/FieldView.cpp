// The view of the field: which cells show, the cell under a screen point, texture
// rectangles of atlas tiles and receivers, and where the overview map lies.
#include <algorithm>
#include <cmath>

#include "fieldview/FieldView.h"

using FieldGeometry::kCellSize;

// Keeps references only, so every part passed in must outlive the view.
FieldView::FieldView(const FieldBoard& board, const EnergyNetwork& network,
                     const ChainInProgress& chainRun, const LevelRun& run, const FieldCamera& camera,
                     const FieldGuide& guide, const FieldPictures& pictures, const FieldArt& art,
                     const FieldViewSource& source)
    : board(board),
      network(network),
      chainRun(chainRun),
      run(run),
      camera(camera),
      guide(guide),
      pictures(pictures),
      art(art),
      source(source) {}

void FieldView::GetVisibleCellRange(int& firstColumn, int& firstRow, int& columnSpan,
                                    int& rowSpan) const {
  // The first slot is the scrolled cell plus one, never below 1. The spans cover the view plus one
  // partly shown cell: (800 + 43) / 44 + 1 = 20 columns and (554 + 43) / 44 + 1 = 14 rows, each
  // capped at the board's count plus one.
  firstColumn = std::max(1, static_cast<int>(camera.scrollX) / kCellSize + 1);
  firstRow = std::max(1, static_cast<int>(camera.scrollY) / kCellSize + 1);
  columnSpan = std::min((fieldViewWidth + 43) / kCellSize + 1, board.columnCount + 1);
  rowSpan = std::min((fieldViewHeight + 43) / kCellSize + 1, board.rowCount + 1);
}

void FieldView::GetVisibleCellRect(int& c0, int& r0, int& nc, int& nr) const {
  // The factor is 1/44, so this truncates the scroll to whole cells, and the counts start at 19
  // columns and 13 rows. With scrollX 100, column 2 has 12 hidden pixels, so the block starts at
  // 3, and the right loop cuts 19 columns to 17.
  c0 = static_cast<int>(camera.scrollX * 0.022727273f);
  r0 = static_cast<int>(camera.scrollY * 0.022727273f);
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
  if (camera.scrollX - static_cast<float>(kCellSize * c0) > 8.0f) c0 += 1;
  while ((c0 + nc) * kCellSize - (static_cast<int>(camera.scrollX) + fieldViewWidth) > 8) nc -= 1;
  // Rows then move one down. With scrollY 0 they become 1 and 12, 44 is not under 22, and the
  // bottom loop drops a row since 13 * 44 - 554 = 18 > 8.
  r0 += 1;
  nr -= 1;
  if (static_cast<float>(kCellSize * r0) - camera.scrollY < 22.0f) r0 += 1;
  while ((r0 + nr) * kCellSize - (static_cast<int>(camera.scrollY) + fieldViewHeight) > 8) nr -= 1;
  nc = std::max(std::min(nc, board.columnCount), 0);
  nr = std::max(std::min(nr, board.rowCount), 0);
}

int FieldView::ScreenToCell(const Point& p, int& column, int& row) const {
  column = (static_cast<int>(camera.scrollX) + p.x - fieldViewX) / kCellSize;
  row = (static_cast<int>(camera.scrollY) + p.y - fieldViewY) / kCellSize;
  return row;
}

void FieldView::GetTileUV(const Texture2D& texture, int n, float& uLeft, float& uRight,
                          float& vBottom, float& vTop, int margin) {
  uLeft = uRight = vBottom = vTop = 0.0f;
  if (texture.paddedWidth <= 0 || texture.paddedHeight <= 0) return;
  // Tiles run left to right from the image's top row, with v counting from the bottom. For a
  // 176-pixel image in a 256 texture, n 5 and margin 1 give perRow 4, px 45, py 89, and each span
  // 42/256.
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

void FieldView::UpdateReceiverUV(EnergyReceiver& r) const {
  const Texture2D* texture = pictures.receiversTexture.get();
  if (!texture || texture->paddedWidth <= 0 || texture->paddedHeight <= 0) return;
  const float width = static_cast<float>(texture->paddedWidth);
  const float height = static_cast<float>(texture->paddedHeight);
  r.uMin = static_cast<float>(kCellSize * r.uvColumn) / width;
  r.uMax = static_cast<float>(kCellSize * (r.uvColumn + r.width)) / width;
  // Receiver rows count from the texture's top, hence the flip: uvRow 0 and height 2 in a 256-high
  // texture give vMax 1 and vMin 1 - 88/256.
  r.vMin = 1.0f - static_cast<float>(kCellSize * (r.uvRow + r.height)) / height;
  r.vMax = 1.0f - static_cast<float>(kCellSize * r.uvRow) / height;
}

bool FieldView::MapPictureCorner(int& a, int& b) const {
  const Texture2D* map = pictures.mapTexture.get();
  if (!map) return false;
  a = (800 - map->imageWidth) / 2;
  b = (600 - map->imageHeight) / 2 + 30;
  return true;
}

bool FieldView::MapLayout(float a, float b, float& scale, float& x0, float& y0) const {
  const int columns = board.usedRight - board.usedLeft, rows = board.usedTop - board.usedBottom;
  const Texture2D* map = pictures.mapTexture.get();
  if (columns <= 0 || rows <= 0 || !map || map->imageWidth <= 0 || map->imageHeight <= 0)
    return false;
  const float pw = static_cast<float>(map->imageWidth), ph = static_cast<float>(map->imageHeight);
  // For a 600 by 400 picture over 20 by 10 cells, 480/640 = 0.75 beats 280/320, so scale is 0.6.
  // 16 * columns * scale is half the area's width, giving x0 = a + 128 and y0 = b + 104.
  scale = 0.8f * std::min((pw - 120.0f) / (mapCellUnits * columns), (ph - 120.0f) / (mapCellUnits * rows));
  x0 = a + pw / 2.0f - 16.0f * columns * scale + 20.0f;
  y0 = b + ph / 2.0f - 16.0f * rows * scale;
  return scale > 0.0f;
}

// The board's own operations: cells by position, the pattern and used-area searches, the
// cell tests, the one place that replaces the cell records, the "scope.xml" tables, the
// random chip kind and the distance waves from the first receiver.
#include "fieldmodel/FieldBoard.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Random.h"

using FieldGeometry::kMaxCells;

namespace {

// A situation code of eight characters, the first the most significant: '1' must hold,
// '0' must not, 'x' does not matter. False for any other text.
bool ParseSituationCode(const std::string& text, int& code, int& mask) {
  if (text.size() != 8) return false;
  code = 0;
  mask = 0;
  for (int i = 0; i < 8; ++i) {
    const int weight = 128 >> i;
    switch (text[i]) {
      case '1': code += weight; mask += weight; break;
      case '0': mask += weight; break;
      case 'x': break;
      default: return false;
    }
  }
  return true;
}

// Offsets (dx, dy) of the eleven pattern positions, unturned.
constexpr int kPatternDx[11] = {0, 1, -1, 0, 0, 1, -1, 1, -1, -2, -2};
constexpr int kPatternDy[11] = {0, 0, 0, 1, -1, 1, 1, -1, -1, 1, -1};

// The receiver's picture reaches past its cells, so a run beside it is never empty. (x, y) is
// the position just after the run.
bool BesideReceiver(const std::vector<EnergyReceiver>& receivers, int x, int y, int dx, int count) {
  if (receivers.empty()) return false;
  const EnergyReceiver& r = receivers.back();
  if (dx != 0) return r.row - 1 <= y && y < r.row + 4 && x - count <= r.column && r.column < x;
  return r.column - 1 <= x && x < r.column + 4 && y - count <= r.row && r.row < y;
}

// One wave procedure for both grids: values from 8 in the first receiver's centre, 1 per
// orthogonal step and the square root of 2 per diagonal step, over the passable cells.
// A value lowered after its cell's wave does not travel on. Answers the cells reached.
template <class Passable>
int DistanceWaves(FieldBoard& field, SlotGrid<float>& grid, Passable passable) {
  if (field.receivers.empty() || field.columnCount <= 0) return 0;
  const EnergyReceiver& r = field.receivers.front();
  // `cellPresent` is indexed [column + 1], so column and row 200 are the last it holds.
  const int columns = std::min(field.columnCount, FieldGeometry::kGridSlots - 1);
  const int rows = std::min(field.rowCount, FieldGeometry::kGridSlots - 1);
  std::vector<CellPos>& queue = field.distanceQueue;
  queue.clear();
  for (int c = 0; c < columns; ++c)
    for (int row = 0; row < rows; ++row) {
      if (r.column <= c && c < r.column + r.width && r.row <= row && row < r.row + r.height) {
        grid[c][row] = static_cast<float>(std::abs(c - r.column - 1) + std::abs(row - r.row - 1) + 8);
        queue.emplace_back(c, row);
      } else {
        grid[c][row] = -1.0f;
      }
    }
  static const int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  const float kDiagonal = std::sqrt(2.0f);
  size_t waveStart = 0;
  while (waveStart < queue.size()) {
    const size_t waveEnd = queue.size();
    for (size_t i = waveStart; i < waveEnd; ++i) {
      const CellPos from = queue[i];
      const float v = grid[from.column][from.row];
      for (const auto& step : kSteps) {
        const int c = from.column + step[0], row = from.row + step[1];
        if (c < 0 || c >= columns || row < 0 || row >= rows || !passable(c, row)) continue;
        const bool diagonal = step[0] != 0 && step[1] != 0;
        if (diagonal && !passable(c, from.row) && !passable(from.column, row)) continue;
        const float u = v + (diagonal ? kDiagonal : 1.0f);
        float& value = grid[c][row];
        if (value < 0.0f) {
          value = u;
          queue.emplace_back(c, row);
        } else if (u < value) {
          value = u;
        }
      }
    }
    waveStart = waveEnd;
  }
  return static_cast<int>(queue.size());
}

}  // namespace

Chip* FieldBoard::CellAt(int column, int row) const {
  const int i = column + 1, j = row + 1;
  if (i < 0 || j < 0 || i >= FieldGeometry::kGridSlots || j >= FieldGeometry::kGridSlots)
    return noCell;
  return cells[i][j];
}

float FieldBoard::CellValue(int column, int row) const {
  if (column < 0 || row < 0 || column >= FieldGeometry::kGridSlots || row >= FieldGeometry::kGridSlots) return -1.0f;
  return cellValues[column][row];
}

bool FieldBoard::HasPatternCell(int column, int row, int index, int rotation) const {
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

bool FieldBoard::IsEmptyRun(int x, int y, int dx, int dy, int count) const {
  // A run wholly left of column 0 or below row 0 holds no cells.
  if ((x < 0 && dx == 0) || (y < 0 && dy == 0))
    return !BesideReceiver(receivers, x + dx * count, y + dy * count, dx, count);
  if (x < 0) {
    count += x * dx;
    x = 0;
  }
  if (y < 0) {
    count += y * dy;
    y = 0;
  }
  for (int k = 0; k < count; ++k, x += dx, y += dy) {
    if (HasCell(x, y)) return false;
    // A gap enclosed on two opposite sides belongs to the level.
    if (x - 1 >= 0 && x + 1 < kMaxCells && HasCell(x - 1, y) && HasCell(x + 1, y)) return false;
    if (y > 0 && y < rowCount - 1 && HasCell(x, y - 1) && HasCell(x, y + 1)) return false;
  }
  return !BesideReceiver(receivers, x, y, dx, count);
}

void FieldBoard::ComputeUsedArea() {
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

bool FieldBoard::IsPlayableCell(int column, int row, bool stonesAllowed, bool rubbishAllowed) const {
  if (column < 0 || row < 0 || column >= columnCount || row >= rowCount) return false;
  const Chip* cell = CellAt(column, row);
  if (cell == noCell || cell->noColour) return false;
  if (cell->stone && !stonesAllowed) return false;
  return !cell->HoldsRubbish() || rubbishAllowed;
}

void FieldBoard::ReplaceChips(std::vector<Chip> next) {
  // Everything that points into `chips` lets go before the records die.
  ForgetChips();
  for (EnergyReceiver& receiver : receivers) receiver.cells.clear();
  FillGrid<Chip*>(cells, noCell);
  if (next.empty())
    chips.clear();  // the storage stays for the next level's records
  else
    chips = std::move(next);
}

void FieldBoard::ReadScopeFile(const std::string& fileName) {
  for (size_t i = 0; i < scopeCases.size(); ++i) {
    scopeCases[i].clear();
    scopeCanRotate[i] = false;
    scopeMasks[i] = 255;
  }
  // A missing file is silent: the table keeps its reset values.
  if (!Files::FileExists(Files::ResolvePath(fileName))) return;
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName)) return;
  const TiXmlElement* root = document.RootElement();
  if (!root) return;

  std::array<bool, 256> seen{};
  for (const TiXmlElement* situation = root->FirstChildElement("Situation"); situation;
       situation = situation->NextSiblingElement()) {
    std::string text;
    ReadStringAttribute(situation, "code", text);
    int code = 0, mask = 0;
    if (!ParseSituationCode(text, code, mask)) {
      Log().Print(W("Неверный код ситуации в scope.xml: \"") + text + "\"");
      continue;
    }
    if (seen[code]) {
      Log().Print(W("Повторяющиеся случаи в scope.xml, code = ") + IntToString(code) +
                  ", mask=" + IntToString(mask));
    }
    seen[code] = true;
    scopeMasks[code] = mask;
    const char* rotate = situation->Attribute("canRotate");
    if (rotate && std::string(rotate) == "true") scopeCanRotate[code] = true;
    for (const TiXmlElement* element = situation->FirstChildElement("Element"); element;
         element = element->NextSiblingElement()) {
      int id = 0;
      if (ReadIntAttribute(element, "id", id)) scopeCases[code].push_back(id);
    }
  }
}

float FieldBoard::ShownTubeFraction() const {
  if (receivers.empty() || receivers.back().initTime <= 0.0f) return 0.0f;
  return std::clamp(receivers.back().timeLeft / receivers.back().initTime, 0.0f, 1.0f);
}

int FieldBoard::RandomChipKind() const {
  if (chipSetCount <= 0) return FieldGeometry::kNoKind;
  const int k = static_cast<int>(Random::Next() / 32767.0f * (static_cast<float>(chipSetCount) - 0.001f));
  return chipSet[static_cast<size_t>(std::clamp(k, 0, chipSetCount - 1))];
}

void FieldBoard::ClearReceivers() {
  for (EnergyReceiver& receiver : receivers) {
    receiver.effects->FinishAll();
    receiver.effect = nullptr;
  }
  receivers.clear();
}

int FieldBoard::BuildCellValueMap() {
  return DistanceWaves(*this, cellValues, [this](int c, int r) { return HasCell(c, r); });
}

int FieldBoard::BuildDistanceMap() {
  return DistanceWaves(*this, distanceMap, [this](int c, int r) { return cellPresent[c + 1][r + 1] != 0; });
}

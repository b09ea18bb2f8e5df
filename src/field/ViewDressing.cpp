/*
 * Puts a level on screen without playing it. ShowLevel loads the level and then dresses it in a
 * fixed order: kinds, used area, decals, energy, map, centred camera, tube, receivers, panel texts
 * and a few animated chips. Animate then advances, each frame, the clocks those drawings read.
 * LightEnergy and BuildChain also work alone, writing only into the field they are given.
 */
#include "field/ViewDressing.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "field/GameField.h"
#include "fieldview/Fish.h"
#include "kernel/Interpolation.h"

using FieldGeometry::kCellSize;

namespace field_view {

namespace {

constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// A cell is open when it is not the shared noCell and has no wall; energy spreads only through
// open cells.
bool Open(const GameField& field, int c, int r) {
  const Chip* cell = field.CellAt(c, r);
  return cell != field.noCell && cell->wall == 0;
}

}  // namespace

bool ShowLevel(GameField& field, const std::string& name) {
  field.levelFile.LoadLevel(name);
  if (field.chips.empty()) return false;
  DealKinds(field);
  field.ComputeUsedArea();
  field.look.BuildScopeDecals();
  LightEnergy(field, 4, 600);
  field.look.BuildMapGeometry();
  // Centres the view on the middle of the used area; used columns 2..10 put the view's centre on
  // cell 6.
  field.SetScrollX(kCellSize * (field.usedLeft + field.usedRight) / 2.0f - FieldView::fieldViewWidth / 2.0f);
  field.SetScrollY(kCellSize * (field.usedBottom + field.usedTop) / 2.0f - FieldView::fieldViewHeight / 2.0f);
  field.look.ResetTubeBubbles();
  for (EnergyReceiver& r : field.receivers) r.timeLeft = 0.6f * r.initTime;
  field.panelChapterText = "FieldView";
  field.panelLevelText = name;
  field.fieldAlpha = 1.0f;
  // A few chips glint and one wobbles.
  for (size_t i = 0; i < field.chips.size(); i += 7) {
    Chip& chip = field.chips[i];
    if (!chip.HoldsColour()) continue;
    chip.hover = true;
    chip.hoverTime = 0.05f * static_cast<float>(i % 20);
  }
  if (!field.chips.empty()) field.chips[field.chips.size() / 2].wobbling = true;
  return true;
}

void DealKinds(GameField& field) {
  if (field.chipSetCount <= 0) return;
  auto underReceiver = [&](const Chip& chip) {
    for (const EnergyReceiver& r : field.receivers)
      if (chip.column >= r.column && chip.column < r.column + r.width && chip.row >= r.row &&
          chip.row < r.row + r.height)
        return true;
    return false;
  };
  for (Chip& chip : field.chips) {
    // Stones, bonus cells and colourless cells keep their kind. A cell inside a receiver's
    // half-open rectangle is emptied and gets no UV update.
    if (chip.stone || chip.bonusKind >= 0 || chip.noColour) continue;
    if (underReceiver(chip)) {
      chip.kind = FieldGeometry::kNoKind;
      continue;
    }
    chip.kind = chip.rubbishCell ? FieldGeometry::kRubbishKind
                                 : field.chipSet[RandomIntBelow(field.chipSetCount)];
    chip.UpdateUV();
  }
}

void LightEnergy(GameField& field, int reach, int particles) {
  // Particles are cleared first, so a source that is not open leaves no energy and particleCount
  // at 0.
  field.EnsureParticlePool();
  for (FieldParticle& p : field.particles) p.active = false;
  field.particleCount = 0;
  std::vector<Chip*> lit;
  const int c0 = field.energySourceColumn, r0 = field.energySourceRow;
  if (Open(field, c0, r0)) {
    // Breadth first over the open cells.
    std::vector<std::vector<int>> steps(FieldGeometry::kGridSlots, std::vector<int>(FieldGeometry::kGridSlots, -1));
    std::deque<std::pair<int, int>> queue{{c0, r0}};
    steps[c0][r0] = 0;
    while (!queue.empty()) {
      const auto [c, r] = queue.front();
      queue.pop_front();
      lit.push_back(field.CellAt(c, r));
      // Cells at exactly reach steps are lit but not expanded, so reach 4 on an open field lights
      // a diamond of 41 cells; walls make the walk go round them.
      if (steps[c][r] == reach) continue;
      for (const auto& d : kSteps) {
        const int nc = c + d[0], nr = r + d[1];
        if (nc < 0 || nr < 0 || nc >= FieldGeometry::kMaxCells || nr >= FieldGeometry::kMaxCells) continue;
        if (steps[nc][nr] >= 0 || !Open(field, nc, nr)) continue;
        steps[nc][nr] = steps[c][r] + 1;
        queue.push_back({nc, nr});
      }
    }
  }
  for (Chip* cell : lit) {
    cell->energyValue = 0.45f;
    cell->energySideValue = {0.3f, 0.35f, 0.25f, 0.3f};
    cell->energyPercent = 100;
  }
  if (lit.empty()) return;
  // Particles are dealt round-robin over the lit cells and capped at the pool size. 600 particles
  // over 41 cells give 15 each to the first 26 cells in breadth-first order and 14 to the rest.
  // Each particle sits at the middle of a random 4.4 px square of its cell.
  const int count = std::min(particles, static_cast<int>(field.particles.size()));
  for (int i = 0; i < count; ++i) {
    Chip* cell = lit[static_cast<size_t>(i) % lit.size()];
    FieldParticle& p = field.particles[static_cast<size_t>(i)];
    p.active = true;
    p.cell = cell;
    p.slot = i;
    p.subColumn = 10 * cell->column + RandomIntBelow(10);
    p.subRow = 10 * cell->row + RandomIntBelow(10);
    p.x = 4.4f * p.subColumn + 2.2f;
    p.y = 4.4f * p.subRow + 2.2f;
    p.energy = RandomFloat(140.0f, 255.0f);
    p.phase = RandomFloat(-1.0f, 1.0f);
  }
  field.particleCount = count;
  field.look.BuildMapEnergy();
}

void BuildChain(GameField& field, int length) {
  field.chain.clear();
  const Chip* start = nullptr;
  // The start is the colour chip with the least column + row; on a tie the earlier chip wins.
  for (const Chip& chip : field.chips)
    if (chip.HoldsChip() && !chip.noColour && (!start || chip.column + chip.row < start->column + start->row))
      start = &chip;
  if (!start) return;
  std::vector<CellPos> path{{start->column, start->row}};
  auto taken = [&](int c, int r) {
    return std::any_of(path.begin(), path.end(), [&](const CellPos& p) { return p.column == c && p.row == r; });
  };
  // Each step takes the first free neighbour in kSteps order and never backtracks, so a dead end
  // leaves the chain shorter than length.
  while (static_cast<int>(path.size()) < length) {
    const CellPos at = path.back();
    bool moved = false;
    for (const auto& d : kSteps) {
      const int c = at.column + d[0], r = at.row + d[1];
      const Chip* cell = field.CellAt(c, r);
      if (cell == field.noCell || !cell->HoldsChip() || cell->noColour || taken(c, r)) continue;
      path.push_back({c, r});
      moved = true;
      break;
    }
    if (!moved) break;
  }
  field.chain = path;
  field.ringAlpha = 1.0f;
  field.ringScale = 1.0f;
}

void Animate(GameField& field, float dt) {
  field.fieldTime += dt;
  field.energyClock += dt / 2.0f;
  for (auto& fish : field.fishes) fish->Update(dt);
  field.look.UpdateTubeBubbles(dt);
  // A negative mapFadeSpeed slides the map out, and reaching 0 hides it.
  if (field.mapShown) {
    field.mapFade = std::min(field.mapFade + dt * field.mapFadeSpeed * 2.0f, 1.0f);
    if (field.mapFade <= 0.0f) {
      field.mapFade = 0.0f;
      field.mapShown = false;
    }
  }
  field.levelEnd.UpdateLevelEndFade(dt);
  field.levelEnd.UpdateLevelEndTexts(dt);
  for (Chip& chip : field.chips)
    if (chip.hover) chip.hoverTime = std::fmod(chip.hoverTime + dt, 1.1f);
}

}  // namespace field_view

// The energy: a fluid of particles on the sub-grid that spreads through open cells, fills
// them and reaches the receivers; its start, the opening of earth and the colour ramp.
#include "field/EnergyFlow.h"

#include <algorithm>
#include <cmath>

#include "field/Destroyers.h"
#include "field/GameField.h"
#include "field/RemovalControllers.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"
#include "fieldview/FieldSound.h"
#include "gameinfo/GameInfo.h"
#include "kernel/ControllerManager.h"
#include "kernel/Spline.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/ParticleEffect.h"

namespace {

// The size of the particle pool; past it, new energy waits in pendingParticles.
constexpr int kPool = FieldGeometry::kParticleCount;
// The most energy one particle may hold.
constexpr float kMaxEnergy = 1000.0f;
// Above this energy a particle counts as saturated and stops taking energy.
constexpr float kSaturation = 255.0f;

void Start(FieldController* controller) { Core::GetControllerManager().addController(controller); }

// The quarter of its cell that a sub-position lies in, with ten sub-positions per cell: 0 is the
// low column and low row, 1 the high column, 2 the high row and 3 both. Example: (7,2) gives 1.
int Quadrant(int subColumn, int subRow) {
  return (subColumn % 10 >= 5 ? 1 : 0) + (subRow % 10 >= 5 ? 2 : 0);
}

// The cell of a sub-position; negative sub-positions (the border) lie in no cell.
int CellOf(int sub) { return sub < 0 ? -1 : sub / 10; }

}  // namespace

void EnergyFlow::SpawnEnergy(int subColumn, int subRow, float energy) {
  // A slot that already holds a particle gets the energy: two particles never share a slot.
  std::vector<FieldParticle>& particles = field.particles;
  // Grid indices are shifted by one for the border, so sub-position −1 maps to slot 0.
  const int held = field.particleGrid.ParticleIndex(subColumn + 1, subRow + 1);
  if (held >= 0 && particles[held].active) {
    particles[held].energy = std::min(particles[held].energy + energy, kMaxEnergy);
    return;
  }
  if (field.particleCount < kPool) {
    SpawnParticle(subColumn, subRow)->energy = energy;
  } else {
    // With the pool full, the energy is queued and spawned at the end of a later StepEnergy.
    field.pendingParticles.push_back(PendingParticle{subColumn, subRow, energy});
  }
}

void EnergyFlow::StepEnergy(float dt) {
  // The amount is reset even when paused or held by a hint, so the reading drops to 0 then.
  field.energyAmount = 0;
  if (field.paused) return;
  if (field.levelNumber > 0 && GetGameInfo().HintState().hintOnScreen) return;

  // The order of these steps matches the sideFlags index: +y, +x, −y, −x.
  static const int kSteps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  ParticleGrid& particleGrid = field.particleGrid;
  int alive = 0;
  for (FieldParticle& p : field.particles) {
    if (!p.active) continue;
    ++alive;
    field.timeWithoutEnergy = 0;
    const int x = p.subColumn, y = p.subRow;
    // A particle tied to a cell uses that cell rather than the one under its position.
    const Chip* cell = p.cell ? p.cell : field.CellAt(CellOf(x), CellOf(y));
    // A particle is freed once its cell or its quarter is filled.
    if (cell->energised || cell->energySide[Quadrant(x, y)]) {
      // A particle of a loaded game may lie outside the grid: only its own slot is freed.
      if (particleGrid.ParticleIndex(x + 1, y + 1) == p.slot) particleGrid.SetFree(x + 1, y + 1);
      field.FreeParticle(p);
      continue;
    }
    // A weak particle only builds up, at 32 a second, and does not spread.
    if (p.energy <= field.energyMinLevel) {
      p.energy = std::min(p.energy + 32.0f * dt, kMaxEnergy);
      continue;
    }
    for (int side = 0; side < 4; ++side) {
      const int nx = x + kSteps[side][0], ny = y + kSteps[side][1];
      // An occupied neighbour gains energy in proportion to this particle's energy and to its own
      // rate, so saturated neighbours (rate 0) gain none.
      if (FieldParticle* neighbour = field.ParticleAt(nx + 1, ny + 1)) {
        neighbour->energy =
            std::min(neighbour->energy + field.energyTimeScale * neighbour->rate * p.energy * dt, kMaxEnergy);
        continue;
      }
      const int column = CellOf(nx), row = CellOf(ny);
      // Moves inside one cell need no open side.
      const bool sameCell = column == CellOf(x) && row == CellOf(y);
      // The entered cell must be open on the side the move comes through: +y enters through
      // its low-row side, +x its low-column side, -y its high-row side, -x its high-column.
      if (!sameCell && !field.CellAt(column, row)->sideFlags[side]) continue;
      // A free slot while the pool is full stays free: the spread tries it again next frame.
      if (field.particleCount < kPool) SpawnParticle(nx, ny);
    }
    // Saturation counts once per particle toward its cell's percentage and its quarter's progress.
    if (p.energy > kSaturation && !p.saturated) {
      p.saturated = true;
      Chip* owner = field.CellAt(CellOf(x), CellOf(y));
      if (p.cell) owner = p.cell;
      if (owner != field.noCell) {
        ++owner->energyPercent;
        ++owner->energySideProgress[Quadrant(x, y)];
      }
      p.rate = 0;
    }
  }
  // One percent for every eight live particles, capped at 100: 400 live particles give 50.
  field.energyAmount = static_cast<float>(std::min(static_cast<int>(alive * 0.125f), 100));

  std::vector<PendingParticle>& pendingParticles = field.pendingParticles;
  size_t made = 0;
  // Pending entries are handled in order until the pool is full. Entries whose slot was blocked
  // are skipped and erased with the spawned ones.
  while (made < pendingParticles.size() && field.particleCount < kPool) {
    const PendingParticle& pending = pendingParticles[made++];
    const int i = pending.subColumn + 1, j = pending.subRow + 1;
    if (particleGrid.IsBlocked(i, j)) continue;  // the slot was closed meanwhile
    SpawnEnergy(pending.subColumn, pending.subRow, pending.energy);
  }
  pendingParticles.erase(pendingParticles.begin(), pendingParticles.begin() + made);
}

bool EnergyFlow::FillCellEnergy(Chip& chip, float dt) {
  for (int q = 0; q < 4; ++q) {
    // A quarter starts filling at a progress of 25 and takes half a second at 2 a second.
    if (chip.energySide[q] || chip.energySideProgress[q] < 25) continue;
    chip.energySideValue[q] = std::min(chip.energySideValue[q] + 2.0f * dt, 1.0f);
    if (chip.energySideValue[q] >= 1.0f) chip.energySide[q] = true;
  }
  // The whole cell fills once its percentage reaches 100. The result is true only on the frame the
  // cell becomes energised.
  if (chip.energised || chip.energyPercent < 100) return false;
  chip.energyValue = std::min(chip.energyValue + 2.0f * dt, 1.0f);
  if (chip.energyValue < 1.0f) return false;
  chip.energised = true;
  if (!field.receivers.empty()) field.receivers.front().timerRunning = true;
  return true;
}

void EnergyFlow::UpdateEnergyFill(float dt) {
  std::vector<CellPos> bonuses;
  for (Chip& chip : field.chips)
    if (FillCellEnergy(chip, dt) && chip.bonusKind >= 0) bonuses.push_back(CellPos{chip.column, chip.row});
  for (EnergyReceiver& receiver : field.receivers) {
    // A receiver of zero size is never full, and full, once set, is not cleared here.
    bool allFull = receiver.width > 0 && receiver.height > 0;
    for (int c = receiver.column; c < receiver.column + receiver.width; ++c)
      for (int r = receiver.row; r < receiver.row + receiver.height; ++r)
        if (!field.CellAt(c, r)->energised) allFull = false;
    if (allFull) receiver.full = true;
  }
  for (const CellPos& cell : bonuses)
    field.DoLineBonus(cell.column, cell.row, field.CellAt(cell.column, cell.row)->bonusKind);
}

void EnergyFlow::LowerEarth(int column, int row) {
  Chip* chip = field.CellAt(column, row);
  if (chip == field.noCell || chip->wall == 0) return;
  // Each call removes one layer of earth; the cell's slots open only when the last layer goes.
  if (--chip->wall > 0) return;
  // The slots open; one that holds a particle (the seed under the source) keeps it.
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const int x = 10 * column + i + 1, y = 10 * row + j + 1;
      if (field.particleGrid.IsBlocked(x, y)) field.particleGrid.SetFree(x, y);
    }
  struct Facing {
    int dx, dy, quadrantA, quadrantB;
  };
  // Each neighbour, with its two quarters that face this cell: for the cell below, its low-row
  // quarters 0 and 1.
  static const Facing kNeighbours[4] = {{0, 1, 0, 1}, {1, 0, 0, 2}, {0, -1, 2, 3}, {-1, 0, 1, 3}};
  for (const Facing& n : kNeighbours) {
    const Chip* neighbour = field.CellAt(column + n.dx, row + n.dy);
    if (neighbour == field.noCell) continue;
    // Energy enters only from a neighbour whose facing quarters have gone past a progress of 12.
    if (neighbour->energySideProgress[n.quadrantA] <= 12 && neighbour->energySideProgress[n.quadrantB] <= 12)
      continue;
    // Ten saturated particles seed the shared edge. For a neighbour at column + 1, they go on
    // sub-column 9, this cell's side next to it.
    for (int k = 0; k < 10; ++k) {
      if (n.dx != 0)
        SpawnEnergy(10 * column + (n.dx > 0 ? 9 : 0), 10 * row + k, kSaturation);
      else
        SpawnEnergy(10 * column + k, 10 * row + (n.dy > 0 ? 9 : 0), kSaturation);
    }
  }
}

void EnergyFlow::BeginEnergy() {
  Start(new DelayDestroySquare(field.energySourceColumn, field.energySourceRow, 0.75f, &field));
  // The book is clamped to 0..3, and each book picks its own sound sample.
  const int book = std::clamp(GetGameInfo().getCurrentBook(), 0, 3);
  static const int kSampleOfBook[4] = {1, 2, 4, 3};
  FieldSound::Play("EnergyBegin" + std::to_string(kSampleOfBook[book]));
  if (ParticleEffect* effect = field.effectLists[3].CreateEffect("EnergyBegin" + std::to_string(book))) {
    // Places the effect at the source cell's centre in field pixels.
    effect->x = 44.0f * field.energySourceColumn + 22.0f;
    effect->y = 44.0f * field.energySourceRow + 22.0f;
    effect->Reset();
  }
  Start(new DelaySendMessage("GameLayer", "GameField", "ShowFirstLevelHint", 1.5f, &field));
}

void EnergyFlow::RemoveChain(const ChainCells& releasedChain) {
  const int n = static_cast<int>(releasedChain.size());
  // The longest chain is tracked for every release, even chains too short to remove.
  field.longestChain = std::max(field.longestChain, n);
  if (n >= 3) {
    field.timeSinceChain = 0;
    field.demoSteps.clear();
    FieldSound::Play("ChipRemove");
    Start(new SequenceDestroyer(releasedChain, &field));
  }
  GameInfo& info = GetGameInfo();
  const int text1 = info.getLongChainForText(0), text2 = info.getLongChainForText(1);
  // A threshold of 0 (the settings lack it) is never reached.
  auto reaches = [n](int threshold) { return threshold > 0 && n >= threshold; };
  // Checking for n == 0 first keeps back() off an empty chain.
  if (n == 0 || (!reaches(text1) && !reaches(text2))) return;
  const CellPos& last = releasedChain.back();
  float x = 44.0f * last.column - static_cast<int>(field.scrollX) + FieldView::fieldViewX + 22.0f;
  float y = 44.0f * last.row - static_cast<int>(field.scrollY) + FieldView::fieldViewY + 66.0f;
  // Keeps the text box, 128 wide each side and 32 high each side, inside an 800×600 screen: x =
  // 750 becomes 672.
  if (x + 128.0f >= 800.0f) x = 672.0f;
  if (x - 128.0f < 0.0f) x = 128.0f;
  if (y - 32.0f < 0.0f) y = 32.0f;
  if (y + 32.0f >= 600.0f) y = 568.0f;
  // Style 1 when the second threshold is reached, otherwise style 2.
  Start(new ShowLongChainText(&field, x, y, reaches(text2) ? 1 : 2, -0.3f));
}

void FieldLook::BuildEnergyColourRamp() {
  // Twenty levels to a book, clamped to the four colour sets.
  const int book = std::clamp(field.levelNumber / 20, 0, 3);
  const std::array<Color, 3>& set = field.energyColourSets[book];
  auto channel = [](const Color& c, int index) -> float {
    return static_cast<float>(index == 0 ? c.r : index == 1 ? c.g : c.b);
  };
  std::array<SplinePath<float>, 3> curves;
  for (int ch = 0; ch < 3; ++ch) {
    const float low = channel(set[0], ch), high = channel(set[1], ch);
    const int keys = 2 + static_cast<int>(Random::Next() / 32767.0f * 2.999f);
    // Keys stay between Min and Max: equal colours give exactly that colour.
    for (int k = 0; k < keys; ++k) {
      const float key = low + Random::Next() / 32767.0f * (high - low - 0.001f);
      // The clamp keeps every key between the first two colours of the set, whatever the random
      // value.
      curves[ch].addKey(std::clamp(key, std::min(low, high), std::max(low, high)));
    }
    // The last key is the third colour, so the ramp ends on it.
    curves[ch].addKey(channel(set[2], ch));
    curves[ch].CalculateGradient(false);
  }
  for (int i = 0; i < 256; ++i) {
    const float t = i / 255.0f;
    int value[3];
    for (int ch = 0; ch < 3; ++ch)
      value[ch] = std::clamp(static_cast<int>(curves[ch].getGlobalFrame(t)), 0, 255);
    field.colourTable[i] = Color(value[0], value[1], value[2], 255);
  }
}

// Cell bonuses (lines, crosses and bursts of flame), the bomb of a long chain, and the four
// panel bonuses with the fairy's demonstration the first time a player uses one.
#include <algorithm>
#include <cmath>

#include "field/Destroyers.h"
#include "field/FairyDirections.h"
#include "field/FieldBonuses.h"
#include "field/GameField.h"
#include "field/MovementControllers.h"
#include "field/RemovalControllers.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"
#include "fieldmodel/CellBonusKinds.h"
#include "fieldview/FieldSound.h"
#include "gameinfo/GameInfo.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/Message.h"
#include "platform/Cp1251.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"

namespace {

// Once added, the controller belongs to the kernel's controller manager, so callers never delete
// what they start.
void Start(FieldController* controller) { Core::GetControllerManager().addController(controller); }

float Rand() { return static_cast<float>(Random::Next()); }

// A cell bonus fires from its cell: its sound, its source picture and its flames, and its
// own column refilled at once when its row asks.
void FireCellBonus(GameField& field, int column, int row, int length, const CellBonusKind& bonus) {
  FieldSound::Play(bonus.sample);
  auto* line = new LineBonus(column, row, length, &field, bonus.sourceTileA, bonus.sourceTileB);
  // The flames are added before Start, so the controller runs with every flame the bonus kind
  // lists.
  for (const CellBonusTile& flame : bonus.flames) line->AddFlame(flame.dx, flame.dy, flame.tile);
  Start(line);
  if (bonus.refillsOwnColumn) field.chains.RefillColumn(column, true, 0.2f);
}

void AddLogEntry(GameField& field, int bonus, int column, int row, int column2, int row2) {
  BonusLogEntry entry;
  entry.bonus = bonus;
  entry.column = column;
  entry.row = row;
  entry.column2 = column2;
  entry.row2 = row2;
  entry.flag = 0;
  entry.used = 1;
  field.bonusLog.push_back(entry);
}

void HideOpenHintBox() {
  if (fairy_directions::HintBoxOpen()) fairy_directions::SendToHintBox(Message("Hide"));
}

// The fairy flies from where she is to the point (her wand showing).
void FlyTo(float x, float y, bool wand) {
  const Faerie::Position from = GetFaerie().GetPosition();
  fairy_directions::StartFlight(from.x, from.y, x, y, wand);
}

ChipPiecesFly* PiecesOf(const Vec3& position, Texture2D* texture, GameField& field) {
  return new ChipPiecesFly(position, texture, Color(255, 255, 255, 255), &field, 0.0f, 2.0f + Rand() * 0.0000915f);
}

}  // namespace

// ---------------------------------------------------------------- cell bonuses

void FieldBonuses::DoLineBonus(int column, int row, int kind) {
  Chip* cell = field.CellAt(column, row);
  // Outside the level CellAt gives the noCell sentinel, and then nothing changes and nothing
  // fires.
  if (cell == field.noCell) return;
  // The length is read before the cell is reset below.
  const int length = cell->bonusValue;
  // The cell becomes an ordinary empty cell.
  cell->kind = FieldGeometry::kNoKind;
  cell->pulse = true;
  cell->pulseTime = 0;
  cell->bonusKind = -1;
  cell->noColour = false;
  // For a kind with no entry the cell is still emptied, but nothing plays or fires.
  if (const CellBonusKind* bonus = FindCellBonusKind(kind)) FireCellBonus(field, column, row, length, *bonus);
}

// ---------------------------------------------------------------- the bomb of a long chain

void FieldBonuses::ExplodeBomb(int c, int r, int radius, bool clearEarth, const std::string& sample,
                               const std::string& effect) {
  FieldSound::Play(sample);
  const Vec3 centre = CellToPixel(c, r);
  if (ParticleEffect* blast = field.effectLists[3].CreateEffect(effect)) {
    blast->x = centre.x + 22.0f;
    blast->y = centre.y + 44.0f;
    blast->Reset();
  }
  // These mark the span of columns that lost a chip, used for the jump-up pass after the loop.
  int firstChanged = -1, lastChanged = -1;
  // The 7×7 square caps the reach at three cells even when radius is larger.
  for (int i = c - 3; i <= c + 3; ++i) {
    // The border columns -1 and kMaxCells get through this check and go to CellAt, which gives
    // noCell beyond the grid.
    if (i < -1 || i > FieldGeometry::kMaxCells) continue;  // beyond the grid's border
    bool changed = false;
    for (int j = r - 3; j <= r + 3; ++j) {
      if (j < -1 || j > FieldGeometry::kMaxCells) continue;
      Chip* cell = field.CellAt(i, j);
      // This is the Euclidean distance: an offset of (2, 2) gives 2.83, which is left out at
      // radius 2 and hit at radius 3.
      const float d = std::sqrt(static_cast<float>((i - c) * (i - c) + (j - r) * (j - r)));
      if (cell == field.noCell || cell->noColour || d > static_cast<float>(radius)) continue;
      // Breaking the ice does not save the chip: the same pass goes on to remove it.
      if (cell->ice > 0) {
        cell->ice = 0;
        Start(PiecesOf(cell->position, field.icePiecesTexture.get(), field));
        FieldSound::Play("IceBreak");
      }
      if (clearEarth) field.chains.ClearEarth(i, j, 0.99f, true);
      // The chip that shows at the cell may still be falling into it from above.
      Chip* shown = nullptr;
      int bestGap = 0;
      // This finds the chip that is visually at row j. For example, a chip in cell j+3 with
      // offset.y = -132 gives gap |j+3-3-j| = 0, so it is taken. On equal gaps the lower k wins,
      // because only a strictly smaller gap replaces it.
      for (int k = j - 10; k <= j + 9; ++k) {
        Chip* candidate = field.CellAt(i, k);  // noCell beyond the grid
        if (candidate == field.noCell || !candidate->HoldsChip()) continue;
        const int gap = std::abs(k + static_cast<int>(candidate->offset.y / 44.0f) - j);
        if (gap < 2 && (!shown || gap < bestGap)) {
          shown = candidate;
          bestGap = gap;
        }
      }
      if (!shown) continue;
      const Vec3 shownCentre(shown->position.x + shown->offset.x + 22.0f, shown->position.y + shown->offset.y + 22.0f, 0.0f);
      if (shown->HoldsRubbish()) {
        // The rubbish counter is kept only for columns inside the grid, so the border columns are
        // skipped.
        if (i >= 0 && i < FieldGeometry::kMaxCells) field.columnRubbishCount[static_cast<size_t>(i)] -= 1;
        Start(PiecesOf(shown->position, field.musorPiecesTexture.get(), field));
      } else {
        // The remover gets the chip's offset from the blast centre, which sets the way its pieces
        // fly.
        Start(new ChipExplodeRemover(shown->column, shown->row, shownCentre, shown->kind, shownCentre.x - centre.x,
                                     shownCentre.y - centre.y, &field));
      }
      // The emptied chip may sit in another cell than (i, j) when it was still falling.
      shown->kind = FieldGeometry::kNoKind;
      changed = true;
    }
    if (!changed) continue;
    // A column is refilled once, after all its rows are done, and only if something in it was
    // removed.
    field.chains.RefillColumn(i, true, 0.0f);
    if (firstChanged < 0) firstChanged = i;
    lastChanged = i;
  }
  if (firstChanged < 0) return;
  // The refilled chips first jump up, then fall.
  for (int i = firstChanged; i <= lastChanged; ++i)
    for (int j = 0; j < field.rowCount; ++j) {
      Chip* chip = field.CellAt(i, j);
      if (chip == field.noCell || !chip->falling) continue;
      chip->fallStart = 0.1f;
      // The negative step makes the chip move upward before it falls.
      chip->fallStep = -100.0f - Rand() * 0.00030521562f;
    }
}

// ---------------------------------------------------------------- panel bonuses

void FieldBonuses::DoSpadeBonus(int column, int row) {
  // Both the demonstration and the plain use write the log entry.
  AddLogEntry(field, 0, column, row, 0, 0);
  GameInfo& info = GetGameInfo();
  const bool first = info.isFirstUsingBonus(0);
  // The first-use flag is read and then cleared, so the demonstration plays only once.
  info.ResetFirstUsingBonus(0);
  if (!first) {
    field.chains.ClearEarth(column, row, 0.0f, true);
    field.AcceptMessage(Message("PlayBonus1Sample"));
    return;
  }
  // The first time the fairy digs beside the cell; the strike comes after 1.6 s.
  HideOpenHintBox();
  // The strike lands at 1.6 s and the sound follows at 1.8 s.
  Start(new DelaySquareDestroyer(1.6f, column, row, &field));
  Start(new DelaySendMessage("GameLayer", "GameField", "PlayBonus1Sample", 1.8f, &field));
  // The field stays blocked until the end message "UnblockFieldAndHideFaerie" of the Idle step
  // below fires.
  field.BlockField();
  // This is the cell's screen position: its field pixel minus the scroll, plus the view's origin.
  // The 400 test places the fairy on whichever side of the cell has room.
  const float x = column * 44.0f - field.scrollX + FieldView::fieldViewX - 3.0f;
  const float y = row * 44.0f - field.scrollY + FieldView::fieldViewY + 26.0f;
  const bool left = x < 400.0f;
  if (left) FlyTo(x + 96.0f, y + 35.0f, true);
  else FlyTo(x - 58.0f, y, true);
  fairy_directions::AddPreset(field, left ? "BonusLopataLeft" : "BonusLopataRight");
  fairy_directions::AddPreset(field, "Idle", "UnblockFieldAndHideFaerie", 0.4f);
}

void FieldBonuses::DoBombBonus(int c, int r) {
  AddLogEntry(field, 1, c, r, 0, 0);
  GameInfo& info = GetGameInfo();
  const bool first = info.isFirstUsingBonus(1);
  info.ResetFirstUsingBonus(1);
  if (first) field.BlockField();
  // On first use everything waits 3.2 s for the fairy's demonstration.
  const float delay = first ? 3.2f : 0.0f;
  Start(new DelaySendMessage("GameLayer", "GameField", "PlayBonus2Sample", delay, &field));
  int points = 0;
  // One flag per column from c-2 to c+2 (index dx+2) that records whether that column lost a chip.
  std::array<bool, 5> marked{};
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      const int i = c + dx, j = r + dy;
      if (i < 0 || j < 0 || i >= field.columnCount || j >= field.rowCount) continue;
      // Subtracting 0.1 keeps cells at exactly 2 out. (1, 1) gives 1.31 and (2, 0) gives 1.9,
      // which are kept, while (2, 1) gives 2.14, which is dropped. That leaves 13 cells.
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy)) - 0.1f;
      if (d >= 2.0f) continue;  // the centre, its eight neighbours and four cells two steps away
      Chip* cell = field.CellAt(i, j);
      if (cell == field.noCell || cell->noColour || !cell->HoldsChip()) continue;
      // Farther cells burn later. The centre, with d = -0.1, starts 0.015 s before the delay.
      const float at = delay + d * 0.15f;
      Start(new ChipRemover(cell->position + cell->offset, cell->kind, &field, at, "ChipFire", 0.0f));
      if (cell->ice >= 1) {
        // The ice gets its own remover at the same moment, and the cell's ice is cleared.
        Start(new ChipRemover(cell->position + cell->offset, FieldGeometry::kRubbishKind + 1, &field, at, "ChipFire", 1000.0f));
        cell->ice = 0;
      }
      marked[static_cast<size_t>(dx + 2)] = true;
      cell->kind = FieldGeometry::kNoKind;
      points += info.getChipCost();  // an iced chip counts once
    }
  // The points show but are not added: the chain removal is what scores.
  Start(new ScoreLevi(static_cast<int>(c * 44.0f - field.scrollX + FieldView::fieldViewX + 22.0f),
                      static_cast<int>(r * 44.0f - field.scrollY + FieldView::fieldViewY + 22.0f), &field, "+" + std::to_string(points),
                      "Windsor14", 0, delay + 0.4f));
  for (int dx = -2; dx <= 2; ++dx)
    if (marked[static_cast<size_t>(dx + 2)]) field.chains.RefillColumn(c + dx, true, delay + 0.4f);
  // The caption and the refill are already running, so a plain use ends here.
  if (!first) return;
  HideOpenHintBox();
  const float x = c * 44.0f - field.scrollX + FieldView::fieldViewX + 19.0f;
  const float y = r * 44.0f - field.scrollY + FieldView::fieldViewY + 24.0f;
  const bool left = x < 400.0f;
  if (left) FlyTo(x + 85.0f, y + 40.0f, true);
  else FlyTo(x - 120.0f, y - 5.0f, true);
  fairy_directions::AddPreset(field, left ? "BonusBombLeft" : "BonusBombRight", "UnblockFieldAndHideFaerie", 1.0f);
}

void FieldBonuses::DoSwapBonus(int c1, int r1, int c2, int r2) {
  for (Chip* cell : {field.CellAt(c1, r1), field.CellAt(c2, r2)}) {
    cell->wobble = {0.0f, 0.0f};
    cell->highlighted = false;
  }
  FieldSound::Play("DoBonus3");
  AddLogEntry(field, 2, c1, r1, c2, r2);
  GameInfo& info = GetGameInfo();
  // Unlike the other panel bonuses, the first-use flag is cleared only on the demonstration path.
  if (!info.isFirstUsingBonus(2)) {
    Start(new SwapChip(c1, r1, c2, r2, 0.0f, 1.5f, &field, true, 0, 0));
    return;
  }
  // The first time the fairy lifts both chips up to her and lets them change places.
  info.ResetFirstUsingBonus(2);
  field.BlockField();
  // The swap passes through (420, 330), which is the same point the fairy flies to below.
  Start(new SwapChip(c1, r1, c2, r2, 1.0f, 2.2f, &field, false, 420, 330));
  HideOpenHintBox();
  FlyTo(420.0f, 330.0f, false);
  fairy_directions::AddPreset(field, "DoSwapBonus");
  fairy_directions::AddPreset(field, "Idle", "UnblockFieldAndHideFaerie", 0.4f);
  GetFaerie().Show(false, false);
}

void FieldBonuses::DoReshuffleBonus() {
  // The reshuffle is logged at the energy front's cell.
  AddLogEntry(field, 3, field.energyFrontColumn, field.energyFrontRow, 0, 0);
  Log().Print(W("Заблокировали поле при вызове DoReshuffleBonus()"));
  // The reshuffle with the fairy is given "HideFaerie" as its end message.
  field.moveHint.ReshuffleWithFairy("HideFaerie");
}

// ---------------------------------------------------------------- a resting cell bonus

void FieldBonuses::UpdateBonusAccent(Chip& chip, float dt) {
  // While energy runs through the chip, no sparkle is made and the no-moves clock is kept at zero.
  if (chip.energySpeed > 0.1f) {
    field.noMovesTime = 0;
    return;
  }
  chip.accentTimer -= dt;
  if (chip.accentTimer > 0.0f) return;
  // The timer restarts at 5 s plus a random share, and this happens even when the chip is out of
  // view, so the next try waits a full period.
  chip.accentTimer = 5.0f + Random::Next() * 3.999f / 32767.0f;
  const float x = chip.position.x + chip.offset.x + 22.0f, y = chip.position.y + chip.offset.y + 22.0f;
  // The view test uses the chip's drawn position, offset included.
  if (x < field.scrollX || x > field.scrollX + FieldView::fieldViewWidth || y < field.scrollY ||
      y > field.scrollY + FieldView::fieldViewHeight)
    return;
  if (ParticleEffect* effect = field.effectLists[2].CreateEffect("BonusAccent")) {
    // The effect sits at the cell's centre in field space, without the falling offset.
    effect->x = chip.column * 44.0f + 22.0f;
    effect->y = chip.row * 44.0f + 22.0f;
    effect->Reset();
  }
}

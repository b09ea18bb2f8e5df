// The possible-move hint, the reshuffles (when no move is left, and the panel bonus's
// dealing), and the field's controllers by name.
#include "field/MoveHint.h"

#include <algorithm>

#include "field/FairyDirections.h"
#include "field/GameField.h"
#include "field/MovementControllers.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"
#include "fieldview/FieldSound.h"
#include "gameinfo/GameInfo.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/Interpolation.h"
#include "platform/Random.h"

using FieldGeometry::kCellSize;

namespace {

void Start(FieldController* controller) { Core::GetControllerManager().addController(controller); }

float Rand() { return static_cast<float>(Random::Next()); }

bool Contains(const ChainCells& chain, const CellPos& cell) {
  return std::any_of(chain.begin(), chain.end(),
                     [&](const CellPos& p) { return p.column == cell.column && p.row == cell.row; });
}

}  // namespace

// The wait only builds while nothing else is on show: a shown hint, an open hint box, a won or
// lost level, a selected bonus or a moving camera each reset the timer to zero. After such a state
// ends, the full per-level wait from GameInfo starts again, and a hint is drawn only when the
// search has found at least one chain.
void MoveHint::UpdateMoveHint(float dt) {
  if (field.maybeMoveShown || fairy_directions::HintBoxOpen() || field.levelWon || field.levelLost ||
      field.selectedBonus >= 0 || field.cameraMoving) {
    field.maybeMoveTimer = 0;
    return;
  }
  field.maybeMoveTimer += dt;
  if (field.maybeMoveTimer < GetGameInfo().getMaybeMoveHintTime(field.levelNumber)) return;
  field.maybeMoveTimer = 0;
  const int n = static_cast<int>(field.foundChains.size());
  if (n < 1) return;
  // The clamp keeps the index valid whether or not RandomInt can return its upper bound: with n =
  // 4, a draw of 4 becomes 3.
  size_t best = static_cast<size_t>(std::clamp(RandomInt(0, n), 0, n - 1));
  // The longest chain through the drawn chain's first cell; the drawn one wins ties.
  const CellPos first = field.foundChains[best].front();
  // A chain replaces the current best only when it is strictly longer, so equal lengths keep the
  // earlier choice. For example, a drawn chain of 3 cells loses to a 5-cell chain through its
  // first cell.
  for (size_t i = 0; i < field.foundChains.size(); ++i)
    if (field.foundChains[i].size() > field.foundChains[best].size() && Contains(field.foundChains[i], first)) best = i;
  FieldSound::Play("MoveHint");
  Start(new ShowMaybeMove(field.foundChains[best], &field));
}

// "No moves" must hold for one unbroken second. Any frame that fails the test, such as a moving
// camera or an unfinished search, sets the count back to zero.
void MoveHint::UpdateNoMovesTest(float dt) {
  // Only a finished search that found nothing counts as "no moves".
  if (field.playStarted && !field.levelWon && field.chainsSearched && field.foundChains.empty() &&
      !field.cameraMoving) {
    field.noMovesTime += dt;
    if (field.noMovesTime >= 1.0f) {
      field.noMovesTime = 0;
      // The player's chain is cleared before the board is dealt again.
      field.chains.ClearChain();
      ReshuffleNoMoves();
    }
  } else {
    field.noMovesTime = 0;
  }
}

void MoveHint::ReshuffleNoMoves() {
  // The last level waits while the energy is still far from its receiver.
  if (field.levelName == "il64" && field.CellValue(field.energyFrontColumn, field.energyFrontRow) > 340.0f) return;
  Start(new ShowNoMovesReshuffle(&field));
  ReshuffleWithFairy("HideFaerieAfterNoMovesReshuffle");
}

// The field stays blocked after this call. Unblocking is left to the fairy's "UnblockField"
// preset, and the caller's message is sent after the "Idle" preset.
void MoveHint::ReshuffleWithFairy(const std::string& hideMessage) {
  FieldSound::Play("DoBonus4");
  field.BlockField();
  Reshuffle(0.37f);
  const float fromX = 420.0f + Rand() * 0.004882931f - 80.0f;
  const float fromY = 330.0f + Rand() * 0.004882931f - 80.0f;
  fairy_directions::StartFlight(fromX, fromY, 420.0f, 330.0f, true);
  fairy_directions::AddPreset(field, "DoReshuffleBonus", "UnblockField", 1.0f);
  fairy_directions::AddPreset(field, "Idle", hideMessage, 0.4f);
  GetFaerie().Show(false, false);
}

// Only the visible range is dealt again, held as a grid whose cell (i, j) is board cell (i + t -
// 1, j + o - 1). A -1 marks a cell without a plain chip. Iced, raised and falling chips keep their
// kind but still count for matches. Nothing changes unless a deal with a chain of three is found.
bool MoveHint::Reshuffle(float delay) {
  field.FinishControllers("ShowMaybeMove");
  if (field.chipSetCount <= 0) return false;  // nothing to deal from
  int t = 1, o = 1, columns = 0, rows = 0;
  field.view.GetVisibleCellRange(t, o, columns, rows);
  if (columns <= 0 || rows <= 0) return false;
  auto at = [rows](int i, int j) { return static_cast<size_t>(i * rows + j); };
  // Grid cells are stored column by column: with rows = 8, cell (2, 3) is at 2 * 8 + 3 = 19.
  std::vector<int32_t> kinds(static_cast<size_t>(columns * rows), -1);
  std::vector<CellPos> dealt;  // (i, j) of the cells dealt again
  std::vector<uint8_t> mask(kinds.size(), 0);
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j) {
      const int c = i + t - 1, r = j + o - 1;
      if (c < 0 || r < 0 || c >= field.columnCount || r >= field.rowCount) continue;
      const Chip* chip = field.CellAt(c, r);
      if (!field.IsPlainCell(chip)) continue;
      kinds[at(i, j)] = chip->kind;  // iced chips keep theirs
      if (chip->raised || chip->falling || chip->ice != 0) continue;
      dealt.push_back(CellPos{i, j});
      mask[at(i, j)] = 1;
    }
  int c0 = 0, r0 = 0, nc = 0, nr = 0;
  field.view.GetVisibleCellRect(c0, r0, nc, nr);
  // The visible rectangle is turned into grid indices and clipped to the grid. With t = 3, c0 = 5
  // and nc = 4, this gives i0 = 3 and i1 = 7, or less if columns < 7.
  const int i0 = std::max(c0 - (t - 1), 0), i1 = std::min(c0 - (t - 1) + nc, columns);
  const int j0 = std::max(r0 - (o - 1), 0), j1 = std::min(r0 - (o - 1) + nr, rows);
  auto inTest = [&](int i, int j) { return i >= i0 && i < i1 && j >= j0 && j < j1; };
  auto chainOfThree = [&]() {
    static const int kSides[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (int i = i0; i < i1; ++i)
      for (int j = j0; j < j1; ++j) {
        const int k = kinds[at(i, j)];
        if (k < 0) continue;
        // Two same-kind side neighbours count as a chain of three, so an L-shaped group counts as
        // well as a straight line.
        int same = 0;
        for (const auto& d : kSides)
          if (inTest(i + d[0], j + d[1]) && kinds[at(i + d[0], j + d[1])] == k) ++same;
        if (same >= 2) return true;
      }
    return false;
  };
  bool found = false;
  // There are at most 21 deals, and only the cells inside the tested rectangle are drawn again.
  for (int attempt = 0; attempt < 21 && !found; ++attempt) {
    for (int i = i0; i < i1; ++i)
      for (int j = j0; j < j1; ++j)
        if (mask[at(i, j)]) kinds[at(i, j)] = field.RandomChipKind();
    found = chainOfThree();
  }
  if (!found) return false;
  // A dealt cell outside the tested rectangle keeps its kind, but it still gets a ReshuffleChipNew
  // controller.
  for (const CellPos& p : dealt)
    Start(new ReshuffleChipNew(p.column + t - 1, p.row + o - 1, kinds[at(p.column, p.row)], &field, delay));
  return true;
}

// Each chip's removal count and the bonus log start empty for the level.
void MoveHint::ResetCellCounters() {
  for (Chip& chip : field.chips) chip.removalCount = 0;
  field.bonusLog.clear();
}

void GameField::PauseControllers(const std::string& name) { Core::GetControllerManager().PauseControllers(name); }

void GameField::ResumeControllers(const std::string& name) { Core::GetControllerManager().ResumeControllers(name); }

void GameField::FinishControllers(const std::string& name) { Core::GetControllerManager().FinishControllers(name); }

// The named effect controllers are finished, and then the manager runs one update with no elapsed
// time.
void GameField::FinishFieldEffects() {
  for (const char* name : {"SequenceDestroyer", "FieldMover", "ChipRemover", "ChipExplodeRemover", "PiecesFly",
                           "ChipPiecesFly", "LineBonus", "MoveFieldOnStart", "ReshuffleChip"})
    FinishControllers(name);
  Core::GetControllerManager().Update(0.0f);
}

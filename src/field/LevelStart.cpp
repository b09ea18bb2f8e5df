// The level start: loading the player's level, dealing the chips, preparing the receiver
// cells and the fine grid, the first level's chain, the per-level reset of the field, and
// the opening's controllers.
#include <algorithm>

#include "field/FairyDirections.h"
#include "field/FieldController.h"
#include "field/MovementControllers.h"
#include "field/SignalControllers.h"
#include "field/GameField.h"
#include "field/LevelStart.h"
#include "fieldview/LetterTexts.h"
#include "gameinfo/GameInfo.h"
#include "gameinfo/LevelSequence.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/Message.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"

namespace {

// Redraws that look for a kind unlike the neighbours' give up after this many tries and
// keep the last draw: a level with a single usable kind must not hang.
constexpr int kRedrawTries = 100;

// The wise-tip triggers every level arms: kind, mode, level, cell, range, period.
const TimedEvent kTimedEvents[] = {
    {0, 0, 5, 23, 30, 0.0f, 0.0f, 2.7f, 0.0f, true},  {1, 0, 5, 23, 30, 0.0f, 0.0f, 20.0f, 0.0f, true},
    {2, 1, 10, 0, 0, 69.0f, 75.0f, 0.75f, 0.0f, true}, {3, 1, 10, 0, 0, 69.0f, 75.0f, 15.0f, 0.0f, true},
    {4, 1, 16, 0, 0, 15.0f, 18.0f, 10.0f, 0.0f, true}, {5, 0, 7, 37, 54, 0.0f, 0.0f, 15.0f, 0.0f, true},
    {6, 0, 12, 54, 17, 0.0f, 0.0f, 30.0f, 0.0f, true},
};

// The view's offset that centres the source, or the used cells when they fit.
float CentredScroll(int source, int usedLow, int usedHigh, int viewSize) {
  const int half = viewSize / 2;
  if ((usedHigh - usedLow) * 44 <= viewSize) return static_cast<float>(usedLow * 44 - (half + (usedLow - usedHigh) * 44 / 2));
  return static_cast<float>(source * 44 - half);
}

void ClearEnergyFill(Chip& chip) {
  chip.energised = false;
  chip.energyPercent = 0;
  chip.energyValue = 0;
  chip.energySide = {};
  chip.energySideProgress = {};
  chip.energySideValue = {};
}

}  // namespace

void LevelStart::FillChipsAtRandom() {
  if (field.chipSetCount <= 0) Log().Print("level " + field.levelName + ": no chip kinds, no chips dealt");
  for (Chip& chip : field.chips) {
    ClearEnergyFill(chip);
    if (chip.rubbishCell)
      chip.kind = FieldGeometry::kRubbishKind;
    else if (chip.stone || chip.noColour)
      chip.kind = FieldGeometry::kNoKind;
    else
      chip.kind = field.RandomChipKind();
  }
  // An iced chip never matches its right (c + 1) or its (c, r + 1) neighbour; the last
  // column and row (columnCount - 2, rowCount - 2) are never redrawn.
  for (int c = field.columnCount - 3; c >= 0; --c)
    for (int r = field.rowCount - 3; r >= 0; --r) {
      Chip* chip = field.CellAt(c, r);
      if (!field.IsPlainCell(chip) || chip->ice <= 0) continue;
      const Chip* right = field.CellAt(c + 1, r);
      const Chip* next = field.CellAt(c, r + 1);
      auto clashes = [&]() {
        return (field.IsPlainCell(right) && right->kind == chip->kind) ||
               (field.IsPlainCell(next) && next->kind == chip->kind);
      };
      for (int tries = 0; tries < kRedrawTries && clashes(); ++tries) chip->kind = field.RandomChipKind();
    }
  for (Chip& chip : field.chips) chip.UpdateUV();
  Chip* source = field.CellAt(field.energySourceColumn, field.energySourceRow);
  if (source != field.noCell) source->wall = 1;
}

void LevelStart::ResetReceiverCells(bool restoring) {
  field.ResetParticles();
  for (EnergyReceiver& receiver : field.receivers) {
    receiver.cells.clear();
    for (int c = 0; c < receiver.width; ++c)
      for (int r = 0; r < receiver.height; ++r) {
        Chip* chip = field.CellAt(receiver.column + c, receiver.row + r);
        if (chip == field.noCell) continue;
        const uint8_t v = receiver.MapAt(c, r);
        chip->wall = 0;
        chip->noColour = true;
        // Low row, low column, high row, high column.
        chip->sideFlags = {{(v & 4) != 0, (v & 1) != 0, (v & 8) != 0, (v & 2) != 0}};
        receiver.cells.push_back(chip);
      }
  }
  // Every slot the energy can reach starts blocked (the slots beyond the level's block are
  // never a neighbour of an open cell); then the open cells' slots are freed.
  field.particleGrid.BlockAll(10 * field.columnCount + 2, 10 * field.rowCount + 2);
  for (const Chip& chip : field.chips) {
    if (chip.wall != 0) continue;
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j) field.particleGrid.SetFree(10 * chip.column + i + 1, 10 * chip.row + j + 1);
  }
  if (!restoring) field.energyFlow.SpawnEnergy(10 * field.energySourceColumn + 5, 10 * field.energySourceRow + 5, 200.0f);
}

void LevelStart::PrepareFirstLevelChain() {
  if (GetGameInfo().isHintShowed("FIRST_LEVEL_START")) return;
  const int c = field.energySourceColumn, r = field.energySourceRow;
  const int k = field.CellAt(c, r)->kind;
  field.demoSteps.clear();
  if (!Chip::IsColourKind(k)) return;
  auto inField = [this](int column, int row) {
    return column >= 0 && column < field.columnCount && row >= 0 && row < field.rowCount;
  };
  // Cells outside the level (or without a colour chip) are left out of the chain.
  for (int dc = 2; dc <= 4; ++dc)
    if (inField(c + dc, r) && field.IsPlainCell(field.CellAt(c + dc, r))) field.demoSteps.push_back(CellPos{c + dc, r});
  auto prepared = [this](int column, int row) {
    return std::any_of(field.demoSteps.begin(), field.demoSteps.end(),
                       [&](const CellPos& p) { return p.column == column && p.row == row; });
  };
  static const int kNeighbours[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  for (const CellPos& cell : field.demoSteps) {
    Chip* chip = field.CellAt(cell.column, cell.row);
    chip->kind = k;
    chip->UpdateUV();
    for (const auto& d : kNeighbours) {
      const int nc = cell.column + d[0], nr = cell.row + d[1];
      if (!inField(nc, nr) || prepared(nc, nr)) continue;
      Chip* neighbour = field.CellAt(nc, nr);
      if (neighbour == field.noCell || neighbour->kind != k) continue;
      for (int tries = 0; tries < kRedrawTries && neighbour->kind == k; ++tries) neighbour->kind = field.RandomChipKind();
      neighbour->UpdateUV();
    }
  }
}

void LevelStart::RebuildCellTable() {
  for (Chip& chip : field.chips) field.cells[chip.column + 1][chip.row + 1] = &chip;
  if (field.cellTableRebuilds == 0) field.look.BuildScopeDecals();
  field.cellTableRebuilds = (field.cellTableRebuilds + 1) % 100;
}

namespace {

// The level's rubbish chips per column, which the refills count against.
void CountRubbishPerColumn(GameField& field) {
  field.columnRubbishCount.fill(0);
  for (const Chip& chip : field.chips)
    if (chip.HoldsRubbish() && chip.column >= 0 && chip.column < FieldGeometry::kMaxCells)
      ++field.columnRubbishCount[static_cast<size_t>(chip.column)];
}

// What follows the dealing in both starts: decoration, per-level state, the copy of the
// dealt chips, the rubbish counts and the energy's colours.
void PrepareDealtLevel(GameField& field) {
  field.look.BuildScopeDecals();
  field.levelStart.PrepareLevel();
  field.levelRunning = true;
  field.moveHint.ResetCellCounters();
  field.levelStartChips = field.chips;
  CountRubbishPerColumn(field);
  field.look.BuildEnergyColourRamp();
}

void StartController(FieldController* controller) { Core::GetControllerManager().addController(controller); }

}  // namespace

void LevelStart::StartLevel() {
  field.ResetStatistics();
  GameInfo& info = GetGameInfo();
  if (Layer* books = Core::GetGUIManager().getLayer("BooksLayer"))
    if (Widget* widget = books->getWidget("Books")) widget->AcceptMessage(Message("UpdateView"));
  field.energyFlow.ResetCellGrid();
  const int level = info.getLevel();
  const int index = LevelSequence::Match3Index(level);
  if (level < 0 || LevelSequence::IsDifferencesLevel(level) || index >= LevelSequence::kMatch3Levels) {
    Log().Print("StartLevel: level " + std::to_string(level) + " is not a match-3 level, nothing loaded");
    return;
  }
  field.levelNumber = level;
  field.levelFile.LoadLevel(info.getLevelName(index));
  // The saved place becomes the book menu once the level is loaded: a number without a
  // match-3 level loads nothing and leaves it as it was.
  info.setSavedInfo(2);
  FillChipsAtRandom();
  ResetReceiverCells(false);
  PrepareDealtLevel(field);
  field.levelStatistics.ComputeFieldLength();
  if (level == 0) {
    field.tipFlag = true;
    PrepareFirstLevelChain();
  }
  // A lost level's chips shrink through the same scaling as the pop-in.
  field.chipsPopIn = true;
  field.FinishControllers("FieldMover");
  StartOpeningFlight();
  field.levelTitleText->Start();
  field.levelTitleTextShown = true;
  StartController(new DelaySendMessage("GameLayer", "GameField", "PlayStartSound", 4.2f, &field));
  StartController(new DelaySendMessage("GameLayer", "GameField", "StartLevelMusic", 6.2f, &field));
}

void LevelStart::StartOpeningFlight() { StartController(new MoveFieldOnStart(&field)); }

void LevelStart::StartDemoLevel() {
  if (field.levelNames.empty()) {
    Log().Print("StartDemoLevel: no level names");
    return;
  }
  if (field.levelNameIndex < 0 || field.levelNameIndex >= static_cast<int>(field.levelNames.size())) field.levelNameIndex = 0;
  field.energyFlow.ResetCellGrid();
  field.levelFile.LoadLevel(field.levelNames[static_cast<size_t>(field.levelNameIndex)]);
  field.levelNameIndex = (field.levelNameIndex + 1) % static_cast<int>(field.levelNames.size());
  ResetReceiverCells(false);
  FillChipsAtRandom();
  PrepareDealtLevel(field);
  if (!field.demoLevelStarted) {
    field.demoLevelStarted = true;
    FillChipsAtRandom();
    ResetReceiverCells(false);
  }
  field.levelStatistics.ComputeFieldLength();
  if (GetGameInfo().getLevel() == 0) {
    field.tipFlag = true;
    PrepareFirstLevelChain();
  }
}

void LevelStart::PrepareLevel() {
  GameInfo& info = GetGameInfo();
  // 1.-3. The demonstration's clock, the tube, the wise-tip triggers, idle time.
  field.demoClock = 0;
  field.SettleDrawnFrame();
  field.tubeFraction = field.tubePhase = field.tubePhaseRate = 0;
  field.look.ResetTubeBubbles();
  field.timedEvents.assign(std::begin(kTimedEvents), std::end(kTimedEvents));
  field.idleTime = 0;
  field.dontShowAsked = info.isHintShowed("DontShowHintConfirm");
  field.lineBonusRunning = false;
  // 4. The level end's texts and timers, the statistics on screen, the source's accent.
  field.levelEndSteps.clear();
  field.levelEndStepIndex = -1;
  field.levelEndActive = false;
  field.veilOn = false;
  field.veilAlpha = 0;
  field.levelEndFadeOn = false;
  field.levelEndFade = 0;
  field.levelCompleteTextShown = field.loseLifeTextShown = false;
  field.levelEnd.FadeOutLevelTracks();
  field.timeOutWarned = false;
  field.timeBonusRunning = false;
  field.timeBonusTick = 0;
  field.tipHidesReceiverArrow = false;
  field.statsOnScreen = false;
  field.sourceAccentTimer = 0;
  field.energyWaiting = true;
  // 5. The hint box watches the in-game menu button.
  Message menuButton("SetMenuButton");
  menuButton.getVariables().setString("Layer", "GameLayer");
  menuButton.getVariables().setString("Widget", "Menu");
  fairy_directions::SendToHintBox(menuButton);
  // 6.-7. No chains known, the triggers armed, the last level's effects gone.
  field.foundChains.clear();
  field.chainsSearched = false;
  field.ResetTimedEvents();
  FinishFieldControllers(field);
  // 8. The demonstration, the move search, the guide, the panel's lights.
  field.maybeMoveTimer = 0;
  field.noMovesTime = 0;
  field.receiverArrowShown = true;
  field.guideOffset = {{-500.0f, -500.0f}};
  field.tipArrowAlpha = 0;
  field.tipArrowFade = -1.0f;
  field.guideMoving = true;
  field.guideAngle = 0;
  field.guideSamples.clear();
  field.guideSampleTimer = 0;
  field.bonusChipLight = {};
  field.ringScale = field.ringAlpha = 0;
  field.lastChargedSlot = 0;
  field.levelNumber = info.getLevel();
  // 9. The fairy away, the scores, the first move still to come.
  GetFaerie().Hide(true, false);
  if (field.bookGlow) field.bookGlow->Finish();
  field.bookGlow = nullptr;
  field.score = field.shownScore = info.getScore();
  field.levelPoints = 0;
  field.longestChain = 0;
  field.playStarted = false;
  field.tipActive = false;
  field.paused = false;
  // 10. Chips at full size, nothing blocked or ended, the level's slots.
  for (Chip& chip : field.chips) chip.scale = 1.0f;
  field.chipsShrinking = false;
  field.blockCount = 0;
  field.levelLost = field.levelWon = field.levelCompleted = false;
  field.bonusPanel.RebuildBonusSlots();
  field.selectedBonus = field.hoveredBonus = field.glowingBonus = -1;
  field.selectionGlow = 0;
  field.bonusTargetColumn = field.bonusTargetRow = -1;
  field.tooltipTimer = 0;
  field.statsPanelShown = false;
  // 11. The map closed, no chain, the energy's bookkeeping at the source, full timers.
  field.mapFade = 0;
  field.mapShown = false;
  field.chainInProgress = false;
  field.chain.clear();
  field.energyAmount = 0;
  field.energyVolume = 0;
  field.timerScale = 1.0f;
  field.timeWithoutEnergy = field.timeSinceChain = 0;
  field.levelTime = 0;
  field.cameraMark = CellPos{-1, -1};
  field.bubbleTimer = 0;
  for (EnergyReceiver& receiver : field.receivers) {
    receiver.timeLeft = receiver.initTime;
    receiver.timerRunning = false;
    receiver.full = false;
  }
  // 12. The view centred; the front and the followed front on the source.
  field.scrollX = CentredScroll(field.energySourceColumn, field.usedLeft, field.usedRight, FieldView::fieldViewWidth);
  field.scrollY = CentredScroll(field.energySourceRow, field.usedBottom, field.usedTop, FieldView::fieldViewHeight);
  field.cameraTarget = field.cameraAnchor = Vec3(field.scrollX, field.scrollY, 0.0f);
  field.cameraSamples.clear();
  field.cameraMoving = false;
  field.energyFrontColumn = field.followedFrontColumn = field.energySourceColumn;
  field.energyFrontRow = field.followedFrontRow = field.energySourceRow;
  // 13. The panel's chapter and level names.
  const int level = field.levelNumber;
  field.panelChapterText = GetText("LevelName" + std::to_string(level / 5));
  field.panelLevelText = GetText("Level") + " " + std::to_string(level - level / 5 + 1);
  // 14. No decoration selected in the editor.
  field.levelFile.editorSelectedRyushka = field.ryushki.size();
}

void GameField::AddScore(int points) {
  score += points;
  levelPoints += points;
  GetGameInfo().setScore(score);
}

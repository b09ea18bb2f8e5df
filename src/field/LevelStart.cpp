// The level start: loading the player's level, dealing the chips, preparing the receiver
// cells and the fine grid, the first level's chain, and the opening's controllers.
#include <algorithm>

#include "field/FieldController.h"
#include "field/MovementControllers.h"
#include "field/SignalControllers.h"
#include "field/GameField.h"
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

namespace {

// Redraws that look for a kind unlike the neighbours' give up after this many tries and
// keep the last draw: a level with a single usable kind must not hang.
constexpr int kRedrawTries = 100;

void ClearEnergyFill(Chip& chip) {
  chip.energised = false;
  chip.energyPercent = 0;
  chip.energyValue = 0;
  chip.energySide = {};
  chip.energySideProgress = {};
  chip.energySideValue = {};
}

}  // namespace

void GameField::FillChipsAtRandom() {
  if (chipSetCount <= 0) Log().Print("level " + levelName + ": no chip kinds, no chips dealt");
  for (Chip& chip : chips) {
    ClearEnergyFill(chip);
    if (chip.rubbishCell)
      chip.kind = FieldGeometry::kRubbishKind;
    else if (chip.stone || chip.noColour)
      chip.kind = FieldGeometry::kNoKind;
    else
      chip.kind = RandomChipKind();
  }
  // An iced chip never matches its right (c + 1) or its (c, r + 1) neighbour; the last
  // column and row (columnCount - 2, rowCount - 2) are never redrawn.
  for (int c = columnCount - 3; c >= 0; --c)
    for (int r = rowCount - 3; r >= 0; --r) {
      Chip* chip = CellAt(c, r);
      if (!IsPlainCell(chip) || chip->ice <= 0) continue;
      const Chip* right = CellAt(c + 1, r);
      const Chip* next = CellAt(c, r + 1);
      auto clashes = [&]() {
        return (IsPlainCell(right) && right->kind == chip->kind) ||
               (IsPlainCell(next) && next->kind == chip->kind);
      };
      for (int tries = 0; tries < kRedrawTries && clashes(); ++tries) chip->kind = RandomChipKind();
    }
  for (Chip& chip : chips) chip.UpdateUV();
  Chip* source = CellAt(energySourceColumn, energySourceRow);
  if (source != noCell) source->wall = 1;
}

void GameField::ResetReceiverCells(bool restoring) {
  ResetParticles();
  for (EnergyReceiver& receiver : receivers) {
    receiver.cells.clear();
    for (int c = 0; c < receiver.width; ++c)
      for (int r = 0; r < receiver.height; ++r) {
        Chip* chip = CellAt(receiver.column + c, receiver.row + r);
        if (chip == noCell) continue;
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
  particleGrid.BlockAll(10 * columnCount + 2, 10 * rowCount + 2);
  for (const Chip& chip : chips) {
    if (chip.wall != 0) continue;
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j) particleGrid.SetFree(10 * chip.column + i + 1, 10 * chip.row + j + 1);
  }
  if (!restoring) energyFlow.SpawnEnergy(10 * energySourceColumn + 5, 10 * energySourceRow + 5, 200.0f);
}

void GameField::PrepareFirstLevelChain() {
  if (GetGameInfo().isHintShowed("FIRST_LEVEL_START")) return;
  const int c = energySourceColumn, r = energySourceRow;
  const int k = CellAt(c, r)->kind;
  demoSteps.clear();
  if (!Chip::IsColourKind(k)) return;
  auto inField = [this](int column, int row) {
    return column >= 0 && column < columnCount && row >= 0 && row < rowCount;
  };
  // Cells outside the level (or without a colour chip) are left out of the chain.
  for (int dc = 2; dc <= 4; ++dc)
    if (inField(c + dc, r) && IsPlainCell(CellAt(c + dc, r))) demoSteps.push_back(CellPos{c + dc, r});
  auto prepared = [this](int column, int row) {
    return std::any_of(demoSteps.begin(), demoSteps.end(),
                       [&](const CellPos& p) { return p.column == column && p.row == row; });
  };
  static const int kNeighbours[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  for (const CellPos& cell : demoSteps) {
    Chip* chip = CellAt(cell.column, cell.row);
    chip->kind = k;
    chip->UpdateUV();
    for (const auto& d : kNeighbours) {
      const int nc = cell.column + d[0], nr = cell.row + d[1];
      if (!inField(nc, nr) || prepared(nc, nr)) continue;
      Chip* neighbour = CellAt(nc, nr);
      if (neighbour == noCell || neighbour->kind != k) continue;
      for (int tries = 0; tries < kRedrawTries && neighbour->kind == k; ++tries) neighbour->kind = RandomChipKind();
      neighbour->UpdateUV();
    }
  }
}

void GameField::RebuildCellTable() {
  for (Chip& chip : chips) cells[chip.column + 1][chip.row + 1] = &chip;
  if (cellTableRebuilds == 0) look.BuildScopeDecals();
  cellTableRebuilds = (cellTableRebuilds + 1) % 100;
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
  field.PrepareLevel();
  field.levelRunning = true;
  field.moveHint.ResetCellCounters();
  field.levelStartChips = field.chips;
  CountRubbishPerColumn(field);
  field.look.BuildEnergyColourRamp();
}

void StartController(FieldController* controller) { Core::GetControllerManager().addController(controller); }

}  // namespace

void GameField::StartLevel() {
  ResetStatistics();
  GameInfo& info = GetGameInfo();
  info.setSavedInfo(2);
  if (Layer* books = Core::GetGUIManager().getLayer("BooksLayer"))
    if (Widget* widget = books->getWidget("Books")) widget->AcceptMessage(Message("UpdateView"));
  energyFlow.ResetCellGrid();
  const int level = info.getLevel();
  const int index = LevelSequence::Match3Index(level);
  if (level < 0 || LevelSequence::IsDifferencesLevel(level) || index >= LevelSequence::kMatch3Levels) {
    Log().Print("StartLevel: level " + std::to_string(level) + " is not a match-3 level, nothing loaded");
    return;
  }
  levelNumber = level;
  LoadLevel(info.getLevelName(index));
  FillChipsAtRandom();
  ResetReceiverCells(false);
  PrepareDealtLevel(*this);
  levelStatistics.ComputeFieldLength();
  if (level == 0) {
    tipFlag = true;
    PrepareFirstLevelChain();
  }
  // A lost level's chips shrink through the same scaling as the pop-in.
  chipsPopIn = true;
  FinishControllers("FieldMover");
  StartOpeningFlight();
  levelTitleText->Start();
  levelTitleTextShown = true;
  StartController(new DelaySendMessage("GameLayer", "GameField", "PlayStartSound", 4.2f, this));
  StartController(new DelaySendMessage("GameLayer", "GameField", "StartLevelMusic", 6.2f, this));
}

void GameField::StartOpeningFlight() { StartController(new MoveFieldOnStart(this)); }

void GameField::StartDemoLevel() {
  if (levelNames.empty()) {
    Log().Print("StartDemoLevel: no level names");
    return;
  }
  if (levelNameIndex < 0 || levelNameIndex >= static_cast<int>(levelNames.size())) levelNameIndex = 0;
  energyFlow.ResetCellGrid();
  LoadLevel(levelNames[static_cast<size_t>(levelNameIndex)]);
  levelNameIndex = (levelNameIndex + 1) % static_cast<int>(levelNames.size());
  ResetReceiverCells(false);
  FillChipsAtRandom();
  PrepareDealtLevel(*this);
  if (!demoLevelStarted) {
    demoLevelStarted = true;
    FillChipsAtRandom();
    ResetReceiverCells(false);
  }
  levelStatistics.ComputeFieldLength();
  if (GetGameInfo().getLevel() == 0) {
    tipFlag = true;
    PrepareFirstLevelChain();
  }
}

void GameField::AddScore(int points) {
  score += points;
  levelPoints += points;
  GetGameInfo().setScore(score);
}

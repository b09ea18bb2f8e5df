// The fairy's tips on the field, the first-level demonstration and the preparation of a
// level.
#include <algorithm>

#include "field/FairyDirections.h"
#include "field/FieldController.h"
#include "field/GameField.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LoseLifeText.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "kernel/Faerie.h"
#include "kernel/Message.h"
#include "render/ParticleEffect.h"

namespace {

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

}  // namespace

void GameField::PrepareLevel() {
  GameInfo& info = GetGameInfo();
  // 1.-3. The demonstration's clock, the tube, the wise-tip triggers, idle time.
  demoClock = 0;
  tubeFraction = tubePhase = tubePhaseRate = 0;
  ResetTubeBubbles();
  timedEvents.assign(std::begin(kTimedEvents), std::end(kTimedEvents));
  idleTime = 0;
  dontShowAsked = info.isHintShowed("DontShowHintConfirm");
  lineBonusRunning = false;
  // 4. The level end's texts and timers, the statistics on screen, the source's accent.
  levelEndSteps.clear();
  levelEndStepIndex = -1;
  levelEndActive = false;
  veilOn = false;
  veilAlpha = 0;
  levelEndFadeOn = false;
  levelEndFade = 0;
  levelCompleteTextShown = loseLifeTextShown = false;
  timeOutWarned = timeOutMusic = false;
  timeBonusRunning = false;
  timeBonusTick = 0;
  tipHidesReceiverArrow = false;
  statsOnScreen = false;
  sourceAccentTimer = 0;
  energyWaiting = true;
  // 5. The hint box watches the in-game menu button.
  Message menuButton("SetMenuButton");
  menuButton.getVariables().setString("Layer", "GameLayer");
  menuButton.getVariables().setString("Widget", "Menu");
  fairy_directions::SendToHintBox(menuButton);
  // 6.-7. No chains known, the triggers armed, the last level's effects gone.
  foundChains.clear();
  chainsSearched = false;
  ResetTimedEvents();
  FinishFieldControllers(*this);
  // 8. The demonstration, the move search, the guide, the panel's lights.
  maybeMoveTimer = 0;
  noMovesTime = 0;
  receiverArrowShown = true;
  guideOffset = {{-500.0f, -500.0f}};
  tipArrowAlpha = 0;
  tipArrowFade = -1.0f;
  guideMoving = true;
  guideAngle = 0;
  guideSamples.clear();
  guideSampleTimer = 0;
  bonusChipLight = {};
  ringScale = ringAlpha = 0;
  lastChargedSlot = 0;
  levelNumber = info.getLevel();
  // 9. The fairy away, the scores, the first move still to come.
  GetFaerie().Hide(true, false);
  if (bookGlow) bookGlow->Finish();
  bookGlow = nullptr;
  score = shownScore = info.getScore();
  levelPoints = 0;
  longestChain = 0;
  playStarted = false;
  tipActive = false;
  paused = false;
  // 10. Chips at full size, nothing blocked or ended, the level's slots.
  for (Chip& chip : chips) chip.scale = 1.0f;
  chipsShrinking = false;
  blockCount = 0;
  levelLost = levelWon = levelCompleted = false;
  RebuildBonusSlots();
  selectedBonus = hoveredBonus = glowingBonus = -1;
  selectionGlow = 0;
  bonusTargetColumn = bonusTargetRow = -1;
  tooltipTimer = 0;
  statsPanelShown = false;
  // 11. The map closed, no chain, the energy's bookkeeping at the source, full timers.
  mapFade = 0;
  mapShown = false;
  chainInProgress = false;
  chain.clear();
  energyAmount = 0;
  energyVolume = 0;
  timerScale = 1.0f;
  timeWithoutEnergy = timeSinceChain = 0;
  levelTime = 0;
  for (EnergyReceiver& receiver : receivers) {
    receiver.timeLeft = receiver.initTime;
    receiver.timerRunning = false;
    receiver.full = false;
  }
  // 12. The view centred; the front and the followed front on the source.
  scrollX = CentredScroll(energySourceColumn, usedLeft, usedRight, fieldViewWidth);
  scrollY = CentredScroll(energySourceRow, usedBottom, usedTop, fieldViewHeight);
  cameraTarget = cameraAnchor = Vec3(scrollX, scrollY, 0.0f);
  cameraSamples.clear();
  cameraMoving = false;
  energyFrontColumn = followedFrontColumn = energySourceColumn;
  energyFrontRow = followedFrontRow = energySourceRow;
  // 13. The panel's chapter and level names.
  const int level = levelNumber;
  panelChapterText = GetText("LevelName" + std::to_string(level / 5));
  panelLevelText = GetText("Level") + " " + std::to_string(level - level / 5 + 1);
  // 14. No decoration selected in the editor.
  editorSelectedRyushka = ryushki.size();
}

void GameField::DrawDemoPointer() {}

bool GameField::ShowLevelWiseTip(TimedEvent& /*event*/) { return false; }
bool GameField::ShowTip(int /*kind*/, int /*column*/, int /*row*/, bool /*interruptChain*/) { return false; }
bool GameField::CheckTips() {
  if (levelWon) return false;
  SearchChains();
  return false;
}
bool GameField::FindTipCell(int& /*column*/, int& /*row*/, int /*kind*/, int /*param*/) const { return false; }
bool GameField::FindTipCellCentral(int& /*column*/, int& /*row*/, int /*kind*/, int /*param*/) const { return false; }
std::string GameField::GetHintArrowName(float /*x*/, float /*y*/) { return "HintLeft_js"; }
bool GameField::AskDisableHints() { return false; }
void GameField::ShowWiseTipAfterLevel() {}
void GameField::ShowBonusTip(int /*bonus*/) {}
void GameField::UpdateFirstLevelDemo(float /*dt*/) {}
void GameField::UpdateFaerieHead(float /*dt*/) {}
void GameField::UpdateSourceAccent(float /*dt*/) {}

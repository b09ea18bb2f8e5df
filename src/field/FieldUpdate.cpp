// The field's per-frame update: clocks, warnings and music, the chips, the energy, the
// receivers' timers with the win and lose tests, the camera and the refills the frame
// caused, in a fixed order (later steps read what earlier ones wrote).
#include <algorithm>
#include <cmath>
#include <set>

#include "field/GameField.h"
#include "field/MovementControllers.h"
#include "field/RemovalControllers.h"
#include "fieldview/FieldSound.h"
#include "fieldview/Fish.h"
#include "fieldview/Ryushka.h"
#include "gameinfo/GameInfo.h"
#include "gui/Screen.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"

float knockSoundTimer = 1.0f;

namespace {

void Start(FieldController* controller) { Core::GetControllerManager().addController(controller); }

bool HintBoxOpen() { return GetGameInfo().HintState().hintOnScreen; }
bool FaerieHidden() { return !GetFaerie().IsShown(); }

}  // namespace

void GameField::Update(float dt) {
  UpdateFrameSteps(dt);
  // 32. Last, on every path: what this frame is drawn with, which the next frame's update
  // and input read once it was drawn.
  PrepareDrawing();
}

void GameField::UpdateFrameSteps(float dt) {
  SettleDrawnFrame();
  if (!levelRunning) return;
  const bool quiet = playStarted && !levelWon && !paused && FaerieHidden() && !HintBoxOpen();
  // 1.-3. Idle time, the tips question, the strike sound's clock.
  if (quiet && chain.empty() && !chainInProgress && !lineBonusRunning && particleCount == 0)
    idleTime += dt;
  else
    idleTime = 0;
  if (quiet && idleTime > 1.5f && !dontShowAsked && !lineBonusRunning) tips.AskDisableHints();
  strikeSoundTimer += dt;
  // 4. Time-out warnings and music, on the last receiver's timer.
  levelEnd.UpdateTimeOutWarnings();
  // 5. Energy music.
  if (!paused) {
    energyVolume = std::clamp(energyVolume + (energyAmount - energyVolume) * dt * 2.0f, 0.0f, 100.0f);
    GetGameInfo().SetEnergyMoveVolume(static_cast<int>(energyVolume));
  } else {
    GetGameInfo().SetEnergyMoveVolume(0);
  }
  // 6. Clocks of tips and bonuses, the move hint; the reshuffle when no chain is left.
  if (!paused) {
    tips.UpdateSourceAccent(dt);
    UpdateTimedEvents(dt);
    energyFlow.UpdateRemovalCounters(dt);
    tips.UpdateFaerieHead(dt);
    levelEnd.UpdateTimeBonus(dt);
    moveHint.UpdateMoveHint(dt);
    moveHint.UpdateNoMovesTest(dt);
  }
  // 7. The panel's tool tips.
  bonusPanel.UpdateBonusTooltip(dt);
  // 8.-10. Field clock, score, level-end fade, level time, the tube.
  fieldTime += dt;
  if (!paused) {
    levelEnd.UpdateScoreCounter(dt);
    levelEnd.UpdateLevelEndFade(dt);
    levelEnd.UpdateLevelEndTexts(dt);
    levelTime += dt;
    levelEnd.UpdateLevelEndSteps(dt);
  }
  mapButtons.Update(dt);
  if (!paused) look.UpdateTubeBubbles(dt);
  closeMapButtons.Update(dt);
  // 11. The map overlay fades in and out.
  if (mapShown) {
    mapFade = std::min(mapFade + dt * mapFadeSpeed * 2.0f, 1.0f);
    if (mapFade <= 0.0f) {
      mapFade = 0;
      mapShown = false;
      if (bookGlow) bookGlow->Finish();
      bookGlow = nullptr;
    }
  }
  // 12. The panel slots under the pointer.
  bonusPanel.UpdateBonusSlots(dt);
  // 13.-14. The tail follows the guide, which moves on for the next frame.
  tips.UpdateTail(dt);
  tips.UpdateGuide(dt);
  // 15.-17. Bubbles, fish and decorations.
  look.UpdateScenery(dt);
  // 18.-20. The energy runs slower on the first level.
  energyClock += dt / 2.0f;
  energyFlow.StepEnergy(dt * (GetGameInfo().getLevel() == 0 ? 0.75f : 1.8f));
  knockSoundTimer += dt;
  if (paused) return;

  // 22.-23. The chips.
  const ChipPass pass = UpdateChips(dt);
  if (pass.filling > 1) energyWaiting = false;
  // 24. The front near the last receiver completes the level.
  if (!receivers.empty()) {
    const EnergyReceiver& last = receivers.back();
    const float dx = static_cast<float>(energyFrontColumn - last.column - 1);
    const float dy = static_cast<float>(energyFrontRow - last.row - 1);
    if (static_cast<int>(std::sqrt(dx * dx + dy * dy + 0.5f)) <= last.cameraSens) levelCompleted = true;
  }
  // 25. The cells the selected panel bonus aims at, the first level's demonstration and the
  // chain's feedback.
  bonusPanel.UpdateBonusTargets(dt);
  tips.UpdateFirstLevelDemo(dt);
  bonusPanel.UpdateChainFeedback(dt);
  // 26. A settled field is searched for chains, then the tips are tried once.
  if (pass.settled) {
    if (!chainsSearched) chains.SearchChains();
    if (!tipActive && playStarted && Core::GetScreen().GetCurrentLayerName() == "GameLayer") {
      tipActive = true;
      tips.CheckTips();
    }
  } else {
    noMovesTime = 0;
    chainsSearched = false;
    if (playStarted) tipActive = false;
  }
  // 27. Receivers: their timers, the lose and the win.
  UpdateReceivers(dt);
  // 28.-29. The camera.
  FollowEnergyFront();
  SmoothCamera(dt);
  // 30.-31. Refills of the columns whose ice broke, then the cell bonuses that filled.
  for (int column : pass.refills) chains.RefillColumn(column, true, 0.0f);
  for (const CellPos& cell : pass.bonuses) DoLineBonus(cell.column, cell.row, CellAt(cell.column, cell.row)->bonusKind);
}

void GameField::PrepareDrawing() {
  // The backdrop's parallax offset: the shallow water's bubbles rise from the foot of the
  // backdrop as drawn, and a press over the deep water finds its fish there.
  const float parallax = BackdropParallax(CurrentStyle());
  nextFrame.offsetX = parallax * scrollX;
  nextFrame.offsetY = parallax * scrollY;
  nextFrame.deepWater = parallax != 1.0f;
  // The share of the last receiver's time that the test tube shows; its bubbles rise to it.
  nextFrame.tubeFraction = ShownTubeFraction();
  // The open map shows the book's glow at its place, whatever point the map was opened with.
  if (mapShown && mapTexture && bookGlow) bookGlow->x = bookGlow->y = 0.0f;
}

void GameField::SettleDrawnFrame() {
  if (!frameDrawn) return;
  frameDrawn = false;
  drawOffsetX = nextFrame.offsetX;
  drawOffsetY = nextFrame.offsetY;
  tubeFraction = nextFrame.tubeFraction;
  // The deep water draws its fish deepest first, and they move on in that order.
  if (nextFrame.deepWater)
    std::stable_sort(fishes.begin(), fishes.end(),
                     [](const auto& x, const auto& y) { return x->GetDepthKey() > y->GetDepthKey(); });
}

void FieldLook::UpdateScenery(float dt) {
  const FieldStyle* style = field.CurrentStyle();
  if (style && (style->name == "WaterTurtle" || style->name == "WaterKnight")) {
    field.bubbleTimer -= dt;
    if (field.bubbleTimer <= 0.0f) {
      field.bubbleTimer = 3.0f + Random::Next() * 5.999f / 32767.0f;
      if (ParticleEffect* bubbles = field.effectLists[4].CreateEffect("Bubbles")) {
        bubbles->x = field.drawOffsetX + Random::Next() * 799.999f / 32767.0f;
        bubbles->y = field.drawOffsetY - 10.0f - Random::Next() * 40.0f / 32767.0f;
        bubbles->Reset();
      }
    }
  }
  for (auto& fish : field.fishes) fish->Update(dt);
  for (auto& ryushka : field.ryushki) ryushka->Update(dt);
}

GameField::ChipPass GameField::UpdateChips(float dt) {
  ChipPass pass;
  std::set<int> refillColumns;
  float bestValue = -1.0f;
  bool frontFound = false;
  float shrinkAngle = 0;
  float markDistance = 1000.0f;
  for (Chip& chip : chips) {
    // A chip whose ice or earth broke during this frame still kept the field unsettled.
    const bool breaking = chip.iceBreaking || chip.hit;
    chip.Update(dt);
    if (!maybeMoveShown) chip.wobble = {0.0f, 0.0f};
    chip.highlighted = false;
    chip.wobbling = false;
    if (chipsShrinking) {
      chip.scale = std::max(chip.scale - (std::fabs(std::sin(shrinkAngle)) * 1.5f + 0.5f) * dt, 0.0f);
      shrinkAngle += 2.0f;
    }
    // Earth breaking: the pieces fly at half time, the layer goes at the end.
    if (chip.hit) {
      chip.hitValue += dt * chip.hitScale;
      if (chip.hitValue >= 0.5f && !chip.hitDone) {
        chip.hitDone = true;
        Start(new PiecesFly(chip.position, strataTexture.get(), EarthColour(chip.wall), this));
      }
      if (chip.hitValue >= 1.0f) {
        chip.hit = false;
        energyFlow.LowerEarth(chip.column, chip.row);
      }
    }
    // Ice breaking: pieces and the sound at half time, the column refilled at the end.
    if (chip.iceBreaking) {
      chip.iceTime += dt * chip.iceScale;
      if (chip.iceTime >= 0.5f && !chip.iceDone) {
        chip.iceDone = true;
        Start(new ChipPiecesFly(chip.position, icePiecesTexture.get(), Color(), this, -1.0f, 1.0f));
        FieldSound::Play("IceBreak");
      }
      if (chip.iceTime >= 1.0f) {
        chip.iceBreaking = false;
        chip.ice = 0;
        refillColumns.insert(chip.column);
      }
    }
    // The energy front is the filling cell nearest the receiver (the smallest distance value).
    if (chip.energyPercent > 0) {
      ++pass.filling;
      chip.energySpeed = 0.7f;
      const float value = CellValue(chip.column, chip.row);
      if (value >= 0.0f && (!frontFound || value < bestValue)) {
        frontFound = true;
        bestValue = value;
        energyFrontColumn = chip.column;
        energyFrontRow = chip.row;
      }
    }
    if (FaerieHidden()) chip.energyPhase += (2.0f * std::sin(chip.pulseTime * 1.5708f) + chip.energySpeed) * dt;
    if (chip.pulse) {
      chip.pulseTime += dt;
      if (chip.pulseTime >= 1.0f) chip.pulse = false;
    }
    if (energyFlow.FillCellEnergy(chip, dt) && chip.bonusKind >= 0)
      pass.bonuses.push_back(CellPos{chip.column, chip.row});
    // The camera's mark: the energised chip nearest the first check point.
    if (!checkPoints.empty() && chip.energised && !chip.noColour) {
      const float dx = static_cast<float>(chip.column - checkPoints.front().x);
      const float dy = static_cast<float>(chip.row - checkPoints.front().y);
      const float distance = std::sqrt(dx * dx + dy * dy);
      if (distance < markDistance) {
        markDistance = distance;
        cameraMark = CellPos{chip.column, chip.row};
      }
    }
    const bool moving = breaking || chip.falling || chip.raised || chip.iceBreaking || chip.hit;
    if (moving) pass.settled = false;
    else if (chip.bonusKind >= 0) bonuses.UpdateBonusAccent(chip, dt);
  }
  pass.refills.assign(refillColumns.begin(), refillColumns.end());
  return pass;
}


void GameField::UpdateReceivers(float dt) {
  for (EnergyReceiver& receiver : receivers) {
    if (receiver.receiverGlowOn) receiver.phase += dt * 5.0f * std::min(2.0f * receiver.receiverGlow, 1.0f);
    if (receiver.timerRunning && !levelWon && playStarted && !HintBoxOpen()) {
      receiver.timeLeft -= dt * timerScale;
      if (receiver.timeLeft <= 0.0f) {
        receiver.timeLeft = 0;
        if (!levelLost) {
          levelLost = true;
          StartLoseSequence();
        }
      }
    }
    int energised = 0;
    bool reached = false;
    for (int c = receiver.column; c < receiver.column + receiver.width; ++c)
      for (int r = receiver.row; r < receiver.row + receiver.height; ++r) {
        const Chip* cell = CellAt(c, r);
        if (cell->energised) ++energised;
        if (cell->energyPercent > 0) reached = true;
      }
    if (reached && !levelWon && !HintBoxOpen() && FaerieHidden()) {
      Log().Print("level " + levelName + " complete after receiver activating");
      StartCompleteSequence();
      levelWon = true;
    }
    if (energised == receiver.width * receiver.height) receiver.full = true;
  }
}

void GameField::FollowEnergyFront() {
  if (startMoveRunning || levelTime < 1.0f || selectedBonus >= 0) return;
  float x = energyFrontColumn * 44.0f + 22.0f - FieldView::fieldViewWidth / 2.0f;
  float y = energyFrontRow * 44.0f + 22.0f - FieldView::fieldViewHeight / 2.0f;
  const bool fitted = FitCameraTarget(x, y);
  // A level whose used area fits the view always shows centred, as SetScrollX keeps it: the
  // fit (which counts the receiver's picture) must not move it off that after the flight.
  if ((usedRight - usedLeft) * 44 <= FieldView::fieldViewWidth)
    x = static_cast<float>(usedLeft * 44 - ((usedLeft - usedRight) * 44 / 2 + FieldView::fieldViewWidth / 2));
  if ((usedTop - usedBottom) * 44 <= FieldView::fieldViewHeight)
    y = static_cast<float>(usedBottom * 44 - ((usedBottom - usedTop) * 44 / 2 + FieldView::fieldViewHeight / 2));
  cameraTarget = Vec3(x, y, 0.0f);
  if (cameraMoving) return;
  const float dx = scrollX - cameraAnchor.x, dy = scrollY - cameraAnchor.y;
  if (1.3333f * std::sqrt(dx * dx + dy * dy) > (fitted ? 22.0f : 132.0f)) {
    StartViewMove(0.6f);
    followedFrontColumn = energyFrontColumn;
    followedFrontRow = energyFrontRow;
  }
}

void GameField::StartViewMove(float speed) { Start(new FieldMover(this, speed)); }

void Chip::Update(float dt) {
  if (drawAlpha != drawValue && fallStart <= 0.0f) {
    alpha += (drawValue < drawAlpha ? -512.0f : 512.0f) * dt;
    alpha = std::clamp(alpha, 0.0f, 255.0f);
    drawAlpha = static_cast<int>(alpha);
  }
  if (falling && !raised) {
    if (fallStart > 0.0f) {
      fallStart -= dt;
    } else {
      offset.y -= dt * fallStep;
      fallStep += dt * fallAcceleration;
      if (offset.y <= 0.0f) {
        offset.y = 0;
        falling = false;
        // Many chips landing together knock once per 0.1 s.
        if (knockSoundTimer > 0.1f) {
          knockSoundTimer = 0;
          FieldSound::Play("ChipKnock");
        }
      }
    }
  }
  if (hover) {
    hoverTime += 1.8f * dt;
    if (hoverTime >= 1.0f) {
      hoverTime = 0;
      hover = false;
    }
  }
}

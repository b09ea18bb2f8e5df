// The end of a level: the lose and complete sequences are lists of steps that a small
// player runs one after the other, each step with an action on entry and, for the timed
// kinds, a per-frame part; one kind waits for a message.
#include <cmath>

#include "field/GameField.h"
#include "field/SignalControllers.h"
#include "fieldview/FieldSound.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LevelStatsPanel.h"
#include "fieldview/LoseLifeText.h"
#include "fieldview/StatisticsSwitch.h"
#include "gameinfo/GameInfo.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/Interpolation.h"
#include "kernel/MessageManager.h"
#include "render/ParticleEffect.h"

namespace {

enum StepKind {
  kWait = 0,
  kReceiverGlow = 1,
  kHalfVeil = 2,
  kFullVeil = 3,
  kLevelCompleteText = 4,
  kFaerieBringsStatistics = 5,
  kWiseTip = 6,
  kLeaveForBooks = 7,
  kWaitForMessage = 8,
  kCompletedFlag = 9,
  kShrinkChips = 10,
  kLoseLifeText = 11,
  kFaerieLoseLife = 12,
  kLastKind = 12
};

// The sequences give their steps by speed (progress per second).
LevelEndStep Step(int kind, float speed) {
  LevelEndStep step(kind);
  step.speed = speed;
  return step;
}

HintRequest MoveStep(std::initializer_list<Faerie::Position> points, float seconds) {
  HintRequest step;
  step.type = HintRequest::kMove;
  for (const Faerie::Position& p : points) step.AddPoint(p.x, p.y);
  step.time = seconds;
  return step;
}

// A bonus still in hand when the level ends goes back to the panel.
void PutBackSelectedBonus(GameField& field) {
  if (field.selectedBonus < 0) return;
  const int slot = field.selectedBonus;
  field.selectedBonus = -1;
  field.bonusPanel.CancelBonus(slot);
}

}  // namespace

void GameField::FadeOutLevelTracks() {
  if (!levelEndTrack.empty()) {
    FieldSound::FadeOutTrack(levelEndTrack, 1.0f);
    levelEndTrack.clear();
  }
  if (timeOutMusic) {
    timeOutMusic = false;
    FieldSound::FadeOutTrack("TimeOut", 1.0f);
  }
}

void GameField::StartLoseSequence() {
  GameInfo& info = GetGameInfo();
  info.setSavedInfo(2);
  statsOnScreen = false;
  info.StopEnergyMoveTrack();
  if (LevelStatisticsOn()) {
    statistics.setInt("NumTrys", statistics.getInt("NumTrys") + 1);
    statistics.setString("LevelName", levelName);
    for (const char* key : {"LevelTime", "PlayerTime", "PercentTime", "FieldLength", "TotalSquares"})
      statistics.setInt(key, 0);
    statistics.setString("Completed", "-");
    for (int length = 3; length <= 12; ++length) statistics.setInt("NumberOfChain" + std::to_string(length), 0);
    WriteLevelStatistics();
  }
  PutBackSelectedBonus(*this);
  AcceptMessage(Message("BlockField"));
  levelEndActive = true;
  levelEndSteps = {Step(kShrinkChips, 1.0f), Step(kWait, 2.0f), Step(kLoseLifeText, 1.0f),
                   Step(kWait, 0.4f), Step(kFaerieLoseLife, 1.0f)};
  levelEndStepIndex = -1;
  NextLevelEndStep();
}

void GameField::StartCompleteSequence() {
  GameInfo& info = GetGameInfo();
  FillStatisticsPanel();
  statsOnScreen = false;
  const int level = info.getLevel();
  wiseTipIndex = (level - level / 5) % 24;
  info.StopEnergyMoveTrack();
  PutBackSelectedBonus(*this);
  if (LevelStatisticsOn()) {
    const float initTime = receivers.empty() ? 0.0f : receivers.back().initTime;
    const float used = receivers.empty() ? 0.0f : initTime - receivers.back().timeLeft;
    statistics.setInt("Level", level);
    statistics.setString("LevelName", levelName);
    statistics.setString("Completed", "+");
    statistics.setInt("LevelTime", static_cast<int>(initTime));
    statistics.setInt("PlayerTime", static_cast<int>(used));
    statistics.setInt("PercentTime", initTime > 0.0f ? static_cast<int>(used / initTime * 100.0f) : 0);
    WriteLevelStatistics();
    WriteLevelLog(levelName);
  }
  statsShiftX = RandomIntBelow(50);
  statsShiftY = RandomIntBelow(280) - 80;
  levelEndActive = true;
  const float glowSpeed = info.getCurrentBook() == 1 ? 1.6666666f : 0.6666667f;
  levelEndSteps = {Step(kCompletedFlag, 1.0f), Step(kWait, 0.5f), Step(kReceiverGlow, glowSpeed),
                   Step(kWait, 1.0f), Step(kLevelCompleteText, 1.0f), Step(kWait, 0.5f),
                   Step(kHalfVeil, 2.0f), Step(kFaerieBringsStatistics, 1.0f), Step(kWait, 0.2f),
                   Step(kWiseTip, 1.0f)};
  info.setSavedInfo(2);
  info.IncLevel();
  levelEndStepIndex = -1;
  NextLevelEndStep();
}

void GameField::NextLevelEndStep() {
  ++levelEndStepIndex;
  if (levelEndStepIndex >= static_cast<int>(levelEndSteps.size())) {
    levelEndActive = false;
    return;
  }
  Faerie& faerie = GetFaerie();
  switch (levelEndSteps[static_cast<size_t>(levelEndStepIndex)].kind) {
    case kReceiverGlow: {
      levelEndFadeOn = true;
      levelEndFade = 0;
      // The receiver's creature answers by its book: a sample or a looped track, and its effect.
      std::string effectName;
      switch (GetGameInfo().getCurrentBook()) {
        case 3:
          FieldSound::FadeInTrack("WaterFall", 1.0f);
          levelEndTrack = "WaterFall";
          effectName = "RecWaterFall";
          break;
        case 1:
          FieldSound::FadeInTrack("RecFire", 1.0f);
          levelEndTrack = "RecFire";
          effectName = "RecFire";
          break;
        case 0:
          FieldSound::Play("RecTree");
          effectName = "RecTree";
          break;
        case 2:
          effectName = "RecAir";
          FieldSound::FadeInTrack("RecAir", 1.0f);
          levelEndTrack = "RecAir";
          break;
        default:
          break;
      }
      if (!receivers.empty() && receivers.front().effects && !effectName.empty()) {
        EnergyReceiver& first = receivers.front();
        if (ParticleEffect* effect = first.effects->CreateEffect(effectName)) {
          first.effect = effect;
          effect->x = 0;
          effect->y = 0;
          effect->Reset();
        }
      }
      break;
    }
    case kHalfVeil:
    case kFullVeil:
      veilOn = true;
      veilAlpha = 0;
      break;
    case kLevelCompleteText:
      Core::GetControllerManager().addController(
          new MusicVolumeController(GetGameInfo().getCurrentGameTrack(), 7.0f, -2.0f, 1.0f, this));
      FieldSound::Play("LevelComplete");
      if (levelCompleteText) levelCompleteText->Start();
      levelCompleteTextShown = true;
      break;
    case kFaerieBringsStatistics: {
      if (!levelEndTrack.empty()) {
        FieldSound::FadeOutTrack(levelEndTrack, 2.0f);
        levelEndTrack.clear();
      }
      statsOnScreen = true;
      faerie.EnableWingSound(true);
      const float tx = statsShiftX + 625.0f, ty = statsShiftY + 225.0f;
      const Faerie::Position from{tx + RandomFloat(-80.0f, 80.0f), ty + RandomFloat(-80.0f, 80.0f)};
      const HintRequest move = MoveStep({from, {tx, ty}}, 0.5f);
      faerie.SetPosition(from.x, from.y);
      faerie.Show(false, false);
      faerie.ClearJobs();
      faerie.AddJob(move);
      faerie.AddJobPreset("StartStat");
      if (HintRequest* last = faerie.LastJob()) {
        Message showStat("ShowStat");
        showStat.getVariables().setPoint("Shift", Point(statsShiftX, statsShiftY));
        last->SetEndMessage(showStat, 0.4f, HandleOf(this));
      }
      break;
    }
    case kWiseTip: {
      statsOnScreen = false;
      const std::string tip = "WISE_TIP" + std::to_string(wiseTipIndex + 1);
      const HintMessage record = GetGameInfo().getHintMessage(tip);
      const int w = record.text ? record.text->width : 0, h = record.text ? record.text->height : 0;
      const Faerie::Position here = faerie.GetPosition();
      const HintRequest move = MoveStep(
          {here, {600.0f, 40.0f}, {static_cast<float>(190 - (w / 2 - 98)), static_cast<float>(80 - (h - 35))}}, 1.0f);
      faerie.EnableWingSound(true);
      faerie.ClearJobs();
      faerie.AddJob(move);
      faerie.AddJobPreset("Idle");
      if (HintRequest* last = faerie.LastJob()) {
        last->hintHold = true;
        last->SetHint(0.0f, tip, true, HandleOf(this), Message("CompleteLevelCrossToBooks"));
        last->SetHintShift(10, -15);
      }
      break;
    }
    case kLeaveForBooks:
      Core::GetMessageManager().putMessage(Message("CompleteLevelCrossToBooks"));
      break;
    case kCompletedFlag:
      levelCompleted = true;
      break;
    case kShrinkChips:
      chipsShrinking = true;
      break;
    case kLoseLifeText:
      FieldSound::Play("LevelLose");
      if (loseLifeText) loseLifeText->Start();
      loseLifeTextShown = true;
      break;
    case kFaerieLoseLife: {
      HintRequest move = MoveStep({{350.0f, 270.0f}, {350.0f, 330.0f}}, 0.5f);
      move.SetEndMessage(Message("RestartLevelOnLoseLife"), 0.5f, HandleOf(this));
      faerie.SetPosition(350.0f, 270.0f);
      faerie.Show(false, false);
      faerie.EnableWingSound(true);
      faerie.ClearJobs();
      faerie.AddJobPreset("LoseLife");
      faerie.AddJobPreset("Idle");
      if (HintRequest* last = faerie.LastJob()) {
        last->hintHold = true;
        last->SetHint(0.0f, "YOU_LOSE_LIFE", true, Handle<Widget>(), Message());
      }
      faerie.AddJob(move);
      break;
    }
    default:
      break;
  }
}

void GameField::UpdateLevelEndSteps(float dt) {
  if (!levelEndActive || levelEndStepIndex < 0 || levelEndStepIndex >= static_cast<int>(levelEndSteps.size()))
    return;
  LevelEndStep& step = levelEndSteps[static_cast<size_t>(levelEndStepIndex)];
  if (step.kind < 0 || step.kind > kLastKind) return;
  if (step.kind == kWaitForMessage) return;
  if (step.kind > kFullVeil) {
    NextLevelEndStep();  // an instant step lasts one frame
    return;
  }
  step.progress += dt * step.speed;
  const bool done = step.progress >= 1.0f;
  switch (step.kind) {
    case kWait:
      break;
    case kReceiverGlow:
      if (!receivers.empty()) {
        EnergyReceiver& last = receivers.back();
        last.receiverGlowOn = true;
        last.receiverGlow = done ? 1.0f : 1.0f - std::cos(step.progress * 1.570795f);
      }
      break;
    case kHalfVeil:
      veilAlpha = done ? 0.65f : step.progress * 0.65f;
      break;
    case kFullVeil:
      veilAlpha = done ? 1.0f : step.progress;
      break;
    default:
      break;
  }
  if (done) {
    step.progress = 0;
    NextLevelEndStep();
  }
}

bool GameField::OfferLevelEndMessage(const Message& message) {
  if (!levelEndActive || levelEndStepIndex < 0 || levelEndStepIndex >= static_cast<int>(levelEndSteps.size()))
    return false;
  const LevelEndStep& step = levelEndSteps[static_cast<size_t>(levelEndStepIndex)];
  if (step.kind != kWaitForMessage) return false;
  if (message.getName() != step.message.getName()) return false;
  if (!step.message.getData().empty() && message.getData() != step.message.getData()) return false;
  NextLevelEndStep();
  return true;
}

namespace {

// "m:ss" of whole seconds.
std::string MinutesAndSeconds(int seconds) {
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace

void GameField::FillStatisticsPanel() {
  // Time used and time left on the last receiver; without one, none of either.
  const EnergyReceiver* last = receivers.empty() ? nullptr : &receivers.back();
  const float used = last ? last->initTime - last->timeLeft : 0.0f;
  const int seconds = std::max(0, static_cast<int>(used + 0.5f));
  // Five points per whole second left.
  const int bonus = last ? std::max(0, static_cast<int>(last->timeLeft)) * 5 : 0;
  score += bonus;
  levelPoints += bonus;
  GetGameInfo().setScore(score);
  int energyCells = 0;
  for (const Chip& chip : chips)
    if (chip.energyPercent > 0) ++energyCells;
  statsPanel->SetValues({MinutesAndSeconds(seconds), std::to_string(bonus), std::to_string(longestChain),
                         std::to_string(energyCells), std::to_string(levelPoints), std::to_string(score)});
}

void GameField::UpdateLevelEndTexts(float dt) {
  if (statsPanelShown) statsPanel->Update(dt);
  if (loseLifeTextShown) loseLifeText->Update(dt);
  if (levelCompleteTextShown && !levelCompleteText->IsFinished()) levelCompleteText->Update(dt);
  if (levelTitleTextShown && !levelTitleText->IsFinished()) levelTitleText->Update(dt);
}

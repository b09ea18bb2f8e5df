// The end of a level: the lose and complete sequences are lists of steps that a small
// player runs one after the other, each step with an action on entry and, for the timed
// kinds, a per-frame part; one kind waits for a message.
#include "field/LevelEnd.h"

#include <algorithm>
#include <cmath>

#include "field/GameField.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"
#include "fieldview/FieldSound.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LevelStatsPanel.h"
#include "fieldview/LoseLifeText.h"
#include "fieldview/StatisticsSwitch.h"
#include "gameinfo/GameInfo.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/Interpolation.h"
#include "kernel/MessageManager.h"
#include "render/ParticleEffect.h"

namespace {

// The values are compared as ranges in UpdateLevelEndSteps. Kinds 0 to kFullVeil are timed,
// kWaitForMessage waits, and every other kind up to kLastKind is instant. A new timed kind must be
// numbered within 0..3, or those tests must change.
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

// Builds one faerie move job through the points in the given order, lasting `seconds`.
HintRequest MoveStep(std::initializer_list<Faerie::Position> points, float seconds) {
  HintRequest step;
  step.type = HintRequest::kMove;
  for (const Faerie::Position& p : points) step.AddPoint(p.x, p.y);
  step.time = seconds;
  return step;
}

// A bonus still in hand when the level ends goes back to the panel.
void PutBackSelectedBonus(GameField& field) {
  // The value -1 means no bonus is held. It is restored before the slot is handed back to the
  // panel.
  if (field.selectedBonus < 0) return;
  const int slot = field.selectedBonus;
  field.selectedBonus = -1;
  field.bonusPanel.CancelBonus(slot);
}

}  // namespace

// Each track is faded over 1 s and its mark is cleared, so a second call does nothing.
void LevelEnd::FadeOutLevelTracks() {
  if (!field.levelEndTrack.empty()) {
    FieldSound::FadeOutTrack(field.levelEndTrack, 1.0f);
    field.levelEndTrack.clear();
  }
  if (field.timeOutMusic) {
    field.timeOutMusic = false;
    FieldSound::FadeOutTrack("TimeOut", 1.0f);
  }
}

void LevelEnd::StartLoseSequence() {
  GameInfo& info = GetGameInfo();
  info.setSavedInfo(2);
  field.statsOnScreen = false;
  info.StopEnergyMoveTrack();
  // Only a lost try adds one to NumTrys. It also zeroes the times and the chain counts for lengths
  // 3 to 12 and marks Completed with "-".
  if (LevelStatisticsOn()) {
    field.statistics.setInt("NumTrys", field.statistics.getInt("NumTrys") + 1);
    field.statistics.setString("LevelName", field.levelName);
    for (const char* key : {"LevelTime", "PlayerTime", "PercentTime", "FieldLength", "TotalSquares"})
      field.statistics.setInt(key, 0);
    field.statistics.setString("Completed", "-");
    for (int length = 3; length <= 12; ++length) field.statistics.setInt("NumberOfChain" + std::to_string(length), 0);
    field.levelStatistics.WriteLevelStatistics();
  }
  PutBackSelectedBonus(field);
  field.AcceptMessage(Message("BlockField"));
  field.levelEndActive = true;
  // In order: chips shrink for 1 s, a 0.5 s wait, the lose text (instant), a 2.5 s wait, then the
  // faerie (instant), whose move ends by sending RestartLevelOnLoseLife.
  field.levelEndSteps = {Step(kShrinkChips, 1.0f), Step(kWait, 2.0f), Step(kLoseLifeText, 1.0f),
                   Step(kWait, 0.4f), Step(kFaerieLoseLife, 1.0f)};
  // Starting at -1 lets NextLevelEndStep's increment land on step 0 and run its entry action at
  // once.
  field.levelEndStepIndex = -1;
  NextLevelEndStep();
}

void LevelEnd::StartCompleteSequence() {
  GameInfo& info = GetGameInfo();
  // This adds the time bonus to the score and the level points, reading the last receiver's time
  // before anything below changes it.
  FillStatisticsPanel();
  field.statsOnScreen = false;
  const int level = info.getLevel();
  // Five levels in a row map to four tips. Level 7 gives (7-1)%24 = 6, which is "WISE_TIP7".
  // Levels 4 and 5 both give index 4.
  field.wiseTipIndex = (level - level / 5) % 24;
  info.StopEnergyMoveTrack();
  PutBackSelectedBonus(field);
  if (LevelStatisticsOn()) {
    const float initTime = field.receivers.empty() ? 0.0f : field.receivers.back().initTime;
    // Example: initTime 120 and timeLeft 45 give used 75. PercentTime is then 75/120*100 = 62.5,
    // truncated to 62.
    const float used = field.receivers.empty() ? 0.0f : initTime - field.receivers.back().timeLeft;
    field.statistics.setInt("Level", level);
    field.statistics.setString("LevelName", field.levelName);
    field.statistics.setString("Completed", "+");
    field.statistics.setInt("LevelTime", static_cast<int>(initTime));
    field.statistics.setInt("PlayerTime", static_cast<int>(used));
    field.statistics.setInt("PercentTime", initTime > 0.0f ? static_cast<int>(used / initTime * 100.0f) : 0);
    field.levelStatistics.WriteLevelStatistics();
    field.playLog.WriteLevelLog(field.levelName);
  }
  // The same shift moves the statistics panel and the faerie's flight target at step
  // kFaerieBringsStatistics.
  field.statsShiftX = RandomIntBelow(50);
  field.statsShiftY = RandomIntBelow(280) - 80;
  field.levelEndActive = true;
  // In book 1 the glow lasts 0.6 s; in every other book it lasts 1.5 s.
  const float glowSpeed = info.getCurrentBook() == 1 ? 1.6666666f : 0.6666667f;
  // Durations: a 2 s wait after the flag, the glow, a 1 s wait, the text, a 2 s wait, a 0.5 s half
  // veil, the faerie, a 5 s wait, then the tip.
  field.levelEndSteps = {Step(kCompletedFlag, 1.0f), Step(kWait, 0.5f), Step(kReceiverGlow, glowSpeed),
                   Step(kWait, 1.0f), Step(kLevelCompleteText, 1.0f), Step(kWait, 0.5f),
                   Step(kHalfVeil, 2.0f), Step(kFaerieBringsStatistics, 1.0f), Step(kWait, 0.2f),
                   Step(kWiseTip, 1.0f)};
  info.setSavedInfo(2);
  // The level number was read above, so the statistics and the tip use the level just finished.
  info.IncLevel();
  field.levelEndStepIndex = -1;
  NextLevelEndStep();
}

void LevelEnd::NextLevelEndStep() {
  ++field.levelEndStepIndex;
  // Past the last step the sequence stops. The last step's entry action has already run, and any
  // faerie jobs it queued keep going on their own.
  if (field.levelEndStepIndex >= static_cast<int>(field.levelEndSteps.size())) {
    field.levelEndActive = false;
    return;
  }
  Faerie& faerie = GetFaerie();
  switch (field.levelEndSteps[static_cast<size_t>(field.levelEndStepIndex)].kind) {
    case kReceiverGlow: {
      // The fade starts at 0; UpdateLevelEndFade raises it to 1.
      field.levelEndFadeOn = true;
      field.levelEndFade = 0;
      // The receiver's creature answers by its book: a sample or a looped track, and its effect.
      std::string effectName;
      // Books 1 to 3 loop a track and remember it in levelEndTrack so it can be faded later. Book
      // 0 plays a single sample and keeps no track. Any other book gets no sound, and its empty
      // effectName means no effect.
      switch (GetGameInfo().getCurrentBook()) {
        case 3:
          FieldSound::FadeInTrack("WaterFall", 1.0f);
          field.levelEndTrack = "WaterFall";
          effectName = "RecWaterFall";
          break;
        case 1:
          FieldSound::FadeInTrack("RecFire", 1.0f);
          field.levelEndTrack = "RecFire";
          effectName = "RecFire";
          break;
        case 0:
          FieldSound::Play("RecTree");
          effectName = "RecTree";
          break;
        case 2:
          effectName = "RecAir";
          FieldSound::FadeInTrack("RecAir", 1.0f);
          field.levelEndTrack = "RecAir";
          break;
        default:
          break;
      }
      // The effect goes on the first receiver, while the glow in UpdateLevelEndSteps lights the
      // last one. It is placed at 0,0 before Reset.
      if (!field.receivers.empty() && field.receivers.front().effects && !effectName.empty()) {
        EnergyReceiver& first = field.receivers.front();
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
      // The veil starts clear; UpdateLevelEndSteps ramps it up to 0.65 or to 1.
      field.veilOn = true;
      field.veilAlpha = 0;
      break;
    case kLevelCompleteText:
      Core::GetControllerManager().addController(
          new MusicVolumeController(GetGameInfo().getCurrentGameTrack(), 7.0f, -2.0f, 1.0f, &field));
      FieldSound::Play("LevelComplete");
      if (field.levelCompleteText) field.levelCompleteText->Start();
      field.levelCompleteTextShown = true;
      break;
    case kFaerieBringsStatistics: {
      // Here the creature's track fades over 2 s, not the 1 s of FadeOutLevelTracks.
      if (!field.levelEndTrack.empty()) {
        FieldSound::FadeOutTrack(field.levelEndTrack, 2.0f);
        field.levelEndTrack.clear();
      }
      field.statsOnScreen = true;
      faerie.EnableWingSound(true);
      // The target is (625 + statsShiftX, 225 + statsShiftY). The faerie appears at a random point
      // within 80 px of it on each axis and flies there in 0.5 s before the "StartStat" preset.
      const float tx = field.statsShiftX + 625.0f, ty = field.statsShiftY + 225.0f;
      const Faerie::Position from{tx + RandomFloat(-80.0f, 80.0f), ty + RandomFloat(-80.0f, 80.0f)};
      const HintRequest move = MoveStep({from, {tx, ty}}, 0.5f);
      faerie.SetPosition(from.x, from.y);
      faerie.Show(false, false);
      faerie.ClearJobs();
      faerie.AddJob(move);
      faerie.AddJobPreset("StartStat");
      // If there is no last job, ShowStat is never sent and the panel's shift never reaches the
      // field.
      if (HintRequest* last = faerie.LastJob()) {
        Message showStat("ShowStat");
        showStat.getVariables().setPoint("Shift", Point(field.statsShiftX, field.statsShiftY));
        last->SetEndMessage(showStat, 0.4f, HandleOf(&field));
      }
      break;
    }
    case kWiseTip: {
      field.statsOnScreen = false;
      // The index is 0-based and the tip names are 1-based, so index 6 names "WISE_TIP7".
      const std::string tip = "WISE_TIP" + std::to_string(field.wiseTipIndex + 1);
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
        // The held hint answers the field with CompleteLevelCrossToBooks.
        last->SetHint(0.0f, tip, true, HandleOf(&field), Message("CompleteLevelCrossToBooks"));
        last->SetHintShift(10, -15);
      }
      break;
    }
    case kLeaveForBooks:
      Core::GetMessageManager().putMessage(Message("CompleteLevelCrossToBooks"));
      break;
    case kCompletedFlag:
      field.levelCompleted = true;
      break;
    case kShrinkChips:
      field.chipsShrinking = true;
      break;
    case kLoseLifeText:
      FieldSound::Play("LevelLose");
      if (field.loseLifeText) field.loseLifeText->Start();
      field.loseLifeTextShown = true;
      break;
    case kFaerieLoseLife: {
      // A 60 px drop over 0.5 s that sends RestartLevelOnLoseLife to the field 0.5 s after it
      // ends.
      HintRequest move = MoveStep({{350.0f, 270.0f}, {350.0f, 330.0f}}, 0.5f);
      move.SetEndMessage(Message("RestartLevelOnLoseLife"), 0.5f, HandleOf(&field));
      faerie.SetPosition(350.0f, 270.0f);
      faerie.Show(false, false);
      faerie.EnableWingSound(true);
      faerie.ClearJobs();
      faerie.AddJobPreset("LoseLife");
      faerie.AddJobPreset("Idle");
      if (HintRequest* last = faerie.LastJob()) {
        last->hintHold = true;
        // The YOU_LOSE_LIFE hint sits on the Idle preset and has no reply target.
        last->SetHint(0.0f, "YOU_LOSE_LIFE", true, Handle<Widget>(), Message());
      }
      // It is queued after both presets, so the move and its restart message come last.
      faerie.AddJob(move);
      break;
    }
    default:
      break;
  }
}

void LevelEnd::UpdateLevelEndSteps(float dt) {
  if (!field.levelEndActive || field.levelEndStepIndex < 0 ||
      field.levelEndStepIndex >= static_cast<int>(field.levelEndSteps.size()))
    return;
  LevelEndStep& step = field.levelEndSteps[static_cast<size_t>(field.levelEndStepIndex)];
  // A kind outside 0..kLastKind never advances, so the sequence stays on that step.
  if (step.kind < 0 || step.kind > kLastKind) return;
  if (step.kind == kWaitForMessage) return;
  // The entry action already ran in NextLevelEndStep, so these kinds only move on at the next
  // frame.
  if (step.kind > kFullVeil) {
    NextLevelEndStep();  // an instant step lasts one frame
    return;
  }
  // Overshoot is not carried into the next step, because progress is reset to 0 when the step
  // ends.
  step.progress += dt * step.speed;
  const bool done = step.progress >= 1.0f;
  switch (step.kind) {
    case kWait:
      break;
    case kReceiverGlow:
      if (!field.receivers.empty()) {
        EnergyReceiver& last = field.receivers.back();
        last.receiverGlowOn = true;
        // The glow is 1 - cos(progress·π/2): 0 at the start, about 0.29 halfway, and exactly 1
        // once done.
        last.receiverGlow = done ? 1.0f : 1.0f - std::cos(step.progress * 1.570795f);
      }
      break;
    case kHalfVeil:
      field.veilAlpha = done ? 0.65f : step.progress * 0.65f;
      break;
    case kFullVeil:
      field.veilAlpha = done ? 1.0f : step.progress;
      break;
    default:
      break;
  }
  if (done) {
    step.progress = 0;
    NextLevelEndStep();
  }
}

bool LevelEnd::OfferLevelEndMessage(const Message& message) {
  if (!field.levelEndActive || field.levelEndStepIndex < 0 ||
      field.levelEndStepIndex >= static_cast<int>(field.levelEndSteps.size()))
    return false;
  const LevelEndStep& step = field.levelEndSteps[static_cast<size_t>(field.levelEndStepIndex)];
  if (step.kind != kWaitForMessage) return false;
  if (message.getName() != step.message.getName()) return false;
  // An empty data field on the step accepts a message of that name with any data. A true return
  // means the message was consumed.
  if (!step.message.getData().empty() && message.getData() != step.message.getData()) return false;
  NextLevelEndStep();
  return true;
}

namespace {

// "m:ss" of whole seconds.
std::string MinutesAndSeconds(int seconds) {
  // Example: 125 gives "2:05". The caller never passes a negative value.
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace

void LevelEnd::FillStatisticsPanel() {
  // Time used and time left on the last receiver; without one, none of either.
  const EnergyReceiver* last = field.receivers.empty() ? nullptr : &field.receivers.back();
  const float used = last ? last->initTime - last->timeLeft : 0.0f;
  // Rounded to the nearest second, so 74.6 s shows as 75.
  const int seconds = std::max(0, static_cast<int>(used + 0.5f));
  // Five points per whole second left.
  const int bonus = last ? std::max(0, static_cast<int>(last->timeLeft)) * 5 : 0;
  // The bonus is added on every call; StartCompleteSequence makes the only call in this file.
  field.score += bonus;
  field.levelPoints += bonus;
  GetGameInfo().setScore(field.score);
  int energyCells = 0;
  for (const Chip& chip : field.chips)
    if (chip.energyPercent > 0) ++energyCells;
  field.statsPanel->SetValues({MinutesAndSeconds(seconds), std::to_string(bonus),
                               std::to_string(field.longestChain), std::to_string(energyCells),
                               std::to_string(field.levelPoints), std::to_string(field.score)});
}

void LevelEnd::UpdateLevelEndTexts(float dt) {
  // Each text updates only while its shown flag is set. The level-complete and title texts also
  // stop once they report finished.
  if (field.statsPanelShown) field.statsPanel->Update(dt);
  if (field.loseLifeTextShown) field.loseLifeText->Update(dt);
  if (field.levelCompleteTextShown && !field.levelCompleteText->IsFinished()) field.levelCompleteText->Update(dt);
  if (field.levelTitleTextShown && !field.levelTitleText->IsFinished()) field.levelTitleText->Update(dt);
}

void LevelEnd::UpdateTimeOutWarnings() {
  if (field.receivers.empty()) return;  // nothing to time out
  // After a win or loss the time-out music fades and no further warnings start.
  if (field.levelWon || field.levelLost) {
    if (field.timeOutMusic) {
      field.timeOutMusic = false;
      FieldSound::FadeOutTrack("TimeOut", 1.0f);
    }
    return;
  }
  // The timer runs from the player's first move: a level that begins with less than a minute
  // would otherwise flash its warning while it opens, before anyone plays, and never again.
  if (!field.playStarted) return;
  const float left = field.receivers.back().timeLeft;
  // Each flag fires once per level: the warning below 60 s and the muted time-out track below 30
  // s.
  if (left < 60.0f && !field.timeOutWarned) {
    field.timeOutWarned = true;
    Core::GetControllerManager().addController(new ShowTimeUp(&field));
    Log().Print("level " + field.levelName + ": the time-out warning shows");
  }
  if (left < 30.0f && !field.timeOutMusic) {
    field.timeOutMusic = true;
    FieldSound::PlayTrackMuted("TimeOut");
    field.tubePhaseRate = 6.28f;
  }
  if (field.timeOutMusic && left < 30.0f) {
    // From half the player's volume at 30 s to all of it at 0 s.
    const float f = std::max(left / 30.0f, 0.0f);
    const int v = GetGameInfo().getSoundVolume();
    // With v = 80: at 30 s, f = 1 gives 80 - 40 = 40; at 15 s it gives 60; at 0 s it gives 80. v/2
    // is integer division.
    FieldSound::SetTrackVolume("TimeOut", v + static_cast<int>(static_cast<float>(v / 2 - v) * f));
  }
}

void LevelEnd::UpdateTimeBonus(float dt) {
  if (!field.timeBonusRunning || field.receivers.empty()) return;
  EnergyReceiver& last = field.receivers.back();
  // 30% of initTime drains each second, so a full timer of any length empties in about 3.3 s.
  last.timeLeft -= dt * last.initTime * 0.3f;
  if (last.timeLeft <= 0.0f) {
    last.timeLeft = 0;
    field.timeBonusRunning = false;
  }
  // Five "+100" floaters per second, at x 780 and y from 30 (empty timer) to 543 (full). The loop
  // emits several when one frame covers more than 0.2 s.
  field.timeBonusTick += dt * 5.0f;
  while (field.timeBonusTick >= 1.0f) {
    field.timeBonusTick -= 1.0f;
    // An initTime of 0 gives a share of 0.
    const float share = last.initTime > 0.0f ? std::max(last.timeLeft / last.initTime, 0.0f) : 0.0f;
    Core::GetControllerManager().addController(
        new ScoreLevi(780, 30 + static_cast<int>(513.0f * share), &field, "+100", "Windsor18", 1, 0.0f));
  }
}

void LevelEnd::UpdateLevelEndFade(float dt) {
  if (!field.levelEndFadeOn) return;
  // A negative fade rises at 1 per second. From 0 it rises at 0.75 per second, reaching 1 in about
  // 1.33 s, and is then clamped.
  field.levelEndFade += field.levelEndFade < 0.0f ? dt : 0.75f * dt;
  if (field.levelEndFade > 1.0f) field.levelEndFade = 1.0f;
}

void LevelEnd::UpdateScoreCounter(float dt) {
  if (field.shownScore == field.score) return;
  field.scoreGlowPhase += dt;
  // Keeps the glow phase within [0, 1).
  if (field.scoreGlowPhase >= 1.0f) field.scoreGlowPhase -= std::floor(field.scoreGlowPhase);
  const int gap = field.score - field.shownScore;
  // A gap of 250 adds 25, leaving 225, then 22, and so on. Gaps below 10 step by one, and a score
  // below the shown one counts down by one per frame.
  if (gap >= 10)
    field.shownScore += gap / 10;
  else if (gap > 0)
    field.shownScore += 1;
  else
    field.shownScore -= 1;
}

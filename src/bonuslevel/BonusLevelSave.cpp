// The bonus level's saved game (the player's saved-game file holds one block) and the row
// of its per-player log.
#include "bonuslevel/BonusBlock.h"
#include "bonuslevel/BonusLevel.h"
#include "bonuslevel/BonusLog.h"
#include "gameinfo/GameInfo.h"
#include "kernel/ControllerManager.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/SaveFile.h"
#include "platform/Files.h"

namespace {

constexpr int kResumeInBonusLevel = 3;

}  // namespace

BonusBlock BonusLevel::MakeBlock() {
  BonusBlock block;
  block.card = current_;
  block.newestMarkFade = newestMarkFade_;
  block.veil = veil_;
  block.drawGuard = drawGuard_;
  block.plateAlpha = plateAlpha_;
  if (Card* card = CurrentCard()) {
    for (Difference& d : card->differences) {
      // A block of the presentation keeps nothing found.
      if (presentation_) d.found = false;
      block.differences.push_back({d.found, d.fadeTimer});
    }
  }
  // Nothing found, nothing launched: the presentation's finds are not the player's.
  if (presentation_) return block;
  block.flightsLaunched = flightsLaunched_;
  block.flightsArrived = flightsArrived_;
  block.sparks = sparks_;
  for (const FlameFlightController* flame : Flames()) {
    // The pairs of the card shown now that have not reported their arrival yet: one whose
    // flight ended this frame reports it in the next, and does so after loading too.
    if (flame->CardSerial() != cardSerial_) continue;
    block.flames.push_back(
        {flame->Phase(), flame->Speed(), flame->Start1(), flame->Start2(), flame->Target()});
  }
  return block;
}

BonusCardLimits BonusLevel::LimitsOf(int card) const {
  BonusCardLimits limits;
  if (card < 0 || card >= static_cast<int>(cards_.size())) return limits;
  const Card& c = cards_[size_t(card)];
  limits.differences = static_cast<int>(c.differences.size());
  // At most one spark a pixel of the patches, or one at a patch's middle.
  for (const Difference& d : c.differences) limits.maxSparks += std::max(1, d.width * d.height);
  return limits;
}

void BonusLevel::ApplyBlock(const BonusBlock& block) {
  // The player's own level continues, whatever a presentation played on this widget before.
  presentation_ = false;
  LoadCard(block.card);
  ResetCardState();
  StartHelp();
  flightsLaunched_ = block.flightsLaunched;
  flightsArrived_ = block.flightsArrived;
  newestMarkFade_ = block.newestMarkFade;
  veil_ = block.veil;
  // The guard is ours to hold: it is set outside the one call that clears it.
  drawGuard_ = true;
  plateAlpha_ = block.plateAlpha;
  sparks_ = block.sparks;
  if (Card* card = CurrentCard()) {
    for (size_t i = 0; i < card->differences.size() && i < block.differences.size(); ++i) {
      Difference& d = card->differences[i];
      d.found = block.differences[i].found;
      // A found patch is not drawn again.
      d.fadeTimer = d.found ? 0.0f : block.differences[i].fadeTimer;
    }
  }
  for (const BonusFlameRecord& f : block.flames) {
    Core::GetControllerManager().addController(new FlameFlightController(
        GetFlameHandle(), cardSerial_, f.start1, f.start2, f.target, f.phase, f.speed));
  }
  veilRising_ = false;
  veil_ = 0.0f;
  state_ = kPlaying;
  t_ = 1.0f;
  // The running level's log values are not saved: a continued level counts from here.
  levelTime_ = 0.0f;
  hintCount_ = 0;
  hintCooldown_ = 0.0f;
  completing_ = false;
  left_ = false;
  SetSavedInfo(kResumeInBonusLevel);
}

bool BonusLevel::SaveStateTo(const std::string& path) {
  const Files::WriteResult saved = SaveFile(path, MakeBlock().Encode());
  if (saved) return true;
  ReportFailedSave("BonusLevel: the saved game " + path + saved.ThroughLinkText() +
                   " cannot be written; the previous one stays");
  return false;
}

bool BonusLevel::LoadStateFrom(const std::string& path) {
  std::string bytes;
  if (!Files::ReadWholeFile(path, bytes)) {
    LogError("BonusLevel: the saved game " + path + " cannot be read");
    return false;
  }
  BonusBlock block;
  std::string error;
  const auto limits = [this](int card) { return LimitsOf(card); };
  if (!DecodeBonusBlock(bytes, static_cast<int>(cards_.size()), limits, block, error)) {
    LogError("BonusLevel: the saved game " + path + " is not a bonus level's: " + error);
    return false;
  }
  ApplyBlock(block);
  return true;
}

std::string BonusLevel::SavedGamePath() const {
  GameInfo& info = GetGameInfo();
  return info.SavedGamePath(info.getName());
}

void BonusLevel::SaveState() {
  // A level left through the menu was saved as it was left; the presentation's card is not
  // the player's level, and the saved game holds the player's own (the store asks whenever
  // this layer was drawn, and the presentation draws it).
  if (left_ || presentation_) return;
  if (!GetGameInfo().ActivePlayer()) {
    ReportOnce("SaveState: no active player");
    return;
  }
  SaveStateTo(SavedGamePath());
}

void BonusLevel::LoadState() {
  GetFaerie().Hide(true, true);
  if (!GetGameInfo().ActivePlayer()) {
    ReportOnce("LoadState: no active player");
    return;
  }
  if (LoadStateFrom(SavedGamePath())) return;
  // Nothing to continue: the chapter's card starts afresh.
  const int card = GetGameInfo().getLevel() / 5;
  if (KnownCard(card, "LoadState")) StartLevel(card, false);
}

void BonusLevel::WriteBonusLog(int time, int hints) {
  GameInfo& info = GetGameInfo();
  if (presentation_ || !info.ActivePlayer()) return;
  BonusLog::Write(BonusLog::PathFor(info.GetDataFolder(), info.getName()), info.getLevel() / 5,
                  time, hints);
}

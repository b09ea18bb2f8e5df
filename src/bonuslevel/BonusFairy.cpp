// The fairy's errands in the bonus level: the greeting, the progress remark, the hint that
// shows the way to a difference, and the two-step help on the first card.
#include "bonuslevel/BonusLevel.h"
#include "gameinfo/GameInfo.h"
#include "gameinfo/Player.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/HintRequest.h"
#include "kernel/Interpolation.h"

namespace {

// ShowHint puts this into the level's hint cooldown each time it sends the fairy out with a hint.
constexpr float kHintCooldown = 60.0f;

// Builds one move step through the given points in order, with seconds as the step's time.
HintRequest MoveThrough(std::initializer_list<Faerie::Position> points, float seconds) {
  HintRequest step;
  step.type = HintRequest::kMove;
  for (const Faerie::Position& p : points) step.AddPoint(p.x, p.y);
  step.time = seconds;
  return step;
}

// Used as the first point of a path, so each move starts from where the fairy stands at that
// moment.
Faerie::Position Here(Faerie& faerie) { return faerie.GetPosition(); }

// The fairy's own point before her first step (braced, so x is drawn before y).
void PlaceFaerie(Faerie& faerie, Faerie::Position p) { faerie.SetPosition(p.x, p.y); }

// Every errand starts the same way.
Faerie& BeginErrand() {
  // Clearing the queued jobs makes a new errand replace whatever the fairy was still going to do.
  Faerie& faerie = GetFaerie();
  faerie.EnableWingSound(true);
  faerie.ClearJobs();
  return faerie;
}

}  // namespace

// The hint hangs on the last queued job, so it must be called right after the AddJobPreset it
// belongs to and before NextJob starts the queue.
void BonusLevel::AttachHint(const std::string& hint, bool leftToRight, const char* message) {
  HintRequest* last = GetFaerie().LastJob();
  if (!last) {
    // The preset is missing from the fairy's data: no step to hang the hint on.
    ReportOnce("the fairy has no step for the hint " + hint);
    return;
  }
  // The message comes back to this level: "FaerieBonusLevelHide" reaches HideFairy and "HelpOk"
  // reaches AdvanceHelp through AcceptMessage.
  last->SetHint(0.0f, hint, leftToRight, HandleOf(this), Message(message));
}

void BonusLevel::Greet() {
  Faerie& faerie = BeginErrand();
  PlaceFaerie(faerie, {300.0f, RandomFloat(50.0f, 100.0f)});
  const Faerie::Position p1{RandomFloat(200.0f, 300.0f), RandomFloat(150.0f, 200.0f)};
  const Faerie::Position p2{RandomFloat(500.0f, 600.0f), RandomFloat(300.0f, 350.0f)};
  faerie.AddJob(MoveThrough({Here(faerie), p1, p2, {400.0f, 420.0f}}, 3.0f));
  faerie.AddJobPreset("BonusStart");
  AttachHint("BonusLevelHint1", true, "FaerieBonusLevelHide");
  // The queue starts only once every step and its hint are in place.
  faerie.NextJob();
  faerie.Show(false, false);
  // While this is set, AcceptMessage holds back outside messages such as StartLevel or
  // GoCompleteLevel until HideFairy clears it.
  fairyBusy_ = true;
}

void BonusLevel::RemarkProgress() {
  Faerie& faerie = BeginErrand();
  PlaceFaerie(faerie, {RandomFloat(350.0f, 450.0f), RandomFloat(450.0f, 550.0f)});
  const Faerie::Position p1{RandomFloat(550.0f, 700.0f), RandomFloat(250.0f, 350.0f)};
  faerie.AddJob(MoveThrough({Here(faerie), p1, {510.0f, 165.0f}}, 2.0f));
  faerie.AddJobPreset("BonusLightsTip");
  AttachHint("BonusLevelHint3", true, "FaerieBonusLevelHide");
  faerie.NextJob();
  faerie.Show(false, false);
  fairyBusy_ = true;
}

void BonusLevel::HideFairy() {
  Faerie& faerie = GetFaerie();
  faerie.GoIdle();
  faerie.Hide(false, false);
  fairyBusy_ = false;
}

// Example: a difference at (10, 20), 40 by 30, gives (95+10+20+86, 116+20+15-21) = (211, 130) on
// the left copy, and HintPointRight gives (469+10+20-72, 116+20+15-33) = (427, 118) on the right
// one.
Point BonusLevel::HintPointLeft(const Difference& d) {
  return Point(kCopyB.x + d.x + d.width / 2 + 86, kCopyB.y + d.y + d.height / 2 - 21);
}

Point BonusLevel::HintPointRight(const Difference& d) {
  return Point(kCopyA.x + d.x + d.width / 2 - 72, kCopyA.y + d.y + d.height / 2 - 33);
}

void BonusLevel::ShowHint() {
  if (completing_ || state_ != kPlaying) return;
  // The count and the shown-hint record go up before the search, so they grow even when every
  // difference is found already and no errand follows.
  ++hintCount_;
  GetGameInfo().AddShowedHint("BonusLevelHint2");
  const Card* card = CurrentCard();
  const Difference* target = nullptr;
  if (card) {
    // The target is the first difference in card order that is not found yet.
    for (const Difference& d : card->differences) {
      if (!d.found) {
        target = &d;
        break;
      }
    }
  }
  if (!target) return;

  fairyBusy_ = true;
  Faerie& faerie = BeginErrand();
  PlaceFaerie(faerie, {RandomFloat(200.0f, 600.0f), RandomFloat(50.0f, 100.0f)});
  const Point l = HintPointLeft(*target), r = HintPointRight(*target);
  const Faerie::Position left{float(l.x), float(l.y)}, right{float(r.x), float(r.y)};
  const Faerie::Position via1{RandomFloat(350.0f, 450.0f), RandomFloat(250.0f, 350.0f)};
  faerie.AddJob(MoveThrough({Here(faerie), via1, left}, 1.5f));
  faerie.AddJobPreset("BonusHintLeft");
  const Faerie::Position via2{RandomFloat(350.0f, 450.0f), RandomFloat(250.0f, 350.0f)};
  faerie.AddJob(MoveThrough({left, via2, right}, 1.5f));
  faerie.AddJobPreset("BonusHintRight");
  // The closing idle step sends "FaerieBonusLevelHide" to the level, which hides her and clears
  // fairyBusy_.
  HintRequest idle;
  idle.type = HintRequest::kPlay;
  idle.SetPlay("Idle", 1);
  idle.SetEndMessage(Message("FaerieBonusLevelHide"), 1.0f, HandleOf(this));
  faerie.AddJob(idle);
  faerie.NextJob();
  faerie.Show(false, false);

  hintCooldown_ = kHintCooldown;
  if (Widget* button = hintButton_.Get()) button->AcceptMessage(Message("Active", 0));
}

void BonusLevel::StoreHelpStep() {
  if (Player* player = GetGameInfo().ActivePlayer())
    player->variables.setInt(PlayerVar::kBonusLevelHelp, helpStep_);
}

void BonusLevel::StartHelp() {
  helpStep_ = 0;
  // The help runs only on card index 0 and never in a presentation; helpStep_ stays 0 otherwise.
  if (current_ != 0 || presentation_) return;
  Player* player = GetGameInfo().ActivePlayer();
  if (!player) return;  // nobody to teach, nowhere to keep the step
  if (player->variables.Has(PlayerVar::kBonusLevelHelp)) {
    helpStep_ = player->variables.getInt(PlayerVar::kBonusLevelHelp);
    // A step the help does not have ends it.
    if (helpStep_ != 1 && helpStep_ != 2) helpStep_ = 0;
  } else {
    // A player without a stored step is new to the help: step 1 is stored at once, so a restart
    // resumes there.
    helpStep_ = 1;
    StoreHelpStep();
  }
  if (helpStep_ == 0) return;
  Faerie& faerie = GetFaerie();
  faerie.EnableWingSound(true);
  faerie.ClearJobs();
  ShowHelpStep(helpStep_);
  faerie.Show(false, false);
}

// Step 1 places the fairy anew; step 2 starts from wherever step 1 left her. Both hints answer
// with "HelpOk", which reaches AdvanceHelp.
void BonusLevel::ShowHelpStep(int step) {
  Faerie& faerie = GetFaerie();
  if (step == 1) {
    PlaceFaerie(faerie, {RandomFloat(200.0f, 600.0f), RandomFloat(50.0f, 100.0f)});
    const Faerie::Position via{RandomFloat(300.0f, 400.0f), RandomFloat(100.0f, 200.0f)};
    faerie.AddJob(MoveThrough({Here(faerie), via, {400.0f, 420.0f}}, 2.0f));
    faerie.AddJobPreset("BonusStart");
    AttachHint("BonusLevelHint1", true, "HelpOk");
  } else {
    const Faerie::Position via{RandomFloat(550.0f, 700.0f), RandomFloat(200.0f, 250.0f)};
    faerie.AddJob(MoveThrough({Here(faerie), via, {485.0f, 125.0f}}, 2.0f));
    faerie.AddJobPreset("BonusHintTip");
    AttachHint("BonusLevelHint2", false, "HelpOk");
  }
  faerie.NextJob();
}

// Moves 1 to 2 and 2 to 0, storing each new step for the player; at 0 the help is over and clicks
// count again in MouseDown.
void BonusLevel::AdvanceHelp() {
  if (helpStep_ == 0) return;
  if (helpStep_ == 2) {
    helpStep_ = 0;
    StoreHelpStep();
    HideFairy();
    return;
  }
  helpStep_ = 2;
  ShowHelpStep(2);
  StoreHelpStep();
}

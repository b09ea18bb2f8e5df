// The hidden-object help: the earth level's ten-step tutorial, in which the fairy shows each
// spot while the scene is locked to the step's target, and the other realms' one hint.
#include <iterator>
#include <string>

#include "gameinfo/GameInfo.h"
#include "gameinfo/Player.h"
#include "ispy/ISpyLevel.h"
#include "kernel/Faerie.h"
#include "kernel/HintRequest.h"
#include "kernel/HtmlLog.h"
#include "kernel/Interpolation.h"

namespace {

constexpr int kLastStep = 10;

const char* const kTutorialItems[] = {
    "lamp_1", "lamp_2", "key_1", "key_2", "key_3", "key_4", "key_5", "axe_1", "axe_2", "axe_3",
    "axe_4", "axe_5", "axe_6", "watering_can_1", "watering_can_2", "watering_can_3",
    "watering_can_4", "watering_can_5", "watering_can_6"};
const char* const kTutorialRegions[] = {"earth_dragon", "earth_chest", "earth_stones", "earth_bush"};
const char* const kRealmHints[] = {nullptr, "ISpyFireHelp", "ISpyAirHelp", "ISpyWaterHelp"};

// One step of the tutorial: where the fairy starts, her flight (none when its time is 0),
// what she plays then, and her end message and hint.
struct HelpStep {
  Point start;
  float flight;
  Point end;
  const char* preset;     // a job preset, or
  const char* animation;  // an animation played loops times
  int loops;
  float updateAt;  // "HelpUpdateTarget" at this fraction; below 0: none
  bool leftToRight;
  float hintAt;
  bool confirm;  // the hint box sends "HelpOk" to the level when it closes
};

const HelpStep kSteps[kLastStep] = {
    {Point(350, 300), 0.0f, Point(), "Idle", nullptr, 0, -1.0f, true, 0.5f, true},
    {Point(350, 300), 2.0f, Point(280, 50), "ISpyLeftRegionHint", nullptr, 0, 0.0f, true, 0.0f, true},
    {Point(280, 50), 2.0f, Point(150, 330), "ISpyLeftRegionHint", nullptr, 0, 0.0f, true, 0.0f, false},
    {Point(150, 330), 2.0f, Point(500, 150), "ISpyRightRegionHint", nullptr, 0, 0.0f, false, 0.0f, false},
    {Point(500, 150), 2.0f, Point(280, 50), "ISpyLeftRegionHint", nullptr, 0, 0.0f, true, 0.0f, true},
    {Point(280, 50), 0.0f, Point(), "ISpyLeftRegionHint", nullptr, 0, 0.0f, true, 0.0f, false},
    {Point(280, 50), 2.0f, Point(614, 366), "ISpyRightRegionHint", nullptr, 0, 0.0f, false, 0.0f, false},
    {Point(614, 366), 1.0f, Point(450, 130), nullptr, "ItemsShow", -1, 0.0f, false, 0.0f, true},
    {Point(450, 130), 2.0f, Point(130, 100), "BonusHintTip", nullptr, 0, 0.0f, true, 0.0f, true},
    {Point(130, 100), 0.0f, Point(), nullptr, "Hand", 2, 1.0f, true, 0.0f, true},
};

}  // namespace

void ISpyLevel::StoreHelpStep() {
  if (Player* player = GetGameInfo().ActivePlayer())
    player->variables.setInt(PlayerVar::kISpyHelp, helpStep);
}

void ISpyLevel::StartHelp() {
  helpStep = 0;
  helpCheckPending = false;
  // A lock of an earlier start is not this one's.
  if (Widget* button = hintButton.Get()) button->isStatic = false;
  if (presentationMode) return;
  Player* player = GetGameInfo().ActivePlayer();
  if (!player) return;  // nobody to teach, nowhere to keep the step
  Faerie& faerie = GetFaerie();
  if (realm == 0) {
    DataElemMap& variables = player->variables;
    if (!variables.Has(PlayerVar::kISpyHelp)) variables.setInt(PlayerVar::kISpyHelp, 1);
    helpStep = variables.getInt(PlayerVar::kISpyHelp);
    if (helpStep < 0 || helpStep > kLastStep) {
      // A damaged step would count up for ever without showing anything.
      Log().Print("ISpyLevel: the stored tutorial step " + std::to_string(helpStep) +
                  " does not exist; the tutorial counts as done");
      helpStep = 0;
      StoreHelpStep();
    }
    if (helpStep == 0) return;
    ShowHelpStep(helpStep);
    faerie.Show(false, false);
    return;
  }
  if (realm < 1 || realm > 3) return;
  const std::string hint = kRealmHints[realm];
  GameInfo& info = GetGameInfo();
  if (info.isHintShowed(hint)) return;
  faerie.SetPosition(350.0f, 300.0f);
  faerie.SetWand(true);
  faerie.EnableWingSound(true);
  faerie.ClearJobs();
  faerie.AddJobPreset("Idle");
  if (HintRequest* last = faerie.LastJob())
    last->SetHint(0.5f, hint, true, HandleOf(this), Message("FaerieISpyLevelHide"));
  else
    Log().Print("ISpyLevel: the fairy has no step for the hint " + hint);
  info.AddShowedHint(hint);
  faerie.NextJob();
  faerie.Show(false, false);
}

void ISpyLevel::LockTutorial() {
  for (const char* id : kTutorialItems)
    if (ISpyPicture* item = FindObject(id); item && !item->found) item->isEnabled = false;
  for (const char* id : kTutorialRegions) GetOrCreateRegion(id).enabled = false;
  if (Widget* button = hintButton.Get()) button->isStatic = true;
}

void ISpyLevel::UnlockTutorialEnd() {
  if (Widget* button = hintButton.Get()) button->isStatic = false;
  for (size_t i = 2; i < std::size(kTutorialItems); ++i)
    if (ISpyPicture* item = FindObject(kTutorialItems[i]); item && !item->found) item->isEnabled = true;
  GetOrCreateRegion("earth_chest").enabled = true;
  GetOrCreateRegion("earth_stones").enabled = true;
}

void ISpyLevel::ShowHelpStep(int step) {
  if (step < 1 || step > kLastStep) return;
  const HelpStep& s = kSteps[step - 1];
  Log().Print("ISpyLevel: tutorial step " + std::to_string(step));
  LockTutorial();
  Faerie& faerie = GetFaerie();
  faerie.SetPosition(float(s.start.x), float(s.start.y));
  faerie.SetWand(true);
  faerie.EnableWingSound(true);
  // Step 6 goes on from what the fairy still does.
  if (step != 6) faerie.ClearJobs();
  if (s.flight > 0.0f) {
    HintRequest flight;
    flight.type = HintRequest::kMove;
    flight.time = s.flight;
    flight.AddPoint(float(s.start.x), float(s.start.y));
    if (s.flight == 2.0f) {
      const float y = RandomFloat(150.0f, 450.0f);
      const float x = RandomFloat(350.0f, 450.0f);
      flight.AddPoint(x, y);
    }
    flight.AddPoint(float(s.end.x), float(s.end.y));
    faerie.AddJob(flight);
  }
  if (s.preset) {
    faerie.AddJobPreset(s.preset);
  } else {
    HintRequest play;
    play.type = HintRequest::kPlay;
    play.SetPlay(s.animation, s.loops);
    faerie.AddJob(play);
  }
  if (HintRequest* last = faerie.LastJob()) {
    if (s.updateAt >= 0.0f) last->SetEndMessage(Message("HelpUpdateTarget"), s.updateAt, HandleOf(this));
    last->SetHint(s.hintAt, "ISpyHelp" + std::to_string(step), s.leftToRight,
                  s.confirm ? HandleOf(this) : Handle<Widget>(),
                  s.confirm ? Message("HelpOk") : Message());
    last->SetHintFreezeTime(0.0f);
  } else {
    Log().Print("ISpyLevel: the fairy has no step for the hint ISpyHelp" + std::to_string(step));
  }
  faerie.NextJob();
}

void ISpyLevel::UpdateHelpTarget() {
  switch (helpStep) {
    case 1:
    case 2:
      LockTutorial();
      break;
    case 3:
    case 4:
      if (ISpyPicture* lamp = FindObject(helpStep == 3 ? "lamp_1" : "lamp_2"); lamp && !lamp->found)
        lamp->isEnabled = true;
      break;
    case 7: {
      ISpyRegion& dragon = GetOrCreateRegion("earth_dragon");
      dragon.enabled = true;
      dragon.highlighted = true;
      dragon.pulseTime = 0.0f;
      break;
    }
    case 8:
      GetOrCreateRegion("earth_dragon").enabled = false;
      break;
    case 10:
      UnlockTutorialEnd();
      AdvanceHelp();
      break;
    default:
      break;
  }
}

void ISpyLevel::AdvanceHelp() {
  helpCheckPending = false;
  if (helpStep == 0) return;
  if (helpStep == kLastStep) {
    // Whichever comes first, the end of "Hand" or the confirmed hint, hands the scene over.
    UnlockTutorialEnd();
    helpStep = 0;
    StoreHelpStep();
    Log().Print("ISpyLevel: the tutorial is over");
    AcceptMessage(Message("FaerieISpyLevelHide"));
    return;
  }
  if (helpStep == 7 && GetOrCreateRegion("earth_dragon").enabled) return;
  ++helpStep;
  ShowHelpStep(helpStep);
  StoreHelpStep();
}

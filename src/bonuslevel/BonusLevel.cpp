#include "bonuslevel/BonusLevel.h"

#include <algorithm>

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/ControllerManager.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "platform/Random.h"
#include "render/ImageFiles.h"
#include "render/ParticleEffect.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"

const Point BonusLevel::kCopyA(469, 116);
const Point BonusLevel::kCopyB(95, 116);
const Point BonusLevel::kMarks(388, 100);

namespace {

// SavedInfo: where a saved game of the player resumes.
constexpr int kResumeInBooks = 2;
constexpr int kResumeInBonusLevel = 3;

constexpr int kHitRadius = 5;
constexpr int kMarkStep = 36;
constexpr int kMarkHalf = 12;

// The ornaments are named in this order of the realms, while the borders and card backs
// follow earth, fire, air, water: cards of realm 1 show the "water" set, realm 3 the "fire"
// set (the generator paints each set in the colours of the cards that show it).
const char* const kOrnamentRealms[4] = {"earth", "water", "air", "fire"};
const char* const kOrnamentParts[6] = {"Circle",     "TopLeft",     "TopRight",
                                       "BottomLeft", "BottomRight", "BottomCenter"};

bool Inside(Point p, Point corner, int width, int height) {
  return p.x >= corner.x && p.x < corner.x + width && p.y >= corner.y && p.y < corner.y + height;
}

// An effect's emitters take their origin when they start: a new effect is placed, then
// started again there, or its first particles are born at the screen's corner.
ParticleEffect* Placed(ParticleEffect* effect, float x, float y) {
  if (!effect) return nullptr;
  effect->x = x;
  effect->y = y;
  effect->Reset();
  return effect;
}

Widget* FindLayerWidget(const std::string& layerName, const std::string& widgetName) {
  return Core::GetGUIManager().FindWidget(layerName, widgetName);
}

}  // namespace

BonusLevel::BonusLevel(const std::string& name, const TiXmlElement& /*element*/)
    : BonusLevel(name, GetResourceManager()) {}

BonusLevel::BonusLevel(const std::string& name, ResourceManager& resources)
    : Widget(name), resources_(resources) {
  frame_.Get(resources_);
  markRed_ = resources_.GetResource("#bonusRed", true).get();
  markGreen_ = resources_.GetResource("#bonusGreen", true).get();
  table_ = resources_.GetResource("#cardsBG", false).get();
  // Both come to the device when first drawn: the level is built with the screens.
  for (Texture2D* picture : {&dot_, &cursor_}) picture->linearFilter = 1;
  dot_.ReadInfo(".\\textures\\particles\\dot.jpg");
  cursor_.ReadInfo(".\\textures\\cur_normal.png");
  ReleaseImageScratch();

  for (int i = 0; i < 16; ++i) order_[size_t(i)] = i;
  for (int swap = 0; swap < 16; ++swap) {
    const int i = static_cast<int>(float(Random::Next()) * (1.0f / 32767.0f) * 15.999f);
    const int j = static_cast<int>(float(Random::Next()) * (1.0f / 32767.0f) * 15.999f);
    std::swap(order_[size_t(i)], order_[size_t(j)]);
  }
  ReadDifferences("Differences.xml", resources_, cards_);
  // With fewer cards than the order covers, the first card is the first of the order that
  // exists.
  int first = 0;
  for (int card : order_) {
    if (card < static_cast<int>(cards_.size())) {
      first = card;
      break;
    }
  }
  LoadCard(first);
  completionText_.SetText("CompleteBonusLevelText", 400, 300);
}

BonusLevel::~BonusLevel() = default;

const Card* BonusLevel::CurrentCard() const {
  return current_ >= 0 && current_ < static_cast<int>(cards_.size())
             ? &cards_[size_t(current_)]
             : nullptr;
}

Card* BonusLevel::CurrentCard() {
  return const_cast<Card*>(static_cast<const BonusLevel*>(this)->CurrentCard());
}

void BonusLevel::PlaySample(const std::string& sample) {
  Sound::GetSoundSystem().PlaySample(sample);
}

void BonusLevel::ReportOnce(const std::string& text) {
  if (reported_.insert(text).second) LogError("BonusLevel: " + text);
}

bool BonusLevel::KnownCard(int card, const char* what) {
  if (card >= 0 && card < static_cast<int>(cards_.size())) return true;
  ReportOnce(std::string(what) + ": no card " + std::to_string(card) + " (there are " +
             std::to_string(cards_.size()) + ")");
  return false;
}

// ---------------------------------------------------------------- messages

void BonusLevel::AcceptMessage(const Message& m) {
  if (m.is("ResetByMenuInGameExit")) {
    helpTips_.FinishAll();
    state_ = kPlaying;
    // Saved as it was left, before this reset: later saves (the fade's midpoint) must not
    // write the reset card over it.
    left_ = true;
    // The card is left: its flames in the air count nothing any more.
    ResetCardState();
    // The store has sent the fairy away: an errand of hers cut short here must not hold
    // back the next level's start, and a show that ran before is over.
    fairyBusy_ = false;
    presentation_ = false;
    return;
  }
  if (m.is("Pause")) {
    paused_ = true;
    Core::GetControllerManager().PauseControllers(FlameFlightController::kName);
  } else if (m.is("Continue")) {
    paused_ = false;
    Core::GetControllerManager().ResumeControllers(FlameFlightController::kName);
  } else if (m.is("KeyPress")) {
    if (m.getData() == "27") {
      Core::GetMessageManager().putMessage(Message("1_BonusExit", "press"));
      return;
    }
  } else if (m.is("InitPresentation")) {
    InitPresentation();
  } else if (m.is("SaveState")) {
    SaveState();
  } else if (m.is("LoadState")) {
    LoadState();
  } else if (m.is("FaerieBonusLevelStart")) {
    Greet();
  } else if (m.is("FaerieBonusLevelProgress")) {
    RemarkProgress();
  } else if (m.is("FaerieBonusLevelHide")) {
    HideFairy();
  } else if (m.is("FaerieBonusLevelShowHint")) {
    ShowHint();
  } else if (m.is("HelpOk")) {
    AdvanceHelp();
  } else if (m.is("FirstDiff")) {
    Placed(helpTips_.CreateEffect("BonusLevelHelpTip"), 507.0f, 209.0f);
  } else if (m.is("SecondDiff")) {
    Placed(helpTips_.CreateEffect("BonusLevelHelpTip"), 131.0f, 209.0f);
  }
  // Messages from outside that change the level wait while the fairy is on an errand of
  // the level; the level's own steps call their work directly.
  if (fairyBusy_) return;
  if (m.is("GoCompleteLevel")) {
    GoCompleteLevel();
  } else if (m.is("StartCompleteLevelProcess")) {
    StartCompleteLevelProcess();
  } else if (m.is("StartLevel")) {
    StartLevel(m.getIntegerParam(), m.getData() == "Presentation");
  } else if (m.is("RunLayerAppearEffect")) {
    RunLayerAppearEffect(m);
  } else if (m.is("DrawLayerAppear")) {
    layerEffects_.DrawAll();
  } else if (m.is("RunSplitCard")) {
    RunSplitCard();
  } else if (m.is("Init")) {
    Init();
  } else if (m.is("LoadCard")) {
    if (KnownCard(m.getIntegerParam(), "LoadCard")) LoadCard(m.getIntegerParam());
  } else if (m.is("PrepareCard")) {
    if (KnownCard(m.getIntegerParam(), "PrepareCard")) PrepareCard(m.getIntegerParam());
  } else if (m.is("DrawCard")) {
    DrawCardForBook(m);
  }
}

void BonusLevel::Init() {
  books_ = HandleOf(FindLayerWidget("BooksLayer", "Books"));
  continueButton_ = HandleOf(FindLayerWidget("BooksLayer", "z_Continue"));
  hintButton_ = HandleOf(FindLayerWidget("BonusLevel", "1_BonusHint"));
  exitButton_ = HandleOf(FindLayerWidget("BonusLevel", "1_BonusExit"));
  // The layer draws its widgets in name order, which puts the buttons under the level's
  // table: the level draws them itself, on the table, and the layer must not.
  for (const Handle<Widget>& button : {hintButton_, exitButton_})
    if (Widget* w = button.Get()) w->visible = false;
  state_ = kPlaying;
  // A real level begins: what a presentation played before counts for nothing here.
  presentation_ = false;
}

void BonusLevel::InitPresentation() {
  veil_ = 1.0f;
  veilRising_ = false;
  state_ = kPlaying;
  LoadFlight(FlightDirection::ToRight);
  t_ = 1.0f;
  plateAlpha_ = 1.0f;
  kind_ = 0;
  presentation_ = true;
}

void BonusLevel::SendTo(const Handle<Widget>& widget, const Message& message) {
  if (Widget* w = widget.Get()) w->AcceptMessage(message);
}

void BonusLevel::SetSavedInfo(int where) {
  // The presentation plays without touching the player's profile.
  if (!presentation_) GetGameInfo().setSavedInfo(where);
}

// ---------------------------------------------------------------- cards and levels

void BonusLevel::LoadCard(int card) {
  current_ = card;
  GetOrnaments(card / 4);
  ResetCardState();
}

void BonusLevel::PrepareCard(int card) {
  Card& shown = cards_[size_t(card)];
  if (shown.background) resources_.PrepareTexture(*shown.background.get());
  for (CardLayer& layer : shown.layers)
    if (layer.picture) resources_.PrepareTexture(*layer.picture.get());
}

void BonusLevel::GetOrnaments(int realm) {
  if (realm == realm_) return;
  realm_ = realm;
  const std::string set = realm >= 0 && realm < 4 ? kOrnamentRealms[realm] : "";
  for (size_t i = 0; i < ornaments_.size(); ++i)
    ornaments_[i] = resources_.GetResource("#" + set + kOrnamentParts[i], true).get();
}

void BonusLevel::ResetCardState() {
  ++cardSerial_;
  // Flames of the old card still running are finished; one added in this very frame is
  // still pending and escapes this, so its arrival is refused by the serial number.
  Core::GetControllerManager().FinishControllers(FlameFlightController::kName);
  sparks_.clear();
  flightsLaunched_ = flightsArrived_ = 0;
  newestMarkFade_ = 0.0f;
  if (Card* card = CurrentCard()) {
    for (Difference& d : card->differences) {
      d.found = false;
      d.fadeTimer = 1.0f;
    }
  }
  completing_ = false;
}

void BonusLevel::StartLevel(int card, bool presentation) {
  presentation_ = presentation;
  if (!KnownCard(card, "StartLevel")) return;
  left_ = false;
  levelTime_ = 0.0f;
  hintCount_ = 0;
  hintCooldown_ = 0.0f;
  SetSavedInfo(kResumeInBooks);
  LoadCard(card);
  // The card's patches come to the device now rather than in its first frames.
  for (Difference& d : cards_[size_t(card)].differences)
    if (d.picture) d.picture->UploadOnDemand();
  RunSplitCard();
}

void BonusLevel::RunSplitCard() {
  state_ = kAppearing;
  veil_ = 0.0f;
  veilRising_ = true;
  LoadFlight(FlightDirection::ToRight);
  t_ = 0.0f;
  plateAlpha_ = 0.0f;
  kind_ = 2;
}

void BonusLevel::StartCompleteLevelProcess() {
  if (presentation_) return;
  WriteBonusLog(static_cast<int>(levelTime_), hintCount_);
  SetSavedInfo(kResumeInBooks);
  completing_ = true;
  completionText_.Start();
  PlaySample("BonusLevelComplete");
  GetGameInfo().IncLevel();
}

void BonusLevel::GoCompleteLevel() {
  SetSavedInfo(kResumeInBooks);
  state_ = kLeaving;
  bookToldCompleted_ = false;
  LoadFlight(FlightDirection::ToLeft);
  t_ = 1.0f;
  plateAlpha_ = 1.0f;
  kind_ = 1;
}

// ---------------------------------------------------------------- clicks and arrivals

bool BonusLevel::MouseDown(const Point& clicked) {
  Card* card = CurrentCard();
  if (state_ != kPlaying || !card) return false;
  const int w = card->Width(), h = card->Height();
  const bool inA = Inside(clicked, kCopyA, w, h), inB = Inside(clicked, kCopyB, w, h);
  Point p = clicked;
  if (inB) p = PointAdd(p, PointSub(kCopyA, kCopyB));
  bool good = false;
  // A hit counts once: in the presentation whatever the help step, in a level only while no
  // help step leads the player.
  if (helpStep_ == 0 || presentation_) {
    for (Difference& d : card->differences) {
      if (d.found || !::HitTest(d, kCopyA, p.x, p.y, kHitRadius)) continue;
      FindDifference(d);
      good = true;
    }
  }
  if (inA || inB) PlaySample(good ? "DiffGoodClick" : "DiffBadClick");
  return false;
}

void BonusLevel::FindDifference(Difference& difference) {
  if (fairyBusy_) {
    Faerie& faerie = GetFaerie();
    faerie.Hide(false, false);
    faerie.ClearJobs();
    fairyBusy_ = false;
  }
  helpTips_.FinishAll();
  difference.found = true;
  difference.fadeTimer = 1.0f;
  if (const Card* card = CurrentCard()) {
    const auto found = std::count_if(card->differences.begin(), card->differences.end(),
                                     [](const Difference& d) { return d.found; });
    Log().Print("BonusLevel: a difference found, " + std::to_string(found) + " of " +
                std::to_string(card->differences.size()));
  }
  LaunchFlames(SpawnSparks(difference, kCopyA, sparks_), flightsLaunched_);
  ++flightsLaunched_;
}

void BonusLevel::LaunchFlames(Point sparksCentre, int mark) {
  const Point target(kMarks.x + kMarkHalf, kMarks.y + kMarkHalf + kMarkStep * mark);
  Core::GetControllerManager().addController(new FlameFlightController(
      GetFlameHandle(), cardSerial_, sparksCentre,
      PointAdd(sparksCentre, PointSub(kCopyB, kCopyA)), target));
}

ParticleEffect* BonusLevel::StartOwnerEffect(const std::string& effectName, float px, float py) {
  return Placed(AddEffect(effectName), px, py);
}

void BonusLevel::FlamePairArrived(int cardSerial) {
  const Card* card = CurrentCard();
  if (cardSerial != cardSerial_ || !card) return;
  const int n = static_cast<int>(card->differences.size());
  if (flightsLaunched_ > n) return;
  ++flightsArrived_;
  newestMarkFade_ = 0.0f;
  // The layer's script has the fairy remark on the player's progress: it is told how many
  // marks are lit, how many differences are still hidden and how many pairs still fly. Not
  // while her help leads the player, whose steps a remark would cut off.
  if (!presentation_ && helpStep_ == 0) {
    Message lit("BonusLevelMarkLit", flightsArrived_);
    lit.getVariables().setInt("Hidden", n - flightsLaunched_);
    lit.getVariables().setInt("Flying", flightsLaunched_ - flightsArrived_);
    Core::GetMessageManager().putMessage(lit);
  }
  if (flightsArrived_ == n && state_ == kPlaying) StartCompleteLevelProcess();
}

// ---------------------------------------------------------------- the book menu's cards

void BonusLevel::RunLayerAppearEffect(const Message& m) {
  const int* cardValue = Variable<int>(m, "card");
  const int* layerValue = Variable<int>(m, "layer");
  const int card = cardValue ? *cardValue : -1, layer = layerValue ? *layerValue : -1;
  if (!KnownCard(card, "RunLayerAppearEffect")) return;
  const Card& c = cards_[size_t(card)];
  if (layer < 0 || layer >= static_cast<int>(c.layers.size())) {
    ReportOnce("RunLayerAppearEffect: card " + std::to_string(card) + " has no layer " +
               std::to_string(layer));
    return;
  }
  const CardLayer& l = c.layers[size_t(layer)];
  if (l.effect.empty()) return;
  const Point* pos = Variable<Point>(m, "pos");
  ParticleEffect* effect = layerEffects_.CreateEffect(l.effect);
  if (!effect) return;
  effect->SetSpawnPoints(l.EmitterPoints());
  Placed(effect, float(l.x + (pos ? pos->x : 0)), float(l.y + (pos ? pos->y : 0)));
}

// The fairy's tips on the field and the first-level demonstration.
#include <algorithm>

#include "fieldmodel/CellBonusKinds.h"
#include "field/FairyDirections.h"
#include "field/FieldController.h"
#include "field/GameField.h"
#include "fieldview/LevelStatsPanel.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LoseLifeText.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "faerie/Skeleton.h"
#include "kernel/Faerie.h"
#include "kernel/HintRequest.h"
#include "kernel/HtmlLog.h"
#include "kernel/Interpolation.h"
#include "kernel/Message.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"
#include "render/FormattedText.h"
#include "render/Texture.h"

namespace {

HintWidgetState& HintBox() { return GetGameInfo().HintState(); }

// A tip whose hint message is missing is not shown; the log says so once per text.
bool HintMessageExists(const std::string& id) {
  if (GetGameInfo().hasHintMessage(id)) return true;
  static std::vector<std::string> reported;
  if (std::find(reported.begin(), reported.end(), id) == reported.end()) {
    reported.push_back(id);
    Log().Print("tip " + id + ": no hint message, not shown");
  }
  return false;
}

struct ScreenPoint {
  float x = 0, y = 0;
};

// The fairy at (x, y) plays the pose, and its step carries the hint (held until it shows).
HintRequest* ShowFairyWithHint(float x, float y, const std::string& pose, const std::string& text, bool leftToRight,
                               Handle<Widget> target, const std::string& message) {
  Faerie& fairy = GetFaerie();
  fairy.SetPosition(x, y);
  fairy.Show(false, false);
  fairy.EnableWingSound(true);
  fairy.ClearJobs();
  fairy.AddJobPreset(pose);
  HintRequest* last = fairy.LastJob();
  if (last) {
    last->hintHold = true;
    last->SetHint(0.0f, text, leftToRight, target, message.empty() ? Message() : Message(message));
  }
  return last;
}

// The fairy's wand ends on the point in the pose.
HintRequest* PointFairyAt(const ScreenPoint& p, const std::string& pose, const std::string& text, bool leftToRight,
                          Handle<Widget> target, const std::string& message) {
  const Faerie::Position wand = GetFaerie().GetWandPositionInPose(pose, 1.0f);
  return ShowFairyWithHint(p.x - wand.x, p.y - wand.y, pose, text, leftToRight, target, message);
}

Message Named(const std::string& name) { return Message(name); }

}  // namespace

// ---------------------------------------------------------------- tutorial tips

namespace {

// The search window of the visible cells: first column and row, their counts, the centre.
struct TipWindow {
  int a, b, n, m, centre;
};

TipWindow WindowOf(const GameField& field) {
  TipWindow w;
  w.a = std::max(0, static_cast<int>(field.scrollX) / 44);
  w.b = std::max(0, static_cast<int>(field.scrollY) / 44);
  w.n = std::min(20, field.columnCount + 1);
  w.m = std::min(14, field.rowCount + 1);
  w.centre = w.a + w.n / 2;
  return w;
}

// Reads through the grid: border and missing cells are noCell.
bool PlainCell(const GameField& field, const Chip* cell) {
  return field.IsPlainCell(cell);
}

bool EarthCorner(const GameField& field, int c, int r) {
  const Chip* cell = field.CellAt(c, r);
  if (cell->wall < 2 || !PlainCell(field, cell)) return false;
  for (const Chip* n : {field.CellAt(c - 1, r), field.CellAt(c, r - 1), field.CellAt(c - 1, r - 1)})
    if (!PlainCell(field, n) || n->wall != 1) return false;
  return true;
}

bool TipCellMatches(const GameField& field, int c, int r, int kind, int param) {
  const Chip* cell = field.CellAt(c, r);
  if (cell == field.noCell) return false;
  switch (kind) {
    case 1: return cell->ice > 0;
    case 3: return cell->HoldsRubbish();
    case 4: return cell->stone;
    case 6: return cell->bonusKind >= 0 && cell->bonusKind == param;
    case 7: return EarthCorner(field, c, r);
    default: return false;
  }
}

// The matching cell with the lowest score (row minus the distance from the centre column);
// a later one must score strictly lower.
bool BestTipCell(const GameField& field, int c0, int c1, int r0, int r1, int centre, int kind, int param, int& column,
                 int& row) {
  bool found = false;
  int best = 0;
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r) {
      if (!TipCellMatches(field, c, r, kind, param)) continue;
      const int score = r - std::abs(c - centre);
      if (found && score >= best) continue;
      found = true;
      best = score;
      column = c, row = r;
    }
  return found;
}

}  // namespace

bool GameField::FindTipCell(int& column, int& row, int kind, int param) const {
  const TipWindow w = WindowOf(*this);
  if (w.n <= 6) return false;
  return BestTipCell(*this, w.a + 3, w.a + w.n - 4, w.b + 1, w.b + w.m - 4, w.centre, kind, param, column, row);
}

bool GameField::FindTipCellCentral(int& column, int& row, int kind, int param) const {
  const TipWindow w = WindowOf(*this);
  if (w.n <= 4 || w.m <= 8) return false;
  return BestTipCell(*this, w.a + 2, w.a + w.n - 3, w.b + 4, w.b + w.m - 5, w.centre, kind, param, column, row);
}

namespace {

// The screen point of a cell tip: the cell's corner plus the offsets, the x offset taken
// from the right side of the cell in the left half of the view.
ScreenPoint CellTipPoint(const GameField& field, int column, int row, float dx, float dy) {
  const float x = column * 44.0f - field.scrollX, y = row * 44.0f - field.scrollY + 44.0f;
  return ScreenPoint{x + (x < 400.0f ? 44.0f - dx : dx), y + dy};
}

ScreenPoint SlotPoint(const BonusSlot& slot, int index) {
  return ScreenPoint{static_cast<float>(slot.x + (index < 2 ? 20 : -20)), static_cast<float>(slot.y + 20)};
}

}  // namespace

bool GameField::ShowTip(int kind, int column, int row, bool interruptChain) {
  GameInfo& info = GetGameInfo();
  if (HintBox().hintOnScreen || levelWon || levelLost || GetFaerie().IsShown()) return false;
  tipActive = true;
  if (kind == 0) {
    // The first level's demonstration: the fairy points at the prepared chain.
    if (info.isHintShowed("FIRST_LEVEL_START") || demoSteps.empty() || levelNumber != 0) return false;
    faerieHeadTimer = 0;
    faerieHeadPose = 1;
    demoText = "FIRST_LEVEL_START";
    HintBox().hintOnScreen = true;
    BlockField();
    info.AddShowedHint("FIRST_LEVEL_START");
    int c = 0, r = rowCount;
    for (const CellPos& step : demoSteps) {
      c = std::max(c, step.column);
      r = std::min(r, step.row);
    }
    const float x = c * 44.0f - scrollX, y = r * 44.0f - scrollY + 44.0f;
    const ScreenPoint p{x + (x < 400.0f ? 44.0f : 0.0f), y + 17.0f};
    PointFairyAt(p, GetHintArrowName(p.x, p.y), "FIRST_LEVEL_START", p.x < 400.0f, Handle<Widget>(), "");
    return true;
  }
  // The text and its target.
  ScreenPoint target;
  auto shown = [&info](const std::string& id) { return info.isHintShowed(id); };
  auto cellTip = [&](const std::string& id, bool central, int searchKind, int param, float dx, float dy) {
    demoText = id;
    if (shown(id)) return false;
    const bool found = central ? FindTipCellCentral(column, row, searchKind, param)
                               : FindTipCell(column, row, searchKind, param);
    if (found) target = CellTipPoint(*this, column, row, dx, dy);
    return found;
  };
  bool found = false;
  switch (kind) {
    case 1:
      demoText = "THIS_IS_TIMER";
      target = ScreenPoint{780.0f, 150.0f};
      found = !shown(demoText);
      break;
    case 2: found = cellTip("THIS_IS_ICE", true, 1, 0, 22.0f, 22.0f); break;
    case 3: found = cellTip("THIS_IS_MUSOR", false, 3, 0, 22.0f, 11.0f); break;
    case 4: found = cellTip("THIS_IS_WALL", false, 4, 0, 22.0f, 22.0f); break;
    case 5:
      for (int bonus = 0; bonus < kCellBonusKindCount && !found; ++bonus)
        if (const char* tip = kCellBonusKinds[bonus].tip) found = cellTip(tip, false, 6, bonus, 11.0f, 11.0f);
      break;
    case 7:
    case 8:
      for (int i = 0; i < BonusSlotCount() && !found; ++i) {
        demoText = "THIS_IS_COLLECTING_BONUS" + std::to_string(i + 1) + (kind == 8 ? "Empty" : "");
        const BonusSlot& slot = bonusSlots[static_cast<size_t>(i)];
        found = !shown(demoText) && (kind == 8 || slot.full);
        if (found) target = SlotPoint(slot, i);
      }
      break;
    case 10:
      demoText = "ARROW_ON_RECEIVER";
      found = !shown(demoText) && receiverArrowShown && tipArrowAlpha > 0.99f;
      target = ScreenPoint{std::trunc(400.0f + 0.92f * (guideOffset[0] - 400.0f)),
                           std::trunc(321.0f + 0.92f * (guideOffset[1] + 44.0f - 321.0f)) - 5.0f};
      break;
    case 12:
      demoText = "THIS_IS_MAP_BUTTON";
      target = ScreenPoint{43.0f, 40.0f};
      found = !shown(demoText);
      break;
    case 13: found = cellTip("THIS_IS_EARTHLEVEL", false, 7, 0, -2.0f, -2.0f); break;
    default: break;
  }
  if (!found || !HintMessageExists(demoText)) return false;
  // A chain being built is broken off only by the tips that may interrupt it.
  if (chainInProgress && !chain.empty()) {
    if (!interruptChain) return false;
    ClearChain();
    chainInProgress = false;
  }
  faerieHeadPose = 1;
  faerieHeadTimer = 0;
  // A tip of a later level is not due yet; the timer's comes early once half the time is gone.
  if (info.getHintMessage(demoText).fromLevel > levelNumber) {
    const bool halfGone = !receivers.empty() && receivers.back().initTime > 0.0f &&
                          receivers.back().timeLeft / receivers.back().initTime <= 0.5f;
    if (demoText != "THIS_IS_TIMER" || !halfGone) return false;
    target = ScreenPoint{780.0f, 275.0f};
  }
  if (!info.isHintsEnabled()) {
    info.AddShowedHint(demoText);  // switched-off tips are used up silently
    return false;
  }
  HintBox().hintOnScreen = true;
  BlockField();
  info.AddShowedHint(demoText);
  tipHidesReceiverArrow = demoText != "ARROW_ON_RECEIVER";
  if (demoText != "THIS_IS_COLLECTING_BONUS1Empty") {
    PointFairyAt(target, GetHintArrowName(target.x, target.y), demoText, target.x < 400.0f, HandleOf(this),
                 "UnblockFieldAndHideFaerie");
    return true;
  }
  // The empty spade slot, then the chip kind that charges it.
  PointFairyAt(target, GetHintArrowName(target.x, target.y), demoText, target.x < 400.0f, Handle<Widget>(), "");
  const int s = std::clamp(lastChargedSlot, 0, BonusSlotCount() - 1);
  const BonusSlot& slot = bonusSlots[static_cast<size_t>(s)];
  const std::string pose = "HintRightDown_js";
  Faerie& fairy = GetFaerie();
  const Faerie::Position wand = fairy.GetWandPositionInPose(pose, 1.0f);
  const Faerie::Position from = fairy.GetPosition();
  HintRequest move;
  move.type = HintRequest::kMove;
  move.time = 0.3f;
  move.AddPoint(from.x, from.y);
  move.AddPoint(slot.x + 34.0f - wand.x, slot.y - 10.0f - wand.y);
  fairy.Jobs().push_back(move);
  fairy.AddJobPreset(pose);
  if (HintRequest* last = fairy.LastJob()) {
    last->hintHold = true;
    last->SetHint(0.0f, "THIS_IS_COLLECTING_BONUS_CHIP", true, HandleOf(this), Named("UnblockFieldAndHideFaerie"));
    last->SetHintShift(20, 0);
  }
  return true;
}

bool GameField::CheckTips() {
  if (levelWon) return false;
  SearchChains();
  for (int kind : {5, 8, 1, 2, 3, 13, 4, 10, 12})
    if (ShowTip(kind, 0, 0, false)) return true;
  return false;
}

// ---------------------------------------------------------------- the first level's demonstration

void GameField::UpdateFirstLevelDemo(float dt) {
  if (demoText != "FIRST_LEVEL_START" || !HintBox().hintOnScreen) {
    demoClock = 0;
    return;
  }
  const int second = static_cast<int>(demoClock);
  demoClock += dt * (second == 3 || second == 7 ? 2.0f : 1.0f);
  if (demoClock >= 10.0f) demoClock = 0;
  const bool shaking = demoClock >= 4.75f && demoClock < 6.0f;
  const float t = fieldTime;
  for (const CellPos& step : demoSteps) {
    Chip* chip = CellAt(step.column, step.row);
    if (chip == noCell) continue;
    const float px = chip->position.x, py = chip->position.y;
    if (shaking)
      chip->wobble = {(std::sin(83.0f * t + 53.0f * py) + std::sin(105.0f * t + 173.0f * px)) * 0.4f,
                      (std::sin(79.0f * t + 234.0f * px + 1.0f) + std::sin(97.0f * t + 173.0f * py + 2.0f)) * 0.4f};
    else
      chip->wobble = {0.0f, 0.0f};
  }
}

// ---------------------------------------------------------------- wise tips

namespace {

bool SlotFull(const GameField& field, int slot) {
  return slot >= 0 && slot < field.BonusSlotCount() && field.bonusSlots[static_cast<size_t>(slot)].full;
}

bool HasWall(const GameField& field, int c, int r) { return field.CellAt(c, r)->wall != 0; }

// Every cell of column 75, rows 33 to 41, that could hold a chip is iced.
bool IceColumnReady(const GameField& field) {
  for (int r = 33; r <= 41; ++r) {
    const Chip* cell = field.CellAt(75, r);
    if (cell == field.noCell || cell->noColour || cell->rubbishCell) continue;
    if (cell->ice == 0) return false;
  }
  return true;
}

}  // namespace

bool GameField::ShowLevelWiseTip(TimedEvent& event) {
  Faerie& fairy = GetFaerie();
  if (HintBox().hintOnScreen || fairy.VisibilityState() != Faerie::kHidden) return false;
  GameInfo& info = GetGameInfo();
  std::string text;
  switch (event.kind) {
    case 0: text = std::string("LEVEL4_WISETIP") + (SlotFull(*this, 0) ? "1" : "2"); break;
    case 1: text = std::string("LEVEL4_WISETIP") + (SlotFull(*this, 0) ? "4" : "3"); break;
    case 2: text = std::string("LEVEL9_WISETIP") + (SlotFull(*this, 1) ? "2" : "1"); break;
    case 3: text = std::string("LEVEL9_WISETIP") + (SlotFull(*this, 1) ? "3" : "4"); break;
    case 4: text = "LEVEL16_WISETIP"; break;
    case 5: text = "LEVEL7_WISETIP"; break;
    case 6: text = "LEVEL11_WISETIP"; break;
    default: return true;
  }
  if (info.isHintShowed(text)) return true;
  // The conditions: some make the tip impossible, the ice column makes it wait.
  switch (event.kind) {
    case 0: if (!HasWall(*this, event.column + 1, event.row)) return true; break;
    case 1: if (!info.isFirstUsingBonus(0) || !HasWall(*this, event.column + 1, event.row)) return true; break;
    case 2: case 3: if (!IceColumnReady(*this)) return false; break;
    case 5:
      for (const auto& cell : {std::make_pair(22, 52), std::make_pair(23, 52), std::make_pair(24, 51)})
        if (CellAt(cell.first, cell.second)->bonusKind < 0) return true;
      break;
    case 6: if (!HasWall(*this, event.column - 1, event.row)) return true; break;
    default: break;
  }
  if (!HintMessageExists(text)) return true;
  HintBox().hintOnScreen = true;
  BlockField();
  info.AddShowedHint(text);
  const bool leftToRight = event.kind >= 4;
  const bool shifted = event.kind <= 1 || event.kind == 6;
  auto besideCell = [this](int c, int r) {
    const float x = c * 44.0f - scrollX, y = r * 44.0f - scrollY + 44.0f;
    return ScreenPoint{x + (x < 400.0f ? 44.0f : 0.0f), y + 14.0f};
  };
  auto fieldPoint = [this](float fx, float fy) { return ScreenPoint{fx - scrollX, fy - scrollY + 44.0f}; };
  ScreenPoint p;
  std::string pose;
  switch (event.kind) {
    case 0: case 1: p = besideCell(event.column + 1, event.row); break;
    case 2: case 3: p = fieldPoint(3278.0f, 1650.0f); break;
    case 5: p = fieldPoint(1144.0f, 2222.0f); pose = "HintLeft1"; break;
    case 6: p = besideCell(event.column - 1, event.row); break;
    default: break;
  }
  HintRequest* last =
      event.kind == 4
          ? ShowFairyWithHint(300.0f, 250.0f, "Idle", text, leftToRight, HandleOf(this), "UnblockFieldAndHideFaerie")
          : PointFairyAt(p, pose.empty() ? GetHintArrowName(p.x, p.y) : pose, text, leftToRight, HandleOf(this),
                         "UnblockFieldAndHideFaerie");
  if (shifted && last) last->SetHintShift(20, 40);
  return true;
}

// ---------------------------------------------------------------- the tips question, after-level and bonus tips

bool GameField::AskDisableHints() {
  GameInfo& info = GetGameInfo();
  if (!chain.empty() || chainInProgress || particleCount > 0) return false;
  const std::string id = "DontShowHintConfirm";
  if (info.isHintShowed(id) || !info.isHintsEnabled() || !HintMessageExists(id)) return false;
  if (levelNumber < info.getHintMessage(id).fromLevel) return false;
  dontShowAsked = true;
  faerieHeadPose = 1;
  faerieHeadTimer = 0;
  info.AddShowedHint(id);
  demoText = id;
  fairy_directions::SendToHintBox(Message("SetYesNoButtonSet", 0));
  HintBox().hintOnScreen = true;
  BlockField();
  ShowFairyWithHint(350.0f, 300.0f, "Idle", id, true, HandleOf(this), "UnblockFieldAndHideFaerie");
  return true;
}

void GameField::ShowWiseTipAfterLevel() {
  statsOnScreen = false;
  levelEndActive = false;
  // The statistics stand complete behind the tip, whether or not the fairy brought them.
  if (!statsPanelShown) {
    statsPanelShown = true;
    statsPanel->Show(Point(0, 0));
  }
  statsPanel->FinishAnimation();
  Faerie& fairy = GetFaerie();
  fairy.Hide(false, false);
  const std::string text = "WISE_TIP" + std::to_string(wiseTipIndex + 1);
  const HintMessage message = GetGameInfo().getHintMessage(text);
  const int w = message.text ? message.text->width : 0;
  const int h = message.text ? message.text->height : 0;
  if (HintRequest* last = ShowFairyWithHint(static_cast<float>(190 - (w / 2 - 98)), static_cast<float>(80 - (h - 35)),
                                            "Idle", text, true, HandleOf(this), "CompleteLevelCrossToBooks"))
    last->SetHintShift(10, -15);
}

void GameField::ShowBonusTip(int bonus) {
  ClearChain();
  FinishControllers("ShowMaybeMove");
  if (bonus == 3) return;  // the reshuffle has no tip
  if (bonus == 0) wrongSpadeClicks = 0;
  if (!GetGameInfo().isFirstUsingBonus(bonus)) return;
  // Nothing is recorded: the tip comes back until the bonus has been used.
  BlockField();
  Faerie& fairy = GetFaerie();
  fairy.EnableWingSound(true);
  const float sx = 60.0f + static_cast<float>(Random::Next()) * 0.0048829308f - 80.0f;
  const float sy = 450.0f + static_cast<float>(Random::Next()) * 0.0048829308f - 80.0f;
  HintRequest flight;
  flight.type = HintRequest::kMove;
  flight.time = 0.5f;
  flight.AddPoint(sx, sy);
  flight.AddPoint(60.0f, 450.0f);
  fairy.SetPosition(sx, sy);
  fairy.Show(false, false);
  fairy.ClearJobs();
  flight.SetHint(1.0f, "BONUS_TIP" + std::to_string(bonus), true, Handle<Widget>(), Message());
  flight.SetHintFreezeTime(0.0f);
  fairy.Jobs().push_back(flight);
  fairy_directions::AddPreset(*this, "Idle", "UnblockField", 0.0f);
}

// ---------------------------------------------------------------- the fairy's head, the source's accent

void GameField::UpdateFaerieHead(float dt) {
  Faerie& fairy = GetFaerie();
  const HintWidgetState& box = HintBox();
  if (levelWon || box.shownHintId == "THIS_IS_COLLECTING_BONUS_CHIP" || box.shownHintId == "LEVEL1_WISETIP" ||
      fairy.PlayName() == "ShowEnergyAndReceiver" || selectedBonus >= 0)
    return;
  faerieHeadTimer -= dt;
  if (faerieHeadTimer <= 0.0f) {
    if (faerieHeadPose == 1) {
      faerieHeadPose = box.hintOrientation ? 0 : 2;
      faerieHeadTimer = RandomFloat(0.4f, 0.8f);
    } else {
      faerieHeadPose = 1;
      faerieHeadTimer = RandomFloat(1.5f, 2.5f);
    }
  }
  if (!box.hintOnScreen) return;
  if (Skeleton* skeleton = fairy.GetSkeleton())
    if (Bone* head = skeleton->FindBone("Head")) head->appearance = faerieHeadPose;
}

void GameField::UpdateSourceAccent(float dt) {
  if (!energyWaiting || startMoveRunning) return;
  sourceAccentTimer += dt;
  if (sourceAccentTimer <= 4.0f) return;
  sourceAccentTimer = 0;
  if (ParticleEffect* accent = effectLists[0].CreateEffect("ESourceAccent")) {
    accent->x = energySourceColumn * 44.0f + 22.0f;
    accent->y = energySourceRow * 44.0f + 22.0f;
    accent->Reset();
  }
}

// The fairy's tips on the field, the first-level demonstration and tour, the guide's arrow
// and its tail.
#include "field/FieldTips.h"

#include <algorithm>
#include <cmath>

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

// The hint widget's shared state; every tip sets hintOnScreen when it shows, and every tip routine
// refuses while it is set.
HintWidgetState& HintBox() { return GetGameInfo().HintState(); }

// A tip whose hint message is missing is not shown; the log says so once per text.
bool HintMessageExists(const std::string& id) {
  if (GetGameInfo().hasHintMessage(id)) return true;
  // Static, so each missing id is logged only once for the whole run, however often the tip is
  // retried.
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
  // Order matters: the jobs are cleared before the pose is added, so the pose becomes the fairy's
  // only job and the one that carries the hint.
  Faerie& fairy = GetFaerie();
  fairy.SetPosition(x, y);
  fairy.Show(false, false);
  fairy.EnableWingSound(true);
  fairy.ClearJobs();
  fairy.AddJobPreset(pose);
  // Null when the preset added no job; then no hint is attached, and callers test the result
  // before using it.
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
  // The wand offset is subtracted so that the wand tip, not the fairy's origin, lands on p: for p
  // = (500, 300) and a wand at (60, -20), the fairy stands at (440, 320).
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

// Scroll is in pixels and a cell is 44 wide: scrollX 900 gives a = 20; with 30 columns, n =
// min(20, 31) = 20 and centre = 30.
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
  // A corner needs a plain cell with wall 2 or more whose left, upper and upper-left neighbours
  // are all plain cells with wall exactly 1.
  if (cell->wall < 2 || !PlainCell(field, cell)) return false;
  for (const Chip* n : {field.CellAt(c - 1, r), field.CellAt(c, r - 1), field.CellAt(c - 1, r - 1)})
    if (!PlainCell(field, n) || n->wall != 1) return false;
  return true;
}

// Only kinds 1, 3, 4, 6 and 7 can match; kind 6 needs the cell's bonus kind to equal param, and a
// negative bonus kind never matches.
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
  // Scanned column by column, then row by row; with centre 30, cell (28, 5) scores 5 - 2 = 3, and
  // a later (30, 4) scoring 4 is passed over. On equal scores the first one found is kept.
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

bool FieldTips::FindTipCell(int& column, int& row, int kind, int param) const {
  const TipWindow w = WindowOf(field);
  // Searches columns a+3..a+n-4 and rows b+1..b+m-4, keeping the tip away from the view's edges; n
  // = 20 gives columns a+3..a+16.
  if (w.n <= 6) return false;
  return BestTipCell(field, w.a + 3, w.a + w.n - 4, w.b + 1, w.b + w.m - 4, w.centre, kind, param, column, row);
}

bool FieldTips::FindTipCellCentral(int& column, int& row, int kind, int param) const {
  const TipWindow w = WindowOf(field);
  // Tighter rows than FindTipCell: columns a+2..a+n-3, rows b+4..b+m-5, so the window must be more
  // than 8 rows high.
  if (w.n <= 4 || w.m <= 8) return false;
  return BestTipCell(field, w.a + 2, w.a + w.n - 3, w.b + 4, w.b + w.m - 5, w.centre, kind, param, column, row);
}

namespace {

// The screen point of a cell tip: the cell's corner plus the offsets, the x offset taken
// from the right side of the cell in the left half of the view.
ScreenPoint CellTipPoint(const GameField& field, int column, int row, float dx, float dy) {
  // With scrollX 0, column 5 gives x = 220, which lies in the left half, so dx = 22 yields 220 +
  // 44 - 22 = 242; a cell at x = 500 gives 522.
  const float x = column * 44.0f - field.scrollX, y = row * 44.0f - field.scrollY + 44.0f;
  return ScreenPoint{x + (x < 400.0f ? 44.0f - dx : dx), y + dy};
}

// The first two slots are pointed at 20 pixels right of their corner, any later slot 20 pixels
// left.
ScreenPoint SlotPoint(const BonusSlot& slot, int index) {
  return ScreenPoint{static_cast<float>(slot.x + (index < 2 ? 20 : -20)), static_cast<float>(slot.y + 20)};
}

}  // namespace

// Returns true only when the fairy was sent with a tip; on true the field is blocked and the tip
// is recorded as shown.
bool FieldTips::ShowTip(int kind, int column, int row, bool interruptChain) {
  GameInfo& info = GetGameInfo();
  // No tip while another hint is up, after the level is won or lost, or while the fairy is
  // visible.
  if (HintBox().hintOnScreen || field.levelWon || field.levelLost || GetFaerie().IsShown()) return false;
  field.tipActive = true;
  if (kind == 0) {
    // The first level's demonstration: the fairy points at the prepared chain.
    if (info.isHintShowed("FIRST_LEVEL_START") || field.demoSteps.empty() || field.levelNumber != 0) return false;
    field.faerieHeadTimer = 0;
    field.faerieHeadPose = 1;
    field.demoText = "FIRST_LEVEL_START";
    HintBox().hintOnScreen = true;
    field.BlockField();
    info.AddShowedHint("FIRST_LEVEL_START");
    // Takes the rightmost column and the smallest row among the steps: steps (3,5), (4,5), (4,4)
    // give c = 4, r = 4; r starts at rowCount so any step lowers it.
    int c = 0, r = field.rowCount;
    for (const CellPos& step : field.demoSteps) {
      c = std::max(c, step.column);
      r = std::min(r, step.row);
    }
    const float x = c * 44.0f - field.scrollX, y = r * 44.0f - field.scrollY + 44.0f;
    // Right of that cell when it lies in the left half of the view, otherwise at its left edge,
    // and 17 pixels down.
    const ScreenPoint p{x + (x < 400.0f ? 44.0f : 0.0f), y + 17.0f};
    PointFairyAt(p, field.GetHintArrowName(p.x, p.y), "FIRST_LEVEL_START", p.x < 400.0f, Handle<Widget>(), "");
    return true;
  }
  // The text and its target.
  ScreenPoint target;
  auto shown = [&info](const std::string& id) { return info.isHintShowed(id); };
  // Sets demoText before the shown test, so demoText names the last tip tried even when none is
  // found; a found cell is written back into the column and row parameters.
  auto cellTip = [&](const std::string& id, bool central, int searchKind, int param, float dx, float dy) {
    field.demoText = id;
    if (shown(id)) return false;
    const bool found = central ? FindTipCellCentral(column, row, searchKind, param)
                               : FindTipCell(column, row, searchKind, param);
    if (found) target = CellTipPoint(field, column, row, dx, dy);
    return found;
  };
  bool found = false;
  switch (kind) {
    case 1:
      field.demoText = "THIS_IS_TIMER";
      // The timer tip has a fixed screen point and needs only to be unshown.
      target = ScreenPoint{780.0f, 150.0f};
      found = !shown(field.demoText);
      break;
    case 2: found = cellTip("THIS_IS_ICE", true, 1, 0, 22.0f, 22.0f); break;
    case 3: found = cellTip("THIS_IS_MUSOR", false, 3, 0, 22.0f, 11.0f); break;
    case 4: found = cellTip("THIS_IS_WALL", false, 4, 0, 22.0f, 22.0f); break;
    case 5:
      // Bonus kinds are tried in order; kinds without a tip text are skipped, and the first
      // unshown tip with a matching cell wins.
      for (int bonus = 0; bonus < kCellBonusKindCount && !found; ++bonus)
        if (const char* tip = kCellBonusKinds[bonus].tip) found = cellTip(tip, false, 6, bonus, 11.0f, 11.0f);
      break;
    case 7:
    case 8:
      // Kind 7 accepts only full slots, kind 8 any slot with the "Empty" text: slot index 1 gives
      // "THIS_IS_COLLECTING_BONUS2Empty".
      for (int i = 0; i < field.BonusSlotCount() && !found; ++i) {
        field.demoText = "THIS_IS_COLLECTING_BONUS" + std::to_string(i + 1) + (kind == 8 ? "Empty" : "");
        const BonusSlot& slot = field.bonusSlots[static_cast<size_t>(i)];
        found = !shown(field.demoText) && (kind == 8 || slot.full);
        if (found) target = SlotPoint(slot, i);
      }
      break;
    case 10:
      field.demoText = "ARROW_ON_RECEIVER";
      // Needs the receiver arrow shown and fully faded in (alpha above 0.99).
      found = !shown(field.demoText) && field.receiverArrowShown && field.tipArrowAlpha > 0.99f;
      // Pulls the guide point 8% toward (400, 321): guideOffset (700, 100) gives x = 400 + 0.92 *
      // 300 = 676 and y = trunc(321 - 0.92 * 177) - 5 = 153.
      target = ScreenPoint{std::trunc(400.0f + 0.92f * (field.guideOffset[0] - 400.0f)),
                           std::trunc(321.0f + 0.92f * (field.guideOffset[1] + 44.0f - 321.0f)) - 5.0f};
      break;
    case 12:
      field.demoText = "THIS_IS_MAP_BUTTON";
      target = ScreenPoint{43.0f, 40.0f};
      found = !shown(field.demoText);
      break;
    case 13: found = cellTip("THIS_IS_EARTHLEVEL", false, 7, 0, -2.0f, -2.0f); break;
    default: break;
  }
  // An unknown kind or an unfound target ends here; a found tip still needs its hint message.
  if (!found || !HintMessageExists(field.demoText)) return false;
  // A chain being built is broken off only by the tips that may interrupt it.
  if (field.chainInProgress && !field.chain.empty()) {
    // A chain under construction blocks every tip except those asked to interrupt; these clear it
    // first.
    if (!interruptChain) return false;
    field.chains.ClearChain();
    field.chainInProgress = false;
  }
  field.faerieHeadPose = 1;
  field.faerieHeadTimer = 0;
  // A tip of a later level is not due yet; the timer's comes early once half the time is gone.
  if (info.getHintMessage(field.demoText).fromLevel > field.levelNumber) {
    // With initTime 60 and timeLeft 30 the ratio is 0.5, so the early timer tip is allowed and
    // moves down to (780, 275).
    const bool halfGone = !field.receivers.empty() && field.receivers.back().initTime > 0.0f &&
                          field.receivers.back().timeLeft / field.receivers.back().initTime <= 0.5f;
    if (field.demoText != "THIS_IS_TIMER" || !halfGone) return false;
    target = ScreenPoint{780.0f, 275.0f};
  }
  if (!info.isHintsEnabled()) {
    // Tips switched off in the options are recorded as shown, so they stay used up if tips are
    // switched back on.
    info.AddShowedHint(field.demoText);  // switched-off tips are used up silently
    return false;
  }
  // The box flag, the block and the record are all set before the fairy moves, so a later
  // CheckTips cannot start a second tip.
  HintBox().hintOnScreen = true;
  field.BlockField();
  info.AddShowedHint(field.demoText);
  // Only the arrow tip itself leaves the receiver arrow lit; UpdateGuide fades the arrow out
  // behind any other tip.
  field.tipHidesReceiverArrow = field.demoText != "ARROW_ON_RECEIVER";
  // Every tip except the first empty slot ends by sending UnblockFieldAndHideFaerie back to the
  // field.
  if (field.demoText != "THIS_IS_COLLECTING_BONUS1Empty") {
    PointFairyAt(target, field.GetHintArrowName(target.x, target.y), field.demoText, target.x < 400.0f,
                 HandleOf(&field), "UnblockFieldAndHideFaerie");
    return true;
  }
  // The empty spade slot, then the chip kind that charges it.
  PointFairyAt(target, field.GetHintArrowName(target.x, target.y), field.demoText, target.x < 400.0f,
               Handle<Widget>(), "");
  // The slot is clamped into the slot range, so an out-of-range lastChargedSlot still points at
  // the first or last slot.
  const int s = std::clamp(field.lastChargedSlot, 0, field.BonusSlotCount() - 1);
  const BonusSlot& slot = field.bonusSlots[static_cast<size_t>(s)];
  const std::string pose = "HintRightDown_js";
  Faerie& fairy = GetFaerie();
  const Faerie::Position wand = fairy.GetWandPositionInPose(pose, 1.0f);
  const Faerie::Position from = fairy.GetPosition();
  HintRequest move;
  move.type = HintRequest::kMove;
  move.time = 0.3f;
  move.AddPoint(from.x, from.y);
  // The wand ends at (slot.x + 34, slot.y - 10) after a 0.3 second flight from where the fairy
  // stands.
  move.AddPoint(slot.x + 34.0f - wand.x, slot.y - 10.0f - wand.y);
  // The move goes straight onto the job list, and the pose is appended after it, so the second
  // hint is carried by the pose.
  fairy.Jobs().push_back(move);
  fairy.AddJobPreset(pose);
  if (HintRequest* last = fairy.LastJob()) {
    last->hintHold = true;
    // This second hint, not the first, carries the unblock message, so the field stays blocked
    // through both texts.
    last->SetHint(0.0f, "THIS_IS_COLLECTING_BONUS_CHIP", true, HandleOf(&field), Named("UnblockFieldAndHideFaerie"));
    last->SetHintShift(20, 0);
  }
  return true;
}

// Searches chains first, so the tip checks below see the current chain state.
bool FieldTips::CheckTips() {
  if (field.levelWon) return false;
  field.chains.SearchChains();
  // The order is the priority: the first tip that shows stops the search, and kinds 0 and 7 are
  // never tried here.
  for (int kind : {5, 8, 1, 2, 3, 13, 4, 10, 12})
    if (ShowTip(kind, 0, 0, false)) return true;
  return false;
}

// ---------------------------------------------------------------- the first level's demonstration

void FieldTips::UpdateFirstLevelDemo(float dt) {
  // The clock restarts from zero whenever the demonstration box is not up.
  if (field.demoText != "FIRST_LEVEL_START" || !HintBox().hintOnScreen) {
    field.demoClock = 0;
    return;
  }
  // A 10-second loop in which seconds 3 and 7 pass twice as fast: at 3.2 a step of dt 0.1 moves it
  // to 3.4.
  const int second = static_cast<int>(field.demoClock);
  field.demoClock += dt * (second == 3 || second == 7 ? 2.0f : 1.0f);
  if (field.demoClock >= 10.0f) field.demoClock = 0;
  // The demo chips shake between 4.75 and 6 on the clock and rest otherwise.
  const bool shaking = field.demoClock >= 4.75f && field.demoClock < 6.0f;
  const float t = field.fieldTime;
  for (const CellPos& step : field.demoSteps) {
    Chip* chip = field.CellAt(step.column, step.row);
    if (chip == field.noCell) continue;
    const float px = chip->position.x, py = chip->position.y;
    // Each sum of two sines lies in [-2, 2], so each wobble axis stays within plus or minus 0.8.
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
  // A slot index outside the slot range counts as empty.
  return slot >= 0 && slot < field.BonusSlotCount() && field.bonusSlots[static_cast<size_t>(slot)].full;
}

bool HasWall(const GameField& field, int c, int r) { return field.CellAt(c, r)->wall != 0; }

// Every cell of column 75, rows 33 to 41, that could hold a chip is iced.
bool IceColumnReady(const GameField& field) {
  // Cells that cannot hold a chip (no cell, no colour, rubbish cells) are ignored; any other cell
  // without ice fails.
  for (int r = 33; r <= 41; ++r) {
    const Chip* cell = field.CellAt(75, r);
    if (cell == field.noCell || cell->noColour || cell->rubbishCell) continue;
    if (cell->ice == 0) return false;
  }
  return true;
}

}  // namespace

// True ends the event: shown, already shown, impossible, an unknown kind, or no message. False
// means retry later: a hint is up, the fairy is not hidden, or the ice column is not ready.
bool FieldTips::ShowLevelWiseTip(TimedEvent& event) {
  Faerie& fairy = GetFaerie();
  if (HintBox().hintOnScreen || fairy.VisibilityState() != Faerie::kHidden) return false;
  GameInfo& info = GetGameInfo();
  std::string text;
  switch (event.kind) {
    // The variant text depends on whether the slot is full, so each kind pair covers both slot
    // states.
    case 0: text = std::string("LEVEL4_WISETIP") + (SlotFull(field, 0) ? "1" : "2"); break;
    case 1: text = std::string("LEVEL4_WISETIP") + (SlotFull(field, 0) ? "4" : "3"); break;
    case 2: text = std::string("LEVEL9_WISETIP") + (SlotFull(field, 1) ? "2" : "1"); break;
    case 3: text = std::string("LEVEL9_WISETIP") + (SlotFull(field, 1) ? "3" : "4"); break;
    case 4: text = "LEVEL16_WISETIP"; break;
    case 5: text = "LEVEL7_WISETIP"; break;
    case 6: text = "LEVEL11_WISETIP"; break;
    default: return true;
  }
  if (info.isHintShowed(text)) return true;
  // The conditions: some make the tip impossible, the ice column makes it wait.
  switch (event.kind) {
    // Kinds 0, 1 and 6 need a wall beside the event's cell; kind 1 also needs bonus 0 not yet
    // used.
    case 0: if (!HasWall(field, event.column + 1, event.row)) return true; break;
    case 1: if (!info.isFirstUsingBonus(0) || !HasWall(field, event.column + 1, event.row)) return true; break;
    case 2: case 3: if (!IceColumnReady(field)) return false; break;
    case 5:
      // Each of these three cells must hold a bonus, or the tip is dropped.
      for (const auto& cell : {std::make_pair(22, 52), std::make_pair(23, 52), std::make_pair(24, 51)})
        if (field.CellAt(cell.first, cell.second)->bonusKind < 0) return true;
      break;
    case 6: if (!HasWall(field, event.column - 1, event.row)) return true; break;
    default: break;
  }
  if (!HintMessageExists(text)) return true;
  HintBox().hintOnScreen = true;
  field.BlockField();
  info.AddShowedHint(text);
  // Kinds 4 to 6 open left to right; kinds 0, 1 and 6 get the shifted box below.
  const bool leftToRight = event.kind >= 4;
  const bool shifted = event.kind <= 1 || event.kind == 6;
  auto besideCell = [this](int c, int r) {
    const float x = c * 44.0f - field.scrollX, y = r * 44.0f - field.scrollY + 44.0f;
    // Beside the cell, toward the screen centre when it lies in the left half, and 14 pixels down.
    return ScreenPoint{x + (x < 400.0f ? 44.0f : 0.0f), y + 14.0f};
  };
  // Turns a field pixel position into screen space with the same scroll and 44-pixel offset used
  // for cells.
  auto fieldPoint = [this](float fx, float fy) { return ScreenPoint{fx - field.scrollX, fy - field.scrollY + 44.0f}; };
  ScreenPoint p;
  std::string pose;
  switch (event.kind) {
    case 0: case 1: p = besideCell(event.column + 1, event.row); break;
    case 2: case 3: p = fieldPoint(3278.0f, 1650.0f); break;
    case 5: p = fieldPoint(1144.0f, 2222.0f); pose = "HintLeft1"; break;
    case 6: p = besideCell(event.column - 1, event.row); break;
    default: break;
  }
  // Kind 4 places the fairy idle at a fixed point and points at nothing; the others point at p,
  // kind 5 with its own pose.
  HintRequest* last =
      event.kind == 4
          ? ShowFairyWithHint(300.0f, 250.0f, "Idle", text, leftToRight, HandleOf(&field), "UnblockFieldAndHideFaerie")
          : PointFairyAt(p, pose.empty() ? field.GetHintArrowName(p.x, p.y) : pose, text, leftToRight, HandleOf(&field),
                         "UnblockFieldAndHideFaerie");
  if (shifted && last) last->SetHintShift(20, 40);
  return true;
}

// ---------------------------------------------------------------- the tips question, after-level and bonus tips

bool FieldTips::AskDisableHints() {
  GameInfo& info = GetGameInfo();
  // Never asked while a chain is built or particles are in flight.
  if (!field.chain.empty() || field.chainInProgress || field.particleCount > 0) return false;
  const std::string id = "DontShowHintConfirm";
  if (info.isHintShowed(id) || !info.isHintsEnabled() || !HintMessageExists(id)) return false;
  // Needs the question's hint message and the level to have reached its fromLevel.
  if (field.levelNumber < info.getHintMessage(id).fromLevel) return false;
  field.dontShowAsked = true;
  field.faerieHeadPose = 1;
  field.faerieHeadTimer = 0;
  info.AddShowedHint(id);
  field.demoText = id;
  // The yes/no buttons are set before the box appears, so the answer replaces the usual close.
  fairy_directions::SendToHintBox(Message("SetYesNoButtonSet", 0));
  HintBox().hintOnScreen = true;
  field.BlockField();
  ShowFairyWithHint(350.0f, 300.0f, "Idle", id, true, HandleOf(&field), "UnblockFieldAndHideFaerie");
  return true;
}

void FieldTips::ShowWiseTipAfterLevel() {
  field.statsOnScreen = false;
  field.levelEndActive = false;
  // The statistics stand complete behind the tip, whether or not the fairy brought them.
  if (!field.statsPanelShown) {
    // Shown here with no shift when the fairy did not bring it.
    field.statsPanelShown = true;
    field.statsPanel->Show(Point(0, 0));
  }
  // The panel's animation is jumped to its end, so it is complete under the tip.
  field.statsPanel->FinishAnimation();
  Faerie& fairy = GetFaerie();
  fairy.Hide(false, false);
  // wiseTipIndex 0 gives "WISE_TIP1".
  const std::string text = "WISE_TIP" + std::to_string(field.wiseTipIndex + 1);
  const HintMessage message = GetGameInfo().getHintMessage(text);
  const int w = message.text ? message.text->width : 0;
  const int h = message.text ? message.text->height : 0;
  // The fairy moves with the text size: a text 196 wide and 35 high leaves it at (190, 80); 296
  // wide moves it 50 left, and 75 high gives y = 40.
  if (HintRequest* last = ShowFairyWithHint(static_cast<float>(190 - (w / 2 - 98)), static_cast<float>(80 - (h - 35)),
                                            "Idle", text, true, HandleOf(&field), "CompleteLevelCrossToBooks"))
    last->SetHintShift(10, -15);
}

void FieldTips::ShowBonusTip(int bonus) {
  field.chains.ClearChain();
  // The chain and the ShowMaybeMove controllers are cleared for every bonus, before any early
  // return.
  field.FinishControllers("ShowMaybeMove");
  if (bonus == 3) return;  // the reshuffle has no tip
  // Choosing bonus 0 resets wrongSpadeClicks even when no tip follows.
  if (bonus == 0) field.wrongSpadeClicks = 0;
  if (!GetGameInfo().isFirstUsingBonus(bonus)) return;
  // Nothing is recorded: the tip comes back until the bonus has been used.
  field.BlockField();
  Faerie& fairy = GetFaerie();
  fairy.EnableWingSound(true);
  // The start is a random offset from the landing point (60, 450); the flight covers it in 0.5
  // seconds.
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
  // The text opens one second into the flight, with no freeze time, and no target or end message.
  flight.SetHint(1.0f, "BONUS_TIP" + std::to_string(bonus), true, Handle<Widget>(), Message());
  flight.SetHintFreezeTime(0.0f);
  fairy.Jobs().push_back(flight);
  // The Idle preset comes after the flight and carries UnblockField, so the fairy stays on screen
  // when the field is unblocked.
  fairy_directions::AddPreset(field, "Idle", "UnblockField", 0.0f);
}

// ---------------------------------------------------------------- the fairy's head, the source's accent

void FieldTips::UpdateFaerieHead(float dt) {
  Faerie& fairy = GetFaerie();
  const HintWidgetState& box = HintBox();
  // The head is left alone for these hints and plays, after a win, or while a bonus is selected.
  if (field.levelWon || box.shownHintId == "THIS_IS_COLLECTING_BONUS_CHIP" || box.shownHintId == "LEVEL1_WISETIP" ||
      fairy.PlayName() == "ShowEnergyAndReceiver" || field.selectedBonus >= 0)
    return;
  field.faerieHeadTimer -= dt;
  // Pose 1 is held 1.5 to 2.5 seconds, then pose 0 or 2 (by the hint box orientation) for 0.4 to
  // 0.8 seconds, then back to 1.
  if (field.faerieHeadTimer <= 0.0f) {
    if (field.faerieHeadPose == 1) {
      field.faerieHeadPose = box.hintOrientation ? 0 : 2;
      field.faerieHeadTimer = RandomFloat(0.4f, 0.8f);
    } else {
      field.faerieHeadPose = 1;
      field.faerieHeadTimer = RandomFloat(1.5f, 2.5f);
    }
  }
  // The timer keeps running without a box; the head bone changes only while a hint is up.
  if (!box.hintOnScreen) return;
  if (Skeleton* skeleton = fairy.GetSkeleton())
    if (Bone* head = skeleton->FindBone("Head")) head->appearance = field.faerieHeadPose;
}

void FieldTips::UpdateSourceAccent(float dt) {
  // Only while the energy waits and the start move is not running.
  if (!field.energyWaiting || field.startMoveRunning) return;
  field.sourceAccentTimer += dt;
  // One effect every four seconds or so; the timer resets after each.
  if (field.sourceAccentTimer <= 4.0f) return;
  field.sourceAccentTimer = 0;
  if (ParticleEffect* accent = field.effectLists[0].CreateEffect("ESourceAccent")) {
    // Placed at the source cell's centre in field pixels.
    accent->x = field.energySourceColumn * 44.0f + 22.0f;
    accent->y = field.energySourceRow * 44.0f + 22.0f;
    accent->Reset();
  }
}

void FieldTips::ContinueFirstLevelHint() {
  Faerie& faerie = GetFaerie();
  // The tour replaces every queued job, starting with the two energy presets.
  faerie.ClearJobs();
  faerie.AddJobPreset("ShowEnergyMoving");
  faerie.AddJobPreset("ShowEnergyMovingEnd");
  if (HintRequest* last = faerie.LastJob()) {
    last->SetHint(0.0f, "THIS_IS_ENERGY", true, Handle<Widget>(), Message());
    last->SetHintShift(20, 0);
    last->hintHold = true;
  }
  // The receiver part of the tour needs a receiver to point at.
  if (!field.receivers.empty()) {
    const EnergyReceiver& receiver = field.receivers.back();
    // The receiver's centre cell: column 10, width 3, row 5, height 2 give px = (1 + 10 - 1) * 44
    // = 440 and py = (1 + 5) * 44 = 264.
    const int px = (receiver.width / 2 + receiver.column - 1) * 44;
    const int py = (receiver.height / 2 + receiver.row) * 44;
    const float x = static_cast<float>(px) - field.scrollX + FieldView::fieldViewX + 44.0f;
    const float y = static_cast<float>(py) - field.scrollY + FieldView::fieldViewY;
    const std::string arrow = field.GetHintArrowName(x, y);
    const Faerie::Position wand = faerie.GetWandPositionInPose(arrow, 1.0f);
    const Faerie::Position target{x - wand.x, y - wand.y};
    HintRequest toReceiver;
    toReceiver.type = HintRequest::kMove;
    toReceiver.AddPoint(faerie.GetPosition().x, faerie.GetPosition().y);
    toReceiver.AddPoint(target.x, target.y);
    toReceiver.time = 0.75f;
    // Fly to the receiver, point at it with its hint, then fly back.
    faerie.AddJob(toReceiver);
    faerie.AddJobPreset(arrow);
    if (HintRequest* last = faerie.LastJob()) {
      last->SetHint(0.0f, "THIS_IS_ENERGY_RECEIVER", x < 400.0f, Handle<Widget>(), Message());
      last->hintHold = true;
    }
    HintRequest back;
    back.type = HintRequest::kMove;
    back.AddPoint(target.x, target.y);
    // The middle key lies 30 to 50 below the midpoint's y, so the return path curves rather than
    // running straight.
    back.AddPoint((target.x + 355.0f) / 2.0f, (target.y + 130.0f) / 2.0f + RandomFloat(-50.0f, -30.0f));
    back.AddPoint(355.0f, 130.0f);
    back.time = 1.0f;
    faerie.AddJob(back);
  }
  faerie.AddJobPreset("ShowEnergyAndReceiver");
  if (HintRequest* last = faerie.LastJob()) {
    // Only the last step ends the tour with UnblockFieldAndHideFaerie; the earlier hints carry no
    // message.
    last->SetHint(0.0f, "DRIVE_ENERGY_AND_FINISH_LEVEL", true, HandleOf(&field),
                  Message("UnblockFieldAndHideFaerie"));
    last->SetHintShift(25, -10);
    last->hintHold = true;
  }
}

void FieldTips::UpdateTail(float dt) {
  // a runs 0..10 with the sine's period, so the tail root's radius r pulses between 3 and 13
  // pixels.
  const float a = 10.0f * (1.0f - std::fabs(std::sin(3.0f * field.fieldTime)));
  const float r = 13.0f - a;
  const float cx = static_cast<float>(FieldView::fieldViewX + FieldView::fieldViewWidth / 2);
  const float cy = static_cast<float>(FieldView::fieldViewY + FieldView::fieldViewHeight / 2);
  const float x = cx - r * std::cos(field.guideAngle) + field.guideOffset[0];
  const float y = cy - r * std::sin(field.guideAngle) + field.guideOffset[1];
  // A damped spring: the swing integrates its speed, which is pulled back by 50 times the swing
  // and damped by 1 - 4dt each frame.
  field.tailSwing += dt * field.tailSwingSpeed;
  field.tailSwingSpeed = (field.tailSwingSpeed - 50.0f * field.tailSwing * dt) * (1.0f - 4.0f * dt);
  // The swing follows the point's move over the last two frames.
  const float twoFramesBack = field.tailLastPoint[0];
  // tailLastPoint still held the point from two frames back when its x was read just above; it now
  // takes the previous frame's point.
  field.tailLastPoint = field.tailPoint;
  // A horizontal move of the root kicks the swing: 10 pixels over the two frames at dt 0.02 adds
  // 240 to the speed.
  field.tailSwingSpeed += 1200.0f * dt * (x - twoFramesBack);
  field.tailPoint = {{x, y}};
}

void FieldTips::UpdateGuide(float dt) {
  // 1. The fade; another tip's box hides the arrow.
  if (field.tipArrowFade > 0.5f && field.tipHidesReceiverArrow &&
      (fairy_directions::HintBoxOpen() || GetFaerie().IsShown()))
    field.tipArrowAlpha -= 2.0f * dt;
  else
    field.tipArrowAlpha += 2.0f * dt * field.tipArrowFade;
  // tipArrowFade is -1 or positive, so with fade -1 the alpha drops at 2 per second; it is clamped
  // to 0..1 either way.
  field.tipArrowAlpha = std::clamp(field.tipArrowAlpha, 0.0f, 1.0f);
  // The path is recomputed only while the camera or the guide is moving.
  if (!field.cameraMoving && !field.guideMoving) return;
  auto distance = [this](int c, int r) {
    // Cells outside the grid are unusable.
    if (c < 0 || r < 0 || c >= FieldGeometry::kGridSlots || r >= FieldGeometry::kGridSlots) return -1.0f;
    // Positions outside the grid read -1 and are never chosen below.
    return field.distanceMap[c][r];
  };
  // Near the energy front, or after a win, the arrow fades out.
  if ((field.playStarted && distance(field.energyFrontColumn, field.energyFrontRow) < 10.0f) || field.levelWon) {
    field.tipArrowFade = -1.0f;
    return;
  }
  // left..right and bottom..top are the inner margins where the arrow stops; minX..maxY are the
  // view bounds clipped to the field.
  const float left = field.scrollX + 44.0f, right = field.scrollX + FieldView::fieldViewWidth - 66.0f;
  const float bottom = field.scrollY + 66.0f, top = field.scrollY + FieldView::fieldViewHeight - 44.0f;
  const float minX = std::max(field.scrollX, 0.0f), maxX = std::min(right + 44.0f, field.columnCount * 44.0f);
  const float minY = std::max(bottom - 44.0f, 0.0f), maxY = std::min(top + 44.0f, field.rowCount * 44.0f);
  int c = field.energyFrontColumn, r = field.energyFrontRow;
  float x = c * 44.0f + 22.0f, y = r * 44.0f + 22.0f;
  // A front outside the view leaves the guide as it was.
  if (x < field.scrollX || x > field.scrollX + FieldView::fieldViewWidth || y < field.scrollY ||
      y > field.scrollY + FieldView::fieldViewHeight)
    return;
  SplinePath<float> pathX, pathY;
  pathX.addKey(x);
  pathY.addKey(y);
  // Straight steps come before diagonals, so on equal values the straight step wins.
  static const int kSteps[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  bool leftLimits = false;
  // Walks downhill on the distance map for up to 50 cells, each step dropping by less than 5,
  // until the way leaves the view.
  for (int step = 0; step < 50 && !leftLimits; ++step) {
    float best = distance(c, r);
    int bc = c, br = r;
    for (const auto& d : kSteps) {
      const float v = distance(c + d[0], r + d[1]);
      // With no lower neighbour the walk stays on the same cell and adds the same key again.
      if (v >= 0.0f && v < best && best - v < 5.0f) {
        best = v;
        bc = c + d[0], br = r + d[1];
      }
    }
    c = bc, r = br;
    x = c * 44.0f + 22.0f, y = r * 44.0f + 22.0f;
    pathX.addKey(x);
    pathY.addKey(y);
    leftLimits = x < minX || x > maxX + 1.0f || y < minY - 1.0f || y > maxY + 1.0f;
  }
  // A way that never leaves the view needs no arrow.
  if (!leftLimits) {  // the way stays on screen
    field.tipArrowFade = -1.0f;
    return;
  }
  // Two passes resample each path to 6 keys at t = 0, 0.2, ..., 1, smoothing the cell-by-cell
  // walk.
  for (int pass = 0; pass < 2; ++pass) {
    pathX.CalculateGradient(false);
    pathY.CalculateGradient(false);
    SplinePath<float> sx, sy;
    for (int k = 0; k <= 5; ++k) {
      sx.addKey(pathX.getGlobalFrame(k * 0.2f));
      sy.addKey(pathY.getGlobalFrame(k * 0.2f));
    }
    sx.CalculateGradient(false);
    sy.CalculateGradient(false);
    pathX = sx;
    pathY = sy;
  }
  const float lastX = pathX.Keys().back().value, lastY = pathY.Keys().back().value;
  // 2 marks no crossing; the smaller of the x and y crossings is where the arrow sits, and if
  // neither crosses, t = 2.
  float tx = 2.0f, ty = 2.0f;
  if (lastX < left) tx = FindSplineParameter(pathX, left);
  else if (lastX > right) tx = FindSplineParameter(pathX, right);
  if (lastY < bottom) ty = FindSplineParameter(pathY, bottom);
  else if (lastY > top) ty = FindSplineParameter(pathY, top);
  const float t = std::min(tx, ty);
  field.guidePathX = pathX;
  field.guidePathY = pathY;
  const float gx = pathX.getGlobalFrame(t) - field.scrollX, gy = pathY.getGlobalFrame(t) - field.scrollY;
  // The direction is read 0.05 ahead, capped at the path's end at 1.
  const float at = std::min(t + 0.05f, 1.0f);
  const float a = VectorAngle(pathX.getGlobalGradient(at), pathY.getGlobalGradient(at));
  float targetX = gx, targetY = gy;
  // The turn goes the short way round.
  float nearest = a;
  // Goes the short way round: with a = 3.0 and guideAngle -3.0, a - 2π = -3.283 is within 0.283,
  // so the arrow turns through the wrap instead of back 6 radians.
  for (float candidate : {a - 6.28318f, a + 6.28318f})
    if (std::fabs(candidate - field.guideAngle) < std::fabs(nearest - field.guideAngle)) nearest = candidate;
  // An x offset below -400 means the guide has not been placed yet, so it jumps to the target at
  // once.
  if (field.guideOffset[0] < -400.0f) {
    field.guideOffset = {{gx, gy}};
    field.guideAngle = nearest = a;
  } else {
    // About 12 samples a second and only the last 10 are kept, so the target is their average over
    // almost a second.
    field.guideSampleTimer += 12.0f * dt;
    if (field.guideSampleTimer >= 1.0f) {
      field.guideSampleTimer = 0;
      field.guideSamples.push_back(Vec3(gx, gy, a));
      if (field.guideSamples.size() > 10) field.guideSamples.erase(field.guideSamples.begin());
    }
    if (!field.guideSamples.empty()) {
      Vec3 sum;
      for (const Vec3& s : field.guideSamples) sum = sum + s;
      targetX = sum.x / static_cast<float>(field.guideSamples.size());
      targetY = sum.y / static_cast<float>(field.guideSamples.size());
    }
    // Approaches the target by up to 5dt of the gap each frame, capped at the full gap.
    const float k = std::min(5.0f * dt, 1.0f);
    field.guideOffset[0] += k * (targetX - field.guideOffset[0]);
    field.guideOffset[1] += k * (targetY - field.guideOffset[1]);
    field.guideAngle += k * (nearest - field.guideAngle);
  }
  // Keeps the guide moving until it is within 2 pixels and about one degree of its target.
  field.guideMoving = std::fabs(targetX - field.guideOffset[0]) > 2.0f ||
                      std::fabs(targetY - field.guideOffset[1]) > 2.0f ||
                      std::fabs(field.guideAngle - nearest) > 0.01745328f;
}

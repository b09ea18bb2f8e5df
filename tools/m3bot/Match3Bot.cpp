/*
 * Plays one level frame by frame on a live field and records how it ended. Play starts the level
 * and calls Frame until the field reports a win or a loss, or until the time allowance runs out.
 * Each Frame advances the field, the controller manager and the fairy, then waits until CanAct has
 * held for kThinkSeconds before it calls Act. Act tries UseBonus first and then MakeBestChain.
 * Both make their input through ScreenPoint and Press/Drag/Release, which set the engine's global
 * mouse and call the field's mouse handlers, while outcome_ gathers the counts for the current
 * Play.
 */
#include "Match3Bot.h"

#include <algorithm>
#include <cmath>

#include "BotFairy.h"
#include "field/FieldController.h"
#include "field/GameField.h"
#include "kernel/ControllerManager.h"
#include "kernel/Input.h"
#include "kernel/Point.h"

namespace {

// These index field_.bonusSlots. Only slots 0 and 1 (through UseBonus) and slot 3 (through
// MakeBestChain) are ever pressed.
constexpr int kSpade = 0, kBomb = 1, kReshuffle = 3;

// The longest a level may take before the bot gives up on it: three of its timers and two
// minutes (a level whose timer never starts must still end).
float TimeAllowed(float timer) { return 3.0f * std::max(timer, 60.0f) + 120.0f; }

}  // namespace

Match3Bot::Match3Bot(GameField& field, BotFairy& fairy) : field_(field), fairy_(fairy) {}

LevelOutcome Match3Bot::Play() {
  // Resetting here lets Play be called again on the same bot.
  outcome_ = LevelOutcome();
  clock_ = 0;
  settledFor_ = 0;
  field_.levelStart.StartLevel();
  // A level without receivers ends at once as stuck, with timer and seconds left at 0.
  if (field_.receivers.empty()) {
    outcome_.stuck = true;
    return outcome_;
  }
  // The last receiver's timer stands for the level. For example, timer 90 allows 3*90+120 = 390 s,
  // and timer 0 allows 3*60+120 = 300 s.
  outcome_.timer = field_.receivers.back().initTime;
  const float allowed = TimeAllowed(outcome_.timer);
  while (clock_ < allowed) {
    Frame();
    if (field_.levelWon) {
      const EnergyReceiver& last = field_.receivers.back();
      outcome_.won = true;
      // For example, 30 s left of a 120 s timer gives 0.25. A zero timer gives 0.
      outcome_.timeLeftShare = last.initTime > 0.0f ? last.timeLeft / last.initTime : 0.0f;
      break;
    }
    if (field_.levelLost) break;
  }
  outcome_.stuck = !field_.levelWon && !field_.levelLost;
  outcome_.seconds = clock_;
  const float source = field_.CellValue(field_.energySourceColumn, field_.energySourceRow);
  const float front = field_.CellValue(field_.energyFrontColumn, field_.energyFrontRow);
  // For example, source value 20 and front value 5 give 0.25. A win gives 0, and a non-positive
  // source or a negative front gives 1.
  outcome_.wayLeft = outcome_.won ? 0.0f : source > 0.0f && front >= 0.0f ? front / source : 1.0f;
  return outcome_;
}

void Match3Bot::Frame() {
  // The field advances first, then pending controllers are added before all of them update, and
  // then the fairy's queued steps play out. Only after that does the bot decide whether to act.
  field_.Update(kStep);
  Core::ControllerManager& manager = Core::GetControllerManager();
  manager.FlushPending();
  manager.Update(kStep);
  fairy_.PlayOut();
  clock_ += kStep;
  // Any busy frame restarts the wait, so the field must stay settled for kThinkSeconds without a
  // break, which is about 18 frames of 1/30 s.
  if (!CanAct()) {
    settledFor_ = 0;
    return;
  }
  settledFor_ += kStep;
  if (settledFor_ < kThinkSeconds) return;
  settledFor_ = 0;
  Act();
}

bool Match3Bot::CanAct() const {
  if (field_.startMoveRunning || field_.cameraMoving || field_.blockCount > 0) return false;
  // A selected bonus is waiting for its target. Until chainsSearched is set, foundChains may not
  // match the field.
  if (field_.levelWon || field_.levelLost || field_.selectedBonus >= 0 || !field_.chainsSearched) return false;
  // The last chain is still being struck, cell by cell.
  return std::none_of(field_.controllers.begin(), field_.controllers.end(),
                      [](FieldController* c) { return c->getName() == "SequenceDestroyer"; });
}

void Match3Bot::Act() {
  // Using a bonus takes the whole move.
  if (UseBonus()) return;
  MakeBestChain();
}

float Match3Bot::EarthWeight(int column, int row) const {
  const Chip* chip = field_.CellAt(column, row);
  // Cells outside the field and cells with no wall weigh 0.
  if (chip == field_.noCell || chip->wall <= 0) return 0.0f;
  const float dx = static_cast<float>(column - field_.energyFrontColumn);
  const float dy = static_cast<float>(row - field_.energyFrontRow);
  const float front = field_.CellValue(field_.energyFrontColumn, field_.energyFrontRow);
  const float value = field_.CellValue(column, row);
  // Earth behind the front (farther from the receiver) matters much less.
  const bool ahead = value >= 0.0f && (front < 0.0f || value <= front + 1.0f);
  // For example, an ahead cell 3 columns and 4 rows from the front is at distance 5 and weighs
  // 1/6. The same cell behind the front weighs 0.2/6, and the front cell itself weighs 1.
  return (ahead ? 1.0f : 0.2f) / (1.0f + std::sqrt(dx * dx + dy * dy));
}

bool Match3Bot::MakeBestChain() {
  const ChainCells* best = nullptr;
  float bestScore = -1.0f;
  bool earth = false;
  for (const ChainCells& chain : field_.foundChains) {
    float score = 0;
    for (const CellPos& cell : chain) score += EarthWeight(cell.column, cell.row);
    // This is recorded before the length bonus, so only real earth counts.
    earth = earth || score > 0.0f;
    // A longer chain charges its slot more; it only decides between equal earth.
    score += 0.001f * static_cast<float>(chain.size());
    if (score > bestScore) {
      bestScore = score;
      best = &chain;
    }
  }
  const int slots = field_.BonusSlotCount();
  // With no found chain touching earth, or with no chains at all, a full reshuffle slot is pressed
  // instead of a chain.
  if (!earth && slots > kReshuffle && field_.bonusSlots[kReshuffle].full) {
    const BonusSlot& slot = field_.bonusSlots[kReshuffle];
    Press(slot.x, slot.y);
    Release(slot.x, slot.y);
    ++outcome_.bonuses;
    return true;
  }
  if (!best) return false;
  int x = 0, y = 0;
  const ChainCells cells = *best;  // the field's own list changes under the pointer
  // If any cell of the chain is off the view, nothing is pressed and the move fails.
  for (const CellPos& cell : cells)
    if (!ScreenPoint(cell, x, y)) return false;
  ScreenPoint(cells.front(), x, y);
  Press(x, y);
  // The pointer presses on the first cell, drags through the rest in chain order and releases on
  // the last.
  for (size_t i = 1; i < cells.size(); ++i) {
    ScreenPoint(cells[i], x, y);
    Drag(x, y);
  }
  Release(x, y);
  ++outcome_.chains;
  return true;
}

bool Match3Bot::NearestEarth(CellPos& found, bool forSpade) const {
  int c0 = 0, r0 = 0, columns = 0, rows = 0;
  // Only cells inside the visible rectangle are searched.
  field_.view.GetVisibleCellRect(c0, r0, columns, rows);
  const float front = field_.CellValue(field_.energyFrontColumn, field_.energyFrontRow);
  float best = 1e9f;
  for (int c = c0; c < c0 + columns; ++c)
    for (int r = r0; r < r0 + rows; ++r) {
      const Chip* chip = field_.CellAt(c, r);
      if (chip == field_.noCell || chip->wall <= 0) continue;
      // The spade skips iced cells and cells that IsPlayableCell rejects. The bomb skips noColour
      // cells.
      if (forSpade && (chip->ice > 0 || !field_.IsPlayableCell(c, r, false, true))) continue;
      if (!forSpade && chip->noColour) continue;
      const float value = field_.CellValue(c, r);
      if (value < 0.0f) continue;
      const float dx = static_cast<float>(c - field_.energyFrontColumn);
      const float dy = static_cast<float>(r - field_.energyFrontRow);
      // Cells more than one above the front's value get a penalty of 3. For example, an ahead cell
      // at distance 2 scores 2, while a cell behind at distance 1 scores 4, which is still
      // accepted.
      const float score = std::sqrt(dx * dx + dy * dy) + (value <= front + 1.0f ? 0.0f : 3.0f);
      int x = 0, y = 0;
      // Cells off the view are never chosen, so the target can always be clicked.
      if (score < best && ScreenPoint(CellPos(c, r), x, y)) {
        best = score;
        found = CellPos(c, r);
      }
    }
  // Earth far from the front can wait for the energy.
  return best <= 4.0f;
}

bool Match3Bot::UseBonus() {
  // Only the spade and bomb slots are tried here, spade first.
  const int slots = std::min(field_.BonusSlotCount(), kBomb + 1);
  for (int s = 0; s < slots; ++s) {
    const BonusSlot& slot = field_.bonusSlots[static_cast<size_t>(s)];
    CellPos target;
    if (!slot.full || !NearestEarth(target, s == kSpade)) continue;
    const int slotX = slot.x, slotY = slot.y;
    Press(slotX, slotY);
    Release(slotX, slotY);
    // If the press did not select this bonus, false lets Act try a chain in the same move.
    if (field_.selectedBonus != s) return false;
    int x = 0, y = 0;
    ScreenPoint(target, x, y);
    Press(x, y);
    Release(x, y);
    ++outcome_.bonuses;
    return true;
  }
  return false;
}

bool Match3Bot::ScreenPoint(const CellPos& cell, int& x, int& y) const {
  // Cells are 44 pixels square and the point is the cell centre. For example, column 3 with
  // scrollX 0 gives 154 plus fieldViewX.
  x = cell.column * 44 + 22 - static_cast<int>(field_.scrollX) + FieldView::fieldViewX;
  y = cell.row * 44 + 22 - static_cast<int>(field_.scrollY) + FieldView::fieldViewY;
  return x >= FieldView::fieldViewX && x < FieldView::fieldViewX + FieldView::fieldViewWidth &&
         y >= FieldView::fieldViewY && y < FieldView::fieldViewY + FieldView::fieldViewHeight;
}

// The pointer state is the engine's global one (y down), as the window would leave it.
void Match3Bot::Press(int x, int y) {
  Mouse().x = x;
  // The engine mouse keeps y as 600 - y, so y 100 is stored as 500.
  Mouse().y = 600 - y;
  Mouse().button = 0;
  Mouse().pressed = true;
  // The field sees the pointer move onto the point before the press, as with a real pointer.
  field_.MouseMove(Point(x, y));
  field_.MouseDown(Point(x, y));
}

void Match3Bot::Drag(int x, int y) {
  Mouse().x = x;
  Mouse().y = 600 - y;
  field_.MouseMove(Point(x, y));
}

void Match3Bot::Release(int x, int y) {
  Mouse().x = x;
  Mouse().y = 600 - y;
  // pressed is cleared before MouseUp is delivered.
  Mouse().pressed = false;
  field_.MouseUp(Point(x, y));
}

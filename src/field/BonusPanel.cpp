// The bonus panel: its slots per level, the charging by chains, picking up and putting back
// a bonus, the slots' tool tips and hover, the cells the bonus in hand aims at, and the
// feedback while a chain that will charge a slot is being built.
#include <algorithm>
#include <cmath>

#include "field/BonusPanel.h"
#include "field/GameField.h"
#include "field/MovementControllers.h"
#include "field/SignalControllers.h"
#include "fieldview/FieldSound.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "kernel/ControllerManager.h"
#include "kernel/CustomCursor.h"
#include "kernel/Faerie.h"
#include "kernel/Input.h"
#include "render/ResourceManager.h"

namespace {

// The on-screen x centres of up to four slots, about 97 pixels apart; every slot shares the y of
// kSlotY.
constexpr int kSlotCentres[4] = {254, 351, 449, 546};
constexpr int kSlotY = 42;

Texture2D* SlotTexture(int slot, const char* role) {
  return GetResourceManager().GetResource("#IBonus" + std::to_string(slot + 1) + role, false).get();
}

// The panel bonuses by slot.
constexpr int kSpadeSlot = 0, kBombSlot = 1, kSwapSlot = 2;

// The pointer of the last move in screen coordinates (y up).
Point PointerOnScreen() { return Point(Mouse().x, 600 - Mouse().y); }

// Half-open test against the field view's screen rectangle: the right and top edges are outside.
bool InFieldView(const Point& p) {
  return p.x >= FieldView::fieldViewX && p.x < FieldView::fieldViewX + FieldView::fieldViewWidth &&
         p.y >= FieldView::fieldViewY && p.y < FieldView::fieldViewY + FieldView::fieldViewHeight;
}

// Each wobble axis is the sum of two sines times 0.75, so it stays within -1.5..1.5. The phases
// depend on the chip's position, so neighbouring targets shake out of step.
void WobbleTarget(Chip& chip, float t) {
  const float x = chip.position.x, y = chip.position.y;
  chip.wobble[0] = (std::sin(80.0f * t + 35.6f * y) + std::sin(70.0f * t + 30.0f * x)) * 0.75f;
  chip.wobble[1] = (std::sin(90.0f * t + 131.0f * x + 1.0f) + std::sin(60.0f * t + 153.0f * y + 2.0f)) * 0.75f;
  chip.wobbling = true;
}

}  // namespace

void BonusPanel::RebuildBonusSlots() {
  field.bonusSlots.clear();
  // One slot per five levels, capped at four: level 4 gives none, level 12 gives two, and level 25
  // gives four instead of five.
  const int n = std::min(GetGameInfo().getLevel() / 5, 4);
  for (int i = 0; i < n; ++i) {
    BonusSlot slot;
    slot.smallTexture = SlotTexture(i, "Small");
    slot.filledTexture = SlotTexture(i, "Filled");
    slot.activeTexture = SlotTexture(i, "Active");
    slot.emptyTexture = SlotTexture(i, "Empty");
    slot.x = kSlotCentres[i];
    slot.y = kSlotY;
    field.bonusSlots.push_back(slot);
  }
}

void BonusPanel::AddBonusToPanel(int chipKind, int chainLength) {
  GameInfo& info = GetGameInfo();
  // The checks run in order: a chain that is too short, a kind outside kindBonusSlot, then a slot
  // the level does not have.
  if (chainLength < info.getMinIncBonusSeqLength()) return;
  // A kind outside the table, or a slot the level lacks, charges nothing.
  if (chipKind < 0 || chipKind >= static_cast<int>(field.kindBonusSlot.size())) return;
  const int s = field.kindBonusSlot[static_cast<size_t>(chipKind)];
  if (s < 0 || s >= field.BonusSlotCount()) return;
  // lastChargedSlot is set before the full test, so a chain of a full slot's kind still records
  // it.
  field.lastChargedSlot = s;
  BonusSlot& slot = field.bonusSlots[static_cast<size_t>(s)];
  if (slot.full) return;
  // The new charge adds to the stored charge: with a factor of 0.05, a chain of 6 and a charge of
  // 0.2, the target is 0.5. The IBonusAdding controller receives shownCharge and this target.
  const float target = info.getAddBonusK(s, field.levelNumber) * static_cast<float>(chainLength) + slot.charge;
  Core::GetControllerManager().addController(new IBonusAdding(slot.shownCharge, target, s, &field));
}

bool BonusPanel::SelectPanelBonus() {
  // Putting a bonus back marks its slot full again with no charge, so it can be taken again at
  // once.
  auto putBack = [this](int s) {
    BonusSlot& slot = field.bonusSlots[static_cast<size_t>(s)];
    slot.full = true;
    slot.charge = slot.shownCharge = 0;
  };
  // Mouse button 1 puts back whatever is held, wherever the pointer is. It returns false when
  // nothing is held.
  if (Mouse().button == 1) {
    if (field.selectedBonus < 0 || field.selectedBonus >= field.BonusSlotCount()) return false;
    const int held = field.selectedBonus;
    putBack(held);
    field.hoveredBonus = held;
    field.selectedBonus = -1;
    CancelBonus(held);
    return true;
  }
  for (int s = 0; s < field.BonusSlotCount(); ++s) {
    BonusSlot& slot = field.bonusSlots[static_cast<size_t>(s)];
    if (!slot.hovered) continue;
    // A held slot has full set to false, so clicking it again must be handled before the full test
    // below.
    if (s == field.selectedBonus) {
      putBack(s);
      field.hoveredBonus = s;
      field.selectedBonus = -1;
      CancelBonus(s);
      return true;
    }
    if (!slot.full) continue;
    // Only one bonus is in hand: picking another puts the first back.
    if (field.selectedBonus >= 0 && field.selectedBonus < field.BonusSlotCount()) putBack(field.selectedBonus);
    // Taking a bonus empties its slot, so it has to be charged again by chains after use.
    slot.full = false;
    slot.charge = slot.shownCharge = 0;
    field.hoveredBonus = -1;
    field.selectedBonus = s;
    field.selectionGlow = 0;
    field.bonusTargetColumn = -1;
    field.tips.ShowBonusTip(s);
    return true;
  }
  return false;
}

void BonusPanel::CancelBonus(int slot) {
  FieldSound::Play("CancelBonus");
  // Slot 2 is the swap: once its first cell is chosen (bonusTargetColumn of 0 or more), that
  // cell's wobble and highlight are reset.
  if (slot == 2 && field.bonusTargetColumn >= 0) {
    Chip* first = field.CellAt(field.bonusTargetColumn, field.bonusTargetRow);
    first->wobble = {0.0f, 0.0f};
    first->highlighted = false;
  }
  GetFaerie().Hide(false, false);
}

void BonusPanel::UpdateBonusTooltip(float dt) {
  field.loseLifeFrame.Update(dt);
  field.loseLifeFrame.SetPosition(Point(Mouse().x, 600 - Mouse().y));
  if (field.levelWon) {
    field.loseLifeFrame.Close();
    field.tooltipTimer = 0;
    return;
  }
  bool overSlot = false;
  if (!field.levelLost)
    for (int s = 0; s < field.BonusSlotCount(); ++s) {
      const BonusSlot& slot = field.bonusSlots[static_cast<size_t>(s)];
      if (!slot.hovered || field.selectedBonus >= 0) continue;
      overSlot = true;
      field.tooltipTimer += dt;
      if (field.tooltipTimer <= 0.2f) continue;
      field.tooltipTimer = 0.2f;
      const size_t i = static_cast<size_t>(s);
      if (slot.full) {
        if (i < field.bonusCompletedTexts.size()) field.loseLifeFrame.SetText(field.bonusCompletedTexts[i]);
      } else {
        // The charge is shown as a truncated percentage: a shownCharge of 0.437 gives "43".
        Core::GetGUIManager().setTextVariable("BonusCharged", std::to_string(static_cast<int>(slot.shownCharge * 100.0f)));
        if (i < field.bonusChargedTexts.size()) field.loseLifeFrame.SetText(field.bonusChargedTexts[i]);
      }
      field.loseLifeFrame.Open();
    }
  if (overSlot) return;
  const auto& buttons = field.mapButtons.Elements();
  // Only the first of the map buttons can bring up the map tip.
  const bool overMap = !field.levelLost && !buttons.empty() && buttons.front()->hovered;
  if (!overMap) {
    field.loseLifeFrame.Close();
    field.tooltipTimer = 0;
    return;
  }
  field.tooltipTimer += dt;
  if (field.tooltipTimer <= 0.75f) return;
  field.tooltipTimer = 0.75f;
  field.loseLifeFrame.SetText(field.mapButtonTip);
  field.loseLifeFrame.Open();
}

void BonusPanel::UpdateChainFeedback(float dt) {
  // A level above 0 needs a positive threshold that the chain length reaches, so the chain is not
  // empty and chain.back() below has an entry.
  const int level = field.GetLongChainLevel(static_cast<int>(field.chain.size()));
  const float t = field.fieldTime;
  if (level > 0) {
    // A ripple runs outward from the chain's end, wider for longer chains.
    const CellPos end = field.chain.back();
    const Vec3 p = field.CellAt(end.column, end.row)->position;
    for (int i = -3; i <= 3; ++i)
      for (int k = -3; k <= 3; ++k) {
        const int c = end.column + i, r = end.row + k;
        if (c < 0 || r < 0 || c >= field.columnCount || r >= field.rowCount) continue;
        Chip* cell = field.CellAt(c, r);
        // Cells within a Euclidean distance of the level ripple. Level 1 reaches the end cell and
        // its four edge neighbours; level 2 adds the diagonals (about 1.41) and the cells two
        // steps straight out.
        if (cell == field.noCell || cell->noColour || std::sqrt(static_cast<float>(i * i + k * k)) > static_cast<float>(level))
          continue;
        const float h = std::sin(173.0f * p.x + 25.0f * t + (17.0f * (i + 3) - 51.0f)) +
                        std::sin(53.0f * p.y + 13.0f * t - (19.0f * (i + 3) - 57.0f));
        // The offset points along (i, k) from the end cell, so the end cell itself does not move
        // and the outer cells swing furthest.
        cell->wobble = {h * static_cast<float>(i), h * static_cast<float>(k)};
      }
    // The ring grows at 2 per second up to 0.6 + 0.4 * level (1.8 at level 3) and shrinks at the
    // same rate to 0 once the chain is no longer long.
    field.ringScale = std::min(field.ringScale + 2.0f * dt, 0.6f + 0.4f * static_cast<float>(level));
    field.ringAlpha = std::min(field.ringAlpha + 2.0f * dt, 1.0f);
  } else {
    field.ringScale = std::max(field.ringScale - 2.0f * dt, 0.0f);
    field.ringAlpha = std::max(field.ringAlpha - 2.0f * dt, 0.0f);
  }
  if (field.chain.empty()) return;
  // A chip that starts falling or changes its kind drops the chain.
  const int kind = field.CellAt(field.chain.front().column, field.chain.front().row)->kind;
  bool broken = false;
  for (const CellPos& entry : field.chain) {
    Chip* chip = field.CellAt(entry.column, entry.row);
    if (chip->falling || chip->raised || chip->kind != kind) broken = true;
    const float px = chip->position.x, py = chip->position.y;
    // Only chains of three or more shake; the wobble written here is zeroed again when the chain
    // turns out broken.
    if (field.chain.size() >= 3)
      chip->wobble = {(std::sin(173.0f * px + 105.0f * t) + std::sin(53.0f * py + 83.0f * t)) * 0.75f,
                      (std::sin(173.0f * py + 97.0f * t + 2.0f) + std::sin(234.0f * px + 79.0f * t + 1.0f)) * 0.75f};
    else
      chip->wobble = {0.0f, 0.0f};
  }
  if (broken) {
    for (const CellPos& entry : field.chain) field.CellAt(entry.column, entry.row)->wobble = {0.0f, 0.0f};
    field.chainInProgress = false;
    field.chain.clear();
    return;
  }
  // Lighting a slot needs at least two chips and a kind inside kindBonusSlot.
  if (field.chain.size() < 2 || kind < 0 || kind >= static_cast<int>(field.kindBonusSlot.size())) return;
  const int s = field.kindBonusSlot[static_cast<size_t>(kind)];
  // A BonusChipLighter is added only while that slot's light is not lit.
  if (s >= 0 && s <= 3 && !field.bonusChipLight[static_cast<size_t>(s)].lit)
    Core::GetControllerManager().addController(new BonusChipLighter(s, &field));
}

void BonusPanel::UpdateBonusTargets(float /*dt*/) {
  if (field.selectedBonus < 0) return;
  // A swap whose first cell is already chosen keeps that cell shaking even when the pointer leaves
  // the field.
  const bool firstChosen = field.selectedBonus == kSwapSlot && field.bonusTargetColumn >= 0;
  Chip* first = firstChosen ? field.CellAt(field.bonusTargetColumn, field.bonusTargetRow) : field.noCell;
  if (first != field.noCell) WobbleTarget(*first, field.fieldTime);
  const Point pointer = PointerOnScreen();
  if (!InFieldView(pointer)) return;
  const CellPos centre = field.CellUnderPoint(pointer);
  // The bomb's radius of 2.1 covers 13 cells: the centre, its eight neighbours and the four cells
  // two steps straight out (distance 2). Diagonal knight steps at about 2.24 fall outside. Other
  // bonuses reach only the centre.
  const float radius = field.selectedBonus == kBombSlot ? 2.1f : 0.1f;
  for (int i = -3; i <= 3; ++i)
    for (int j = -3; j <= 3; ++j) {
      const int c = centre.column + i, r = centre.row + j;
      if (c < 0 || r < 0 || c >= field.columnCount || r >= field.rowCount) continue;
      Chip& chip = *field.CellAt(c, r);
      if (&chip == field.noCell) continue;
      // The spade highlights rather than wobbles, and only the centre cell when it is playable,
      // free of ice and has earth (wall above 0).
      if (field.selectedBonus == kSpadeSlot) {
        if (i == 0 && j == 0 && field.IsPlayableCell(c, r, false, true) && chip.ice == 0 && chip.wall > 0)
          chip.highlighted = true;
        continue;
      }
      if (std::sqrt(static_cast<float>(i * i + j * j)) >= radius) continue;
      // The swap cannot target stones, iced cells, cells carrying a bonus or cells of the first
      // chosen cell's kind.
      if (field.selectedBonus == kSwapSlot &&
          (chip.stone || chip.ice > 0 || chip.bonusKind >= 0 || (first != field.noCell && chip.kind == first->kind)))
        continue;
      WobbleTarget(chip, field.fieldTime);
    }
}

void BonusPanel::HoverBonusSlots(const Point& p) {
  if (field.mapShown) return;
  for (BonusSlot& slot : field.bonusSlots) {
    const float dx = static_cast<float>(p.x - slot.x), dy = static_cast<float>(p.y - slot.y);
    // A slot counts as hovered within 27 pixels of its centre. While the map is shown, the hover
    // flags are left as they were.
    slot.hovered = std::sqrt(dx * dx + dy * dy) < 27.0f;
    if (slot.hovered && slot.full)
      if (CustomCursor* cursor = GetGuiCursor()) cursor->SetActive();
  }
}

void BonusPanel::UpdateBonusSlots(float dt) {
  HoverBonusSlots(PointerOnScreen());
  const float step = 8.0f * dt;
  for (BonusSlot& slot : field.bonusSlots)
    slot.glow = slot.hovered && slot.full ? std::min(slot.glow + step, 1.0f) : std::max(slot.glow - step, 0.0f);
  if (field.selectedBonus >= 0) {
    field.selectionGlow = std::min(field.selectionGlow + step, 1.0f);
  } else {
    field.selectionGlow = std::max(field.selectionGlow - step, 0.0f);
    // glowingBonus is cleared only once the selection glow has fully faded.
    if (field.selectionGlow <= 0.0f) field.glowingBonus = -1;
  }
}

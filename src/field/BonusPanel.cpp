// The bonus panel: its slots per level, the charging by chains, picking up and putting back
// a bonus, the slots' tool tips, and the feedback while a chain that will charge a slot is
// being built.
#include <algorithm>
#include <cmath>

#include "field/GameField.h"
#include "field/MovementControllers.h"
#include "field/SignalControllers.h"
#include "fieldview/FieldSound.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/Input.h"
#include "render/ResourceManager.h"

namespace {

constexpr int kSlotCentres[4] = {254, 351, 449, 546};
constexpr int kSlotY = 42;

Texture2D* SlotTexture(int slot, const char* role) {
  return GetResourceManager().GetResource("#IBonus" + std::to_string(slot + 1) + role, false).get();
}

}  // namespace

void GameField::RebuildBonusSlots() {
  bonusSlots.clear();
  const int n = std::min(GetGameInfo().getLevel() / 5, 4);
  for (int i = 0; i < n; ++i) {
    BonusSlot slot;
    slot.smallTexture = SlotTexture(i, "Small");
    slot.filledTexture = SlotTexture(i, "Filled");
    slot.activeTexture = SlotTexture(i, "Active");
    slot.emptyTexture = SlotTexture(i, "Empty");
    slot.x = kSlotCentres[i];
    slot.y = kSlotY;
    bonusSlots.push_back(slot);
  }
}

void GameField::AddBonusToPanel(int chipKind, int chainLength) {
  GameInfo& info = GetGameInfo();
  if (chainLength < info.getMinIncBonusSeqLength()) return;
  // A kind outside the table, or a slot the level lacks, charges nothing.
  if (chipKind < 0 || chipKind >= static_cast<int>(kindBonusSlot.size())) return;
  const int s = kindBonusSlot[static_cast<size_t>(chipKind)];
  if (s < 0 || s >= BonusSlotCount()) return;
  lastChargedSlot = s;
  BonusSlot& slot = bonusSlots[static_cast<size_t>(s)];
  if (slot.full) return;
  const float target = info.getAddBonusK(s, levelNumber) * static_cast<float>(chainLength) + slot.charge;
  Core::GetControllerManager().addController(new IBonusAdding(slot.shownCharge, target, s, this));
}

bool GameField::SelectPanelBonus() {
  auto putBack = [this](int s) {
    BonusSlot& slot = bonusSlots[static_cast<size_t>(s)];
    slot.full = true;
    slot.charge = slot.shownCharge = 0;
  };
  if (Mouse().button == 1) {
    if (selectedBonus < 0 || selectedBonus >= BonusSlotCount()) return false;
    const int held = selectedBonus;
    putBack(held);
    hoveredBonus = held;
    selectedBonus = -1;
    CancelBonus(held);
    return true;
  }
  for (int s = 0; s < BonusSlotCount(); ++s) {
    BonusSlot& slot = bonusSlots[static_cast<size_t>(s)];
    if (!slot.hovered) continue;
    if (s == selectedBonus) {
      putBack(s);
      hoveredBonus = s;
      selectedBonus = -1;
      CancelBonus(s);
      return true;
    }
    if (!slot.full) continue;
    // Only one bonus is in hand: picking another puts the first back.
    if (selectedBonus >= 0 && selectedBonus < BonusSlotCount()) putBack(selectedBonus);
    slot.full = false;
    slot.charge = slot.shownCharge = 0;
    hoveredBonus = -1;
    selectedBonus = s;
    selectionGlow = 0;
    bonusTargetColumn = -1;
    tips.ShowBonusTip(s);
    return true;
  }
  return false;
}

void GameField::CancelBonus(int slot) {
  FieldSound::Play("CancelBonus");
  if (slot == 2 && bonusTargetColumn >= 0) {
    Chip* first = CellAt(bonusTargetColumn, bonusTargetRow);
    first->wobble = {0.0f, 0.0f};
    first->highlighted = false;
  }
  GetFaerie().Hide(false, false);
}

void GameField::UpdateBonusTooltip(float dt) {
  loseLifeFrame.Update(dt);
  loseLifeFrame.SetPosition(Point(Mouse().x, 600 - Mouse().y));
  if (levelWon) {
    loseLifeFrame.Close();
    tooltipTimer = 0;
    return;
  }
  bool overSlot = false;
  if (!levelLost)
    for (int s = 0; s < BonusSlotCount(); ++s) {
      const BonusSlot& slot = bonusSlots[static_cast<size_t>(s)];
      if (!slot.hovered || selectedBonus >= 0) continue;
      overSlot = true;
      tooltipTimer += dt;
      if (tooltipTimer <= 0.2f) continue;
      tooltipTimer = 0.2f;
      const size_t i = static_cast<size_t>(s);
      if (slot.full) {
        if (i < bonusCompletedTexts.size()) loseLifeFrame.SetText(bonusCompletedTexts[i]);
      } else {
        Core::GetGUIManager().setTextVariable("BonusCharged", std::to_string(static_cast<int>(slot.shownCharge * 100.0f)));
        if (i < bonusChargedTexts.size()) loseLifeFrame.SetText(bonusChargedTexts[i]);
      }
      loseLifeFrame.Open();
    }
  if (overSlot) return;
  const auto& buttons = mapButtons.Elements();
  const bool overMap = !levelLost && !buttons.empty() && buttons.front()->hovered;
  if (!overMap) {
    loseLifeFrame.Close();
    tooltipTimer = 0;
    return;
  }
  tooltipTimer += dt;
  if (tooltipTimer <= 0.75f) return;
  tooltipTimer = 0.75f;
  loseLifeFrame.SetText(mapButtonTip);
  loseLifeFrame.Open();
}

void GameField::UpdateChainFeedback(float dt) {
  const int level = GetLongChainLevel(static_cast<int>(chain.size()));
  const float t = fieldTime;
  if (level > 0) {
    // A ripple runs outward from the chain's end, wider for longer chains.
    const CellPos end = chain.back();
    const Vec3 p = CellAt(end.column, end.row)->position;
    for (int i = -3; i <= 3; ++i)
      for (int k = -3; k <= 3; ++k) {
        const int c = end.column + i, r = end.row + k;
        if (c < 0 || r < 0 || c >= columnCount || r >= rowCount) continue;
        Chip* cell = CellAt(c, r);
        if (cell == noCell || cell->noColour || std::sqrt(static_cast<float>(i * i + k * k)) > static_cast<float>(level))
          continue;
        const float h = std::sin(173.0f * p.x + 25.0f * t + (17.0f * (i + 3) - 51.0f)) +
                        std::sin(53.0f * p.y + 13.0f * t - (19.0f * (i + 3) - 57.0f));
        cell->wobble = {h * static_cast<float>(i), h * static_cast<float>(k)};
      }
    ringScale = std::min(ringScale + 2.0f * dt, 0.6f + 0.4f * static_cast<float>(level));
    ringAlpha = std::min(ringAlpha + 2.0f * dt, 1.0f);
  } else {
    ringScale = std::max(ringScale - 2.0f * dt, 0.0f);
    ringAlpha = std::max(ringAlpha - 2.0f * dt, 0.0f);
  }
  if (chain.empty()) return;
  // A chip that starts falling or changes its kind drops the chain.
  const int kind = CellAt(chain.front().column, chain.front().row)->kind;
  bool broken = false;
  for (const CellPos& entry : chain) {
    Chip* chip = CellAt(entry.column, entry.row);
    if (chip->falling || chip->raised || chip->kind != kind) broken = true;
    const float px = chip->position.x, py = chip->position.y;
    if (chain.size() >= 3)
      chip->wobble = {(std::sin(173.0f * px + 105.0f * t) + std::sin(53.0f * py + 83.0f * t)) * 0.75f,
                      (std::sin(173.0f * py + 97.0f * t + 2.0f) + std::sin(234.0f * px + 79.0f * t + 1.0f)) * 0.75f};
    else
      chip->wobble = {0.0f, 0.0f};
  }
  if (broken) {
    for (const CellPos& entry : chain) CellAt(entry.column, entry.row)->wobble = {0.0f, 0.0f};
    chainInProgress = false;
    chain.clear();
    return;
  }
  if (chain.size() < 2 || kind < 0 || kind >= static_cast<int>(kindBonusSlot.size())) return;
  const int s = kindBonusSlot[static_cast<size_t>(kind)];
  if (s >= 0 && s <= 3 && !bonusChipLight[static_cast<size_t>(s)].lit)
    Core::GetControllerManager().addController(new BonusChipLighter(s, this));
}

#pragma once
// The bonus panel's rules: the level's slots, their charging by removed chains, picking up
// and putting back a bonus, the tool tips, the slots under the pointer, the cells the bonus
// in hand aims at, and the feedback of a chain being built. It reads and writes the level
// run's slots and selection, the board's cells and the chain in progress.
class GameField;
struct Point;

class BonusPanel {
 public:
  explicit BonusPanel(GameField& field) : field(field) {}

  // The level's slots: one per five levels, at most four.
  void RebuildBonusSlots();
  // A chain of that kind and length was removed: charges its slot (the field's
  // AddBonusToPanel, which tests override, forwards here).
  void AddBonusToPanel(int chipKind, int chainLength);
  // A click on the panel: picks up, puts back or swaps a bonus; true when it was taken.
  bool SelectPanelBonus();
  void CancelBonus(int slot);
  void UpdateBonusTooltip(float dt);
  // The ripple and ring of the chain being built, its shaking, and the lights of its slot.
  void UpdateChainFeedback(float dt);
  // Per frame: the cells that the selected panel bonus would act on wobble or light up.
  void UpdateBonusTargets(float dt);
  // Marks the panel slots within reach of the point (screen coordinates).
  void HoverBonusSlots(const Point& p);
  // Per frame: slot hover at the pointer, the slots' and the selection's glow.
  void UpdateBonusSlots(float dt);

 private:
  GameField& field;
};

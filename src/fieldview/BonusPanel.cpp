// The bonus panel: slots, charges and their tool tips.
#include "field/GameField.h"

void GameField::LoadGamePanel() {}

void GameField::RebuildBonusSlots() { bonusSlots.clear(); }

void GameField::AddBonusToPanel(int /*chipKind*/, int /*chainLength*/) {}
bool GameField::SelectPanelBonus() { return false; }
void GameField::CancelBonus(int /*slot*/) {}
void GameField::UpdateBonusTooltip(float /*dt*/) {}
void GameField::UpdateChainFeedback(float /*dt*/) {}

// The level's wise-tip triggers, counted down while the player hesitates.
#include "field/GameField.h"
#include "gameinfo/GameInfo.h"
#include "kernel/Faerie.h"

void GameField::UpdateTimedEvents(float dt) {
  // Only quiet play counts: nothing won, a move made, no bonus in hand, no fairy, no hint
  // box, no pause, no live energy and no camera move.
  if (levelWon || !playStarted || selectedBonus >= 0) return;
  if (GetFaerie().VisibilityState() != Faerie::kHidden) return;
  if (GetGameInfo().HintState().hintOnScreen || paused) return;
  if (particleCount != 0 || cameraMoving) return;

  const int level = GetGameInfo().getLevel();
  const bool frontInGrid = energyFrontColumn >= 0 && energyFrontRow >= 0 &&
                           energyFrontColumn < FieldGeometry::kGridSlots &&
                           energyFrontRow < FieldGeometry::kGridSlots;
  const float frontValue = frontInGrid ? cellValues[energyFrontColumn][energyFrontRow] : -1.0f;
  for (TimedEvent& event : timedEvents) {
    if (!event.active || event.level != level) continue;
    if (event.mode == 1) {
      if (frontInGrid && event.low <= frontValue && frontValue < event.high) event.countdown -= dt;
    } else if (event.column == energyFrontColumn && event.row == energyFrontRow) {
      event.countdown -= dt;
    }
    if (event.countdown <= 0.0f) event.active = !tips.ShowLevelWiseTip(event);
  }
}

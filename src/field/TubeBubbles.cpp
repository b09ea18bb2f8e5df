// The test tube's bubbles: each rises at its own speed, turning and swaying, up to the
// liquid's surface at the fraction the tube shows, where it starts again at the bottom.
#include <cmath>

#include "field/GameField.h"

void GameField::ResetTubeBubbles() {
  tubeBubbles.clear();
  // Empty until the next frame is drawn.
  SettleDrawnFrame();
  tubeFraction = 0.0f;
  tubeBubbles.resize(15);
  for (TubeBubble& b : tubeBubbles) ResetTubeBubble(b);
}

void GameField::UpdateTubeBubbles(float dt) {
  tubePhase += dt * tubePhaseRate;
  const float surface = static_cast<float>(static_cast<int>(513.0f * tubeFraction) - 10);
  for (size_t i = 0; i < tubeBubbles.size(); ++i) {
    TubeBubble& b = tubeBubbles[i];
    b.y += dt * b.speed * (0.2f * std::sin(3.0f * (fieldTime + i)) + 1.0f);
    b.angle += dt * b.turnRate;
    b.phase += dt * b.swayRate;
    if (b.y > surface) ResetTubeBubble(b);
  }
}

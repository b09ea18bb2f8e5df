// The test tube's bubbles: each rises at its own speed, turning and swaying, up to the
// liquid's surface at the fraction the tube shows, where it starts again at the bottom.
#include <cmath>

#include "field/GameField.h"
#include "platform/Random.h"

void GameField::ResetTubeBubble(TubeBubble& b) {
  b.x = 0.0f;
  b.z = 0.0f;
  b.y = Random::Next() * 0.00091552f;
  b.speed = 40.0f + Random::Next() * 0.00183108f;
  b.turnRate = Random::Next() * 0.0061037f - 100.0f;
  b.size = 2 + static_cast<int>(11.999f * Random::Next() / 32767.0f);
  b.angle = 0.0f;
  b.phase = 0.0f;
  b.alpha = 0.45f + Random::Next() * 1.6755e-5f;
  b.swayRate = 0.35f + Random::Next() * 3.5066e-5f;
}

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

// The test tube's bubbles: each rises at its own speed, turning and swaying, up to the
// liquid's surface at the fraction the tube shows, where it starts again at the bottom.
#include <cmath>

#include "field/GameField.h"

void FieldLook::ResetTubeBubbles() {
  field.tubeBubbles.clear();
  // Empty until the next frame is drawn.
  field.SettleDrawnFrame();
  field.tubeFraction = 0.0f;
  field.tubeBubbles.resize(15);
  for (TubeBubble& b : field.tubeBubbles) field.ResetTubeBubble(b);
}

void FieldLook::UpdateTubeBubbles(float dt) {
  field.tubePhase += dt * field.tubePhaseRate;
  const float surface = static_cast<float>(static_cast<int>(513.0f * field.tubeFraction) - 10);
  for (size_t i = 0; i < field.tubeBubbles.size(); ++i) {
    TubeBubble& b = field.tubeBubbles[i];
    b.y += dt * b.speed * (0.2f * std::sin(3.0f * (field.fieldTime + i)) + 1.0f);
    b.angle += dt * b.turnRate;
    b.phase += dt * b.swayRate;
    if (b.y > surface) field.ResetTubeBubble(b);
  }
}

/*
 * Builds and destroys FieldArt where its owned classes are complete, re-seeds a test-tube bubble
 * from the random generator, and clears the decorations.
 */
#include "fieldview/FieldArt.h"

#include "fieldview/Fish.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LevelStatsPanel.h"
#include "fieldview/LoseLifeText.h"
#include "fieldview/Ryushka.h"
#include "platform/Random.h"

// Made and destroyed where the owned objects' classes are complete.
FieldArt::FieldArt() = default;
FieldArt::~FieldArt() = default;

void FieldArt::ResetTubeBubble(TubeBubble& b) {
  b.x = 0.0f;
  b.z = 0.0f;
  // Each field is drawn from Random::Next in turn. The size is 2 plus 11.999·Next/32767,
  // truncated, so it is 13 when Next is 32767.
  b.y = Random::Next() * 0.00091552f;
  b.speed = 40.0f + Random::Next() * 0.00183108f;
  b.turnRate = Random::Next() * 0.0061037f - 100.0f;
  b.size = 2 + static_cast<int>(11.999f * Random::Next() / 32767.0f);
  b.angle = 0.0f;
  b.phase = 0.0f;
  b.alpha = 0.45f + Random::Next() * 1.6755e-5f;
  b.swayRate = 0.35f + Random::Next() * 3.5066e-5f;
}

void FieldArt::ClearRyushki() {
  // Textures are released before the unique_ptrs destroy the decorations.
  for (auto& ryushka : ryushki) ryushka->ReleaseTextures();
  ryushki.clear();
}

/*
 * Computes the derived values of the book menu's records. These are an icon's atlas cell, and a
 * light mote's random start, its wandering place and its pulsing opacity at its clock.
 */
#include "books/BookRecords.h"

#include <cmath>

#include "platform/Random.h"

TextureRegion IconButton::RegionOf(int texId) {
  TextureRegion r;
  // For example, texId 5 gives column 1 and row 1, so u runs 0.25..0.5 and v runs 0.5..0.75.
  r.uLeft = static_cast<float>(texId % 4) * 0.25f;
  r.uRight = r.uLeft + 0.25f;
  r.vBottom = 1.0f - static_cast<float>(texId / 4 + 1) * 0.25f;
  r.vTop = r.vBottom + 0.25f;
  return r;
}

LightMote LightMote::Random() {
  constexpr float kTwoPi = 6.2831853f;
  LightMote m;
  const float angle = Random::Range(0.0f, kTwoPi);
  const float radius = Random::Range(96.0f, 165.0f);
  // The home lies on a ring 96..165 units from (400, 300).
  m.homeX = std::cos(angle) * radius + 400.0f;
  m.homeY = std::sin(angle) * radius + 300.0f;
  m.a = Random::Range(0.0f, 1.0f);
  m.b = Random::Range(0.0f, 1.0f);
  m.fx = Random::Range(0.5f, 3.0f);
  m.fy = Random::Range(0.5f, 3.0f);
  m.t = Random::Range(0.0f, 10.0f);
  m.speed = Random::Range(1.0f, 3.0f);
  return m;
}

float LightMote::X() const {
  // a scales the whole wander in x; Y adds the sin(t) term scaled by b instead.
  return (std::sin(fx * t) - std::cos(fy * t) + std::sin(t)) * a + homeX;
}

float LightMote::Y() const {
  return (std::sin(fy * t) - std::cos(fx * t)) * a + std::sin(t) * b + homeY;
}

int LightMote::Opacity() const {
  // The sine plus 1 lies in 0..2, so the opacity spans 0..25.
  return static_cast<int>((std::sin((fx + fy) * t / 4.0f) + 1.0f) * 12.5f);
}

#pragma once
#include <vector>

#include "bonuslevel/Card.h"
#include "kernel/Point.h"

class Texture2D;

// A glowing spark over a found difference. Kept raw (44 bytes, this field order) because a
// saved bonus level stores the list as it is.
struct Spark {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float targetX = 0.0f, targetY = 0.0f;
  float zero = 0.0f;  // always 0
  float vx = 0.0f, vy = 0.0f;
  float phase = 0.0f;
  float time = 0.0f;  // seconds since the spark was made
  float alpha = 0.0f;
};
static_assert(sizeof(Spark) == 44, "a spark is saved as 44 raw bytes");

// Seconds a spark lives.
constexpr float kSparkLife = 3.0f;

// Adds sparks over the pixels of the difference placed at the copy corner (about one pixel
// in 150 of its opaque part, or one at its middle when none wins the draw), all pulled
// towards a point near their mean; answers the mean, truncated.
Point SpawnSparks(const Difference& difference, Point corner, std::vector<Spark>& sparks);
// Moves the sparks, fades them in and out and removes those older than their life.
void UpdateSparks(std::vector<Spark>& sparks, float dt);
// Draws the sparks additively with the dot picture, shifted by offset; clock wobbles their
// sizes.
void DrawSparks(const std::vector<Spark>& sparks, Texture2D& dot, float clock, Point offset);

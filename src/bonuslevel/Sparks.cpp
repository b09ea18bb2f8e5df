/*
 * Spawns, moves and draws the glowing sparks that mark a found difference. SpawnSparks appends a
 * batch to the caller's list and pulls every new spark towards one shared target near the batch's
 * mean. UpdateSparks then advances each spark once a frame and removes it after kSparkLife
 * seconds. DrawSparks only reads the list, so it may run any number of times between updates.
 */
#include "bonuslevel/Sparks.h"

#include <cmath>

#include "kernel/Interpolation.h"
#include "kernel/Vec3.h"
#include "platform/Random.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// Scales a Random::Next value into 0..1, as the comment on RandomBelow describes.
constexpr float kInverseRandMax = 1.0f / 32767.0f;
constexpr float kPi = 3.14159265f;

// int(rand() x (1 / 32767) x limit) in single precision: 0 .. limit truncated.
int RandomBelow(float limit) {
  // With a limit of 4.999 the truncated result is 0..4, so the jitter below spans -2..+2 pixels.
  return static_cast<int>(static_cast<float>(Random::Next()) * kInverseRandMax * limit);
}

}  // namespace

Point SpawnSparks(const Difference& difference, Point corner, std::vector<Spark>& sparks) {
  const size_t first = sparks.size();
  float sumX = 0.0f, sumY = 0.0f;
  // left and bottom are the difference's lower-left pixel in screen space; x and y count from
  // there.
  const int left = corner.x + difference.x, bottom = corner.y + difference.y;
  for (int x = 0; x < difference.width; ++x)
    for (int y = 0; y < difference.height; ++y) {
      // The random draw runs before HitTest, so most pixels are rejected without a hit test.
      if (RandomBelow(149.999f) != 0) continue;
      if (!HitTest(difference, corner, left + x, bottom + y, 1)) continue;
      Spark spark;
      // The spark lands within 2 pixels of the hit pixel on each axis. The sums use these jittered
      // places, so the mean is taken over the actual spark positions.
      spark.x = static_cast<float>(left + x - 2 + RandomBelow(4.999f));
      spark.y = static_cast<float>(bottom + y - 2 + RandomBelow(4.999f));
      sumX += spark.x;
      sumY += spark.y;
      sparks.push_back(spark);
    }
  // Compares against the size on entry, so sparks already in the list never count. This also
  // guarantees count is at least 1 before the division below. For example, width 5 and height 3 at
  // left 10, bottom 20 give a single spark at (12, 21).
  if (sparks.size() == first) {
    // Too small for any pixel to win the draw: one spark at the middle.
    Spark spark;
    spark.x = static_cast<float>(left + difference.width / 2);
    spark.y = static_cast<float>(bottom + difference.height / 2);
    sumX = spark.x, sumY = spark.y;
    sparks.push_back(spark);
  }
  const float count = static_cast<float>(sparks.size() - first);
  const float meanX = sumX / count, meanY = sumY / count;
  // Only the new batch is aimed. Each spark gets its own target within ±8 of the mean, so the
  // batch gathers into a loose cluster rather than a single point.
  for (size_t i = first; i < sparks.size(); ++i) {
    sparks[i].targetX = meanX + RandomFloat(-8.0f, 8.0f);
    sparks[i].targetY = meanY + RandomFloat(-8.0f, 8.0f);
    sparks[i].zero = 0.0f;
  }
  // The truncation goes toward zero, so a mean of 12.9 answers 12.
  return Point(static_cast<int>(meanX), static_cast<int>(meanY));
}

void UpdateSparks(std::vector<Spark>& sparks, float dt) {
  for (size_t i = 0; i < sparks.size();) {
    Spark& s = sparks[i];
    // The position moves with the velocity from the previous step, and only afterwards does the
    // spring change it. Both terms scale with time, so a new spark barely moves.
    s.x += dt * s.time * s.vx;
    s.y += dt * s.time * s.vy;
    // A spring towards the target that stiffens as the spark ages.
    s.vx += (s.targetX - s.x) * s.time * dt;
    s.vy += (s.targetY - s.y) * s.time * dt;
    // phase grows at rate time, so it reaches 1 at about 1.41 s. Alpha climbs 1 per second until
    // then, then falls 1 per second to 0 at about 2.41 s, before the 3 s removal.
    if (s.phase < 1.0f)
      s.alpha = std::min(1.0f, s.alpha + dt);
    else
      s.alpha = std::max(0.0f, s.alpha - dt);
    s.phase += dt * s.time;
    s.time += dt;
    // On erase i stays put, so the spark that slid into slot i is updated in the same pass. The
    // erase keeps the list in order.
    if (s.time > kSparkLife)
      sparks.erase(sparks.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void DrawSparks(const std::vector<Spark>& sparks, Texture2D& dot, float clock, Point offset) {
  RenderDevice& device = GetRenderDevice();
  dot.Bind();
  device.SetBlendMode(2);
  const int w = dot.imageWidth, h = dot.imageHeight;
  // The index n feeds the wobble, so neighbouring sparks pulse out of step.
  for (size_t i = 0; i < sparks.size(); ++i) {
    const Spark& s = sparks[i];
    const float n = static_cast<float>(i);
    device.PushMatrix();
    device.Translate(Vec3(s.x + offset.x, s.y + offset.y, s.z));
    // Each sine lies in -1..1, so the scale stays within 0.25..0.65 of the dot's size.
    device.Scale(0.45f + 0.2f * std::sin((3.0f * clock - 5.0f * n) * 61.0f + 3.0f) *
                             std::sin((n + clock) * 87.0f));
    // Brightness eases from 0 to 128 as alpha goes from 0 to 1; for example, alpha 0.5 gives about
    // 90.
    device.SetColor(Color(static_cast<int>(std::sin(s.alpha * kPi / 2) * 128.0f)));
    // The rectangle is centred on the translated origin, so scaling shrinks it in place.
    device.DrawRect(-(w / 2), -(h / 2), w, h);
    device.PopMatrix();
  }
  // Blend mode and colour are reset once after the loop, so later draws are not additive or
  // dimmed.
  device.SetBlendMode(0);
  device.SetWhite();
}

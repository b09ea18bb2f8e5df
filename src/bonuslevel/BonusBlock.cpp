#include "bonuslevel/BonusBlock.h"

#include <algorithm>
#include <cmath>

#include "bonuslevel/FlameFlight.h"
#include "kernel/ByteReader.h"
#include "kernel/ByteWriter.h"

namespace {

// The view the level plays in: every point of a block lies on it.
constexpr int kViewWidth = 800, kViewHeight = 600;
// Spark positions (view pixels) and speeds (pixels a second) stay within this.
constexpr float kSparkRoom = 10000.0f;
// A spark's phase grows by its age each second: it cannot pass this in its life.
constexpr float kSparkMaxPhase = kSparkLife * kSparkLife;
// The flame speed grows from its start by half a unit a second of a flight of under two.
constexpr float kFlameMaxSpeed = 2.0f;

void WriteSpark(ByteWriter& out, const Spark& s) {
  for (float value : {s.x, s.y, s.z, s.targetX, s.targetY, s.zero, s.vx, s.vy, s.phase, s.time,
                      s.alpha})
    out.Float(value);
}

// A float of the block held to [lo, hi]; only a value that is no number fails.
bool ReadBounded(ByteReader& in, float lo, float hi, float& out) {
  float value = 0.0f;
  if (!in.Float(value) || !std::isfinite(value)) return false;
  out = std::clamp(value, lo, hi);
  return true;
}

bool ReadSpark(ByteReader& in, Spark& s) {
  const struct {
    float* value;
    float lo, hi;
  } fields[] = {
      {&s.x, -kSparkRoom, kSparkRoom},      {&s.y, -kSparkRoom, kSparkRoom},
      {&s.z, -1.0f, 1.0f},                  {&s.targetX, -kSparkRoom, kSparkRoom},
      {&s.targetY, -kSparkRoom, kSparkRoom}, {&s.zero, 0.0f, 0.0f},
      {&s.vx, -kSparkRoom, kSparkRoom},     {&s.vy, -kSparkRoom, kSparkRoom},
      {&s.phase, 0.0f, kSparkMaxPhase},     {&s.time, 0.0f, kSparkLife},
      {&s.alpha, 0.0f, 1.0f},
  };
  for (const auto& field : fields)
    if (!ReadBounded(in, field.lo, field.hi, *field.value)) return false;
  return true;
}

// A point of the view.
bool ReadViewPoint(ByteReader& in, Point& p) {
  int32_t x = 0, y = 0;
  if (!in.Int(x) || !in.Int(y)) return false;
  p = Point(std::clamp(x, 0, kViewWidth), std::clamp(y, 0, kViewHeight));
  return true;
}

bool ReadFlame(ByteReader& in, BonusFlameRecord& f) {
  return ReadBounded(in, FlameFlightController::kStartPhase, FlameFlightController::kArrivalPhase,
                     f.phase) &&
         ReadBounded(in, FlameFlightController::kStartSpeed, kFlameMaxSpeed, f.speed) &&
         ReadViewPoint(in, f.start1) && ReadViewPoint(in, f.start2) && ReadViewPoint(in, f.target);
}

// Every find launches one flame pair, which either flies or has arrived; a card whose pairs
// have all arrived was completed and left behind. A block that says otherwise can never be
// completed.
std::string Contradiction(const BonusBlock& b) {
  const auto finds = std::count_if(b.differences.begin(), b.differences.end(),
                                   [](const BonusDifferenceRecord& d) { return d.found; });
  if (b.flightsLaunched != finds)
    return std::to_string(b.flightsLaunched) + " flame pairs launched for " +
           std::to_string(finds) + " finds";
  if (b.flightsArrived + static_cast<int32_t>(b.flames.size()) != b.flightsLaunched)
    return std::to_string(b.flightsArrived) + " arrived and " + std::to_string(b.flames.size()) +
           " flying of " + std::to_string(b.flightsLaunched) + " flame pairs";
  if (b.flightsArrived == static_cast<int32_t>(b.differences.size()))
    return "the card is complete already";
  return "";
}

}  // namespace

std::string BonusBlock::Encode() const {
  ByteWriter out;
  out.Int(kTag);
  out.Int(card);
  out.Int(flightsLaunched);
  out.Int(flightsArrived);
  out.Float(newestMarkFade);
  out.Float(veil);
  out.Byte(drawGuard ? 1 : 0);
  out.Float(plateAlpha);
  out.Int(static_cast<int32_t>(sparks.size()));
  for (const Spark& spark : sparks) WriteSpark(out, spark);
  for (const BonusDifferenceRecord& d : differences) {
    out.Byte(d.found ? 1 : 0);
    out.Float(d.fadeTimer);
  }
  out.Int(static_cast<int32_t>(flames.size()));
  for (const BonusFlameRecord& f : flames) {
    out.Float(f.phase);
    out.Float(f.speed);
    for (const Point& p : {f.start1, f.start2, f.target}) {
      out.Int(p.x);
      out.Int(p.y);
    }
  }
  return out.Data();
}

bool DecodeBonusBlock(const std::string& bytes, int cardCount,
                      const std::function<BonusCardLimits(int card)>& limits, BonusBlock& block,
                      std::string& error) {
  ByteReader in(bytes);
  BonusBlock b;
  int32_t tag = 0;
  if (!in.Int(tag) || tag != BonusBlock::kTag) {
    error = "not a bonus level's block (tag)";
    return false;
  }
  if (!in.Int(b.card) || b.card < 0 || b.card >= cardCount) {
    error = "no card " + std::to_string(b.card) + " in the card list";
    return false;
  }
  const BonusCardLimits card = limits(b.card);
  uint8_t guard = 0;
  int32_t sparkCount = 0;
  if (!in.Int(b.flightsLaunched) || !in.Int(b.flightsArrived) ||
      !ReadBounded(in, 0.0f, 1.0f, b.newestMarkFade) || !ReadBounded(in, 0.0f, 1.0f, b.veil) ||
      !in.Byte(guard) || !ReadBounded(in, 0.0f, 1.0f, b.plateAlpha) || !in.Int(sparkCount)) {
    error = "the block ends early";
    return false;
  }
  // Every find launches one pair and counts on its arrival.
  if (b.flightsLaunched < 0 || b.flightsLaunched > card.differences || b.flightsArrived < 0 ||
      b.flightsArrived > b.flightsLaunched) {
    error = "found counts beyond the card's differences";
    return false;
  }
  if (sparkCount < 0 || sparkCount > card.maxSparks) {
    error = "spark count " + std::to_string(sparkCount) + " beyond the card's patches";
    return false;
  }
  // The length is known once the spark count is: no record is read from a wrong block.
  const size_t expected = BonusBlock::kFixedBytes + BonusBlock::kSparkBytes * size_t(sparkCount) +
                          BonusBlock::kDifferenceBytes * size_t(card.differences);
  if (bytes.size() < expected) {
    error = "the block ends early";
    return false;
  }
  b.drawGuard = guard != 0;
  b.sparks.resize(size_t(sparkCount));
  for (Spark& spark : b.sparks) {
    if (!ReadSpark(in, spark)) {
      error = "a spark is no number";
      return false;
    }
  }
  b.differences.resize(size_t(card.differences));
  for (BonusDifferenceRecord& d : b.differences) {
    uint8_t found = 0;
    // The timer runs from 1 down to just below 0 once the difference is found.
    if (!in.Byte(found) || found > 1 || !ReadBounded(in, -1.0f, 1.0f, d.fadeTimer)) {
      error = "a difference's record is broken";
      return false;
    }
    d.found = found != 0;
  }
  int32_t flameCount = 0;
  if (!in.Int(flameCount) || flameCount < 0 || flameCount > card.differences) {
    error = "flame count " + std::to_string(flameCount) + " beyond the card's differences";
    return false;
  }
  if (in.Remaining() != BonusBlock::kFlameBytes * size_t(flameCount)) {
    error = in.Remaining() < BonusBlock::kFlameBytes * size_t(flameCount)
                ? "the block ends early"
                : "bytes after the block's end";
    return false;
  }
  b.flames.resize(size_t(flameCount));
  for (BonusFlameRecord& f : b.flames) {
    if (!ReadFlame(in, f)) {
      error = "a flame's record is broken";
      return false;
    }
  }
  error = Contradiction(b);
  if (!error.empty()) return false;
  block = std::move(b);
  return true;
}

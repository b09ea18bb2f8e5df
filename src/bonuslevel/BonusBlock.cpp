#include "bonuslevel/BonusBlock.h"

#include <cmath>

#include "kernel/ByteReader.h"
#include "kernel/ByteWriter.h"

namespace {

void WriteSpark(ByteWriter& out, const Spark& s) {
  for (float value : {s.x, s.y, s.z, s.targetX, s.targetY, s.zero, s.vx, s.vy, s.phase, s.time,
                      s.alpha})
    out.Float(value);
}

bool ReadSpark(ByteReader& in, Spark& s) {
  for (float* value : {&s.x, &s.y, &s.z, &s.targetX, &s.targetY, &s.zero, &s.vx, &s.vy,
                       &s.phase, &s.time, &s.alpha})
    if (!in.Float(*value) || !std::isfinite(*value)) return false;
  return true;
}

bool ReadPoint(ByteReader& in, Point& p) {
  int32_t x = 0, y = 0;
  if (!in.Int(x) || !in.Int(y)) return false;
  p = Point(x, y);
  return true;
}

bool FiniteFloat(ByteReader& in, float& out) { return in.Float(out) && std::isfinite(out); }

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
      !FiniteFloat(in, b.newestMarkFade) || !FiniteFloat(in, b.veil) || !in.Byte(guard) ||
      !FiniteFloat(in, b.plateAlpha) || !in.Int(sparkCount)) {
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
    if (!in.Byte(found) || found > 1 || !FiniteFloat(in, d.fadeTimer)) {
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
    if (!FiniteFloat(in, f.phase) || !FiniteFloat(in, f.speed) || !ReadPoint(in, f.start1) ||
        !ReadPoint(in, f.start2) || !ReadPoint(in, f.target)) {
      error = "a flame's record is broken";
      return false;
    }
  }
  block = std::move(b);
  return true;
}

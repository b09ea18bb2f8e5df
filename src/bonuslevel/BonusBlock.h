#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bonuslevel/Sparks.h"
#include "kernel/Point.h"

// A flame pair in flight as the saved block keeps it.
struct BonusFlameRecord {
  float phase = 0.0f;
  float speed = 0.0f;
  Point start1, start2, target;
};

// The found state of one difference of the card.
struct BonusDifferenceRecord {
  bool found = false;
  float fadeTimer = 1.0f;
};

// The saved state of a bonus level on one card: the whole saved-game file, little-endian,
// field by field: tag, card, flights launched, flights arrived, newest-mark fade, veil,
// draw guard (one byte), plate alpha, the sparks (counted, eleven floats each), one found
// byte and fade timer per difference of the card (not counted), the flames (counted,
// two floats and six ints each). 37 + 44 S + 5 D + 32 F bytes.
struct BonusBlock {
  static constexpr int32_t kTag = 0x7DAE;
  static constexpr size_t kFixedBytes = 37;
  static constexpr size_t kSparkBytes = 44;
  static constexpr size_t kDifferenceBytes = 5;
  static constexpr size_t kFlameBytes = 32;

  int32_t card = 0;
  int32_t flightsLaunched = 0;
  int32_t flightsArrived = 0;
  float newestMarkFade = 0.0f;
  float veil = 0.0f;
  bool drawGuard = true;
  float plateAlpha = 0.0f;
  std::vector<Spark> sparks;
  std::vector<BonusDifferenceRecord> differences;
  std::vector<BonusFlameRecord> flames;

  std::string Encode() const;
};

// What a card allows in a block written for it.
struct BonusCardLimits {
  int differences = 0;  // D
  int maxSparks = 0;    // the opaque pixel count of its patches at most
};

// Reads a block for a card list of cardCount cards; limits gives a card's numbers. Nothing
// of the block is trusted: a wrong tag, a card outside the list, counts beyond the card's
// limits, counts that contradict each other (flame pairs launched, arrived and flying against
// the finds, or a card complete already), numbers that are no numbers, a short block or bytes
// after its end all make it fail with the reason in error. Every number is held to the range
// the level uses.
bool DecodeBonusBlock(const std::string& bytes, int cardCount,
                      const std::function<BonusCardLimits(int card)>& limits, BonusBlock& block,
                      std::string& error);

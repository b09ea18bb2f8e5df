// The bonus level's saved block as bytes: its exact layout and length, and every kind of
// block that must be refused before anything of it is used.
#include <gtest/gtest.h>

#include <string>

#include "bonuslevel/BonusBlock.h"
#include "kernel/ByteWriter.h"

namespace {

// Card 1 of a list of three has D = 2 differences and room for 40 sparks.
BonusCardLimits Limits(int card) {
  BonusCardLimits limits;
  if (card == 1) {
    limits.differences = 2;
    limits.maxSparks = 40;
  }
  return limits;
}

BonusBlock Sample() {
  BonusBlock block;
  block.card = 1;
  block.flightsLaunched = 2;
  block.flightsArrived = 1;
  block.newestMarkFade = 0.5f;
  block.veil = 0.25f;
  block.drawGuard = true;
  block.plateAlpha = 1.0f;
  Spark spark;
  spark.x = 10.0f;
  spark.alpha = 0.75f;
  block.sparks = {spark, spark, spark};
  // Both found: one pair has arrived, the other flies.
  block.differences = {{true, 0.5f}, {true, 0.75f}};
  block.flames = {{-0.5f, 0.25f, Point(480, 130), Point(106, 130), Point(400, 112)}};
  return block;
}

bool Decode(const std::string& bytes, BonusBlock& out, std::string& error) {
  return DecodeBonusBlock(bytes, 3, &Limits, out, error);
}

TEST(BonusBlock, IsWrittenFieldByFieldLittleEndianAndReadBackAlike) {
  const std::string bytes = Sample().Encode();
  ASSERT_EQ(37u + 44u * 3 + 5u * 2 + 32u * 1, bytes.size());
  // The head before the sparks: tag, card, launched, arrived, fade 0.5, veil 0.25, guard,
  // plate 1.0, spark count.
  const unsigned char head[33] = {0xAE, 0x7D, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0,
                                  0, 0, 0x3F, 0, 0, 0x80, 0x3E, 1, 0, 0, 0x80, 0x3F, 3, 0, 0, 0};
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(head), 33), bytes.substr(0, 33));
  // The first difference's record after the sparks: found, then its timer 0.5.
  const size_t differences = 33 + 44 * 3;
  EXPECT_EQ(std::string("\x01\x00\x00\x00\x3F", 5), bytes.substr(differences, 5));

  BonusBlock read;
  std::string error;
  ASSERT_TRUE(Decode(bytes, read, error)) << error;
  EXPECT_EQ(1, read.card);
  EXPECT_EQ(2, read.flightsLaunched);
  EXPECT_EQ(1, read.flightsArrived);
  EXPECT_FLOAT_EQ(0.25f, read.veil);
  ASSERT_EQ(3u, read.sparks.size());
  EXPECT_FLOAT_EQ(0.75f, read.sparks[2].alpha);
  ASSERT_EQ(2u, read.differences.size());
  EXPECT_TRUE(read.differences[1].found);
  EXPECT_FLOAT_EQ(0.75f, read.differences[1].fadeTimer);
  ASSERT_EQ(1u, read.flames.size());
  EXPECT_FLOAT_EQ(-0.5f, read.flames[0].phase);
  EXPECT_EQ(106, read.flames[0].start2.x);
  EXPECT_EQ(112, read.flames[0].target.y);
}

// A bad block is refused whole: the output keeps what it held.
TEST(BonusBlock, BadBlocksAreRefusedWithAReason) {
  const std::string good = Sample().Encode();
  const auto with = [&good](size_t at, const std::string& bytes) {
    std::string changed = good;
    changed.replace(at, bytes.size(), bytes);
    return changed;
  };
  const auto int32 = [](int32_t value) {
    ByteWriter w;
    w.Int(value);
    return w.Data();
  };
  // A match-3 save begins with another tag and runs to another length.
  std::string match3 = int32(0x12345) + std::string(400, '\x01');
  const size_t flameCount = good.size() - 32 - 4;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"wrong tag", with(0, int32(0x7DAF))},
      {"card beyond the list", with(4, int32(3))},
      {"negative card", with(4, int32(-1))},
      {"truncated in the head", good.substr(0, 20)},
      {"truncated in the sparks", good.substr(0, 33 + 50)},
      {"truncated in the differences", good.substr(0, 33 + 44 * 3 + 3)},
      {"truncated in the flames", good.substr(0, good.size() - 1)},
      {"absurd spark count", with(29, int32(1 << 30))},
      {"sparks beyond the patches", with(29, int32(41))},
      {"absurd flame count", with(flameCount, int32(1 << 30))},
      {"flames beyond the differences", with(flameCount, int32(3))},
      {"finds beyond the differences", with(8, int32(3))},
      {"arrivals beyond the launches", with(12, int32(3))},
      {"extra bytes", good + "x"},
      {"a found flag that is no flag", with(33 + 44 * 3, "\x07")},
      {"match-3 save", match3},
  };
  for (const auto& c : cases) {
    BonusBlock out = Sample();
    out.card = 2;
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(2, out.card) << c.what;
  }
}

// Counts that no play can leave behind: such a block could never be completed.
TEST(BonusBlock, BlocksWhoseCountsContradictEachOtherAreRefused) {
  const struct {
    const char* what;
    void (*change)(BonusBlock&);
  } cases[] = {
      {"every mark lit and nothing found (a presentation's finds)",
       [](BonusBlock& b) {
         b.flightsArrived = 2;
         b.flames.clear();
         b.differences = {{false, 1.0f}, {false, 1.0f}};
       }},
      {"more arrivals than finds",
       [](BonusBlock& b) {
         b.flightsArrived = 1;
         b.flightsLaunched = 1;
         b.flames.clear();
         b.differences = {{false, 1.0f}, {false, 1.0f}};
       }},
      {"finds that launched no flames",
       [](BonusBlock& b) {
         b.flightsLaunched = 1;
         b.flames.clear();
       }},
      {"a launched pair neither flying nor arrived", [](BonusBlock& b) { b.flames.clear(); }},
      {"more pairs flying than launched", [](BonusBlock& b) { b.flames.push_back(b.flames[0]); }},
      {"the card complete already",
       [](BonusBlock& b) {
         b.flightsArrived = 2;
         b.flames.clear();
       }},
  };
  for (const auto& c : cases) {
    BonusBlock block = Sample();
    c.change(block);
    BonusBlock out;
    std::string error;
    EXPECT_FALSE(Decode(block.Encode(), out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// Finite numbers far outside what the level uses are held to its ranges as they are read.
TEST(BonusBlock, EveryNumberIsHeldToTheRangeTheLevelUses) {
  BonusBlock block = Sample();
  block.newestMarkFade = -1e30f;
  block.veil = 1e30f;
  block.plateAlpha = -3.0f;
  Spark& spark = block.sparks[0];
  spark.x = 1e30f;
  spark.y = -1e30f;
  spark.z = 5.0f;
  spark.targetX = -1e30f;
  spark.zero = 7.0f;
  spark.vx = 1e30f;
  spark.phase = -1.0f;
  spark.time = 1e9f;
  spark.alpha = 1e30f;
  block.differences[0].fadeTimer = -1e30f;
  block.differences[1].fadeTimer = 1e30f;
  BonusFlameRecord& flame = block.flames[0];
  flame.phase = -1e30f;
  flame.speed = 1e30f;
  flame.start1 = Point(-100000, 2000000000);
  flame.target = Point(900, -5);

  BonusBlock read;
  std::string error;
  ASSERT_TRUE(Decode(block.Encode(), read, error)) << error;
  EXPECT_FLOAT_EQ(0.0f, read.newestMarkFade);
  EXPECT_FLOAT_EQ(1.0f, read.veil);
  EXPECT_FLOAT_EQ(0.0f, read.plateAlpha);
  const Spark& s = read.sparks[0];
  EXPECT_FLOAT_EQ(10000.0f, s.x);
  EXPECT_FLOAT_EQ(-10000.0f, s.y);
  EXPECT_FLOAT_EQ(1.0f, s.z);
  EXPECT_FLOAT_EQ(-10000.0f, s.targetX);
  EXPECT_FLOAT_EQ(0.0f, s.zero);
  EXPECT_FLOAT_EQ(10000.0f, s.vx);
  EXPECT_FLOAT_EQ(0.0f, s.phase);
  EXPECT_FLOAT_EQ(kSparkLife, s.time);
  EXPECT_FLOAT_EQ(1.0f, s.alpha);
  EXPECT_FLOAT_EQ(-1.0f, read.differences[0].fadeTimer);
  EXPECT_FLOAT_EQ(1.0f, read.differences[1].fadeTimer);
  const BonusFlameRecord& f = read.flames[0];
  EXPECT_FLOAT_EQ(-1.25f, f.phase);
  EXPECT_FLOAT_EQ(2.0f, f.speed);
  EXPECT_EQ(Point(0, 600), f.start1);
  EXPECT_EQ(Point(800, 0), f.target);
  // Numbers within the ranges come through as written.
  EXPECT_EQ(Point(106, 130), f.start2);
  EXPECT_FLOAT_EQ(10.0f, read.sparks[1].x);
}

}  // namespace

// Flame pairs flying from a found difference to its mark: their timing, their paths, the one
// arrival they report, and an owner that goes away or lacks the effect.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bonuslevel/FlameFlight.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"

namespace {

// Records the effects it is asked for and the arrivals.
class StubOwner : public FlameOwner {
 public:
  ParticleEffect* StartOwnerEffect(const std::string& name, float x, float y) override {
    started.push_back({name, clock});
    if (!haveEffects) return nullptr;
    effects.emplace_back();
    effects.back().name = name;
    effects.back().x = x, effects.back().y = y;
    return &effects.back();
  }
  void FlamePairArrived(int serial) override { arrivals.push_back({serial, clock}); }

  bool haveEffects = true;
  float clock = 0.0f;
  std::deque<ParticleEffect> effects;
  std::vector<std::pair<std::string, float>> started;
  std::vector<std::pair<int, float>> arrivals;
};

constexpr float kStep = 1.0f / 60.0f;

// Runs the controller as the controller manager does until it finishes (or 5 s pass).
void Fly(FlameFlightController& flame, StubOwner* owner, float& clock) {
  while (clock < 5.0f) {
    flame.Update(kStep);
    clock += kStep;
    if (owner) owner->clock = clock;
    if (flame.IsFinished()) return;
  }
}

class FlameFlight : public ::testing::Test {
 protected:
  void SetUp() override { Random::Seed(31); }
  StubOwner owner;
};

TEST_F(FlameFlight, FlamesShowAfterAPauseFlyToTheMarkAndArriveOnce) {
  FlameFlightController flame(owner.GetFlameHandle(), 3, Point(500, 200), Point(126, 200),
                              Point(400, 148));
  EXPECT_EQ(std::string("BonusLevelFlame"), flame.getName());
  EXPECT_FLOAT_EQ(-1.25f, flame.Phase());
  float clock = 0.0f;
  Fly(flame, &owner, clock);
  ASSERT_EQ(3u, owner.started.size());
  // Two flames at phase -0.2 (1.05 s), at their starts.
  EXPECT_EQ("BonusDiffFlame", owner.started[0].first);
  EXPECT_EQ("BonusDiffFlame", owner.started[1].first);
  EXPECT_NEAR(1.05f, owner.started[0].second, kStep * 1.01f);
  EXPECT_EQ(3, owner.arrivals.at(0).first);
  // 1.25 s of waiting, then about 1.56 s of accelerating flight.
  EXPECT_NEAR(2.81f, owner.arrivals[0].second, 0.05f);
  EXPECT_EQ("BonusDiffFlameFinish", owner.started[2].first);
  EXPECT_FLOAT_EQ(400.0f, owner.effects[2].x);
  EXPECT_FLOAT_EQ(148.0f, owner.effects[2].y);
  // Both flames ended at the mark, having set out from their copies.
  EXPECT_NEAR(400.0f, owner.effects[0].x, 3.0f);
  EXPECT_NEAR(148.0f, owner.effects[1].y, 3.0f);
  // Asked again, it stays finished without a second arrival.
  EXPECT_TRUE(flame.IsFinished());
  EXPECT_EQ(1u, owner.arrivals.size());
}

TEST_F(FlameFlight, MissingFlameEffectsStillArrive) {
  owner.haveEffects = false;
  FlameFlightController flame(owner.GetFlameHandle(), 1, Point(0, 0), Point(10, 0), Point(5, 5));
  float clock = 0.0f;
  Fly(flame, &owner, clock);
  EXPECT_EQ(1u, owner.arrivals.size());
}

TEST_F(FlameFlight, FlamesOfAnOwnerThatWentAwayDoNothing) {
  auto gone = std::make_unique<StubOwner>();
  FlameFlightController flame(gone->GetFlameHandle(), 1, Point(0, 0), Point(10, 0), Point(5, 5));
  for (int i = 0; i < 70; ++i) flame.Update(kStep);  // the flames exist now
  ASSERT_EQ(2u, gone->effects.size());
  gone.reset();
  float clock = 0.0f;
  Fly(flame, nullptr, clock);
  EXPECT_TRUE(flame.IsFinished());
}

}  // namespace

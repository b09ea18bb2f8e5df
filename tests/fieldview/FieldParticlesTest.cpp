// The particle pool's ring, the grid reset, the test tube's bubbles, the removal counters
// and the timed events' rearming.
#include "field/FieldTestSupport.h"

namespace {

using field_test::FieldTest;

TEST_F(FieldTest, TheRingHandsOutSlotsInOrderAndReusesAFreedOneLast) {
  GameField& field = MakeField();
  field.ResetParticles();
  for (int i = 0; i < FieldGeometry::kParticleCount; ++i) {
    FieldParticle* p = field.energyFlow.SpawnParticle(i % 100, i / 100);
    // Slots are handed out in index order from 0.
    ASSERT_EQ(i, p->slot);
  }
  // Once every slot has been handed out, the cursor has wrapped back to 0.
  EXPECT_EQ(0, field.particleCursor);
  EXPECT_EQ(FieldGeometry::kParticleCount, field.particleCount);
  const FieldParticle& p = field.particles[123];
  // Particle 123 was spawned at 123 % 100 = 23 and 123 / 100 = 1.
  EXPECT_EQ(23, p.subColumn);
  EXPECT_EQ(1, p.subRow);
  EXPECT_TRUE(p.active);
  // The grid is addressed one higher in each direction than the sub-cell, so (23, 1) is found at
  // (24, 2).
  EXPECT_EQ(123, field.particleGrid.ParticleIndex(24, 2));
  EXPECT_GE(p.rate, 0.5f);
  EXPECT_LE(p.rate, 2.3f);
  EXPECT_EQ(p.rate, p.baseRate);
  // x is 4.4 times the sub-column, or one less than that.
  EXPECT_TRUE(p.x == 4.4f * 23 || p.x == 4.4f * 23 - 1.0f);
  EXPECT_GE(field.particleMaxX, 4.4f * 99 - 1.0f);

  // With every slot taken, SpawnEnergy queues the request in pendingParticles along with its
  // energy.
  field.energyFlow.SpawnEnergy(150, 150, 9.0f);  // the 4001st waits
  ASSERT_EQ(1u, field.pendingParticles.size());
  EXPECT_FLOAT_EQ(9.0f, field.pendingParticles[0].energy);

  field.FreeParticle(field.particles[17]);
  // A freed slot goes to the front of particleOrder, and the next spawn gets it back.
  EXPECT_EQ(17, field.particleOrder[0]);
  EXPECT_FALSE(field.particles[17].active);
  EXPECT_EQ(17, field.energyFlow.SpawnParticle(5, 5)->slot);
}

TEST_F(FieldTest, ResettingTheCellGridKeepsBlockedSlots) {
  GameField& field = FieldWithLevel({"e0", "00"});
  // This particle occupies grid slot (13, 4), one higher than its sub-cell in each direction.
  field.energyFlow.SpawnParticle(12, 3);
  field.particleGrid.SetBlocked(15, 15);
  // After the reset, the chips and particles are gone and the particle's grid slot is free again,
  // but slots marked as blocked stay blocked.
  field.energyFlow.ResetCellGrid();
  EXPECT_TRUE(field.chips.empty());
  EXPECT_EQ(field.noCell, field.CellAt(1, 0));
  EXPECT_EQ(0, field.particleCount);
  EXPECT_TRUE(field.particleGrid.IsFree(13, 4));
  EXPECT_TRUE(field.particleGrid.IsBlocked(15, 15));
  EXPECT_TRUE(field.particleGrid.IsBlocked(1, 1));  // the sentinel's own slot
}

TEST_F(FieldTest, BubblesOfAnEmptyTubeAreRemadeEveryFrame) {
  GameField& field = MakeField();
  field.look.ResetTubeBubbles();
  // The reset deals 15 bubbles, with sizes from 2 to 13 and speeds from 40 to 100.
  ASSERT_EQ(15u, field.tubeBubbles.size());
  for (const TubeBubble& b : field.tubeBubbles) {
    EXPECT_GE(b.size, 2);
    EXPECT_LE(b.size, 13);
    EXPECT_GE(b.speed, 40.0f);
    EXPECT_LE(b.speed, 100.0f);
  }
  // Before tubeFraction is raised, every bubble is dealt afresh on each update, with angle 0 and y
  // at most 30.
  field.look.UpdateTubeBubbles(0.5f);
  for (const TubeBubble& b : field.tubeBubbles) {
    EXPECT_EQ(0.0f, b.angle);  // remade
    EXPECT_LE(b.y, 30.0f);
  }
  field.tubeFraction = 1.0f;
  // With the tube full, more than 10 of the 15 bubbles move and turn.
  field.look.UpdateTubeBubbles(0.1f);
  int turned = 0;
  for (const TubeBubble& b : field.tubeBubbles) turned += b.angle != 0.0f;
  EXPECT_GT(turned, 10);  // a full tube lets them rise
}

TEST_F(FieldTest, RemovalCountersRunOnlyNearTheFrontAfterTheFirstMove) {
  GameField& field = FieldWithLevel({"e00"});
  field.cellValues[0][0] = 10.0f;
  field.cellValues[1][0] = 14.0f;
  field.cellValues[2][0] = 20.0f;
  field.energyFrontColumn = 0;
  field.energyFrontRow = 0;
  // Before playStarted is set, no counter moves.
  field.energyFlow.UpdateRemovalCounters(1.0f);
  for (const Chip& chip : field.chips) EXPECT_EQ(0.0f, chip.removalCount);
  field.playStarted = true;
  field.energyFlow.UpdateRemovalCounters(1.0f);
  // Once play has started, the front cell at value 10 and the cell at 14 beside it each count one
  // per second. The cell at 20 does not count.
  EXPECT_EQ(1.0f, field.CellAt(0, 0)->removalCount);
  EXPECT_EQ(1.0f, field.CellAt(1, 0)->removalCount);
  EXPECT_EQ(0.0f, field.CellAt(2, 0)->removalCount);
  field.levelWon = true;
  // A won level freezes the counters where they stand.
  field.energyFlow.UpdateRemovalCounters(1.0f);
  EXPECT_EQ(1.0f, field.CellAt(0, 0)->removalCount);
}

TEST_F(FieldTest, TimedEventsAreRearmed) {
  GameField& field = MakeField();
  TimedEvent event;
  event.period = 12.0f;
  event.countdown = 1.0f;
  field.timedEvents = {event, event};
  // Every event is made active again, with its countdown reset to its 12-second period.
  field.ResetTimedEvents();
  for (const TimedEvent& e : field.timedEvents) {
    EXPECT_TRUE(e.active);
    EXPECT_EQ(12.0f, e.countdown);
  }
}

}  // namespace

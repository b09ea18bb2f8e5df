// The energy on tiny levels: spreading, the side gate, growth, saturation, death, the
// flood over cleared earth, pending spawns, the colour ramp and the released chain.
#include <algorithm>

#include "field/FieldTestSupport.h"
#include "field/TextControllers.h"
#include "fieldview/FieldSound.h"

namespace {

using field_test::FieldTest;

using field_test::SampleCounter;

// A one-cell receiver right of an open source cell, with the shape value given.
std::string OneCellReceiver(const std::string& shape) {
  // The arguments place the receiver at column 1, row 0 with a size of one by one, so with the
  // level {"e0"} it covers the cell right of the source at (0, 0).
  return field_test::ReceiverXml(1, 0, 1, 1, "<Map><Line>" + shape + "</Line></Map>");
}

// Each test builds a fresh field through FieldWithLevel, and this fixture adds level preparation
// and a count of live particles to it.
class EnergyTest : public FieldTest {
 protected:
  // The level's slots prepared and the seed at the source's centre.
  GameField& Prepared(const std::vector<std::string>& lines, const std::string& receivers = "") {
    GameField& field = FieldWithLevel(lines, receivers);
    field.levelStart.ResetReceiverCells(false);
    return field;
  }
  // Scans the whole particles array for active entries instead of reading particleCount, so a test
  // can check that the two agree after particles die.
  static int Alive(const GameField& field) {
    return static_cast<int>(std::count_if(field.particles.begin(), field.particles.end(),
                                          [](const FieldParticle& p) { return p.active; }));
  }
};

TEST_F(EnergyTest, ReceiverCellsTakeTheirSidesFromTheShapeAndOnlyOpenCellsAreFree) {
  // Lines run from the top row down, so "3.." is row 0 and the source 'e' sits at column 0, row 1.
  // The receiver covers (1, 1) and (2, 1) and takes the shape digits 5 and A from left to right.
  GameField& field = Prepared({"e00", "3.."}, field_test::ReceiverXml(1, 1, 2, 1, "<Map><Line>5A</Line></Map>"));
  const Chip* left = field.CellAt(1, 1);
  const Chip* right = field.CellAt(2, 1);
  // 5 = 1 + 4: low column and low row; A = 2 + 8: high column and high row.
  EXPECT_EQ((std::array<bool, 4>{{true, true, false, false}}), left->sideFlags);
  EXPECT_EQ((std::array<bool, 4>{{false, false, true, true}}), right->sideFlags);
  EXPECT_TRUE(left->noColour);
  EXPECT_EQ(2u, field.receivers[0].cells.size());
  // Grid positions are the field-wide sub-position plus one for the border, and a cell spans ten
  // sub-positions. So (23, 14) is field sub (22, 13), which lies inside cell (2, 1).
  EXPECT_TRUE(field.particleGrid.IsFree(10 * 2 + 3, 10 * 1 + 4));   // open receiver cell
  EXPECT_TRUE(field.particleGrid.IsBlocked(1, 1));                  // earth at (0, 0)
  EXPECT_TRUE(field.particleGrid.IsBlocked(10 * 1 + 5, 5));         // no cell at (1, 0)
  EXPECT_TRUE(field.particleGrid.IsBlocked(0, 15));                 // the border
  // The seed of 200 at the source's centre.
  EXPECT_EQ(1, field.particleCount);
  // The seed sits at sub (5, 5) of cell (0, 1), which is field sub (5, 15) and grid (6, 16), and
  // it is particle 0.
  EXPECT_EQ(0, field.particleGrid.ParticleIndex(6, 16));
  EXPECT_FLOAT_EQ(200.0f, field.particles[0].energy);
}

TEST_F(EnergyTest, SpreadsInTheOrderUpRightDownLeft) {
  GameField& field = Prepared({"e"});
  field.energyFlow.StepEnergy(0.01f);
  ASSERT_EQ(5, field.particleCount);
  // These are field-wide (column, row) sub-positions around the seed at (5, 5). Row 6 is the step
  // up, so rows grow upward, and one step fills all four free neighbours in this order as
  // particles 1 to 4.
  const int expected[4][2] = {{5, 6}, {6, 5}, {5, 4}, {4, 5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(expected[i][0], field.particles[i + 1].subColumn) << i;
    EXPECT_EQ(expected[i][1], field.particles[i + 1].subRow) << i;
    EXPECT_EQ(field.CellAt(0, 0), field.particles[i + 1].cell);
  }
}

TEST_F(EnergyTest, AReceiverCellIsEnteredOnlyThroughAnOpenSide) {
  for (const char* shape : {"E", "F"}) {  // E lacks the low-column side (1)
    GameField& field = Prepared({"e0"}, OneCellReceiver(shape));
    // With the seed's energy zeroed, the check below tests only the particle spawned next.
    field.particles[0].energy = 0;
    // Sub (9, 5) is the source's rightmost column, so its right neighbour is grid (11, 6), sub
    // (10, 5), the receiver cell's first column. It can only be entered across the low-column
    // side, flag 1 of the shape.
    field.energyFlow.SpawnEnergy(9, 5, 100.0f);
    field.energyFlow.StepEnergy(0.01f);
    EXPECT_EQ(std::string(shape) == "F", !field.particleGrid.IsFree(11, 6)) << shape;
  }
}

TEST_F(EnergyTest, GrowthAtTheMinimumSaturationOnceAndDeathInAFullQuadrant) {
  GameField& field = Prepared({"e"});
  FieldParticle& seed = field.particles[0];
  seed.energy = field.energyMinLevel;
  // At exactly the minimum level the seed grows instead of spreading: half a second adds 16, so 10
  // becomes 26.
  field.energyFlow.StepEnergy(0.5f);
  EXPECT_FLOAT_EQ(field.energyMinLevel + 16.0f, seed.energy);
  EXPECT_EQ(1, field.particleCount);  // nothing spread

  // At 300 the seed is expected to be saturated. Two steps still leave only one point in
  // energyPercent and in quadrant 3's progress, so saturation is counted once, not per step.
  seed.energy = 300.0f;
  field.energyFlow.StepEnergy(0.01f);
  field.energyFlow.StepEnergy(0.01f);
  const Chip* source = field.CellAt(0, 0);
  EXPECT_TRUE(seed.saturated);
  EXPECT_EQ(0.0f, seed.rate);
  EXPECT_EQ(1, source->energyPercent);
  EXPECT_EQ(1, source->energySideProgress[3]);  // (5, 5) lies in the upper right quadrant

  const int before = field.particleCount;
  // Marking quadrant 3 full kills the saturated particle in it. Its slot, grid (6, 6), is freed,
  // and particleCount falls together with the live count.
  field.CellAt(0, 0)->energySide[3] = true;
  field.energyFlow.StepEnergy(0.01f);
  EXPECT_FALSE(seed.active);
  EXPECT_TRUE(field.particleGrid.IsFree(6, 6));
  EXPECT_LT(field.particleCount, before);
  EXPECT_EQ(field.particleCount, Alive(field));
}

TEST_F(EnergyTest, ADyingParticleFreesOnlyItsOwnSlot) {
  GameField& field = Prepared({"e0"});
  // A second particle takes the seed's slot (as a loaded game's particles do): the seed
  // lives outside the grid.
  FieldParticle* other = field.energyFlow.SpawnParticle(5, 5);
  other->cell = field.CellAt(1, 0);
  field.CellAt(0, 0)->energised = true;
  field.particles[0].energy = 0;
  field.energyFlow.StepEnergy(0.01f);
  EXPECT_FALSE(field.particles[0].active);
  EXPECT_TRUE(other->active);
  // The seed's death leaves grid (6, 6) pointing at the other particle instead of clearing it.
  EXPECT_EQ(other->slot, field.particleGrid.ParticleIndex(6, 6));
}

TEST_F(EnergyTest, ClearedEarthFloodsFromANeighbourWithMoreThanTwelveSaturated) {
  for (int saturated : {12, 13}) {
    GameField& field = Prepared({"e1"});
    field.particles[0].energy = 0;
    // The source's quadrants 1 and 3 face the cell on its right.
    field.CellAt(0, 0)->energySideProgress[3] = saturated;
    field.energyFlow.LowerEarth(1, 0);
    EXPECT_EQ(0, field.CellAt(1, 0)->wall);
    // Grid (16, 6) is sub (5, 5) of cell (1, 0), so the lowered cell's slots are open whether or
    // not the flood happens.
    EXPECT_TRUE(field.particleGrid.IsFree(10 + 5 + 1, 5 + 1));
    if (saturated == 12) {
      EXPECT_EQ(1, field.particleCount);
      continue;
    }
    // With 13 the flood fills the cleared cell's first column, sub-column 10, facing the source.
    // It adds ten particles for rows 0 to 9 at 255 each, after the seed.
    ASSERT_EQ(11, field.particleCount);
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(10, field.particles[k + 1].subColumn);
      EXPECT_EQ(k, field.particles[k + 1].subRow);
      EXPECT_FLOAT_EQ(255.0f, field.particles[k + 1].energy);
    }
  }
}

TEST_F(EnergyTest, EarthWithLayersLeftStaysClosed) {
  GameField& field = Prepared({"e2"});
  field.energyFlow.LowerEarth(1, 0);
  // "e2" had two layers, so one lowering leaves one and the cell's slot at grid (16, 6) stays
  // blocked.
  EXPECT_EQ(1, field.CellAt(1, 0)->wall);
  EXPECT_TRUE(field.particleGrid.IsBlocked(16, 6));
}

TEST_F(EnergyTest, PendingSpawnsWaitForASlotAndNeverShareOne) {
  GameField& field = Prepared({"e00"});
  field.particles[0].energy = 0;
  // The pool filled elsewhere: the 4001st request waits with its energy.
  while (field.particleCount < FieldGeometry::kParticleCount) field.energyFlow.SpawnParticle(200, 200);
  // Sub (25, 5) is grid (26, 6), (0, 0) is grid (1, 1), and (29, 9) is grid (30, 10), all inside
  // the three-cell level.
  field.energyFlow.SpawnEnergy(25, 5, 77.0f);  // its slot will be taken when its turn comes
  field.energyFlow.SpawnEnergy(0, 0, 5.0f);    // its slot will be blocked
  field.energyFlow.SpawnEnergy(29, 9, 10.0f);  // its slot stays free
  ASSERT_EQ(3u, field.pendingParticles.size());
  EXPECT_FLOAT_EQ(77.0f, field.pendingParticles[0].energy);

  // Two entries are freed: one for the taker made next, and one for the pending request whose slot
  // stays free.
  field.FreeParticle(field.particles[3999]);
  field.FreeParticle(field.particles[3998]);
  FieldParticle* taker = field.energyFlow.SpawnParticle(25, 5);
  taker->energy = 3.0f;
  field.particleGrid.SetBlocked(1, 1);
  field.paused = true;
  field.energyFlow.StepEnergy(0.0f);
  EXPECT_EQ(3u, field.pendingParticles.size());  // a paused field makes nothing
  field.paused = false;
  field.energyFlow.StepEnergy(0.0f);
  EXPECT_TRUE(field.pendingParticles.empty());
  // The pending 77 is added to the particle already in its slot instead of making a second one: 3
  // + 77 = 80.
  EXPECT_FLOAT_EQ(80.0f, taker->energy);
  EXPECT_EQ(taker->slot, field.particleGrid.ParticleIndex(26, 6));
  EXPECT_TRUE(field.particleGrid.IsBlocked(1, 1));
  const int at29 = field.particleGrid.ParticleIndex(30, 10);
  ASSERT_GE(at29, 0);
  EXPECT_FLOAT_EQ(10.0f, field.particles[at29].energy);
  // The count is 3998 kept plus the taker plus the particle made at (29, 9), which is 4000. The
  // request on the blocked slot is dropped without a particle.
  EXPECT_EQ(FieldGeometry::kParticleCount, field.particleCount);
}

TEST_F(EnergyTest, NothingMovesWhileAHintBoxShowsFromTheSecondLevelOn) {
  for (int level : {0, 3}) {
    GameField& field = Prepared({"e"});
    field.levelNumber = level;
    GetGameInfo().HintState().hintOnScreen = true;
    field.energyFlow.StepEnergy(0.01f);
    // On level 0 the hint box does not hold the step, so the seed spreads to five particles; on
    // level 3 the lone seed remains.
    EXPECT_EQ(level == 0 ? 5 : 1, field.particleCount) << level;
    GetGameInfo().HintState().hintOnScreen = false;
  }
}

TEST_F(EnergyTest, EnergyAmountCountsTheLiveParticles) {
  GameField& field = Prepared({"e00"});
  field.particles[0].energy = 0;
  // The forty positions cover sub-columns 10 to 29 on rows 0 and 1, inside cells 1 and 2, so none
  // lands on the seed's slot.
  for (int i = 0; i < 40; ++i) field.energyFlow.SpawnEnergy(10 + i % 20, i / 20, 0.0f);
  field.energyFlow.StepEnergy(0.01f);
  EXPECT_FLOAT_EQ(5.0f, field.energyAmount);  // 41 alive: trunc(41 / 8)
}

TEST_F(EnergyTest, FillingQuadrantsAndCellsStartsTheTimerAndFillsTheReceiver) {
  GameField& field = Prepared({"e0"}, OneCellReceiver("F"));
  Chip* cell = field.CellAt(1, 0);
  cell->energySideProgress[2] = 25;
  cell->energyPercent = 100;
  // A quadrant at 25 and a full cell need more than 0.3 s of fill. After one call nothing is
  // marked; after the second, 0.6 s in all, quadrant 2 is full, the cell is energised and the
  // receiver's timer runs.
  field.energyFlow.UpdateEnergyFill(0.3f);
  EXPECT_FALSE(cell->energySide[2]);
  EXPECT_FALSE(field.receivers[0].timerRunning);
  field.energyFlow.UpdateEnergyFill(0.3f);
  EXPECT_TRUE(cell->energySide[2]);
  // Quadrant 0 had no progress, so it stays empty.
  EXPECT_FALSE(cell->energySide[0]);
  EXPECT_TRUE(cell->energised);
  EXPECT_TRUE(field.receivers[0].timerRunning);
  EXPECT_TRUE(field.receivers[0].full);
}

TEST_F(EnergyTest, TheColourRampEndsAtTheFinalColour) {
  GameField& field = Prepared({"e"});
  field.levelNumber = 25;  // the second set
  field.energyColourSets[1] = {{Color(10, 20, 30), Color(200, 210, 220), Color(90, 60, 30)}};
  field.look.BuildEnergyColourRamp();
  const Color last = field.colourTable[255];
  EXPECT_EQ(90, last.r);
  EXPECT_EQ(60, last.g);
  EXPECT_EQ(30, last.b);
  for (const Color& c : field.colourTable) EXPECT_EQ(255, c.a);
  // Entry 0 is only bounded by the red of the first two colours, 10 and 200, and is not pinned to
  // either.
  EXPECT_GE(field.colourTable[0].r, 10);
  EXPECT_LE(field.colourTable[0].r, 200);
}

TEST_F(EnergyTest, AChainOfTwoOnlyCountsAndALongOneShowsItsTextInsideTheScreen) {
  GetGameInfo().LoadGameInfo();  // the shipped thresholds 7 and 10
  ASSERT_EQ(7, GetGameInfo().getLongChainForText(0));
  ASSERT_EQ(10, GetGameInfo().getLongChainForText(1));
  SampleCounter sounds;
  GameField& field = Prepared({"e000000", "0000000"});
  field.energyFlow.RemoveChain({{0, 1}, {1, 1}});
  // A two-cell chain still raises longestChain, but it is below the first threshold of 7, so no
  // text controller is made and no sample plays.
  EXPECT_EQ(2, field.longestChain);
  EXPECT_TRUE(field.controllers.empty());
  EXPECT_TRUE(sounds.samples.empty());

  // This pending demo step is expected to be cleared by the longer chain's removal.
  field.demoSteps = {{1, 1}};
  field.energyFlow.RemoveChain({{6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 0}});
  EXPECT_EQ(7, field.longestChain);
  EXPECT_TRUE(field.demoSteps.empty());
  EXPECT_EQ(std::vector<std::string>{"ChipRemove"}, sounds.samples);
  const ShowLongChainText* text = nullptr;
  for (FieldController* c : field.controllers)
    if (auto* t = dynamic_cast<ShowLongChainText*>(c)) text = t;
  ASSERT_NE(nullptr, text);
  EXPECT_FLOAT_EQ(128.0f, text->position.x);  // the last cell is at the left edge
  // The text's y is only held within a band from 32 to 568, so it stays on screen instead of
  // following the cell.
  EXPECT_GE(text->position.y, 32.0f);
  EXPECT_LE(text->position.y, 568.0f);
  EXPECT_EQ(2, text->level);  // seven cells reach the first threshold, not the second
}

}  // namespace

// Cell bonuses, the bomb, the panel bonuses with the first-use demonstrations, and the
// bonus panel's slots, charges, selection, tool tips and chain feedback.
#include <algorithm>

#include "field/Destroyers.h"
#include "field/FairyFieldTest.h"
#include "field/MovementControllers.h"
#include "field/RemovalControllers.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"
#include "fieldview/FieldSound.h"
#include "gui/GUIManager.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/Input.h"

namespace {


// TearDown sets the mouse button back to 0 before the base tear-down, so no test starts with the
// right button that the panel tests press.
class BonusTest : public field_test::FairyFieldTest {
 protected:
  void TearDown() override {
    Mouse().button = 0;
    FairyFieldTest::TearDown();
  }
  // Builds a field from the level lines, fills every cell with random chips and resets the
  // receiver cells with the argument false, giving a dealt board.
  GameField& Dealt(const std::vector<std::string>& lines) {
    GameField& field = FieldWithLevel(lines);
    field.levelStart.FillChipsAtRandom();
    field.levelStart.ResetReceiverCells(false);
    return field;
  }
};

TEST_F(BonusTest, EachCellBonusLetterFiresItsFlamesAndRefillsItsOwnColumnOrNot) {
  struct Row {
    char letter;
    const char* sample;
    std::vector<int> tiles;
    bool refill;
  };
  // Each row gives: the letter placed at column 2, row 1; the only sample it may play; the tiles
  // of the one LineBonus's flames, in order; and whether the bonus cell gets a new chip.
  const Row rows[] = {
      {'B', "CrossBonus", {27, 28, 29, 30, 31, 32, 33, 34}, true},
      {'H', "LineBonus", {9, 8}, true},
      {'C', "CrossBonus", {9, 8, 7, 10}, true},
      {'V', "LineBonus", {7, 10}, false},
      {'U', "CrossBonus", {7}, false},
      {'R', "CrossBonus", {8}, true},
      {'L', "CrossBonus", {9}, true},
      {'D', "CrossBonus", {10}, false},
  };
  for (const Row& row : rows) {
    samples.clear();
    GameField& field = Dealt({"00000", std::string("00") + row.letter + "00", "00000"});
    Chip* cell = field.CellAt(2, 1);
    ASSERT_GE(cell->bonusKind, 0) << row.letter;
    // bonusValue is set to 4 for every letter before it fires.
    cell->bonusValue = 4;
    field.DoLineBonus(2, 1, cell->bonusKind);
    // samples is cleared for each row, so this one sample must be the whole list.
    EXPECT_EQ(std::vector<std::string>{row.sample}, samples) << row.letter;
    const auto lines = Of(field, "LineBonus");
    ASSERT_EQ(1u, lines.size()) << row.letter;
    const auto* line = static_cast<LineBonus*>(lines[0]);
    std::vector<int> tiles;
    for (const LineBonusFlame& flame : line->flames) tiles.push_back(flame.tile);
    EXPECT_EQ(row.tiles, tiles) << row.letter;
    // After firing, the cell loses its bonus (kind -1) but keeps its colour and pulses.
    EXPECT_EQ(-1, cell->bonusKind);
    EXPECT_FALSE(cell->noColour);
    EXPECT_TRUE(cell->pulse);
    // Letters that refill drop a new chip into the bonus cell, with its fall starting about 0.2 s
    // later. The others leave the cell empty (kind -1).
    if (row.refill) {
      EXPECT_GE(cell->kind, 0) << row.letter;  // a new chip falls in after 0.2 s
      EXPECT_TRUE(cell->falling);
      EXPECT_NEAR(0.2f, cell->fallStart, 0.01f);
    } else {
      EXPECT_EQ(-1, cell->kind) << row.letter;
    }
    // Deleting all controllers empties the manager, so the next row again finds exactly one
    // LineBonus.
    Core::GetControllerManager().DeleteAll();
  }
}

TEST_F(BonusTest, TheBombReachesTheCellsWithinItsRadius) {
  const std::vector<std::string> open(9, std::string(9, '0'));
  // Each pair is a radius and the number of ChipExplodeRemover controllers it creates at the
  // centre of an open 9×9 field. The counts 5, 13 and 29 are those of the cells with dx²+dy² ≤ r².
  // For radius 3 that is 7 + 2×5 + 2×5 + 2 = 29.
  const std::pair<int, size_t> radii[] = {{1, 5}, {2, 13}, {3, 29}};
  for (const auto& [radius, cells] : radii) {
    GameField& field = Dealt(open);
    field.ExplodeBomb(4, 4, radius, false, "BombExplode1", "BombBoom1");
    EXPECT_EQ(cells, Of(field, "ChipExplodeRemover").size()) << radius;
    Core::GetControllerManager().DeleteAll();
  }
  // At the corner only the cells inside.
  GameField& corner = Dealt(open);
  // At (0,0) only the quarter inside the field remains: for radius 2, that is 3 + 2 + 1 = 6 cells.
  corner.ExplodeBomb(0, 0, 2, false, "BombExplode2", "BombBoom2");
  EXPECT_EQ(6u, Of(corner, "ChipExplodeRemover").size());
}

TEST_F(BonusTest, TheBombShattersIceSmashesRubbishAndLeavesStones) {
  // Row 1 holds rubbish ('+') at column 1, an iced chip at the centre and a stone ('S') at column
  // 3.
  GameField& field = Dealt({"00000", "0+4S0", "00000"});
  const int rubbishBefore = field.columnRubbishCount[1];
  field.ExplodeBomb(2, 1, 1, true, "BombExplode1", "BombBoom1");
  // Column 1's rubbish count drops by one, the ice is gone and the stone stays.
  EXPECT_EQ(rubbishBefore - 1, field.columnRubbishCount[1]);
  EXPECT_EQ(0, field.CellAt(2, 1)->ice);
  EXPECT_TRUE(field.CellAt(3, 1)->stone);
  EXPECT_TRUE(Played("IceBreak"));
  // Ice pieces and rubbish pieces; the centre, its two chips above and below, and the chip
  // next to the stone (the chip shown nearest a cell may stand a row off: it could be falling)
  // fly off.
  EXPECT_EQ(2u, Of(field, "ChipPiecesFly").size());
  EXPECT_EQ(4u, Of(field, "ChipExplodeRemover").size());
  // The refilled chips jump before they fall.
  EXPECT_TRUE(std::any_of(field.chips.begin(), field.chips.end(),
                          [](const Chip& c) { return c.falling && c.fallStep <= -100.0f && c.fallStart == 0.1f; }));
}

TEST_F(BonusTest, ThePanelBombShowsItsPointsCountingAnIcedChipOnce) {
  GetGameInfo().LoadGameInfo();  // "ChipCost" 10
  GameField& field = Dealt({"00000", "00000", "00400", "00000", "00000"});
  // On a 5×5 board with an iced centre, the panel bomb at (2,2) removes the 13 cells within radius
  // 2.
  field.DoBombBonus(2, 2);
  EXPECT_EQ(13u + 1u, Of(field, "ChipRemover").size());  // the ice shrinks on its own
  const auto texts = Of(field, "ScoreLevi");
  ASSERT_EQ(1u, texts.size());
  // "+130" is 13 cells × ChipCost 10. The iced centre counts once even though it has an extra
  // remover, and the score itself stays 0.
  EXPECT_EQ("+130", static_cast<ScoreLevi*>(texts[0])->text);
  EXPECT_EQ(0, field.score);
  ASSERT_EQ(1u, field.bonusLog.size());
  EXPECT_EQ(1, field.bonusLog[0].bonus);
}

TEST_F(BonusTest, TheFirstSpadeIsDemonstratedAndTheSecondDigsAtOnce) {
  PlayAtLevel(5);
  GameField& field = Dealt({"11111", "11111", "11111"});
  ASSERT_TRUE(GetGameInfo().isFirstUsingBonus(0));
  // At level 5 the first spade use clears the first-use flag and blocks the field once. The dig is
  // handed to delayed controllers: the square goes after 1.6 s and PlayBonus1Sample is sent later.
  // The fairy gets the dig and idle presets, and the cell itself is not hit yet.
  field.DoSpadeBonus(1, 1);
  EXPECT_FALSE(GetGameInfo().isFirstUsingBonus(0));
  EXPECT_EQ(1, field.blockCount);
  ASSERT_EQ(1u, Of(field, "DelaySquareDestroyer").size());
  EXPECT_EQ(1.6f, static_cast<DelaySquareDestroyer*>(Of(field, "DelaySquareDestroyer")[0])->delay);
  const auto delayed = Of(field, "DelaySendMessage");
  ASSERT_EQ(1u, delayed.size());
  EXPECT_EQ("PlayBonus1Sample", static_cast<DelaySendMessage*>(delayed[0])->messageName);
  // The cell lies in the left half: the fairy digs from its right.
  EXPECT_TRUE(Called("AddJobPreset(BonusLopataLeft)"));
  EXPECT_TRUE(Called("AddJobPreset(Idle)"));
  EXPECT_FALSE(field.CellAt(1, 1)->hit);
  ASSERT_FALSE(fairy.Jobs().empty());
  EXPECT_FALSE(fairy.IsShown());  // the bonus tip showed her already

  // The second use strikes at once and asks itself for "DoBonus1".
  struct Listening : GameField {
    Listening() : GameField("GameField") {}
    void AcceptMessage(const Message& m) override { heard.push_back(m.getName()); }
    std::vector<std::string> heard;
  };
  // This field is built outside the fixture's helpers: its levels are set and loaded by hand and
  // its chips filled at random.
  auto second = std::make_unique<Listening>();
  SetLevels(*second, field_test::LevelXml("test", {"11111", "11111"}));
  second->levelFile.LoadLevel("test");
  second->levelStart.FillChipsAtRandom();
  // The first-use flag is already cleared, so the dig happens at once. The cell is hit, only
  // PlayBonus1Sample is sent, nothing is blocked, and the log records column 3 with used 1.
  second->DoSpadeBonus(3, 0);
  EXPECT_TRUE(second->CellAt(3, 0)->hit);
  EXPECT_EQ(std::vector<std::string>{"PlayBonus1Sample"}, second->heard);
  EXPECT_EQ(0, second->blockCount);
  ASSERT_EQ(1u, second->bonusLog.size());
  EXPECT_EQ(3, second->bonusLog[0].column);
  EXPECT_EQ(1, second->bonusLog[0].used);
}

TEST_F(BonusTest, TheFirstBombAndSwapPickThePresetBySideAndWait) {
  PlayAtLevel(10);
  // Three rows of 20 empty cells, scrolled to 0, so column 15 lies in the right half and picks
  // BonusBombRight.
  GameField& field = Dealt({std::string(20, '0'), std::string(20, '0'), std::string(20, '0')});
  field.scrollX = 0;
  field.DoBombBonus(15, 1);  // right half
  EXPECT_TRUE(Called("AddJobPreset(BonusBombRight)"));
  // The chips go after 3.2 s, while the fairy plays beside the cell.
  EXPECT_NEAR(3.2f, static_cast<ChipRemover*>(Of(field, "ChipRemover")[0])->progress * -1.0f, 0.31f);
  EXPECT_EQ(1, field.blockCount);
  ASSERT_NE(nullptr, fairy.LastJob());
  // The fairy's last job sends UnblockFieldAndHideFaerie at 1.0, which ends the block.
  EXPECT_EQ("UnblockFieldAndHideFaerie", fairy.LastJob()->endMessage.getName());
  EXPECT_EQ(1.0f, fairy.LastJob()->endMessageAt);

  field.CellAt(2, 0)->kind = 0;
  field.CellAt(3, 0)->kind = 1;
  // The first swap is demonstrated: the SwapChip is not direct, the fairy is shown with
  // DoSwapBonus and no wand, and the field is blocked a second time (count 2).
  field.DoSwapBonus(2, 0, 3, 0);
  const auto swaps = Of(field, "SwapChip");
  ASSERT_EQ(1u, swaps.size());
  EXPECT_FALSE(static_cast<SwapChip*>(swaps[0])->direct);
  EXPECT_TRUE(Called("AddJobPreset(DoSwapBonus)"));
  EXPECT_FALSE(fairy.Wand());
  EXPECT_TRUE(fairy.IsShown());
  EXPECT_EQ(2, field.blockCount);
  // Later swaps go straight.
  Core::GetControllerManager().DeleteAll();
  // With the first use gone, the swap is direct and adds no block. The log then holds the bomb and
  // both swaps, the last with column2 6.
  field.DoSwapBonus(5, 0, 6, 0);
  EXPECT_TRUE(static_cast<SwapChip*>(Of(field, "SwapChip")[0])->direct);
  EXPECT_EQ(2, field.blockCount);
  ASSERT_EQ(3u, field.bonusLog.size());
  EXPECT_EQ(6, field.bonusLog[2].column2);
}

// Before every test this fixture writes a level map of 20 levels, each with all four addBonusK
// factors at 1.0, and reloads the game info.
class PanelTest : public BonusTest {
 protected:
  void SetUp() override {
    BonusTest::SetUp();
    std::string map = "<LevelMap>";
    for (int i = 0; i < 20; ++i)
      map += "<Level number=\"" + std::to_string(i) + "\" levelName=\"l" + std::to_string(i) +
             "\" addBonusK0=\"1.0\" addBonusK1=\"1.0\" addBonusK2=\"1.0\" addBonusK3=\"1.0\"/>";
    Write("LevelMap.xml", map + "</LevelMap>");
    GetGameInfo().LoadGameInfo();
  }
  // Starts play at the given level, deals a 6×2 field, sets its level number and rebuilds the
  // slots from it.
  GameField& AtLevel(int level) {
    PlayAtLevel(level);
    GameField& field = Dealt({"000000", "000000"});
    field.levelNumber = level;
    field.bonusPanel.RebuildBonusSlots();
    return field;
  }
};

TEST_F(PanelTest, SlotsFollowTheLevelAndFixedCentres) {
  // Level to slot count: no slots before level 5, one from 5, two from 10, three by 19, and four
  // from 20 on, checked up to 40.
  const std::pair<int, size_t> table[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {19, 3}, {20, 4}, {40, 4}};
  for (const auto& [level, slots] : table) {
    GameField& field = AtLevel(level);
    EXPECT_EQ(slots, field.bonusSlots.size()) << level;
  }
  GameField& field = AtLevel(20);
  // With four slots, the centres are fixed x positions, all at y 42.
  const int centres[] = {254, 351, 449, 546};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(centres[i], field.bonusSlots[i].x);
    EXPECT_EQ(42, field.bonusSlots[i].y);
  }
}

TEST_F(PanelTest, ChainsChargeTheirSlotAndAnOverfillFillsItExactly) {
  GameField& field = AtLevel(5);
  // Kind 3 charges slot 0. Kind 4 is mapped to slot 2, which a level-5 field with its single slot
  // lacks.
  field.kindBonusSlot[3] = 0;
  field.kindBonusSlot[4] = 2;  // a slot the level lacks
  field.AddBonusToPanel(3, 2);  // below "MinIncBonusSeqLength" 3
  field.AddBonusToPanel(4, 10);
  // Neither the short chain nor the chain into a missing slot starts a controller.
  EXPECT_TRUE(field.controllers.empty());
  field.AddBonusToPanel(3, 4);
  EXPECT_NEAR(0.24f, field.bonusSlots[0].charge, 1e-5f);  // "AddBonusK0" 0.06 x 4
  field.AddBonusToPanel(3, 20);
  // 0.24 + 20 × 0.06 = 1.44 would overshoot, so the charge stops at exactly 1.0. The full flag is
  // set only once the animation ends.
  EXPECT_EQ(1.0f, field.bonusSlots[0].charge);
  EXPECT_FALSE(field.bonusSlots[0].full);
  Core::ControllerManager& manager = Core::GetControllerManager();
  // 70 frames of 1/60 s, about 1.17 s, each after flushing pending controllers, let the charge
  // animation finish.
  for (int i = 0; i < 70; ++i) {
    manager.FlushPending();
    manager.Update(1.0f / 60.0f);
  }
  EXPECT_TRUE(field.bonusSlots[0].full);
  EXPECT_EQ(1.0f, field.bonusSlots[0].shownCharge);
  EXPECT_TRUE(Played("BonusComplete"));
  // Charging a slot that is already full starts nothing but still sets lastChargedSlot to that
  // slot.
  field.lastChargedSlot = 5;
  field.AddBonusToPanel(3, 9);
  EXPECT_EQ(0, field.lastChargedSlot);
  EXPECT_TRUE(field.controllers.empty());
  // Kinds outside the slot table are ignored.
  field.AddBonusToPanel(-4, 9);  // a kind outside the table
  field.AddBonusToPanel(99, 9);
  EXPECT_TRUE(field.controllers.empty());
}

TEST_F(PanelTest, PickingPuttingBackAndSwappingBonuses) {
  GameField& field = AtLevel(10);
  // Level 10 gives two slots. Both are full and slot 0 is hovered.
  field.bonusSlots[0].full = field.bonusSlots[1].full = true;
  field.bonusSlots[0].hovered = true;
  // Taking a hovered full slot into hand selects it and empties the slot.
  EXPECT_TRUE(field.bonusPanel.SelectPanelBonus());
  EXPECT_EQ(0, field.selectedBonus);
  EXPECT_FALSE(field.bonusSlots[0].full);
  // Clicking the other full slot puts the first back and takes the second.
  field.bonusSlots[0].hovered = false;
  field.bonusSlots[1].hovered = true;
  EXPECT_TRUE(field.bonusPanel.SelectPanelBonus());
  EXPECT_EQ(1, field.selectedBonus);
  EXPECT_TRUE(field.bonusSlots[0].full);
  EXPECT_FALSE(field.bonusSlots[1].full);
  // The right button puts it back.
  Mouse().button = 1;
  EXPECT_TRUE(field.bonusPanel.SelectPanelBonus());
  EXPECT_EQ(-1, field.selectedBonus);
  EXPECT_EQ(1, field.hoveredBonus);
  EXPECT_TRUE(field.bonusSlots[1].full);
  EXPECT_TRUE(Played("CancelBonus"));
  // With nothing in hand a right click is not taken.
  EXPECT_FALSE(field.bonusPanel.SelectPanelBonus());
  Mouse().button = 0;
  field.bonusSlots[1].hovered = false;
  // A left click with nothing hovered is not taken either.
  EXPECT_FALSE(field.bonusPanel.SelectPanelBonus());
}

TEST_F(PanelTest, TheSlotToolTipShowsTheShownChargeAfterAFifthOfASecond) {
  GameField& field = AtLevel(5);
  field.bonusSlots[0].hovered = true;
  field.bonusSlots[0].shownCharge = 0.375f;
  // 0.15 s of hovering is not enough. The check fails only if the variable already reads "37".
  field.bonusPanel.UpdateBonusTooltip(0.15f);
  std::string value;
  EXPECT_FALSE(Core::GetGUIManager().FindTextVariable("BonusCharged", value) && value == "37");
  field.bonusPanel.UpdateBonusTooltip(0.1f);
  ASSERT_TRUE(Core::GetGUIManager().FindTextVariable("BonusCharged", value));
  // After 0.25 s in all, the tip shows 37, which is the shown charge 0.375 as a whole percent. The
  // timer is held at 0.2 rather than 0.25.
  EXPECT_EQ("37", value);
  EXPECT_EQ(0.2f, field.tooltipTimer);
  field.bonusSlots[0].hovered = false;
  field.bonusPanel.UpdateBonusTooltip(0.1f);
  // Leaving the slot resets the timer.
  EXPECT_EQ(0.0f, field.tooltipTimer);
}

TEST_F(PanelTest, TheChainBeingBuiltShakesLightsItsSlotAndDropsWhenAChipFalls) {
  GameField& field = AtLevel(5);
  // Row 0 holds three chips of kind 2, and kind 2 charges slot 0.
  for (int c = 0; c < 3; ++c) field.CellAt(c, 0)->kind = 2;
  field.kindBonusSlot[2] = 0;
  field.chain = {CellPos(0, 0), CellPos(1, 0)};
  field.chainInProgress = true;
  field.fieldTime = 1.3f;
  // A two-chip chain in progress lights its slot once, with one BonusChipLighter, but shakes
  // nothing.
  field.bonusPanel.UpdateChainFeedback(0.1f);
  EXPECT_EQ(1u, Of(field, "BonusChipLighter").size());
  EXPECT_EQ(0.0f, field.CellAt(0, 0)->wobble[0]);  // two chips: no shaking
  field.chain.push_back(CellPos(2, 0));
  field.bonusPanel.UpdateChainFeedback(0.1f);
  // From three chips on, the chain's chips shake.
  EXPECT_NE(0.0f, field.CellAt(0, 0)->wobble[0]);
  EXPECT_EQ(1u, Of(field, "BonusChipLighter").size());  // the light already runs
  // A falling chip in the chain drops the whole chain and stops its shaking.
  field.CellAt(1, 0)->falling = true;
  field.bonusPanel.UpdateChainFeedback(0.1f);
  EXPECT_TRUE(field.chain.empty());
  EXPECT_FALSE(field.chainInProgress);
  EXPECT_EQ(0.0f, field.CellAt(0, 0)->wobble[0]);
}

}  // namespace

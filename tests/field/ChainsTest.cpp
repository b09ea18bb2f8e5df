// The chain rule, strikes on a cell, clearing the chain in progress and refilling a column.
#include <algorithm>

#include "field/FieldTestSupport.h"
#include "fieldview/FieldSound.h"

namespace {

using field_test::FieldTest;
using field_test::SampleCounter;
using field_test::SetKinds;

// The cells of one search; the bottom Line is left empty (the view never counts row 0).
struct ChainCase {
  // The label used as the trace for the case.
  const char* what;
  // The level lines, top row first as FieldWithLevel takes them.
  std::vector<std::string> lines;
  // Chip kinds for SetKinds: a digit is a chip kind, 'r' is rubbish and '.' is no chip.
  std::vector<std::string> kinds;
  // Whether SearchChains should find at least one chain.
  bool chainFound;
};

// Chains link only side neighbours of one kind. An L counts but corner contacts do not. Cell
// bonuses, stones, rubbish chips and missing cells break a run, while ice and earth under a chip
// do not. Every chain found has at least three cells.
TEST_F(FieldTest, TheChainRule) {
  const ChainCase cases[] = {
      {"an L of three", {"00.", "00.", "..."}, {"0..", "00.", "..."}, true},
      {"three touching at corners", {"000.", "000.", "000.", "...."}, {"0.1.", "1011", "..0.", "...."}, false},
      {"a cell bonus between", {"0B0.", "...."}, {"000.", "...."}, false},
      {"a stone between", {"0S0.", "...."}, {"000.", "...."}, false},
      {"rubbish between", {"000.", "...."}, {"0r0.", "...."}, false},
      {"no cell between", {"0.0.", "...."}, {"0.0.", "...."}, false},
      {"ice between", {"040.", "...."}, {"000.", "...."}, true},
      {"earth between", {"030.", "...."}, {"000.", "...."}, true},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameField& field = FieldWithLevel(c.lines);
    SetKinds(field, c.kinds);
    field.chains.SearchChains();
    EXPECT_TRUE(field.chainsSearched);
    EXPECT_EQ(c.chainFound, !field.foundChains.empty());
    for (const ChainCells& chain : field.foundChains) EXPECT_GE(chain.size(), 3u);
  }
}

TEST_F(FieldTest, AStraightRunIsRecordedFromBothEndsInSearchOrder) {
  GameField& field = FieldWithLevel({"0000.", "....."});
  // Kinds "1000." leave one run of kind 0 in columns 1 to 3 of row 1.
  SetKinds(field, {"1000.", "....."});
  field.chains.SearchChains();
  // From column 1: right is the only way on; down, up and left are blocked at the end.
  const ChainCells forward = {CellPos(1, 1), CellPos(2, 1), CellPos(3, 1)};
  const ChainCells backward = {CellPos(3, 1), CellPos(2, 1), CellPos(1, 1)};
  // The list holds eight copies: first four of the run read from column 1, then four read from
  // column 3.
  ASSERT_EQ(8u, field.foundChains.size());
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(forward, field.foundChains[i]) << i;
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(backward, field.foundChains[i]) << i;
  // The colour table is indexed as row × kChainColourStride + column, and the entry for column 1,
  // row 1 holds 1.
  EXPECT_EQ(field.chainColours[static_cast<size_t>(1 * FieldGeometry::kChainColourStride + 1)], 1);
  // The search area starts one 44-pixel row up, leaving row 0 out, and spans the five columns (5 ×
  // 44 = 220 pixels).
  EXPECT_EQ(IntRect(0, 44, 5 * 44, 3 * 44), field.searchArea);

  // Nothing is searched during the opening flight.
  field.foundChains.clear();
  // While startMoveRunning is set, the search finds nothing.
  field.startMoveRunning = true;
  field.chains.SearchChains();
  EXPECT_TRUE(field.foundChains.empty());
}

// The work budget leaves an ordinary field's list as it is and stops the walk through a
// large area of one kind.
TEST_F(FieldTest, TheSearchBudgetKeepsTheStarterLevelsWhole) {
  // For each starter level and each of 20 seeds, chips are dealt from the level's chip set. A
  // search with no step limit and one with kDefaultChainSearchSteps must give the same non-empty
  // list.
  for (const char* name : {"il1", "il2", "il3", "il4"}) {
    SCOPED_TRACE(name);
    GameField& field = MakeField();
    ASSERT_TRUE(LoadXmlFile(field.levelFile.levelDocument, GLIMMER_GAME_DIR "/level.xml"));
    field.levelFile.LoadLevel(name);
    for (int seed = 1; seed <= 20; ++seed) {
      Random::Seed(seed);
      for (Chip& chip : field.chips)
        chip.kind = field.chipSet[static_cast<size_t>(Random::Next() % field.chipSetCount)];
      field.chainSearchStepLimit = INT64_MAX;
      field.chains.SearchChains();
      const std::vector<ChainCells> unbounded = field.foundChains;
      field.chainSearchStepLimit = GameField::kDefaultChainSearchSteps;
      field.chains.SearchChains();
      EXPECT_FALSE(unbounded.empty());
      EXPECT_EQ(unbounded, field.foundChains) << seed;
    }
  }
  // A 10×10 area of a single kind still yields chains but uses up the budget, leaving the steps at
  // or below 0.
  GameField& field = FieldWithLevel(std::vector<std::string>(10, "0000000000."));
  SetKinds(field, std::vector<std::string>(10, "0000000000."));
  field.chains.SearchChains();
  EXPECT_FALSE(field.foundChains.empty());
  EXPECT_LE(field.chainSearchStepsLeft, 0);
}

TEST_F(FieldTest, StrikesBreakIceFirstAndLowerTheEarthOnce) {
  SampleCounter sound;
  GameField& field = FieldWithLevel({"62S0", "...."});
  Chip& iced = *field.CellAt(0, 1);
  Chip& earth = *field.CellAt(1, 1);
  Chip& stone = *field.CellAt(2, 1);
  // Cells 0 to 2 are set up as iced, earth and stone; only the first two get chips, of kind 0.
  SetKinds(field, {"00..", "...."});

  // A strike on ice starts it breaking and leaves the chip unhit, with wall still at 2.
  field.chains.ClearEarth(0, 1, 1.0f, true);
  EXPECT_TRUE(iced.iceBreaking);
  EXPECT_FALSE(iced.hit);
  EXPECT_EQ(2, iced.wall);

  // With the timer at 1.0, the first strike plays ClearEarth and the two after it play nothing.
  field.strikeSoundTimer = 1.0f;
  field.chains.ClearEarth(1, 1, 0.75f, true);
  EXPECT_TRUE(earth.hit);
  EXPECT_FLOAT_EQ(0.75f, earth.hitValue);
  EXPECT_EQ(2, earth.wall);
  // The first strike on earth only marks it hit with the given value. The second lowers wall from
  // 2 to 1, and the third leaves it at 1.
  field.chains.ClearEarth(1, 1, 1.0f, true);
  EXPECT_EQ(1, earth.wall);
  field.chains.ClearEarth(1, 1, 1.0f, true);
  EXPECT_EQ(1, earth.wall);
  // Three strikes without time passing: one sample.
  EXPECT_EQ(1, sound.Count("ClearEarth"));
  field.strikeSoundTimer = 0.2f;
  // With the last argument false and the timer at 0.2, no sample plays and the timer is set to 0.
  field.chains.ClearEarth(1, 1, 1.0f, false);
  EXPECT_EQ(1, sound.Count("ClearEarth"));
  EXPECT_EQ(0.0f, field.strikeSoundTimer);

  // A stone takes no strike: it is not hit and its wall stays at 1.
  field.chains.ClearEarth(2, 1, 1.0f, true);
  EXPECT_FALSE(stone.hit);
  EXPECT_EQ(1, stone.wall);
}

TEST_F(FieldTest, ClearingTheChainStopsTheWobble) {
  for (size_t length : {3u, 4u}) {
    SCOPED_TRACE(length);
    GameField& field = FieldWithLevel(std::vector<std::string>(9, "000000000"));
    for (Chip& chip : field.chips) chip.wobble = {1.0f, 1.0f};
    // Lengths 3 and 4 take the first cells of row 0 on a 9×9 field where every chip wobbles.
    field.chain = {CellPos(0, 0), CellPos(1, 0), CellPos(2, 0), CellPos(3, 0)};
    field.chain.resize(length);
    field.maybeMoveTimer = 3.0f;
    field.chains.ClearChain();
    EXPECT_TRUE(field.chain.empty());
    // ClearChain also sets maybeMoveTimer to 0.
    EXPECT_EQ(0.0f, field.maybeMoveTimer);
    // For four cells the wobble also stops within 3 columns and 3 rows of the last cell (3,0), a
    // 7×7 square cut by the field's edge. For three cells the far-off (-99,-99) makes that square
    // empty, so only the chain's chips stop.
    const CellPos last = length == 4 ? CellPos(3, 0) : CellPos(-99, -99);
    for (const Chip& chip : field.chips) {
      const bool inChain = chip.row == 0 && chip.column < static_cast<int>(length);
      const bool inBlock = std::abs(chip.column - last.column) <= 3 && std::abs(chip.row - last.row) <= 3;
      const float expected = inChain || inBlock ? 0.0f : 1.0f;
      EXPECT_EQ(expected, chip.wobble[0]) << chip.column << "," << chip.row;
      EXPECT_EQ(expected, chip.wobble[1]) << chip.column << "," << chip.row;
    }
  }
}

// One column of five cells: a fixture per case, the rows listed bottom first.
class RefillTest : public FieldTest {
 protected:
  // cellsBottomFirst: Line characters; kindsBottomFirst: SetKinds characters.
  GameField& Column(const std::string& cellsBottomFirst, const std::string& kindsBottomFirst) {
    std::vector<std::string> lines, kinds;
    // Walks the strings from their end so that the top cell comes first, as FieldWithLevel
    // expects. The i-- > 0 form ends cleanly at index 0 with an unsigned counter.
    for (size_t i = cellsBottomFirst.size(); i-- > 0;) {
      lines.push_back(std::string(1, cellsBottomFirst[i]));
      kinds.push_back(std::string(1, kindsBottomFirst[i]));
    }
    GameField& field = FieldWithLevel(lines);
    SetKinds(field, kinds);
    return field;
  }
  // A refilled cell must hold a chip whose offset.y is the height it falls from. It is falling
  // exactly when that height is above 0.
  static void ExpectFall(GameField& field, int row, float height) {
    const Chip& chip = *field.CellAt(0, row);
    EXPECT_NE(-1, chip.kind) << row;
    EXPECT_EQ(height, chip.offset.y) << row;
    EXPECT_EQ(height > 0.0f, chip.falling) << row;
  }
};

TEST_F(RefillTest, ChipsFallIntoGapsAndNewOnesComeFromTheTop) {
  // Bottom up: a chip of kind 0, a gap, a chip of kind 1, then two gaps.
  GameField& field = Column("00000", "0.1..");
  field.chains.RefillColumn(0, true, 0.0f);
  EXPECT_EQ(0, field.CellAt(0, 0)->kind);
  ExpectFall(field, 0, 0.0f);
  EXPECT_EQ(1, field.CellAt(0, 1)->kind);
  // Kind 1 drops one cell (44) into the gap. The three emptied top cells get new chips, all
  // falling from 3 × 44 = 132 and starting transparent.
  ExpectFall(field, 1, 44.0f);
  for (int r = 2; r <= 4; ++r) {
    ExpectFall(field, r, 132.0f);
    EXPECT_EQ(0.0f, field.CellAt(0, r)->alpha);
  }
  // The chips of a column land one after another.
  EXPECT_LT(field.CellAt(0, 2)->fallStart, field.CellAt(0, 4)->fallStart);
}

TEST_F(RefillTest, BarriersIcedChipsAndStonesStayPut) {
  {
    SCOPED_TRACE("a cell bonus");
    // Bottom up: a gap, a cell bonus, a chip of kind 0, then a gap.
    GameField& field = Column("0B00", "..0.");
    field.chains.RefillColumn(0, true, 0.0f);
    ExpectFall(field, 0, 44.0f);  // from under the barrier
    // The cell bonus holds no chip and keeps none.
    EXPECT_EQ(-1, field.CellAt(0, 1)->kind);
    EXPECT_EQ(0, field.CellAt(0, 2)->kind);
    ExpectFall(field, 2, 0.0f);
    ExpectFall(field, 3, 44.0f);
  }
  for (const char* fixed : {"4", "S"}) {
    SCOPED_TRACE(fixed);
    GameField& field = Column(std::string("00") + fixed + "0", "..0.");
    field.chains.RefillColumn(0, true, 0.0f);
    // With an iced chip or a stone at row 2, that cell does not move. The two gaps under it get
    // chips falling from 88 and 44, and the top gap gets one falling from 44.
    ExpectFall(field, 0, 88.0f);
    ExpectFall(field, 1, 44.0f);
    ExpectFall(field, 2, 0.0f);
    EXPECT_EQ(0, field.CellAt(0, 2)->kind);
    ExpectFall(field, 3, 44.0f);
  }
}

TEST_F(RefillTest, RubbishStaysWithinTheColumnLimit) {
  for (int limit : {0, 1}) {
    SCOPED_TRACE(limit);
    // Twelve cells with no chips. Each round clears every non-rubbish chip and refills with the
    // flag false, unlike the earlier tests.
    GameField& field = Column(std::string(12, '0'), std::string(12, '.'));
    field.columnRubbishMax[0] = limit;
    int most = 0;
    for (int round = 0; round < 20; ++round) {
      for (int r = 0; r < 12; ++r)
        if (field.CellAt(0, r)->kind != FieldGeometry::kRubbishKind) field.CellAt(0, r)->kind = -1;
      field.chains.RefillColumn(0, false, 0.0f);
      int rubbish = 0;
      for (int r = 0; r < 12; ++r) rubbish += field.CellAt(0, r)->kind == FieldGeometry::kRubbishKind;
      most = std::max(most, rubbish);
      // The column's rubbish count always matches the rubbish chips present, and over 20 rounds
      // the most seen equals the limit.
      EXPECT_EQ(rubbish, field.columnRubbishCount[0]);
    }
    EXPECT_EQ(limit, most);
  }
}

TEST_F(FieldTest, PlayableCells) {
  // Row 1 holds a chip, a stone, a cell bonus and a rubbish chip.
  GameField& field = FieldWithLevel({"0SB0.", "....."});
  SetKinds(field, {"0..r.", "....."});
  // The first flag lets a stone cell count and the second lets a rubbish chip count. A cell bonus
  // never counts, nor does row 0 or a column outside the field.
  EXPECT_TRUE(field.IsPlayableCell(0, 1, false, false));
  EXPECT_FALSE(field.IsPlayableCell(1, 1, false, false));
  EXPECT_TRUE(field.IsPlayableCell(1, 1, true, false));
  EXPECT_FALSE(field.IsPlayableCell(2, 1, true, true));
  EXPECT_FALSE(field.IsPlayableCell(3, 1, true, false));
  EXPECT_TRUE(field.IsPlayableCell(3, 1, false, true));
  EXPECT_FALSE(field.IsPlayableCell(0, 0, true, true));
  EXPECT_FALSE(field.IsPlayableCell(-1, 1, true, true));
}

}  // namespace

// The cell record, the grid helpers, blocking and the curve parameter search.
#include "field/ControllerTestSupport.h"
#include "field/FieldTestSupport.h"
#include "field/MovementControllers.h"
#include "kernel/Input.h"

namespace {

using field_test::ControllerFieldTest;
using field_test::FieldTest;
using field_test::Manager;

TEST(ChipTest, PictureRectangleFollowsTheKind) {
  struct Case {
    int kind;
    float uMin, uMax, vMin, vMax;
  };
  const Case cases[] = {
      {0, 0.0f, 0.171875f, 0.828125f, 1.0f},
      {4, 0.6875f, 0.859375f, 0.828125f, 1.0f},
      {5, 0.0f, 0.171875f, 0.65625f, 0.828125f},
      {7, 0.34375f, 0.515625f, 0.65625f, 0.828125f},
      // Truncating division puts kind -1 left of the atlas.
      {-1, -0.171875f, 0.0f, 0.828125f, 1.0f},
  };
  for (const Case& c : cases) {
    Chip chip;
    chip.kind = c.kind;
    chip.UpdateUV();
    EXPECT_FLOAT_EQ(c.uMin, chip.uv.uMin) << c.kind;
    EXPECT_FLOAT_EQ(c.uMax, chip.uv.uMax) << c.kind;
    EXPECT_FLOAT_EQ(c.vMin, chip.uv.vMin) << c.kind;
    EXPECT_FLOAT_EQ(c.vMax, chip.uv.vMax) << c.kind;
  }
}

TEST(ChipTest, ConstructionValuesAndFall) {
  Random::Seed(7);
  Chip chip(3, 2);
  EXPECT_EQ(132.0f, chip.position.x);
  EXPECT_EQ(88.0f, chip.position.y);
  EXPECT_EQ(-1, chip.bonusKind);
  EXPECT_EQ(3, chip.bonusValue);
  EXPECT_EQ(255.0f, chip.alpha);
  EXPECT_TRUE(chip.sideFlags[0] && chip.sideFlags[3]);
  EXPECT_GE(chip.accentTimer, 5.0f);
  EXPECT_LT(chip.accentTimer, 9.0f);

  chip.StartFall(88.0f);
  EXPECT_TRUE(chip.falling);
  EXPECT_EQ(44.0f, chip.fallStep);
  EXPECT_EQ(800.0f, chip.fallAcceleration);
  chip.fallStep = 10.0f;
  chip.StartFall(20.0f);  // a running fall keeps its values
  EXPECT_EQ(88.0f, chip.fallStart);
  EXPECT_EQ(10.0f, chip.fallStep);
}

TEST_F(FieldTest, PatternCellsStayInsideTheGrid) {
  // Cells everywhere but the middle of the top row.
  GameField& field = FieldWithLevel({"0.0", "000"});
  ASSERT_EQ(4, field.columnCount);
  ASSERT_EQ(3, field.rowCount);
  struct Case {
    int column, row, index, rotation;
    bool expected;
  };
  const Case cases[] = {
      // Offset 9 (-2, 1) from the lower-left corner, in all four turns: never inside.
      {0, 0, 9, 0, false}, {0, 0, 9, 1, false}, {0, 0, 9, 2, false}, {0, 0, 9, 3, false},
      // Offset 9 from the upper-right cell: past the bounds or on the border.
      {2, 1, 9, 0, false}, {2, 1, 9, 1, false}, {2, 1, 9, 2, false}, {2, 1, 9, 3, false},
      // Offset 10 (-2, -1) from the upper-right cell reaches (0, 0) unturned only.
      {2, 1, 10, 0, true}, {2, 1, 10, 1, false}, {2, 1, 10, 2, false}, {2, 1, 10, 3, false},
      {0, 0, 10, 2, true},  // (2, 1) half turned
      // Offset 1 (1, 0) turned: (0, 1), (-1, 0), (0, -1).
      {0, 0, 1, 0, true}, {0, 0, 1, 1, true}, {0, 0, 1, 2, false}, {0, 0, 1, 3, false},
      {1, 0, 3, 0, false},  // the gap
      {1, 0, 0, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, field.HasPatternCell(c.column, c.row, c.index, c.rotation))
        << c.column << "," << c.row << " index " << c.index << " turn " << c.rotation;
}

TEST_F(FieldTest, ClearingAnEmptyLevelPointsEverySlotAtTheSentinel) {
  GameField& field = MakeField();
  field.ClearField();
  EXPECT_TRUE(field.chips.empty());
  for (int i = 0; i < FieldGeometry::kGridSlots; ++i)
    for (int j = 0; j < FieldGeometry::kGridSlots; ++j) ASSERT_EQ(field.noCell, field.cells[i][j]);
  EXPECT_TRUE(field.noCell->noColour);
  EXPECT_EQ(0, field.noCell->wall);
}

// Every holder of a pointer into the chips lets go when the board replaces them: the cell
// table, the receivers' cells, the energy particles' cells, the chain and the chips that a
// running swap moves (which then ends without touching a record).
TEST_F(ControllerFieldTest, ReplacingTheChipsLeavesNoPointerIntoTheOldOnes) {
  GameField& field = FieldWithLevel({"000", "000"});
  Chip* left = field.CellAt(0, 0);
  Chip* right = field.CellAt(1, 0);
  ASSERT_NE(field.noCell, left);
  field.receivers.emplace_back();
  field.receivers.back().cells = {left, right};
  field.EnsureParticlePool();
  field.particles[3].cell = right;
  field.chain = {CellPos(0, 0), CellPos(1, 0)};
  auto* swap = static_cast<SwapChip*>(Start(new SwapChip(0, 0, 1, 0, 0.0f, 0.5f, &field, true, 0, 0)));
  ASSERT_EQ(left, swap->chipA);

  field.ReplaceChips({Chip(2, 1)});
  EXPECT_TRUE(field.receivers.back().cells.empty());
  EXPECT_EQ(nullptr, field.particles[3].cell);
  EXPECT_TRUE(field.chain.empty());
  EXPECT_EQ(nullptr, swap->chipA);
  EXPECT_EQ(nullptr, swap->chipB);
  EXPECT_EQ(field.noCell, field.CellAt(0, 0));
  ASSERT_EQ(1u, field.chips.size());
  EXPECT_EQ(2, field.chips[0].column);
  for (int frame = 0; frame < 4; ++frame) Manager().Update(0.25f);
  EXPECT_EQ(0.0f, field.chips[0].offset.x);
}

TEST_F(FieldTest, GridsAndPoolAreMadeByTheFirstLevelAndALaterLevelReplacesItCompletely) {
  const std::string levels =
      field_test::LevelXml("big", {"0000000", "0e00000", "0000000", "0000000", "0000000"},
                           field_test::ReceiverXml(5, 3, 2, 2)) +
      field_test::LevelXml("small", {"00.", "e00"}, field_test::ReceiverXml(2, 0, 1, 1));
  GameField& field = MakeField();
  const GameField& built = field;
  EXPECT_FALSE(built.cells.HasSlots() || built.cellPresent.HasSlots() ||
               built.cellValues.HasSlots() || built.distanceMap.HasSlots());
  EXPECT_TRUE(built.particles.empty());
  EXPECT_EQ(field.noCell, built.CellAt(3, 3));
  EXPECT_EQ(0.0f, built.cellValues[7][7]);

  SetLevels(field, levels);
  field.levelFile.LoadLevel("big");
  EXPECT_TRUE(field.cells.HasSlots());
  ASSERT_EQ(size_t(FieldGeometry::kParticleCount), field.particles.size());
  EXPECT_EQ(17, field.particles[17].slot);
  EXPECT_NE(field.noCell, field.CellAt(6, 4));
  field.energyFlow.SpawnParticle(12, 3);
  field.levelFile.LoadLevel("small");

  // The same as the small level loaded into a field that never held another.
  GameField& fresh = MakeField();
  SetLevels(fresh, levels);
  fresh.levelFile.LoadLevel("small");
  field_test::ExpectSameLevel(field, fresh);
  for (int i = 0; i < FieldGeometry::kGridSlots; ++i)
    for (int j = 0; j < FieldGeometry::kGridSlots; ++j)
      ASSERT_EQ(fresh.cells[i][j] == fresh.noCell, field.cells[i][j] == field.noCell) << i << "," << j;
  for (int c = 0; c < fresh.columnCount; ++c)
    for (int r = 0; r < fresh.rowCount; ++r) {
      EXPECT_EQ(fresh.cellValues[c][r], field.cellValues[c][r]) << c << "," << r;
      EXPECT_EQ(fresh.distanceMap[c][r], field.distanceMap[c][r]) << c << "," << r;
    }
  EXPECT_EQ(1, field.particleCount);  // loading a level leaves the pool to the level start
}

TEST_F(FieldTest, UsedAreaSkipsEmptyOuterColumns) {
  // Column 0 is empty; column 3 (columnCount - 1) is always empty.
  GameField& field = FieldWithLevel({".00", ".00"});
  ASSERT_EQ(4, field.columnCount);
  field.ComputeUsedArea();
  EXPECT_EQ(1, field.usedLeft);
  EXPECT_EQ(3, field.usedRight);
  EXPECT_EQ(0, field.usedBottom);
  EXPECT_EQ(2, field.usedTop);

  GameField& empty = MakeField();
  empty.columnCount = 5;
  empty.rowCount = 4;
  empty.ComputeUsedArea();
  EXPECT_EQ(5, empty.usedLeft);
  EXPECT_EQ(0, empty.usedRight);
  EXPECT_EQ(4, empty.usedBottom);
  EXPECT_EQ(0, empty.usedTop);
}

// Counts the pointer operations that reach the field.
class PointerCountingField : public GameField {
 public:
  using GameField::GameField;
  void MouseUp(const Point& p) override {
    releases.push_back(p);
    GameField::MouseUp(p);
  }
  void MouseMove(const Point& p) override {
    moves.push_back(p);
    GameField::MouseMove(p);
  }
  std::vector<Point> releases, moves;
};

TEST_F(FieldTest, BlockingDropsTheChainInProgress) {
  auto field = std::make_unique<PointerCountingField>("GameField");
  Mouse().Move(120, 200);
  field->chainInProgress = true;
  field->chain = {CellPos(1, 1), CellPos(1, 2)};
  field->BlockField();
  EXPECT_TRUE(field->chain.empty());
  EXPECT_FALSE(field->chainInProgress);
  ASSERT_EQ(1u, field->releases.size());
  ASSERT_EQ(1u, field->moves.size());
  EXPECT_EQ(Point(120, 400), field->releases[0]);
  EXPECT_EQ(Point(120, 400), field->moves[0]);
  EXPECT_EQ(1, field->blockCount);

  // Without a chain only the count grows.
  field->BlockField();
  EXPECT_EQ(1u, field->releases.size());
  EXPECT_EQ(2, field->blockCount);
}

TEST(SplineParameterTest, AnswersEarlyOrAfterSixteenPasses) {
  SplinePath<float> rising;  // 0 .. 100 along one straight segment
  rising.addKey(0.0f, 100.0f);
  rising.addKey(100.0f, 100.0f);
  // Pass 1 looks at 0.5 (value 50): within 1.0 of 50.5, answered at once.
  EXPECT_FLOAT_EQ(0.5f, FindSplineParameter(rising, 50.5f));
  // 25 is reached in pass 2 (0.25).
  EXPECT_FLOAT_EQ(0.25f, FindSplineParameter(rising, 25.0f));

  // A path that never comes within 1.0 of the target runs all sixteen passes: with no
  // change of sign the interval keeps its lower half, and the answer is its middle.
  SplinePath<float> low;
  low.addKey(0.0f, 0.0f);
  low.addKey(0.0f, 0.0f);
  const float t = FindSplineParameter(low, 50.0f);
  EXPECT_FLOAT_EQ(1.0f / 131072.0f, t);
}

}  // namespace

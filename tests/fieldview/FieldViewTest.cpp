// The view of the field: visible cells, screen to cell, centring, atlas rectangles and the
// per-frame display values.
#include "field/FieldTestSupport.h"
#include "render/Texture.h"

namespace {

using field_test::FieldTest;

// Cells are 44 pixels wide, so 22 × (usedLeft + usedRight) is the centre of the used area. For
// 0..18 that gives 396 − 400 = −4; for 3..9 it gives 264 − 400 = −136.
TEST_F(FieldTest, SmallLevelsShowCentred) {
  GameField& field = MakeField();
  // Up to 18 columns (792 pixels) the used area is centred whatever the argument.
  field.usedLeft = 0;
  field.usedRight = 18;
  field.SetScrollX(123.0f);
  EXPECT_EQ(22.0f * 18 - 400, field.scrollX);
  field.usedLeft = 3;
  field.usedRight = 9;
  field.SetScrollX(123.0f);
  EXPECT_EQ(22.0f * 12 - 400, field.scrollX);
  field.usedLeft = 0;
  field.usedRight = 19;
  field.SetScrollX(123.0f);
  EXPECT_EQ(123.0f, field.scrollX);
  // Vertically the limit is 12 rows (528 pixels).
  field.usedBottom = 0;
  field.usedTop = 12;
  field.SetScrollY(50.0f);
  // Twelve rows give 22 × 12 − 277 = −13, and the requested 50 is ignored; with 13 rows it is
  // kept.
  EXPECT_EQ(22.0f * 12 - 277, field.scrollY);
  field.usedTop = 13;
  field.SetScrollY(50.0f);
  EXPECT_EQ(50.0f, field.scrollY);
}

TEST_F(FieldTest, VisibleCells) {
  GameField& field = MakeField();
  field.columnCount = field.rowCount = 100;
  int c0, r0, nc, nr;
  field.scrollX = 8.0f;
  field.view.GetVisibleCellRect(c0, r0, nc, nr);
  // Column 0 still counts as visible up to an 8-pixel scroll; from 9 pixels the first visible
  // column is 1 and one fewer column is counted.
  EXPECT_EQ(0, c0);  // 8 pixels of column 0 still count
  EXPECT_EQ(18, nc);
  EXPECT_EQ(1, r0);
  EXPECT_EQ(11, nr);
  field.scrollX = 9.0f;
  field.view.GetVisibleCellRect(c0, r0, nc, nr);
  EXPECT_EQ(1, c0);
  EXPECT_EQ(17, nc);
  // Bounded by the level.
  field.columnCount = 5;
  field.rowCount = 3;
  field.view.GetVisibleCellRect(c0, r0, nc, nr);
  EXPECT_EQ(5, nc);
  EXPECT_EQ(3, nr);

  int firstColumn, firstRow, columnSpan, rowSpan;
  field.scrollX = -100.0f;
  field.scrollY = 100.0f;
  // GetVisibleCellRange spans more than GetVisibleCellRect: 20 × 14 on a large level, against 18 ×
  // 11.
  field.view.GetVisibleCellRange(firstColumn, firstRow, columnSpan, rowSpan);
  EXPECT_EQ(1, firstColumn);
  EXPECT_EQ(3, firstRow);
  EXPECT_EQ(6, columnSpan);
  EXPECT_EQ(4, rowSpan);
  field.columnCount = field.rowCount = 100;
  field.view.GetVisibleCellRange(firstColumn, firstRow, columnSpan, rowSpan);
  EXPECT_EQ(20, columnSpan);
  EXPECT_EQ(14, rowSpan);
}

TEST_F(FieldTest, ScreenPointsToCells) {
  GameField& field = MakeField();
  int column, row;
  EXPECT_EQ(0, field.view.ScreenToCell(Point(0, 44), column, row));
  EXPECT_EQ(0, column);
  EXPECT_EQ(0, field.view.ScreenToCell(Point(0, 43), column, row));  // -1 / 44 truncates to 0
  field.scrollX = 50.7f;
  field.scrollY = 10.0f;
  // Across, (40 + 50.7) / 44 ≈ 2.06, which truncates to column 2.
  field.view.ScreenToCell(Point(40, 130), column, row);
  EXPECT_EQ(2, column);
  EXPECT_EQ(2, row);
}

TEST(TileRectangleTest, MarginsShrinkOrWidenTheWindow) {
  Texture2D atlas;
  // With 44-pixel tiles, 220 pixels hold five tiles a row, so tile 7 is row 1, column 2: u runs
  // from 88 to 132.
  atlas.imageWidth = atlas.imageHeight = 220;  // five tiles a row
  atlas.paddedWidth = atlas.paddedHeight = 256;
  float u0, u1, v0, v1;
  FieldView::GetTileUV(atlas, 7, u0, u1, v0, v1, 0);
  EXPECT_FLOAT_EQ(88.0f / 256, u0);
  EXPECT_FLOAT_EQ(132.0f / 256, u1);
  // v counts from the image's bottom: tile row 1 spans 220 − 88 = 132 to 220 − 44 = 176.
  EXPECT_FLOAT_EQ(132.0f / 256, v0);  // tile row 1 from the top
  EXPECT_FLOAT_EQ(176.0f / 256, v1);
  float nextU0, nextU1, nextV0, nextV1;
  FieldView::GetTileUV(atlas, 8, nextU0, nextU1, nextV0, nextV1, 0);
  EXPECT_FLOAT_EQ(u1, nextU0);  // neighbours touch
  // A margin of −4 widens every side by 4 pixels.
  FieldView::GetTileUV(atlas, 7, u0, u1, v0, v1, -4);
  EXPECT_FLOAT_EQ(84.0f / 256, u0);
  EXPECT_FLOAT_EQ(136.0f / 256, u1);  // 52 pixels centred on the tile
  EXPECT_FLOAT_EQ(128.0f / 256, v0);
  EXPECT_FLOAT_EQ(180.0f / 256, v1);

  Texture2D empty;  // never loaded: no rectangle, no division by zero
  FieldView::GetTileUV(empty, 3, u0, u1, v0, v1, 0);
  EXPECT_EQ(0.0f, u1);
}

TEST_F(FieldTest, ReceiverPictureRectangle) {
  GameField& field = MakeField();
  auto picture = std::make_unique<Texture2D>();
  picture->paddedWidth = picture->paddedHeight = 512;
  field.receiversTexture = TextureRef::Owned(std::move(picture));
  EnergyReceiver receiver;
  receiver.uvColumn = 3;
  receiver.uvRow = 0;
  receiver.width = receiver.height = 3;
  field.view.UpdateReceiverUV(receiver);
  // Column 3 starts at 3 × 44 = 132, and a width of 3 cells adds another 132; both are divided by
  // the padded 512.
  EXPECT_FLOAT_EQ(132.0f / 512, receiver.uMin);
  EXPECT_FLOAT_EQ(264.0f / 512, receiver.uMax);
  // Row 0 is the top of the picture, so v runs down from 1 by 3 × 44 = 132 pixels.
  EXPECT_FLOAT_EQ(1.0f - 132.0f / 512, receiver.vMin);
  EXPECT_FLOAT_EQ(1.0f, receiver.vMax);
}

TEST_F(FieldTest, ScoreCounterAndFade) {
  GameField& field = MakeField();
  field.score = 1000;
  // Each step adds a tenth of what is left, truncated: 100 of 1000, 90 of 900, 81 of 810, 72 of
  // 729 and 65 of 657.
  const int steps[] = {100, 90, 81, 72, 65};
  int shown = 0;
  for (int step : steps) {
    field.levelEnd.UpdateScoreCounter(0.3f);
    shown += step;
    EXPECT_EQ(shown, field.shownScore);
  }
  // Five steps of 0.3 make a phase of 1.5, of which only the fraction 0.5 is kept.
  EXPECT_NEAR(0.5f, field.scoreGlowPhase, 1e-5f);  // 1.5 keeps its fraction
  while (field.score - field.shownScore >= 10) field.levelEnd.UpdateScoreCounter(0.01f);
  const int before = field.shownScore;
  field.levelEnd.UpdateScoreCounter(0.01f);
  EXPECT_EQ(before + 1, field.shownScore);
  field.score = field.shownScore - 5;
  field.levelEnd.UpdateScoreCounter(0.01f);
  // A shown score above the real one also moves by one point per update: from score + 5 to score +
  // 4.
  EXPECT_EQ(field.score + 4, field.shownScore);

  field.levelEndFade = 0.9f;
  field.levelEnd.UpdateLevelEndFade(0.2f);
  EXPECT_EQ(0.9f, field.levelEndFade);  // not fading
  field.levelEndFadeOn = true;
  field.levelEnd.UpdateLevelEndFade(0.2f);
  // While fading, the value rises by the step but stops at 1.0.
  EXPECT_EQ(1.0f, field.levelEndFade);
  field.levelEndFade = -0.5f;
  field.levelEnd.UpdateLevelEndFade(0.2f);
  EXPECT_FLOAT_EQ(-0.3f, field.levelEndFade);  // a delay counts in whole seconds
}

TEST_F(FieldTest, ReleasingStyleTexturesEmptiesTheSlots) {
  GameField& field = MakeField();
  field.styleTextures[0] = std::make_unique<Texture2D>();
  field.styleTextures[31] = std::make_unique<Texture2D>();
  // Every slot is emptied, the first and the last (31) included.
  field.ReleaseStyleTextures();
  for (const auto& slot : field.styleTextures) EXPECT_EQ(nullptr, slot);
}

// Records each press and release with its x, and lets MouseDown report false.
class PressCountingField : public GameField {
 public:
  using GameField::GameField;
  bool MouseDown(const Point& p) override {
    journal.push_back("down " + std::to_string(p.x));
    return false;
  }
  void MouseUp(const Point& p) override { journal.push_back("up " + std::to_string(p.x)); }
  std::vector<std::string> journal;
};

TEST_F(FieldTest, ADoubleClickIsOneMorePressAndRelease) {
  auto field = std::make_unique<PressCountingField>("GameField");
  // A double click produces one MouseDown and then one MouseUp at the same point, in that order.
  field->MouseDoubleClick(Point(17, 300));
  EXPECT_EQ((std::vector<std::string>{"down 17", "up 17"}), field->journal);
}

}  // namespace

// Empty runs, the fitting of the view and the camera's smoothing.
#include "field/FieldTestSupport.h"

namespace {

using field_test::FieldTest;
using field_test::ReceiverXml;

TEST_F(FieldTest, GapsBetweenCellsBelongToTheLevel) {
  GameField& field = FieldWithLevel({"0.0"});
  EXPECT_FALSE(field.IsEmptyRun(1, 0, 0, 1, 1));  // closed on both sides
  EXPECT_TRUE(field.IsEmptyRun(3, 0, 0, 1, 1));   // at the level's edge
  EXPECT_FALSE(field.IsEmptyRun(0, 0, 1, 0, 4));  // through cells
  EXPECT_TRUE(field.IsEmptyRun(0, 1, 1, 0, 4));   // the row above
  // A start left of column 0 shrinks the run by the skipped positions.
  EXPECT_TRUE(field.IsEmptyRun(-3, 1, 1, 0, 4));
}

TEST_F(FieldTest, ARunBesideTheReceiverIsNotEmpty) {
  const std::vector<std::string> lines = {"00000", "00000", "00000", "00000"};
  GameField& bare = FieldWithLevel(lines);
  EXPECT_TRUE(bare.IsEmptyRun(0, 4, 1, 0, 5));
  EXPECT_TRUE(bare.IsEmptyRun(5, 0, 0, 1, 4));
  GameField& field = FieldWithLevel(lines, ReceiverXml(2, 1, 3, 3));
  EXPECT_FALSE(field.IsEmptyRun(0, 4, 1, 0, 5));  // just above it
  EXPECT_FALSE(field.IsEmptyRun(5, 0, 0, 1, 4));  // just right of it
  EXPECT_TRUE(field.IsEmptyRun(0, 5, 1, 0, 5));   // a row further up
}

TEST_F(FieldTest, FittingBalancesTheMarginsOfANarrowLevel) {
  // Eight columns (5 to 12) in an eighteen-column view.
  const std::string row = ".....00000000";
  GameField& field = FieldWithLevel({row, row, row});
  float x = 0.0f, y = 0.0f;
  EXPECT_TRUE(field.FitCameraTarget(x, y));
  const float leftMargin = 5 * 44 - x;
  const float rightMargin = x + FieldView::fieldViewWidth - 13 * 44;
  EXPECT_NEAR(leftMargin, rightMargin, 1.0f);
  // A second fit of the fitted point moves it no more.
  const float fittedX = x;
  field.FitCameraTarget(x, y);
  EXPECT_EQ(fittedX, x);
}

TEST_F(FieldTest, ALevelSmallerThanTheViewStaysCentredWhereverTheFitStarts) {
  // Eight columns and three rows from the origin: the view that centres them (as the view
  // moves set it) has a negative scroll.
  const std::string row = "00000000";
  GameField& field = FieldWithLevel({row, row, row});
  field.SetScrollX(0.0f);
  field.SetScrollY(0.0f);
  const float centredX = field.scrollX, centredY = field.scrollY;
  ASSERT_LT(centredX, 0.0f);
  const float starts[][2] = {{centredX, centredY}, {centredX - 130, centredY}, {centredX + 90, centredY - 60},
                             {0.0f, 0.0f}};
  for (const auto& start : starts) {
    float x = start[0], y = start[1];
    field.FitCameraTarget(x, y);
    const float leftMargin = -x, rightMargin = x + FieldView::fieldViewWidth - 8 * 44;
    EXPECT_NEAR(leftMargin, rightMargin, 1.0f) << start[0] << ", " << start[1];
    const float bottomMargin = -y, topMargin = y + FieldView::fieldViewHeight - 3 * 44;
    EXPECT_NEAR(bottomMargin, topMargin, 1.0f) << start[0] << ", " << start[1];
  }
  // The centred view itself is where the fit leaves it.
  float x = centredX, y = centredY;
  EXPECT_FALSE(field.FitCameraTarget(x, y));
  // A run wholly left of the field is empty, unless the receiver's picture stands beside it.
  EXPECT_TRUE(field.IsEmptyRun(-1, 0, 0, 1, 3));
  EXPECT_TRUE(field.IsEmptyRun(0, -1, 1, 0, 8));
  GameField& withReceiver = FieldWithLevel({row, row, row}, ReceiverXml(0, 0, 3, 3));
  EXPECT_FALSE(withReceiver.IsEmptyRun(-1, 0, 0, 1, 3));
}

TEST_F(FieldTest, ACompletedLevelCentresOnTheLastReceiver) {
  GameField& field = FieldWithLevel({"0000"}, ReceiverXml(0, 0, 1, 1) + ReceiverXml(10, 20, 3, 3));
  field.levelCompleted = true;
  float x = 5000.0f, y = -300.0f;
  EXPECT_TRUE(field.FitCameraTarget(x, y));
  EXPECT_EQ(10 * 44 - 400 + 66, x);
  EXPECT_EQ(20 * 44 - 277 + 66, y);
  EXPECT_FALSE(field.FitCameraTarget(x, y));  // already there
}

TEST_F(FieldTest, TheCameraAnchorAveragesTheLastSecond) {
  GameField& field = MakeField();
  field.cameraTarget = Vec3(12.0f, 7.0f, 0.0f);
  field.SmoothCamera(0.1f);  // before the first move the anchor is the target
  EXPECT_EQ(field.cameraTarget, field.cameraAnchor);

  field.playStarted = true;
  field.cameraTarget = Vec3();
  for (int i = 0; i < 10; ++i) field.SmoothCamera(0.1f);
  ASSERT_EQ(10u, field.cameraSamples.size());
  field.cameraTarget = Vec3(440.0f, 0.0f, 0.0f);
  for (int step = 1; step <= 10; ++step) {
    field.SmoothCamera(0.1f);
    EXPECT_EQ(44.0f * step, field.cameraAnchor.x) << step;
  }
  EXPECT_EQ(10u, field.cameraSamples.size());
  // A frame shorter than a tenth adds no sample.
  field.SmoothCamera(0.05f);
  EXPECT_EQ(10u, field.cameraSamples.size());
}

}  // namespace

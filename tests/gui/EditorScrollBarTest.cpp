// The editors' scroll bars.
#include "ControlTestSupport.h"
#include "gui/EditorScrollBar.h"

namespace gui_test {
namespace {

using EditorScrollBarTest = ControlsFixture;

// The thumb's position is the drag point's y minus the track's y, clamped to 0..length, and x
// plays no part. So y 120 gives 20, y 200 gives 50, and y -5 gives 0. A Drag with no press first,
// or after EndDrag, changes nothing. A press while dragging is taken anywhere and drags too.
TEST_F(EditorScrollBarTest, VerticalBarDragsItsThumbAlongTheTrack) {
  ScrollBar bar = VerticalScrollBar();
  EXPECT_EQ(50, bar.length);
  bar.x = 100, bar.y = 100;
  EXPECT_FALSE(bar.MouseDown(Point(108, 120)));  // beside the track
  bar.Drag(Point(103, 140));
  EXPECT_EQ(0, bar.position);
  EXPECT_TRUE(bar.MouseDown(Point(103, 97)));  // within half a thumb below the track
  EXPECT_EQ(0, bar.position);
  struct Step {
    int y, position;
  } steps[] = {{200, 50}, {120, 20}, {149, 49}, {150, 50}, {-5, 0}};
  for (const Step& s : steps) {
    bar.Drag(Point(500, s.y));
    EXPECT_EQ(s.position, bar.position) << s.y;
  }
  bar.Drag(Point(0, 120));
  EXPECT_FLOAT_EQ(0.4f, bar.GetRatio());
  EXPECT_TRUE(bar.MouseDown(Point(900, 900)));  // a miss does not end a drag, and drags
  EXPECT_EQ(50, bar.position);
  bar.EndDrag(Point(0, 0));
  bar.Drag(Point(0, 140));
  EXPECT_EQ(50, bar.position);
}

// A press at x 60 on a track starting at 10 sets position 50. The draw is two untextured quads in
// the current colour word, the thumb at (10 + 50 - 3, 20 - 7). A zero-length bar answers ratio 0.
TEST_F(EditorScrollBarTest, HorizontalBarHitsAndDraws) {
  ScrollBar bar = HorizontalScrollBar();
  bar.x = 10, bar.y = 20, bar.length = 100;
  EXPECT_TRUE(bar.MouseDown(Point(60, 26)));
  EXPECT_EQ(50, bar.position);
  EXPECT_FALSE(ScrollBar(10, 20, 100, false, 6, 14).MouseDown(Point(60, 27)));
  device.SetColorWord(0xFF112233);
  bar.Draw();
  std::vector<RecordingRenderBackend::Draw> draws = Draws();
  std::vector<DrawVertex> v;
  for (const auto& d : draws) {
    EXPECT_EQ(0u, d.texture);
    v.insert(v.end(), d.vertices.begin(), d.vertices.end());
  }
  ASSERT_EQ(8u, v.size());
  EXPECT_EQ(0xFF112233u, v[0].colour);
  // The thumb: (x + position - 3, y - 7, 6, 14).
  EXPECT_EQ(57.0f, v[4].x);
  EXPECT_EQ(13.0f, v[4].y);

  ScrollBar empty(0, 0, 0, true, 14, 6);
  EXPECT_EQ(0.0f, empty.GetRatio());
}

}  // namespace
}  // namespace gui_test

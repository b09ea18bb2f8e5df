// Layer-file numbers at the extremes: positions, slider travel, list-box rows and steps,
// and a message text scaled far beyond the screen.
#include <unistd.h>

#include "ControlTestSupport.h"
#include "gui/ListBox.h"
#include "gui/MessageBoxWidget.h"
#include "gui/Slider.h"
#include "kernel/XmlNumbers.h"

namespace gui_test {
namespace {

// These are not-a-number, both infinities, a value far outside int range, and the two 32-bit int
// limits. Each one is written into attributes that must fall back or stay bounded.
const char* const kExtremes[] = {"nan", "inf", "-inf", "1e30", "2147483647", "-2147483648"};

class WidgetLimitsTest : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    ResetBoundedNumberLog();
  }
};

// One extreme value is written into the slider's y, its min limit offset and the knob's x. Each
// falls back: y is taken as 0, which gives slider->y of 600 on the 600-high screen. The range
// equals the max of 150, as it would with a min of 0, and only knobOffsetX reverts to 0 while the
// readable y of 3 is kept.
TEST_F(WidgetLimitsTest, ExtremePositionsAndTravelsFallBack) {
  for (const char* v : kExtremes) {
    const std::string value = v;
    auto slider = Make<Slider>(R"(<Slider name="s"><position x="100" y=")" + value +
                               R"("/><limitOffsets min=")" + value + R"(" max="150"/>
        <manipulatorOffset><at x=")" + value + R"(" y="3"/></manipulatorOffset></Slider>)");
    ASSERT_NE(nullptr, slider) << value;
    EXPECT_EQ(600, slider->y) << value;  // y 0 from the top
    EXPECT_EQ(150, slider->range) << value;
    EXPECT_EQ(0, slider->knobOffsetX) << value;
    EXPECT_EQ(3, slider->knobOffsetY) << value;
  }
}

// width, step and numOfItems all receive the same value. Since none is accepted, numOfItems and
// step keep their defaults of 3 and 52, while width only has to stay within 0 to
// NumberLimits::kSize.
TEST_F(WidgetLimitsTest, ListBoxRowsAndStepsAreBoundedWhenRead) {
  for (const char* v : {"2147483647", "1e30", "nan", "601", "-1"}) {
    const std::string value = v;
    auto list = Make<ListBox>(R"(<ListBox name="l" width=")" + value + R"(" step=")" + value +
                              R"(" numOfItems=")" + value + R"("><position x="400" y="200"/>
        <items><item>a</item></items></ListBox>)");
    ASSERT_NE(nullptr, list) << value;
    EXPECT_EQ(3, list->numOfItems) << value;  // the defaults
    EXPECT_EQ(52, list->step) << value;
    EXPECT_GE(list->width, 0) << value;
    EXPECT_LE(list->width, NumberLimits::kSize) << value;
    // No result is checked here: the press only has to return after walking the bounded rows.
    list->MouseDown(Point(400, 410));  // one pass over at most the bounded rows
  }
  // 600 is accepted for both numOfItems and step, so 601 in the loop above is the first value
  // rejected.
  auto widest = Make<ListBox>(R"(<ListBox name="l" numOfItems="600" step="600"/>)");
  EXPECT_EQ(600, widest->numOfItems);
  EXPECT_EQ(600, widest->step);
}

// MessageBoxWidget reads Messages.xml from the current folder. The test therefore switches into
// the fixture folder only for the construction and switches back before the checks that could end
// the test early.
TEST_F(WidgetLimitsTest, AMessageBoxNeverGrowsPastTheScreen) {
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
  ASSERT_EQ(0, chdir(folder.c_str()));
  WriteFile(folder + "/Messages.xml", R"(<Messages><Message name="Huge"><Text>
      <string font="small" scale="100" height="100">abcdefghij</string></Text></Message>
      </Messages>)");
  MessageBoxWidget box("Huge");
  ASSERT_EQ(0, chdir(cwd));
  ASSERT_NE(nullptr, box.message);
  EXPECT_EQ(800, box.width);
  EXPECT_EQ(600, box.height);
  box.Draw();
  // Each quad adds four vertices, so dividing by 4 counts the quads drawn.
  EXPECT_LE(Vertices().size() / 4, size_t(20 * 15 + 10));  // tiles of the screen, the text
}

}  // namespace
}  // namespace gui_test

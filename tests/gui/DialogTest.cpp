// Dialog elements, the continue-game dialog and the two frames.
#include <algorithm>

#include "FlowTestSupport.h"
#include "gui/ContinueGameConfirm.h"
#include "gui/DialogElement.h"
#include "gui/DialogFrame.h"
#include "gui/PopupFrame.h"
#include "render/FormattedText.h"

namespace gui_test {
namespace {

// Fixture for single buttons and button lists, built on the flow fixture that registers the 120 x
// 36 Normal, Active and Pressed textures for each button prefix.
class DialogElementTest : public FlowFixture {
 protected:
  // Builds a button from the "Ok" textures and draws it once at the origin with scale 1, because
  // the hit rectangle stays unset until a draw; the mouse tests need it in place first.
  std::unique_ptr<TextureButtonElement> Button(const std::string& name, int x = 0, int y = 0) {
    auto button = TextureButtonElement::FromPrefix(name, nullptr, x, y, "Ok");
    button->Draw(Point(0, 0), 1.0f);  // the hit rectangle comes from the draw
    return button;
  }
};

// The rectangle is centred on the draw point plus the scaled offset: (0 + 10 - 60, 0 + 20 - 18) =
// (-50, 2) at scale 1; at scale 0.5 it is (400 + 5 - 30, 300 + 10 - 9) = (375, 301), sized 60 x
// 18; a hidden button draws an empty rectangle.
TEST_F(DialogElementTest, DrawPlacesTheHitRectangleAroundTheCentreWithOffsetAndScale) {
  auto button = Button("B", 10, 20);
  EXPECT_EQ(IntRect(-50, 2, 120, 36), button->hitRect);
  button->Draw(Point(400, 300), 0.5f);
  EXPECT_EQ(IntRect(375, 301, 60, 18), button->hitRect);
  button->visible = false;
  button->Draw(Point(400, 300), 1.0f);
  EXPECT_EQ(IntRect(0, 0, 0, 0), button->hitRect);
}

// Hovering plays ButtonOnMouse and turns the cursor active; the press posts "down", and the
// release over the button posts "press" then "up" and plays ButtonClick, leaving the button
// unpressed.
TEST_F(DialogElementTest, PressAndReleaseOverTheButtonPostDownPressUp) {
  auto button = Button("B");
  button->MouseMove(Point(0, 0));
  EXPECT_TRUE(button->hovered);
  EXPECT_TRUE(cursor.IsActive());
  EXPECT_TRUE(button->MouseDown(Point(0, 0)));
  button->MouseUp(Point(0, 0));
  EXPECT_EQ((std::vector<std::string>{"B:down:0", "B:press:0", "B:up:0"}), Posted());
  EXPECT_EQ((std::vector<std::string>{"ButtonOnMouse", "ButtonClick"}), TakeSounds());
  EXPECT_FALSE(button->pressed);
}

// Leaving the button before the release cancels the click, so neither "press" nor "up" is posted.
TEST_F(DialogElementTest, MovingOffBeforeReleasePostsOnlyDown) {
  auto button = Button("Cancel");
  button->MouseMove(Point(0, 0));
  button->MouseDown(Point(0, 0));
  button->MouseMove(Point(100, 100));
  button->MouseUp(Point(100, 100));
  EXPECT_EQ((std::vector<std::string>{"Cancel:down:0"}), Posted());
}

// MouseDown answers false unless the button was hovered by an earlier MouseMove, and also when any
// button other than the left one (button 0) is down.
TEST_F(DialogElementTest, RightButtonAndUnhoveredPressesAreIgnored) {
  auto button = Button("B");
  EXPECT_FALSE(button->MouseDown(Point(0, 0)));  // never hovered: the point is not tested
  button->MouseMove(Point(0, 0));
  Mouse().button = 1;
  EXPECT_FALSE(button->MouseDown(Point(0, 0)));
  EXPECT_TRUE(Posted().empty());
}

// The hover test also samples the texture: with the rectangle at (-20, -20), point (10, 0) falls
// on texture column 30, where the lambda gives false, and (-10, 0) falls on column 10, where it
// gives true.
TEST_F(DialogElementTest, TransparentPixelsAreNotTheButton) {
  AddTexture("RoundNormal", 40, 40, [](int x, int) { return x < 20; });
  auto button = TextureButtonElement::FromPrefix("R", nullptr, 0, 0, "Round");
  button->Draw(Point(0, 0), 1.0f);  // hit rectangle (-20, -20, 40, 40)
  button->MouseMove(Point(10, 0));   // right half: transparent
  EXPECT_FALSE(button->hovered);
  button->MouseMove(Point(-10, 0));
  EXPECT_TRUE(button->hovered);
}

// Both buttons overlap and both become hovered, but the list stops offering the press once the
// first element takes it, so only A posts "down".
TEST_F(DialogElementTest, ListOffersAPressUntilOneElementTakesIt) {
  DialogElementList list;
  TextureButtonElement* first =
      static_cast<TextureButtonElement*>(list.Add(TextureButtonElement::FromPrefix("A", nullptr, 0, 0, "Ok")));
  TextureButtonElement* second =
      static_cast<TextureButtonElement*>(list.Add(TextureButtonElement::FromPrefix("B", nullptr, 0, 0, "Ok")));
  list.Draw(Point(0, 0), 1.0f);
  list.MouseMove(Point(0, 0));
  EXPECT_TRUE(first->hovered && second->hovered);
  EXPECT_TRUE(list.MouseDown(Point(0, 0)));
  EXPECT_TRUE(first->pressed);
  EXPECT_FALSE(second->pressed);
  EXPECT_EQ((std::vector<std::string>{"A:down:0"}), Posted());
}

// Loads the level-name strings that UpdateView looks up and makes Ann the active player, because
// the dialog reads the ISpy count from the active player's variables.
class ContinueGameTest : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    const std::string texts = folder + "/texts.xml";
    WriteFile(texts, R"(<TextResources>
      <string id="Epilogue">Epilogue</string><string id="Level">Level</string>
      <string id="LevelName4">Amber</string><string id="LevelName8">Ash</string>
      <string id="LevelName1">Oak</string><string id="BookName2">Air</string>
      <string id="ISpyLevelName">Hidden</string><string id="DifferencesLevelName">Diff</string>
      <string id="Match3LevelName">Gems</string></TextResources>)");
    Core::GetGUIManager().LoadText(texts);
    GameInfo& info = GetGameInfo();
    info.AddNewPlayer("Ann");
    info.setActivePlayer("Ann");
  }
};

// The same level can name a different level and mini-game depending on CompleteISpyLevels: level
// 40 gives Air and Hidden with 2, but Ash and Gems with 1.
TEST_F(ContinueGameTest, UpdateViewNamesTheLevelThatWasLeft) {
  struct Case {
    int level, completedISpy;
    const char* line1;
    const char* line2;
    const char* line3;
    bool threeLines;
  };
  const Case cases[] = {
      {80, 4, "", "Epilogue", "", true},
      {24, 1, "Amber", "Diff", "Level 21", false},
      {40, 2, "Air", "Hidden", "Level 33", false},
      {40, 1, "Ash", "Gems", "Level 33", true},
      {7, 1, "Oak", "Gems", "Level 7", true},
  };
  ContinueGameConfirm dialog("Confirm");
  for (const Case& c : cases) {
    GameInfo& info = GetGameInfo();
    info.setLevel(c.level);
    info.ActivePlayer()->variables.setInt("CompleteISpyLevels", c.completedISpy);
    // Each UpdateView resets the glow to -1, which the loop checks after every case.
    dialog.AcceptMessage(Message("UpdateView"));
    EXPECT_EQ(c.line1, dialog.line1) << c.level;
    EXPECT_EQ(c.line2, dialog.line2) << c.level;
    // The epilogue case has no third line worth checking, so only the first two lines and the line
    // count are compared.
    if (c.level != 80) {
      EXPECT_EQ(c.line3, dialog.line3) << c.level;
    }
    EXPECT_EQ(c.threeLines, dialog.threeLines) << c.level;
    EXPECT_FLOAT_EQ(-1.0f, dialog.glowProgress);
  }
  // After updates totalling 5.5 s, the glow has run its course and ends at 1.
  dialog.Update(0.5f);
  dialog.Update(5.0f);
  EXPECT_FLOAT_EQ(1.0f, dialog.glowProgress);
}

// Builds the dialog from markup, so its buttons are placed relative to the dialog's origin, and
// checks that a press reaches them only there.
TEST_F(ContinueGameTest, ButtonsTakePressesAroundTheDialogsOrigin) {
  auto dialog = Make<ContinueGameConfirm>(R"(<ContinueGameConfirm name="Confirm"/>)");
  ASSERT_TRUE(dialog);
  // The dialog is made fully opaque white before Draw lays out the button rectangles.
  dialog->color = Color(255, 255, 255, 255);
  dialog->Draw();
  // The Cancel button's centre lies 116 pixels above (400, 300).
  const Point cancel(400, 300 - 116);
  dialog->MouseMove(cancel);
  EXPECT_TRUE(dialog->MouseDown(cancel));
  dialog->MouseUp(cancel);
  EXPECT_EQ((std::vector<std::string>{"Cancel:down:0", "Cancel:press:0", "Cancel:up:0"}), Posted());
  dialog->MouseMove(Point(100, 100));
  // A point away from every button is taken by none of them, so MouseDown answers false.
  EXPECT_FALSE(dialog->MouseDown(Point(100, 100)));
}

// ---- frames ----

class FrameTest : public FlowFixture {
 protected:
  // Frames size themselves from the text's width and height alone, so the rest of the text stays
  // default.
  FormattedText Text(int w, int h) {
    FormattedText text;
    text.width = w;
    text.height = h;
    return text;
  }
  struct Box {
    float left, bottom, right, top;
    size_t quads;
  };
  // Starts from opposite extremes so the first vertex sets every edge. The quad count assumes four
  // vertices per quad; with no vertices the box stays inverted and the count is 0.
  Box Bounds() {
    Box box{1e9f, 1e9f, -1e9f, -1e9f, 0};
    const std::vector<DrawVertex> vertices = Vertices();
    for (const DrawVertex& v : vertices) {
      box.left = std::min(box.left, v.x);
      box.right = std::max(box.right, v.x);
      box.bottom = std::min(box.bottom, v.y);
      box.top = std::max(box.top, v.y);
    }
    box.quads = vertices.size() / 4;
    return box;
  }
};

// The 120-wide text is widened to the 200 minimum, and the height is 20 + 12. After 0.25 s of
// opening the alpha is trunc(0.25 x 255) = 63. Close and a second Open are both ignored
// mid-opening, and the repeated Open plays no sound.
TEST_F(FrameTest, DialogFrameKeepsItsMinimumSizeAndOpensOnlyWhenClosed) {
  FormattedText text = Text(120, 20);
  DialogFrame frame;
  frame.SetMinWidth(200);
  frame.SetText(&text);
  EXPECT_EQ(200, frame.width);
  EXPECT_EQ(32, frame.height);
  EXPECT_EQ(1, frame.texture->clampAddress);

  frame.Open();
  EXPECT_EQ((std::vector<std::string>{"DialogWindow"}), TakeSounds());
  frame.Update(0.25f);
  EXPECT_EQ(63, frame.color.a);
  frame.Close();  // still opening: ignored
  frame.Open();
  EXPECT_TRUE(TakeSounds().empty());
  EXPECT_EQ(DialogFrame::kOpening, frame.state);
  frame.Update(0.75f);
  EXPECT_EQ(DialogFrame::kOpen, frame.state);
  EXPECT_EQ(255, frame.color.a);
  EXPECT_FLOAT_EQ(1.0f, frame.scale);
  frame.Close();
  frame.Update(1.0f);
  EXPECT_EQ(DialogFrame::kClosed, frame.state);
  EXPECT_EQ(0, frame.color.a);
  EXPECT_FALSE(frame.IsShown());
}

// Worked numbers: the width is 200 + 192 = 392 and the height is 32 + 128 = 160. A left tail puts
// the left edge at 100 - 15 = 85; a right tail puts the right edge at 100 + 15 = 115, so the left
// edge is 115 - 392 = -277. The bottom is 100 - 74 = 26 in every case.
TEST_F(FrameTest, DialogFrameWithTailIsDrawnOnTheSideItsOrientationSays) {
  struct Case {
    bool tailOnLeft;
    int extraHeight;
    Box expected;
  };
  // Anchor (100, 100), inner size 200 x 32: the frame is 392 wide and 160 (+ extra) high.
  const Case cases[] = {
      {true, 0, {85, 26, 477, 186, 8}},     // no edge above the tail at height 32
      {false, 0, {-277, 26, 115, 186, 8}},
      {true, 32, {85, 26, 477, 218, 9}},  // the box grows upwards from the tail
  };
  for (const Case& c : cases) {
    FormattedText text = Text(150, 20);
    DialogFrame frame;
    frame.SetMinWidth(200);
    frame.SetText(&text);
    frame.SetExtraHeight(c.extraHeight);
    frame.SetOrientation(c.tailOnLeft);
    frame.SetPosition(Point(100, 100));
    frame.Open();
    frame.Update(1.0f);
    // The draws recorded so far are taken and dropped, so Bounds measures only this frame's
    // vertices.
    Draws();
    frame.Draw(false, 1.0f);
    const Box box = Bounds();
    EXPECT_FLOAT_EQ(c.expected.left, box.left) << c.tailOnLeft << c.extraHeight;
    EXPECT_FLOAT_EQ(c.expected.bottom, box.bottom) << c.tailOnLeft << c.extraHeight;
    EXPECT_FLOAT_EQ(c.expected.right, box.right) << c.tailOnLeft << c.extraHeight;
    EXPECT_FLOAT_EQ(c.expected.top, box.top) << c.tailOnLeft << c.extraHeight;
    EXPECT_EQ(c.expected.quads, box.quads) << c.tailOnLeft << c.extraHeight;
  }
}

// SetText answers the popup's height. A popup that would run off the screen is pushed back: x 700
// becomes 626 for a width of 120, and y 540 becomes 524 for a height of 30. A popup already at
// those limits stays put.
TEST_F(FrameTest, PopupFrameStaysOnTheScreen) {
  struct Case {
    Point at;
    int w, h;
    Point expected;
  };
  const Case cases[] = {
      {{700, 100}, 120, 30, {626, 100}},
      {{100, 540}, 120, 30, {100, 524}},
      {{626, 524}, 120, 30, {626, 524}},
  };
  for (const Case& c : cases) {
    FormattedText text = Text(c.w, c.h);
    PopupFrame popup;
    EXPECT_EQ(c.h, popup.SetText(&text));
    popup.SetPosition(c.at);
    EXPECT_EQ(c.expected, Point(popup.x, popup.y));
  }
}

// Open answers the state it left (closed). After 0.3 s the alpha is trunc(0.3 x 255) = 76. Close
// then sets the fade to 1 - 0.3 = 0.7, so after 0.1 s more the fade is 0.8 and the alpha is 255 x
// 0.2 = 51 rather than a jump back to opaque.
TEST_F(FrameTest, PopupFrameClosingFromOpeningStartsFromTheAlphaReached) {
  FormattedText text = Text(100, 20);
  PopupFrame popup;
  popup.SetText(&text);
  EXPECT_EQ(PopupFrame::kClosed, popup.Open());
  popup.Update(0.3f);
  EXPECT_EQ(76, popup.color.a);
  EXPECT_EQ(PopupFrame::kOpening, popup.Close());
  EXPECT_FLOAT_EQ(0.7f, popup.fade);
  popup.Update(0.1f);  // fade 0.8 of closing: alpha keeps falling from where it was
  EXPECT_EQ(51, popup.color.a);
  popup.Update(0.2f);
  EXPECT_EQ(PopupFrame::kClosed, popup.state);

  popup.Open();
  popup.Update(1.5f);
  EXPECT_EQ(PopupFrame::kOpen, popup.state);
  EXPECT_FLOAT_EQ(1.0f, popup.fade);
  // Once open, the popup draws its 100 x 20 text inside a box 154 wide and 66 high, with its
  // lower-left corner at the set position.
  popup.SetPosition(Point(10, 20));
  Draws();
  popup.Draw(1.0f);
  const Box box = Bounds();
  EXPECT_FLOAT_EQ(10, box.left);
  EXPECT_FLOAT_EQ(20, box.bottom);
  EXPECT_FLOAT_EQ(10 + 154, box.right);
  EXPECT_FLOAT_EQ(20 + 66, box.top);
}

}  // namespace
}  // namespace gui_test

// The fairy's hint bubble: opening and closing, the queue, buttons, placement, freeze time,
// auto-close, the store's flags and the messages it delivers.
#include <algorithm>

#include "FlowTestSupport.h"
#include "gui/HintWidget.h"
#include "gui/PendingMessages.h"

namespace gui_test {
namespace {

class HintWidgetTest : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    LoadLayers(R"(
      <Layer name="Below"><Controls>
        <Recorder name="R"><rect x="0" y="0" width="800" height="600"/></Recorder>
      </Controls></Layer>
      <Layer name="Hint"><Controls><HintWidget name="Hint"/></Controls></Layer>)");
    const std::string hints = folder + "/hints.xml";
    WriteFile(hints, R"(<HintMessages>
      <Message id="Ok" onlyOkButton="true" needDrawPalka="false"><formatedText text="Hello" font="small"/></Message>
      <Message id="Q" onlyOkButton="false" needDrawPalka="false" yesNo="true"><formatedText text="Sure?" font="small"/></Message>
      <Message id="Tip" onlyOkButton="false" needDrawPalka="false" onlyShow="true" showTime="2.0"><formatedText text="Look" font="small"/></Message>
      <Message id="Cont" onlyOkButton="false" needDrawPalka="false"><formatedText text="Go on" font="small"/></Message>
      <Message id="Shifted" onlyOkButton="true" needDrawPalka="false"><formatedText text="Here" font="small"/>
        <ToRightOrientShift x="5" y="6"/><ToLeftOrientShift x="-7" y="-8"/></Message>
      <Message id="Named" onlyOkButton="false" needDrawPalka="false" yesNo="true"><formatedText text="Delete #Who# now?" formateWidth="280" font="small"/></Message>
    </HintMessages>)");
    GetGameInfo().LoadHintMessages(hints);
    Core::GetScreen().pushLayer(GetLayer("Below"));
    Core::GetScreen().pushLayer(GetLayer("Hint"));
    hint = dynamic_cast<HintWidget*>(GetWidget("Hint", "Hint"));
    ASSERT_TRUE(hint);
    faerie.SetPosition(400.0f, 300.0f);
    Posted();
    TakeSounds();
    Journal().clear();
  }

  void Show(const std::string& id) { hint->AcceptMessage(Message("Show", id)); }
  // Shows the "Ok" bubble open over the menu button "R" (under the whole screen); the middle
  // of its Ok.
  Point ShowOkOverTheMenuButton() {
    Message menu("SetMenuButton");
    menu.getVariables().setString("Layer", "Below");
    menu.getVariables().setString("Widget", "R");
    hint->AcceptMessage(menu);
    Show("Ok");
    Step(1.0f);
    hint->Draw();  // places the buttons
    const IntRect ok = hint->okButton->hitRect;
    return Point(ok.x + ok.width / 2, ok.y + ok.height / 2);
  }
  void Send(const std::string& name) { hint->AcceptMessage(Message(name)); }
  // Updates in steps of 1/8 s (exact in binary, so phase ends land on a step).
  void Step(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += 0.125f) hint->Update(0.125f);
  }
  std::vector<std::string> Visible() const {
    std::vector<std::string> names;
    for (const auto& element : hint->elementList.Elements())
      if (element->visible) names.push_back(element->name);
    return names;
  }
  static HintWidgetState& Flags() { return GetGameInfo().HintState(); }

  HintWidget* hint = nullptr;
};

TEST_F(HintWidgetTest, OpensClosesAndKeepsTheStoresFlagsAndDeliversPendingMessages) {
  Recorder* target = static_cast<Recorder*>(GetWidget("Below", "R"));
  GetPendingMessages().Post(HandleOf(target), Message("Later"));
  Show("Ok");
  EXPECT_EQ(HintWidget::kOpening, hint->state);
  EXPECT_TRUE(Flags().hintOpening);
  EXPECT_EQ("Ok", Flags().shownHintId);
  EXPECT_EQ((std::vector<std::string>{"DialogWindow"}), TakeSounds());
  Step(0.125f);
  EXPECT_FALSE(hint->boxShown);
  Step(0.125f);
  EXPECT_TRUE(hint->boxShown);
  EXPECT_TRUE(Flags().hintOnScreen);
  EXPECT_FALSE(Flags().hintOpening);
  EXPECT_TRUE(Journal().empty());

  Send("Hide");
  EXPECT_FALSE(Flags().hintOnScreen);
  EXPECT_EQ((std::vector<std::string>{"R.Later:"}), Journal());
  EXPECT_EQ(HintWidget::kClosing, hint->state);
  Step(0.125f);
  EXPECT_TRUE(Posted().empty());
  Step(0.125f);
  EXPECT_EQ((std::vector<std::string>{"PopLayer::0"}), Posted());
  EXPECT_FALSE(hint->boxShown);
  EXPECT_EQ(nullptr, hint->text);
}

TEST_F(HintWidgetTest, ASecondShowWaitsForTheFirstBubbleToClose) {
  Show("Ok");
  Step(0.25f);
  Show("Cont");
  EXPECT_EQ(HintWidget::kClosing, hint->state);
  Step(0.25f);
  EXPECT_EQ(HintWidget::kOpening, hint->state);
  EXPECT_EQ("Cont", Flags().shownHintId);
  EXPECT_TRUE(Posted().empty());
  Step(0.25f);
  Send("Hide");
  Step(0.25f);
  EXPECT_EQ((std::vector<std::string>{"PopLayer::0"}), Posted());
}

TEST_F(HintWidgetTest, AnUnknownHintDoesNotOpen) {
  Show("NoSuchHint");
  EXPECT_EQ(HintWidget::kSteady, hint->state);
  EXPECT_FALSE(Flags().hintOpening);
  EXPECT_FALSE(hint->frame.IsShown());
  EXPECT_EQ((std::vector<std::string>{"PopLayer::0"}), Posted());
}

TEST_F(HintWidgetTest, ShowOnlyHintClosesItselfWhileItsLayerIsCurrentAndNotPaused) {
  Show("Tip");
  Core::GetScreen().popLayer();  // another layer on top: the bubble waits
  Step(1.0f);
  EXPECT_EQ(HintWidget::kOpening, hint->state);
  Core::GetScreen().pushLayer(GetLayer("Hint"));
  Send("Pause");
  Step(1.0f);
  EXPECT_EQ(HintWidget::kOpening, hint->state);
  Send("Continue");
  Step(1.875f);
  EXPECT_TRUE(hint->boxShown);
  EXPECT_EQ(HintWidget::kSteady, hint->state);
  Step(0.125f);  // 2 s of updates
  EXPECT_EQ(HintWidget::kClosing, hint->state);
  Step(0.25f);
  EXPECT_EQ((std::vector<std::string>{"PopLayer::0"}), Posted());
}

TEST_F(HintWidgetTest, ButtonSetsFollowTheHintAndTheChosenYesNoPair) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"Ok", {"Ok"}},
      {"Q", {"Yes", "No"}},
      {"Tip", {}},
      {"Cont", {"Continue", "DontShowAgain"}},
  };
  EXPECT_EQ((std::vector<std::string>{"Ok"}), Visible());
  for (const auto& c : cases) {
    Show(c.first);
    EXPECT_EQ(c.second, Visible()) << c.first;
  }
  hint->AcceptMessage(Message("SetYesNoButtonSet", 1));
  Show("Q");
  EXPECT_EQ((std::vector<std::string>{"Yes1", "No1"}), Visible());
  Step(0.25f);
  Send("Hide");
  EXPECT_EQ("Yes", hint->yesButton->name);
  EXPECT_EQ("No", hint->noButton->name);
  EXPECT_TRUE(Visible().empty());
}

TEST_F(HintWidgetTest, BubbleSitsBesideTheFairysHeadAndKeepsItsSide) {
  // A bubble needs about 390 px beside the fairy: she stands where her side has room.
  faerie.SetPosition(380.0f, 300.0f);
  Message right("Show", "Ok");
  right.getVariables().setBool("LeftToRightOrient", true);
  hint->AcceptMessage(right);
  EXPECT_EQ(Point(400, 325), Point(hint->x, hint->y));
  EXPECT_TRUE(hint->frame.getOrientation());

  Message shifted("Show", "Shifted");  // no side given: stays to the right
  shifted.getVariables().setPoint("Shift", Point(10, 20));
  hint->AcceptMessage(shifted);
  EXPECT_EQ(Point(415, 351), Point(hint->x, hint->y));
  EXPECT_TRUE(hint->frame.getOrientation());

  faerie.SetPosition(440.0f, 300.0f);
  Message left("Show", "Shifted");
  left.getVariables().setBool("LeftToRightOrient", false);
  hint->AcceptMessage(left);
  EXPECT_EQ(Point(393, 317), Point(hint->x, hint->y));
  Step(0.25f);
  EXPECT_FALSE(Flags().hintOrientation);

  // The buttons are placed under the text and hit where they are drawn.
  hint->Draw();
  EXPECT_EQ(IntRect(393 - 205 - 60, 317 - 10 - 18, 120, 36), hint->okButton->hitRect);
}

// A bubble never runs off the screen: a little short of room on its side it is pushed inside,
// far short it opens on the other side of the fairy, pushed inside from there when neither
// side has room; too high or too low it is pushed inside. The side asked for is kept for the
// next.
TEST_F(HintWidgetTest, ABubbleWithoutRoomOnItsSideOpensOnTheOtherOrIsPushedInside) {
  const int width = hint->frame.minWidth;  // "Hello" is narrower than the frame's least width
  struct Case {
    float fairyX, fairyY;
    bool asked;
    bool opens;
    int x, y;
  };
  const Case cases[] = {
      {380.0f, 300.0f, true, true, 400, 325},    // room on the right
      {600.0f, 300.0f, true, false, 560, 325},   // none on the right: opens left of her
      {150.0f, 300.0f, false, true, 170, 325},   // none on the left: opens right of her
      {400.0f, 300.0f, false, false, 377, 325},  // 17 px short on the left: pushed inside
      {430.0f, 300.0f, true, true, 423, 325},    // 27 px short on the right: pushed inside
      {470.0f, 300.0f, true, true, 423, 325},    // 67 px short: still pushed inside
      {500.0f, 300.0f, true, false, 460, 325},   // 97 px short: opens left of her
      {790.0f, 300.0f, true, false, 750, 325},   // near the right edge
      {-100.0f, 300.0f, false, true, 15, 325},   // off the left edge: pushed inside on the right
      {380.0f, 480.0f, true, true, 400, 482},    // 23 px too high: pushed down
      {600.0f, 590.0f, true, false, 560, 482},   // at the top, short on the right too
      {380.0f, 20.0f, false, false, 377, 74},    // 29 px too low, 37 short on the left: pushed up and right
  };
  for (const Case& c : cases) {
    hint->AcceptMessage(Message("Reset"));
    faerie.SetPosition(c.fairyX, c.fairyY);
    Message show("Show", "Ok");
    show.getVariables().setBool("LeftToRightOrient", c.asked);
    hint->AcceptMessage(show);
    const std::string at = std::to_string(c.fairyX) + ", " + std::to_string(c.fairyY);
    EXPECT_EQ(c.opens, hint->frame.getOrientation()) << at;
    EXPECT_EQ(Point(c.x, c.y), Point(hint->x, hint->y)) << at;
    EXPECT_EQ(c.asked, hint->leftToRight) << at;
    // What is drawn of the open bubble lies where its rectangle says, on the screen.
    Step(0.25f);
    Vertices();
    hint->Draw();
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const DrawVertex& v : Vertices()) {
      left = std::min(left, v.x), right = std::max(right, v.x);
      bottom = std::min(bottom, v.y), top = std::max(top, v.y);
    }
    const IntRect box = hint->BubbleRect();
    EXPECT_EQ(IntRect(int(left), int(bottom), int(right - left), int(top - bottom)), box) << at;
    EXPECT_GE(box.x, 0) << at;
    EXPECT_GE(box.y, 0) << at;
    EXPECT_LE(box.x + box.width, 800) << at;
    EXPECT_LE(box.y + box.height, 600) << at;
  }
  // Its buttons follow the side it opened on.
  hint->AcceptMessage(Message("Reset"));
  faerie.SetPosition(600.0f, 300.0f);
  Message show("Show", "Ok");
  show.getVariables().setBool("LeftToRightOrient", true);
  hint->AcceptMessage(show);
  hint->Draw();
  EXPECT_EQ(-105 - width / 2, hint->okButton->x);
}

// A screen that asks without the fairy puts the bubble where its question leaves the rest
// in sight, and the question names what it is about through a text variable.
TEST_F(HintWidgetTest, AGivenPositionPlacesTheBubbleWhereverTheFairyIs) {
  faerie.SetPosition(120.0f, 480.0f);
  Core::GetGUIManager().setTextVariable("Who", "Ann");
  Message show("Show", "Named");
  show.getVariables().setPoint("Position", Point(622, 115));
  show.getVariables().setPoint("Shift", Point(3, 4));
  show.getVariables().setBool("LeftToRightOrient", false);
  hint->AcceptMessage(show);
  EXPECT_EQ(Point(625, 119), Point(hint->x, hint->y));
  ASSERT_TRUE(hint->text);
  EXPECT_EQ("Delete Ann now?", hint->text->GetRowText(0));
}

TEST_F(HintWidgetTest, PressesOutsideTheBubble) {
  const Point outside(10, 10);
  Show("Cont");
  Step(0.25f);
  EXPECT_FALSE(hint->MouseDown(outside));  // frozen for 0.75 s
  EXPECT_EQ(HintWidget::kSteady, hint->state);
  EXPECT_TRUE(Journal().empty());
  Step(0.5f);
  EXPECT_FALSE(hint->MouseDown(outside));  // closes it and reaches the layer beneath
  EXPECT_EQ(HintWidget::kClosing, hint->state);
  EXPECT_EQ((std::vector<std::string>{"R.down"}), Journal());

  Step(0.25f);
  Show("Q");
  Step(1.0f);
  Journal().clear();
  hint->MouseDown(outside);  // a question waits for its answer
  EXPECT_EQ(HintWidget::kSteady, hint->state);
  EXPECT_EQ((std::vector<std::string>{"R.down"}), Journal());

  // While the fairy's step has a hint still to show, the press stays with the bubble.
  struct BusyFaerie : RecordingFaerie {
    BusyFaerie() { current_.hintDone = false; }
  } busy;
  SetFaerie(&busy);
  Journal().clear();
  hint->MouseDown(outside);
  EXPECT_TRUE(Journal().empty());
  SetFaerie(&faerie);
}

// A menu button beneath the bubble's "Ok" (the book menu's back button lies under two of the
// fairy's bubbles, and takes a press on it even while switched off) does not take the Ok's
// press; a press elsewhere still reaches it.
TEST_F(HintWidgetTest, TheBubblesOwnButtonComesBeforeTheMenuButtonBeneathIt) {
  const Point onOk = ShowOkOverTheMenuButton();
  Posted();
  Journal().clear();
  hint->MouseMove(onOk);
  hint->MouseDown(onOk);
  hint->MouseUp(onOk);
  EXPECT_EQ((std::vector<std::string>{"Ok:down:0", "Ok:press:0", "Ok:up:0"}), Posted());
  EXPECT_TRUE(std::find(Journal().begin(), Journal().end(), "R.down") == Journal().end());

  const Point beside(10, 10);
  hint->MouseMove(beside);
  EXPECT_TRUE(hint->MouseDown(beside));
  EXPECT_EQ((std::vector<std::string>{"R.down"}), Journal());
}

// A bubble that closes keeps its buttons where its last picture put them, and the pointer's
// hover with them: from the moment it starts to close, a press there is the menu button's
// beneath (the book menu's back button under the fairy's last bubble), and the gone bubble's
// Ok posts nothing.
TEST_F(HintWidgetTest, AClosingOrClosedBubblesButtonsLeaveThePressToTheMenuButton) {
  const Point onOk = ShowOkOverTheMenuButton();
  hint->MouseMove(onOk);
  ASSERT_TRUE(hint->okButton->hovered);
  Send("Hide");
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "closing");
    if (closed) Step(0.25f);
    ASSERT_EQ(closed, !hint->boxShown);
    hint->Draw();  // at its fading alpha: the hit rectangles stay
    Posted();
    Journal().clear();
    EXPECT_TRUE(hint->MouseDown(onOk));
    hint->MouseUp(onOk);
    EXPECT_EQ((std::vector<std::string>{"R.down"}), Journal());
    const std::vector<std::string> posted = Posted();
    EXPECT_TRUE(std::none_of(posted.begin(), posted.end(),
                             [](const std::string& m) { return m.rfind("Ok:", 0) == 0; }));
  }
}

// Enter answers a bubble that only tells something as a click on its button would, once its
// freeze time is over; a question waits for its answer, other keys do nothing.
TEST_F(HintWidgetTest, EnterPressesTheOkOrContinueButNotAnAnswer) {
  const struct {
    const char* hint;
    TextureButtonElement* HintWidget::*button;  // what Enter presses; null: nothing
  } cases[] = {
      {"Ok", &HintWidget::okButton},
      {"Cont", &HintWidget::continueButton},
      {"Q", nullptr},  // yes or no
  };
  const auto enter = [this] { hint->AcceptMessage(Message("KeyPress", "13")); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    Show(c.hint);
    Step(0.25f);
    Posted();
    TakeSounds();
    enter();  // still frozen
    EXPECT_TRUE(Posted().empty());
    Step(0.5f);
    hint->AcceptMessage(Message("KeyPress", "27"));
    hint->AcceptMessage(Message("KeyPress", "-13"));  // a key going down
    EXPECT_TRUE(Posted().empty());
    enter();
    const std::vector<std::string> byEnter = Posted(), enterSounds = TakeSounds();
    std::vector<std::string> byClick, clickSounds;
    if (c.button) {
      hint->Draw();  // places the buttons
      const IntRect r = (hint->*c.button)->hitRect;
      const Point centre(r.x + r.width / 2, r.y + r.height / 2);
      hint->MouseMove(centre);
      TakeSounds();  // what the pointer's arrival plays is no part of the press
      hint->MouseDown(centre);
      hint->MouseUp(centre);
      byClick = Posted();
      clickSounds = TakeSounds();
      EXPECT_FALSE(byClick.empty());
    }
    EXPECT_EQ(byClick, byEnter);
    EXPECT_EQ(clickSounds, enterSounds);
    Send("Hide");
    Step(0.25f);
  }
}

TEST_F(HintWidgetTest, EndMessageWaitsForTheLastQueuedHint) {
  Show("Ok");
  Step(0.25f);
  Message end("SetEndMessage");
  end.getVariables().setString("destLayer", "Below");
  end.getVariables().setString("destWidget", "R");
  end.getVariables().setString("message", "Done");
  hint->AcceptMessage(end);
  Show("Cont");  // queued: the first bubble closes without the end message
  Step(0.5f);
  EXPECT_TRUE(Journal().empty());
  Send("Hide");
  EXPECT_EQ((std::vector<std::string>{"R.Done:"}), Journal());

  // A target that is not loaded is skipped.
  Step(0.25f);
  Show("Ok");
  Step(0.25f);
  end.getVariables().setString("destLayer", "NotLoaded");
  hint->AcceptMessage(end);
  Send("Hide");
  EXPECT_EQ(1u, Journal().size());
}

TEST_F(HintWidgetTest, ResetClosesEverythingAtOnce) {
  Show("Ok");
  Step(0.25f);
  Send("Reset");
  EXPECT_FALSE(hint->boxShown);
  EXPECT_FALSE(hint->frame.IsShown());
  EXPECT_FALSE(Flags().hintOnScreen);
  EXPECT_FALSE(Flags().hintOpening);
  Show("Cont");  // opens at once: nothing is up any more
  EXPECT_EQ(HintWidget::kOpening, hint->state);
}

}  // namespace
}  // namespace gui_test

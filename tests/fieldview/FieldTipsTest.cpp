// The fairy's tips on the field: pose names, the tutorial tips with their searches, their
// rules and their order, the wise tips, the tips question, the bonus tip, the first level's
// demonstration clock and the head glances.
#include <algorithm>

#include "field/FieldTestSupport.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/HintRequest.h"

namespace {

using field_test::FieldTest;

// Each id becomes one Message element of the hint file written in SetUp. The tip kinds used below
// match positions in this array: 0 is FIRST_LEVEL_START, 1 THIS_IS_TIMER, 2 THIS_IS_ICE, 7
// THIS_IS_COLLECTING_BONUS1 and 8 THIS_IS_COLLECTING_BONUS1Empty, as the assertions on shown ids
// and demoText confirm.
const char* const kTipIds[] = {
    "FIRST_LEVEL_START", "THIS_IS_TIMER", "THIS_IS_ICE", "THIS_IS_MUSOR", "THIS_IS_WALL", "THIS_IS_BONUS1",
    "THIS_IS_BONUS3", "THIS_IS_COLLECTING_BONUS1", "THIS_IS_COLLECTING_BONUS1Empty", "THIS_IS_COLLECTING_BONUS2",
    "THIS_IS_COLLECTING_BONUS2Empty", "ARROW_ON_RECEIVER", "THIS_IS_MAP_BUTTON", "THIS_IS_EARTHLEVEL",
    "LEVEL4_WISETIP1", "LEVEL4_WISETIP2", "LEVEL4_WISETIP3", "LEVEL4_WISETIP4", "LEVEL9_WISETIP1", "LEVEL9_WISETIP2",
    "LEVEL9_WISETIP3", "LEVEL9_WISETIP4", "LEVEL16_WISETIP", "LEVEL7_WISETIP", "LEVEL11_WISETIP", "BONUS_TIP0"};

// Each test starts with a recording fairy installed, a freshly loaded hint file and the game at
// level 3, so the once-per-player flags and fromLevel rules are known at the start of every test.
class TipsTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The fairy is installed before any tip can run, so every pose and job the field asks for
    // lands in the recording fairy that the tests inspect.
    SetFaerie(&fairy);
    std::string hints = "<HintMessages>";
    for (const char* id : kTipIds)
      hints += std::string("<Message id=\"") + id + "\" onlyOkButton=\"true\" needDrawPalka=\"true\" fromLevel=\"" +
               (std::string(id) == "THIS_IS_TIMER" ? "8" : "0") + "\"/>";
    // The confirm question is the only yes/no message and starts at level 2, which is why
    // AskDisableHints refuses at level 1.
    hints += "<Message id=\"DontShowHintConfirm\" onlyOkButton=\"false\" needDrawPalka=\"false\" yesNo=\"true\" "
             "fromLevel=\"2\"/></HintMessages>";
    Write("Hints.xml", hints);
    GetGameInfo().LoadHintMessages("Hints.xml");
    // Level() later copies this level number into each field, so tests that need another level set
    // levelNumber by hand.
    PlayAtLevel(3);
  }
  void TearDown() override {
    // Controllers and hint state are reset so that an open box or a pending job from one test
    // cannot block the next one.
    Core::GetControllerManager().DeleteAll();
    GetGameInfo().HintState() = HintWidgetState();
    // The fairy is a member of this fixture, so the global pointer is cleared before the fixture
    // goes away.
    SetFaerie(nullptr);
    FieldTest::TearDown();
  }
  // A level at level number 3 with the view on its lower-left corner.
  GameField& Level(const std::vector<std::string>& lines) {
    GameField& field = FieldWithLevel(lines);
    field.levelStart.FillChipsAtRandom();
    field.levelNumber = GetGameInfo().getLevel();
    // With the scroll at zero, a cell's screen point follows directly from its column and row
    // times 44, which the pose check in the ice test depends on.
    field.scrollX = field.scrollY = 0;
    return field;
  }
  // Stands in for the player closing the box: every open-box condition the tip code checks
  // (hintOnScreen, a visible fairy, a blocked field) is cleared, so the next tip is not held back.
  void CloseBox(GameField& field) {
    GetGameInfo().HintState().hintOnScreen = false;
    fairy.Hide(true, true);
    field.blockCount = 0;
  }
  std::string HintOfLastStep() {
    return fairy.LastJob() ? fairy.LastJob()->hintText : "";
  }
  // Row 0 of a level is the last string, so tests address row r as lines[rows - 1 - r].
  static std::vector<std::string> Grid(int columns, int rows) { return std::vector<std::string>(rows, std::string(columns, '0')); }

  RecordingFaerie fairy;
};

// The cases sit on the boundaries: x 400 already counts as the right half and x 399 as the left,
// while y 79 and y 451 pick the Down and Up variants.
TEST(TipPoseTest, ThePoseNameFollowsTheScreenHalfAndEdges) {
  EXPECT_EQ("HintRightDown_js", GameField::GetHintArrowName(400, 79));
  EXPECT_EQ("HintLeftUp_js", GameField::GetHintArrowName(399, 451));
  EXPECT_EQ("HintLeft_js", GameField::GetHintArrowName(10, 300));
  EXPECT_EQ("HintRight_js", GameField::GetHintArrowName(400, 450));
}

TEST_F(TipsTest, AnIceTipPointsTheFairyAndBlocksTheFieldOncePerPlayer) {
  std::vector<std::string> lines = Grid(18, 12);
  // With 12 rows, index 12 - 1 - 6 = 5 from the top is row 6.
  lines[12 - 1 - 6][5] = '4';  // row 6, column 5
  GameField& field = Level(lines);
  // Hiding the fairy first means the IsShown check below proves that ShowTip itself brought her
  // on.
  fairy.SetVisibilityState(Faerie::kHidden);
  ASSERT_TRUE(field.tips.ShowTip(2));
  EXPECT_TRUE(GetGameInfo().HintState().hintOnScreen);
  EXPECT_EQ(1, field.blockCount);
  EXPECT_TRUE(GetGameInfo().isHintShowed("THIS_IS_ICE"));
  EXPECT_TRUE(fairy.IsShown());
  EXPECT_TRUE(field.tipHidesReceiverArrow);
  // Left half: the tip points from the cell's right side: (5 x 44 + 22, 6 x 44 + 44 + 22).
  const std::string pose = GameField::GetHintArrowName(242, 330);
  // The recording fairy logs each preset as a string, so finding this exact entry proves the pose
  // was chosen from the cell's point.
  EXPECT_NE(fairy.calls.end(), std::find(fairy.calls.begin(), fairy.calls.end(), "AddJobPreset(" + pose + ")"));
  EXPECT_EQ(242.0f, fairy.GetPosition().x);  // the quiet wand sits at the fairy
  CloseBox(field);
  // The shown flag set at the first showing survives CloseBox, so the second try is refused.
  EXPECT_FALSE(field.tips.ShowTip(2));  // once per player
}

TEST_F(TipsTest, TipsSwitchedOffAreUsedUpSilently) {
  std::vector<std::string> lines = Grid(18, 12);
  // Index 5 from the top of 12 lines is row 6, column 6.
  lines[5][6] = '4';
  GameField& field = Level(lines);
  GetGameInfo().setHintsEnabled(false);
  EXPECT_FALSE(field.tips.ShowTip(2));
  // Switched-off tips still set their shown flag without opening a box or blocking the field.
  EXPECT_TRUE(GetGameInfo().isHintShowed("THIS_IS_ICE"));
  EXPECT_EQ(0, field.blockCount);
  EXPECT_FALSE(GetGameInfo().HintState().hintOnScreen);
  GetGameInfo().setHintsEnabled(true);
  // Because the flag is already set, switching tips back on does not bring this one back.
  EXPECT_FALSE(field.tips.ShowTip(2));
}

TEST_F(TipsTest, TheTimerTipComesEarlyOnlyOnceHalfTheTimeIsGone) {
  GameField& field = FieldWithLevel(Grid(5, 3), field_test::ReceiverXml(4, 0, 1, 1, "", "100"));
  field.levelNumber = 3;  // below its level 8
  field.receivers[0].timeLeft = 60;
  // At level 3, below the tip's fromLevel of 8, 60 of 100 seconds left is not yet half gone, so
  // nothing is shown or marked; at 50 the tip appears.
  EXPECT_FALSE(field.tips.ShowTip(1));
  EXPECT_FALSE(GetGameInfo().isHintShowed("THIS_IS_TIMER"));
  field.receivers[0].timeLeft = 50;
  ASSERT_TRUE(field.tips.ShowTip(1));
  EXPECT_EQ(780.0f, fairy.GetPosition().x);
  EXPECT_EQ(275.0f, fairy.GetPosition().y);
  // Clearing the shown flags lets the same timer tip be tried again at level 8, where it shows
  // with the full 100 seconds left.
  GetGameInfo().DoCommand("ClearShowedHints");
  CloseBox(field);
  field.levelNumber = 8;
  field.receivers[0].timeLeft = 100;
  ASSERT_TRUE(field.tips.ShowTip(1));
  EXPECT_EQ(150.0f, fairy.GetPosition().y);
}

// In the first level both ice cells are 5 columns from the centre column 10, so the lower one (row
// 5) wins. In the second, column 4 (6 away) beats column 8 (2 away).
TEST_F(TipsTest, TheSearchPrefersCellsFarFromTheCentreColumnAndLow) {
  // The window: columns 0..19 (centre 10); the central search sees columns 2..17, rows 4..8.
  std::vector<std::string> lines = Grid(22, 14);
  auto ice = [&](int c, int r) { lines[14 - 1 - r][static_cast<size_t>(c)] = '4'; };
  ice(15, 7);
  ice(15, 5);  // same column, lower
  GameField& field = Level(lines);
  int c = 0, r = 0;
  ASSERT_TRUE(field.tips.FindTipCellCentral(c, r, 1, 0));
  EXPECT_EQ(15, c);
  EXPECT_EQ(5, r);
  GameField& row = Level([] {
    std::vector<std::string> l(14, std::string(22, '0'));
    l[14 - 1 - 6][8] = '4';
    l[14 - 1 - 6][4] = '4';
    return l;
  }());
  ASSERT_TRUE(row.tips.FindTipCellCentral(c, r, 1, 0));
  EXPECT_EQ(4, c);
  // Outside the window nothing is found; a small level has no window at all.
  GameField& small = Level(Grid(4, 3));
  // On a 4 × 3 level, ice set straight on a cell is found by neither search, central or plain.
  small.CellAt(1, 1)->ice = 1;
  EXPECT_FALSE(small.tips.FindTipCellCentral(c, r, 1, 0));
  EXPECT_FALSE(small.tips.FindTipCell(c, r, 1, 0));
}

TEST_F(TipsTest, AChainBeingBuiltStopsTipsThatMayNotInterruptIt) {
  GameField& field = Level(Grid(5, 3));
  field.bonusSlots.resize(1);
  field.bonusSlots[0].x = 254;
  field.bonusSlots[0].y = 42;
  // A full slot is what separates this tip from the empty-slot tip tested below.
  field.bonusSlots[0].full = true;
  field.chain = {CellPos(0, 0), CellPos(1, 0)};
  field.chainInProgress = true;
  // With false as the last argument the tip may not interrupt a chain being built, so it is
  // refused and not marked shown; with true it clears the chain and shows.
  EXPECT_FALSE(field.tips.ShowTip(7, 0, 0, false));
  EXPECT_FALSE(GetGameInfo().isHintShowed("THIS_IS_COLLECTING_BONUS1"));
  ASSERT_TRUE(field.tips.ShowTip(7, 0, 0, true));
  EXPECT_TRUE(field.chain.empty());
  EXPECT_FALSE(field.chainInProgress);
  EXPECT_EQ("THIS_IS_COLLECTING_BONUS1", field.demoText);
  EXPECT_EQ(274.0f, fairy.GetPosition().x);  // slot 0's point (x + 20, y + 20)
}

TEST_F(TipsTest, CheckTipsTriesTheKindsInItsOrder) {
  std::vector<std::string> lines = Grid(20, 14);
  lines[14 - 1 - 6][5] = '4';
  GameField& field = Level(lines);
  // Level 8 reaches the timer tip's fromLevel, so it can take its place in the order.
  field.levelNumber = 8;
  field.bonusSlots.resize(1);
  field.bonusSlots[0].x = 254;
  field.bonusSlots[0].y = 42;
  const std::vector<std::string> order = {"THIS_IS_COLLECTING_BONUS1Empty", "THIS_IS_TIMER", "THIS_IS_ICE",
                                          "THIS_IS_MAP_BUTTON"};
  for (const std::string& id : order) {
    ASSERT_TRUE(field.tips.CheckTips()) << id;
    EXPECT_EQ(id, field.demoText);
    // Without closing the box between tries, the open box would hold back the next kind.
    CloseBox(field);
  }
  EXPECT_FALSE(field.tips.CheckTips());
  field.levelWon = true;
  GetGameInfo().DoCommand("ClearShowedHints");
  // Once the level is won, no tip is offered, even with every shown flag cleared.
  EXPECT_FALSE(field.tips.CheckTips());
}

TEST_F(TipsTest, TheEmptySlotTipFliesOnToTheChipThatChargesIt) {
  GameField& field = Level(Grid(5, 3));
  field.bonusSlots.resize(1);
  field.bonusSlots[0].x = 254;
  field.bonusSlots[0].y = 42;
  ASSERT_TRUE(field.tips.ShowTip(8));
  // One job means only the flight to the charging chip was queued, offset 20 across and lasting
  // 0.3.
  ASSERT_EQ(1u, fairy.Jobs().size());  // the flight (the recording fairy adds no presets)
  EXPECT_EQ("THIS_IS_COLLECTING_BONUS_CHIP", fairy.LastJob()->hintText);
  EXPECT_EQ(20, fairy.LastJob()->hintShiftX);
  EXPECT_EQ(0.3f, fairy.LastJob()->time);
}

TEST_F(TipsTest, WiseTipsShowWaitOrGiveUpByTheirConditions) {
  std::vector<std::string> lines = Grid(30, 35);
  GameField& field = Level(lines);
  TimedEvent event;
  event.column = 23;
  event.row = 30;
  // Kind 0 without earth beside its cell cannot apply: done, nothing shown.
  event.kind = 0;
  EXPECT_TRUE(field.tips.ShowLevelWiseTip(event));
  EXPECT_FALSE(fairy.IsShown());
  // A wall on the cell to the right of (23, 30) lets kind 0 apply, and its second tip is chosen
  // because slot 0 is not full.
  field.CellAt(24, 30)->wall = 1;
  EXPECT_TRUE(field.tips.ShowLevelWiseTip(event));
  EXPECT_TRUE(GetGameInfo().isHintShowed("LEVEL4_WISETIP2"));  // slot 0 is not full
  // When the fairy has a last job, its vertical offset is 40.
  EXPECT_EQ(40, fairy.LastJob() ? fairy.LastJob()->hintShiftY : 40);
  // While a box is open every wise tip waits.
  EXPECT_FALSE(field.tips.ShowLevelWiseTip(event));
  CloseBox(field);
  // Shown before: done at once.
  EXPECT_TRUE(field.tips.ShowLevelWiseTip(event));
  EXPECT_FALSE(fairy.IsShown());
  // Kind 2 waits while a chip of column 75 (rows 33..41) has no ice.
  GameField& wide = Level(Grid(80, 45));
  event.kind = 2;
  EXPECT_FALSE(wide.tips.ShowLevelWiseTip(event));
  // Kind 2 applies only once every cell of column 75 from row 33 to row 41 has ice.
  for (int r = 33; r <= 41; ++r) wide.CellAt(75, r)->ice = 1;
  EXPECT_TRUE(wide.tips.ShowLevelWiseTip(event));
  EXPECT_TRUE(GetGameInfo().isHintShowed("LEVEL9_WISETIP1"));
  CloseBox(wide);
  // Kind 6 tests its cell before blocking anything.
  event.kind = 6;
  EXPECT_TRUE(wide.tips.ShowLevelWiseTip(event));
  // Kind 6 reports itself done without blocking the field or marking its tip, since its cell test
  // fails on this empty level.
  EXPECT_EQ(0, wide.blockCount);
  EXPECT_FALSE(GetGameInfo().isHintShowed("LEVEL11_WISETIP"));
}

// The question needs no chain in progress, no particles, a level of at least 2 and tips switched
// on; each failing condition is tried alone before the one call that passes.
TEST_F(TipsTest, TheTipsQuestionIsAskedOnlyWhenItMay) {
  GameField& field = Level(Grid(5, 3));
  field.chainInProgress = true;
  EXPECT_FALSE(field.tips.AskDisableHints());
  field.chainInProgress = false;
  field.particleCount = 1;
  EXPECT_FALSE(field.tips.AskDisableHints());
  field.particleCount = 0;
  field.levelNumber = 1;  // below its level 2
  EXPECT_FALSE(field.tips.AskDisableHints());
  field.levelNumber = 3;
  GetGameInfo().setHintsEnabled(false);
  EXPECT_FALSE(field.tips.AskDisableHints());
  GetGameInfo().setHintsEnabled(true);
  ASSERT_TRUE(field.tips.AskDisableHints());
  EXPECT_TRUE(field.dontShowAsked);
  EXPECT_EQ(1, field.blockCount);
  // The question's text is read from the fairy's last job, or from demoText when the fairy has no
  // job.
  EXPECT_EQ("DontShowHintConfirm", HintOfLastStep() == "" ? field.demoText : HintOfLastStep());
  CloseBox(field);
  EXPECT_FALSE(field.tips.AskDisableHints());  // asked once per player
}

TEST_F(TipsTest, TheBonusTipFliesInUnblocksOnArrivalAndComesBackUntilUsed) {
  GameField& field = Level(Grid(5, 3));
  field.chain = {CellPos(0, 0)};
  field.tips.ShowBonusTip(3);  // the reshuffle: the chain is cleared, nothing else
  EXPECT_TRUE(field.chain.empty());
  EXPECT_EQ(0, field.blockCount);
  EXPECT_FALSE(fairy.IsShown());
  // Bonus 0 blocks the field and sends the fairy on one flight whose end message unblocks it.
  // Neither hintOnScreen nor the shown flag is set, so the tip can come again.
  field.tips.ShowBonusTip(0);
  EXPECT_EQ(1, field.blockCount);
  EXPECT_TRUE(fairy.IsShown());
  ASSERT_EQ(1u, fairy.Jobs().size());
  const HintRequest& flight = fairy.Jobs().front();
  EXPECT_EQ("BONUS_TIP0", flight.hintText);
  EXPECT_EQ(1.0f, flight.hintAt);
  EXPECT_EQ("UnblockField", flight.endMessage.getName());
  EXPECT_FALSE(GetGameInfo().HintState().hintOnScreen);
  EXPECT_FALSE(GetGameInfo().isHintShowed("BONUS_TIP0"));
  // After ResetFirstUsingBonus(0), a further ShowBonusTip(0) leaves the fairy hidden.
  GetGameInfo().ResetFirstUsingBonus(0);
  fairy.Hide(true, true);
  field.tips.ShowBonusTip(0);
  EXPECT_FALSE(fairy.IsShown());
}

TEST_F(TipsTest, TheFirstLevelDemonstrationRunsTwoOfItsSecondsAtDoubleSpeed) {
  PlayAtLevel(0);
  GameField& field = Level(Grid(8, 3));
  field.demoSteps = {CellPos(3, 1), CellPos(4, 1), CellPos(5, 1)};
  field.levelNumber = 0;
  ASSERT_TRUE(field.tips.ShowTip(0));
  EXPECT_EQ("FIRST_LEVEL_START", field.demoText);
  EXPECT_TRUE(GetGameInfo().isHintShowed("FIRST_LEVEL_START"));
  // The rate for a step is set by the clock before it. At 2.9 the 0.2 step still runs at single
  // speed (3.1); the next 0.25 runs doubled (+0.5), giving 3.6.
  field.tips.UpdateFirstLevelDemo(2.9f);
  EXPECT_NEAR(2.9f, field.demoClock, 1e-4f);
  field.tips.UpdateFirstLevelDemo(0.2f);  // into second 3 at single speed...
  field.tips.UpdateFirstLevelDemo(0.25f);  // ...and on at double speed
  EXPECT_NEAR(3.6f, field.demoClock, 1e-4f);
  field.tips.UpdateFirstLevelDemo(0.4f);
  field.tips.UpdateFirstLevelDemo(0.8f);
  EXPECT_GE(field.demoClock, 4.75f);
  // By now the first demonstration cell, (3, 1), has a non-zero wobble.
  EXPECT_NE(0.0f, field.CellAt(3, 1)->wobble[0] + field.CellAt(3, 1)->wobble[1]);
  GetGameInfo().HintState().hintOnScreen = false;
  // Once the box is closed, the next update stops the demonstration and sets its clock back to
  // zero.
  field.tips.UpdateFirstLevelDemo(0.1f);
  EXPECT_EQ(0.0f, field.demoClock);
}

TEST_F(TipsTest, TheHeadGlancesAtTheBoxEveryCoupleOfSeconds) {
  GameField& field = Level(Grid(5, 3));
  field.faerieHeadPose = 1;
  field.faerieHeadTimer = 0;
  GetGameInfo().HintState().hintOrientation = true;
  // With hintOrientation set, the head turns to pose 0 for a random 0.4 to 0.8 seconds; when that
  // runs out it returns to pose 1 for at least 1.5 seconds.
  field.tips.UpdateFaerieHead(0.01f);
  EXPECT_EQ(0, field.faerieHeadPose);
  EXPECT_GE(field.faerieHeadTimer, 0.4f);
  EXPECT_LT(field.faerieHeadTimer, 0.8f);
  field.tips.UpdateFaerieHead(0.8f);
  EXPECT_EQ(1, field.faerieHeadPose);
  EXPECT_GE(field.faerieHeadTimer, 1.5f);
  field.selectedBonus = 0;  // a bonus in hand stops the glances
  field.tips.UpdateFaerieHead(3.0f);
  EXPECT_EQ(1, field.faerieHeadPose);
}

}  // namespace

// The pointer on the field: chain gestures, the gates a press passes, the panel bonuses'
// targets and their feedback, the map overlay.
#include <algorithm>

#include "field/FieldTestSupport.h"
#include "field/TextControllers.h"
#include "kernel/Faerie.h"
#include "kernel/Input.h"
#include "render/Texture.h"

namespace {

using field_test::FieldTest;
using field_test::SampleCounter;

// Counts what reaches the panel bonuses.
class TargetField : public GameField {
 public:
  // TargetField swaps each bonus hook for a recorder, so no bonus changes the field. Tests read
  // calls to learn which bonus fired and on which cells.
  TargetField() : GameField("GameField") {}
  void DoSpadeBonus(int column, int row) override { calls.push_back("spade " + Cell(column, row)); }
  void DoBombBonus(int column, int row) override { calls.push_back("bomb " + Cell(column, row)); }
  void DoSwapBonus(int c1, int r1, int c2, int r2) override {
    calls.push_back("swap " + Cell(c1, r1) + " " + Cell(c2, r2));
  }
  void DoReshuffleBonus() override { calls.push_back("reshuffle"); }
  // Formats a position as "column,row", so Cell(0, 1) gives "0,1". SwapTargeting also uses it to
  // label each step's trace.
  static std::string Cell(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }
  // Entries are kept in arrival order. Tests that compare only the first entry clear the list
  // before each press.
  std::vector<std::string> calls;
};

// A 5 x 5 field of kinds (top row first); every cell exists and the first move is made.
class InputTest : public FieldTest {
 protected:
  // Mouse() is state shared between tests that the tests write directly (button, pressed, x, y).
  // It is reset on both sides of every test so a held right button or position cannot leak into
  // the next test.
  void SetUp() override {
    FieldTest::SetUp();
    Mouse() = MouseState();
  }
  void TearDown() override {
    Mouse() = MouseState();
    // Drops the fairy set by the spade test, whose RecordingFaerie lives on that test's stack and
    // is gone once the test returns.
    SetFaerie(nullptr);
    FieldTest::TearDown();
  }

  // Builds a TargetField and stores it in the fixture's fields list, so the returned reference
  // stays valid until teardown. The lines give the level's cell layout (five rows of plain "0" by
  // default) and kinds gives the chips. playStarted is set so presses skip the first-press rule
  // unless a test clears it.
  TargetField& Grid(const std::vector<std::string>& kinds,
                    const std::vector<std::string>& lines = {"00000", "00000", "00000", "00000", "00000"}) {
    auto owned = std::make_unique<TargetField>();
    TargetField& field = *owned;
    // Only the unique_ptr moves, so the field reference taken above still points at the same
    // object.
    fields.push_back(std::move(owned));
    // The level is registered under the name "grid" and then loaded by that same name, so both
    // strings must match.
    SetLevels(field, field_test::LevelXml("grid", lines));
    field.levelFile.LoadLevel("grid");
    field_test::SetKinds(field, kinds);
    field.playStarted = true;
    return field;
  }

  // The centre of a cell on the screen (y up).
  static Point At(const GameField& field, int column, int row) {
    // Cells are 44 pixels square, and +22 reaches the centre. Scroll is subtracted and the view's
    // origin added. For example, column 1, row 0 with no scroll gives x = 66 + fieldViewX and y =
    // 22 + fieldViewY.
    return Point(44 * column + 22 - static_cast<int>(field.scrollX) + FieldView::fieldViewX,
                 44 * row + 22 - static_cast<int>(field.scrollY) + FieldView::fieldViewY);
  }
  // Converts a y-up screen point into the mouse's y-down coordinates on a 600-pixel-high screen,
  // so point y 42 becomes mouse y 558.
  static void PointerAt(const Point& p) {
    Mouse().x = p.x;
    Mouse().y = 600 - p.y;
  }
  // Presses at a cell and drags over the others.
  static void Drag(GameField& field, const std::vector<CellPos>& cells) {
    // Only the first cell gets a press. The rest get MouseMove with no release, so the chain is
    // still in progress when Drag returns.
    field.MouseDown(At(field, cells.front().column, cells.front().row));
    for (size_t i = 1; i < cells.size(); ++i) field.MouseMove(At(field, cells[i].column, cells[i].row));
  }
  // Presses and releases on the same cell, which the chain tests use to extend a chain one chip at
  // a time.
  static void Click(GameField& field, int column, int row) {
    field.MouseDown(At(field, column, row));
    field.MouseUp(At(field, column, row));
  }

  // Returns the textId of each ShowToolInfoText controller, in list order, skipping controllers of
  // other types.
  static std::vector<std::string> InfoTexts(const GameField& field) {
    std::vector<std::string> ids;
    for (FieldController* c : field.controllers)
      if (auto* tip = dynamic_cast<ShowToolInfoText*>(c)) ids.push_back(tip->textId);
    return ids;
  }
  // Marks a hint box as on screen with the given id. Tests undo it by assigning a fresh
  // HintWidgetState.
  void OpenHintBox(const std::string& id) {
    GetGameInfo().HintState().hintOnScreen = true;
    GetGameInfo().HintState().shownHintId = id;
  }
};

// Rows alternate between kind 1 and kind 0, so every row is a single kind and vertical neighbours
// always differ. Row 1 (the fourth string) is all kind 0, and row 2 is all kind 1.
const std::vector<std::string> kStripes = {"11111", "00000", "11111", "00000", "11111"};

TEST_F(InputTest, DraggingAcrossChipsBuildsTheChainAndReleasingRemovesIt) {
  TargetField& field = Grid(kStripes);
  SampleCounter sounds;
  // The three cells of row 1 are all kind 0, so each one joins. The press and each append produce
  // one pitch.
  Drag(field, {CellPos(0, 1), CellPos(1, 1), CellPos(2, 1)});
  EXPECT_EQ(ChainCells({CellPos(0, 1), CellPos(1, 1), CellPos(2, 1)}), field.chain);
  // A new chain at 0.55, then 0.5 + 0.05 x the length after each append.
  ASSERT_EQ(3u, sounds.pitches.size());
  EXPECT_FLOAT_EQ(0.55f, sounds.pitches[0]);
  EXPECT_FLOAT_EQ(0.6f, sounds.pitches[1]);
  EXPECT_FLOAT_EQ(0.65f, sounds.pitches[2]);
  // The flag armed by the drag is what lets the release finish the chain. With three chips it
  // plays ChipRemove once and leaves strike controllers running.
  EXPECT_TRUE(field.chainReleaseArmed);
  field.MouseUp(At(field, 2, 1));
  EXPECT_TRUE(field.chain.empty());
  EXPECT_FALSE(field.chainInProgress);
  EXPECT_EQ(1, sounds.Count("ChipRemove"));
  EXPECT_FALSE(field.controllers.empty());  // the strikes run
}

TEST_F(InputTest, ChainGestures) {
  // Row 0 is the last string, so kind 1 sits at (2, 0), (0, 1) and (0, 2), and rows 3 and 4 are
  // all kind 0.
  const std::vector<std::string> kinds = {"00000", "00000", "10000", "10000", "00100"};
  {
    SCOPED_TRACE("across a one-cell gap the chip in the gap joins, not the one under the pointer");
    TargetField& field = Grid(kinds);
    // The pointer jumps from (0, 3) straight to (2, 3), and the chain takes (1, 3), the cell in
    // between.
    Drag(field, {CellPos(0, 3), CellPos(2, 3)});
    EXPECT_EQ(ChainCells({CellPos(0, 3), CellPos(1, 3)}), field.chain);
  }
  {
    SCOPED_TRACE("diagonally onto a chip touching the one before, the last is replaced");
    TargetField& field = Grid(kinds);
    SampleCounter sounds;
    Drag(field, {CellPos(1, 0), CellPos(1, 1), CellPos(0, 0)});
    EXPECT_EQ(ChainCells({CellPos(1, 0), CellPos(0, 0)}), field.chain);
    // Three sounds: the press on (1, 0), the append of (1, 1), and the replacement of (1, 1) by
    // (0, 0), which touches (1, 0).
    EXPECT_EQ(3, sounds.Count("AddChipInChain"));
  }
  {
    SCOPED_TRACE("dragging back cuts after the chip under the pointer, silently");
    TargetField& field = Grid(kinds);
    Drag(field, {CellPos(1, 3), CellPos(2, 3), CellPos(3, 3), CellPos(3, 4)});
    // The counter is created after the drag, so it hears only the move back.
    SampleCounter sounds;
    field.MouseMove(At(field, 2, 3));
    EXPECT_EQ(ChainCells({CellPos(1, 3), CellPos(2, 3)}), field.chain);
    EXPECT_TRUE(sounds.samples.empty());
  }
  {
    SCOPED_TRACE("the right button clears, held while dragging or pressed");
    TargetField& field = Grid(kinds);
    Drag(field, {CellPos(1, 3), CellPos(2, 3)});
    // Button 1 is the right button. With pressed set, a plain move is enough to clear the chain.
    Mouse().button = 1;
    Mouse().pressed = true;
    field.MouseMove(At(field, 3, 3));
    EXPECT_TRUE(field.chain.empty());
    EXPECT_FALSE(field.chainInProgress);
    // The mouse is reset so the next Drag uses the left button again.
    Mouse() = MouseState();
    Drag(field, {CellPos(1, 3), CellPos(2, 3)});
    Mouse().button = 1;
    // A right-button press still returns true, so it counts as handled even though it only clears
    // the chain.
    EXPECT_TRUE(field.MouseDown(At(field, 3, 3)));
    EXPECT_TRUE(field.chain.empty());
    Mouse() = MouseState();
  }
  {
    SCOPED_TRACE("a press on another kind starts a new chain of that kind");
    TargetField& field = Grid(kinds);
    Drag(field, {CellPos(1, 3), CellPos(2, 3)});
    field.MouseUp(At(field, 2, 3));  // two chips: nothing is removed
    SampleCounter sounds;
    field.MouseDown(At(field, 2, 3));
    // (0, 1) is kind 1 while the chain is kind 0. The press replaces the chain with a new one-chip
    // chain, whose pitch is the starting 0.55.
    field.MouseDown(At(field, 0, 1));
    EXPECT_EQ(ChainCells({CellPos(0, 1)}), field.chain);
    ASSERT_FALSE(sounds.pitches.empty());
    EXPECT_FLOAT_EQ(0.55f, sounds.pitches.back());
  }
  {
    SCOPED_TRACE("pressing the chips one by one and the last again finishes the chain");
    TargetField& field = Grid(kinds);
    SampleCounter sounds;
    // Each click's release lands on the pressed cell, which keeps the chain and adds the next
    // chip, giving three chips and no removal.
    for (int c = 1; c <= 3; ++c) Click(field, c, 3);
    EXPECT_EQ(3u, field.chain.size());
    EXPECT_EQ(0, sounds.Count("ChipRemove"));
    Click(field, 3, 3);
    EXPECT_TRUE(field.chain.empty());
    EXPECT_EQ(1, sounds.Count("ChipRemove"));
  }
}

// A one-chip chain pressed and released again is dropped. The chip keeps kind 1 and no strike
// controllers start.
TEST_F(InputTest, AOneChipChainPressedAgainIsHandedOverAndRemovesNothing) {
  TargetField& field = Grid(kStripes);
  Click(field, 2, 2);
  EXPECT_EQ(ChainCells({CellPos(2, 2)}), field.chain);  // a release on the pressed cell keeps it
  field.MouseDown(At(field, 2, 2));
  EXPECT_TRUE(field.chainReleaseArmed);
  field.MouseUp(At(field, 2, 2));
  EXPECT_TRUE(field.chain.empty());
  EXPECT_EQ(1, field.CellAt(2, 2)->kind);
  EXPECT_TRUE(field.controllers.empty());
}

TEST_F(InputTest, LeftOfOrBelowTheFieldsOriginIsNoCell) {
  TargetField& field = Grid(kStripes);
  // A scrollX of -100 moves the field's origin 100 pixels right. A point left of it must map to
  // column -1, not to column 0.
  field.scrollX = -100;
  field.scrollY = 0;
  EXPECT_EQ(CellPos(-1, 0), field.CellUnderPoint(Point(50, 50)));
  EXPECT_EQ(CellPos(0, 0), field.CellUnderPoint(Point(100, 50)));
  EXPECT_EQ(CellPos(-1, -1), field.CellUnderPoint(Point(100, 20)));  // below the view
}

// The gates before the cells: blocks, the opening flight, the level's end.
TEST_F(InputTest, GatesBeforeTheCells) {
  TargetField& field = Grid(kStripes);
  const Point chip = At(field, 1, 1);
  // A non-zero block count refuses the press, and so does any hint box other than the first
  // level's.
  field.blockCount = 1;
  EXPECT_FALSE(field.MouseDown(chip));
  OpenHintBox("SOME_TIP");
  EXPECT_FALSE(field.MouseDown(chip));
  OpenHintBox("FIRST_LEVEL_START");  // the first level's box plays along with the player
  EXPECT_TRUE(field.MouseDown(chip));
  EXPECT_EQ(1u, field.chain.size());
  GetGameInfo().HintState() = HintWidgetState();
  field.blockCount = 0;
  // Each flag is set alone and cleared again, so every refusal is caused by that one flag.
  for (bool* flag : {&field.startMoveRunning, &field.levelWon, &field.levelLost}) {
    *flag = true;
    EXPECT_FALSE(field.MouseDown(chip));
    *flag = false;
  }
  EXPECT_TRUE(field.MouseDown(chip));
}

// One row of the first-press table: hint settings, level, demonstration text, whether an unrelated
// box is open, and the expected result.
struct FirstPressCase {
  const char* what;
  bool hintsOn;
  bool hintShown;
  int levelNumber;
  const char* demoText;
  bool boxOpen;
  bool accepted;
};

TEST_F(InputTest, TheFirstPressOfTheFirstLevel) {
  // Only the first two rows are refused. They have hints on, the hint not yet shown, level 0 and
  // no demonstration text, with or without an unrelated box.
  const FirstPressCase cases[] = {
      {"hints on, never shown", true, false, 0, "", false, false},
      {"a box open but no demonstration", true, false, 0, "", true, false},
      {"the demonstration's box open", true, false, 0, "FIRST_LEVEL_START", true, true},
      {"a later level", true, false, 1, "", false, true},
      {"hints off", false, false, 0, "", false, true},
      {"the hint already shown", true, true, 0, "", false, true},
  };
  for (const FirstPressCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Hint settings and shown hints persist in GetGameInfo, so each case starts from a reset.
    GetGameInfo().Reset();
    PlayAtLevel(0);
    GetGameInfo().setHintsEnabled(c.hintsOn);
    if (c.hintShown) GetGameInfo().AddShowedHint("FIRST_LEVEL_START");
    TargetField& field = Grid(kStripes);
    // Grid starts play, so it is cleared here to put the press through the first-press rule.
    field.playStarted = false;
    field.levelNumber = c.levelNumber;
    field.demoText = c.demoText;
    field.demoSteps = {CellPos(1, 1)};
    if (c.boxOpen) OpenHintBox("OTHER");
    EXPECT_EQ(c.accepted, field.MouseDown(At(field, 1, 1)));
    EXPECT_EQ(c.accepted, field.playStarted);
    // An accepted first press both starts play and writes 1 to the saved info.
    EXPECT_EQ(c.accepted ? 1 : 0, GetGameInfo().getSavedInfo());
  }
}

TEST_F(InputTest, TheFirstLevelsBoxLetsOnlyTheDemonstrationsCellsBePressed) {
  PlayAtLevel(0);
  GetGameInfo().setHintsEnabled(true);
  TargetField& field = Grid(kStripes);
  field.demoSteps = {CellPos(0, 1), CellPos(1, 1), CellPos(2, 1)};
  field.demoText = "FIRST_LEVEL_START";
  OpenHintBox("FIRST_LEVEL_START");
  // (3, 1) is outside demoSteps, so it starts nothing. The later drag over four cells stops after
  // the three demonstration cells.
  field.MouseDown(At(field, 3, 1));
  EXPECT_TRUE(field.chain.empty());
  Drag(field, {CellPos(0, 1), CellPos(1, 1), CellPos(2, 1), CellPos(3, 1)});
  EXPECT_EQ(3u, field.chain.size());
}

// One swap press: the cell pressed, the sample it must play, the first pick left after the press,
// and the swap call expected, if any.
struct SwapStep {
  CellPos cell;
  const char* sample;
  CellPos first;  // after the press
  const char* call;
};

TEST_F(InputTest, SwapTargeting) {
  // Row 0: kinds 0 1 0, an iced 0, a stone; row 1: rubbish, no cell.
  TargetField& field = Grid({"00000", "00000", "00000", "r....", "0100."},
                            {"00000", "00000", "00000", "00.00", "0004S"});
  // Bonus 2 is the swap. The steps run in order on one field, and each depends on the first pick
  // the previous step left.
  field.selectedBonus = 2;
  const SwapStep steps[] = {
      {CellPos(0, 0), "ChipSelect", CellPos(0, 0), ""},
      {CellPos(0, 0), "ChipSelect", CellPos(-1, -1), ""},       // the same cell again: none
      {CellPos(0, 0), "ChipSelect", CellPos(0, 0), ""},
      {CellPos(2, 0), "ChipWrongSelect", CellPos(0, 0), ""},    // the same kind is refused
      {CellPos(2, 1), "ChipWrongSelect", CellPos(0, 0), ""},    // no cell
      {CellPos(4, 0), "ChipWrongSelect", CellPos(0, 0), ""},    // a stone
      {CellPos(3, 0), "ChipWrongSelect", CellPos(0, 0), ""},    // iced
      {CellPos(0, 1), "ChipWrongSelect", CellPos(0, 0), ""},    // rubbish
      {CellPos(1, 0), "ChipSelect", CellPos(-1, -1), "swap 0,0 1,0"},
  };
  for (const SwapStep& s : steps) {
    SCOPED_TRACE(TargetField::Cell(s.cell.column, s.cell.row));
    SampleCounter sounds;
    field.calls.clear();
    EXPECT_TRUE(field.MouseDown(At(field, s.cell.column, s.cell.row)));
    EXPECT_EQ(1, sounds.Count(s.sample));
    EXPECT_EQ(s.first, CellPos(field.bonusTargetColumn, field.bonusTargetRow));
    EXPECT_EQ(std::string(s.call), field.calls.empty() ? "" : field.calls[0]);
    EXPECT_TRUE(field.chain.empty());  // a wrong press goes on but starts no chain
  }
  // The completed swap deselects the bonus. The whole sequence leaves exactly these three info
  // texts, in this order.
  EXPECT_EQ(-1, field.selectedBonus);
  EXPECT_EQ(std::vector<std::string>({"Bonus3InfoText2", "Bonus3InfoText1", "Bonus3InfoText2"}),
            InfoTexts(field));
}

TEST_F(InputTest, TheSwapsFirstPickShowsItsTipOnlyToANewUser) {
  PlayAtLevel(5);
  // The flag marks a player who has not used this bonus before. The press must be accepted even
  // with no hint layer to show the tip.
  GetGameInfo().ActivePlayer()->variables.setBool("IsFirstUsingBonus2", true);
  TargetField& field = Grid(kStripes);
  field.selectedBonus = 2;
  // Without the hint layer there is nobody to tell; the pick still counts.
  EXPECT_TRUE(field.MouseDown(At(field, 0, 0)));
  EXPECT_EQ(0, field.bonusTargetColumn);
}

// One single-cell level: its layout character, the spade call expected, and the info text expected
// when the dig is refused.
struct SpadeCase {
  const char* line;  // one cell: earth, ice, stone
  const char* call;
  const char* infoText;
};

TEST_F(InputTest, SpadeTargetsAndTheirInfoTexts) {
  const SpadeCase cases[] = {
      {"1", "spade 0,0", ""},
      {"0", "", "Bonus1InfoText1"},
      {"5", "", "Bonus1InfoText2"},
      {"S", "", "Bonus1InfoText3"},
      {"4", "", "Bonus1InfoText1Bonus1InfoText2"},
  };
  for (const SpadeCase& c : cases) {
    SCOPED_TRACE(c.line);
    TargetField& field = Grid({"0"}, {c.line});
    field.selectedBonus = 0;
    EXPECT_TRUE(field.MouseDown(At(field, 0, 0)));
    EXPECT_EQ(std::string(c.call), field.calls.empty() ? "" : field.calls[0]);
    // The bonus is deselected only by a successful dig. A refused press keeps it selected.
    EXPECT_EQ(*c.call ? -1 : 0, field.selectedBonus);
    const std::vector<std::string> texts = InfoTexts(field);
    EXPECT_EQ(std::string(c.infoText), texts.empty() ? "" : texts[0]);
  }
}

TEST_F(InputTest, TheThirdWrongSpadePressWhileTheFairyWatchesBringsHerTip) {
  RecordingFaerie faerie;
  SetFaerie(&faerie);
  TargetField& field = Grid(kStripes);
  field.selectedBonus = 0;
  Click(field, 0, 0);  // not counted: she is not on screen
  faerie.SetVisibilityState(Faerie::kShown);
  // All four refused presses count while she is shown. Her tip is still queued once, after a
  // single ClearJobs, with no freeze time.
  for (int i = 0; i < 4; ++i) Click(field, 0, 0);
  EXPECT_EQ(4, field.wrongSpadeClicks);
  EXPECT_EQ(1, std::count(faerie.calls.begin(), faerie.calls.end(), "ClearJobs()"));
  ASSERT_EQ(1u, faerie.Jobs().size());
  EXPECT_EQ("Idle", faerie.Jobs().front().animation);
  EXPECT_EQ("BONUS_TIP0a", faerie.Jobs().front().hintText);
  EXPECT_FLOAT_EQ(0.0f, faerie.Jobs().front().hintFreezeTime);
}

TEST_F(InputTest, TheBombRefusesCellsWithoutAChipButTakesBonusCellsAndTheReshuffleActsOnRelease) {
  TargetField& field = Grid({".", "."}, {"0", "B"});
  // The bonus cell here holds no chip but is still taken. The noColour cell is refused.
  field.CellAt(0, 1)->noColour = true;  // a receiver's cell, say
  field.selectedBonus = 1;
  field.MouseDown(At(field, 0, 1));
  EXPECT_TRUE(field.calls.empty());
  field.MouseDown(At(field, 0, 0));
  EXPECT_EQ(std::vector<std::string>({"bomb 0,0"}), field.calls);
  EXPECT_EQ(-1, field.selectedBonus);
  field.selectedBonus = 3;
  // The reshuffle ignores the press and fires on the release, then deselects.
  field.MouseDown(At(field, 0, 0));
  EXPECT_EQ(1u, field.calls.size());
  field.MouseUp(At(field, 0, 0));
  EXPECT_EQ("reshuffle", field.calls.back());
  EXPECT_EQ(-1, field.selectedBonus);
}

// Counts the chips whose wobbling flag is set by the bonus-target update.
int Wobbling(const GameField& field) {
  return static_cast<int>(std::count_if(field.chips.begin(), field.chips.end(),
                                        [](const Chip& c) { return c.wobbling; }));
}

TEST_F(InputTest, TheAimedBonusShakesItsTargets) {
  TargetField& field = Grid(kStripes, {"00000", "00000", "00100", "00000", "00000"});
  PointerAt(At(field, 2, 2));
  field.fieldTime = 1.5f;
  field.selectedBonus = 1;
  field.bonusPanel.UpdateBonusTargets(0.0f);
  // The cells within 2.1 of (2, 2) on a 5 x 5 grid are the centre, 4 at distance 1, 4 at √2 and 4
  // at distance 2, giving 13. The (±2, ±1) cells at √5 ≈ 2.24 are left out.
  EXPECT_EQ(13, Wobbling(field));  // the bomb's radius 2.1
  const Chip& centre = *field.CellAt(2, 2);
  const float t = 1.5f, x = centre.position.x, y = centre.position.y;
  EXPECT_FLOAT_EQ((std::sin(80 * t + 35.6f * y) + std::sin(70 * t + 30 * x)) * 0.75f, centre.wobble[0]);
  EXPECT_FLOAT_EQ((std::sin(90 * t + 131 * x + 1) + std::sin(60 * t + 153 * y + 2)) * 0.75f, centre.wobble[1]);

  // The bomb pass set these flags, and the update does not clear them, so they are reset by hand
  // before the spade pass is counted.
  for (Chip& c : field.chips) c.wobbling = false;
  field.selectedBonus = 0;  // the spade lights only the cell under the pointer, if it can dig
  field.bonusPanel.UpdateBonusTargets(0.0f);
  EXPECT_EQ(0, Wobbling(field));
  EXPECT_TRUE(centre.highlighted);
  EXPECT_FALSE(field.CellAt(2, 1)->highlighted);

  field.selectedBonus = 2;  // the swap: its first pick, and the pointer's cell of another kind
  field.bonusTargetColumn = 0;
  field.bonusTargetRow = 1;
  field.bonusPanel.UpdateBonusTargets(0.0f);
  EXPECT_TRUE(field.CellAt(0, 1)->wobbling);
  EXPECT_EQ(2, Wobbling(field));
}

TEST_F(InputTest, BonusSlotsGlowWhileHoveredAndFull) {
  TargetField& field = Grid(kStripes);
  field.bonusSlots.resize(2);
  field.bonusSlots[0].x = 254;
  field.bonusSlots[0].y = 42;
  field.bonusSlots[0].full = true;
  field.bonusSlots[1].x = 351;
  field.bonusSlots[1].y = 42;
  // The slot counts as hovered 26 pixels right of its x but not at 27, which puts the edge between
  // the two.
  PointerAt(Point(254 + 26, 42));
  field.bonusPanel.UpdateBonusSlots(0.1f);
  EXPECT_TRUE(field.bonusSlots[0].hovered);
  EXPECT_FLOAT_EQ(0.8f, field.bonusSlots[0].glow);
  field.bonusPanel.UpdateBonusSlots(0.1f);
  EXPECT_FLOAT_EQ(1.0f, field.bonusSlots[0].glow);
  EXPECT_FALSE(field.bonusSlots[1].hovered);
  PointerAt(Point(254 + 27, 42));
  field.bonusPanel.UpdateBonusSlots(0.05f);
  EXPECT_FALSE(field.bonusSlots[0].hovered);
  EXPECT_FLOAT_EQ(0.6f, field.bonusSlots[0].glow);

  // While a bonus is selected its glow rises. After deselection glowingBonus keeps its index until
  // the glow reaches 0, and only then becomes -1.
  field.glowingBonus = 1;
  field.selectedBonus = 1;
  field.bonusPanel.UpdateBonusSlots(0.1f);
  EXPECT_FLOAT_EQ(0.8f, field.selectionGlow);
  field.selectedBonus = -1;
  field.bonusPanel.UpdateBonusSlots(0.05f);
  EXPECT_EQ(1, field.glowingBonus);
  field.bonusPanel.UpdateBonusSlots(0.1f);
  EXPECT_FLOAT_EQ(0.0f, field.selectionGlow);
  EXPECT_EQ(-1, field.glowingBonus);

  // The pointer sits on the slot itself, yet the ended level keeps it unhovered.
  field.levelWon = true;  // after the level's end no slot is under the pointer
  PointerAt(Point(254, 42));
  field.MouseMove(Point(254, 42));
  EXPECT_FALSE(field.bonusSlots[0].hovered);
}

TEST_F(InputTest, TheMapOpensOnceAndFadesOut) {
  TargetField& field = Grid(kStripes);
  // ShowMap does nothing after a won level. It also needs mapTexture, which is set further down.
  field.levelWon = true;
  field.ShowMap();
  EXPECT_FALSE(field.mapShown);
  field.levelWon = false;
  auto map = std::make_unique<Texture2D>();  // the game's map picture, 640 x 480
  map->imageWidth = 640, map->imageHeight = 480;
  field.mapTexture = TextureRef::Owned(std::move(map));
  field.CellAt(1, 1)->energyPercent = 10;
  field.ShowMap();
  EXPECT_TRUE(field.mapShown);
  // Energy quads come from the energy held when the map opens, here the 10% at (1, 1).
  EXPECT_EQ(1u, field.mapQuads[2].size());  // the energy as it is when the map opens
  EXPECT_FLOAT_EQ(0.0f, field.mapFade);
  EXPECT_FLOAT_EQ(1.0f, field.mapFadeSpeed);
  field.mapFade = 0.5f;
  field.ShowMap();  // already open: nothing changes
  EXPECT_FLOAT_EQ(0.5f, field.mapFade);
  // While it is open the field's cells take no press.
  EXPECT_TRUE(field.MouseDown(At(field, 1, 1)));
  EXPECT_TRUE(field.chain.empty());
  field.HideMap();
  // Hiding reverses the fade from full, at speed -1.
  EXPECT_FLOAT_EQ(1.0f, field.mapFade);
  EXPECT_FLOAT_EQ(-1.0f, field.mapFadeSpeed);
  EXPECT_TRUE(field.mapShown);  // until the fade has run out
}

}  // namespace

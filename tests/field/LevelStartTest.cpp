// The level start: which level loads, the dealing of the chips, the first level's chain,
// the demonstration levels and what the opening starts.
#include <algorithm>

#include "field/FieldTestSupport.h"
#include "field/SignalControllers.h"
#include "fieldview/FieldSound.h"
#include "kernel/ControllerManager.h"
#include "kernel/Message.h"

namespace {

using field_test::FieldTest;
using field_test::LevelXml;

// Records the name of every sound FieldSound reports while the object lives; the destructor sets
// the listener back to nullptr, since the lambda captures this and would otherwise push into a
// destroyed vector.
class Samples {
 public:
  Samples() { FieldSound::SetListener([this](const std::string& s) { played.push_back(s); }); }
  ~Samples() { FieldSound::SetListener(nullptr); }
  std::vector<std::string> played;
};

// Collects messageName from each field controller that is a DelaySendMessage, in controller order;
// dynamic_cast yields null for every other controller kind, so those are skipped.
std::vector<std::string> MessagesOf(const GameField& field) {
  std::vector<std::string> names;
  for (FieldController* c : field.controllers)
    if (auto* m = dynamic_cast<DelaySendMessage*>(c)) names.push_back(m->messageName);
  return names;
}

// The map's entry numbered 5 is "sixth", yet the player is at level 6 and levelNumber ends as 6,
// so the lookup takes the entry one below the player's number.
TEST_F(FieldTest, StartLevelLoadsTheMatch3LevelOfThePlayersNumberAndOpensIt) {
  Write("LevelMap.xml",
        "<LevelMap><Level number=\"4\" levelName=\"fifth\"/><Level number=\"5\" levelName=\"sixth\"/>"
        "</LevelMap>");
  GetGameInfo().LoadGameInfo();
  PlayAtLevel(6);
  Samples samples;
  GameField& field = MakeField();
  SetLevels(field, LevelXml("fifth", {"0e"}) + LevelXml("sixth", {"000", "0e0"}, field_test::ReceiverXml(0, 1, 1, 1)));
  field.levelStart.StartLevel();
  EXPECT_EQ("sixth", field.levelName);
  EXPECT_EQ(6, field.levelNumber);
  EXPECT_EQ(2, GetGameInfo().getSavedInfo());
  // Two lines of three cells deal six chips, and levelStartChips keeps one entry per dealt chip.
  EXPECT_EQ(6u, field.chips.size());
  EXPECT_EQ(field.chips.size(), field.levelStartChips.size());
  // The source covered, its seed waiting in the middle.
  EXPECT_EQ(1, field.CellAt(1, 0)->wall);
  EXPECT_EQ(1, field.particleCount);
  EXPECT_EQ(0, field.particleGrid.ParticleIndex(16, 6));
  // The energy front starts on the covered source cell, the same (1, 0) the wall check above uses.
  EXPECT_EQ(1, field.energyFrontColumn);
  EXPECT_EQ(0, field.energyFrontRow);
  EXPECT_EQ(60.0f, field.receivers[0].timeLeft);
  EXPECT_TRUE(field.chipsPopIn);
  EXPECT_FALSE(field.chipsShrinking);
  EXPECT_TRUE(field.CellAt(0, 1)->noColour);
  // The two delayed messages and the opening flight, which fades the field in.
  std::vector<std::string> messages = MessagesOf(field);
  std::sort(messages.begin(), messages.end());
  EXPECT_EQ((std::vector<std::string>{"PlayStartSound", "StartLevelMusic"}), messages);
  EXPECT_TRUE(field.startMoveRunning);
  EXPECT_EQ(0.0f, field.fieldAlpha);
  // Nothing has sounded yet because the start sound only exists as a delayed message at this
  // point.
  EXPECT_TRUE(samples.played.empty());
  // The flight lands after 1 / 0.15 s: the tips are asked for and the energy begins.
  Core::ControllerManager& manager = Core::GetControllerManager();
  // Each frame flushes the manager's pending controllers and then advances it by 1/60 s; six
  // seconds is still short of 1 / 0.15 ≈ 6.67 s, so the flight has not landed and no sound has
  // played.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    manager.FlushPending();
    manager.Update(1.0f / 60.0f);
  }
  EXPECT_TRUE(samples.played.empty());
  // At most 60 more frames (to 7 s), stopping at the first frame where the flight has ended, so
  // the landing is caught close to 6.67 s.
  for (int frame = 0; frame < 60 && field.startMoveRunning; ++frame) {
    manager.FlushPending();
    manager.Update(1.0f / 60.0f);
  }
  EXPECT_FALSE(field.startMoveRunning);
  EXPECT_TRUE(field.tipActive);
  // Half a second after landing the energy sound has played once and the field is fully shown; the
  // hint messages are searched for rather than compared whole, since other delayed messages may
  // remain.
  for (int frame = 0; frame < 30; ++frame) {
    manager.FlushPending();
    manager.Update(1.0f / 60.0f);
  }
  EXPECT_EQ(std::vector<std::string>{"EnergyBegin1"}, samples.played);
  EXPECT_EQ(1.0f, field.fieldAlpha);
  EXPECT_EQ(1.0f, field.tipArrowFade);
  messages = MessagesOf(field);
  EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), "ShowHints"));
  EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), "ShowFirstLevelHint"));
  // The manager comes from a global getter, so its controllers are deleted here rather than left
  // to run on in a later test.
  manager.DeleteAll();
}

// A differences level, and the end of the game: nothing loads, and the saved place stays
// what it was (a saved differences level, no saved game).
TEST_F(FieldTest, StartLevelOfANumberWithoutAMatch3LevelLoadsNothingAndKeepsTheSavedPlace) {
  // Each case sets the saved place before starting, then expects no chips, no controllers, the
  // same saved place and a log line naming the level.
  const struct {
    int level, savedPlace;
  } cases[] = {{4, 3}, {80, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    PlayAtLevel(c.level);
    GetGameInfo().setSavedInfo(c.savedPlace);
    GameField& field = MakeField();
    SetLevels(field, LevelXml("il1", {"0e"}));
    field.levelStart.StartLevel();
    EXPECT_TRUE(field.chips.empty());
    EXPECT_TRUE(field.controllers.empty());
    EXPECT_EQ(c.savedPlace, GetGameInfo().getSavedInfo());
    EXPECT_NE(std::string::npos,
              LogText().find("level " + std::to_string(c.level) + " is not a match-3 level"));
  }
}

TEST_F(FieldTest, DealingKeepsIcedChipsApartFromTheirNeighbours) {
  // Twenty seeds vary the dealing, so the neighbour rule is checked across many draws rather than
  // one lucky one.
  for (int seed = 1; seed <= 20; ++seed) {
    Random::Seed(seed);
    GameField& field = FieldWithLevel({"44444S", "4*4444", "44444e", "444444", "044404", "444444"},
                                      field_test::ReceiverXml(0, 1, 1, 1));
    field.chipSet[2] = 2;  // two kinds cannot always differ from both neighbours
    field.chipSetCount = 3;
    field.levelStart.ResetReceiverCells(false);
    field.levelStart.FillChipsAtRandom();
    // Rubbish cells must hold kRubbishKind, stone and colourless cells -1, and every other chip a
    // kind from 0 to 2.
    for (const Chip& chip : field.chips) {
      if (chip.rubbishCell) {
        EXPECT_EQ(FieldGeometry::kRubbishKind, chip.kind);
        continue;
      }
      if (chip.stone || chip.noColour) {
        EXPECT_EQ(-1, chip.kind);
        continue;
      }
      EXPECT_TRUE(chip.kind >= 0 && chip.kind <= 2);
      // Only iced chips at least two cells from the far column and row are checked, against the
      // next cell in each direction; a neighbour that is noCell, colourless, stone or rubbish is
      // ignored because it has no ordinary kind.
      if (chip.ice <= 0 || chip.column >= field.columnCount - 2 || chip.row >= field.rowCount - 2) continue;
      for (const Chip* n : {field.CellAt(chip.column + 1, chip.row), field.CellAt(chip.column, chip.row + 1)}) {
        if (n == field.noCell || n->noColour || n->stone || n->rubbishCell) continue;
        EXPECT_NE(chip.kind, n->kind) << seed << ": " << chip.column << "," << chip.row;
      }
    }
    // Whatever the seed, dealing leaves the energy source covered by a wall of 1.
    const Chip* source = field.CellAt(field.energySourceColumn, field.energySourceRow);
    EXPECT_EQ(1, source->wall);
  }
}

// With one kind, the redraws that try to separate equal neighbours cannot succeed, so every chip
// keeps chipSet[0]; with zero kinds every chip is left at -1 and the log says "no chip kinds".
TEST_F(FieldTest, DealingWithOneKindEndsAndWithNoneDealsNothing) {
  GameField& field = FieldWithLevel({"444", "444"});
  field.chipSetCount = 1;
  field.levelStart.FillChipsAtRandom();  // the redraws give up
  for (const Chip& chip : field.chips) EXPECT_EQ(field.chipSet[0], chip.kind);
  field.chipSetCount = 0;
  field.levelStart.FillChipsAtRandom();
  for (const Chip& chip : field.chips) EXPECT_EQ(-1, chip.kind);
  EXPECT_NE(std::string::npos, LogText().find("no chip kinds"));
}

TEST_F(FieldTest, TheFirstLevelsChainSharesTheSourcesKindAndNoNeighbourDoes) {
  // The source is at column 0 of the middle row; the chain takes columns 2 to 4 of that row and
  // records three demo steps.
  for (int seed = 1; seed <= 10; ++seed) {
    Random::Seed(seed);
    GameField& field = FieldWithLevel({"0000000", "e000000", "0000000"});
    field.levelStart.FillChipsAtRandom();
    field.levelStart.PrepareFirstLevelChain();
    const int k = field.CellAt(0, 1)->kind;
    ASSERT_EQ(3u, field.demoSteps.size());
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(k, field.CellAt(c, 1)->kind) << seed;
    // The cells above and below the chain and the cells at columns 1 and 5 must differ from the
    // source's kind, so the matching run stays exactly those three cells.
    for (int c = 2; c <= 4; ++c) {
      EXPECT_NE(k, field.CellAt(c, 0)->kind) << seed;
      EXPECT_NE(k, field.CellAt(c, 2)->kind) << seed;
    }
    EXPECT_NE(k, field.CellAt(1, 1)->kind);
    EXPECT_NE(k, field.CellAt(5, 1)->kind);
  }
}

TEST_F(FieldTest, TheFirstLevelsChainSkipsCellsOutsideAndAShownHint) {
  GameField& field = FieldWithLevel({"00e0"});
  field.levelStart.FillChipsAtRandom();
  // The source at column 2 of a four-cell row leaves no room for columns 4 to 6, so no steps are
  // planned and the shared cell returned for outside positions keeps its kind.
  const int noCellKind = field.noCell->kind;
  field.levelStart.PrepareFirstLevelChain();
  EXPECT_TRUE(field.demoSteps.empty());
  EXPECT_EQ(noCellKind, field.noCell->kind);

  // Once "FIRST_LEVEL_START" is recorded as shown at level 0, preparing the chain leaves every
  // dealt kind as it was.
  PlayAtLevel(0);
  GetGameInfo().AddShowedHint("FIRST_LEVEL_START");
  GameField& shown = FieldWithLevel({"e00000"});
  shown.levelStart.FillChipsAtRandom();
  const std::vector<Chip> before = shown.chips;
  shown.levelStart.PrepareFirstLevelChain();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].kind, shown.chips[i].kind);
}

TEST_F(FieldTest, DemoLevelsCycleThroughTheNames) {
  GameField& field = MakeField();
  SetLevels(field, LevelXml("a", {"e0"}) + LevelXml("b", {"e00"}) + LevelXml("c", {"e000"}));
  field.levelNames = {"a", "b", "c"};
  std::vector<std::string> loaded;
  // Four starts over three names load a, b, c and then wrap back to a; each load places a single
  // particle, and no controllers are started, unlike StartLevel.
  for (int i = 0; i < 4; ++i) {
    field.levelStart.StartDemoLevel();
    loaded.push_back(field.levelName);
    EXPECT_EQ(1, field.particleCount);
  }
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "a"}), loaded);
  EXPECT_TRUE(field.controllers.empty());
}

TEST_F(FieldTest, RebuildingTheCellTablePointsEveryCellAtItsChipAndNowAndThenRedecorates) {
  GameField& field = FieldWithLevel({"e0", "00"});
  // Empty positions with a cell below them get a decal.
  field.scopeCases[2] = {3};
  field.scopeMasks[2] = 64 + 16 + 8 + 2;
  // Every entry is set to noCell first, so the check below shows that the rebuild itself points
  // each position at its chip.
  FillGrid<Chip*>(field.cells, field.noCell);
  field.levelStart.RebuildCellTable();
  for (const Chip& chip : field.chips) EXPECT_EQ(&chip, field.CellAt(chip.column, chip.row));
  EXPECT_EQ(1, field.cellTableRebuilds);
  // The first rebuild decorates, and then every hundredth.
  EXPECT_FALSE(field.scopeDecals.empty());
  field.scopeDecals.clear();
  // Calls 2 to 100 add no decals; call 101 is the next hundredth after the first and decorates
  // again.
  for (int call = 2; call <= 100; ++call) field.levelStart.RebuildCellTable();
  EXPECT_TRUE(field.scopeDecals.empty());
  field.levelStart.RebuildCellTable();
  EXPECT_FALSE(field.scopeDecals.empty());
}

TEST_F(FieldTest, ScoreGoesToTheLevelAndThePlayer) {
  PlayAtLevel(1);
  GameField& field = MakeField();
  // Each AddScore goes to both totals: 30 + 12 = 42 in levelPoints and in the player's score.
  field.AddScore(30);
  field.AddScore(12);
  EXPECT_EQ(42, field.levelPoints);
  EXPECT_EQ(42, GetGameInfo().getScore());
}

TEST_F(FieldTest, TheStartMessagesStartLevels) {
  GameField& field = MakeField();
  SetLevels(field, field_test::LevelXml("a", {"e0"}));
  field.levelNames = {"a"};
  field.AcceptMessage(Message("StartDemoLevel"));
  EXPECT_EQ("a", field.levelName);
  GetGameInfo().LoadGameInfo();
  PlayAtLevel(0);
  // "StartLevel" at level 0 runs the same path as the first test, including setting the saved
  // place to 2.
  field.AcceptMessage(Message("StartLevel"));
  EXPECT_EQ(0, field.levelNumber);
  EXPECT_EQ(2, GetGameInfo().getSavedInfo());
}

}  // namespace

namespace {

// A level the file lacks deals nothing; the seed's energy spreads over the open sub-grid
// and stops at the grid's edge instead of running off it.
TEST_F(FieldTest, ALevelTheFileLacksRunsEmptyWithItsEnergyInsideTheGrid) {
  // The map names only level 4, the player is at 5 and the field knows only "other", so nothing is
  // dealt.
  Write("LevelMap.xml", "<LevelMap><Level number=\"4\" levelName=\"gone\"/></LevelMap>");
  GetGameInfo().LoadGameInfo();
  PlayAtLevel(5);
  GameField& field = MakeField();
  SetLevels(field, LevelXml("other", {"0e"}));
  field.levelStart.StartLevel();
  EXPECT_TRUE(field.chips.empty());
  Core::ControllerManager& manager = Core::GetControllerManager();
  // Ten seconds of manager and field updates let the seed's energy spread; column -1 reads as
  // blocked, so it cannot leave the grid.
  for (int frame = 0; frame < 600; ++frame) {
    manager.FlushPending();
    manager.Update(1.0f / 60.0f);
    field.Update(1.0f / 60.0f);
  }
  EXPECT_GT(field.particleCount, 0);
  EXPECT_TRUE(field.particleGrid.IsBlocked(-1, 5));
  manager.DeleteAll();
}

}  // namespace

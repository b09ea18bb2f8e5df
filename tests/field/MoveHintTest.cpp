// The possible-move hint, the reshuffles, the energy guide, the per-level preparation and
// the movement kinds of the level's opening and of the reshuffle.
#include <algorithm>

#include "field/FairyFieldTest.h"
#include "field/MovementControllers.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"
#include "fieldview/FieldSound.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"

namespace {

using field_test::LevelXml;

// Adds to the fairy fixture a shortcut to the global controller manager and helpers that prepare a
// running level and test it for chains.
class MoveHintTest : public field_test::FairyFieldTest {
 protected:
  static Core::ControllerManager& Manager() { return Core::GetControllerManager(); }
  // A prepared, running level of the Lines.
  GameField& Prepared(const std::vector<std::string>& lines) {
    GameField& field = FieldWithLevel(lines);
    field.levelStart.FillChipsAtRandom();
    field.levelStart.ResetReceiverCells(false);
    // Dealing and resetting the receiver cells come first, then PrepareLevel, and only then is the
    // level marked running.
    field.levelStart.PrepareLevel();
    field.levelRunning = true;
    return field;
  }
  bool HasChainOfThree(GameField& field) {
    // SearchChains refills foundChains, so any entry means a chain of three exists.
    field.chains.SearchChains();
    return !field.foundChains.empty();
  }

};

// The map gives level "a" a 10 s hint time: 9.9 s shows nothing, and 0.2 s more (10.1 s) shows one
// hint.
TEST_F(MoveHintTest, AHesitatingPlayerIsShownTheLongestMoveThroughTheDrawnFirstCell) {
  Write("LevelMap.xml", "<LevelMap><Level number=\"0\" levelName=\"a\" maybeMoveHintTime=\"10\"/></LevelMap>");
  GetGameInfo().LoadGameInfo();
  GameField& field = Prepared({"00000", "00000"});
  const ChainCells three{CellPos(0, 0), CellPos(1, 0), CellPos(2, 0)};
  const ChainCells five{CellPos(0, 0), CellPos(1, 0), CellPos(2, 0), CellPos(3, 0), CellPos(4, 0)};
  for (int round = 0; round < 2; ++round) {
    // The first round lists the three-cell chain first and the second round lists it last, so
    // picking five cells both times shows that the longest chain wins regardless of order.
    field.foundChains = round == 0 ? std::vector<ChainCells>{three, five} : std::vector<ChainCells>{five, three};
    field.moveHint.UpdateMoveHint(9.9f);
    EXPECT_EQ(0, CountOf(field, "ShowMaybeMove"));
    field.moveHint.UpdateMoveHint(0.2f);
    ASSERT_EQ(1, CountOf(field, "ShowMaybeMove"));
    EXPECT_EQ(5u, static_cast<ShowMaybeMove*>(field.controllers.back())->cells.size());
    // While it shows, nothing counts; once it ended, the count starts again.
    field.moveHint.UpdateMoveHint(30.0f);
    EXPECT_EQ(0.0f, field.maybeMoveTimer);
    Manager().DeleteAll();
    // Deleting the controllers and clearing maybeMoveShown ends the showing by hand; each round
    // plays "MoveHint" once.
    field.maybeMoveShown = false;
  }
  EXPECT_EQ((std::vector<std::string>{"MoveHint", "MoveHint"}), samples);
  // A bonus in hand stops the count; a blocked field does not.
  field.selectedBonus = 0;
  field.moveHint.UpdateMoveHint(11.0f);
  EXPECT_EQ(0.0f, field.maybeMoveTimer);
  field.selectedBonus = -1;
  field.blockCount = 1;
  field.moveHint.UpdateMoveHint(10.5f);
  EXPECT_EQ(1, CountOf(field, "ShowMaybeMove"));
}

TEST_F(MoveHintTest, AReshuffleDealsTheVisibleChipsUntilAChainOfThreeShows) {
  for (int seed = 1; seed <= 5; ++seed) {
    Random::Seed(seed);
    // Per seed a 6 × 4 field with one iced chip at (2, 1) is reshuffled: 24 cells less the iced
    // one gives 23 swinging chips.
    GameField& field = Prepared({"000000", "000000", "004000", "000000"});
    Chip* iced = field.CellAt(2, 1);
    const int icedKind = iced->kind;
    ASSERT_TRUE(field.moveHint.Reshuffle(0.0f));
    // Every chip but the iced one swings.
    EXPECT_EQ(23, CountOf(field, "ReshuffleChipNew"));
    EXPECT_TRUE(iced->falling == false && iced->raised == false);
    // After 3 s every controller has finished, the iced kind is unchanged and each chip is back at
    // offset 0, alpha 255 and not falling; a chain of three must then exist.
    Run(3.0f);
    EXPECT_TRUE(field.controllers.empty());
    EXPECT_EQ(icedKind, iced->kind);
    for (const Chip& chip : field.chips) {
      EXPECT_EQ(0.0f, chip.offset.x);
      EXPECT_EQ(255, chip.drawAlpha);
      EXPECT_FALSE(chip.falling);
    }
    EXPECT_TRUE(HasChainOfThree(field)) << seed;
  }
}

TEST_F(MoveHintTest, AReshuffleWithoutAPossibleChainChangesNothing) {
  GameField& field = Prepared({"00"});
  const std::vector<int> before{field.chips[0].kind, field.chips[1].kind};
  EXPECT_FALSE(field.moveHint.Reshuffle(0.37f));  // two cells never hold a chain of three
  EXPECT_TRUE(field.controllers.empty());
  EXPECT_EQ(before, (std::vector<int>{field.chips[0].kind, field.chips[1].kind}));
  // With no chip kinds the reshuffle also fails and starts nothing.
  GameField& empty = Prepared({"000", "000"});
  empty.chipSetCount = 0;
  EXPECT_FALSE(empty.moveHint.Reshuffle(0.0f));
  EXPECT_TRUE(empty.controllers.empty());
}

TEST_F(MoveHintTest, ASecondWithoutMovesReshufflesWithTheFairyExceptNearTheLastLevelsStart) {
  GameField& field = Prepared({"000", "000", "000"});
  field.playStarted = true;
  field.chainsSearched = true;
  field.foundChains.clear();
  // After 0.99 s without moves nothing happens; 0.02 s more passes one second and starts the
  // reshuffle, which blocks the field once, plays "DoBonus4", asks the fairy for the reshuffle
  // preset and flies it to x 420.
  field.moveHint.UpdateNoMovesTest(0.99f);
  EXPECT_EQ(0, CountOf(field, "ShowNoMovesReshuffle"));
  field.moveHint.UpdateNoMovesTest(0.02f);
  EXPECT_EQ(1, CountOf(field, "ShowNoMovesReshuffle"));
  EXPECT_GT(CountOf(field, "ReshuffleChipNew"), 0);
  EXPECT_EQ(1, field.blockCount);
  EXPECT_NE(samples.end(), std::find(samples.begin(), samples.end(), "DoBonus4"));
  EXPECT_NE(fairy.calls.end(), std::find(fairy.calls.begin(), fairy.calls.end(), "AddJobPreset(DoReshuffleBonus)"));
  EXPECT_TRUE(fairy.IsShown());
  ASSERT_EQ(1u, fairy.Jobs().size());  // the flight; the recording fairy adds no presets
  EXPECT_EQ(420.0f, fairy.GetPosition().x);

  // The last level waits while its energy is far from the receiver.
  Manager().DeleteAll();
  // On "il64" the value at the energy front decides: 341 still waits, 340 reshuffles, so the limit
  // lies between them.
  field.levelName = "il64";
  field.cellValues[field.energyFrontColumn][field.energyFrontRow] = 341.0f;
  field.moveHint.ReshuffleNoMoves();
  EXPECT_EQ(0, CountOf(field, "ShowNoMovesReshuffle"));
  field.cellValues[field.energyFrontColumn][field.energyFrontRow] = 340.0f;
  field.moveHint.ReshuffleNoMoves();
  EXPECT_EQ(1, CountOf(field, "ShowNoMovesReshuffle"));
}

TEST_F(MoveHintTest, TheGuidePointsAlongACorridorFromTheViewsEdgeAndFadesNearTheReceiver) {
  GameField& field = Prepared({std::string(60, '0')});
  // Distances fall from 59 at column 0 to 0 at column 59, so the receiver lies at the row's right
  // end.
  for (int c = 0; c < 60; ++c) field.distanceMap[c][0] = static_cast<float>(59 - c);
  field.scrollX = 0;
  field.scrollY = -255;
  field.energyFrontColumn = 5;
  field.energyFrontRow = 0;
  field.tipArrowFade = 1.0f;
  field.playStarted = true;
  // guideMoving is set again every frame, so the guide keeps travelling for the whole 2 s (120
  // frames).
  for (int frame = 0; frame < 120; ++frame) {
    field.guideMoving = true;
    field.tips.UpdateGuide(1.0f / 60.0f);
  }
  EXPECT_NEAR(734.0f, field.guideOffset[0], 3.0f);  // the right edge, 66 px in
  // The vertical offset carries the -255 scroll, hence 22 + 255; an angle near 0 points along the
  // row.
  EXPECT_NEAR(22.0f + 255.0f, field.guideOffset[1], 3.0f);
  EXPECT_NEAR(0.0f, field.guideAngle, 0.05f);
  EXPECT_EQ(1.0f, field.tipArrowAlpha);
  field.energyFrontColumn = 52;  // 7 from the receiver
  field.guideMoving = true;
  // At 7 from the receiver, the first update turns the fade to -1, and the next 0.1 s lowers alpha
  // by 2 × 0.1 to 0.8.
  field.tips.UpdateGuide(0.1f);
  EXPECT_EQ(-1.0f, field.tipArrowFade);
  field.tips.UpdateGuide(0.1f);
  EXPECT_NEAR(0.8f, field.tipArrowAlpha, 0.001f);  // 2 a second
}

TEST_F(MoveHintTest, PrepareLevelResetsAPlayedField) {
  PlayAtLevel(12);
  GetGameInfo().setScore(700);
  GetGameInfo().AddShowedHint("DontShowHintConfirm");
  GameField& field = FieldWithLevel({"00000", "00e00", "00000"}, field_test::ReceiverXml(4, 0, 1, 1));
  field.levelStart.ResetReceiverCells(false);
  field.receivers[0].timeLeft = 3;
  field.receivers[0].timerRunning = true;
  field.levelWon = field.levelLost = field.playStarted = field.tipActive = field.paused = true;
  field.selectedBonus = field.hoveredBonus = 1;
  field.blockCount = 3;
  field.chain = {CellPos(0, 0)};
  field.chainInProgress = true;
  field.guideOffset = {{10.0f, 10.0f}};
  field.tipArrowAlpha = 1;
  field.foundChains = {ChainCells{CellPos(0, 0)}};
  field.lastChargedSlot = 2;
  field.idleTime = 5;
  field.chips[0].scale = 0.2f;
  fairy.Show(true, true);
  Manager().addController(new ScoreLevi(1, 1, &field, "+1", "Windsor14", 0, 0.0f));

  // Every state set above is put back: the game info supplies the level number, the score and the
  // dontShowAsked flag, the receiver's timer is back at 60 and stopped, the fairy is hidden and
  // the score controller is removed.
  field.levelStart.PrepareLevel();
  ASSERT_EQ(7u, field.timedEvents.size());
  EXPECT_EQ(2.7f, field.timedEvents[0].countdown);
  EXPECT_EQ(54, field.timedEvents[6].column);
  EXPECT_TRUE(field.timedEvents[6].active);
  EXPECT_TRUE(field.dontShowAsked);
  EXPECT_EQ(12, field.levelNumber);
  EXPECT_EQ(700, field.score);
  EXPECT_FALSE(field.levelWon || field.levelLost || field.playStarted || field.tipActive || field.paused);
  EXPECT_EQ(-1, field.selectedBonus);
  EXPECT_EQ(-1, field.hoveredBonus);
  EXPECT_EQ(0, field.blockCount);
  EXPECT_TRUE(field.chain.empty());
  EXPECT_FALSE(field.chainInProgress);
  EXPECT_TRUE(field.receiverArrowShown);
  EXPECT_EQ(-500.0f, field.guideOffset[0]);
  EXPECT_EQ(0.0f, field.tipArrowAlpha);
  EXPECT_TRUE(field.foundChains.empty());
  EXPECT_EQ(0, field.lastChargedSlot);
  EXPECT_EQ(0.0f, field.idleTime);
  EXPECT_EQ(1.0f, field.chips[0].scale);
  EXPECT_EQ(60.0f, field.receivers[0].timeLeft);
  EXPECT_FALSE(field.receivers[0].timerRunning);
  EXPECT_TRUE(field.energyWaiting);
  EXPECT_FALSE(fairy.IsShown());
  EXPECT_TRUE(field.controllers.empty());
  // The used cells fit the view: it is centred on them; the front is on the source.
  EXPECT_EQ(2, field.energyFrontColumn);
  EXPECT_EQ(1, field.energyFrontRow);
  EXPECT_EQ(field.usedLeft * 44 - (400 + (field.usedLeft - field.usedRight) * 44 / 2), field.scrollX);
  EXPECT_EQ(field.usedBottom * 44 - (277 + (field.usedBottom - field.usedTop) * 44 / 2), field.scrollY);
}

TEST_F(MoveHintTest, TheOpeningFlightOfASmallFieldStaysCentredAndFadesItIn) {
  GameField& field = Prepared({"00000", "00e00", "00000"});
  field.levelStart.StartOpeningFlight();
  Manager().FlushPending();
  // The field fits the view, so across 3 s the scroll stays where it started while the field fades
  // to about 0.75 and the flight still runs.
  const float x = field.scrollX, y = field.scrollY;
  Run(3.0f);
  EXPECT_EQ(x, field.scrollX);
  EXPECT_EQ(y, field.scrollY);
  EXPECT_NEAR(0.75f, field.fieldAlpha, 0.02f);
  EXPECT_TRUE(field.startMoveRunning);
}

TEST_F(MoveHintTest, TheOpeningFlightStartsNearTheReceiverAndLandsOnTheSource) {
  std::string row(60, '0');
  row[2] = 'e';
  GameField& field = Prepared({row, std::string(60, '0')});
  // Distances fall from 60 at column 0 to 1 at column 59, so EnergyWay ends at column 59's centre,
  // 59 × 44 + 22, listed twice.
  for (int c = 0; c < 60; ++c)
    for (int r = 0; r < 2; ++r) field.distanceMap[c][r] = static_cast<float>(60 - c);
  const std::vector<Vec3> way = MoveFieldOnStart::EnergyWay(field);
  ASSERT_GE(way.size(), 3u);
  EXPECT_EQ(way[way.size() - 1].x, way[way.size() - 2].x);  // the last cell twice
  EXPECT_EQ(59 * 44 + 22.0f, way.back().x);
  field.levelStart.StartOpeningFlight();
  Manager().FlushPending();
  Manager().Update(0.001f);
  // The flight starts near the receiver, over 1000 px right of where it ends, and 6.8 s passes 1 /
  // 0.15 ≈ 6.67 s, so it has landed.
  const float early = field.scrollX;
  Run(6.8f);
  EXPECT_GT(early, field.scrollX + 1000.0f);
  EXPECT_FALSE(field.startMoveRunning);
  // On the source, near the level's left edge: the fit leaves no more than 22 px of the
  // empty margin that centring the source would show.
  EXPECT_NEAR(-22.0f, field.scrollX, 2.0f);
}

TEST_F(MoveHintTest, TheReshuffleAndOpeningRecordsReadBack) {
  GameField& field = Prepared({"0000", "0000"});
  Manager().addController(new ReshuffleChipNew(1, 1, 1, &field, 0.2f));
  Manager().addController(new ReshuffleChip(0, 0, 3, 1, &field, 0.1f));
  Manager().addController(new MoveFieldOnStart(&field));
  ByteWriter out;
  // Three controllers are saved, loaded into a fresh field and saved again; the two byte streams
  // must match, and loading the new-chip record at (1, 1) marks that cell raised.
  SaveFieldControllers(field, out, 0);
  GameField& other = Prepared({"0000", "0000"});
  ByteReader in(out.Data());
  ASSERT_TRUE(LoadFieldControllers(other, in));
  ASSERT_EQ(3u, other.controllers.size());
  ByteWriter again;
  SaveFieldControllers(other, again, 0);
  EXPECT_EQ(out.Data(), again.Data());
  EXPECT_TRUE(other.CellAt(1, 1)->raised);
  // A record naming a cell the level lacks fails.
  ByteWriter bad;
  ReshuffleChipNew broken(&field);
  broken.column = 9;
  // The hand-built record holds two ints and the controller's name before its data, and its column
  // 9 lies outside the four-column level, so the load fails.
  bad.Int(1);
  bad.Int(0);
  bad.String("ReshuffleChipNew");
  broken.Save(bad);
  ByteReader badIn(bad.Data());
  EXPECT_FALSE(LoadFieldControllers(other, badIn));
}

}  // namespace

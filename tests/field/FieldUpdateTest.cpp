// One frame of the field: what a pause stops, the time-out music, the energy's pace, ice
// refills, the time bonus, the lose and the win, the energy front and the chips' knock.
#include <algorithm>
#include <cmath>

#include "field/FieldTestSupport.h"
#include "field/MovementControllers.h"
#include "field/TextControllers.h"
#include "fieldview/FieldSound.h"
#include "fieldview/Fish.h"
#include "fieldview/Ryushka.h"
#include "kernel/ControllerManager.h"
#include "render/ParticleEffect.h"

namespace {

using field_test::FieldTest;

// Counts the level-end sequences the frame starts.
class CountingField : public GameField {
 public:
  CountingField() : GameField("GameField") {}
  // Overriding both level-end starters without calling the base replaces each sequence with a
  // counter, so a test can check how many times the frame decided to lose or win without running
  // the ending itself.
  void StartLoseSequence() override { ++loses; }
  void StartCompleteSequence() override { ++wins; }
  int loses = 0, wins = 0;
};

// Records the samples and the music-track commands (strings such as "play TimeOut" or "volume
// TimeOut 51") that FieldSound reports while this object lives; the destructor clears both
// listeners so later sounds never reach a destroyed object.
class Sounds {
 public:
  Sounds() {
    FieldSound::SetListener([this](const std::string& s) { samples.push_back(s); });
    FieldSound::SetTrackListener([this](const std::string& s) { tracks.push_back(s); });
  }
  ~Sounds() {
    FieldSound::SetListener(nullptr);
    FieldSound::SetTrackListener(nullptr);
  }
  // Counts exact matches among the samples only; track commands are looked up in tracks directly.
  int Count(const std::string& sample) const {
    return static_cast<int>(std::count(samples.begin(), samples.end(), sample));
  }
  std::vector<std::string> samples, tracks;
};

// Keeps its own CountingFields beside the base's fields; TearDown drops them first, while the log
// is still open and the temporary folder still exists.
class UpdateTest : public FieldTest {
 protected:
  // A started level: a source, open cells and a one-cell receiver on the right.
  CountingField& Level(const std::vector<std::string>& lines, int receiverColumn, int receiverRow,
                       const std::string& initTime = "100") {
    // Each field lives on the heap, so the reference handed out stays valid when later fields are
    // pushed and the vector reallocates.
    owned.push_back(std::make_unique<CountingField>());
    CountingField& field = *owned.back();
    SetLevels(field, field_test::LevelXml("test", lines,
                                          field_test::ReceiverXml(receiverColumn, receiverRow, 1, 1, "", initTime)));
    field.levelFile.LoadLevel("test");
    // The cells are reset and the level prepared before both flags mark it as started; the test
    // that leaves the level unprepared and unflagged shows a field that does not move.
    field.levelStart.ResetReceiverCells(false);
    field.levelStart.PrepareLevel();
    field.levelRunning = true;
    field.playStarted = true;
    return field;
  }
  // Counts the controllers on the field whose name matches, such as how many ShowTimeUp captions
  // or FieldMovers a frame started.
  static int CountOf(const GameField& field, const char* name) {
    return static_cast<int>(std::count_if(field.controllers.begin(), field.controllers.end(),
                                          [&](FieldController* c) { return c->getName() == name; }));
  }
  void TearDown() override {
    owned.clear();
    FieldTest::TearDown();
  }
  std::vector<std::unique_ptr<CountingField>> owned;
};

TEST_F(UpdateTest, APausedFrameKeepsTheMusicAndTheMapButMovesNothing) {
  Sounds sounds;
  CountingField& field = Level({"e00"}, 2, 0);
  EnergyReceiver& receiver = field.receivers[0];
  receiver.timerRunning = true;
  // 25 seconds left lies inside the time-out range the next test covers (up to just under 30 s),
  // so the paused frame is still expected to start the time-out track.
  receiver.timeLeft = 25.0f;
  field.mapShown = true;
  field.paused = true;
  Chip* chip = field.CellAt(1, 0);
  chip->offset.y = 30.0f;
  // The chip is mid-fall with a 30-unit offset; after the paused frame that offset must be
  // unchanged.
  chip->StartFall(0.0f);
  const float seedEnergy = field.particles[0].energy;
  field.Update(0.1f);
  EXPECT_EQ(25.0f, receiver.timeLeft);
  EXPECT_EQ(30.0f, chip->offset.y);
  EXPECT_EQ(seedEnergy, field.particles[0].energy);
  EXPECT_EQ(1, field.particleCount);
  // Only the map's fade keeps running while paused, because the map is shown.
  EXPECT_GT(field.mapFade, 0.0f);
  EXPECT_NE(sounds.tracks.end(), std::find(sounds.tracks.begin(), sounds.tracks.end(), "play TimeOut"));
}

TEST_F(UpdateTest, TheTimeOutTrackRisesFromHalfToFullVolume) {
  PlayAtLevel(1);
  GetGameInfo().setSoundVolume(100);
  const struct {
    float left;
    const char* volume;
  } cases[] = {{29.999f, "volume TimeOut 51"}, {20.0f, "volume TimeOut 67"}, {0.0f, "volume TimeOut 100"}};
  for (const auto& c : cases) {
    Sounds sounds;
    CountingField& field = Level({"e00"}, 2, 0);
    field.receivers[0].timeLeft = c.left;
    field.paused = true;
    // A paused frame of zero length keeps time left exactly at the case's value while the volume
    // and caption are still set.
    field.Update(0.0f);
    ASSERT_FALSE(sounds.tracks.empty());
    // The last track command is the volume the frame set for that time left.
    EXPECT_EQ(c.volume, sounds.tracks.back()) << c.left;
    // Each case uses a fresh field, so exactly one caption per field means the caption is started
    // once, not every frame.
    EXPECT_EQ(1, CountOf(field, "ShowTimeUp"));
  }
}

// A level that begins with less than a minute (some do, one with less than half of one)
// warns once its timer runs, from the player's first move, not while it opens: the caption,
// the time-out music and the tube's red pulse.
TEST_F(UpdateTest, TheTimeOutWarningsWaitForTheFirstMove) {
  Sounds sounds;
  // An initial time of 28 seconds is already in the warning range when the level opens.
  CountingField& field = Level({"e00"}, 2, 0, "28");
  // The pulse's brightness follows the sine of the tube's phase: it swings between dark and
  // full, about once a second, once the warning is on.
  const auto pulseSwings = [&field] {
    // Ten frames of 0.1 s cover one second; a spread of the sine above 1.0 means the phase swung
    // most of the way between dark and full, which a steady tube never does.
    float low = 1.0f, high = -1.0f;
    for (int frame = 0; frame < 10; ++frame) {
      field.Update(0.1f);
      low = std::min(low, std::sin(field.tubePhase));
      high = std::max(high, std::sin(field.tubePhase));
    }
    return high - low > 1.0f;
  };
  field.playStarted = false;
  EXPECT_FALSE(pulseSwings());
  EXPECT_EQ(0, CountOf(field, "ShowTimeUp"));
  EXPECT_TRUE(sounds.tracks.empty());
  field.playStarted = true;
  EXPECT_TRUE(pulseSwings());
  EXPECT_EQ(1, CountOf(field, "ShowTimeUp"));
  EXPECT_NE(sounds.tracks.end(), std::find(sounds.tracks.begin(), sounds.tracks.end(), "play TimeOut"));
}

TEST_F(UpdateTest, AFieldWithoutAStartedLevelStandsStill) {
  // This field is only loaded, never prepared or flagged as running, so a half-second frame leaves
  // its one particle with the same energy.
  GameField& field = FieldWithLevel({"e00"});
  field.levelStart.ResetReceiverCells(false);
  const float energy = field.particles[0].energy;
  field.Update(0.5f);
  EXPECT_EQ(energy, field.particles[0].energy);
  EXPECT_EQ(1, field.particleCount);
}

TEST_F(UpdateTest, TheFirstLevelsEnergyRunsSlower) {
  for (int level : {0, 1}) {
    PlayAtLevel(level);
    CountingField& field = Level({"e00"}, 2, 0);
    // Zeroing the particle's energy makes the energy after one frame equal to that frame's gain:
    // 32 × 0.1 × 0.75 = 2.4 at level 0, 32 × 0.1 × 1.8 = 5.76 at level 1.
    field.particles[0].energy = 0;
    field.Update(0.1f);
    EXPECT_NEAR(32.0f * 0.1f * (level == 0 ? 0.75f : 1.8f), field.particles[0].energy, 1e-4f) << level;
  }
}

TEST_F(UpdateTest, TwoIceBreaksInOneColumnRefillItOnce) {
  Sounds sounds;
  // Lines are top row first, so column 0 holds chips in rows 1 and 2 above the source in row 0,
  // with the receiver at (1, 0).
  CountingField& field = Level({"0..", "0..", "e0."}, 1, 0);
  for (int row : {1, 2}) {
    Chip* chip = field.CellAt(0, row);
    chip->ice = 1;
    chip->iceBreaking = true;
    // Both breaks are set near their end, so this single 0.1 s step finishes them, as the zero ice
    // afterwards shows.
    chip->iceTime = 0.9f;
  }
  const GameField::ChipPass pass = field.UpdateChips(0.1f);
  // Two breaks in the same column give one refill entry for column 0, while each break still plays
  // its own sound.
  EXPECT_EQ(std::vector<int>{0}, pass.refills);
  EXPECT_EQ(2, sounds.Count("IceBreak"));
  // A refill is pending, so the chips are not reported settled.
  EXPECT_FALSE(pass.settled);
  EXPECT_EQ(0, field.CellAt(0, 2)->ice);
}

TEST_F(UpdateTest, TenSecondsOfAHundredDrainInAThirdOfASecondWithOnePoint) {
  CountingField& field = Level({"e00"}, 2, 0);
  field.receivers[0].timeLeft = 10.0f;
  field.timeBonusRunning = true;
  int frames = 0;
  // At 60 frames a second, 20 frames are a third of a second, so the 10 timer seconds drain at 30
  // timer seconds per real second; the 100-frame cap stops the loop if the bonus never ends.
  while (field.timeBonusRunning && frames < 100) {
    field.levelEnd.UpdateTimeBonus(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_EQ(20, frames);
  EXPECT_EQ(0.0f, field.receivers[0].timeLeft);
  EXPECT_EQ(1, CountOf(field, "ScoreLevi"));
}

TEST_F(UpdateTest, TheLoseSequenceStartsOnce) {
  CountingField& field = Level({"e00"}, 2, 0);
  field.receivers[0].timerRunning = true;
  // The first 0.1 s frame takes the 0.05 s left below zero; time left is clamped to 0 and the
  // following two frames must not start a second lose sequence.
  field.receivers[0].timeLeft = 0.05f;
  for (int i = 0; i < 3; ++i) field.Update(0.1f);
  EXPECT_EQ(1, field.loses);
  EXPECT_TRUE(field.levelLost);
  EXPECT_EQ(0.0f, field.receivers[0].timeLeft);
}

TEST_F(UpdateTest, TheLevelIsWonWhenTheReceiverTakesEnergyOnlyWithoutABox) {
  CountingField& field = Level({"e00"}, 2, 0);
  // Any energy on the receiver cell counts as activation; with a hint box on screen the frame must
  // not win.
  field.CellAt(2, 0)->energyPercent = 1;
  GetGameInfo().HintState().hintOnScreen = true;
  field.Update(0.01f);
  EXPECT_EQ(0, field.wins);
  GetGameInfo().HintState().hintOnScreen = false;
  field.Update(0.01f);
  // After the box closes the win is expected within two frames.
  field.Update(0.01f);
  EXPECT_EQ(1, field.wins);
  EXPECT_TRUE(field.levelWon);
  EXPECT_NE(std::string::npos, LogText().find("level test complete after receiver activating"));
}

TEST_F(UpdateTest, TheFrontIsTheFillingCellNearestTheReceiver) {
  CountingField& field = Level({"e0000000000000000000000000"}, 25, 0);
  // Distance values fall by one per column toward the receiver (column c holds 25 − c), and
  // columns 0 to 19 are filling, so the filling cell nearest the receiver is column 19, with value
  // 6.
  for (int c = 0; c < 26; ++c) field.cellValues[c][0] = static_cast<float>(25 - c);
  for (int c = 0; c < 20; ++c) field.CellAt(c, 0)->energyPercent = 5;
  field.levelTime = 2.0f;
  const float scrollBefore = field.scrollX;
  field.Update(0.01f);
  EXPECT_EQ(19, field.energyFrontColumn);
  EXPECT_GT(field.cameraTarget.x, scrollBefore);
  float largestStep = 0, last = field.scrollX;
  for (int i = 0; i < 60; ++i) {
    field.Update(0.05f);
    // Pending controllers are flushed and the manager updated each frame, so the view mover the
    // field starts actually runs and moves the scroll.
    Core::GetControllerManager().FlushPending();
    Core::GetControllerManager().Update(0.05f);
    largestStep = std::max(largestStep, std::fabs(field.scrollX - last));
    last = field.scrollX;
  }
  // Sixty frames of 0.05 s are three seconds, and no single frame may move the scroll by 60 pixels
  // or more.
  EXPECT_GT(field.scrollX, scrollBefore + 300.0f);  // the view went after the front
  EXPECT_LT(largestStep, 60.0f);                      // gliding, not jumping
  EXPECT_FALSE(field.cameraMoving);
}

TEST_F(UpdateTest, TheViewMoverHoldsWhileABoxIsOpenAndItsRecordRoundTrips) {
  CountingField& field = Level({"e0000000000000000000000000"}, 25, 0);
  field.cameraTarget = field.cameraAnchor = Vec3(400.0f, 0.0f, 0.0f);
  // Constructing the mover marks the field's camera as moving.
  FieldMover mover(&field, 0.6f);
  EXPECT_TRUE(field.cameraMoving);
  GetGameInfo().HintState().hintOnScreen = true;
  field.scrollX = 10.4f;
  mover.Update(0.5f);
  // An open hint box holds the view and rounds it to the nearest whole pixel: 10.4 becomes 10, and
  // below −210.6 becomes −211.
  EXPECT_EQ(10.0f, field.scrollX);  // held, on a whole pixel
  // A small level is centred with a negative scroll: held frame after frame, it stays put
  // (rounding toward zero slid the view a pixel a frame while a box was open).
  field.scrollX = -180.0f;
  field.scrollY = -210.6f;
  for (int frame = 0; frame < 100; ++frame) mover.Update(0.02f);
  EXPECT_EQ(-180.0f, field.scrollX);
  EXPECT_EQ(-211.0f, field.scrollY);
  field.scrollX = 10.4f;
  GetGameInfo().HintState().hintOnScreen = false;
  mover.Update(0.5f);
  // Moving the anchor while the mover runs adds a second segment, with one weight between the two
  // segments.
  field.cameraAnchor = Vec3(600.0f, 0.0f, 0.0f);  // the anchor moves on: a second segment
  mover.Update(0.5f);
  ASSERT_EQ(2u, mover.segments.size());
  ASSERT_EQ(1u, mover.weights.size());

  ByteWriter out;
  mover.Save(out);
  FieldMover loaded(&field);
  ByteReader in(out.Data());
  ASSERT_TRUE(loaded.Load(in));
  ASSERT_EQ(2u, loaded.segments.size());
  EXPECT_EQ(mover.segments[1].end.x, loaded.segments[1].end.x);
  EXPECT_EQ(mover.weights[0], loaded.weights[0]);
  std::string cut = out.Data();
  // Cutting the last two bytes of the record must make Load fail rather than accept a partial
  // mover.
  cut.resize(cut.size() - 2);
  FieldMover broken(&field);
  ByteReader shortIn(cut);
  EXPECT_FALSE(broken.Load(shortIn));
}

TEST_F(UpdateTest, TheBonusGaugeRisesCompletesAndEndsAtOnceForTheSelectedSlot) {
  Sounds sounds;
  CountingField& field = Level({"e00"}, 2, 0);
  field.bonusSlots.assign(4, BonusSlot());
  // For slot 2 the gauge's construction already sets the stored charge to full, while the shown
  // charge rises over the following updates.
  IBonusAdding gauge(0.5f, 1.2f, 2, &field);
  EXPECT_EQ(1.0f, field.bonusSlots[2].charge);
  gauge.Update(0.5f);
  EXPECT_GT(field.bonusSlots[2].shownCharge, 0.5f);
  EXPECT_FALSE(gauge.IsFinished());
  // Half a second plus 0.6 s finishes the gauge: the slot is marked full, its shown charge reaches
  // 1, one bonus entry is logged for slot 2 and BonusComplete plays once.
  gauge.Update(0.6f);
  ASSERT_TRUE(gauge.IsFinished());
  EXPECT_TRUE(field.bonusSlots[2].full);
  EXPECT_EQ(1.0f, field.bonusSlots[2].shownCharge);
  ASSERT_EQ(1u, field.bonusLog.size());
  EXPECT_EQ(2, field.bonusLog[0].bonus);
  EXPECT_EQ(1, sounds.Count("BonusComplete"));

  ByteWriter out;
  gauge.Save(out);
  IBonusAdding loaded(&field);
  ByteReader in(out.Data());
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_EQ(2, loaded.slot);
  EXPECT_TRUE(loaded.completes);
  // With only two slots, slot 2 no longer exists, so loading the same record must fail.
  field.bonusSlots.resize(2);  // a slot the level does not have
  IBonusAdding stranger(&field);
  ByteReader again(out.Data());
  EXPECT_FALSE(stranger.Load(again));

  field.bonusSlots.assign(4, BonusSlot());
  field.selectedBonus = 1;
  // For the selected slot the gauge finishes at construction, setting the charge to 0.4 without
  // marking the slot full.
  IBonusAdding selected(0.2f, 0.4f, 1, &field);
  EXPECT_TRUE(selected.IsFinished());
  EXPECT_FALSE(field.bonusSlots[1].full);
  EXPECT_EQ(0.4f, field.bonusSlots[1].charge);
}


TEST_F(UpdateTest, SwappedChipsExchangeKindsAndADelayedSwapWaitsMarkedMoving) {
  // Both the direct and the indirect swap are checked; each pass uses a fresh field.
  for (bool direct : {true, false}) {
    CountingField& field = Level({"e000"}, 3, 0);
    field.CellAt(1, 0)->kind = 4;
    field.CellAt(2, 0)->kind = 9;
    SwapChip swap(1, 0, 2, 0, 0.5f, 0.5f, &field, direct, 300, 200);
    // Construction already marks the first chip raised and the second falling, before any
    // movement.
    EXPECT_TRUE(field.CellAt(1, 0)->raised);
    EXPECT_TRUE(field.CellAt(2, 0)->falling);
    swap.Update(0.3f);  // still waiting
    EXPECT_EQ(0.0f, field.CellAt(1, 0)->offset.x);
    EXPECT_FALSE(swap.IsFinished());
    swap.Update(0.3f);
    swap.Update(0.25f);
    // After 0.85 s the chips are on their way, so at least one offset of the first chip is
    // non-zero.
    EXPECT_NE(0.0f, field.CellAt(1, 0)->offset.x + field.CellAt(1, 0)->offset.y);

    ByteWriter out;
    swap.Save(out);
    SwapChip loaded(&field);
    ByteReader in(out.Data());
    EXPECT_TRUE(loaded.Load(in));
    // The record taken mid-swap restores the direct flag.
    EXPECT_EQ(direct, loaded.direct);

    swap.Update(0.25f);
    ASSERT_TRUE(swap.IsFinished());
    // After 1.1 s in all the kinds 4 and 9 have changed places and both chips are back on their
    // cells.
    EXPECT_EQ(9, field.CellAt(1, 0)->kind);
    EXPECT_EQ(4, field.CellAt(2, 0)->kind);
    for (int c : {1, 2}) {
      EXPECT_EQ(0.0f, field.CellAt(c, 0)->offset.x);
      EXPECT_EQ(0.0f, field.CellAt(c, 0)->offset.y);
      EXPECT_FALSE(field.CellAt(c, 0)->raised);
    }
  }
}

TEST_F(UpdateTest, TwentyChipsLandingInOneFrameKnockOnce) {
  Sounds sounds;
  CountingField& field = Level({"e0000000000000000000"}, 19, 0);
  // knockSoundTimer is shared across fields, so it is set before the frame to keep the result
  // independent of what earlier tests left in it.
  knockSoundTimer = 1.0f;
  // Columns 1 to 18 each get a one-unit fall, so all land within the single 0.1 s step that
  // follows.
  for (int c = 1; c < 19; ++c) {
    Chip* chip = field.CellAt(c, 0);
    chip->offset.y = 1.0f;
    chip->StartFall(0.0f);
  }
  field.UpdateChips(0.1f);
  EXPECT_EQ(1, sounds.Count("ChipKnock"));
  for (int c = 1; c < 19; ++c) EXPECT_FALSE(field.CellAt(c, 0)->falling);
}

// The first starter level plays itself once a hook has cleared the earth on the way: the
// energy pours from the source to the receiver, which wins the level.
TEST_F(UpdateTest, TheFirstStarterLevelIsWonOnceTheEarthIsCleared) {
  std::string levelMap;
  // The level map is copied from the source data into the temporary game folder, so loading the
  // game info there maps the player's level 0 to the first starter level, which the assert then
  // checks.
  ASSERT_TRUE(Files::ReadWholeFile(GLIMMER_SOURCE_DATA_DIR "/LevelMap.xml", levelMap));
  Write("LevelMap.xml", levelMap);
  GetGameInfo().LoadGameInfo();
  PlayAtLevel(0);
  owned.push_back(std::make_unique<CountingField>());
  CountingField& field = *owned.back();
  ASSERT_TRUE(LoadXmlFile(field.levelFile.levelDocument, GLIMMER_GAME_DIR "/level.xml"));
  field.levelStart.StartLevel();
  ASSERT_EQ("il1", field.levelName);
  for (Chip& chip : field.chips)
    while (chip.wall > 0) field.energyFlow.LowerEarth(chip.column, chip.row);
  field.playStarted = true;
  int frames = 0;
  // The loop allows up to 3600 frames at 30 a second, two minutes of play, and stops once the
  // level is won.
  for (; frames < 30 * 120 && !field.levelWon; ++frames) field.Update(1.0f / 30.0f);
  EXPECT_TRUE(field.levelWon) << frames << " frames, front at " << field.energyFrontColumn << ","
                              << field.energyFrontRow;
  EXPECT_GT(frames, 30);  // the energy takes its time
  EXPECT_EQ(1, field.wins);
  EXPECT_EQ(0, field.loses);
  const EnergyReceiver& receiver = field.receivers[0];
  // The front must end within four steps, counted across and down, of the cell one column and one
  // row beyond the receiver's corner.
  EXPECT_LE(std::abs(field.energyFrontColumn - receiver.column - 1) + std::abs(field.energyFrontRow - receiver.row - 1), 4);
}

}  // namespace

namespace {

// A decoration that counts its frames.
class CountingRyushka : public Ryushka {
 public:
  // Adds each frame's time to a float the test owns; the other overrides do nothing, so only the
  // update is observed.
  explicit CountingRyushka(float* total) : total(total) {}
  void Update(float dt) override { *total += dt; }
  void Draw() override {}
  void SetPosition(const Point&) override {}
  Rect GetPosition() const override { return Rect(); }
  void Save(TiXmlElement&) const override {}
  float* total;
};

TEST_F(UpdateTest, BubblesRiseInTheShallowWaterAndTheFishAndDecorationsMoveEveryFrame) {
  CountingField& field = Level({"e00000"}, 5, 0);
  float decorationTime = 0;
  field.levelFile.AddRyushka(std::make_unique<CountingRyushka>(&decorationTime));
  ASSERT_FALSE(field.fishes.empty());
  const float fishPhase = field.fishes.front()->framePhase;
  field.Update(0.25f);
  EXPECT_FLOAT_EQ(0.25f, decorationTime);
  // Fish frames advance 0.75 per second of frame time: 0.25 s adds 0.1875.
  EXPECT_FLOAT_EQ(fishPhase + 0.75f * 0.25f, field.fishes.front()->framePhase);
  // Effect list 4 holds the bubbles; a style without water starts none.
  EXPECT_EQ(0, field.effectLists[4].Count());  // no water: no bubbles

  for (const char* water : {"WaterTurtle", "WaterKnight"}) {
    field.styles[0].name = water;
    field.styleIndex = 0;
    field.effectLists[4].FinishAll();
    // A zero bubble timer makes the next frame start one bubble effect and draw a new wait between
    // 3 and 9 seconds.
    field.bubbleTimer = 0;
    field.Update(0.01f);
    EXPECT_EQ(1, field.effectLists[4].Count()) << water;
    EXPECT_GE(field.bubbleTimer, 3.0f) << water;
    EXPECT_LT(field.bubbleTimer, 9.0f) << water;
    // A frame 0.05 s shorter than the new wait must start nothing; the following 0.1 s crosses it
    // and starts the second.
    field.Update(field.bubbleTimer - 0.05f);
    EXPECT_EQ(1, field.effectLists[4].Count()) << water;
    field.Update(0.1f);
    EXPECT_EQ(2, field.effectLists[4].Count()) << water;
    field.effectLists[4].ForEach([&](const ParticleEffect& bubbles) {
      EXPECT_GE(bubbles.x, field.drawOffsetX);
      EXPECT_LT(bubbles.x, field.drawOffsetX + 800.0f);
      // Bubbles start within the 800-pixel width from drawOffsetX and between 10 and 50 units
      // below drawOffsetY in y.
      EXPECT_LE(bubbles.y, field.drawOffsetY - 10.0f);
      EXPECT_GE(bubbles.y, field.drawOffsetY - 50.0f);
    });
  }
}

// The drawing only reads: the frame's update prepares, on every path, the backdrop's
// parallax offset, the tube's fraction and the deep water's fish order; once the frame was
// drawn they are what the next update reads. A field never drawn (the bot) keeps them.
TEST_F(UpdateTest, TheNextUpdateReadsTheOffsetTheTubeAndTheFishOrderOfTheFrameDrawn) {
  const struct {
    const char* style;
    bool running, paused;
    float timeLeft, offsetFactor, fraction;
  } cases[] = {{"", true, false, 50.0f, 1.0f, 0.5f},           {"WaterTurtle", true, true, 150.0f, 1.0f, 1.0f},
               {"WaterDragon", true, false, -5.0f, 0.5f, 0.0f}, {"WaterUndine", false, false, 25.0f, 0.5f, 0.25f}};
  for (const auto& c : cases) {
    CountingField& field = Level({"e00"}, 2, 0);
    field.styles[0].name = c.style;
    field.styleIndex = 0;
    field.levelRunning = c.running;
    field.paused = c.paused;
    field.receivers[0].timeLeft = c.timeLeft;
    field.scrollX = 88.0f;
    field.scrollY = -44.0f;
    field.Update(0.0f);
    field.Update(0.0f);
    // Two updates without a drawn frame leave the offset and the fraction at zero.
    EXPECT_EQ(0.0f, field.drawOffsetX) << c.style;
    EXPECT_EQ(0.0f, field.tubeFraction) << c.style;
    field.frameDrawn = true;  // as the drawing marks it
    field.scrollX = field.scrollY = 1000.0f;
    field.Update(0.0f);
    EXPECT_FLOAT_EQ(88.0f * c.offsetFactor, field.drawOffsetX) << c.style;
    EXPECT_FLOAT_EQ(-44.0f * c.offsetFactor, field.drawOffsetY) << c.style;
    EXPECT_FLOAT_EQ(c.fraction, field.tubeFraction) << c.style;
    // Only the water styles get the fish-order check: the fish follow each other from the largest
    // depth key down.
    if (c.offsetFactor == 1.0f) continue;
    ASSERT_GT(field.fishes.size(), 1u);
    for (size_t i = 1; i < field.fishes.size(); ++i)
      EXPECT_GE(field.fishes[i - 1]->GetDepthKey(), field.fishes[i]->GetDepthKey()) << c.style;
  }
}

TEST_F(UpdateTest, TheCameraMarkIsTheEnergisedColourChipNearestTheFirstCheckPoint) {
  CountingField& field = Level({"e000000000"}, 9, 0);
  field.Update(0.01f);
  EXPECT_EQ(CellPos(-1, -1), field.cameraMark);  // no check point
  // The first check point, (6, 0), decides; the second, at (0, 0), is ignored.
  field.checkPoints = {CheckPoint{6, 0, 1}, CheckPoint{0, 0, 1}};
  field.Update(0.01f);
  EXPECT_EQ(CellPos(-1, -1), field.cameraMark);  // nothing energised yet
  for (int c = 1; c <= 4; ++c) field.CellAt(c, 0)->energised = true;
  field.CellAt(4, 0)->noColour = true;
  field.Update(0.01f);
  // Cells 1 to 4 are energised but 4 has no colour, so the nearest energised colour chip to column
  // 6 is (3, 0).
  EXPECT_EQ(CellPos(3, 0), field.cameraMark);
  field.CellAt(7, 0)->energised = true;
  field.Update(0.01f);
  // Column 7 lies one cell from the check point, nearer than column 3's three.
  EXPECT_EQ(CellPos(7, 0), field.cameraMark);
  // Preparing the level clears the mark again.
  field.levelStart.PrepareLevel();
  EXPECT_EQ(CellPos(-1, -1), field.cameraMark);
}

}  // namespace

namespace {

// A level that fits the view shows centred (its scroll negative); following the energy does
// not move it off that (the fit counts the column beside the receiver as the level's).
TEST_F(UpdateTest, TheCameraKeepsASmallLevelCentred) {
  // Eight columns by three rows fit the view, with the receiver at (4, 0).
  CountingField& field = Level({"e0000000", "00000000", "00000000"}, 4, 0);
  field.SetScrollX(0.0f);
  field.SetScrollY(0.0f);
  const Vec3 centred(field.scrollX, field.scrollY, 0.0f);
  ASSERT_LT(centred.x, 0.0f);
  field.levelTime = 2.0f;
  // A second and a half of frames; the target must stay on the centred scroll, and no mover is
  // started.
  for (int frame = 0; frame < 30; ++frame) field.Update(0.05f);
  EXPECT_EQ(centred, field.cameraTarget);
  EXPECT_EQ(0, CountOf(field, "FieldMover"));
}

}  // namespace

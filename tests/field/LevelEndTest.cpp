// The level end: the step player's timing and waiting, the two sequences, their fairy
// steps and what they hand on.
#include <algorithm>

#include "field/FieldTestSupport.h"
#include "field/PresetFaerieSupport.h"
#include "fieldview/FieldSound.h"
#include "kernel/MessageManager.h"

namespace {

using field_test::FieldTest;
using field_test::PresetFaerie;

// Runs level-end sequences on a small field while the FieldSound listeners record every sample and
// track name. The message queue is cleared at both ends, so Queued sees only what the test itself
// caused.
class LevelEndTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The listeners capture this, so TearDown must clear them before the fixture goes away.
    FieldSound::SetListener([this](const std::string& s) { samples.push_back(s); });
    FieldSound::SetTrackListener([this](const std::string& s) { tracks.push_back(s); });
    // A message left by an earlier test would otherwise make Queued true here.
    Core::GetMessageManager().ClearAll();
  }
  void TearDown() override {
    FieldSound::SetListener(nullptr);
    FieldSound::SetTrackListener(nullptr);
    Core::GetMessageManager().ClearAll();
    FieldTest::TearDown();
  }
  // A level with a receiver, played by a player at that level number.
  GameField& Level(int levelNumber) {
    // The level number is set before the field is built, since a field built while a level is
    // played takes that level's style.
    PlayAtLevel(levelNumber);
    // One Line of six cells with a 1 by 1 receiver at column 4, row 0.
    GameField& field = FieldWithLevel({"000000"}, field_test::ReceiverXml(4, 0, 1, 1));
    field.levelStart.PrepareLevel();
    return field;
  }
  // The index starts at -1, so NextLevelEndStep moves to step 0 and runs its entry. That is why
  // the instant-step test already sees index 0 right after this call.
  static void Steps(GameField& field, std::vector<LevelEndStep> steps) {
    field.levelEndSteps = std::move(steps);
    field.levelEndActive = true;
    field.levelEndStepIndex = -1;
    field.levelEnd.NextLevelEndStep();
  }
  static LevelEndStep WithSpeed(int kind, float speed) {
    LevelEndStep step(kind);
    step.speed = speed;
    return step;
  }
  // A kind 8 step holds the sequence until OfferLevelEndMessage hands it a message of this name,
  // and of this data when the data is not empty. These tests never send "Never", so a sequence
  // ending with one parks there.
  static LevelEndStep Waiting(const std::string& name, const std::string& data) {
    LevelEndStep step(8);
    step.message = Message(name, data);
    return step;
  }
  // Frames of dt until the sequence ends (or a step waits for its message).
  static int RunOut(GameField& field, float dt) {
    int frames = 0;
    // The 10000-frame cap stops a sequence that neither ends nor reaches a waiting step from
    // hanging the test. The step index is read only while the sequence is still active.
    while (field.levelEndActive && frames < 10000 &&
           field.levelEndSteps[static_cast<size_t>(field.levelEndStepIndex)].kind != 8) {
      field.levelEnd.UpdateLevelEndSteps(dt);
      ++frames;
    }
    return frames;
  }
  static std::vector<int> Kinds(const GameField& field) {
    std::vector<int> kinds;
    for (const LevelEndStep& step : field.levelEndSteps) kinds.push_back(step.kind);
    return kinds;
  }
  static std::vector<float> Speeds(const GameField& field) {
    std::vector<float> speeds;
    for (const LevelEndStep& step : field.levelEndSteps) speeds.push_back(step.speed);
    return speeds;
  }
  int Count(const std::vector<std::string>& list, const std::string& item) const {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
  }
  // Only the manager's immediate list is searched, and a match on the name alone is enough.
  static bool Queued(const std::string& name) {
    for (const Message& m : Core::GetMessageManager().Immediate())
      if (m.is(name)) return true;
    return false;
  }

  // Records the jobs the field hands the fairy, with her position and visibility, for the tests to
  // read.
  PresetFaerie faerie;
  std::vector<std::string> samples, tracks;
};

TEST_F(LevelEndTest, AWaitLastsTheInverseOfItsSpeed) {
  GameField& field = Level(1);
  for (const float speed : {2.0f, 0.2f}) {
    Steps(field, {WithSpeed(0, speed), Waiting("Never", "")});
    const int frames = RunOut(field, 0.01f);
    // Speed 2 should end after about 50 frames of 0.01 s and speed 0.2 after about 500. The 0.011
    // s tolerance allows one frame either way plus rounding.
    EXPECT_NEAR(1.0f / speed, frames * 0.01f, 0.011f) << speed;
  }
}

TEST_F(LevelEndTest, InstantStepsActOnEntryAndLastOneFrame) {
  GameField& field = Level(1);
  // Each of these kinds acts as it is entered and moves on at the next update, however small the
  // step. The flags checked below build up over the loop, since the same field runs every kind in
  // turn.
  for (const int kind : {4, 5, 6, 7, 9, 10, 11, 12}) {
    Steps(field, {LevelEndStep(kind), Waiting("Never", "")});
    EXPECT_EQ(0, field.levelEndStepIndex) << kind;
    field.levelEnd.UpdateLevelEndSteps(0.001f);
    EXPECT_EQ(1, field.levelEndStepIndex) << kind;
  }
  // What some of them did on entry.
  EXPECT_TRUE(field.levelCompleted);
  EXPECT_TRUE(field.chipsShrinking);
  EXPECT_TRUE(field.levelCompleteTextShown);
  EXPECT_TRUE(field.loseLifeTextShown);
  EXPECT_TRUE(Queued("CompleteLevelCrossToBooks"));
}

TEST_F(LevelEndTest, AWaitingStepTakesItsNameAndItsDataWhenItHasOne) {
  GameField& field = Level(1);
  // An empty wait data takes the offered message whatever its data. A non-empty one takes only the
  // exact data, so both "y" and no data are refused.
  const struct {
    const char* waitData;
    Message offered;
    bool taken;
  } cases[] = {
      {"", Message("MouseDown"), true},
      {"", Message("MouseDown", "x"), true},
      {"", Message("MouseUp"), false},
      {"x", Message("MouseDown", "x"), true},
      {"x", Message("MouseDown"), false},
      {"x", Message("MouseDown", "y"), false},
  };
  for (const auto& c : cases) {
    Steps(field, {Waiting("MouseDown", c.waitData), LevelEndStep(0)});
    EXPECT_EQ(c.taken, field.levelEnd.OfferLevelEndMessage(c.offered)) << c.waitData << "/" << c.offered.getData();
    // A taken message moves the sequence from the waiting step at 0 to step 1.
    EXPECT_EQ(c.taken ? 1 : 0, field.levelEndStepIndex);
  }
  // A sequence that is not running, or a step that does not wait, takes nothing.
  Steps(field, {LevelEndStep(0), Waiting("MouseDown", "")});
  // Step 0 is a timed wait, so the waiting step behind it is not current yet.
  EXPECT_FALSE(field.levelEnd.OfferLevelEndMessage(Message("MouseDown")));
  // With the index on the waiting step but the sequence stopped, the offer is still refused.
  field.levelEndActive = false;
  field.levelEndStepIndex = 1;
  EXPECT_FALSE(field.levelEnd.OfferLevelEndMessage(Message("MouseDown")));
}

TEST_F(LevelEndTest, TheLoseSequenceShrinksTellsAndHandsOnToARestart) {
  GameField& field = Level(3);
  GetGameInfo().setSavedInfo(1);
  field.selectedBonus = 1;
  field.StartLoseSequence();
  EXPECT_EQ(2, GetGameInfo().getSavedInfo());
  EXPECT_EQ(-1, field.selectedBonus);
  // The field stays blocked while the sequence runs; the restart message below brings the count
  // back to 0.
  EXPECT_EQ(1, field.blockCount);
  EXPECT_EQ((std::vector<int>{10, 0, 11, 0, 12}), Kinds(field));
  EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 1.0f, 0.4f, 1.0f}), Speeds(field));
  EXPECT_TRUE(field.chipsShrinking);

  // Kinds 10, 11 and 12 take a frame each, and the waits take 1 / 2 = 0.5 s and 1 / 0.4 = 2.5 s,
  // so about 300 frames plus three.
  const int frames = RunOut(field, 0.01f);
  EXPECT_FALSE(field.levelEndActive);
  EXPECT_NEAR(3.0f, frames * 0.01f, 0.05f);  // 0.5 s, then 2.5 s after the letters
  EXPECT_TRUE(field.loseLifeTextShown);
  EXPECT_EQ(1, Count(samples, "LevelLose"));
  EXPECT_EQ(3, GetGameInfo().getLevel());
  EXPECT_TRUE(faerie.IsShown());
  EXPECT_EQ(350.0f, faerie.GetPosition().x);
  EXPECT_EQ(270.0f, faerie.GetPosition().y);

  // Her steps: the lose-life play, the tip that waits for its box, then the flight whose
  // end message restarts the level.
  const auto& jobs = faerie.Jobs();
  ASSERT_EQ(3u, jobs.size());
  EXPECT_EQ("LoseLife", jobs[0].animation);
  EXPECT_EQ("Idle", jobs[1].animation);
  EXPECT_EQ("YOU_LOSE_LIFE", jobs[1].hintText);
  EXPECT_TRUE(jobs[1].hintHold);
  EXPECT_TRUE(jobs[1].hintLeftToRight);
  // The last job is a 0.5 s move that sends RestartLevelOnLoseLife to the field itself as it ends.
  EXPECT_EQ(HintRequest::kMove, jobs[2].type);
  EXPECT_EQ(0.5f, jobs[2].time);
  EXPECT_EQ("RestartLevelOnLoseLife", jobs[2].endMessage.getName());
  EXPECT_EQ(0.5f, jobs[2].endMessageAt);
  EXPECT_EQ(&field, jobs[2].endMessageTarget.Get());

  field.AcceptMessage(Message(jobs[2].endMessage));  // a copy: the call empties her list
  // Accepting that message unblocks the field, hides the fairy and queues the restart.
  EXPECT_EQ(0, field.blockCount);
  EXPECT_FALSE(faerie.IsShown());
  EXPECT_TRUE(Queued("RestartLevel"));
}

// The receiver's answer of books 1 to 3 and the time-out music are looped: a level left
// through the in-game menu or started again while they play must not keep them.
TEST_F(LevelEndTest, ALevelLeftOrStartedAgainFadesItsLoopedTracks) {
  for (const char* way : {"LeaveLevel", "RestartLevel"}) {
    GameField& field = Level(23);  // book 1: the fire track
    // Entering a kind 1 step starts the receiver's looped track, heard here as "fadein RecFire".
    Steps(field, {LevelEndStep(1), Waiting("Never", "")});
    // Set directly so the time-out track has something to fade.
    field.timeOutMusic = true;
    ASSERT_EQ((std::vector<std::string>{"fadein RecFire"}), tracks) << way;
    // Cleared so that only what the leaving or restarting message causes is counted.
    tracks.clear();
    field.AcceptMessage(Message(way));
    EXPECT_EQ(1, Count(tracks, "fade RecFire")) << way;
    EXPECT_EQ(1, Count(tracks, "fade TimeOut")) << way;
    EXPECT_TRUE(field.levelEndTrack.empty()) << way;
    EXPECT_FALSE(field.timeOutMusic) << way;
    // Cleared again, because the next way asserts that its tracks hold only its own fade-in.
    tracks.clear();
  }
}

TEST_F(LevelEndTest, TheCompleteSequenceRaisesTheLevelAndLeadsOnThroughTheWiseTip) {
  GameField& field = Level(23);  // book 1: the fire track and the short glow
  field.selectedBonus = 2;
  field.StartCompleteSequence();
  // Completing level 23 raises the player's level to 24 at once, before any step has run.
  EXPECT_EQ(24, GetGameInfo().getLevel());
  EXPECT_EQ(2, GetGameInfo().getSavedInfo());
  EXPECT_EQ(19, field.wiseTipIndex);
  EXPECT_EQ(-1, field.selectedBonus);
  EXPECT_EQ(0, field.blockCount);
  EXPECT_EQ((std::vector<int>{9, 0, 1, 0, 4, 0, 2, 5, 0, 6}), Kinds(field));
  EXPECT_EQ((std::vector<float>{1.0f, 0.5f, 1.6666666f, 1.0f, 1.0f, 0.5f, 2.0f, 1.0f, 0.2f, 1.0f}),
            Speeds(field));
  EXPECT_TRUE(field.levelCompleted);

  const int frames = RunOut(field, 0.01f);
  EXPECT_FALSE(field.levelEndActive);
  // Kinds 1 and 2 last 1 / 1.6667 = 0.6 s and 1 / 2 = 0.5 s, and the four waits last 2, 1, 2 and 5
  // s: 11.1 s in all. The 0.12 s tolerance covers the frames of the instant kinds and rounding.
  EXPECT_NEAR(2.0f + 0.6f + 1.0f + 2.0f + 0.5f + 5.0f, frames * 0.01f, 0.12f);
  EXPECT_TRUE(field.levelEndFadeOn);
  EXPECT_EQ(1.0f, field.receivers.back().receiverGlow);
  EXPECT_EQ(0.65f, field.veilAlpha);
  EXPECT_TRUE(field.levelCompleteTextShown);
  EXPECT_FALSE(field.statsOnScreen);  // the wise tip took over
  EXPECT_EQ(1, Count(samples, "LevelComplete"));
  // The looped fire track started by the kind 1 step has faded by the end, leaving levelEndTrack
  // empty.
  EXPECT_EQ((std::vector<std::string>{"fadein RecFire", "fade RecFire"}), tracks);
  EXPECT_TRUE(field.levelEndTrack.empty());

  // The wise tip waits for its box; its closing sends the field on.
  const auto& jobs = faerie.Jobs();
  ASSERT_EQ(2u, jobs.size());
  EXPECT_EQ(HintRequest::kMove, jobs[0].type);
  EXPECT_EQ(3u, jobs[0].xKeys.Keys().size());
  EXPECT_EQ(600.0f, jobs[0].xKeys.Keys()[1].value);
  EXPECT_EQ("Idle", jobs[1].animation);
  EXPECT_EQ("WISE_TIP20", jobs[1].hintText);
  EXPECT_TRUE(jobs[1].hintHold);
  EXPECT_EQ(10, jobs[1].hintShiftX);
  EXPECT_EQ(-15, jobs[1].hintShiftY);
  EXPECT_EQ(&field, jobs[1].hintTarget.Get());
  // Sending the tip box's message back to the field is what leads on to the books.
  field.AcceptMessage(jobs[1].hintMessage);
  EXPECT_TRUE(Queued("CompleteLevelCrossToBooks"));
}

TEST_F(LevelEndTest, TheFairyBringsTheStatisticsToTheirShift) {
  GameField& field = Level(7);
  // The sequence is stepped in 0.01 s frames until its current step is kind 5, the eighth. That
  // loop has no frame cap, so it relies on the sequence reaching that step.
  field.StartCompleteSequence();
  while (field.levelEndSteps[static_cast<size_t>(field.levelEndStepIndex)].kind != 5) field.levelEnd.UpdateLevelEndSteps(0.01f);
  EXPECT_TRUE(field.statsOnScreen);
  const auto& jobs = faerie.Jobs();
  ASSERT_EQ(2u, jobs.size());
  const auto& xs = jobs[0].xKeys.Keys();
  const auto& ys = jobs[0].yKeys.Keys();
  ASSERT_EQ(2u, xs.size());
  // The flight ends 625 and 225 past the random statistics shift. It starts within 80 of that end
  // on each axis, where the fairy already stands.
  EXPECT_EQ(field.statsShiftX + 625.0f, xs[1].value);
  EXPECT_EQ(field.statsShiftY + 225.0f, ys[1].value);
  EXPECT_LE(std::abs(xs[0].value - xs[1].value), 80.0f);
  EXPECT_LE(std::abs(ys[0].value - ys[1].value), 80.0f);
  EXPECT_EQ(xs[0].value, faerie.GetPosition().x);
  EXPECT_EQ("StartStat", jobs[1].animation);
  const Message& showStat = jobs[1].endMessage;
  EXPECT_EQ("ShowStat", showStat.getName());
  // ShowStat goes out 0.4 s into the StartStat play and carries the same shift as a point.
  EXPECT_EQ(0.4f, jobs[1].endMessageAt);
  EXPECT_EQ(Point(field.statsShiftX, field.statsShiftY), Message(showStat).getVariables().getPoint("Shift"));
  // Book 0: the tree's sample and no track, so there is nothing to fade out.
  EXPECT_EQ(1, Count(samples, "RecTree"));
  EXPECT_TRUE(tracks.empty());
}

TEST_F(LevelEndTest, TheWiseTipFollowsTheMatch3LevelAndWraps) {
  // Level 23 gives tip 19, and levels 29 and 34 wrap round to tips 0 and 4. All four cases fit the
  // level minus level / 5, taken mod 24.
  const struct {
    int level, tip;
  } cases[] = {{0, 0}, {23, 19}, {29, 0}, {34, 4}};
  for (const auto& c : cases) {
    GameField& field = Level(c.level);
    field.StartCompleteSequence();
    EXPECT_EQ(c.tip, field.wiseTipIndex) << c.level;
  }
}

TEST_F(LevelEndTest, TheStatisticsShiftStaysInItsRanges) {
  GameField& field = Level(1);
  int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
  // Three hundred draws of the random shift. Every value must lie in x 0..49 and y -80..199. The
  // extremes must come within 5 and 20 of those ends, so the draws are seen to cover each range.
  for (int i = 0; i < 300; ++i) {
    field.StartCompleteSequence();
    minX = std::min(minX, field.statsShiftX);
    maxX = std::max(maxX, field.statsShiftX);
    minY = std::min(minY, field.statsShiftY);
    maxY = std::max(maxY, field.statsShiftY);
  }
  EXPECT_GE(minX, 0);
  EXPECT_LE(maxX, 49);
  EXPECT_GE(minY, -80);
  EXPECT_LE(maxY, 199);
  EXPECT_LT(minX, 5);
  EXPECT_GT(maxX, 44);
  EXPECT_LT(minY, -60);
  EXPECT_GT(maxY, 180);
}

}  // namespace

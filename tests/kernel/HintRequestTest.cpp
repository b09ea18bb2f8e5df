/*
 * Tests the HintRequest record the fairy's job queue is made of, and the Faerie that builds such
 * records. A fresh request is marked done for both its end message and its hint, so it has nothing
 * to deliver until a setter fills a part and clears that flag. RecordingFaerie keeps the queued
 * jobs and logs each call, with its arguments, in calls, which lets the tests check both the jobs
 * and the calls. GetFaerie answers the installed fairy, or a default one when none is installed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/Faerie.h"
#include "kernel/HintRequest.h"

namespace {

TEST(HintRequest, FreshRecordHasNothingToDeliver) {
  const HintRequest request;
  // These defaults are the baseline each setter below changes: done flags set, no targets, no
  // keys, no effects.
  EXPECT_TRUE(request.looped);
  EXPECT_FLOAT_EQ(request.time, 1.0f);
  EXPECT_TRUE(request.endMessageDone);
  EXPECT_TRUE(request.hintDone);
  EXPECT_FALSE(request.hintHold);
  EXPECT_TRUE(request.endMessageTarget.IsNone());
  EXPECT_TRUE(request.hintTarget.IsNone());
  EXPECT_EQ(request.xKeys.getSectors(), 0);
  EXPECT_TRUE(request.effects.empty());
}

TEST(HintRequest, SettersFillTheirFields) {
  HintRequest request;
  // Each point adds one key to each track: x goes to xKeys and y to yKeys, in call order.
  request.AddPoint(1, 2);
  request.AddPoint(3, 4);
  ASSERT_EQ(request.xKeys.Keys().size(), 2u);
  EXPECT_EQ(request.xKeys.Keys()[1].value, 3);
  EXPECT_EQ(request.yKeys.Keys()[0].value, 2);
  // Points are added with a zero gradient.
  for (const auto& key : request.yKeys.Keys()) EXPECT_EQ(key.gradient, 0);

  // The handle is only stored and compared, so it needs no live widget behind it.
  const Handle<Widget> target = Handle<Widget>::FromId(42);
  request.SetEndMessage(Message("Done"), 1.0f, target);
  EXPECT_FALSE(request.endMessageDone);
  EXPECT_EQ(request.endMessageTarget, target);
  EXPECT_TRUE(request.endMessage.is("Done"));

  std::vector<std::string> looked;
  // The lookup hook is static, shared by every request, so it is cleared right after use.
  HintRequest::SetHintLookup([&](const std::string& key) { looked.push_back(key); });
  request.SetHintShift(5, 6);
  request.SetHint(0.5f, "HintKey", true, Handle<Widget>(), Message("Shown"));
  HintRequest::SetHintLookup(nullptr);
  // SetHint looks its key up exactly once, at the time it is set.
  EXPECT_EQ(looked, std::vector<std::string>{"HintKey"});
  EXPECT_FALSE(request.hintDone);
  EXPECT_FALSE(request.hintShift);  // SetHint resets an earlier shift
  EXPECT_FLOAT_EQ(request.hintFreezeTime, 0.75f);
  request.SetPlay("Wave", 3);
  EXPECT_EQ(request.animation, "Wave");
  EXPECT_EQ(request.loops, 3);
  EXPECT_EQ(request.type, HintRequest::kMove);  // the kind stays the caller's
  request.SetHintShift(-7, 8);
  request.SetHintFreezeTime(2);
  EXPECT_TRUE(request.hintShift);
  EXPECT_EQ(request.hintShiftX, -7);
  EXPECT_FLOAT_EQ(request.hintFreezeTime, 2);
}

TEST(Faerie, MoveJobsStartFromTheGivenPointTheLastTargetOrHerPosition) {
  RecordingFaerie faerie;
  faerie.Init();
  // Init places her at (400, 300), so this first move runs from x 400 to the target y of 200.
  faerie.AddMoveJob(100, 200, 2);          // from her position (400, 300)
  // With no start given, this move starts from the previous target (100, 200), not from her
  // position.
  faerie.AddMoveJob(50, 60, 1);            // from the last target
  faerie.AddMoveJob(7, 8, 1, 10, 20);      // from the given start
  faerie.AddPlayJob("UpMove", -1);
  ASSERT_EQ(faerie.Jobs().size(), 4u);
  EXPECT_EQ(faerie.Jobs()[0].xKeys.Keys()[0].value, 400);
  EXPECT_EQ(faerie.Jobs()[0].yKeys.Keys()[1].value, 200);
  EXPECT_FLOAT_EQ(faerie.Jobs()[0].time, 2);
  EXPECT_EQ(faerie.Jobs()[1].xKeys.Keys()[0].value, 100);
  EXPECT_EQ(faerie.Jobs()[2].yKeys.Keys()[0].value, 20);
  EXPECT_EQ(faerie.Jobs()[3].type, HintRequest::kPlay);
  EXPECT_EQ(faerie.LastJob()->animation, "UpMove");
  EXPECT_EQ(faerie.calls.back(), "AddPlayJob(UpMove,-1)");

  faerie.ClearJobs();
  EXPECT_TRUE(faerie.Jobs().empty());
  // ClearJobs sets the last move target to a far-off value, below -900, so the next move falls
  // back to her position.
  EXPECT_LT(faerie.LastMoveTarget().x, -900);
  // Clearing also sets a new idle delay, which falls somewhere between 5 and 10 seconds.
  EXPECT_GE(faerie.IdleDelay(), 5.0f);
  EXPECT_LE(faerie.IdleDelay(), 10.0f);
  EXPECT_EQ(faerie.LastJob(), nullptr);  // no queued step: callers skip their decoration

  // From her position, truncated; a start y alone is no start.
  faerie.SetPosition(10.75f, 20.5f);
  // A start x of -1000 counts as no start, so the given y of 5 is ignored as well and her position
  // is used.
  faerie.AddMoveJob(0, 0, 1, -1000, 5);
  // Her position (10.75, 20.5) is truncated to whole keys, giving 10 and 20.
  EXPECT_EQ(faerie.Jobs()[0].xKeys.Keys()[0].value, 10);
  EXPECT_EQ(faerie.Jobs()[0].yKeys.Keys()[0].value, 20);
}

TEST(Faerie, HideDoesNothingWhenAlreadyHidden) {
  RecordingFaerie faerie;
  faerie.Init();
  faerie.AddPlayJob("Idle", 1);
  // Init leaves her hidden, so this Hide returns at once without touching the queued Idle job.
  faerie.Hide(false, false);
  EXPECT_EQ(faerie.Jobs().size(), 1u);  // hidden already: nothing happens
  faerie.SetVisibilityState(Faerie::kShown);
  // Hide(true, true) sets the hidden state directly and leaves the job queue as it was.
  faerie.Hide(true, true);
  EXPECT_EQ(faerie.VisibilityState(), Faerie::kHidden);
  EXPECT_EQ(faerie.Jobs().size(), 1u);  // at once: nothing else
  faerie.SetVisibilityState(Faerie::kShown);
  faerie.Hide(false, true);
  // Hide(false, true) ends with the queue empty.
  EXPECT_TRUE(faerie.Jobs().empty());
  EXPECT_EQ(faerie.calls[3], "Hide(1,1)");
}

TEST(Faerie, TheGlobalFairyCanBeReplacedAndRestored) {
  // The fairy answered while none is installed, kept so the test can check it is the one answered
  // again after reset.
  Faerie& quiet = GetFaerie();
  RecordingFaerie recording;
  SetFaerie(&recording);
  GetFaerie().EnableWingSound(true);
  // Installing null brings back the default fairy, so later code no longer reaches the local
  // recording one.
  SetFaerie(nullptr);
  EXPECT_EQ(recording.calls, std::vector<std::string>{"EnableWingSound(1)"});
  EXPECT_EQ(&GetFaerie(), &quiet);
}

}  // namespace

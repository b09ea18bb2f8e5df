// The job queue: move and play steps, their loops and cues, end messages and hints (with
// the targets kept by handle), presets and the preset file.
#include <tinyxml.h>

#include <cmath>

#include "FaerieTestSupport.h"
#include "faerie/FaerieBindings.h"
#include "faerie/JobPresets.h"

namespace faerie_test {
namespace {

// "Once" lasts one second; "Loop" too, with a body turn to show it plays.
const char* const kAnimations = R"(
  <Animation name="Once" length="1"><Pose><bone name="Body" angle="0"/></Pose></Animation>
  <Animation name="Loop" length="1"><Pose><bone name="Body" angle="0"/></Pose>
    <Pose><bone name="Body" angle="30"/></Pose></Animation>)";

// Every test starts with her figure loaded, the hint and main layers up and her shown at once. One
// effects update makes her new effects count, and an emptied journal means tests see only their
// own deliveries.
class JobsTest : public FaerieFixture {
 protected:
  void SetUp() override {
    FaerieFixture::SetUp();
    LoadFigure(kAnimations);
    LoadHintAndMainLayers();
    faerie->Show(true, true);
    effects.Update(0.0f);
    Journal().clear();
  }
  // Plays of a step with a cue at the middle of its animation: one sparkle each.
  int Sparkles() { return faerie->FairyEffects().Count() - 1; }  // her body glitter is one
  // A bare play request; every other field keeps its default.
  HintRequest PlayStep(const std::string& animation, int loops) {
    HintRequest step;
    step.type = HintRequest::kPlay;
    step.animation = animation;
    step.loops = loops;
    return step;
  }
  // Names waiting in the message manager's immediate list; messages handed straight to a widget
  // never appear here.
  std::vector<std::string> Messages() {
    std::vector<std::string> names;
    for (const Message& m : Core::GetMessageManager().Immediate()) names.push_back(m.getName());
    return names;
  }
};

// Each move step's first key is its start. The first starts from her position cut to whole pixels
// (120.7, 80.2 gives 120, 80), and the second from the first's target (300, 200). The third starts
// from its explicit start (7, 9), and the fourth from the third's target (10, 20), not from that
// explicit start.
TEST_F(JobsTest, MoveStepsStartWhereTheLastEndedOrWhereSheIs) {
  struct Row {
    float fromX;
    float expectX, expectY;
  };
  faerie->SetPosition(120.7f, 80.2f);
  faerie->ClearJobs();
  faerie->AddMoveJob(300, 200, 1);       // from her position, whole pixels
  faerie->AddMoveJob(500, 100, 1);       // chained
  faerie->AddMoveJob(10, 20, 1, 7, 9);   // explicit
  faerie->AddMoveJob(0, 0, 1);           // from the explicit one's target
  const Row rows[] = {{0, 120, 80}, {0, 300, 200}, {0, 7, 9}, {0, 10, 20}};
  ASSERT_EQ(faerie->Jobs().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(faerie->Jobs()[i].xKeys.Keys()[0].value, rows[i].expectX) << i;
    EXPECT_EQ(faerie->Jobs()[i].yKeys.Keys()[0].value, rows[i].expectY) << i;
    EXPECT_EQ(faerie->Jobs()[i].xKeys.Keys()[0].gradient, 0.0f);  // no spread
  }
}

// With spread 0 the flight keys match the step's keys exactly. With spread 10 each key lies within
// 10 of its value and, as checked, moves off it.
TEST_F(JobsTest, AFlightFollowsItsKeysWithinTheirSpreadAndLeansIntoItsDirection) {
  for (float spread : {0.0f, 10.0f}) {
    HintRequest step;
    for (int i = 0; i < 5; ++i) {
      step.xKeys.addKey(100.0f * i, spread);
      step.yKeys.addKey(300.0f, spread);
    }
    faerie->ClearJobs();
    faerie->AddJob(step);
    faerie->NextJob();
    const auto& keys = faerie->PathX().Keys();
    ASSERT_EQ(keys.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_LE(std::fabs(keys[i].value - 100.0f * i), spread + 0.001f);
      if (spread > 0.0f) {
        EXPECT_NE(keys[i].value, 100.0f * i);
      }
    }
  }

  // Straight up, right, down and left: the flight poses at 0, 1/4, 1/2 and 3/4 of a turn.
  const struct {
    float dx, dy, body;
  } directions[] = {{0, 100, 0}, {100, 0, -90}, {0, -100, -180}, {-100, 0, -270}};
  // Each flight starts from (400, 300) and lasts 2 seconds, so after 0.5 s she is still in kMove
  // with her body turned to the flight's direction.
  for (const auto& d : directions) {
    faerie->SetPosition(400, 300);
    faerie->ClearJobs();
    faerie->AddMoveJob(400 + d.dx, 300 + d.dy, 2.0f);
    Run(0.5f);  // past the blend, a quarter of the way
    EXPECT_EQ(faerie->GetMode(), Faerie::kMove);
    EXPECT_NEAR(faerie->GetSkeleton()->FindBone("Body")->angle, d.body, 0.01f) << d.dx << d.dy;
  }
  // The last flight, 100 to the left, ends near x = 300.
  Run(2.0f);
  EXPECT_EQ(faerie->GetMode(), Faerie::kIdle);
  // Arrived, eased to a stop (her last flight frame is a little short of the end).
  EXPECT_NEAR(faerie->GetPosition().x, 300.0f, 3.0f);
}

// A loop count of 0 or 1 plays once and 3 plays three times. An endless step (-1) fits five
// one-second plays into the 0.25 s blend plus 5 s, and stays in kPlay. Effects are cleared and her
// glitter restored each round so Sparkles() keeps subtracting exactly one.
TEST_F(JobsTest, PlayStepsLoopAsOftenAsTheyAsk) {
  for (int loops : {0, 1, 3, -1}) {
    faerie->ClearJobs();
    faerie->FairyEffects().FinishAll();
    effects.Update(0.0f);
    faerie->LoadSkeletons();  // her body glitter again
    HintRequest step = PlayStep("Loop", loops);
    step.effects.push_back(HintEffect{"WandSparkle", 0.5f, false});
    faerie->AddJob(step);
    Run(0.25f + 5.0f);
    const int plays = loops == -1 ? 5 : std::max(loops, 1);
    EXPECT_EQ(Sparkles(), plays) << loops;
    EXPECT_EQ(faerie->GetMode(), loops == -1 ? Faerie::kPlay : Faerie::kIdle) << loops;
  }
  faerie->NextJob();  // only from outside does the endless one end
  EXPECT_EQ(faerie->GetMode(), Faerie::kIdle);
}

// The cue at 0 waits out the 0.25 s blend and fires on the next frame. The hand cue at 0.25 s into
// the play swaps in "WandBurst". After a further 0.75 s the second loop begins and its cue fires
// again. One more second ends the step, and "Once" restores the standard "Wand" effect.
TEST_F(JobsTest, CuesFireAfterTheBlendAndOnEveryLoopAndHandCuesReplaceTheWandEffect) {
  HintRequest step = PlayStep("Loop", 2);
  step.effects.push_back(HintEffect{"WandSparkle", 0.0f, false});
  step.handEffects.push_back(HintEffect{"WandBurst", 0.25f, false});
  faerie->AddJob(step);
  faerie->AddPlayJob("Once", 1);
  ParticleEffect* standard = faerie->WandEffect();
  Run(0.25f);  // the blend: no cue yet
  EXPECT_EQ(Sparkles(), 0);
  Frame(0.125f);
  EXPECT_EQ(Sparkles(), 1);
  // The sparkle starts at the wand tip: her figure's (5, 65) plus her position.
  ParticleEffect* sparkle = nullptr;
  faerie->FairyEffects().ForEach([&](ParticleEffect& e) {
    if (e.name == "WandSparkle") sparkle = &e;
  });
  ASSERT_NE(sparkle, nullptr);
  EXPECT_FLOAT_EQ(sparkle->x, faerie->GetPosition().x + faerie->GetWandPosition().x);
  EXPECT_FLOAT_EQ(sparkle->y, faerie->GetPosition().y + faerie->GetWandPosition().y);

  Frame(0.125f);  // a quarter through the first play
  EXPECT_NE(faerie->WandEffect(), standard);
  EXPECT_EQ(faerie->WandEffect()->name, "WandBurst");
  EXPECT_FALSE(faerie->WandEffectStandard());
  Run(0.75f);  // the second play begins: its cue at 0 fires at once
  EXPECT_EQ(Sparkles(), 2);
  Run(1.0f);  // the next step brings the standard wand effect back
  EXPECT_EQ(faerie->PlayName(), "Once");
  EXPECT_TRUE(faerie->WandEffectStandard());
  EXPECT_EQ(faerie->WandEffect()->name, "Wand");
}

// NextJob cuts the endless step before its 0.9 s marks, yet both its end message and its hint are
// delivered at once: the message to the target first, then the hint, which makes "Hint" the
// current layer. The next step's untargeted "post:" message goes through the message manager and
// appears without its prefix only after DispatchDeferred.
TEST_F(JobsTest, AStepCutShortDeliversItsEndMessageThenItsHint) {
  Widget* target = LayerWidget("Main", "Target");
  faerie->AddPlayJob("Loop", -1);
  faerie->LastJob()->SetEndMessage(Message("Done"), 0.9f, target->GetHandle());
  faerie->LastJob()->SetHint(0.9f, "Tip", true, Handle<Widget>(), Message());
  faerie->LastJob()->SetHintShift(3, -4);
  faerie->AddPlayJob("Once", 1);
  faerie->LastJob()->SetEndMessage(Message("post:Later"), 0.0f, Handle<Widget>());
  Frame(0.125f);  // the first step starts
  faerie->NextJob();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Done:", "Hint.Show:Tip"}));
  EXPECT_EQ(Core::GetScreen().GetCurrentLayerName(), "Hint");
  Run(0.5f);
  // Through the message manager, a "post:" name a frame later.
  EXPECT_TRUE(Messages().empty());
  Core::GetMessageManager().DispatchDeferred();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Later"});
}

// Both are due at 0.3 s, and the end message arrives first even though the hint was set first. The
// hint message carries the orientation as passed and the freeze time, and it has no "Shift"
// because none was set.
TEST_F(JobsTest, EndMessageAndHintDueInOneFrameArriveInThatOrder) {
  Recorder* target = static_cast<Recorder*>(LayerWidget("Main", "Target"));
  Message shown;
  static_cast<Recorder*>(LayerWidget("Hint", "Hint"))->onMessage = [&](const Message& m) {
    shown = m;
  };
  faerie->AddPlayJob("Loop", -1);
  faerie->LastJob()->SetHint(0.3f, "Tip", false, Handle<Widget>(), Message());
  faerie->LastJob()->SetEndMessage(Message("Done"), 0.3f, target->GetHandle());
  faerie->LastJob()->SetHintFreezeTime(2.0f);
  Run(1.0f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Done:", "Hint.Show:Tip"}));
  EXPECT_FALSE(shown.getVariables().getBool("LeftToRightOrient"));
  EXPECT_FLOAT_EQ(shown.getVariables().getFloat("FreezeTime"), 2.0f);
  EXPECT_FALSE(shown.getVariables().Has("Shift"));
}

// A hint with a target and a close message leaves one pair in the pending store when its step
// starts, and the cut step adds the second. Once "Doomed" is destroyed, neither its end message
// nor its stored pair reaches anyone; only the target's "Closed" is delivered.
TEST_F(JobsTest, AHintTargetsPairWaitsInTheStoreAndAGoneTargetGetsNothing) {
  auto doomed = std::make_unique<Recorder>("Doomed", IntRect(0, 0, 1, 1));
  Widget* target = LayerWidget("Main", "Target");
  faerie->AddPlayJob("Once", 1);
  faerie->LastJob()->SetHint(1.0f, "Tip", true, target->GetHandle(), Message("Closed"));
  faerie->AddPlayJob("Once", 1);
  faerie->LastJob()->SetHint(1.0f, "Tip", true, doomed->GetHandle(), Message("Closed"));
  faerie->LastJob()->SetEndMessage(Message("Bye"), 0.0f, doomed->GetHandle());
  Frame(0.125f);
  EXPECT_EQ(GetPendingMessages().Size(), 1u);  // at the step's start
  faerie->NextJob();
  EXPECT_EQ(GetPendingMessages().Size(), 2u);
  doomed.reset();
  Journal().clear();
  Run(0.5f);  // the end message finds its widget gone
  GetPendingMessages().DeliverAll();
  EXPECT_EQ(Journal(), std::vector<std::string>{"Target.Closed:"});
}

// A held step outlasts its single play while the box is opening or on screen, reporting -1 loops
// left. Only a frame after both flags clear does the queue move on to "Loop".
TEST_F(JobsTest, AStepHeldForItsHintPlaysUntilTheBoxHasClosed) {
  HintWidgetState& box = GetGameInfo().HintState();
  static_cast<Recorder*>(LayerWidget("Hint", "Hint"))->onMessage = [&](const Message& m) {
    if (m.is("Show")) box.hintOpening = true;  // as the hint widget does
  };
  faerie->AddPlayJob("Once", 1);
  faerie->LastJob()->SetHint(0.0f, "Tip", true, Handle<Widget>(), Message());
  faerie->LastJob()->hintHold = true;
  faerie->AddPlayJob("Loop", -1);
  Run(5.0f);  // "Once" asked for one play, but the box is up
  EXPECT_EQ(faerie->PlayName(), "Once");
  EXPECT_EQ(faerie->LoopsLeft(), -1);
  box.hintOpening = false;
  box.hintOnScreen = true;
  Run(1.0f);
  EXPECT_EQ(faerie->PlayName(), "Once");
  box.hintOnScreen = false;
  Frame(0.125f);
  EXPECT_EQ(faerie->PlayName(), "Loop");
}

// With the screen reset and the GUI cleared there is no hint layer, so the held step does not wait
// and the next step starts within half a second.
TEST_F(JobsTest, WithoutAHintLayerTheHintCountsAsShown) {
  Core::GetScreen().Reset();
  Core::GetGUIManager().Clear();
  faerie->AddPlayJob("Once", 1);
  faerie->LastJob()->SetHint(0.0f, "Tip", true, Handle<Widget>(), Message());
  faerie->LastJob()->hintHold = true;
  faerie->AddPlayJob("Loop", -1);
  Run(0.5f);
  EXPECT_EQ(faerie->PlayName(), "Loop");
  EXPECT_TRUE(Boxes().empty());  // logged, not shown
}

// SetHint applies the hint message's needDrawPalka at once, before the step has started, and a
// later SetHint overrides it.
TEST_F(JobsTest, SetHintSetsTheWandAtOnceFromTheHintMessage) {
  WriteGameFile("hints.xml", R"(<Messages>
    <Message id="Stick" onlyOkButton="true" needDrawPalka="true"><text text="a" font="small"/></Message>
    <Message id="Bare" onlyOkButton="true" needDrawPalka="false"><text text="b" font="small"/></Message>
  </Messages>)");
  GetGameInfo().LoadHintMessages("hints.xml");
  InstallHintWandLookup();
  faerie->AddPlayJob("Once", 1);
  faerie->LastJob()->SetHint(1.0f, "Bare", true, Handle<Widget>(), Message());
  EXPECT_FALSE(faerie->Wand());
  faerie->LastJob()->SetHint(1.0f, "Stick", true, Handle<Widget>(), Message());
  EXPECT_TRUE(faerie->Wand());
}

// Two requests for an unknown preset queue nothing and leave the two boxes checked below; with an
// empty queue she stays idle.
TEST_F(JobsTest, AnUnknownPresetIsReportedOnceAndLeavesHerIdle) {
  faerie->ClearJobs();
  faerie->AddJobPreset("Nothing");
  faerie->AddJobPreset("Nothing");
  EXPECT_EQ(faerie->LastJob(), nullptr);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text, "JobPreset not found: Nothing");
  EXPECT_EQ(Boxes()[1].text, W("Не найден JobPreset: Nothing"));
  Run(1.0f);
  EXPECT_EQ(faerie->GetMode(), Faerie::kIdle);
}

// The two "Twice" entries join into one preset of a play step and a move step, and the duplicate
// is reported in one box. Changing a queued copy's time leaves the preset alone: the second
// preset's move step, Jobs()[3], still has time 3.
TEST_F(JobsTest, PresetFilesJoinDuplicatesAndTheQueueGetsCopies) {
  WriteGameFile("presets.xml", R"(<Presets>
    <JobPreset name="Twice"><Job type="Play" name="Once" loops="2"/></JobPreset>
    <JobPreset name="Twice"><Job type="Move" time="3"><key x="1" y="2"/><key x="3" y="4"/></Job></JobPreset>
  </Presets>)");
  faerie->LoadJobPresets("presets.xml");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, W("Два JobPreset фейки с именем: Twice"));
  faerie->ClearJobs();
  faerie->AddJobPreset("Twice");
  ASSERT_EQ(faerie->Jobs().size(), 2u);
  faerie->LastJob()->time = 9.0f;  // a copy: the preset keeps its own
  faerie->AddJobPreset("Twice");
  EXPECT_FLOAT_EQ(faerie->Jobs()[3].time, 3.0f);
}

// Defaults, as the rows show: type 0 unless the type is "Play" (so "Jump" and a missing type read
// like a move with no name), loops -1, looped true and time 1. An effect without a time starts at
// 0, and xVar and yVar become the keys' gradients.
TEST(JobReader, ReadsEveryKindOfStep) {
  struct Row {
    const char* xml;
    int type;
    const char* animation;
    int loops;
    bool looped;
    float time;
    size_t keys, effects, handEffects;
  };
  const Row rows[] = {
      {R"(<Job type="Play" name="Wave"/>)", 1, "Wave", -1, true, 1.0f, 0, 0, 0},
      {R"(<Job type="Play" name="Wave" loops="3" looped="false" time="2">
            <Effect name="A" time="0.4"/><Effect name="B"/><SetHandEffect name="C" time="0.1"/></Job>)",
       1, "Wave", 3, false, 2.0f, 0, 2, 1},
      {R"(<Job type="Move" time="1.5"><key x="1" y="2" xVar="3" yVar="4"/><key x="5" y="6"/></Job>)",
       0, "", 0, true, 1.5f, 2, 0, 0},
      {R"(<Job type="Jump" name="Wave"/>)", 0, "", 0, true, 1.0f, 0, 0, 0},
      {R"(<Job/>)", 0, "", 0, true, 1.0f, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.xml);
    TiXmlDocument document;
    document.Parse(row.xml);
    HintRequest step;
    ReadJob(*document.RootElement(), step);
    EXPECT_EQ(step.type, row.type);
    EXPECT_EQ(step.animation, row.animation);
    EXPECT_EQ(step.loops, row.loops);
    EXPECT_EQ(step.looped, row.looped);
    EXPECT_FLOAT_EQ(step.time, row.time);
    EXPECT_EQ(step.xKeys.Keys().size(), row.keys);
    EXPECT_EQ(step.effects.size(), row.effects);
    EXPECT_EQ(step.handEffects.size(), row.handEffects);
    if (row.effects) {
      EXPECT_FLOAT_EQ(step.effects[0].time, 0.4f);
      EXPECT_FLOAT_EQ(step.effects[1].time, 0.0f);  // without a time: at the start
      EXPECT_FALSE(step.effects[0].started);
    }
    if (row.keys) {
      EXPECT_FLOAT_EQ(step.xKeys.Keys()[0].gradient, 3.0f);  // the spread
      EXPECT_FLOAT_EQ(step.yKeys.Keys()[0].gradient, 4.0f);
      EXPECT_FLOAT_EQ(step.yKeys.Keys()[1].value, 6.0f);
    }
  }
}

// A step of a preset file may carry a message for the current layer's script.
TEST(JobReader, ReadsAStepsEndMessage) {
  // A non-empty endMessage marks the message pending with no target widget, and endMessageAt
  // defaults to 1. An empty endMessage leaves endMessageDone true.
  const struct {
    const char* xml;
    bool hasMessage;
    float at;
  } rows[] = {
      {R"(<Job type="Play" name="Wave" endMessage="FirstDiff" endMessageAt="0.2"/>)", true, 0.2f},
      {R"(<Job type="Move" endMessage="SecondDiff"/>)", true, 1.0f},
      {R"(<Job type="Play" name="Wave" endMessage=""/>)", false, 0.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.xml);
    TiXmlDocument document;
    document.Parse(row.xml);
    HintRequest step;
    ReadJob(*document.RootElement(), step);
    EXPECT_EQ(!row.hasMessage, step.endMessageDone);
    if (!row.hasMessage) continue;
    EXPECT_FLOAT_EQ(row.at, step.endMessageAt);
    EXPECT_EQ(nullptr, step.endMessageTarget.Get());  // through the message manager
  }
}

// A move with one point, or with two points and no time, ends on the first update after it starts,
// and its end message, due at 1, still goes out through the manager.
TEST_F(JobsTest, DegenerateMovesEndInTheirFirstUpdate) {
  HintRequest lone;
  lone.AddPoint(10, 10);
  HintRequest timeless;
  timeless.AddPoint(10, 10);
  timeless.AddPoint(20, 20);
  timeless.time = 0.0f;
  for (const HintRequest& step : {lone, timeless}) {
    faerie->ClearJobs();
    faerie->AddJob(step);
    faerie->LastJob()->SetEndMessage(Message("Arrived"), 1.0f, Handle<Widget>());
    Frame(0.0f);  // starts it
    Frame(0.125f);
    EXPECT_EQ(faerie->GetMode(), Faerie::kIdle);
    EXPECT_EQ(Messages().back(), "Arrived");
  }
}

}  // namespace
}  // namespace faerie_test

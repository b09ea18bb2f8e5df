// The fairy's visibility: Show and Hide from each state, the fades of her alpha and effect
// alpha, the wing track and the samples, and the idle variants.
#include <set>

#include "FaerieTestSupport.h"

namespace faerie_test {
namespace {

using Sound::TrackState;

// Checks the fairy's visibility state machine through Show(a, b) and Hide(a, b). As the table rows
// show, a true first argument skips the fade and a true second argument plays no sample. The
// fixture's Enter brings her into a starting state the way a screen would. Each table row then
// performs one operation and reads back her state, the FaerieShow and FaerieHide sample counts,
// the wing track record, her job queue and the journal of messages to the hint widget. Further
// tests time the alpha and effect-alpha fades frame by frame, separate Update from Frame, and
// check which idle variants are picked with and without the wand.
class VisibilityTest : public FaerieFixture {
 protected:
  // Brings her into a state the way a screen would.
  void Enter(int state) {
    // Hidden needs no call, because each row calls Init first and Init leaves her hidden.
    // Disappearing is reached by an immediate quiet Show followed by a faded quiet Hide.
    switch (state) {
      case Faerie::kShown: faerie->Show(true, true); break;
      case Faerie::kAppearing: faerie->Show(false, true); break;
      case Faerie::kDisappearing:
        faerie->Show(true, true);
        faerie->Hide(false, true);
        break;
      default: break;
    }
  }
};

TEST_F(VisibilityTest, ShowAndHideFromEveryState) {
  // The Quiet variants pass true as the second argument and the Now variants pass true as the
  // first.
  enum Op { kShow, kShowQuiet, kShowNow, kHide, kHideQuiet, kHideNow };
  // kIn05 and kIn1 are looping fade-ins over 0.5 s and 1 s. kOut1 is checked only through
  // WingSoundPlaying, because the track was stopped before the operation.
  enum Wing { kUntouched, kIn05, kIn1, kOut1 };
  struct Row {
    int from;
    Op op;
    int to;
    const char* sample;  // played, or none
    Wing wing;
    // queueKept tells whether the one queued Idle job survives, and hideToHint whether the last
    // journal entry is "Hint.Hide:". In the table, only a faded Hide from Shown or Appearing
    // empties the queue and tells the hint widget.
    bool queueKept;
    bool hideToHint;
  };
  const int S = Faerie::kShown, A = Faerie::kAppearing, H = Faerie::kHidden,
            D = Faerie::kDisappearing;
  const Row rows[] = {
      {H, kShow, A, "FaerieShow", kIn1, true, false},
      {H, kShowQuiet, A, nullptr, kIn1, true, false},
      {H, kShowNow, S, nullptr, kIn05, true, false},
      {H, kHide, H, nullptr, kUntouched, true, false},
      {H, kHideNow, H, nullptr, kUntouched, true, false},
      {S, kShow, S, nullptr, kUntouched, true, false},
      {S, kHide, D, "FaerieHide", kOut1, false, true},
      {S, kHideQuiet, D, nullptr, kOut1, false, true},
      {S, kHideNow, H, nullptr, kOut1, true, false},
      {A, kShowNow, S, nullptr, kUntouched, true, false},
      {A, kHide, D, "FaerieHide", kOut1, false, true},
      {A, kHideNow, H, nullptr, kOut1, true, false},
      {D, kShow, A, "FaerieShow", kIn1, true, false},
      {D, kShowNow, S, nullptr, kIn05, true, false},
      {D, kHide, D, nullptr, kUntouched, true, false},
      {D, kHideNow, D, nullptr, kUntouched, true, false},
  };
  LoadHintAndMainLayers();
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "from " << row.from << " op " << row.op);
    faerie->Init();
    // The track as the state left it, then cleared so that only the operation shows.
    Enter(row.from);
    sound.StopTrack("FaerieWing");
    // One Idle job is queued so that queueKept can be read as a queue size of 1 or 0.
    faerie->AddPlayJob("Idle", -1);
    // Hint.Hide is sent only while a hint box is on screen, as
    // HideSendsNothingToTheHintWidgetWhileNoBoxShows checks, so the flag is raised for every row.
    GetGameInfo().HintState().hintOnScreen = true;
    Journal().clear();
    // The counts are taken now and compared as differences, so samples that Enter played are not
    // counted.
    const int shows = Plays("FaerieShow"), hides = Plays("FaerieHide");

    switch (row.op) {
      case kShow: faerie->Show(false, false); break;
      case kShowQuiet: faerie->Show(false, true); break;
      case kShowNow: faerie->Show(true, false); break;
      case kHide: faerie->Hide(false, false); break;
      case kHideQuiet: faerie->Hide(false, true); break;
      case kHideNow: faerie->Hide(true, false); break;
    }

    EXPECT_EQ(faerie->VisibilityState(), row.to);
    // A null sample becomes "", so it matches neither comparison below.
    const std::string sample = row.sample ? row.sample : "";
    EXPECT_EQ(Plays("FaerieShow") - shows, sample == "FaerieShow" ? 1 : 0);
    EXPECT_EQ(Plays("FaerieHide") - hides, sample == "FaerieHide" ? 1 : 0);
    // An appearance or disappearance with its effect keeps one running at her place.
    EXPECT_EQ(faerie->ShowEffect() != nullptr, row.sample != nullptr);
    const Sound::TrackRecord& track = WingTrack();
    switch (row.wing) {
      // The track was stopped after Enter, so an operation that leaves it alone leaves it Stopped.
      case kUntouched: EXPECT_EQ(track.state, TrackState::Stopped); break;
      case kIn05:
      case kIn1:
        EXPECT_EQ(track.state, TrackState::FadingIn);
        EXPECT_FLOAT_EQ(track.fadeTime, row.wing == kIn05 ? 0.5f : 1.0f);
        EXPECT_TRUE(track.loop);
        break;
      case kOut1:
        // The track had been stopped: a fade-out of nothing leaves it stopped, but she no
        // longer counts it as playing.
        EXPECT_FALSE(faerie->WingSoundPlaying());
        break;
    }
    EXPECT_EQ(faerie->Jobs().size(), row.queueKept ? 1u : 0u);
    // Journal entries are compared whole, and an empty journal means nothing went to the hint
    // widget.
    const bool hideSent = !Journal().empty() && Journal().back() == "Hint.Hide:";
    EXPECT_EQ(hideSent, row.hideToHint);
  }
}

// A faded Hide fades the wing track out over 1 s. Switching the sound off during a show fades it
// out over 0.5 s.
TEST_F(VisibilityTest, WingTrackFadesOutOverASecondOnHideAndHalfOnSwitchingOff) {
  faerie->Show(true, false);
  EXPECT_TRUE(faerie->WingSoundPlaying());
  faerie->Hide(false, true);
  EXPECT_EQ(WingTrack().state, TrackState::FadingOut);
  EXPECT_FLOAT_EQ(WingTrack().fadeTime, 1.0f);

  // Init runs between the halves so that the second half starts from hidden with no fade running.
  faerie->Init();
  faerie->Show(true, false);
  faerie->EnableWingSound(false);
  EXPECT_EQ(WingTrack().state, TrackState::FadingOut);
  EXPECT_FLOAT_EQ(WingTrack().fadeTime, 0.5f);
}

TEST_F(VisibilityTest, HideSendsNothingToTheHintWidgetWhileNoBoxShows) {
  LoadHintAndMainLayers();
  faerie->Show(true, true);
  faerie->Hide(false, false);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(VisibilityTest, WingSoundWishedWhileHiddenStartsWithTheNextShow) {
  // Switching off and then on while hidden leaves the track stopped but records the wish in
  // WingsOn. The next faded Show then starts the 1 s fade-in.
  faerie->EnableWingSound(false);
  faerie->EnableWingSound(true);
  EXPECT_EQ(WingTrack().state, TrackState::Stopped);
  EXPECT_TRUE(faerie->WingsOn());
  faerie->Show(false, true);
  EXPECT_EQ(WingTrack().state, TrackState::FadingIn);
  EXPECT_FLOAT_EQ(WingTrack().fadeTime, 1.0f);
}

TEST_F(VisibilityTest, FadeInTakesFiveSixthsOfASecondAndEffectsCatchUpAfterOneSixth) {
  // This is a faded Show that plays its sample. Frames are 0.01 s, with a 2 s cap so that a fade
  // that never ends still stops the loop.
  faerie->Show(false, false);
  float seconds = 0.0f;
  while (!faerie->IsShown() && seconds < 2.0f) {
    Frame(0.01f);
    seconds += 0.01f;
    const float alpha = faerie->Alpha();
    // While her alpha is at most 1/6, the effects stay invisible. Nothing is checked between 1/6
    // and 0.2, which leaves room for the step in which the effects start.
    if (alpha <= 1.0f / 6.0f) {
      EXPECT_NEAR(faerie->EffectAlpha(), 0.0f, 1e-6f) << alpha;
    } else if (alpha > 0.2f) {
      EXPECT_GT(faerie->EffectAlpha(), 0.0f) << alpha;
    }
    // The appearing effect is dropped once she is four fifths there.
    if (alpha >= 0.8f) {
      EXPECT_EQ(faerie->ShowEffect(), nullptr);
    }
  }
  // 1/1.2 s is about 0.833 s, which means alpha rises by 1.2 per second. The 0.011 tolerance
  // allows for one 0.01 s frame plus the float sums.
  EXPECT_NEAR(seconds, 1.0f / 1.2f, 0.011f);
  EXPECT_FLOAT_EQ(faerie->EffectAlpha(), 1.0f);

  faerie->Hide(false, true);
  // At 1.2 per second, one second is more than enough for the fade-out to reach zero.
  Run(1.0f);
  EXPECT_EQ(faerie->VisibilityState(), Faerie::kHidden);
  EXPECT_FLOAT_EQ(faerie->Alpha(), 0.0f);
}

// Update alone completes the fade, but the queued job starts only on a Frame. After 2 s of updates
// she is shown and idle with the job still queued, and one Frame starts it: the queue empties and
// the mode becomes kPlay.
TEST_F(VisibilityTest, AFairyNoScreenDrawsOnlyFades) {
  faerie->AddPlayJob("Idle", -1);
  faerie->Show(false, true);
  for (int i = 0; i < 20; ++i) faerie->Update(0.1f);  // nobody draws her
  EXPECT_TRUE(faerie->IsShown());
  EXPECT_EQ(faerie->Jobs().size(), 1u);  // the queued step never started
  EXPECT_EQ(faerie->GetMode(), Faerie::kIdle);
  Frame(0.1f);
  EXPECT_TRUE(faerie->Jobs().empty());
  EXPECT_EQ(faerie->GetMode(), Faerie::kPlay);
}

TEST_F(VisibilityTest, IdleVariantsFollowTheWandAndNeverRepeatAtOnce) {
  std::string animations = "<Animations>";
  for (const char* name : {"Idle", "IdleScratch", "IdleNod", "IdleWhereAreYouGuy?", "IdleFoot",
                           "IdleDance", "IdleHair", "IdleDance2"})
    animations += std::string("<Animation name=\"") + name +
                  "\" length=\"0.5\"><Pose><bone name=\"Body\" angle=\"1\"/></Pose></Animation>";
  WriteGameFile("animations.xml", animations + "</Animations>");
  faerie->LoadAnimations("animations.xml");
  faerie->Show(true, true);
  faerie->GoIdle();

  // Idle itself never counts as a variant. IdleNod comes only with the wand; IdleDance, IdleHair
  // and IdleDance2 come only without it; the other three come in both cases.
  const std::set<std::string> withWand{"IdleScratch", "IdleNod", "IdleWhereAreYouGuy?",
                                       "IdleFoot"};
  const std::set<std::string> withoutWand{"IdleScratch", "IdleWhereAreYouGuy?", "IdleFoot",
                                          "IdleDance", "IdleHair", "IdleDance2"};
  for (bool wand : {true, false}) {
    faerie->SetWand(wand);
    std::set<std::string> seen;
    std::string last = faerie->LastIdleVariant();
    // A variant starts where the idle delay is drawn anew.
    int starts = 0;
    for (int frames = 0; starts < 40 && frames < 20000; ++frames) {
      const float delay = faerie->IdleDelay();
      Frame(0.25f);
      // A start is detected when IdleDelay rose across the frame, meaning a new delay was drawn.
      // Frames are 0.25 s, and the 20000-frame cap bounds the loop.
      if (faerie->IdleDelay() <= delay) continue;
      // Two starts in a row never pick the same variant. The first start is compared with the
      // variant in place when the wand was set.
      ASSERT_NE(faerie->LastIdleVariant(), last);
      last = faerie->LastIdleVariant();
      seen.insert(last);
      ++starts;
    }
    EXPECT_EQ(starts, 40);
    EXPECT_EQ(seen, wand ? withWand : withoutWand);
  }
  // Idling never opens a box.
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace faerie_test

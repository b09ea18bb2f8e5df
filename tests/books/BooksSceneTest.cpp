// The book menu's scene after a level: the action queue as the view builder fills it, its
// runner and wait check, the end of a letter run, the fairy's stories and talks, and the
// key she carries to a lock.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "BooksTestSupport.h"
#include "gameinfo/Player.h"
#include "gui/HintWidget.h"
#include "render/BitmapFont.h"
#include "gui/Screen.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/Input.h"
#include "kernel/MessageManager.h"
#include "screens/MainMenu.h"

namespace books_test {
namespace {

constexpr float kSceneStep = 0.01f;

// A recording fairy with a wand bone whose four looks the key flight writes.
class WandFaerie : public RecordingFaerie {
 public:
  WandFaerie() {
    Bone wand;
    wand.name = "Wand";
    skeleton.bones.push_back(wand);
  }
  Skeleton* GetSkeleton() override { return &skeleton; }
  Bone& WandBone() { return skeleton.bones.front(); }
  void Playing(const std::string& animation, float phase) {
    mode_ = kPlay;
    playName_ = animation;
    progress_ = phase;
  }
  Skeleton skeleton;
};

// One step of the fairy's queue in words: its kind, path and time or animation, its hint
// (key, orientation, fraction, shift, message on closing) and its end message.
std::string Describe(const HintRequest& s) {
  std::string text;
  if (s.type == HintRequest::kMove) {
    text = "move";
    const auto& xs = s.xKeys.Keys();
    const auto& ys = s.yKeys.Keys();
    for (size_t i = 0; i < xs.size() && i < ys.size(); ++i)
      text += (i ? ">" : " ") + FloatToString(xs[i].value) + "," + FloatToString(ys[i].value);
    text += " " + FloatToString(s.time) + "s";
  } else {
    text = "play " + s.animation + (s.loops < 0 ? "" : " x" + IntToString(s.loops));
    if (s.hintHold) text += " held";
  }
  if (!s.hintDone) {
    text += "; hint " + s.hintText + (s.hintLeftToRight ? " ltr" : " rtl") + " @" +
            FloatToString(s.hintAt);
    if (s.hintShift) text += " shift " + IntToString(s.hintShiftX) + "," + IntToString(s.hintShiftY);
    if (!s.hintTarget.IsNone()) text += " -> " + s.hintMessage.getName();
  }
  if (!s.endMessageDone)
    text += "; end " + s.endMessage.getName() + " @" + FloatToString(s.endMessageAt);
  return text;
}

class BooksScene : public BooksHarness {
 protected:
  void SetUp() override {
    BooksHarness::SetUp();
    Core::GetScreen().Reset();
    Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer("BooksLayer"));
    faerie.Init();
    SetFaerie(&faerie);
    gui_test::Recorder::Journal().clear();
    Mouse() = MouseState();
    GetGameInfo().ClearShowedHints();
    SetCompleted(0);
    auto* cont = static_cast<gui_test::Recorder*>(
        Core::GetGUIManager().getLayer("BooksLayer")->getWidget("z_Continue"));
    cont->onMessage = [this](const Message& m) {
      if (m.is("Active")) continueActive.push_back(m.getIntegerParam());
    };
  }
  void TearDown() override {
    Core::GetControllerManager().DeleteAll();
    SetFaerie(nullptr);
    Core::GetScreen().Reset();
    BooksHarness::TearDown();
  }
  static void SetCompleted(int n) {
    GetGameInfo().ActivePlayer()->variables.setInt(PlayerVar::kCompleteISpyLevels, n);
  }
  static void TellEveryStory() {
    for (int n = 0; n <= 13; ++n) GetGameInfo().AddShowedHint("BooksFaerieSit" + IntToString(n));
  }
  // The queue in words: "w<speed>" for a timed wait, "7<name>" (with "!" when it swallows
  // the message) for a wait for a message, "15" for the chapter advance, else the type.
  std::string Queue() const {
    std::string text;
    for (const BookAction& a : books->actionQueue) {
      char speed[16];
      std::snprintf(speed, sizeof speed, "%.2f", a.speed);
      std::string item = IntToString(a.type);
      if (a.type == BookAction::kWait) item = std::string("w") + speed;
      if (a.type == BookAction::kWaitMessage)
        item = "7" + a.message.getName() + (a.passThrough ? "" : "!");
      text += (text.empty() ? "" : " ") + item;
    }
    return text;
  }
  std::vector<std::string> Steps() {
    std::vector<std::string> steps;
    for (const HintRequest& s : faerie.Jobs()) steps.push_back(Describe(s));
    return steps;
  }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kSceneStep) {
      Core::ControllerManager& controllers = Core::GetControllerManager();
      if (controllers.HasPending()) controllers.FlushPending();
      controllers.Update(kSceneStep);
      books->Update(kSceneStep);
    }
  }
  int CurrentType() const {
    const Books& b = *books;
    return b.currentAction >= 0 && b.currentAction < static_cast<int>(b.actionQueue.size())
               ? b.actionQueue[b.currentAction].type
               : -1;
  }
  // Frames until the queue's current action is of that type (-1: the limit passed).
  int FramesUntil(int type, int limit = 2000) {
    for (int frame = 0; frame < limit; ++frame) {
      if (CurrentType() == type) return frame;
      books->Update(kSceneStep);
    }
    return -1;
  }
  // Posted now or for the next frame ("post:").
  static bool Posted(const std::string& name, int* integer = nullptr) {
    const Core::MessageManagerImpl& manager = Core::GetMessageManager();
    for (const auto* list : {&manager.Immediate(), &manager.Deferred()})
      for (const Message& m : *list)
        if (m.is(name)) {
          if (integer) *integer = m.getIntegerParam();
          return true;
        }
    return false;
  }
  static bool Journaled(const std::string& entry) {
    const auto& j = gui_test::Recorder::Journal();
    return std::find(j.begin(), j.end(), entry) != j.end();
  }
  // The menu runs while the fairy plays a step of her queue each second, its end message
  // delivered and its bubble closed by the player, until `until` holds (answers whether it
  // did) or the time has passed.
  bool Play(Books& b, float seconds, const std::function<bool()>& until = nullptr) {
    for (float t = 0.0f; t < seconds; t += kSceneStep) {
      if (until && until()) return true;
      if ((stepClock += kSceneStep) >= 1.0f && !faerie.Jobs().empty()) {
        stepClock = 0.0f;
        const HintRequest step = faerie.Jobs().front();
        faerie.Jobs().pop_front();
        if (!step.endMessageDone) b.AcceptMessage(step.endMessage);
        if (!step.hintDone && !step.hintTarget.IsNone()) b.AcceptMessage(step.hintMessage);
      }
      Run(kSceneStep);
    }
    return until && until();
  }

  WandFaerie faerie;
  std::vector<int> continueActive;
  float stepClock = 0.0f;
};

// ---------------------------------------------------------------- the queue builder

TEST_F(BooksScene, TheViewBuilderFillsTheQueueForEachKindOfLevel) {
  const struct {
    int level;  // the view's level; the player's is one more after a level
    bool afterLevel, resumeBonus;
    const char* queue;
  } cases[] = {
      {0, true, false, "w0.67 7AddFirstLayerAndText! w1.00 3 4 w0.29 5 7CloseBook w0.33 1 16"},
      {5, true, false, "w0.67 3 4 w0.29 5 7CloseBook w0.33 1 16"},
      {6, true, false, "w0.67 3 4 w0.29 5 7CloseBook w0.33 1 16"},
      {8, true, false,
       "w0.67 3 4 w0.29 5 7CloseBook! 12 6 7BonusLevelCompleted! 15 7CloseBook w0.33 1 w0.50 10 16"},
      {9, true, false, "5 7CloseBook! 12 6 7BonusLevelCompleted! 15 7CloseBook w0.33 1 w0.50 10 16"},
      {5, false, false, "w1.25 5 7CloseBook w0.33 1 16"},
      {8, false, false,
       "w1.25 5 7CloseBook! 12 6 7BonusLevelCompleted! 15 7CloseBook w0.33 1 w0.50 10 16"},
      {9, false, false,
       "w1.25 5 7CloseBook! 12 6 7BonusLevelCompleted! 15 7CloseBook w0.33 1 w0.50 10 16"},
      {5, false, true, "7CloseBook w0.33 1 16"},
      {9, false, true, "7BonusLevelCompleted! 15 7CloseBook w0.33 1 w0.50 10 16"},
  };
  Books& b = Make();
  TellEveryStory();
  for (const auto& c : cases) {
    GetGameInfo().setLevel(c.level + (c.afterLevel ? 1 : 0));
    b.displayLevel = c.level;
    continueActive.clear();
    b.lettersPending = false;
    b.BuildView(c.afterLevel, c.resumeBonus);
    const std::string where = std::to_string(c.level) + (c.afterLevel ? " after" : "") +
                              (c.resumeBonus ? " resumed" : "");
    EXPECT_EQ(c.queue, Queue()) << where;
    EXPECT_TRUE(b.queueBusy) << where;
    EXPECT_EQ(0, b.currentAction) << where;
    EXPECT_EQ(1, b.bookState) << where;
    EXPECT_FALSE(b.blocked) << where;
    // "z_Continue" lights at once only when no new layer appears.
    const bool skipAppear = c.level % 5 == 4 || !c.afterLevel;
    EXPECT_EQ(std::vector<int>{skipAppear ? 1 : 0}, continueActive) << where;
    EXPECT_EQ(!skipAppear, b.lettersPending) << where;
  }
}

TEST_F(BooksScene, ADueTalkBlocksTheMenuAndHoldsTheContinueButton) {
  Books& b = Make();
  // Level 4 with story 1 untold.
  GetGameInfo().setLevel(4);
  b.displayLevel = 3;
  b.BuildView(true, false);
  EXPECT_TRUE(b.blocked);
  EXPECT_FALSE(b.continueAfterLetters);
  // Told already: nothing held.
  b.blocked = false;
  GetGameInfo().AddShowedHint("BooksFaerieSit1");
  b.BuildView(true, false);
  EXPECT_FALSE(b.blocked);
  EXPECT_TRUE(b.continueAfterLetters);
}

// ---------------------------------------------------------------- the runner

TEST_F(BooksScene, TheRunnerTimesWaitsAndEndsActsInOneFrame) {
  Books& b = Make();
  TellEveryStory();
  GetGameInfo().setLevel(9);
  b.displayLevel = 8;
  b.BuildView(true, false);
  // Frames each action stays current, the awaited messages sent when asked for.
  std::vector<int> frames;
  for (int guard = 0; guard < 5000 && b.queueBusy; ++guard) {
    const int index = b.currentAction;
    int n = 0;
    while (b.queueBusy && b.currentAction == index && n < 2000) {
      if (CurrentType() == BookAction::kWaitMessage) {
        b.AcceptMessage(b.actionQueue[index].message);
        continue;
      }
      b.RunAction(kSceneStep);
      ++n;
    }
    frames.push_back(n);
  }
  EXPECT_FALSE(b.queueBusy);
  // w1.5 3 4 w3.5 5 7 12 6 7 15(1 s) 7 w3 1 w2 10 16
  const int expected[] = {150, 1, 1, 350, 1, 0, 1, 1, 0, 100, 0, 300, 1, 200, 1, 1};
  ASSERT_EQ(std::size(expected), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(expected[i], frames[i], 1) << i;
  // The new layer moved the displayed level on and its card layer appeared.
  EXPECT_TRUE(Journaled("BonusLevel.RunLayerAppearEffect:"));
  int card = -1;
  EXPECT_TRUE(Posted("StartBonusLevel", &card));
  EXPECT_EQ(1, card);
}

TEST_F(BooksScene, TheChapterAdvanceSwingsTheBookmarkKeepsTheMarkerAndRelocks) {
  Books& b = Make();
  TellEveryStory();
  // A bonus level inside book 0 (page 2): the next bookmark swings in.
  GetGameInfo().setLevel(14);
  b.AcceptMessage(Message("InitViewForInBonusLevelState"));
  EXPECT_EQ(BookAction::kWaitMessage, CurrentType());
  GetGameInfo().setLevel(15);
  b.AcceptMessage(Message("BonusLevelCompleted"));
  ASSERT_EQ(BookAction::kChapterAdvance, CurrentType());
  EXPECT_TRUE(b.newBookmark);
  for (int i = 0; i < 50; ++i) b.RunAction(kSceneStep);
  EXPECT_NEAR(0.5f, b.newBookmarkSwing, 0.02f);
  for (int i = 0; i < 51 && CurrentType() == BookAction::kChapterAdvance; ++i) b.RunAction(kSceneStep);
  EXPECT_EQ(BookAction::kWaitMessage, CurrentType());
  EXPECT_EQ(14, b.markerLevel);
  EXPECT_EQ(15, b.displayLevel);
  EXPECT_FALSE(b.newBookmark);

  // The last chapter of a book: no new bookmark, and the next book locks again until its
  // hidden-object level is won.
  SetCompleted(2);
  GetGameInfo().setLevel(19);
  b.AcceptMessage(Message("InitViewForInBonusLevelState"));
  GetGameInfo().setLevel(20);
  b.AcceptMessage(Message("BonusLevelCompleted"));
  EXPECT_FALSE(b.newBookmark);
  b.books[1].available = true;
  for (int i = 0; i < 105 && CurrentType() == BookAction::kChapterAdvance; ++i) b.RunAction(kSceneStep);
  EXPECT_FALSE(b.books[1].available);
}

TEST_F(BooksScene, TheProgressFrameRestsAtTheLastLevelAndTheBookChangeRestartsTheReveal) {
  Books& b = Make();
  auto runOne = [&b](int type) {
    b.actionQueue = {BookAction(type)};
    b.queueBusy = true;
    b.currentAction = -1;
    b.StartNextAction();
  };
  GetGameInfo().setLevel(80);
  runOne(BookAction::kProgressFrame);
  EXPECT_FALSE(b.markerMove);
  GetGameInfo().setLevel(79);
  runOne(BookAction::kProgressFrame);
  EXPECT_TRUE(b.markerMove);
  EXPECT_TRUE(b.allSegmentsLight);

  b.reachedBooks = 1;
  b.revealProgress = 1.0f;
  GetGameInfo().setLevel(20);
  runOne(BookAction::kBookChange);
  EXPECT_EQ(2, b.reachedBooks);
  EXPECT_FLOAT_EQ(0.0f, b.revealProgress);
  b.revealProgress = 1.0f;
  runOne(BookAction::kBookChange);
  EXPECT_FLOAT_EQ(1.0f, b.revealProgress);
}

// ---------------------------------------------------------------- the wait check

TEST_F(BooksScene, TheWaitCheckMatchesByNameAndByData) {
  Books& b = Make();
  b.actionQueue = {BookAction(BookAction::kWaitMessage, Message("Go", "a"), false),
                   BookAction(BookAction::kWaitMessage, Message("Go"), true),
                   BookAction(BookAction::kWait, 1.0f)};
  b.queueBusy = true;
  b.currentAction = -1;
  b.StartNextAction();
  EXPECT_FALSE(b.WaitCheck(Message("Go", "b")));
  EXPECT_FALSE(b.WaitCheck(Message("Other", "a")));
  EXPECT_EQ(0, b.currentAction);
  EXPECT_TRUE(b.WaitCheck(Message("Go", "a")));
  EXPECT_EQ(1, b.currentAction);
  // No data awaited: any data matches, and the message goes on.
  EXPECT_FALSE(b.WaitCheck(Message("Go", "whatever")));
  EXPECT_EQ(2, b.currentAction);
  // A timed wait lets everything through.
  EXPECT_FALSE(b.WaitCheck(Message("Go")));
  EXPECT_EQ(2, b.currentAction);
}

TEST_F(BooksScene, AtAChaptersLastLevelTheFirstCloseBookStartsTheBonusLevel) {
  Books& b = Make();
  TellEveryStory();
  GetGameInfo().setLevel(4);
  b.displayLevel = 3;
  b.BuildView(true, false);
  ASSERT_GE(FramesUntil(BookAction::kWaitMessage), 0);
  Run(0.6f);  // the bookmarks are in
  Core::GetMessageManager().ClearAll();
  b.AcceptMessage(Message("CloseBook"));
  EXPECT_NE(1, b.bookmarkMode) << "the first CloseBook is swallowed";
  Run(0.05f);
  int card = -1;
  EXPECT_TRUE(Posted("StartBonusLevel", &card));
  EXPECT_EQ(0, card);
  EXPECT_EQ(1, b.bookState);
  // The bonus level comes back; after the chapter advance the second one closes the book.
  GetGameInfo().setLevel(5);
  b.AcceptMessage(Message("BonusLevelCompleted"));
  Run(1.1f);
  b.AcceptMessage(Message("CloseBook"));
  EXPECT_EQ(1, b.bookmarkMode);
  EXPECT_EQ(BookAction::kWait, CurrentType());
}

// The continue button is lit from the start of a chapter's last level: a press during the
// opening wait is held for the wait that starts the level, not lost on putting the book back.
TEST_F(BooksScene, AtAChaptersLastLevelAnEarlyCloseBookWaitsForTheBonusLevelsStart) {
  Books& b = Make();
  TellEveryStory();
  GetGameInfo().setLevel(79);
  b.displayLevel = 79;
  b.BuildView(false, false);
  ASSERT_EQ(BookAction::kWait, CurrentType());
  Core::GetMessageManager().ClearAll();
  b.AcceptMessage(Message("CloseBook"));
  EXPECT_NE(1, b.bookmarkMode);
  EXPECT_EQ(0, b.currentAction);
  Run(2.0f);
  int card = -1;
  EXPECT_TRUE(Posted("StartBonusLevel", &card));
  EXPECT_EQ(15, card);
  EXPECT_EQ(1, b.bookState);
  EXPECT_NE(1, b.bookmarkMode);
}

TEST_F(BooksScene, ACloseBookWhileNothingWaitsClosesTheBookAndLeavesTheQueue) {
  Books& b = Make();
  TellEveryStory();
  GetGameInfo().setLevel(6);
  b.displayLevel = 5;
  b.BuildView(true, false);
  ASSERT_EQ(BookAction::kWait, CurrentType());
  b.AcceptMessage(Message("CloseBook"));
  EXPECT_EQ(1, b.bookmarkMode);
  EXPECT_EQ(0, b.currentAction);
}

// ---------------------------------------------------------------- the letters step

TEST_F(BooksScene, ALetterRunLightsContinueNearItsEndAndRebuildsThePageOnce) {
  Books& b = Make();
  TellEveryStory();
  GetGameInfo().setLevel(2);
  b.nextCard = 0;
  b.nextLayers = 2;
  // Three letters, two of them out of place.
  b.flyingLetters.clear();
  for (int i = 0; i < 3; ++i) {
    FlyingLetter letter;
    letter.letter = static_cast<char>('a' + i);
    letter.from = Point(10 * i, 0);
    letter.to = Point(10 * (2 - i), 0);
    letter.moved = i != 1;
    letter.SetUp();
    b.flyingLetters.push_back(letter);
  }
  b.lettersRunning = b.lettersPending = true;
  b.continueAfterLetters = true;
  int rebuilt = 0;
  bool litBeforeDone = false;
  const Texture2D* page = b.rightPageTexture.get();
  for (int frame = 0; frame < 1000; ++frame) {
    b.LettersStep(kSceneStep);
    if (!continueActive.empty() && b.lettersRunning) litBeforeDone = true;
    if (b.rightPageTexture.get() != page) {
      ++rebuilt;
      page = b.rightPageTexture.get();
    }
  }
  EXPECT_EQ(std::vector<int>{1}, continueActive);
  EXPECT_TRUE(litBeforeDone);
  EXPECT_EQ(1, rebuilt);
  EXPECT_FALSE(b.lettersRunning);
  EXPECT_FALSE(b.lettersPending);
}

TEST_F(BooksScene, AnEmptyLetterRunEndsInItsFirstStepAndTheDueStoryStarts) {
  Books& b = Make();
  // The end of a run tells the story due at the level (2, 7, 8, 10, 11, 12, 13 in turn).
  const struct {
    int level, story;
  } cases[] = {{5, 2}, {20, 7}, {40, 8}, {80, 10}, {10, 11}, {70, 12}, {50, 13}, {7, -1}};
  for (const auto& c : cases) {
    GetGameInfo().ClearShowedHints();
    GetGameInfo().setLevel(c.level);
    continueActive.clear();
    b.flyingLetters.clear();
    b.lettersRunning = b.lettersPending = true;
    b.continueAfterLetters = true;
    b.LettersStep(kSceneStep);
    EXPECT_FALSE(b.lettersRunning) << c.level;
    EXPECT_FALSE(b.lettersPending) << c.level;
    EXPECT_EQ(1, continueActive.empty() ? -1 : continueActive.front()) << c.level;
    for (int n : {2, 7, 8, 10, 11, 12, 13})
      EXPECT_EQ(n == c.story, GetGameInfo().isHintShowed("BooksFaerieSit" + IntToString(n)))
          << c.level << " story " << n;
  }
}

// ---------------------------------------------------------------- stories

TEST_F(BooksScene, EachStoryQueuesItsStepsAndPlaysOnce) {
  const struct {
    int story;
    std::vector<std::string> steps;
    bool blocks;
  } cases[] = {
      {0,
       {"move 400,300>100,100 1s", "play Idle held; hint BookMessage1_1 ltr @0",
        "move 100,100>635,185 1s",
        "play HintRightDown_js held; hint BookMessage1_2 rtl @0; end EnableContinue @0",
        "move 635,185>400,10>400,10>500,450>290,350 3s; end Block @0",
        "play HintRightDown_js held; hint BookMessage1_4 ltr @0 shift 20,0 -> Unblock"},
       true},
      {1,
       {"move 400,300>440,300 1s",
        "play Idle held; hint BookMessage2_1 rtl @0; end UnblockAndSetContinueActive @1"},
       false},
      {5,
       {"move 280,400>140,430 1s", "play ShowIcons held; hint BookMessage5_1 ltr @0",
        "play Idle; end UnblockAndSetContinueActive @0.2"},
       true},
      {6,
       {"move 400,300>425,330 1s", "play HintLeft_js held; hint BookMessage6_1a ltr @0",
        "move 425,330>420,330 0.2s", "play HintRight_js held; hint BookMessage6_1b rtl @0",
        "move 420,330>635,185 1s",
        "play HintRightDown_js held; hint BookMessage6_2 rtl @0; end EnableContinue @0",
        "move 635,185>400,10>400,10>500,450>290,350 3s; end Block @0",
        "play HintRightDown_js held; hint BookMessage6_3 ltr @0 shift 20,0 -> Unblock"},
       false},
      {7,
       {"move 400,300>440,300 1s",
        "play Idle held; hint BookMessage7Earth rtl @0; end UnblockAndSetContinueActive @1"},
       false},
      {13,
       {"move 400,300>440,300 1s",
        "play Idle held; hint BookMessage11 rtl @0; end UnblockAndSetContinueActive @1"},
       false},
  };
  Books& b = Make();
  for (const auto& c : cases) {
    faerie.Init();
    faerie.calls.clear();
    b.blocked = false;
    ASSERT_TRUE(b.StartStory(c.story)) << c.story;
    EXPECT_EQ(c.steps, Steps()) << c.story;
    EXPECT_EQ(c.blocks, b.blocked) << c.story;
    EXPECT_TRUE(GetGameInfo().isHintShowed("BooksFaerieSit" + IntToString(c.story)));
    EXPECT_NE(std::find(faerie.calls.begin(), faerie.calls.end(), "Show(0,0)"), faerie.calls.end());
    EXPECT_TRUE(faerie.WingSound());
    faerie.ClearJobs();
    EXPECT_FALSE(b.StartStory(c.story)) << c.story;
    EXPECT_TRUE(faerie.Jobs().empty()) << c.story;
  }
}

TEST_F(BooksScene, TheFirstOpeningAndAPutBackTellTheirStories) {
  Books& b = Make();
  auto open = [&b, this] {
    continueActive.clear();
    b.openBook = 0;
    b.bookState = 4;
    b.books[0].openProgress = 0.99f;
    Run(0.05f);
    EXPECT_EQ(1, b.bookState);
  };
  // Level 0: the first opening is the menu's tutorial, with "z_Continue" held back.
  open();
  EXPECT_EQ((std::vector<int>{1, 0}), continueActive);
  EXPECT_TRUE(GetGameInfo().isHintShowed("BooksFaerieSit6"));
  EXPECT_EQ(8u, faerie.Jobs().size());
  open();
  EXPECT_EQ(std::vector<int>{1}, continueActive);
  // From level 10 a book put back in its quadrant tells story 5.
  GetGameInfo().setLevel(12);
  b.bookState = 3;
  b.flightProgress = 0.01f;
  Run(0.05f);
  EXPECT_EQ(0, b.bookState);
  EXPECT_TRUE(GetGameInfo().isHintShowed("BooksFaerieSit5"));
  EXPECT_TRUE(b.blocked);
}

// The tour of a new player's first open book (story 6) and the talk after the first level
// (story 0) block the menu while the fairy points around the open book. Once she has said
// everything (each step played, each bubble closed) and the book is put back, the menu is
// the player's again: the earth book opens on a click.
TEST_F(BooksScene, AfterTheFairysTourThePutBackBookOpensOnAClick) {
  const struct {
    int level;
    const char* story;
  } cases[] = {{0, "BooksFaerieSit6"}, {1, "BooksFaerieSit0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    GetGameInfo().ClearShowedHints();
    if (c.level > 0) GetGameInfo().AddShowedHint("BooksFaerieSit6");
    GetGameInfo().setLevel(c.level);
    SetCompleted(1);
    Books& b = Make();
    b.AcceptMessage(Message("Init"));
    const Point onBook(b.books[0].position.x + 20, b.books[0].position.y + 20);
    Mouse().x = onBook.x;
    Mouse().y = 600 - onBook.y;
    stepClock = 0.0f;
    auto play = [&](float seconds) { Play(b, seconds); };
    if (c.level == 0) {
      // The key has opened the lock; the player opens the book.
      b.AcceptMessage(Message("InitViewFromMainMenu"));
      play(0.1f);
      ASSERT_TRUE(b.MouseDown(onBook));
    } else {
      b.AcceptMessage(Message("RunCompleteLevelProcess"));
    }
    play(20.0f);
    ASSERT_TRUE(GetGameInfo().isHintShowed(c.story));
    ASSERT_TRUE(faerie.Jobs().empty());
    ASSERT_EQ(1, b.bookState);
    b.AcceptMessage(Message("CloseBook"));
    play(5.0f);
    ASSERT_EQ(0, b.bookState);
    ASSERT_EQ(0, b.focusedBook);
    EXPECT_FALSE(b.blocked);
    EXPECT_TRUE(b.MouseDown(onBook));
    play(0.5f);
    EXPECT_EQ(2, b.bookState);
    EXPECT_EQ(0, b.openBook);
    Core::GetControllerManager().DeleteAll();
  }
}

// The talks that hold the menu until their end (the first open book's tour, the first key
// carried to its lock, the talk after the first won level), left halfway with Escape for the
// title screen: the menu entered again is the player's, and the earth book opens on a click.
TEST_F(BooksScene, ATalkLeftHalfwayHoldsTheMenuNoMoreWhenItIsEnteredAgain) {
  const struct {
    const char* talk;
    int level;
    bool tourTold;
    std::vector<const char*> entry;  // the messages of the way in
    bool openTheBook;                // the talk begins on the book's opening
  } cases[] = {
      {"the first open book's tour", 0, false, {"InitViewFromMainMenu"}, true},
      {"the first key's flight", 0, false, {"InitViewFromMainMenu", "DestroyLockAfterISpy"}, false},
      {"the talk after the first won level", 1, true, {"RunCompleteLevelProcess"}, false},
  };
  // Her step that frees the menu: she is halfway while it is still to come.
  auto freesTheMenu = [this] {
    if (faerie.Jobs().empty()) return false;
    const HintRequest& step = faerie.Jobs().front();
    for (const Message* m : {&step.endMessage, &step.hintMessage})
      if (m->getName().rfind("Unblock", 0) == 0) return true;
    return false;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.talk);
    GetGameInfo().ClearShowedHints();
    if (c.tourTold) GetGameInfo().AddShowedHint("BooksFaerieSit6");
    GetGameInfo().setLevel(c.level);
    SetCompleted(1);
    Core::GetScreen().Reset();
    Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer("BooksLayer"));
    faerie.Init();
    stepClock = 0.0f;
    Books& b = Make();
    b.AcceptMessage(Message("Init"));
    for (const char* m : c.entry) b.AcceptMessage(Message(m));
    const Point onBook(b.books[0].position.x + 20, b.books[0].position.y + 20);
    Mouse().x = onBook.x;
    Mouse().y = 600 - onBook.y;
    if (c.openTheBook) {
      Play(b, 0.1f);
      ASSERT_TRUE(b.MouseDown(onBook));
    }
    ASSERT_TRUE(Play(b, 30.0f, freesTheMenu));
    ASSERT_TRUE(b.blocked);

    // Escape presses the back button, whose handler cross-fades to the title screen: the
    // screen is emptied, and the title screen's own widget (without its pictures here) seats
    // the fairy.
    Core::GetMessageManager().ClearAll();
    b.AcceptMessage(Message("KeyPress", "27"));
    const auto& posted = Core::GetMessageManager().Immediate();
    ASSERT_TRUE(std::any_of(posted.begin(), posted.end(), [](const Message& m) {
      return m.is("1_BackToMenu") && m.getData() == "press";
    }));
    Core::GetScreen().Reset();
    MainMenu title("zMenu");
    title.AcceptMessage(Message("Init"));
    // The title screen's fly-in enters the book menu again.
    Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer("BooksLayer"));
    for (const char* m : {"Init", "InitViewFromMainMenu", "UpdateHints"}) b.AcceptMessage(Message(m));
    Play(b, 5.0f);
    EXPECT_FALSE(b.blocked);
    EXPECT_TRUE(b.MouseDown(onBook));
    Play(b, 0.5f);
    EXPECT_EQ(2, b.bookState);
    EXPECT_EQ(0, b.openBook);
    Core::GetControllerManager().DeleteAll();
  }
}

TEST_F(BooksScene, TheFinalTalkLeadsToTheEpilogue) {
  Books& b = Make();
  GetGameInfo().setLevel(80);
  b.AcceptMessage(Message("CheckFinalScene"));
  const std::vector<std::string> steps = {
      "play Idle held; hint BookMessageFinal1 ltr @0.5", "move 300,300>300,350 1s",
      "play Idle held; hint BookMessageFinal2 ltr @0; end CrossToFinalScreen @1"};
  EXPECT_EQ(steps, Steps());
  EXPECT_FLOAT_EQ(300.0f, faerie.GetPosition().x);
  EXPECT_TRUE(Posted("post:PushFaerieBlockFade"));
  // Not before the last level.
  faerie.ClearJobs();
  GetGameInfo().setLevel(79);
  b.AcceptMessage(Message("CheckFinalScene"));
  EXPECT_TRUE(faerie.Jobs().empty());
}

TEST_F(BooksScene, TheHiddenObjectReminderMarksItsKeysOrItsGuard) {
  Books& b = Make();
  // n = 0: the two keys are marked, the guard is not (she comes back every time).
  GetGameInfo().setLevel(0);
  b.AcceptMessage(Message("UpdateHints"));
  EXPECT_EQ((std::vector<std::string>{
                "move 350,175>450,100>600,300>400,500>200,350 3.5s",
                "play Idle held; hint BooksISpyHint01 ltr @0",
                "play Idle; hint BooksISpyHint02 ltr @0 -> UnblockAndHideFaerie"}),
            Steps());
  EXPECT_TRUE(GetGameInfo().isHintShowed("BooksISpyHint01"));
  EXPECT_TRUE(GetGameInfo().isHintShowed("BooksISpyHint02"));
  EXPECT_FALSE(GetGameInfo().isHintShowed("BooksISpyHint0"));
  EXPECT_TRUE(Posted("post:PushFaerieBlockFade"));
  faerie.ClearJobs();
  b.AcceptMessage(Message("UpdateHints"));
  EXPECT_FALSE(faerie.Jobs().empty());

  // n = 1..3 at the first level of their book: the guard is marked, once.
  for (int n = 1; n <= 3; ++n) {
    SetCompleted(n);
    GetGameInfo().setLevel(20 * n);
    faerie.ClearJobs();
    b.AcceptMessage(Message("UpdateHints"));
    EXPECT_TRUE(GetGameInfo().isHintShowed("BooksISpyHint" + IntToString(n))) << n;
    // Her first step started at once: the talk is the only queued step.
    ASSERT_EQ(1u, faerie.Jobs().size()) << n;
    EXPECT_EQ("play Idle; hint BooksISpyHint" + IntToString(n) + (n == 3 ? " ltr" : " rtl") +
                  " @0 -> UnblockAndHideFaerie",
              Describe(faerie.Jobs().front()));
    faerie.ClearJobs();
    b.AcceptMessage(Message("UpdateHints"));
    EXPECT_TRUE(faerie.Jobs().empty()) << n;
  }

  // Nothing when the hidden-object level is not next, or off the book menu.
  GetGameInfo().ClearShowedHints();
  SetCompleted(1);
  GetGameInfo().setLevel(5);
  b.AcceptMessage(Message("UpdateHints"));
  EXPECT_TRUE(faerie.Jobs().empty());
  SetCompleted(0);
  GetGameInfo().setLevel(0);
  Core::GetScreen().Reset();
  b.AcceptMessage(Message("UpdateHints"));
  EXPECT_TRUE(faerie.Jobs().empty());
}

TEST_F(BooksScene, TheWritingGesturesNumberFollowsTheRandomValue) {
  const std::pair<int, int> cases[] = {{0, 1}, {16391, 1}, {16392, 2}, {32767, 2}};
  for (const auto& c : cases) EXPECT_EQ(c.second, Books::WritingDigit(c.first)) << c.first;
}

TEST_F(BooksScene, WritingAtTheFirstLevelWaitsForTheFairysWords) {
  Books& b = Make();
  GetGameInfo().setLevel(1);
  faerie.SetPosition(120, 80);
  b.StartWriting();
  const std::vector<std::string> steps = Steps();
  ASSERT_EQ(3u, steps.size());
  EXPECT_EQ("move 120,80>400,350 0.5s", steps[0]);
  EXPECT_EQ("play Idle held; hint BookMessage9 rtl @0; end AddFirstLayerAndText @1", steps[1]);
  EXPECT_TRUE(steps[2] == "play AddNewLayer1 x1" || steps[2] == "play AddNewLayer2 x1")
      << steps[2];
  EXPECT_TRUE(faerie.Wand());
}

// ---------------------------------------------------------------- key delivery

TEST_F(BooksScene, TheKeyPathOfEachBookStartsAtTheCentreAndEndsAtItsLock) {
  Books& b = Make();
  const float ends[4][2] = {{237, 405}, {638, 405}, {638, 115}, {237, 115}};
  for (int k = 0; k < 4; ++k) {
    b.books[k].lockShift = 10 * k;
    b.BuildKeyPath(k);
    EXPECT_FLOAT_EQ(324.0f + 10 * k, b.keyPathX.getGlobalFrame(0.0f)) << k;
    EXPECT_FLOAT_EQ(250.0f, b.keyPathY.getGlobalFrame(0.0f)) << k;
    EXPECT_NEAR(ends[k][0] + 10 * k, b.keyPathX.getGlobalFrame(1.0f), 0.01f) << k;
    EXPECT_NEAR(ends[k][1], b.keyPathY.getGlobalFrame(1.0f), 0.01f) << k;
  }
}

TEST_F(BooksScene, TheKeyFlightWritesTheWandAndBreaksTheLockAtItsEnd) {
  Books& b = Make();
  Texture2D wandPicture;
  for (Appearance& look : faerie.WandBone().appearances) {
    look.texture = BoneTexture(&wandPicture);
    look.mirrorH = false;
    look.extentU = 0.9f;
    look.scaleX = 1.1f;
    look.scaleY = 1.2f;
  }
  SetCompleted(2);  // the fire book's level was won
  Core::GetMessageManager().ClearAll();
  b.AcceptMessage(Message("DestroyLockAfterISpy"));
  EXPECT_TRUE(b.keyFlight);
  EXPECT_TRUE(Posted("PushFaerieBlockFade"));
  EXPECT_FALSE(b.books[1].available) << "the lock shows until the key turns";
  EXPECT_FLOAT_EQ(b.keyPathX.getGlobalFrame(0.0f), faerie.GetPosition().x);
  for (const Appearance& look : faerie.WandBone().appearances) {
    EXPECT_EQ(b.keyPictures[1].get(), look.texture.get());
    EXPECT_TRUE(look.mirrorH);
  }
  // KeyMove has started; KeyApply, then her words about the book.
  EXPECT_EQ((std::vector<std::string>{
                "play KeyApply x1; end PlayKeyApplySound @0.5",
                "play Idle; hint BooksOpenBook1 rtl @0.3 -> UnblockAndHideFaerie"}),
            Steps());

  faerie.Playing("KeyMove", 0.5f);
  b.KeyStep();
  EXPECT_FLOAT_EQ(b.keyPathX.getGlobalFrame(0.5f), faerie.GetPosition().x);
  EXPECT_FLOAT_EQ(b.keyPathY.getGlobalFrame(0.5f), faerie.GetPosition().y);

  const Appearance& look = faerie.WandBone().appearances[2];
  faerie.Playing("KeyApply", 0.25f);
  b.KeyStep();
  EXPECT_NEAR(0.66f, look.scaleX, 1e-5f);
  EXPECT_NEAR(0.66f, look.scaleY, 1e-5f);
  faerie.Playing("KeyApply", 0.6f);
  b.KeyStep();
  EXPECT_NEAR(0.66667f, look.extentU, 1e-4f);
  EXPECT_NEAR(0.32f, look.scaleX, 1e-5f);
  EXPECT_TRUE(b.keyFlight);
  faerie.Playing("KeyApply", 0.8f);
  b.KeyStep();
  EXPECT_FALSE(b.keyFlight);
  // The lock of the fire book broke and every field of the wand is as it was.
  EXPECT_TRUE(b.books[1].available);
  EXPECT_TRUE(b.books[1].unlocking);
  EXPECT_EQ(10u, b.pieces.size());
  EXPECT_FALSE(b.bookGlow[1].IsAlive());
  for (const Appearance& restored : faerie.WandBone().appearances) {
    EXPECT_EQ(&wandPicture, restored.texture.get());
    EXPECT_FALSE(restored.mirrorH);
    EXPECT_FLOAT_EQ(0.9f, restored.extentU);
    EXPECT_FLOAT_EQ(1.1f, restored.scaleX);
    EXPECT_FLOAT_EQ(1.2f, restored.scaleY);
  }
  // A lock break without a flight before it puts nothing back.
  faerie.WandBone().appearances[0].extentU = 0.5f;
  b.AcceptMessage(Message("DestroyLockAfterFaerie"));
  EXPECT_FLOAT_EQ(0.5f, faerie.WandBone().appearances[0].extentU);
}

TEST_F(BooksScene, TheKeyFlightEndsWhenHerQueueRunsEmptyEarly) {
  Books& b = Make();
  SetCompleted(3);
  b.AcceptMessage(Message("DestroyLockAfterISpy"));
  faerie.ClearJobs();
  faerie.Playing("Idle", 0.1f);
  b.KeyStep();
  EXPECT_FALSE(b.keyFlight);
  EXPECT_TRUE(b.books[2].available);
  EXPECT_FALSE(faerie.Wand());
}

TEST_F(BooksScene, TheFirstBooksKeyKeepsTheMenuBlockedUntilTheFairyIsDone) {
  Books& b = Make();
  SetCompleted(1);
  Core::GetMessageManager().ClearAll();
  b.AcceptMessage(Message("DestroyLockAfterISpy"));
  EXPECT_FALSE(Posted("PushFaerieBlockFade"));
  EXPECT_TRUE(b.blocked);
  EXPECT_TRUE(Journaled("1_LevelStart.Active:"));
  EXPECT_EQ((std::vector<std::string>{
                "play KeyApply x1; end PlayKeyApplySound @0.5",
                "move 218,405>365,395 0.75s; end ShowWandAndEnableMenuButton @1",
                "play HintLeft_js; hint BooksOpenBook0a ltr @0 -> UnblockAndHideFaerie; end Unblock @0"}),
            Steps());
  faerie.Playing("KeyApply", 0.9f);
  b.KeyStep();
  EXPECT_TRUE(b.blocked) << "the lock broke, her talk goes on";
  b.AcceptMessage(Message("Unblock"));
  EXPECT_FALSE(b.blocked);
}

TEST_F(BooksScene, WithNoWonLevelNoLockBreaksAndTheWandIsRestored) {
  Books& b = Make();
  SetCompleted(0);
  for (BookElement& book : b.books) book.available = false;
  faerie.WandBone().appearances[1].extentU = 0.7f;
  b.AcceptMessage(Message("DestroyLockAfterISpy"));
  faerie.Playing("KeyApply", 0.6f);
  b.KeyStep();
  faerie.Playing("KeyApply", 0.85f);
  b.KeyStep();
  EXPECT_TRUE(b.pieces.empty());
  for (const BookElement& book : b.books) EXPECT_FALSE(book.available);
  EXPECT_FLOAT_EQ(0.7f, faerie.WandBone().appearances[1].extentU);
}


// Story 6 shows the open page: while the fairy points from the gutter at the page's story,
// her bubble ("BookMessage6_1b", the game's text in the game's font) opens on her left, over
// the cover's inside, and leaves the right page's title and story line, which begin at
// x 470, to be read. Her head stands up to 20 px to either side of her place (she arrives
// flying to the left, then turns to point).
TEST_F(BooksScene, StorySixShowsThePagesStoryBesideItsBubble) {
  class PosedFaerie : public RecordingFaerie {
   public:
    Position GetHeadPosition() const override { return head; }
    Position head;
  } posed;
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  GetGameInfo().LoadHintMessages("HintMessages.xml");
  device.RegisterFont(BitmapFont("Interface18", false, 1.0f));
  ASSERT_TRUE(Files::SetCurrentFolder(folder));
  SetFaerie(&posed);
  posed.SetPosition(420.0f, 330.0f);  // her place in the story for that bubble
  for (float headX : {-20.0f, -5.0f, 0.0f, 5.0f, 20.0f}) {
    posed.head = Faerie::Position{headX, 80.0f};
    HintWidget hint("Hint");
    Message show("Show", "BookMessage6_1b");
    show.getVariables().setBool("LeftToRightOrient", false);
    hint.AcceptMessage(show);
    ASSERT_TRUE(hint.frame.IsShown());
    const int width = hint.frame.width;
    EXPECT_GE(width, 250);  // laid out in the game's font
    // The box spans px - 15 to px + width + 177 on her right, px - width - 177 to px + 15
    // on her left.
    const bool onHerRight = hint.frame.getOrientation();
    const int left = onHerRight ? hint.x - 15 : hint.x - width - 177;
    const int right = onHerRight ? hint.x + width + 177 : hint.x + 15;
    EXPECT_FALSE(onHerRight) << headX;
    EXPECT_GE(left, 0) << headX;
    EXPECT_LE(right, 470) << headX << ": the bubble covers the page's title and story line";
  }
  SetFaerie(&faerie);
}

}  // namespace
}  // namespace books_test

namespace books_test {
namespace {

// Every text the book menu's fairy says is in the game's hint messages, with an Ok button.
TEST(BooksSceneContent, EveryTalkOfTheFairyHasItsText) {
  const std::string file = ReadText(GLIMMER_SOURCE_DATA_DIR "/HintMessages.xml");
  std::vector<std::string> keys = {"BookMessage1_1", "BookMessage1_2", "BookMessage1_4",
                                   "BookMessage2_1", "BookMessage2_2", "BookMessage3_1",
                                   "BookMessage4_1", "BookMessage5_1", "BookMessage6_1a",
                                   "BookMessage6_1b", "BookMessage6_2", "BookMessage6_3",
                                   "BookMessage7Earth", "BookMessage7Fire", "BookMessage7Air",
                                   "BookMessage7Water", "BookMessage8", "BookMessage9",
                                   "BookMessage10", "BookMessage11", "BookMessageFinal1",
                                   "BookMessageFinal2", "BooksOpenBook0a", "BooksISpyHint01",
                                   "BooksISpyHint02"};
  for (int i = 1; i <= 3; ++i) {
    keys.push_back("BooksOpenBook" + std::to_string(i));
    keys.push_back("BooksISpyHint" + std::to_string(i));
  }
  for (const std::string& key : keys)
    EXPECT_NE(file.find("<Message id=\"" + key + "\" onlyOkButton=\"true\""), std::string::npos)
        << key;
}

}  // namespace
}  // namespace books_test

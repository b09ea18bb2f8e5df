// The book menu driven by its real states: pointer, focus, locks, tips, the update's
// timeline from a click to the book put back, and the widget's messages.
#include <gtest/gtest.h>

#include "BooksTestSupport.h"
#include "gui/Screen.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/Input.h"
#include "kernel/MessageManager.h"

namespace books_test {
namespace {

constexpr float kStep = 0.01f;

class BooksBehaviour : public BooksHarness {
 protected:
  void SetUp() override {
    BooksHarness::SetUp();
    Core::GetScreen().Reset();
    Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer("BooksLayer"));
    SetFaerie(&faerie);
    gui_test::Recorder::Journal().clear();
    Mouse().x = Mouse().y = 0;
    Mouse().pressed = false;
    Mouse().button = 0;
  }
  void TearDown() override {
    Core::GetControllerManager().DeleteAll();
    SetFaerie(nullptr);
    Core::GetScreen().Reset();
    BooksHarness::TearDown();
  }
  // The first book open on the last level of its first chapters, bookmark 0 shown, no book
  // focused; its bookmarks out as given.
  Books& MakeOpenFirstBook(int bookmarkMode) {
    Books& b = Make();
    b.displayLevel = 19;
    b.bookState = 1;
    b.openBook = 0;
    b.bookmarkMode = bookmarkMode;
    b.selectedBookmark = 0;
    b.focusedBook = -1;
    return b;
  }
  // The pointer in the view (y up).
  static void PointAt(int x, int y) {
    Mouse().x = x;
    Mouse().y = 600 - y;
  }
  // A point inside book i's picture.
  Point InBook(int i) const {
    const BookElement& book = books->books[i];
    return Point(book.position.x + 20, book.position.y + 20);
  }
  // Frames of the controller pass, then the widget's update.
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) {
      RunControllers(kStep);
      books->Update(kStep);
    }
  }
  static void RunControllers(float dt) {
    Core::ControllerManager& controllers = Core::GetControllerManager();
    if (controllers.HasPending()) controllers.FlushPending();
    controllers.Update(dt);
  }
  // Runs frames until the state is reached; answers the seconds it took.
  float RunUntilState(int state, float limit = 5.0f) {
    float t = 0.0f;
    while (books->bookState != state && t < limit) {
      Run(kStep);
      t += kStep;
    }
    return t;
  }
  static bool Journaled(const std::string& entry) {
    const auto& j = gui_test::Recorder::Journal();
    return std::find(j.begin(), j.end(), entry) != j.end();
  }
  RecordingFaerie faerie;
};

TEST_F(BooksBehaviour, PressesOnBooks) {
  Books& b = Make();
  // Blocked: not taken.
  b.blocked = true;
  b.focusedBook = 0;
  EXPECT_FALSE(b.MouseDown(InBook(0)));
  b.blocked = false;
  // A right click is taken and does nothing.
  Mouse().button = 1;
  EXPECT_TRUE(b.MouseDown(InBook(0)));
  EXPECT_FALSE(b.bookMoving);
  Mouse().button = 0;
  // An available book: the page of the player's level when it is this book's.
  b.displayLevel = 7;  // page 1, two layers
  EXPECT_TRUE(b.MouseDown(InBook(0)));
  EXPECT_EQ(1, b.pageInBook);
  EXPECT_EQ(1, b.nextCard);
  EXPECT_EQ(2, b.nextLayers);
  EXPECT_EQ(b.nextCard, b.shownCard);
  EXPECT_TRUE(b.bookMoving);
  EXPECT_TRUE(Journaled("1_LevelStart.Active:"));
  EXPECT_TRUE(Journaled("1_BackToMenu.Active:"));
  // Level 0 with the first menu hint unseen hides the fairy.
  EXPECT_NE(std::find(faerie.calls.begin(), faerie.calls.end(), "Hide(0,0)"), faerie.calls.end());
  // While that fade runs another click does nothing.
  b.books[1].available = true;
  b.focusedBook = 1;
  b.MouseDown(InBook(1));
  EXPECT_EQ(1, b.nextCard);
  // A locked book jiggles.
  Core::GetControllerManager().DeleteAll();
  EXPECT_FALSE(b.bookMoving);
  b.focusedBook = 2;
  b.MouseDown(InBook(2));
  EXPECT_FLOAT_EQ(1.0f, b.books[2].lockJiggle);
  EXPECT_FLOAT_EQ(1.0f, b.books[2].shake);
  // Another book than the level's opens at its first page with every layer.
  b.focusedBook = 1;
  b.MouseDown(InBook(1));
  EXPECT_EQ(0, b.pageInBook);
  EXPECT_EQ(4, b.nextCard);
  EXPECT_EQ(4, b.nextLayers);
}

// On a slow frame the pointer's move and its press arrive together, before an update has
// moved the focus: the press acts on the book under it, not on the one the last frame
// focused.
TEST_F(BooksBehaviour, APressOpensTheBookUnderItWhateverTheLastFrameFocused) {
  Books& b = Make();
  const Point beside(400, 300);  // no book's
  PointAt(InBook(0).x, InBook(0).y);
  Run(0.05f);
  ASSERT_EQ(0, b.focusedBook);
  PointAt(beside.x, beside.y);
  b.MouseMove(beside);
  b.MouseDown(beside);
  EXPECT_FALSE(b.bookMoving);
  EXPECT_EQ(-1, b.focusedBook);

  Run(0.05f);
  PointAt(InBook(0).x, InBook(0).y);
  b.MouseMove(InBook(0));
  b.MouseDown(InBook(0));
  EXPECT_TRUE(b.bookMoving);
}

TEST_F(BooksBehaviour, BookmarkClicksHaveTheirGuards) {
  Books& b = MakeOpenFirstBook(2);
  b.MouseMove(Point(20, 350));  // bookmark 1
  ASSERT_EQ(1, b.hoveredBookmark);
  struct Case {
    const char* what;
    int selected;
    bool turning, lettersPending, queueBusy;
    bool turns;
  } cases[] = {
      {"the shown bookmark", 1, false, false, false, false},
      {"a turn running", 0, true, false, false, false},
      {"letters pending", 0, false, true, false, false},
      {"a differences level while the queue runs", 0, false, false, true, false},
      {"a free bookmark", 0, false, false, false, true},
  };
  for (const Case& c : cases) {
    b.selectedBookmark = c.selected;
    b.turning = c.turning;
    b.lettersPending = c.lettersPending;
    b.queueBusy = c.queueBusy;
    b.pageInBook = 0;
    b.MouseDown(Point(20, 350));
    EXPECT_EQ(c.turns, b.pageInBook == 1) << c.what;
  }
  EXPECT_TRUE(b.turning);
  EXPECT_EQ(1, b.nextCard);
  EXPECT_EQ(-1, b.selectedBookmark);
  Run(1.02f);
  EXPECT_FALSE(b.turning);
  EXPECT_EQ(1, b.selectedBookmark);
  EXPECT_EQ(1, b.shownCard);
}

TEST_F(BooksBehaviour, APressFindsTheBookmarkUnderItWhateverTheLastMoveHovered) {
  Books& b = MakeOpenFirstBook(2);
  // A press beside the bookmarks turns nothing, though the last move hovered one.
  b.MouseMove(Point(20, 350));
  b.MouseDown(Point(300, 350));
  EXPECT_FALSE(b.turning);
  // The bookmarks come out under a pointer resting on bookmark 1: the press finds it.
  b.bookmarkMode = 1;
  b.MouseMove(Point(20, 350));
  ASSERT_EQ(-1, b.hoveredBookmark);
  b.bookmarkMode = 2;
  b.MouseDown(Point(20, 350));
  EXPECT_TRUE(b.turning);
  EXPECT_EQ(1, b.pageInBook);
}

TEST_F(BooksBehaviour, FocusGlowsAndItsTimer) {
  Books& b = Make();
  b.books[1].available = true;
  b.UpdateFocus(InBook(0));
  EXPECT_EQ(0, b.focusedBook);
  // The first focus after construction glows at once.
  EXPECT_TRUE(b.bookGlow[0].IsAlive());
  // Straight onto another available book: the first glow stays.
  b.UpdateFocus(InBook(1));
  EXPECT_EQ(1, b.focusedBook);
  EXPECT_TRUE(b.bookGlow[0].IsAlive());
  // Off every book: glows finished, their timers back to 0.
  b.UpdateFocus(Point(400, 300));
  EXPECT_EQ(-1, b.focusedBook);
  EXPECT_FALSE(b.bookGlow[0].IsAlive() || b.bookGlow[1].IsAlive());
  EXPECT_FLOAT_EQ(0.0f, b.books[0].glowTimer);
  // Back on book 0 within a second: no glow; after more than a second: a glow.
  PointAt(400, 300);
  Run(0.5f);
  b.UpdateFocus(InBook(0));
  EXPECT_FALSE(b.bookGlow[0].IsAlive());
  b.UpdateFocus(Point(400, 300));
  Run(1.1f);
  b.UpdateFocus(InBook(0));
  EXPECT_TRUE(b.bookGlow[0].IsAlive());
}

TEST_F(BooksBehaviour, ALockBreaksIntoTenPiecesAndFreezesTheFocus) {
  Books& b = Make();
  b.BreakLock(0, Books::LockBreak::IfLocked);  // book 0 is available: nothing
  EXPECT_TRUE(b.pieces.empty());
  b.BreakLock(2, Books::LockBreak::AndFocus);
  EXPECT_TRUE(b.books[2].available);
  EXPECT_TRUE(b.books[2].unlocking);
  ASSERT_EQ(10u, b.pieces.size());
  const Point lock = b.lockPositions[2];
  const int offsets[4][2] = {{10, 15}, {10, -17}, {-15, -20}, {-15, 10}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(IconButton::RegionOf(i), b.pieces[i].region) << i;
    EXPECT_FLOAT_EQ(float(lock.x + offsets[i][0]), b.pieces[i].x) << i;
    EXPECT_FLOAT_EQ(offsets[i][0] * 14.0f, b.pieces[i].vx) << i;
    EXPECT_TRUE(b.pieces[i].effect.IsAlive()) << i;
  }
  for (int i = 4; i < 8; ++i) {
    EXPECT_LE(std::abs(b.pieces[i].x - lock.x), 15.0f) << i;
    EXPECT_FALSE(b.pieces[i].effect.IsAlive()) << i;
  }
  EXPECT_EQ(b.claspDown.get(), b.pieces[8].picture);
  EXPECT_FLOAT_EQ(-30.0f, b.pieces[8].vx);
  EXPECT_EQ(b.claspUp.get(), b.pieces[9].picture);
  EXPECT_FLOAT_EQ(30.0f, b.pieces[9].vx);
  EXPECT_EQ(2, b.focusedBook);
  EXPECT_TRUE(b.bookGlow[2].IsAlive());
  b.UpdateFocus(Point(400, 300));
  EXPECT_EQ(2, b.focusedBook);  // frozen

  // One physics step, then the pieces fade out and go.
  const LockPiece before = b.pieces[0];
  b.UpdatePieces(0.1f);
  EXPECT_FLOAT_EQ(before.x + before.vx * 0.1f, b.pieces[0].x);
  EXPECT_FLOAT_EQ(before.vy + before.acceleration * 0.1f, b.pieces[0].vy);
  for (int i = 0; i < 200 && !b.pieces.empty(); ++i) b.UpdatePieces(0.01f);
  EXPECT_TRUE(b.pieces.empty());
}

TEST_F(BooksBehaviour, FromAClickToTheBookPutBack) {
  Books& b = Make();
  GetGameInfo().AddShowedHint("BooksFaerieSit6");  // the first opening's talk was told
  std::vector<int> continueActive;
  auto* cont = static_cast<gui_test::Recorder*>(
      Core::GetGUIManager().getLayer("BooksLayer")->getWidget("z_Continue"));
  cont->onMessage = [&](const Message& m) {
    if (m.is("Active")) continueActive.push_back(m.getIntegerParam());
  };
  PointAt(InBook(0).x, InBook(0).y);
  Run(0.05f);
  ASSERT_EQ(0, b.focusedBook);
  b.MouseDown(InBook(0));
  EXPECT_NEAR(0.25f, RunUntilState(2), 0.02f);
  EXPECT_FALSE(b.bookMoving);
  EXPECT_FLOAT_EQ(0.0f, b.books[0].fade);
  EXPECT_FALSE(b.bookGlow[0].IsAlive());
  EXPECT_NEAR(1.0f, RunUntilState(4), 0.02f);
  EXPECT_NEAR(0.5f, RunUntilState(1), 0.02f);
  EXPECT_EQ(std::vector<int>{1}, continueActive);
  Run(0.55f);
  EXPECT_EQ(2, b.bookmarkMode);
  b.AcceptMessage(Message("CloseBook"));
  EXPECT_EQ(1, b.bookmarkMode);
  RunUntilState(5);  // highlights fade, then the bookmarks swing out
  EXPECT_EQ(3, b.bookmarkMode);
  EXPECT_NEAR(0.5f, RunUntilState(3), 0.02f);
  gui_test::Recorder::Journal().clear();
  EXPECT_NEAR(1.0f, RunUntilState(0), 0.02f);
  EXPECT_EQ(-1, b.openBook);
  EXPECT_EQ((std::vector<int>{1, 0}), continueActive);
  EXPECT_TRUE(Journaled("1_LevelStart.Active:"));
  EXPECT_TRUE(b.bookMoving);  // the closing fade
  Run(0.3f);
  EXPECT_FLOAT_EQ(1.0f, b.books[0].fade);
  // The pointer rested on the book: it is the focused one, so no drop.
  EXPECT_EQ(0, b.focusedBook);
}

TEST_F(BooksBehaviour, Messages) {
  Books& b = Make();
  // "UnblockAndEnableMenuButton" keeps the widget blocked; "Unblock" frees it.
  b.AcceptMessage(Message("UnblockAndEnableMenuButton"));
  EXPECT_TRUE(b.blocked);
  b.AcceptMessage(Message("Unblock"));
  EXPECT_FALSE(b.blocked);
  // "CloseBook" outside the open state does nothing.
  b.AcceptMessage(Message("CloseBook"));
  EXPECT_EQ(3, b.bookmarkMode);
  b.AcceptMessage(Message("Book3DScale", 128));
  EXPECT_FLOAT_EQ(0.5f, b.appearScale);
  // Presentation steps: each lock once; above 3 acts as 3; a repeat does nothing.
  for (int step : {0, 1, 2, 3, 4, 5, 3}) b.AcceptMessage(Message("PresentationUpdate", step));
  for (const BookElement& book : b.books) EXPECT_TRUE(book.available);
  EXPECT_EQ(40u, b.pieces.size());
  EXPECT_EQ(3, b.lastPresentationStep);
  // Escape posts the back button's press.
  Core::GetMessageManager().ClearAll();
  b.AcceptMessage(Message("KeyPress", "27"));
  b.AcceptMessage(Message("KeyPress", "13"));
  ASSERT_EQ(1u, Core::GetMessageManager().Immediate().size());
  EXPECT_TRUE(Core::GetMessageManager().Immediate().front().is("1_BackToMenu", "press"));
  // A chapter that does not exist is ignored.
  b.AcceptMessage(Message("IconPress", 17));
  EXPECT_FALSE(b.bookMoving);
  b.AcceptMessage(Message("IconPress", 6));
  EXPECT_TRUE(b.bookMoving);
  EXPECT_EQ(6, b.nextCard);
  EXPECT_EQ(2, b.pageInBook);
}

TEST_F(BooksBehaviour, TheViewFollowsTheLevel) {
  Books& b = Make();
  struct Case {
    int level;
    int activeIcons;
  } cases[] = {{0, 0}, {4, 1}, {5, 1}, {9, 2}, {25, 5}};
  for (const Case& c : cases) {
    GetGameInfo().setLevel(c.level);
    b.AcceptMessage(Message("UpdateView"));
    int active = 0;
    for (const IconButton& icon : b.icons) active += icon.active;
    EXPECT_EQ(c.activeIcons, active) << c.level;
    EXPECT_EQ(c.level, b.displayLevel);
  }
  // Availability comes from the completed hidden-object levels, not while the queue runs.
  GetGameInfo().CompleteISpyLevel();
  b.queueBusy = true;
  b.AcceptMessage(Message("UpdateView"));
  EXPECT_FALSE(b.books[1].available);
  b.queueBusy = false;
  GetGameInfo().CompleteISpyLevel();
  b.AcceptMessage(Message("UpdateView"));
  EXPECT_TRUE(b.books[1].available);
  EXPECT_FALSE(b.books[2].available);
  // Entry from the title screen puts the menu back.
  b.bookState = 1;
  b.openBook = 1;
  b.AcceptMessage(Message("InitViewFromMainMenu"));
  EXPECT_EQ(0, b.bookState);
  EXPECT_EQ(-1, b.openBook);
  EXPECT_EQ(2, b.reachedBooks);
}

// The presentation breaks every lock, freezes the focus on the last book and opens the third;
// once it is over (the title screen's fly-in draws the menu, the menu is entered), the menu is
// the player's again: the first book takes the focus under the pointer and opens on a click.
TEST_F(BooksBehaviour, AfterThePresentationTheMenuIsThePlayersAgain) {
  GetGameInfo().setLevel(33);
  GetGameInfo().ActivePlayer()->variables.setInt(PlayerVar::kCompleteISpyLevels, 2);
  Books& b = Make();
  b.AcceptMessage(Message("Init"));
  b.AcceptMessage(Message("InitViewFromMainMenu"));
  Core::GetGUIManager().LoadLayers(LayerFile("tour.xml", R"(<Layer name="Presentation"/><Layer name="MainMenu"/>)"));
  auto showOn = [](const char* layer) {
    Core::GetScreen().Reset();
    Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer(layer));
  };

  showOn("Presentation");
  for (int step = 0; step <= 5; ++step) {
    b.AcceptMessage(Message("PresentationUpdate", step));
    b.Update(0.1f);
    b.AcceptMessage(Message("DrawPresentation"));
  }
  EXPECT_FALSE(b.focusTracking);
  b.AcceptMessage(Message("StartCardsPresentation"));
  for (int step = 0; step <= 5; ++step) {
    b.AcceptMessage(Message("Book3DScale", 300 + step));
    b.AcceptMessage(Message("CardsPresentationUpdate", step));
    b.Update(0.1f);
  }
  b.Draw();  // the differences step draws the menu behind its card
  EXPECT_EQ(1, b.bookState);
  EXPECT_TRUE(b.books[3].available);

  // The title screen's fly-in draws the menu: already the player's.
  showOn("MainMenu");
  b.AcceptMessage(Message("Draw"));
  EXPECT_EQ(0, b.bookState);
  EXPECT_EQ(-1, b.openBook);
  EXPECT_FLOAT_EQ(1.0f, b.appearScale);
  EXPECT_TRUE(b.pieces.empty());
  for (int i = 0; i < kBookCount; ++i) {
    EXPECT_EQ(i < 2, b.books[i].available) << i;
    EXPECT_FLOAT_EQ(1.0f, b.books[i].fade) << i;
    EXPECT_FALSE(b.bookGlow[i].IsAlive()) << i;
  }

  showOn("BooksLayer");
  b.AcceptMessage(Message("Init"));
  b.AcceptMessage(Message("InitViewFromMainMenu"));
  PointAt(InBook(0).x, InBook(0).y);
  Run(0.1f);
  EXPECT_EQ(0, b.focusedBook);
  EXPECT_EQ(2, b.tipKind);  // "OpenedBookTip1", not the last book's locked tip
  b.MouseDown(InBook(0));
  EXPECT_TRUE(b.bookMoving);
  RunUntilState(2);
  EXPECT_EQ(0, b.openBook);
}

TEST_F(BooksBehaviour, FairyHintsOfTheMenu) {
  Books& b = Make();
  struct Case {
    int n, level;
    bool due;
  } cases[] = {{0, 1, true},   {0, 2, false},  {3, 6, true},   {3, 5, false},
               {5, 10, true},  {5, 9, false},  {6, 0, true},   {9, 0, false},
               {9, 80, false}, {10, 80, true}, {13, 50, true}, {20, 33, true}};
  for (const Case& c : cases) {
    GetGameInfo().setLevel(c.level);
    EXPECT_EQ(c.due, b.NeedFaerieSitHint(c.n)) << c.n << " at " << c.level;
  }
  GetGameInfo().AddShowedHint("BooksFaerieSit20");
  EXPECT_FALSE(b.NeedFaerieSitHint(20));
}

TEST_F(BooksBehaviour, ATipOpensAfterThreeQuartersOfASecond) {
  Books& b = Make();
  PointAt(InBook(0).x, InBook(0).y);
  Run(0.7f);
  EXPECT_EQ(2, b.tipKind);
  EXPECT_EQ(0, b.tipArgument);
  EXPECT_FALSE(b.tipFrame.IsShown());
  Run(0.1f);
  EXPECT_TRUE(b.tipFrame.IsShown());
  // A held button closes it.
  Mouse().pressed = true;
  Run(0.05f);
  EXPECT_FALSE(b.tipArmed);
  Mouse().pressed = false;
  // A hint box open closes it too.
  Run(1.0f);
  EXPECT_TRUE(b.tipArmed);
  GetGameInfo().HintState().hintOnScreen = true;
  Run(0.05f);
  EXPECT_FALSE(b.tipArmed);
  GetGameInfo().HintState().hintOnScreen = false;
}

TEST_F(BooksBehaviour, NothingReachesADestroyedWidget) {
  Books& b = Make();
  b.BreakLock(1, Books::LockBreak::IfLocked);
  b.StartBookFade(0, true);
  books.reset();
  for (int i = 0; i < 50; ++i) RunControllers(0.01f);
  EXPECT_TRUE(Core::GetControllerManager().Running().empty());
}

}  // namespace
}  // namespace books_test

// The book menu played through the real program's window: a returning player flies in from
// the title screen, rests on a book and reads its tip, opens it, turns a page, closes it,
// watches the key of the second book's won hidden-object level fly to its lock (the menu
// takes no press meanwhile) and goes back; the scenes the menu plays after a level: the
// first key carried to its lock, and the page written after a won match-3 level; and the
// fairy's tour of a new player's first open book, whose bubbles close on their "Ok" and on
// Enter. After each talk of hers that held the menu, the book put back opens again on a
// click; so does the book in the menu entered again after her tour was left halfway with
// Escape. Test key scripts (tests/app/BookMenuKeyMap.xml, the game folder's KeyMap.xml here)
// stand in for the won levels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Files.h"
// Last: Xlib's macros would clash with gtest's names.
#include "support/GameRun.h"

namespace {

using real_program::GameRun;
using real_program::PlayerSpec;
using real_program::Shell;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Points of the window, from its top-left corner.
constexpr int kBook0X = 195, kBook0Y = 150;        // the earth book on the menu
constexpr int kContinueX = 698, kContinueY = 517;  // "z_Continue" in the open book's pocket
constexpr int kBookmark0X = 26, kBookmark0Y = 135;  // the open book's first bookmark
constexpr int kBesideX = 400, kBesideY = 40;       // nothing of the menu's; closes a bubble
constexpr const char* kBubbleOk = "textures/gui/OkNormal.png";  // a bubble's "Ok"

// A returning player at the level, with the hidden-object levels won, the tips of the fairy
// on or off and the first book's tutorial (story 6) told or not; the test key scripts.
class BookMenu : public GameRun {
 public:
  BookMenu(int level, int completed, bool hints, bool told = true) {
    PlayerSpec player;
    player.level = level;
    player.completedHiddenObjectLevels = completed;
    player.hints = hints;
    if (told) player.shownHints = {"BooksFaerieSit6"};
    Seed({player});
    Write("KeyMap.xml", real_program::ReadText(GLIMMER_SOURCE_DATA_DIR "/../tests/app/BookMenuKeyMap.xml"));
  }
  // From the start to the book menu, flown in from the title screen.
  void Enter() {
    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    ASSERT_NO_FATAL_FAILURE(TitleToBooks());
  }
  int Shot(const std::string& name) { return Colours(name); }
  bool Logged(const std::string& text, seconds limit) { return game.WaitForLog(text, limit, [] {}); }
  bool ClickUntilLogged(int x, int y, const std::string& text, seconds limit = seconds(20)) {
    return GameRun::ClickUntilLogged({x, y}, text, limit);
  }
  // Enter, again every few seconds, until the log has the text.
  bool EnterUntilLogged(const std::string& text, seconds limit = seconds(20)) {
    return game.WaitForLog(text, limit, real_program::Every(milliseconds(2500), [&] { Key("Return"); }));
  }
  // Presses every few seconds until the book menu has a book out (open) or none (back);
  // beside first, when given, for a bubble of the fairy's still standing over the menu.
  bool ClickUntilBook(bool open, int x, int y, bool besideFirst = false) {
    return game.WaitUntil([&] { return BookOpen() == open; }, seconds(30),
                          real_program::Every(milliseconds(2500), [&] {
                            if (besideFirst) real_program::Click(window, kBesideX, kBesideY);
                            real_program::Click(window, x, y);
                          }));
  }
  // Presses on the "Ok" of the bubble that opened with the line until the log has the text:
  // only that button closes it (a press inside a bubble beside its buttons does nothing).
  void OkUntilLogged(const std::string& opened, const std::string& text) {
    ASSERT_TRUE(Logged(opened, seconds(30))) << game.Output();
    const auto ok = WaitForPicture(kBubbleOk, seconds(10));
    ASSERT_TRUE(ok) << "no Ok on the bubble";
    EXPECT_TRUE(GameRun::ClickUntilLogged(*ok, text)) << "its Ok does not close the bubble\n" << game.Output();
  }
  // A new player's first opening of the earth book, in the session that earns its key: the
  // fairy carries the key to the lock and asks for a click on the book, which opens on her
  // tour of the open page. Her first bubbles close with Enter, up to the one whose "Ok" lies
  // over the menu's back button.
  void OpenTheFirstBookOnItsTour() {
    ASSERT_NO_FATAL_FAILURE(Enter());
    Key("K");
    ASSERT_TRUE(Logged("Books: the lock of book 0 breaks", seconds(40))) << game.Output();
    // Her words close with a click beside them; then the book opens on a click.
    ASSERT_TRUE(ClickUntilLogged(kBook0X, kBook0Y, "Books: the fairy tells story 6", seconds(40)))
        << game.Output();
    ASSERT_TRUE(EnterUntilLogged("Hint: BookMessage6_1b opens")) << game.Output();
    ASSERT_TRUE(EnterUntilLogged("Hint: BookMessage6_2 opens")) << game.Output();
  }
  void QuitCleanly() {
    ASSERT_NO_FATAL_FAILURE(ExitFromTitle());
    ExpectCleanLog();
  }
};

TEST(BookMenu, OpensABookTurnsAPageClosesItAndGoesBack) {
  GLIMMER_REQUIRE_WINDOW();
  BookMenu menu(5, 2, false);
  ASSERT_NO_FATAL_FAILURE(menu.Enter());
  // The start button shows in the centre ring, through the menu's window over it (which
  // covers its rim).
  const auto shown = menu.WaitForPicture("textures/Books/BooksPlayNormal.png", seconds(30), 6);
  ASSERT_TRUE(shown) << "no start button on the book menu";
  EXPECT_TRUE(shown->x == real_program::at::kBooksPlay.x && shown->y == real_program::at::kBooksPlay.y)
      << shown->x << "," << shown->y;
  // Resting on the earth book opens its tip.
  Shell("xdotool mousemove --window " + menu.window + " " + std::to_string(kBook0X) + " " +
        std::to_string(kBook0Y));
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_GT(menu.Shot("book-tip"), 50);
  ASSERT_TRUE(menu.ClickUntilLogged(kBook0X, kBook0Y, "Books: book 0 opens")) << menu.game.Output();
  std::this_thread::sleep_for(milliseconds(2500));
  EXPECT_GT(menu.Shot("open-page"), 50) << "the open page looks blank";
  // The book opened on the level's chapter (the second); the first bookmark turns back to
  // the first chapter, and the continue button closes the book.
  Shell("xdotool mousemove --window " + menu.window + " " + std::to_string(kBookmark0X) + " " +
        std::to_string(kBookmark0Y));
  std::this_thread::sleep_for(milliseconds(300));
  ASSERT_TRUE(menu.ClickUntilLogged(kBookmark0X, kBookmark0Y, "Books: the page turns to chapter 0"))
      << menu.game.Output();
  std::this_thread::sleep_for(milliseconds(1200));
  EXPECT_GT(menu.Shot("turned-page"), 50);
  ASSERT_TRUE(menu.ClickUntilLogged(kContinueX, kContinueY, "Books: book 0 is back", seconds(40)))
      << menu.game.Output();
  EXPECT_GT(menu.Shot("book-back"), 50);
  // The fire book's hidden-object level was won: while the fairy carries its key, the start
  // button takes no press.
  menu.Key("K");
  ASSERT_TRUE(menu.Logged("Books: the key of book 1 flies", seconds(20))) << menu.game.Output();
  ASSERT_TRUE(menu.game.WaitForLog("Books: the lock of book 1 breaks", seconds(20),
                                   real_program::Every(milliseconds(400), [&] {
                                     menu.Click(real_program::at::kBooksPlay);
                                   })))
      << menu.game.Output();
  EXPECT_EQ(0, menu.game.Occurrences("Books: start the next match-3 level")) << menu.game.Output();
  // Her words close with a click beside them; Escape goes back to the title screen.
  ASSERT_TRUE(menu.game.WaitForOutput("MainMenu ready", 2, seconds(30),
                                      real_program::Every(milliseconds(3000), [&] {
                                        menu.Click(real_program::at::kBooksBeside);
                                        menu.Key("Escape");
                                      })))
      << menu.game.Output();
  ASSERT_NO_FATAL_FAILURE(menu.QuitCleanly());
}

TEST(BookMenu, TheKeyOpensTheFirstBookAndTheFairyWritesTheFirstPage) {
  GLIMMER_REQUIRE_WINDOW();
  BookMenu menu(0, 1, true);
  ASSERT_NO_FATAL_FAILURE(menu.Enter());

  // The earth book's hidden-object level was won: the key flies to its lock, which bursts.
  menu.Key("K");
  ASSERT_TRUE(menu.Logged("Books: the key of book 0 flies", seconds(20))) << menu.game.Output();
  std::this_thread::sleep_for(milliseconds(1200));
  EXPECT_GT(menu.Shot("key-flight"), 50);
  ASSERT_TRUE(menu.Logged("Books: the lock of book 0 breaks", seconds(20)));
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_GT(menu.Shot("lock-bursts"), 50);
  // Her words close with a click beside them; then the book opens on a click.
  ASSERT_TRUE(menu.ClickUntilLogged(kBook0X, kBook0Y, "Books: book 0 opens", seconds(40)));
  std::this_thread::sleep_for(milliseconds(2000));
  EXPECT_GT(menu.Shot("first-book-open"), 50);
  ASSERT_TRUE(menu.ClickUntilLogged(kContinueX, kContinueY, "Books: book 0 is back"))
      << menu.game.Output();

  // The first match-3 level was won: the fairy writes, the layer fades in, the letters fly.
  menu.Key("F");
  ASSERT_TRUE(menu.Logged("Books: the scene of level 0 begins", seconds(20))) << menu.game.Output();
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_GT(menu.Shot("fairy-writes"), 50);
  // Her bubble ("BookMessage9") and then the tutorial's close with clicks beside them.
  ASSERT_TRUE(menu.ClickUntilLogged(kBesideX, kBesideY, "Books: the story letters rest",
                                    seconds(40)))
      << menu.game.Output();
  EXPECT_GT(menu.Shot("letters-rest"), 50);
  ASSERT_TRUE(menu.ClickUntilLogged(kBesideX, kBesideY, "Books: the fairy tells story 0",
                                    seconds(20)));
  // Her first words close with Enter; the next bubble's "Ok" lies over the menu's back button
  // (switched off while the book is open) and closes it.
  ASSERT_TRUE(menu.EnterUntilLogged("Hint: BookMessage1_2 opens")) << menu.game.Output();
  ASSERT_NO_FATAL_FAILURE(menu.OkUntilLogged("Hint: BookMessage1_2 opens", "Hint: BookMessage1_4 opens"));
  // The tutorial lights the continue button; closing the book lights the progress mark.
  ASSERT_TRUE(menu.game.WaitForLog("Books: the scene is over", seconds(60),
                                   real_program::Every(milliseconds(2500), [&] {
                                     real_program::Click(menu.window, kBesideX, kBesideY);
                                     real_program::Click(menu.window, kContinueX, kContinueY);
                                   })))
      << menu.game.Output();
  EXPECT_GT(menu.Shot("progress-mark"), 50);
  // Her talk held the menu while she pointed around the book. Her last words may still
  // stand; once they are closed the book opens again on a click, and its continue button
  // closes it.
  ASSERT_TRUE(menu.ClickUntilBook(true, kBook0X, kBook0Y, true)) << "the book does not open again\n"
                                                                 << menu.game.LogText();
  ASSERT_TRUE(menu.ClickUntilBook(false, kContinueX, kContinueY)) << menu.game.LogText();
  // Escape goes back to the title screen.
  ASSERT_TRUE(menu.game.WaitForOutput("MainMenu ready", 2, seconds(20),
                                      real_program::Every(milliseconds(3000), [&] {
                                        real_program::Click(menu.window, kBesideX, kBesideY);
                                        menu.Key("Escape");
                                      })))
      << menu.game.Output();
  ASSERT_NO_FATAL_FAILURE(menu.QuitCleanly());
}

// The tour of a new player's first open book: her bubbles close with Enter, and the one
// whose "Ok" lies over the menu's back button (switched off while the book is open) closes on
// that "Ok". Her tour held the menu while she pointed around the page: put back, the book
// opens again on a click.
TEST(BookMenu, TheFirstOpeningsTourClosesOnEnterAndOnItsOk) {
  GLIMMER_REQUIRE_WINDOW();
  BookMenu menu(0, 1, true, false);
  ASSERT_NO_FATAL_FAILURE(menu.OpenTheFirstBookOnItsTour());
  ASSERT_NO_FATAL_FAILURE(menu.OkUntilLogged("Hint: BookMessage6_2 opens", "Hint: BookMessage6_3 opens"));
  EXPECT_GT(menu.Shot("tour-last-words"), 50);
  // Her last words close with Enter, and the continue button closes the book.
  ASSERT_TRUE(menu.game.WaitForLog("Books: book 0 is back", seconds(30),
                                   real_program::Every(milliseconds(2500), [&] {
                                     menu.Key("Return");
                                     real_program::Click(menu.window, kContinueX, kContinueY);
                                   })))
      << menu.game.Output();
  // The book opens again on a click and closes again; Escape goes back to the title screen.
  ASSERT_TRUE(menu.ClickUntilBook(true, kBook0X, kBook0Y)) << "the book does not open again\n"
                                                           << menu.game.LogText();
  ASSERT_TRUE(menu.ClickUntilBook(false, kContinueX, kContinueY)) << menu.game.LogText();
  ASSERT_TRUE(menu.game.WaitForOutput("MainMenu ready", 2, seconds(20),
                                      real_program::Every(milliseconds(3000), [&] { menu.Key("Escape"); })))
      << menu.game.Output();
  ASSERT_NO_FATAL_FAILURE(menu.QuitCleanly());
}

// The same tour left halfway: Escape while she flies round the open page between two
// bubbles, holding the menu, goes back to the title screen with her tour untold. "Start a
// game" leads back into the book menu, where the earth book opens on a click.
TEST(BookMenu, TheFirstOpeningsTourLeftHalfwayWithEscapeHoldsTheMenuNoMore) {
  GLIMMER_REQUIRE_WINDOW();
  using real_program::kPatience;
  BookMenu menu(0, 1, true, false);
  ASSERT_NO_FATAL_FAILURE(menu.OpenTheFirstBookOnItsTour());
  // Enter closes her bubble, which takes no Escape; the first Escape after it comes while she
  // flies for seconds before her last bubble.
  ASSERT_TRUE(menu.game.WaitForOutput("Books: back to the title screen", kPatience, [&] {
    menu.Key("Return");
    menu.Key("Escape");
  })) << menu.game.Output();
  ASSERT_EQ(0, menu.game.LogOccurrences("Hint: BookMessage6_3 opens")) << "her tour was told to its end";
  ASSERT_TRUE(menu.game.WaitForOutput("MainMenu ready", 2, kPatience, [] {})) << menu.game.Output();
  // The book menu is the saved place: nothing to offer, straight in.
  ASSERT_TRUE(menu.game.TitleToBooks(menu.window, kPatience)) << menu.game.Output();
  EXPECT_EQ(1, menu.game.Occurrences("MainMenu: the saved place is the book menu; nothing to offer"));
  // Her tour left the book open and never put back: the opening to wait for is the next one.
  const int opened = menu.game.LogOccurrences("Books: book 0 opens") + 1;
  ASSERT_TRUE(menu.game.WaitUntil([&] { return menu.game.LogOccurrences("Books: book 0 opens") >= opened; },
                                  kPatience, real_program::Every(milliseconds(2500), [&] {
                                    real_program::Click(menu.window, kBook0X, kBook0Y);
                                  })))
      << "the book does not open\n" << menu.game.LogText();
  ASSERT_TRUE(menu.game.WaitForOutput("MainMenu ready", 3, kPatience,
                                      real_program::Every(milliseconds(3000), [&] { menu.Key("Escape"); })))
      << menu.game.Output();
  ASSERT_NO_FATAL_FAILURE(menu.QuitCleanly());
}

}  // namespace

// A returning player's road through the title screen, played by real input on the real
// program's window: click-to-start leads straight to the title screen with the player
// welcomed back and the emblem in place; "Start a game" flies into the book menu, whose back
// button returns; the next start, with the book menu as the saved place, has nothing to offer
// and flies in again; "Exit" quits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// Last: Xlib's macros would clash with gtest's names.
#include "support/GameRun.h"

namespace {

using real_program::GameRun;
using real_program::kPatience;
using std::chrono::seconds;
namespace at = real_program::at;

// The book menu's back button until the book menu takes it, never after (a press that came
// late would land on the title screen), then the title screen ready for input.
bool BooksBackToTitle(GameRun& run) {
  real_program::Game& game = run.game;
  const int ready = game.Occurrences("MainMenu ready") + 1;
  return game.ClickInBooksUntil(run.window, at::kBooksBack, "Books: back to the title screen", kPatience) &&
         game.WaitForOutput("MainMenu ready", ready, kPatience, [] {});
}

TEST(TitleScreen, FliesIntoTheBookMenuAgainAtTheNextStartWithNothingToOffer) {
  GLIMMER_REQUIRE_WINDOW();
  GameRun run;
  real_program::Game& game = run.game;
  run.Seed({real_program::PlayerSpec{}});
  ASSERT_NO_FATAL_FAILURE(run.StartToTitle());
  EXPECT_NE(game.Output().find("MainMenu shown: WelcomeBackPlayer Tester"), std::string::npos)
      << game.Output();
  // The emblem's gold star stands in the portal at the scene's centre.
  const std::vector<unsigned long> star = real_program::GrabWindow(run.window, 398, 247, 4, 4);
  ASSERT_FALSE(star.empty());
  for (unsigned long pixel : star) EXPECT_GT((pixel >> 16) & 0xFF, 150u) << std::hex << pixel;

  ASSERT_NO_FATAL_FAILURE(run.TitleToBooks());
  EXPECT_NE(game.Output().find("MainMenu: flies into the book menu"), std::string::npos);
  ASSERT_TRUE(BooksBackToTitle(run)) << game.Output();

  // The player's place is the book menu now, which holds no saved game: the next start
  // flies in again without asking.
  ASSERT_TRUE(game.ClickUntil(run.window, at::kTitleStart.x, at::kTitleStart.y,
                              "MainMenu: the saved place is the book menu; nothing to offer", kPatience))
      << game.Output();
  ASSERT_TRUE(game.WaitForOutput("Books: entered from the title screen", 2, kPatience, [] {})) << game.Output();
  EXPECT_EQ(game.Output().find("MainMenu: offers the saved game"), std::string::npos) << game.Output();
  EXPECT_EQ(2, game.Occurrences("MainMenu: flies into the book menu")) << game.Output();
  ASSERT_TRUE(BooksBackToTitle(run)) << game.Output();
  ASSERT_NO_FATAL_FAILURE(run.ExitFromTitle());
  run.ExpectCleanLog();
}

}  // namespace

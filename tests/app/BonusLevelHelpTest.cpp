// A new player's first differences level teaches in two steps, through the real window: the
// book menu starts card 0, the fairy's first bubble tells what to look for, its "Ok" sends her
// to the cards with the second bubble (the Hint ball), whose "Ok" ends the help; the player
// keeps that the help is over.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

// Last: Xlib's macros would clash with gtest's names.
#include "support/GameRun.h"

namespace {

using real_program::GameRun;
using real_program::PlayerSpec;
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(BonusLevelHelp, TheFairyShowsTheCardsAndTheHintBallInTwoSteps) {
  GLIMMER_REQUIRE_WINDOW();
  GameRun run;
  real_program::Game& game = run.game;
  // At level 4, the first chapter's differences level; the book menu's stories heard.
  PlayerSpec player;
  player.level = 4;
  for (int story = 0; story < 16; ++story) player.shownHints.push_back("BooksFaerieSit" + std::to_string(story));
  run.Seed({player});
  ASSERT_NO_FATAL_FAILURE(run.StartToTitle());
  ASSERT_NO_FATAL_FAILURE(run.TitleToBooks());
  ASSERT_NO_FATAL_FAILURE(run.BooksToLevel("Books: start the bonus level 0", "Books: start the bonus level 0"));

  // Each step's bubble closes on its "Ok"; the first one's leads to the second.
  const char* const ok = "textures/gui/OkNormal.png";
  ASSERT_TRUE(game.WaitForLog("Hint: BonusLevelHint1 opens", seconds(40), [] {})) << game.Output();
  auto first = run.WaitForPicture(ok, seconds(10));
  ASSERT_TRUE(first) << "no Ok on the first bubble";
  EXPECT_GT(run.Colours("help-first"), 50);
  ASSERT_TRUE(run.ClickUntilLogged(*first, "Hint: BonusLevelHint2 opens")) << game.Output();
  auto second = run.WaitForPicture(ok, seconds(10));
  ASSERT_TRUE(second) << "no Ok on the second bubble";
  EXPECT_GT(run.Colours("help-second"), 50);
  ASSERT_TRUE(game.WaitUntil([&] { return !run.FindPicture(ok); }, seconds(20),
                             real_program::Every(milliseconds(2500), [&] { run.Click(*second); })))
      << "the second bubble stays";

  // Left through the in-game menu: the title screen's cross-fade keeps the help as done.
  ASSERT_NO_FATAL_FAILURE(run.OpenInGameMenu("BonusLevel: menu opened"));
  ASSERT_NO_FATAL_FAILURE(run.LeaveToTitle("BonusLevel: left the level"));
  EXPECT_EQ(0, real_program::PlayerInt(run.GameInfoText(), "BonusLevelHelp")) << run.GameInfoText();
  run.ExpectCleanLog();
}

}  // namespace

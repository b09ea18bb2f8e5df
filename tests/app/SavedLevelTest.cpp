// A match-3 level left in the middle and continued after the program was started again,
// through the real program's window with real input events: the first chains, the in-game
// menu's "Leave" (which writes the saved game), "Exit"; the next start's title screen offers
// the saved game, "Continue" brings the level back with its cells and points.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with gtest's names.
#include "support/GameRun.h"

namespace {

using real_program::GameRun;
using real_program::PlayerSpec;
using real_program::SavedLevel;
using real_program::TestLevel;
namespace at = real_program::at;

using std::chrono::milliseconds;
using std::chrono::seconds;

// A row of three cells under three layers of earth between the energy source (column 0) and
// a receiver of 3 x 3 cells (columns 4 to 6): a chain or two over them scores without
// opening the way, so the level is still running when it is left.
TestLevel SavedTestLevel(const std::string& name) {
  return {name, {"........", "0333000.", "e333000.", "0333000."}, 4, 0, 300};
}

// The middle row's three earth cells as the window shows them: the red chips of the level's
// one kind fill columns 0 to 3 and rows 0 to 2 wherever the view came to rest. Empty while
// no chip shows.
std::vector<std::pair<int, int>> ChainOnScreen(const real_program::ScreenBox& box) {
  if (box.right < 0) return {};
  const float cell = float(box.right - box.left + 1) / 4.0f;
  const int middle = (box.top + box.bottom) / 2;
  std::vector<std::pair<int, int>> chain;
  for (int column = 1; column <= 3; ++column) chain.emplace_back(box.left + int(cell * (column + 0.5f)), middle);
  return chain;
}

TEST(SavedLevel, ALevelLeftInTheMiddleContinuesAfterTheNextStart) {
  GLIMMER_REQUIRE_WINDOW();
  GameRun run;
  real_program::Game& game = run.game;
  run.Write("level.xml",
            real_program::LevelsXml({SavedTestLevel("il1"), SavedTestLevel("il2"), SavedTestLevel("il3")}));
  PlayerSpec player;
  player.level = 1;
  run.Seed({player});

  // The first start: through the book menu into level 1, two chains over the earth. A drag
  // made while the opening view still moves (slowly at first, so it can look at rest) is not
  // taken: the first chain is made again until the level says play has started.
  ASSERT_NO_FATAL_FAILURE(run.EnterLevel("Game: level 1 starts"));
  bool started = false;
  for (int chain = 0; chain < 2; ++chain) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      const std::vector<std::pair<int, int>> cells = ChainOnScreen(run.WaitForRestingChips(seconds(20)));
      ASSERT_EQ(3u, cells.size()) << "no chips in sight";
      real_program::Drag(run.window, cells);
      if (started) break;
      started = game.WaitForLog(": play started", seconds(3), [] {});
      if (started) break;
    }
    ASSERT_TRUE(started) << game.LogText();
    // The chain's chips go and new ones fall in before the next one is looked for.
    std::this_thread::sleep_for(milliseconds(2000));
  }
  ASSERT_NO_FATAL_FAILURE(run.LeaveAndExit());
  const SavedLevel first = run.Saved();
  ASSERT_EQ(2314, first.marker) << "no saved game was written";
  EXPECT_EQ(1, first.level);
  EXPECT_GT(first.points, 0) << "the chains scored nothing";
  EXPECT_EQ(21u, first.kinds.size());
  const std::string gameInfo = run.GameInfoText();
  EXPECT_EQ(1, real_program::PlayerInt(gameInfo, "SavedInfo")) << gameInfo;
  const int score = real_program::PlayerInt(gameInfo, "Score");
  EXPECT_GT(score, 0) << gameInfo;

  // The second start: "Start a game" offers the saved game, "Continue" goes back in.
  ASSERT_NO_FATAL_FAILURE(run.StartToTitle());
  ASSERT_TRUE(game.ClickUntil(run.window, at::kTitleStart.x, at::kTitleStart.y, "MainMenu: offers the saved game"))
      << game.Output();
  ASSERT_TRUE(game.ContinueSavedGame(run.window, "Game: the saved level 1 continues"))
      << game.Output();
  const std::string goesOn = "Saved game: level 1 goes on with " + std::to_string(first.kinds.size()) + " cells";
  ASSERT_TRUE(game.WaitForLog(goesOn, seconds(30), [] {})) << game.LogText();
  const std::string log = game.LogText();
  EXPECT_NE(log.find(std::to_string(first.points) + " points in the level", log.find(goesOn)), std::string::npos);
  ASSERT_TRUE(game.WaitForOutput("Game ready", seconds(30))) << game.Output();
  EXPECT_TRUE(game.WaitUntil([&] { return run.Colours("continued") > 50; }, seconds(10), [] {}))
      << "the continued level looks blank";

  // Left again at once: the same level, cells and points, and the score the player had.
  ASSERT_NO_FATAL_FAILURE(run.LeaveAndExit());
  const SavedLevel second = run.Saved();
  EXPECT_EQ(1, second.level);
  EXPECT_EQ(first.points, second.points);
  EXPECT_EQ(first.walls, second.walls);
  EXPECT_EQ(first.kinds, second.kinds);
  const std::string gameInfoAfter = run.GameInfoText();
  EXPECT_EQ(score, real_program::PlayerInt(gameInfoAfter, "Score")) << gameInfoAfter;
  EXPECT_EQ(1, real_program::PlayerInt(gameInfoAfter, "Level")) << gameInfoAfter;
  run.ExpectCleanLog();
}

}  // namespace

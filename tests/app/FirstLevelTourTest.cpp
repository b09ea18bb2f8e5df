// The first level teaches through the real window: a new player with the fairy's tips on
// comes from the title screen through the book menu into the first level, sees the opening
// demonstration, drags the prepared chain with real input, is led through the energy tour's
// bubbles (closed by their "Ok" buttons), then plays a chain of their own and leaves; the
// tips shown are kept for the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with gtest's names.
#include "support/GameRun.h"

namespace {

using real_program::GameRun;
using real_program::PlayerSpec;
using real_program::TestLevel;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Columns 1 to 5 of three rows are earth between the source (column 0 of the middle row)
// and a receiver of 3 x 3 cells (columns 6 to 8). The prepared chain lies on columns 2 to 4
// of the source's row.
const TestLevel kFirstLevel{"il1", {"0111110000", "e111110000", "0111110000"}, 6, 0, 300};

// The level's cells where the view came to rest: the red chips of its one kind fill the ten
// columns (those under the receiver hidden) and three rows.
struct Cells {
  real_program::ScreenBox box;
  std::pair<int, int> operator()(int column, int rowFromBottom) const {
    const float w = float(box.right - box.left + 1) / 10.0f, h = float(box.bottom - box.top + 1) / 3.0f;
    return {box.left + int(w * (column + 0.5f)), box.top + int(h * (2 - rowFromBottom + 0.5f))};
  }
};

// The log line of the tour's last bubble closing ("the field unblocked, the fairy hidden"),
// in code page 1251.
const char* const kTourEnded =
    "\xd0\xe0\xe7\xe1\xeb\xee\xea\xe8\xf0\xee\xe2\xe0\xeb\xe8\x20\xef\xee\xeb\xe5\x20\xe8\x20"
    "\xf1\xef\xf0\xff\xf2\xe0\xeb\xe8\x20\xf4\xe5\xfe";

// The book menu's stories are not this scenario's: the new player has heard them.
std::vector<std::string> BookMenuStories() {
  std::vector<std::string> stories;
  for (int story = 0; story < 16; ++story) stories.push_back("BooksFaerieSit" + std::to_string(story));
  for (int realm = 0; realm < 4; ++realm) stories.push_back("BooksISpyHint" + std::to_string(realm));
  return stories;
}

TEST(FirstLevelTour, TheFairyTeachesTheFirstLevelAndThenItPlays) {
  GLIMMER_REQUIRE_WINDOW();
  GameRun run;
  real_program::Game& game = run.game;
  run.Write("level.xml", real_program::LevelsXml({kFirstLevel}));
  PlayerSpec newcomer;
  newcomer.name = "Newcomer";
  newcomer.hints = true;
  newcomer.shownHints = BookMenuStories();
  run.Seed({newcomer});
  ASSERT_NO_FATAL_FAILURE(run.EnterLevel("Game: level 0 starts"));

  // After the opening flight the fairy opens the demonstration over the prepared chain.
  ASSERT_TRUE(game.WaitForLog("Hint: FIRST_LEVEL_START opens", seconds(40), [] {})) << game.Output();
  const Cells Cell{run.WaitForRestingChips(seconds(20))};
  ASSERT_GT(Cell.box.right, 0) << "no chips in sight";
  EXPECT_TRUE(game.WaitUntil([&] { return run.Colours("demonstration") > 50; }, seconds(10), [] {}))
      << "the demonstration looks blank";

  // Only the prepared cells take the drag, which starts the energy tour; its bubbles close
  // on their "Ok" buttons, and the field stays blocked until the last one has closed.
  const std::vector<std::pair<int, int>> prepared = {Cell(2, 1), Cell(3, 1), Cell(4, 1)};
  bool shotTaken = false;
  ASSERT_TRUE(game.WaitForLog(kTourEnded, seconds(60), real_program::Every(milliseconds(1500), [&] {
    if (const auto ok = run.FindPicture("textures/gui/OkNormal.png")) {
      if (!shotTaken) shotTaken = run.Colours("tour") > 50;
      run.Click(*ok);
    } else if (game.LogText().find("Hint: THIS_IS") == std::string::npos &&
               game.LogText().find("Hint: DRIVE_ENERGY") == std::string::npos) {
      real_program::Drag(run.window, prepared);
    }
  }))) << game.Output();
  EXPECT_TRUE(shotTaken) << "the tour's bubbles look blank";

  // Then the field plays: a chain takes the earth of column 1 (made twice: the second finds
  // no earth left if the first was taken).
  for (int attempt = 0; attempt < 2; ++attempt) {
    real_program::Drag(run.window, {Cell(1, 0), Cell(1, 1), Cell(1, 2)});
    std::this_thread::sleep_for(milliseconds(1500));
  }
  // Left through the in-game menu: the saved level has lost the earth of the prepared chain
  // and of column 1 (15 cells had one layer), and the title screen's cross-fade keeps the
  // tips shown for the player.
  ASSERT_NO_FATAL_FAILURE(run.OpenInGameMenu());
  ASSERT_NO_FATAL_FAILURE(run.LeaveToTitle());
  const real_program::SavedLevel saved = run.Saved("Newcomer");
  EXPECT_EQ(9, std::count(saved.walls.begin(), saved.walls.end(), 1)) << "the chains took other earth";
  const std::string gameInfo = run.GameInfoText();
  EXPECT_NE(gameInfo.find("<Hint name=\"FIRST_LEVEL_START\""), std::string::npos) << gameInfo;
  EXPECT_NE(game.LogText().find("Hint: DRIVE_ENERGY_AND_FINISH_LEVEL opens"), std::string::npos);
  run.ExpectCleanLog();
}

}  // namespace

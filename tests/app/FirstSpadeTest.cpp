// The spade used for the first time, through the real window: at level 5 (the first with a
// bonus slot) one chain fills the spade's slot, a click picks the spade up (the fairy's tip
// on it opens), a click on an earth cell brings her demonstration, and her strike takes the
// earth away; the spade counts as used from then on.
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

// Level 5 (the fifth match-3 level, "il5"): a chain over the middle row scores without
// opening the way; the bottom row's column 2 is the one cell with a single layer of earth,
// the spade's target.
const TestLevel kLevel5 = real_program::EarthBeforeReceiver("il5", "0313000.");

// The spade's slot, the first of the panel.
constexpr real_program::WindowPoint kSpadeSlot{254, 558};

// The earth the saved game keeps at a cell: its cells go by the level's lines from the top,
// seven a line (the eighth column has no cells).
int Earth(const real_program::SavedLevel& saved, int column, int lineFromTop) {
  const size_t at = static_cast<size_t>((lineFromTop - 1) * 7 + column);
  return at < saved.walls.size() ? saved.walls[at] : -1;
}

TEST(FirstSpade, OneChainFillsTheSlotAndTheFairyDemonstratesTheStrike) {
  GLIMMER_REQUIRE_WINDOW();
  GameRun run;
  real_program::Game& game = run.game;
  // Tips off: the spade's tip and demonstration come with the first use all the same.
  PlayerSpec player = run.PlayerOnLevel(kLevel5, 5);
  player.moreVariables = "      <DataElem name=\"IsFirstUsingBonus0\" type=\"bool\" value=\"1\" />\n";
  // A chain of three fills the slot (0.4 of it a chip).
  run.Seed({player}, {{"AddBonusK0", "0.4"}});
  ASSERT_NO_FATAL_FAILURE(run.EnterLevel("Game: level 5 starts"));

  // The chips show where the view came to rest: columns 0 to 3, rows 0 to 2.
  const real_program::ScreenBox chips = run.WaitForRestingChips(seconds(20));
  ASSERT_GT(chips.right, 0) << "no chips in sight";
  const float cellWidth = float(chips.right - chips.left + 1) / 4.0f;
  const float cellHeight = float(chips.bottom - chips.top + 1) / 3.0f;
  auto cell = [&](int column, int rowFromTop) {
    return real_program::WindowPoint{chips.left + int(cellWidth * (column + 0.5f)),
                                     chips.top + int(cellHeight * (rowFromTop + 0.5f))};
  };

  // The chain over the middle row's earth fills the slot; a click on the slot picks the spade
  // up and the fairy's tip on it opens.
  // (A drag lost while the level was not yet taking input is made again.)
  const real_program::WindowPoint middle[] = {cell(1, 1), cell(2, 1), cell(3, 1)};
  bool picked = false;
  for (int chains = 0; !picked && chains < 3; ++chains) {
    real_program::Drag(run.window, {{middle[0].x, middle[0].y}, {middle[1].x, middle[1].y}, {middle[2].x, middle[2].y}});
    picked = game.WaitForLog("Hint: BONUS_TIP0 opens", seconds(8),
                             real_program::Every(milliseconds(2000), [&] { run.Click(kSpadeSlot); }));
  }
  ASSERT_TRUE(picked) << game.Output();

  // The spade on the single layer of earth: the fairy flies to it, digs and strikes, then
  // hides and lets the field go on.
  const std::string unblocked =
      "\xd0\xe0\xe7\xe1\xeb\xee\xea\xe8\xf0\xee\xe2\xe0\xeb\xe8\x20\xef\xee\xeb\xe5\x20\xe8\x20"
      "\xf1\xef\xf0\xff\xf2\xe0\xeb\xe8\x20\xf4\xe5\xfe";  // cp1251
  const size_t logBefore = game.LogText().size();
  const real_program::WindowPoint target = cell(2, 2);
  ASSERT_TRUE(game.WaitUntil([&] { return game.LogText().find(unblocked, logBefore) != std::string::npos; },
                             seconds(30), real_program::Every(milliseconds(4000), [&] {
                               run.Click(target);
                               run.Colours("demonstration");
                             })))
      << game.Output();

  // Left through the in-game menu: the saved level has lost the single layer of earth the
  // spade struck and no other earth to it (the chains took layers from the middle line),
  // and the player's spade is no longer new.
  ASSERT_NO_FATAL_FAILURE(run.LeaveAndExit());
  const real_program::SavedLevel saved = run.Saved();
  ASSERT_EQ(2314, saved.marker) << "no saved game was written";
  std::string walls;
  for (int w : saved.walls) walls += std::to_string(w) + " ";
  ASSERT_EQ(21u, saved.walls.size()) << walls;
  EXPECT_EQ(0, Earth(saved, 2, 3)) << walls;
  for (int column : {1, 3}) EXPECT_EQ(3, Earth(saved, column, 3)) << walls;
  for (int column : {1, 2, 3}) EXPECT_EQ(3, Earth(saved, column, 1)) << walls;
  for (int column : {1, 2, 3}) EXPECT_LT(Earth(saved, column, 2), 3) << walls;
  const std::string gameInfo = run.GameInfoText();
  EXPECT_EQ("0", real_program::PlayerValue(gameInfo, "IsFirstUsingBonus0")) << gameInfo;
  run.ExpectCleanLog();
}

}  // namespace

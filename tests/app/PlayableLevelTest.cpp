// Match-3 levels played through the real program's window with real input events: a
// returning player's way from the title screen through the fly-in into the book menu and its
// level start, a chain dragged across three chips that opens the way for the energy, the win
// with its statistics and wise tip, the book menu's page of the won level and the next level
// from its start button; a level lost to its timer (its warning on the panel once the timer
// runs, the tube's red pulse), the fairy's bubble closed and the restart; the in-game menu
// from the panel's button and from Escape, continued and left for the title screen, whose
// continue offer leads back into the level. The game folder holds test levels of one chip
// kind, so any three chips in a row make a chain, and a player with the fairy's hints
// switched off.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

// Last: Xlib's macros would clash with gtest's names.
#include "support/GameRun.h"

namespace {

using real_program::GameRun;
using real_program::PlayerSpec;
using real_program::TestLevel;
namespace at = real_program::at;

using std::chrono::milliseconds;
using std::chrono::seconds;

// A row of three earth cells between the energy source (column 0) and a receiver of 3 x 3
// cells (columns 4 to 6); the cells around hold no earth.
TestLevel Level(const std::string& name, int seconds) {
  return {name, {"........", "0111000.", "e111000.", "0111000."}, 4, 0, seconds};
}

// Where the chips of the test level's middle row over the earth show, and a point of the
// screen beside the field. The small level stays centred; the camera's fit counts the column
// beside the receiver as the level's (its picture reaches there), so the view settles 22 px
// right of the flight's end: the points lie on their cells in both.
const std::vector<std::pair<int, int>> kChain = {{301, 279}, {345, 279}, {389, 279}};
constexpr real_program::WindowPoint kBeside{200, 450};
// Left of the field and well away from the wise tip's bubble, which opens low beside the
// fairy.
constexpr real_program::WindowPoint kAwayFromTheTip{120, 250};

// The test tube at the right edge, one pixel column down its middle, and the place on the
// panel where the time-out warning spins in (window points, from the top-left).
constexpr int kTubeX = 787, kTubeTop = 40, kTubeBottom = 570;
constexpr int kWarningLeft = 320, kWarningTop = 543, kWarningWidth = 160, kWarningHeight = 34;

// The tube's liquid (violet, or pink while the red warning pulses over it): the window row
// of its surface (-1 when none shows) and whether the red pulse lies on it.
struct Tube {
  int surface = -1;
  bool pulsing = false;
};

Tube LookAtTube(const std::string& window) {
  const std::vector<unsigned long> column =
      real_program::GrabWindow(window, kTubeX, kTubeTop, 1, kTubeBottom - kTubeTop);
  Tube tube;
  for (size_t i = 0; i < column.size(); ++i) {
    const int r = int(column[i] >> 16 & 255), g = int(column[i] >> 8 & 255), b = int(column[i] & 255);
    if (b < 180 || g >= 170 || r < 120) continue;
    if (tube.surface < 0) tube.surface = kTubeTop + static_cast<int>(i);
    if (r >= 230) tube.pulsing = true;
  }
  return tube;
}

// Light pixels of the warning's letters on the panel (the panel there has hardly any).
int WarningLetters(const std::string& window) {
  int light = 0;
  for (unsigned long p : real_program::GrabWindow(window, kWarningLeft, kWarningTop, kWarningWidth, kWarningHeight))
    if ((p >> 16 & 255) > 200 && (p >> 8 & 255) > 200 && (p & 255) > 170) ++light;
  return light;
}

// The game in a folder with the test levels (level 1 is "il2", level 2 "il3" with the given
// timer) and the returning player.
class PlayedLevel : public GameRun {
 public:
  PlayedLevel(int playerLevel, int secondsOfLevel2) {
    Write("level.xml", real_program::LevelsXml({Level("il1", 300), Level("il2", 300),
                                                Level("il3", secondsOfLevel2), Level("il4", 300)}));
    PlayerSpec player;
    player.level = playerLevel;
    Seed({player});
  }
};

TEST(PlayableLevel, AChainWinsTheLevelAndTheNextOneStarts) {
  GLIMMER_REQUIRE_WINDOW();
  PlayedLevel played(1, 300);
  real_program::Game& game = played.game;
  ASSERT_NO_FATAL_FAILURE(played.EnterLevel("Game: level 1 starts"));
  // The title flies in.
  EXPECT_TRUE(game.WaitUntil([&] { return played.Colours("title") > 50; }, seconds(10), [] {}))
      << "the level's start looks blank";

  // The chain across the earth, dragged again while the view may still be moving in.
  ASSERT_TRUE(game.WaitForLog("level il2 complete after receiver activating", seconds(60),
                              real_program::Every(milliseconds(4000), [&] {
                                real_program::Drag(played.window, kChain);
                              })))
      << game.Output();
  // "Level Complete" spins in, the fairy brings the statistics and the wise tip; clicks
  // take them away.
  ASSERT_TRUE(game.WaitForLog("Hint: WISE_TIP", seconds(30), [] {})) << game.Output();
  EXPECT_GT(played.Colours("statistics"), 50) << "the statistics look blank";
  // The tip's bubble leaves the statistics' last rows ("Level points", "Total score")
  // readable: hardly a pixel there has the bubble's fill, read inside it left of its text
  // once it has stopped changing (the bubble has faded in).
  auto channels = [](unsigned long p) { return std::array<int, 3>{{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)}}; };
  std::vector<unsigned long> lastRows;
  unsigned long lastInside = 0;
  int underTheBubble = 0;
  ASSERT_TRUE(game.WaitUntil(
      [&] {
        const std::vector<unsigned long> inside = real_program::GrabWindow(played.window, 250, 420, 1, 1);
        lastRows = real_program::GrabWindow(played.window, 330, 305, 200, 67);
        if (inside.empty() || lastRows.empty()) return false;
        const bool steady = inside[0] == lastInside;
        lastInside = inside[0];
        const std::array<int, 3> fill = channels(inside[0]);
        if (!steady || fill[2] < fill[0] + 30) return false;  // the bubble is not up yet
        underTheBubble = 0;
        for (unsigned long p : lastRows) {
          const std::array<int, 3> c = channels(p);
          if (std::abs(c[0] - fill[0]) + std::abs(c[1] - fill[1]) + std::abs(c[2] - fill[2]) <= 12) ++underTheBubble;
        }
        return true;
      },
      seconds(10), [] {}));
  EXPECT_LT(underTheBubble, static_cast<int>(lastRows.size()) / 20) << "the wise tip covers the statistics";
  ASSERT_TRUE(game.WaitForOutput("Books: entered after a level", seconds(60),
                                 real_program::Every(milliseconds(2500), [&] { played.Click(kAwayFromTheTip); })))
      << game.Output();
  // The book menu writes the won level's page; its continue button closes the book, and the
  // start button plays on.
  ASSERT_TRUE(game.WaitForLog("Books: book 0 is back", seconds(40),
                              real_program::Every(milliseconds(1000), [&] { played.Click(at::kBooksContinue); })))
      << game.Output();
  ASSERT_NO_FATAL_FAILURE(played.BooksToLevel("Game: level 2 starts"));

  ASSERT_NO_FATAL_FAILURE(played.LeaveAndExit());
  played.ExpectCleanLog();
  const std::string gameInfo = played.GameInfoText();
  EXPECT_EQ(2, real_program::PlayerInt(gameInfo, "Level")) << gameInfo;
  EXPECT_GT(real_program::PlayerInt(gameInfo, "Score"), 0) << gameInfo;
}

TEST(PlayableLevel, ALevelLostToItsTimerRestartsAndTheMenuContinues) {
  GLIMMER_REQUIRE_WINDOW();
  PlayedLevel played(2, 5);
  real_program::Game& game = played.game;
  ASSERT_NO_FATAL_FAILURE(played.EnterLevel("Game: level 2 starts"));

  // The timer runs from the player's first press, once the opening view has come to rest;
  // five seconds on the lose-life letters tumble and the fairy's bubble comes.
  auto pressBeside = real_program::Every(milliseconds(2500), [&] { played.Click(kBeside); });
  ASSERT_TRUE(game.WaitForLog("level il3: play started", seconds(40), pressBeside)) << game.LogText();
  // With less than a minute left the warning spins in on the panel once the timer runs, not
  // while the level opens; its letters are looked for from when the level says it shows (they
  // stay a few seconds of the game's time, which never runs ahead of the wall clock). With
  // less than half a minute the tube pulses red.
  ASSERT_TRUE(game.WaitForLog("level il3: the time-out warning shows", seconds(30), [] {})) << game.LogText();
  const std::string log = game.LogText();
  EXPECT_LT(log.find("level il3: play started"), log.find("level il3: the time-out warning shows"));
  bool warned = false, pulsed = false;
  EXPECT_TRUE(game.WaitUntil(
      [&] {
        warned = warned || WarningLetters(played.window) > 30;
        pulsed = pulsed || LookAtTube(played.window).pulsing;
        return warned && pulsed;
      },
      seconds(20), [] {}))
      << "the warning's letters showed: " << warned << ", the tube pulsed: " << pulsed;
  ASSERT_TRUE(game.WaitForLog("Hint: YOU_LOSE_LIFE opens", seconds(40), [] {})) << game.Output();
  EXPECT_GT(played.Colours("lose"), 50) << "the lost level looks blank";
  // The fairy's bubble closes with a click beside it, and the level starts again.
  ASSERT_TRUE(game.WaitForOutput("Game: level 2 restarts", seconds(40), pressBeside)) << game.Output();

  // Once the restarted level's view has come to rest, Escape opens the in-game menu and
  // "Continue" closes it; neither begins the level.
  ASSERT_TRUE(game.WaitUntil([&] { return game.LogOccurrences("level il3: the opening view rests") >= 2; },
                             seconds(40), [] {}))
      << game.LogText();
  ASSERT_NO_FATAL_FAILURE(played.OpenInGameMenu());
  ASSERT_TRUE(game.ClickUntil(played.window, at::kMenuContinue.x, at::kMenuContinue.y, "Game: menu closed"))
      << game.Output();
  // A press on the panel's menu button begins the level (which makes it the place a saved
  // game resumes in) and opens the menu over it, which holds its short timer.
  ASSERT_TRUE(game.ClickUntil(played.window, at::kPanelMenu.x, at::kPanelMenu.y, "Game: menu opened", seconds(30)))
      << game.Output();
  EXPECT_EQ(2, game.LogOccurrences("level il3: play started"));
  ASSERT_NO_FATAL_FAILURE(played.LeaveToTitle());

  // The level was saved as it was left: "Start a game" offers it, "Continue" goes back in.
  ASSERT_TRUE(game.ClickUntil(played.window, at::kTitleStart.x, at::kTitleStart.y, "MainMenu: offers the saved game"))
      << game.Output();
  ASSERT_TRUE(game.ContinueSavedGame(played.window, "Game: the saved level 2 continues"))
      << game.Output();
  EXPECT_NE(game.Output().find("MainMenu: continues the saved game (StartInLevelSavedGame)"), std::string::npos);
  ASSERT_TRUE(game.WaitForOutput("Game ready", 2, seconds(30), [] {})) << game.Output();
  ASSERT_NO_FATAL_FAILURE(played.LeaveAndExit());
  played.ExpectCleanLog();
  EXPECT_EQ(2, real_program::PlayerInt(played.GameInfoText(), "Level"));
}

}  // namespace

// The first level teaches through the real window: a new player with the fairy's tips on
// sees the opening demonstration, drags the prepared chain with real input, is led through
// the energy tour's three bubbles, then plays the level to its end; the tips shown are kept
// for the player. The game folder holds a first level of one chip kind, so any three chips in
// a row make a chain.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
// Last: Xlib's macros would clash with gtest's names.
#include "support/GameSession.h"

namespace {

using real_program::Game;
using real_program::PrivateDisplay;
using real_program::ReadText;
using real_program::Shell;

using std::chrono::milliseconds;
using std::chrono::seconds;

// Columns 1 to 5 of three rows are earth between the source (column 0 of the middle row)
// and a receiver of 3 x 3 cells (columns 6 to 8). The prepared chain lies on columns 2 to 4
// of the source's row.
std::string FirstLevel() {
  std::string musor;
  for (int column = 0; column < 10; ++column) musor += "      <Column max=\"0\" />\n";
  return "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n<Levels>\n"
         "  <Level name=\"il1\">\n"
         "    <Chips>\n      <Chip n=\"0\" />\n    </Chips>\n"
         "    <Style>GroundGnome</Style>\n"
         "    <Line>0111110000</Line>\n"
         "    <Line>e111110000</Line>\n"
         "    <Line>0111110000</Line>\n"
         "    <RecArrowSquares />\n    <BonusInfo />\n"
         "    <Musor>\n" + musor + "    </Musor>\n"
         "    <CheckPoints />\n"
         "    <EnergyReceivers>\n"
         "      <Texture name=\"#Receivers_1\" />\n"
         "      <EnergyReceiver cameraSens=\"0\">\n"
         "        <Rect x=\"6\" y=\"0\" width=\"3\" height=\"3\" />\n"
         "        <Timer initTime=\"300\" />\n"
         "        <UV u=\"0\" v=\"0\" />\n"
         "        <Map>\n          <Line>FFF</Line>\n          <Line>FFF</Line>\n"
         "          <Line>FFF</Line>\n        </Map>\n"
         "      </EnergyReceiver>\n"
         "    </EnergyReceivers>\n"
         "    <Ryushki />\n"
         "  </Level>\n</Levels>\n";
}

// A new player, at the first level, with the fairy's tips on and none shown yet.
const char* kNewPlayer = R"(<?xml version="1.0" encoding="windows-1251" ?>
<root>
  <GameInfo />
  <Players>
    <Player name="Newcomer" ignoreShowedHints="false" highScoresId="10">
      <DataElem name="HintsEnabled" type="bool" value="1" />
      <DataElem name="Level" type="int" value="0" />
      <DataElem name="Score" type="int" value="0" />
    </Player>
  </Players>
  <ActivePlayer name="Newcomer" />
</root>
)";

// The centred level's cells: column c at x = 44 c + 202, row r (from the bottom) at
// y = 323 - 44 r.
std::pair<int, int> Cell(int column, int row) { return {44 * column + 202, 323 - 44 * row}; }

// The log line of the tour's last bubble closing ("the field unblocked, the fairy hidden").
const char* kTourEnded =
    "\xd0\xe0\xe7\xe1\xeb\xee\xea\xe8\xf0\xee\xe2\xe0\xeb\xe8\x20\xef\xee\xeb\xe5\x20\xe8\x20"
    "\xf1\xef\xf0\xff\xf2\xe0\xeb\xe8\x20\xf4\xe5\xfe";

TEST(FirstLevelTour, TheFairyTeachesTheFirstLevelAndItIsPlayedToTheEnd) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));
  PrivateDisplay display;
  Game game;
  Files::WriteFileAtomically(game.Folder() + "/level.xml", FirstLevel());
  Files::WriteFileAtomically(game.Folder() + "/GameInfo.xml", kNewPlayer);
  game.Start();
  const std::string window = game.WaitForWindow(seconds(60));
  ASSERT_FALSE(window.empty()) << "no window appeared";
  // From the title screen's "Start a game" into the book menu, and its level start.
  ASSERT_TRUE(game.ReachTitle(window)) << game.Output();
  ASSERT_TRUE(game.ClickUntil(window, 162, 156, "Books: entered from the title screen")) << game.Output();
  ASSERT_TRUE(game.ClickUntil(window, 380, 532, "Game: level 0 starts")) << game.Output();
  ASSERT_TRUE(game.WaitForOutput("Game ready", seconds(30))) << game.Output();
  auto shot = [&](const std::string& name) {
    return real_program::ScreenshotColours(window, game.Folder() + "/../" + name + ".ppm");
  };

  // The opening flight, then the fairy's demonstration box over the prepared chain: only its
  // cells take the drag, which starts the energy tour.
  std::this_thread::sleep_for(milliseconds(10000));
  EXPECT_GT(shot("demonstration"), 50) << "the demonstration looks blank";
  const std::vector<std::pair<int, int>> prepared = {Cell(2, 1), Cell(3, 1), Cell(4, 1)};
  // The tour's bubbles only tell: a press beside one closes it, as its "Ok" does (the field
  // stays blocked until the last one closes).
  auto beside = [&] { real_program::Click(window, 30, 60); };
  // While a bubble is up the field is blocked: a drag again does nothing.
  ASSERT_TRUE(game.WaitForLog(kTourEnded, seconds(90), real_program::Every(milliseconds(3000), [&] {
    real_program::Drag(window, prepared);
    shot("tour");
    beside();
  }))) << game.Output();

  // Then the level plays: chains through the earth of columns 1 and 5 open the way.
  ASSERT_TRUE(game.WaitForLog("level il1 complete after receiver activating", seconds(60),
                              real_program::Every(milliseconds(4000), [&] {
                                real_program::Drag(window, {Cell(1, 0), Cell(1, 1), Cell(1, 2)});
                                real_program::Drag(window, {Cell(5, 0), Cell(5, 1), Cell(5, 2)});
                              })))
      << game.Output();
  std::this_thread::sleep_for(milliseconds(4000));
  EXPECT_GT(shot("won"), 50) << "the won level looks blank";
  // Clicks lead on through the statistics and the wise tip to the next level.
  ASSERT_TRUE(game.WaitForOutput("Game: level 1 starts", seconds(60),
                                 real_program::Every(milliseconds(2500), [&] { real_program::Click(window, 700, 80); })))
      << game.Output();

  // Leave through the in-game menu (to the profile screen or the title screen) and quit.
  const int profiles = game.Occurrences("Profiles ready"), title = game.Occurrences("MainMenu ready");
  ASSERT_TRUE(game.WaitForOutput("Game: menu opened", seconds(30), real_program::Every(milliseconds(3000), [&] {
    real_program::FocusWindow(window, seconds(5));
    Shell("timeout 5 xdotool key Escape");
  }))) << game.Output();
  ASSERT_TRUE(game.ClickUntil(window, 400, 380, "Game: left the level")) << game.Output();
  ASSERT_TRUE(game.WaitUntil(
      [&] { return game.Occurrences("Profiles ready") > profiles || game.Occurrences("MainMenu ready") > title; },
      seconds(30), [] {}))
      << game.Output();
  const bool onProfiles = game.Occurrences("Profiles ready") > profiles;
  ASSERT_EQ(onProfiles ? game.QuitBy(window, 400, 566) : game.QuitBy(window, 163, 415), 0) << game.Output();
  // The tips shown are the player's.
  const std::string gameInfo = ReadText(game.Folder() + "/GameInfo.xml");
  EXPECT_NE(gameInfo.find("FIRST_LEVEL_START"), std::string::npos) << gameInfo;
}

}  // namespace

// Match-3 levels played through the real program's window with real input events: a
// returning player's way from the title screen through the fly-in into the book menu and its
// level start, a chain dragged across three chips that opens the way for the energy, the win
// with its statistics and wise tip, the book menu's page of the won level and the next level
// from its start button; a level lost to its timer, the fairy's bubble closed and the
// restart; the in-game menu from the panel's button and from Escape, continued and left for
// the title screen, whose continue offer leads back into the level. The game folder holds
// test levels of one chip kind, so any three chips in a row make a chain, and a player with
// the fairy's hints switched off.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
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

// A row of three earth cells between the energy source (column 0) and a receiver of 3 x 3
// cells (columns 4 to 6); the cells around hold no earth.
std::string TestLevel(const std::string& name, int seconds) {
  std::string musor;
  for (int column = 0; column < 8; ++column) musor += "      <Column max=\"0\" />\n";
  return "  <Level name=\"" + name + "\">\n"
         "    <Chips>\n      <Chip n=\"0\" />\n    </Chips>\n"
         "    <Style>GroundGnome</Style>\n"
         "    <Line>........</Line>\n"
         "    <Line>0111000.</Line>\n"
         "    <Line>e111000.</Line>\n"
         "    <Line>0111000.</Line>\n"
         "    <RecArrowSquares />\n    <BonusInfo />\n"
         "    <Musor>\n" + musor + "    </Musor>\n"
         "    <CheckPoints />\n"
         "    <EnergyReceivers>\n"
         "      <Texture name=\"#Receivers_1\" />\n"
         "      <EnergyReceiver cameraSens=\"0\">\n"
         "        <Rect x=\"4\" y=\"0\" width=\"3\" height=\"3\" />\n"
         "        <Timer initTime=\"" + std::to_string(seconds) + "\" />\n"
         "        <UV u=\"0\" v=\"0\" />\n"
         "        <Map>\n          <Line>FFF</Line>\n          <Line>FFF</Line>\n"
         "          <Line>FFF</Line>\n        </Map>\n"
         "      </EnergyReceiver>\n"
         "    </EnergyReceivers>\n"
         "    <Ryushki />\n"
         "  </Level>\n";
}

// Level 1 ("il2") and level 2 ("il3"); level 2's timer is given.
std::string TestLevels(int secondsOfLevel2) {
  return "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n<Levels>\n" +
         TestLevel("il1", 300) + TestLevel("il2", 300) + TestLevel("il3", secondsOfLevel2) +
         TestLevel("il4", 300) + "</Levels>\n";
}

// One player at the given level with the fairy's hints off (the first level's tour stays
// away).
std::string PlayerAtLevel(int level) {
  return R"(<?xml version="1.0" encoding="windows-1251" ?>
<root>
  <GameInfo />
  <Players>
    <Player name="Tester" ignoreShowedHints="false" highScoresId="10">
      <DataElem name="HintsEnabled" type="bool" value="0" />
      <DataElem name="Level" type="int" value=")" + std::to_string(level) + R"(" />
      <DataElem name="Score" type="int" value="0" />
    </Player>
  </Players>
  <ActivePlayer name="Tester" />
</root>
)";
}

// The value of a player's variable in GameInfo.xml, or -1.
int PlayerValue(const std::string& gameInfo, const std::string& name) {
  std::smatch match;
  const std::regex line("<DataElem name=\"" + name + "\" type=\"int\" value=\"(-?\\d+)\"");
  return std::regex_search(gameInfo, match, line) ? std::stoi(match[1].str()) : -1;
}

// Where the chips of the test level's middle row over the earth show, and a point of the
// screen beside the field. The small level stays centred; the camera's fit counts the column
// beside the receiver as the level's (its picture reaches there), so the view settles 22 px
// right of the flight's end: the points lie on their cells in both.
const std::vector<std::pair<int, int>> kChain = {{301, 279}, {345, 279}, {389, 279}};
constexpr int kBesideX = 200, kBesideY = 450;
constexpr int kMenuX = 603, kMenuY = 578;  // the panel's menu button
// The title screen's "Start a game", its continue question's "Continue" and "Exit"; the
// book menu's continue button (in the open book's pocket) and start button.
constexpr int kStartX = 162, kStartY = 156;
constexpr int kOfferContinueX = 400, kOfferContinueY = 329;
constexpr int kExitX = 162, kExitY = 416;
constexpr int kContinueX = 698, kContinueY = 517;
constexpr int kLevelStartX = 400, kLevelStartY = 280;

// The game in a folder with the test levels and the returning player.
class PlayedLevel {
 public:
  PlayedLevel(int playerLevel, int secondsOfLevel2) {
    Files::WriteFileAtomically(game.Folder() + "/level.xml", TestLevels(secondsOfLevel2));
    Files::WriteFileAtomically(game.Folder() + "/GameInfo.xml", PlayerAtLevel(playerLevel));
  }
  // Starts the program and plays the player's level: from the title screen into the book
  // menu, and its level start.
  void Play(const std::string& startLine) {
    game.Start();
    window = game.WaitForWindow(seconds(60));
    ASSERT_FALSE(window.empty()) << "no window appeared";
    ASSERT_TRUE(game.ReachTitle(window)) << game.Output();
    ASSERT_TRUE(game.ClickUntil(window, kStartX, kStartY, "Books: entered from the title screen"))
        << game.Output();
    ASSERT_TRUE(game.ClickUntil(window, kLevelStartX, kLevelStartY, startLine)) << game.Output();
    ASSERT_TRUE(game.WaitForOutput("Game ready", seconds(30))) << game.Output();
  }
  // Escape opens the in-game menu; its "Leave" goes back to the title screen.
  void EscapeToMenu() {
    const int times = game.Occurrences("Game: menu opened") + 1;
    ASSERT_TRUE(game.WaitForOutput("Game: menu opened", times, seconds(30), real_program::Every(milliseconds(3000), [&] {
      real_program::FocusWindow(window, seconds(5));
      Shell("timeout 5 xdotool key Escape");
    }))) << game.Output();
  }
  void Leave() {
    const int shown = game.Occurrences("MainMenu ready") + 1;
    ASSERT_TRUE(game.ClickUntil(window, 400, 380, "Game: left the level")) << game.Output();
    ASSERT_TRUE(game.WaitForOutput("MainMenu ready", shown, seconds(30), [] {})) << game.Output();
  }
  void LeaveAndQuit() {
    ASSERT_NO_FATAL_FAILURE(Leave());
    ASSERT_EQ(game.QuitBy(window, kExitX, kExitY), 0) << game.Output();
    const std::string log = game.LogText();
    const size_t error = log.find("Color = Red");
    EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
  }
  int Colours(const std::string& name) {
    return real_program::ScreenshotColours(window, game.Folder() + "/../" + name + ".ppm");
  }

  Game game;
  std::string window;
};

TEST(PlayableLevel, AChainWinsTheLevelAndTheNextOneStarts) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));
  PrivateDisplay display;
  PlayedLevel played(1, 300);
  Game& game = played.game;
  ASSERT_NO_FATAL_FAILURE(played.Play("Game: level 1 starts"));
  // The title flies in.
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_GT(played.Colours("title"), 50) << "the level's start looks blank";

  // The chain across the earth, dragged again while the view may still be moving in.
  ASSERT_TRUE(game.WaitForLog("level il2 complete after receiver activating", seconds(60),
                              real_program::Every(milliseconds(4000), [&] {
                                real_program::Drag(played.window, kChain);
                              })))
      << game.Output();
  // "Level Complete" spins in, the fairy brings the statistics and the wise tip; clicks
  // take them away.
  std::this_thread::sleep_for(milliseconds(10000));
  EXPECT_GT(played.Colours("statistics"), 50) << "the statistics look blank";
  ASSERT_TRUE(game.WaitForOutput("Books: entered after a level", seconds(60),
                                 real_program::Every(milliseconds(2500), [&] {
                                   real_program::Click(played.window, kBesideX, kBesideY);
                                 })))
      << game.Output();
  // The book menu writes the won level's page; its continue button closes the book, and the
  // start button plays on.
  ASSERT_TRUE(game.WaitForLog("Books: book 0 is back", seconds(40),
                              real_program::Every(milliseconds(1000), [&] {
                                real_program::Click(played.window, kContinueX, kContinueY);
                              })))
      << game.Output();
  ASSERT_TRUE(game.WaitForOutput("Game: level 2 starts", seconds(20),
                                 real_program::Every(milliseconds(1000), [&] {
                                   real_program::Click(played.window, kLevelStartX, kLevelStartY);
                                 })))
      << game.Output();
  ASSERT_TRUE(game.WaitForOutput("Game ready", 2, seconds(30), [] {})) << game.Output();

  ASSERT_NO_FATAL_FAILURE(played.EscapeToMenu());
  ASSERT_NO_FATAL_FAILURE(played.LeaveAndQuit());
  const std::string gameInfo = ReadText(game.Folder() + "/GameInfo.xml");
  EXPECT_EQ(2, PlayerValue(gameInfo, "Level")) << gameInfo;
  EXPECT_GT(PlayerValue(gameInfo, "Score"), 0) << gameInfo;
}

TEST(PlayableLevel, ALevelLostToItsTimerRestartsAndTheMenuContinues) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));
  PrivateDisplay display;
  PlayedLevel played(2, 5);
  Game& game = played.game;
  ASSERT_NO_FATAL_FAILURE(played.Play("Game: level 2 starts"));

  // The timer runs from the player's first press, once the opening view has come to rest;
  // five seconds on the lose-life letters tumble.
  auto pressBeside = real_program::Every(milliseconds(2500), [&] {
    real_program::Click(played.window, kBesideX, kBesideY);
  });
  std::this_thread::sleep_for(milliseconds(7000));
  pressBeside();
  std::this_thread::sleep_for(milliseconds(7500));
  EXPECT_GT(played.Colours("lose"), 50) << "the lost level looks blank";
  // The fairy's bubble closes with a click beside it, and the level starts again.
  ASSERT_TRUE(game.WaitForOutput("Game: level 2 restarts", seconds(40), pressBeside))
      << game.Output();

  // The panel's menu button opens the in-game menu and "Continue" closes it; Escape opens
  // it again.
  ASSERT_TRUE(game.ClickUntil(played.window, kMenuX, kMenuY, "Game: menu opened")) << game.Output();
  ASSERT_TRUE(game.ClickUntil(played.window, 400, 240, "Game: menu closed")) << game.Output();
  // A press begins the restarted level once its opening view has come to rest (and makes it
  // the place a saved game resumes in); its timer runs from there, so the menu comes at once.
  std::this_thread::sleep_for(milliseconds(7000));
  real_program::Click(played.window, kBesideX, kBesideY);
  ASSERT_NO_FATAL_FAILURE(played.EscapeToMenu());
  ASSERT_NO_FATAL_FAILURE(played.Leave());

  // The level was saved as it was left: "Start a game" offers it, "Continue" goes back in.
  ASSERT_TRUE(game.ClickUntil(played.window, kStartX, kStartY, "MainMenu: offers the saved game"))
      << game.Output();
  ASSERT_TRUE(game.ClickUntil(played.window, kOfferContinueX, kOfferContinueY,
                              "Game: the saved level 2 continues"))
      << game.Output();
  EXPECT_NE(game.Output().find("MainMenu: continues the saved game (StartInLevelSavedGame)"),
            std::string::npos);
  ASSERT_TRUE(game.WaitForOutput("Game ready", 2, seconds(30), [] {})) << game.Output();
  ASSERT_NO_FATAL_FAILURE(played.EscapeToMenu());
  ASSERT_NO_FATAL_FAILURE(played.LeaveAndQuit());
  EXPECT_EQ(2, PlayerValue(ReadText(game.Folder() + "/GameInfo.xml"), "Level"));
}

}  // namespace

// The title screen's side doors played by real input on the real program's window: the
// help's four pages turned and closed, the high-score table's ten rows over the water and
// back, the credits (a test key stands in for the final screen that leads there) left with a
// click; the title screen takes its buttons back each time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Files.h"
// Last: Xlib's macros would clash with gtest's names.
#include "support/GameSession.h"

namespace {

using real_program::Game;
using real_program::PrivateDisplay;
using real_program::ReadText;
using real_program::Shell;
using std::chrono::seconds;

// Points of the window, from its top-left corner.
constexpr int kHiscoresX = 162, kHiscoresY = 260, kHelpX = 162, kHelpY = 312;
constexpr int kExitX = 162, kExitY = 416;
constexpr int kNextX = 660, kCloseX = 400, kHelpButtonsY = 567;
constexpr int kBackX = 400, kBackY = 565;

void AddReturningPlayer(const std::string& folder) {
  std::string info = ReadText(folder + "/GameInfo.xml");
  const auto replace = [&info](const std::string& from, const std::string& to) {
    const size_t at = info.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    info.replace(at, from.size(), to);
  };
  replace("<Players />", "<Players><Player name=\"Tester\" /></Players>");
  replace("<ActivePlayer name=\"\" />", "<ActivePlayer name=\"Tester\" />");
  ASSERT_TRUE(Files::WriteFileAtomically(folder + "/GameInfo.xml", info));
}

// Pixels of light text (gold or silver) in a part of the window.
int BrightPixels(const std::string& window, int x, int y, int w, int h) {
  int bright = 0;
  for (unsigned long pixel : real_program::GrabWindow(window, x, y, w, h))
    if (((pixel >> 16) & 0xFF) > 180 && ((pixel >> 8) & 0xFF) > 160) ++bright;
  return bright;
}

TEST(SideScreens, HelpHighScoresAndCreditsOpenFromTheTitleScreenAndComeBack) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));

  PrivateDisplay display;
  Game game;
  AddReturningPlayer(game.Folder());
  ASSERT_TRUE(Files::WriteFileAtomically(
      game.Folder() + "/KeyMap.xml", ReadText(GLIMMER_SOURCE_DATA_DIR "/../tests/app/SideScreensKeyMap.xml")));
  game.Start();
  const std::string window = game.WaitForWindow(seconds(60));
  ASSERT_FALSE(window.empty()) << "no window appeared";
  ASSERT_TRUE(game.ReachTitle(window)) << game.Output();

  // Help: four pages, each with its picture and caption, then closed.
  ASSERT_TRUE(game.ClickUntil(window, kHelpX, kHelpY, "Help: opened")) << game.Output();
  for (int page = 1; page <= 3; ++page) {
    ASSERT_TRUE(game.ClickUntil(window, kNextX, kHelpButtonsY, "Help: page on")) << game.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the cross-fade
    const std::string shot = game.Folder() + "/help" + std::to_string(page) + ".ppm";
    EXPECT_GT(real_program::ScreenshotColours(window, shot), 200) << shot;
    // The caption stands in gold at the top.
    EXPECT_GT(BrightPixels(window, 200, 20, 400, 40), 40) << page;
  }
  ASSERT_TRUE(game.ClickUntil(window, kCloseX, kHelpButtonsY, "Help: closed")) << game.Output();

  // The high scores: all ten rows come up in about 2.3 s of the game's clock (which falls
  // behind the wall clock on a loaded machine); row 10's rank shows.
  ASSERT_TRUE(game.ClickUntil(window, kHiscoresX, kHiscoresY, "Highscores: opened"))
      << game.Output();
  EXPECT_TRUE(game.WaitUntil([&] { return BrightPixels(window, 98, 408, 40, 32) > 10; },  // "10"
                             seconds(20), [] {}))
      << "row 10 never showed";
  EXPECT_GT(real_program::ScreenshotColours(window, game.Folder() + "/scores.ppm"), 200);
  EXPECT_GT(BrightPixels(window, 98, 138, 40, 32), 4);   // "1"
  ASSERT_TRUE(game.ClickUntil(window, kBackX, kBackY, "Highscores: closed")) << game.Output();

  // The credits over the title screen's background; a click fades them out to the title.
  Shell("timeout 5 xdotool key --window " + window + " c >/dev/null 2>&1");
  ASSERT_TRUE(game.WaitForOutput("Credits: shown", seconds(20))) << game.Output();
  std::this_thread::sleep_for(seconds(3));
  EXPECT_GT(real_program::ScreenshotColours(window, game.Folder() + "/credits.ppm"), 200);
  const int ready = game.Occurrences("MainMenu ready");
  ASSERT_TRUE(game.ClickUntil(window, 400, 300, "Credits: left")) << game.Output();
  ASSERT_TRUE(game.WaitForOutput("MainMenu ready", ready + 1, seconds(20),
                                 [] {})) << game.Output();
  EXPECT_EQ(game.Occurrences("Credits: left"), 1);

  ASSERT_EQ(game.QuitBy(window, kExitX, kExitY), 0) << game.Output();
  const std::string log = ReadText(game.Folder() + "/Log/log.htm");
  const size_t error = log.find("Color = Red");
  EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
}

}  // namespace

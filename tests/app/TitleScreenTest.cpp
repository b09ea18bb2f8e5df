// A returning player's road through the title screen, played by real input on the real
// program's window: click-to-start leads straight to the title screen with the player
// welcomed back and the emblem in place; "Start a game" flies into the book menu, whose back
// button returns; the next start offers the saved place, and "Continue" opens it; "Exit" quits.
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
constexpr int kStartX = 162, kStartY = 156;  // "Start a game"
constexpr int kExitX = 162, kExitY = 416;    // "Exit"
constexpr int kBackX = 400, kBackY = 322;    // the book menu's way back
constexpr int kContinueX = 400, kContinueY = 329;

// Makes "Tester" the active player of the game folder's store.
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

TEST(TitleScreen, FliesIntoTheBookMenuAndOffersTheSavedPlaceAtTheNextStart) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));

  PrivateDisplay display;
  Game game;
  AddReturningPlayer(game.Folder());
  game.Start();
  const std::string window = game.WaitForWindow(seconds(60));
  ASSERT_FALSE(window.empty()) << "no window appeared";
  ASSERT_TRUE(game.ReachTitle(window)) << game.Output();
  EXPECT_NE(game.Output().find("MainMenu shown: WelcomeBackPlayer Tester"), std::string::npos)
      << game.Output();
  // The emblem's gold star stands in the portal at the scene's centre.
  const std::vector<unsigned long> star = real_program::GrabWindow(window, 398, 247, 4, 4);
  ASSERT_FALSE(star.empty());
  for (unsigned long pixel : star) EXPECT_GT((pixel >> 16) & 0xFF, 150u) << std::hex << pixel;

  ASSERT_TRUE(game.ClickUntil(window, kStartX, kStartY, "Books: entered from the title screen"))
      << game.Output();
  EXPECT_NE(game.Output().find("MainMenu: flies into the book menu"), std::string::npos);
  ASSERT_TRUE(game.ClickUntil(window, kBackX, kBackY, "MainMenu ready")) << game.Output();

  // The player's place is the book menu now: the next start asks first.
  ASSERT_TRUE(game.ClickUntil(window, kStartX, kStartY, "MainMenu: offers the saved game"))
      << game.Output();
  ASSERT_TRUE(game.ClickUntil(window, kContinueX, kContinueY, "Books ready")) << game.Output();
  EXPECT_NE(game.Output().find("MainMenu: continues the saved game (StartInBooksSavedGame)"),
            std::string::npos)
      << game.Output();
  ASSERT_TRUE(game.ClickUntil(window, kBackX, kBackY, "MainMenu ready")) << game.Output();
  ASSERT_EQ(game.QuitBy(window, kExitX, kExitY), 0) << game.Output();

  const std::string log = ReadText(game.Folder() + "/Log/log.htm");
  const size_t error = log.find("Color = Red");
  EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
}

}  // namespace

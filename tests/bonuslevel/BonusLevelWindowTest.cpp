// A differences level played end to end in the real program and a real (virtual) X window,
// started by the developer route as the book menu starts it: the card flies out of the book,
// a robot finds every difference from the generator's solution file, clicking the two copies
// in turn, the completion text flies, the card goes back into the book and the book menu is
// the screen again; the player's level has gone up by one. Screenshots stay in the build
// folder ("bonuslevel-shots").
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "support/DifferencesSupport.h"
#include "support/ScriptedGameSupport.h"

namespace {

using real_program::CopiesInPlace;
using real_program::ScriptedGame;
using real_program::SolutionPoints;
using real_program::Shell;
using std::chrono::seconds;

// The view's player has been through the first card's help: the fairy stays away.
bool WriteDeveloper(const ScriptedGame& game) {
  return Files::CreateFolderPath(game.dataFolder) &&
         Files::WriteFileAtomically(game.dataFolder + "/GameInfo.xml", R"(<?xml version="1.0" encoding="windows-1251" ?>
<root>
  <GameInfo />
  <Players>
    <Player name="Developer" ignoreShowedHints="false" highScoresId="1">
      <DataElem name="BonusLevelHelp" type="int" value="0" />
    </Player>
  </Players>
  <ActivePlayer name="Developer" />
</root>
)");
}

// Waits until the card's copies lie in their places; a picture of the flight on the way.
bool WaitForCopies(ScriptedGame& game, const std::string& flightShot) {
  for (int tick = 0; tick < 60; ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (tick % 2) game.Focus();
    if (tick == 2) game.Screenshot(flightShot);
    if (CopiesInPlace(game.WindowId())) return true;
  }
  return false;
}

// Does the action every second and a half until the program has printed the text.
template <class Action>
bool RepeatUntilPrinted(ScriptedGame& game, const std::string& text, Action action) {
  for (int tick = 0; tick < 20; ++tick) {
    if (game.Output().find(text) != std::string::npos) return true;
    game.Focus();
    action();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  return game.Output().find(text) != std::string::npos;
}

TEST(BonusLevelWindow, ARobotFindsEveryDifferenceAndTheCardGoesBackIntoTheBook) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  const std::vector<std::pair<int, int>> points = SolutionPoints(0);
  ASSERT_GE(points.size(), 6u);
  const std::string shots = GLIMMER_BINARY_DIR "/bonuslevel-shots";
  Shell("mkdir -p '" + shots + "'");

  ScriptedGame game("BonusLevelView/start.lua", "BonusCard = 0\nBonusQuitAfterReturn = true\n");
  ASSERT_TRUE(WriteDeveloper(game));
  ASSERT_TRUE(game.Start()) << "no window appeared";
  ASSERT_TRUE(game.WaitForLine("BonusLevelView: card 0 started", seconds(60))) << game.Output();
  ASSERT_TRUE(WaitForCopies(game, shots + "/1-flight.png")) << "the copies never came to their places";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  game.Screenshot(shots + "/2-playing.png");
  {
    real_program::DisplayPointerLock pointer;
    game.Focus();
    for (size_t i = 0; i < points.size(); ++i) {
      // Every other difference is clicked on the right copy.
      const int shift = i % 2 ? 374 : 0;
      game.Click(points[i].first + shift, points[i].second);
      if (i == 1) game.Screenshot(shots + "/3-found.png");
    }
  }
  std::this_thread::sleep_for(seconds(4));
  game.Screenshot(shots + "/4-complete.png");
  ASSERT_TRUE(game.WaitForLine("BonusLevel: back in the book menu", seconds(40))) << game.Output();
  EXPECT_EQ(0, game.WaitForExit(seconds(20)));
  std::string store;
  Files::ReadWholeFile(game.dataFolder + "/GameInfo.xml", store);
  // Level 4 (the first chapter's differences level) raised once.
  EXPECT_NE(std::string::npos, store.find("name=\"Level\" type=\"int\" value=\"5\"")) << store;
  EXPECT_EQ(std::string::npos, game.Log().find("ERROR")) << game.Log();
}

// Without a title screen to go back to, the in-game menu's "Leave" saves the level and ends
// the program.
TEST(BonusLevelWindow, LeaveInTheViewSavesTheLevelAndEndsTheProgram) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  const std::string shots = GLIMMER_BINARY_DIR "/bonuslevel-shots";
  Shell("mkdir -p '" + shots + "'");
  ScriptedGame game("BonusLevelView/start.lua", "BonusCard = 0\n");
  ASSERT_TRUE(WriteDeveloper(game));
  ASSERT_TRUE(game.Start()) << "no window appeared";
  ASSERT_TRUE(game.WaitForLine("BonusLevelView: card 0 started", seconds(60))) << game.Output();
  ASSERT_TRUE(WaitForCopies(game, shots + "/leave-1-flight.png"))
      << "the copies never came to their places";
  ASSERT_TRUE(RepeatUntilPrinted(game, "BonusLevel: menu opened", [&] { game.Key("Escape"); }))
      << game.Output();
  game.Screenshot(shots + "/leave-2-menu.png");
  ASSERT_TRUE(RepeatUntilPrinted(game, "BonusLevelView: left", [&] { game.Click(400, 380); }))
      << game.Output();
  EXPECT_EQ(0, game.WaitForExit(seconds(20)));
  EXPECT_TRUE(Files::FileExists(game.dataFolder + "/Developer_state.bin"));
  // No report on the way (a fade to a screen that is not there would be one).
  EXPECT_EQ(std::string::npos, game.Log().find("Color = Red")) << game.Log();
}

}  // namespace

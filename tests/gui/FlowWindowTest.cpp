// The flow screens in the real program and a real (virtual) X window: a cross-fade whose
// midpoint saves the store, a yes/no question in the fairy's bubble answered with the mouse,
// and the continue-game dialog, whose "Cancel" closes the program.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/ScriptedGameSupport.h"

namespace {

using real_program::DisplayPointerLock;
using real_program::ScriptedGame;
using real_program::Shell;
using std::chrono::seconds;

TEST(FlowWindow, CrossFadeHintAnswerAndContinueDialog) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  DisplayPointerLock pointer;
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));
  ASSERT_TRUE(Files::FileExists(GLIMMER_GAME_DIR "/FlowScreens/Flow.xml"));

  ScriptedGame game("FlowScreens/start.lua");
  ASSERT_TRUE(game.Start()) << "no window appeared";

  // The setting changed at the black midpoint is in the saved store before the program ends.
  ASSERT_TRUE(game.WaitForLine("Flow: crossed", seconds(60)));
  ASSERT_TRUE(game.WaitForLine("Flow: cross ended", seconds(20)));
  std::string store;
  Files::ReadWholeFile(game.dataFolder + "/GameInfo.xml", store);
  EXPECT_NE(std::string::npos, store.find(R"(name="MusicVolume" type="int" value="33")"));

  // The bubble opens right of the fairy's head (her default place, 400 x 300), 200 wide:
  // "Yes" sits 149 right of it and 10 below, that is at window (569, 285).
  game.Focus();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the freeze time
  game.Click(569, 285);
  EXPECT_TRUE(game.WaitForLine("Flow: answer Yes", seconds(20)));
  EXPECT_TRUE(game.WaitForLine("Flow: continue dialog shown", seconds(20)));

  // The question is drawn in the band above the level's lines: light letters on the dark
  // panel (the dialog fades in: wait for them).
  int letterPixels = 0;
  for (auto deadline = std::chrono::steady_clock::now() + seconds(10);
       letterPixels < 300 && std::chrono::steady_clock::now() < deadline;) {
    game.Focus();
    letterPixels = 0;
    for (unsigned long pixel : real_program::GrabWindow(game.WindowId(), 230, 172, 340, 56))
      letterPixels += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) > 500;
  }
  EXPECT_GE(letterPixels, 300) << "the question is missing";

  // "Cancel" of the dialog: 116 below the centre of the screen.
  game.Focus();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  game.Click(400, 416);
  EXPECT_TRUE(game.WaitForLine("Flow: cancel", seconds(20)));
  EXPECT_EQ(game.WaitForExit(seconds(30)), 0);
  EXPECT_EQ(std::string::npos, game.Log().find("LUA:")) << "a script failed";
}

}  // namespace

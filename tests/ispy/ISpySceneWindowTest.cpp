// A generated hidden-object scene in the real program and window, through the developer's
// scene view: the earth scene draws, the outlines of its regions pulse once highlighted, and
// a click on the heap of stones opens it, whose actions roll the stones away.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "support/PngFileSupport.h"
#include "support/ScriptedGameSupport.h"

namespace {

using real_program::DisplayPointerLock;
using real_program::ScriptedGame;
using real_program::Shell;
using std::chrono::seconds;

bool WaitForLog(ScriptedGame& game, const std::string& text, seconds limit) {
  for (auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;) {
    if (game.Log().find(text) != std::string::npos) return true;
    game.Focus();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return false;
}

// How many pixels of the box (window coordinates, y down) differ clearly between two shots.
int Changed(const png_file::Pixels& a, const png_file::Pixels& b, int x0, int y0, int x1, int y1) {
  int changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      int difference = 0;
      for (int c = 0; c < 3; ++c) difference += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
      if (difference > 40) ++changed;
    }
  return changed;
}

TEST(ISpySceneWindow, OutlinesPulseAndAnOpenedRegionPlaysItsActions) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null && command -v import >/dev/null")) GTEST_SKIP() << "no xdotool";
  DisplayPointerLock pointer;
  ASSERT_TRUE(Files::FileExists(GLIMMER_GAME_DIR "/ISpyEarthLevel.xml"));

  ScriptedGame game("ISpyScenes/start.lua");
  ASSERT_TRUE(game.Start()) << "no window appeared";
  ASSERT_TRUE(WaitForLog(game, "ISpySceneView: ISpyEarthLevel loaded", seconds(60))) << game.Log();
  const std::string shots = game.RunFolder();
  auto shot = [&](const std::string& name) {
    game.Focus();
    EXPECT_TRUE(game.Screenshot(shots + "/" + name + ".png"));
    return png_file::ReadPng(shots + "/" + name + ".png");
  };
  // The pointer rests in a corner, over no region.
  Shell("xdotool mousemove 5 5");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const png_file::Pixels plain = shot("plain");
  ASSERT_EQ(800, plain.width);

  // The heap of stones lies round (230, 232) of the scene: window (230, 368). Its outline
  // runs round it, about 70 pixels out.
  game.Key("h");
  std::vector<png_file::Pixels> glowing;
  const int x0 = 140, y0 = 290, x1 = 320, y1 = 450;
  // A loaded machine may hold a few frames back: the pulse is looked for over up to three
  // seconds, not in a fixed number of shots.
  int pulse = 0;
  for (int i = 0; i < 12 && pulse <= 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(180));
    glowing.push_back(shot("glow" + std::to_string(i)));
    if (i > 0) pulse = std::max(pulse, Changed(glowing[0], glowing.back(), x0, y0, x1, y1));
  }
  EXPECT_GT(Changed(plain, glowing[0], x0, y0, x1, y1), 200) << "no outline drawn";
  EXPECT_GT(pulse, 50) << "the outline does not pulse";

  // Opened: the stones fade away and roll aside (the region's hide and show actions).
  game.Click(230, 368);
  ASSERT_TRUE(WaitForLog(game, "ISpySceneView: opened earth_stones", seconds(20)));
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  const png_file::Pixels opened = shot("opened");
  EXPECT_GT(Changed(glowing[0], opened, 180, 330, 280, 410), 1500) << "the stones are still there";
  EXPECT_EQ(std::string::npos, game.Log().find("Color = Red")) << game.Log();
}

}  // namespace

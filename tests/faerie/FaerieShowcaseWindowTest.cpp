// The fairy's showcase in the real program and a real (virtual) X window, on its short
// tour: she appears, flies, points at the marked targets, asks in her bubble (answered with
// a real click on "Yes"), and a sliding fade carries a panel in by her hand and out again.
// The screenshots stay in the run folder when a check fails.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/PngFileSupport.h"
#include "support/ScriptedGameSupport.h"

namespace {

using real_program::DisplayPointerLock;
using real_program::ScriptedGame;
using real_program::Shell;
using std::chrono::seconds;

// Pixels of her gold hair and rose dress in a box of the window (y down): the night
// background is blue and violet, so warm pixels there are hers.
int FairyPixels(const png_file::Pixels& shot, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = std::max(0, top); y < std::min(shot.height, bottom); ++y)
    for (int x = std::max(0, left); x < std::min(shot.width, right); ++x) {
      const uint8_t* p = shot.At(x, y);
      if (p[0] > 170 && p[0] > p[2] + 40) ++count;
    }
  return count;
}

class ShowcaseWindow : public ::testing::Test {
 protected:
  png_file::Pixels Shot(const std::string& name) {
    const std::string file = game.RunFolder() + "/" + name + ".png";
    EXPECT_TRUE(game.Screenshot(file)) << name;
    return png_file::ReadPng(file);
  }
  void Pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
  }

  ScriptedGame game{"FaerieShowcase/start.lua", "ShowcaseQuick = true\n"};
};

TEST_F(ShowcaseWindow, SheShowsFliesPointsAsksAndCarriesThePanel) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null && command -v import >/dev/null"))
    GTEST_SKIP() << "no xdotool or import";
  DisplayPointerLock pointer;
  ASSERT_TRUE(Files::FileExists(GLIMMER_GAME_DIR "/FaerieShowcase/Showcase.xml"));
  ASSERT_TRUE(game.Start()) << "no window appeared";

  // Appeared at her place (400, 300): her figure stands above it, up to 120 px.
  ASSERT_TRUE(game.WaitForLine("Showcase: shown", seconds(60)));
  EXPECT_GT(FairyPixels(Shot("shown"), 350, 170, 450, 310), 40);

  // A flight, then her wand tip held on the mark at (30, 300): her figure to its right.
  ASSERT_TRUE(game.WaitForLine("Showcase: flown", seconds(30)));
  ASSERT_TRUE(game.WaitForLine("Showcase: pointing HintLeft_js", seconds(20)));
  Pause(0.8);
  EXPECT_GT(FairyPixels(Shot("pointing"), 30, 180, 160, 320), 40);
  ASSERT_TRUE(game.WaitForLine("Showcase: pointed HintRightUp_js", seconds(30)));

  // The bubble opens right of her head at (400, 300); "Yes" lies at about (539, 211).
  ASSERT_TRUE(game.WaitForLine("Showcase: asking", seconds(20)));
  game.Focus();
  Pause(1.5);  // past the bubble's freeze time
  Shot("asking");
  game.Click(539, 211);
  EXPECT_TRUE(game.WaitForLine("Showcase: answer Yes", seconds(20)));

  // Carried in: the panel's top edge at 170 from the top with her over it, holding it by
  // the hand; carried out: no panel, and she is where her hand was sent, (560, 250).
  ASSERT_TRUE(game.WaitForLine("Showcase: panel sliding in", seconds(20)));
  Pause(3.2);
  const png_file::Pixels in = Shot("panel_in");
  EXPECT_GT(FairyPixels(in, 340, 50, 460, 175), 40) << "not at the panel's edge";
  ASSERT_TRUE(game.WaitForLine("Showcase: panel gone", seconds(20)));
  const png_file::Pixels gone = Shot("panel_gone");
  EXPECT_GT(FairyPixels(gone, 480, 250, 640, 420), 40) << "not where her hand went";
  if (in.width > 0 && gone.width > 0) {
    // The panel's gold rim at the top edge: there while carried in, gone after.
    EXPECT_GT(FairyPixels(in, 220, 160, 300, 180), 20);
    EXPECT_LT(FairyPixels(gone, 220, 160, 300, 180), 5);
  }

  ASSERT_TRUE(game.WaitForLine("Showcase: done", seconds(20)));
  game.Focus();
  game.Key("Escape");
  EXPECT_EQ(game.WaitForExit(seconds(30)), 0);
  const std::string log = game.Log();
  EXPECT_EQ(std::string::npos, log.find("LUA:")) << "a script failed";
  EXPECT_EQ(std::string::npos, log.find("Color = Red")) << "an error was reported";
}

}  // namespace

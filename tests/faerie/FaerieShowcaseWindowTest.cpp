// The fairy's showcase in the real program and a real (virtual) X window, on its short
// tour: she appears, flies, points at the marked targets, asks in her bubble (answered with
// a real click on "Yes"), and a sliding fade carries a panel in by her hand and out again.
// The window's pictures stay in the run folder when a check fails.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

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
  bool Printed(const std::string& line) const { return game.Output().find(line) != std::string::npos; }
  // The window's picture now, read straight from the X server: far quicker than a screenshot
  // file on a busy machine.
  png_file::Pixels Grab() const {
    const std::vector<unsigned long> window = real_program::GrabWindow(game.WindowId(), 0, 0, 800, 600);
    png_file::Pixels shot;
    if (window.size() != 800u * 600u) return shot;
    shot.width = 800, shot.height = 600;
    for (unsigned long p : window)
      shot.rgba.insert(shot.rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(255)});
    return shot;
  }
  // Pictures of the window while she holds a state the program reports, until one shows what
  // holds answers true or the program has printed `until` (the state is over): the last one,
  // kept as name.png. Each state lasts a while of the game's time, which never runs ahead of
  // the wall clock.
  template <class Holds>
  png_file::Pixels ShotWhile(const std::string& name, const std::string& until, Holds holds) {
    png_file::Pixels shot;
    bool over = false;
    game.WaitUntil(
        [&] {
          if (over) return true;  // the last picture came after the end
          over = Printed(until);
          shot = Grab();
          return holds(shot);
        },
        seconds(60));
    png_file::WritePng(game.RunFolder() + "/" + name + ".png", shot);
    return shot;
  }

  ScriptedGame game{"FaerieShowcase/start.lua", "ShowcaseQuick = true\n"};
};

TEST_F(ShowcaseWindow, SheShowsFliesPointsAsksAndCarriesThePanel) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  DisplayPointerLock pointer;
  ASSERT_TRUE(Files::FileExists(GLIMMER_GAME_DIR "/FaerieShowcase/Showcase.xml"));
  ASSERT_TRUE(game.Start()) << "no window appeared";

  // Appeared at her place (400, 300), where she stays until she is shown: her figure stands
  // above it, up to 120 px.
  const auto standsThere = [](const png_file::Pixels& shot) { return FairyPixels(shot, 350, 170, 450, 310) > 40; };
  EXPECT_TRUE(standsThere(ShotWhile("shown", "Showcase: shown", standsThere)));
  ASSERT_TRUE(game.WaitForLine("Showcase: shown", seconds(60)));

  // A flight, then her wand tip held on the mark at (30, 300) while she points: her figure to
  // its right.
  ASSERT_TRUE(game.WaitForLine("Showcase: flown", seconds(30)));
  ASSERT_TRUE(game.WaitForLine("Showcase: pointing HintLeft_js", seconds(20)));
  const auto rightOfTheMark = [](const png_file::Pixels& shot) { return FairyPixels(shot, 30, 180, 160, 320) > 40; };
  EXPECT_TRUE(rightOfTheMark(ShotWhile("pointing", "Showcase: pointed HintLeft_js", rightOfTheMark)));
  ASSERT_TRUE(game.WaitForLine("Showcase: pointed HintRightUp_js", seconds(30)));

  // The bubble opens right of her head at (400, 300); "Yes" lies at about (539, 211) and
  // takes a click once the bubble's freeze time has passed.
  ASSERT_TRUE(game.WaitForLine("Showcase: asking", seconds(20)));
  ASSERT_TRUE(game.WaitForLogLine("Hint: ShowcaseQuestion opens", seconds(20)));
  png_file::WritePng(game.RunFolder() + "/asking.png", Grab());
  EXPECT_TRUE(game.WaitUntil(
      [&] {
        game.Click(539, 211);
        return game.WaitForLine("Showcase: answer Yes", seconds(3));
      },
      seconds(30)));

  // Carried in: once the slide has ended the panel rests, its top edge at 170 from the top
  // with her over it, holding it by the hand, until she carries it out; carried out: no
  // panel, and she sits where her hand was sent, (560, 250), until she says goodbye.
  ASSERT_TRUE(game.WaitForLine("Showcase: panel sliding in", seconds(20)));
  ASSERT_TRUE(game.WaitForLogLine("FadePushSlider: ShowcasePanel in place", seconds(30)));
  const auto heldByHer = [](const png_file::Pixels& shot) {
    return FairyPixels(shot, 340, 50, 460, 175) > 40 && FairyPixels(shot, 220, 160, 300, 180) > 20;
  };
  const png_file::Pixels in = ShotWhile("panel_in", "Showcase: panel in", heldByHer);
  EXPECT_GT(FairyPixels(in, 340, 50, 460, 175), 40) << "not at the panel's edge";
  ASSERT_TRUE(game.WaitForLine("Showcase: panel gone", seconds(30)));
  const auto whereHerHandWent = [](const png_file::Pixels& shot) { return FairyPixels(shot, 480, 250, 640, 420) > 40; };
  const png_file::Pixels gone = ShotWhile("panel_gone", "Showcase: done", whereHerHandWent);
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

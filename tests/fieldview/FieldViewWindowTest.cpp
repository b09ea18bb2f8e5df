// The developer layer "FieldView" in the real program and a real (virtual) X window: its
// own level dealt and lit, shown in a style of each element, then the map sliding up. The
// screenshots stay in the build folder ("fieldview-shots") for looking at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "support/PngFileSupport.h"
#include "support/ScriptedGameSupport.h"

namespace {

using real_program::ScriptedGame;
using real_program::Shell;
using std::chrono::seconds;

struct Probe {
  int x = 0, y = 0, kind = -1, wall = 0, hover = 0;
};

// The place the tour printed for a cell ("FieldView: cell c r at x y kind wall hover").
Probe ProbeOf(const std::string& output, int column, int row) {
  Probe p;
  const std::string key = "FieldView: cell " + std::to_string(column) + " " + std::to_string(row) + " at ";
  const size_t at = output.find(key);
  if (at == std::string::npos) return p;
  std::istringstream in(output.substr(at + key.size()));
  in >> p.x >> p.y >> p.kind >> p.wall >> p.hover;
  return p;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The mean colour of the 5 x 5 pixels round (x, y).
Rgb Patch(const png_file::Pixels& shot, int x, int y) {
  Rgb sum;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const uint8_t* p = shot.At(x + dx, y + dy);
      sum.r += p[0], sum.g += p[1], sum.b += p[2];
    }
  return {sum.r / 25, sum.g / 25, sum.b / 25};
}

int Dominant(const Rgb& c) { return c.r >= c.g && c.r >= c.b ? 0 : c.g >= c.b ? 1 : 2; }
int Distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(FieldViewWindow, ALevelInEachElementsStyleWithItsPanelTubeAndMap) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));
  ASSERT_TRUE(Files::FileExists(GLIMMER_GAME_DIR "/FieldView/start.lua"));
  const std::string shots = GLIMMER_BINARY_DIR "/fieldview-shots";
  Shell("mkdir -p '" + shots + "'");

  // Ground cells away from the energy, and the receiver's middle cell.
  ScriptedGame game("FieldView/start.lua",
                    "FieldViewStyles = { 8, 12, 4, 0 }\nFieldViewStop = 3.5\n"
                    "FieldViewProbes = { {6, 2}, {7, 1}, {8, 2}, {9, 1}, {6, 1}, {12, 3} }\n");
  ASSERT_TRUE(game.Start()) << "no window appeared";
  ASSERT_TRUE(game.WaitForLine("FieldView: level showcase", seconds(60))) << game.Output();
  const std::string output = game.Output();
  const std::vector<Probe> ground = {ProbeOf(output, 6, 2), ProbeOf(output, 7, 1), ProbeOf(output, 8, 2),
                                     ProbeOf(output, 9, 1), ProbeOf(output, 6, 1)};
  const Probe receiver = ProbeOf(output, 12, 3);
  ASSERT_GT(receiver.x, 0) << output;
  // The gems' hues: ruby red, emerald green, sapphire blue (kinds 0, 2, 3).
  const std::map<int, int> gemChannel = {{0, 0}, {2, 1}, {3, 2}};

  Rgb lastGround;
  const char* styles[] = {"GroundGnome", "FireDragon", "AirDragon", "WaterDragon"};
  for (const char* style : styles) {
    ASSERT_TRUE(game.WaitForLine(std::string("FieldView: style ") + style, seconds(30))) << style;
    game.Focus();
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    const std::string file = shots + "/fieldview-" + style + ".png";
    ASSERT_TRUE(game.Screenshot(file)) << style;
    png_file::Pixels shot = png_file::ReadPng(file);
    // On a busy machine the new style's frames can come late: look again a few times (well
    // within the style's stop) while the ground still shows the last style or a gem does
    // not show its hue yet.
    auto settled = [&] {
      if (shot.width != 800 || shot.height != 600 || ground[0].x <= 0) return true;
      if (lastGround.r + lastGround.g + lastGround.b > 0 &&
          Distance(Patch(shot, ground[0].x - 17, ground[0].y - 17), lastGround) <= 20)
        return false;
      for (const Probe& p : ground)
        if (p.x > 0 && !p.hover && gemChannel.count(p.kind) &&
            gemChannel.at(p.kind) != Dominant(Patch(shot, p.x, p.y)))
          return false;
      return true;
    };
    for (int retry = 0; retry < 6 && !settled(); ++retry) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      ASSERT_TRUE(game.Screenshot(file)) << style;
      shot = png_file::ReadPng(file);
    }
    ASSERT_EQ(800, shot.width);
    ASSERT_EQ(600, shot.height);
    // A gem's centre shows its hue; the ground near a cell's upper-left corner (where the
    // gems leave it open) is lit, and changes with the style.
    int gems = 0;
    Rgb groundColour;
    for (const Probe& p : ground) {
      ASSERT_GT(p.x, 0);
      if (p.hover || !gemChannel.count(p.kind)) continue;
      ++gems;
      EXPECT_EQ(gemChannel.at(p.kind), Dominant(Patch(shot, p.x, p.y)))
          << style << ": kind " << p.kind << " at " << p.x << ", " << p.y;
    }
    EXPECT_GT(gems, 0) << style;
    groundColour = Patch(shot, ground[0].x - 17, ground[0].y - 17);
    EXPECT_GT(groundColour.r + groundColour.g + groundColour.b, 90) << style;
    EXPECT_GT(Distance(groundColour, lastGround), 20) << style << ": the ground did not change";
    lastGround = groundColour;
    // The receiver covers its cells: its middle is not the ground around it.
    EXPECT_GT(Distance(Patch(shot, receiver.x, receiver.y), groundColour), 40) << style;
    // The panel along the bottom and the tube at the right edge are drawn over the backdrop.
    EXPECT_GT(Distance(Patch(shot, 400, 590), Patch(shot, 400, 300)), 0) << style;
  }

  // The fish swim: where the first one was at the last style and at the next stop.
  ASSERT_TRUE(game.WaitForLine("FieldView: chain", seconds(30)));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string tour = game.Output();
  const size_t water = tour.find("FieldView: style WaterDragon"), chain = tour.find("FieldView: chain");
  const size_t fishThen = tour.find("FieldView: fish at", water), fishNow = tour.find("FieldView: fish at", chain);
  ASSERT_NE(std::string::npos, fishThen);
  ASSERT_NE(std::string::npos, fishNow);
  EXPECT_NE(tour.substr(fishThen, tour.find('\n', fishThen) - fishThen),
            tour.substr(fishNow, tour.find('\n', fishNow) - fishNow));

  // The map slides up over the field.
  ASSERT_TRUE(game.WaitForLine("FieldView: map open", seconds(30)));
  game.Focus();
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  const std::string mapShot = shots + "/fieldview-map.png";
  ASSERT_TRUE(game.Screenshot(mapShot));
  const png_file::Pixels map = png_file::ReadPng(mapShot);
  ASSERT_EQ(800, map.width);
  const png_file::Pixels before = png_file::ReadPng(shots + "/fieldview-WaterDragon.png");
  EXPECT_GT(Distance(Patch(map, 400, 300), Patch(before, 400, 300)), 40);

  EXPECT_EQ(std::string::npos, game.Log().find("LUA:")) << "a script failed";
}

}  // namespace

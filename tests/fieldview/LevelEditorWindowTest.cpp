// The level editor in the real program and a real (virtual) X window, from its own start
// script: il1 saved under a new name without a question, an existing name asked about,
// the copy deleted again so that "level.xml" holds what it held, a decoration from the
// palette (its chosen tab highlighted over the tab buttons) saved with il1, and a rectangle
// picked on a sheet the script hands the picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <tinyxml.h>

#include "support/PngFileSupport.h"
#include "support/ScriptedGameSupport.h"

namespace {

using real_program::DisplayPointerLock;
using real_program::ScriptedGame;
using real_program::Shell;
using std::chrono::seconds;

// The levels of a level file, each printed the same way whatever the file's layout.
std::string PrintedLevels(const std::string& path) {
  TiXmlDocument document;
  if (!document.LoadFile(path.c_str()) || !document.RootElement()) return "";
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  document.RootElement()->Accept(&printer);
  return printer.CStr();
}

// Red plus green of the 3 x 3 pixels round (x, y): the gold of the tab highlight raises it
// over the violet tab buttons.
int Warmth(const png_file::Pixels& shot, int x, int y) {
  int sum = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) sum += shot.At(x + dx, y + dy)[0] + shot.At(x + dx, y + dy)[1];
  return sum / 9;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(LevelEditorWindow, SaveAsACopyDeleteItAndAddADecoration) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  DisplayPointerLock pointer;
  ASSERT_TRUE(Files::FileExists(GLIMMER_GAME_DIR "/LevelEditor/start.lua"));

  ScriptedGame game("LevelEditor/start.lua");
  ASSERT_TRUE(game.Start()) << "no window appeared";
  ASSERT_TRUE(game.WaitForLine("LevelEditor: editing il1", seconds(60))) << game.Output();
  const std::string gameFolder = game.dataFolder.substr(0, game.dataFolder.find("/xdg/"));
  const std::string levelFile = gameFolder + "/level.xml";
  const std::string before = PrintedLevels(levelFile);
  ASSERT_NE(std::string::npos, before.find("name=\"il1\""));

  // The bar's "Levels", then il1 at the top of the first column.
  game.Focus();
  game.Click(56, 18);
  ASSERT_TRUE(game.WaitForLine("LevelEditor: level list", seconds(20)));
  game.Click(28, 33);
  // "Save" on an existing name asks; "No" keeps the file.
  game.Click(646, 548);
  ASSERT_TRUE(game.WaitForLine("LevelEditor: confirm rewrite", seconds(20))) << game.Output();
  game.Click(462, 288);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // A new name: saved at once.
  for (const char* key : {"c", "o", "p", "y"}) game.Key(key);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  game.Click(646, 548);
  bool saved = false;
  for (auto deadline = std::chrono::steady_clock::now() + seconds(20); !saved && std::chrono::steady_clock::now() < deadline;) {
    saved = PrintedLevels(levelFile).find("name=\"il1copy\"") != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_TRUE(saved) << game.Output();
  EXPECT_EQ(1, Count(game.Output(), "LevelEditor: confirm rewrite"));

  // "Delete": the file is back to what it was.
  game.Click(744, 548);
  ASSERT_TRUE(game.WaitForLine("LevelEditor: deleted", seconds(20)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(before, PrintedLevels(levelFile));

  // The palette: the first tab's fifth item (the cave) added to the field, then il1 saved
  // over itself with the confirmation's "Yes".
  game.Click(744, 580);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  game.Click(160, 18);
  ASSERT_TRUE(game.WaitForLine("LevelEditor: palette", seconds(20)));
  // The chosen tab (the first) pulses gold over its button; the second tab's button stays
  // plain. A few shots catch the pulse away from its dark moment.
  int brightest = -1000;
  game.Focus();
  for (int shot = 0; shot < 6 && brightest <= 40; ++shot) {
    std::this_thread::sleep_for(std::chrono::milliseconds(170));
    const std::string file = game.RunFolder() + "/palette.png";
    ASSERT_TRUE(game.Screenshot(file));
    const png_file::Pixels pixels = png_file::ReadPng(file);
    ASSERT_EQ(800, pixels.width);
    brightest = std::max(brightest, Warmth(pixels, 36, 24) - Warmth(pixels, 76, 24));
  }
  EXPECT_GT(brightest, 40) << "the chosen tab shows no highlight";
  game.Click(150, 202);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  game.Click(728, 468);
  ASSERT_TRUE(game.WaitForLine("LevelEditor: decoration added", seconds(20)));
  game.Click(728, 500);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  game.Click(56, 18);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  game.Click(28, 33);
  game.Click(646, 548);
  ASSERT_TRUE(game.WaitForLine("LevelEditor: confirm rewrite", seconds(20)));
  game.Click(338, 288);
  ASSERT_TRUE(game.WaitForLine("LevelEditor: rewritten", seconds(20))) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string after = PrintedLevels(levelFile);
  const size_t il1 = after.find("name=\"il1\"");
  ASSERT_NE(std::string::npos, il1);
  const size_t end = after.find("</Level>", il1);
  EXPECT_NE(std::string::npos, after.substr(il1, end - il1).find("<Peshera name=\"GroundGnomeCave\"")) << after.substr(il1, end - il1);

  game.Key("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // "Pictures": the rectangle picker gets the chip sheet (256 px, centred at (300, 300))
  // from the script; a drag from its top-left cell one cell right and down, then "Ok".
  game.Click(472, 18);
  ASSERT_TRUE(game.WaitForLine("LevelEditor: picture #Chips", seconds(20))) << game.Output();
  Shell("xdotool mousemove --window " + game.WindowId() + " 190 190 sleep 0.3 mousedown 1 sleep 0.2 " +
        "mousemove --window " + game.WindowId() + " 215 215 sleep 0.2 " +
        "mousemove --window " + game.WindowId() + " 240 240 sleep 0.3 mouseup 1 sleep 0.2");
  game.Click(688, 258);
  ASSERT_TRUE(game.WaitForLine("LevelEditor: rectangle 0 0 2 2", seconds(20))) << game.Output();
  game.Click(688, 508);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  game.Click(576, 18);
  EXPECT_EQ(game.WaitForExit(seconds(30)), 0);
  EXPECT_EQ(std::string::npos, game.Log().find("LUA:")) << "a script failed";
}

}  // namespace

// A player's first visit, played by real input events on the real program's window: the
// splash and load screens, click-to-start, new profiles typed in, one deleted and one
// chosen, on to the title screen, the music turned down in its options, quit there; then what
// the program left behind is checked, and a second start goes straight to the title screen
// with the player welcomed back and the volume found again. From there the new player's road
// goes on: "Start a game" into the book menu and its first tips, the start button, the
// prologue skipped by a click, and the earth hidden-object level with its tutorial's first
// words; the level left through its menu keeps the tutorial due. (The road goes on in the
// hidden-object level's scenarios, tests/ispy/ISpyLevelWindowTest.cpp, from a player like
// this one: the tutorial, then the level played to its key, which breaks the first book's
// lock; the book menu's key scenario, tests/app/BookMenuTest.cpp, opens the first book from
// the profile that leaves.) Screenshots of the main moments stay in the build folder
// ("test-shots/new-player").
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

namespace at = real_program::at;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Points of the window, from its top-left corner.
constexpr int kOptionsX = 162, kOptionsY = 208;   // the title screen's "Options"
constexpr int kLevelMenuX = 727, kLevelMenuY = 477;  // the hidden-object level's "Menu"

// How many pixels of two grabs of one rectangle differ.
int ChangedPixels(const std::vector<unsigned long>& before, const std::vector<unsigned long>& after) {
  if (before.size() != after.size()) return -1;
  int changed = 0;
  for (size_t k = 0; k < before.size(); ++k) changed += before[k] != after[k];
  return changed;
}

// The new-name box of the profile screen, as drawn.
std::vector<unsigned long> NameBox(const std::string& window) {
  return real_program::GrabWindow(window, 120, 416, 290, 36);
}

// Waits until the box looks like the empty one (its blinking caret aside) or, with empty
// false, until it shows a name; false when it does not within the limit.
bool WaitForNameBox(const std::string& window, const std::vector<unsigned long>& emptyBox,
                    bool empty, milliseconds limit) {
  for (auto deadline = std::chrono::steady_clock::now() + limit;;) {
    const bool looksEmpty = ChangedPixels(emptyBox, NameBox(window)) <= 150;
    if (looksEmpty == empty) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(200));
  }
}

// The box drawn steadily: two looks a moment apart differ by no more than the caret.
std::vector<unsigned long> SteadyNameBox(const std::string& window) {
  std::vector<unsigned long> box = NameBox(window);
  for (int look = 0; look < 20; ++look) {
    std::this_thread::sleep_for(milliseconds(250));
    std::vector<unsigned long> next = NameBox(window);
    const bool steady = ChangedPixels(box, next) <= 150;
    box = std::move(next);
    if (steady) break;
  }
  return box;
}

// Types a name into the focused box until it shows there: keys that come while the window
// is not yet focused or the screen not yet takes them are lost, so the typing is tried
// again, after rubbing out whatever of an earlier try did arrive.
bool TypeName(const std::string& window, const std::string& name,
              const std::vector<unsigned long>& emptyBox) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    real_program::FocusWindow(window, seconds(10));
    if (attempt > 0) Shell("timeout 5 xdotool key --delay 20 --repeat 16 BackSpace");
    Shell("timeout 10 xdotool type --delay 60 " + name);
    if (WaitForNameBox(window, emptyBox, false, milliseconds(4000))) return true;
  }
  return false;
}

// A picture of a main moment, kept as PNG beside the build; answers its distinct colours.
int Shot(const std::string& window, const std::string& folder, const std::string& name) {
  const std::string ppm = folder + "/../" + name + ".ppm";
  const int colours = real_program::ScreenshotColours(window, ppm);
  Shell("mkdir -p '" GLIMMER_BINARY_DIR "/test-shots/new-player' && convert '" + ppm +
        "' '" GLIMMER_BINARY_DIR "/test-shots/new-player/" + name + ".png' 2>/dev/null");
  return colours;
}

// The value of a setting line of GameInfo.xml, or "" when it is not there.
std::string SettingValue(const std::string& gameInfo, const std::string& name) {
  std::smatch match;
  const std::regex line("<DataElem name=\"" + name + "\" type=\"[a-z]+\" value=\"([^\"]*)\"");
  return std::regex_search(gameInfo, match, line) ? match[1].str() : std::string();
}

TEST(PlayerJourney, CreatesChoosesSetsMusicAndFindsThemAtTheNextStart) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));

  PrivateDisplay display;
  Game game;
  game.Start();
  std::string window = game.WaitForWindow(seconds(60));
  ASSERT_FALSE(window.empty()) << "no window appeared";
  ASSERT_TRUE(game.ReachProfiles(window)) << game.Output();

  // The typed name shows in the box (its caret alone changes a few pixels).
  const std::vector<unsigned long> emptyBox = SteadyNameBox(window);
  EXPECT_TRUE(TypeName(window, "Tester", emptyBox)) << "the typed name does not show";
  ASSERT_TRUE(game.ClickUntil(window, 570, 434, "Profiles: created Tester")) << game.Output();

  // A second player, deleted again through the fairy's yes/no bubble.
  ASSERT_TRUE(WaitForNameBox(window, emptyBox, true, milliseconds(5000))) << "the name stays";
  ASSERT_TRUE(TypeName(window, "Extra", emptyBox)) << "the typed name does not show";
  ASSERT_TRUE(game.ClickUntil(window, 570, 434, "Profiles: created Extra")) << game.Output();
  // Delete the selected (newest) player; the bubble opens, then Yes.
  ASSERT_TRUE(game.ClickUntil(window, 570, 250, "Profiles: asks to delete Extra"))
      << game.Output();
  ASSERT_TRUE(game.ClickUntil(window, 335, 494, "Profiles: deleted Extra")) << game.Output();

  // Play with the selected player, once the bubble has closed: on to the title screen.
  ASSERT_TRUE(game.ClickUntil(window, 570, 190, "Profiles: chose Tester")) << game.Output();
  ASSERT_TRUE(game.WaitForOutput("MainMenu shown: WelcomePlayer Tester", seconds(30)))
      << game.Output();
  ASSERT_TRUE(game.WaitForOutput("MainMenu ready", seconds(30))) << game.Output();

  ASSERT_TRUE(game.ClickUntil(window, kOptionsX, kOptionsY, "Options: opened")) << game.Output();
  // Near the left end of the music slider.
  ASSERT_TRUE(game.ClickUntil(window, 360, 224, "Options: music volume")) << game.Output();
  std::this_thread::sleep_for(milliseconds(300));
  const int colours = real_program::ScreenshotColours(window, game.Folder() + "/../options.ppm");
  EXPECT_GT(colours, 50) << "the options dialog looks blank";

  ASSERT_TRUE(game.ClickUntil(window, 400, 424, "Options: closed")) << game.Output();
  ASSERT_EQ(game.QuitBy(window, at::kTitleExit.x, at::kTitleExit.y), 0) << game.Output();

  std::smatch match;
  const std::string output = game.Output();
  ASSERT_TRUE(std::regex_search(output, match, std::regex("Options: music volume (\\d+)\\n(?![\\s\\S]*music volume)")));
  const std::string volume = match[1].str();
  EXPECT_NE(volume, "70");  // the shipped value: the click changed it

  const std::string gameInfo = ReadText(game.Folder() + "/GameInfo.xml");
  EXPECT_NE(gameInfo.find("<Player name=\"Tester\""), std::string::npos) << gameInfo;
  EXPECT_NE(gameInfo.find("<ActivePlayer name=\"Tester\""), std::string::npos) << gameInfo;
  EXPECT_EQ(gameInfo.find("\"Extra\""), std::string::npos) << gameInfo;
  EXPECT_EQ(SettingValue(gameInfo, "MusicVolume"), volume) << gameInfo;

  // The next start brings the player and the volume back.
  game.Start();
  window = game.WaitForWindow(seconds(60));
  ASSERT_FALSE(window.empty()) << "no window appeared at the second start";
  ASSERT_TRUE(game.ReachTitle(window)) << game.Output();
  EXPECT_NE(game.Output().find("Music volume " + volume + "\n"), std::string::npos);
  EXPECT_NE(game.Output().find("MainMenu shown: WelcomeBackPlayer Tester"), std::string::npos)
      << game.Output();

  // The road begins: the book menu greets the new player with her tips (each closes with a
  // click beside it); the start button plays the prologue before the first book's level.
  ASSERT_TRUE(game.TitleToBooks(window)) << game.Output();
  ASSERT_TRUE(game.ClickInBooksUntil(window, at::kBooksPlay, "Mult: scene 1 plays", seconds(60)))
      << game.Output();
  ASSERT_TRUE(game.WaitForOutput("Mult ready", seconds(20))) << game.Output();
  // A press meant for the book menu may have skipped the scene already.
  ASSERT_TRUE(game.Occurrences("Mult: scene 1 skipped") > 0 ||
              game.ClickUntil(window, 400, 300, "Mult: scene 1 skipped"))
      << game.Output();
  // The earth hidden-object level, its tutorial's first words over it.
  ASSERT_TRUE(game.WaitForOutput("ISpyLevel: the level of realm 0 starts", seconds(30))) << game.Output();
  ASSERT_TRUE(game.WaitForOutput("ISpyLevel ready", seconds(30))) << game.Output();
  ASSERT_TRUE(game.WaitForLog("ISpyLevel: tutorial step 1", seconds(20), [] {})) << game.Output();
  ASSERT_TRUE(game.WaitForLog("Hint: ISpyHelp1 opens", seconds(20), [] {})) << game.Output();
  std::this_thread::sleep_for(milliseconds(1000));  // her bubble opening
  EXPECT_GT(Shot(window, game.Folder(), "earth-level-tutorial"), 50);
  // The level's menu button and "Leave" go back to the title screen.
  ASSERT_TRUE(game.ClickUntil(window, kLevelMenuX, kLevelMenuY, "ISpyLevel: menu opened")) << game.Output();
  ASSERT_TRUE(game.ClickUntil(window, at::kMenuLeave.x, at::kMenuLeave.y, "ISpyLevel: left the level")) << game.Output();
  ASSERT_TRUE(game.WaitForOutput("MainMenu ready", 2, seconds(30), [] {})) << game.Output();
  ASSERT_EQ(game.QuitBy(window, at::kTitleExit.x, at::kTitleExit.y), 0) << game.Output();
  // The profile the hidden-object level's scenarios start from: the first book's level due,
  // its tutorial not done, the prologue seen.
  const std::string played = ReadText(game.Folder() + "/GameInfo.xml");
  EXPECT_EQ(SettingValue(played, "Level"), "0");
  EXPECT_EQ(SettingValue(played, "CompleteISpyLevels"), "0");
  EXPECT_NE(SettingValue(played, "ISpyHelp"), "0");
  EXPECT_EQ(SettingValue(played, "ViewedMultScenes"), "1");

  const std::string log = ReadText(game.Folder() + "/Log/log.htm");
  EXPECT_NE(log.find("Application start!"), std::string::npos);
  EXPECT_NE(log.find("Loading Resources\\Common.xml"), std::string::npos);
  const size_t shutdown = log.rfind(">Application shutdown!<");
  ASSERT_NE(shutdown, std::string::npos);
  EXPECT_EQ(log.find("<BR>", shutdown), log.rfind("<BR>")) << "not the last line";
  const size_t error = log.find("Color = Red");
  EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
}

}  // namespace

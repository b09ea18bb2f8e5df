// The earth hidden-object level in the real program and window: a player whose first book
// waits for its key starts the level from the book menu's start button, finds every piece
// and uses every tool as the scene's solution file says, clicks the key, closes the fairy's
// words and sees the key carried to the book's lock; and a level left halfway through the
// in-game menu continues after the continue-game offer with what was found.
#include <gtest/gtest.h>
#include <tinyxml.h>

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
using real_program::kPatience;
using real_program::PrivateDisplay;
using real_program::ReadText;
using real_program::Shell;
namespace at = real_program::at;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Window points, from the top-left corner.
constexpr int kKeyX = 425, kKeyY = 600 - 355;  // the earth key where it appears
constexpr int kBesideX = 400, kBesideY = 40;   // nothing of the level's
constexpr int kFrameX = 400, kFrameY = 8;      // the frame's top edge: swallows presses

// A returning player whose first book waits for its hidden-object level, the level's
// tutorial done (or not met yet), the book menu's talks told.
std::string NewReader(bool tutorialDone = true) {
  return R"(<?xml version="1.0" encoding="windows-1251" ?>
<root>
  <GameInfo />
  <Players>
    <Player name="Seeker" ignoreShowedHints="false" highScoresId="10">
      <DataElem name="HintsEnabled" type="bool" value="0" />
      <DataElem name="Level" type="int" value="0" />
      <DataElem name="CompleteISpyLevels" type="int" value="0" />
)" + std::string(tutorialDone ? "      <DataElem name=\"ISpyHelp\" type=\"int\" value=\"0\" />\n" : "") + R"(      <DataElem name="SavedInfo" type="int" value="0" />
      <ShowedHints><Hint name="BooksISpyHint01" /><Hint name="BooksISpyHint02" /></ShowedHints>
    </Player>
  </Players>
  <ActivePlayer name="Seeker" />
</root>
)";
}

struct Step {
  bool find = true;
  std::string id, item;
  int x = 0, y = 0;  // window coordinates
};

// The solution file's steps and the split items in slot order (first appearance in the
// level file).
bool ReadScene(const std::string& game, std::vector<Step>& steps, std::vector<std::string>& slots) {
  TiXmlDocument solution, level;
  if (!solution.LoadFile((game + "/ISpyEarthLevel_solution.xml").c_str()) ||
      !level.LoadFile((game + "/ISpyEarthLevel.xml").c_str()))
    return false;
  for (const TiXmlElement* e = solution.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
    Step step;
    step.find = std::string(e->Value()) == "find";
    step.id = e->Attribute(step.find ? "objectId" : "regionId");
    if (!step.find) step.item = e->Attribute("item");
    step.x = atoi(e->Attribute("x"));
    step.y = 600 - atoi(e->Attribute("y"));
    steps.push_back(step);
  }
  const std::string text = ReadText(game + "/ISpyEarthLevel.xml");
  const std::regex item("splitItemId=\"([a-z_]+)\"");
  for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it)
    if (std::find(slots.begin(), slots.end(), (*it)[1].str()) == slots.end()) slots.push_back((*it)[1].str());
  return slots.size() == 4;
}

class ISpyRun {
 public:
  explicit ISpyRun(bool tutorialDone = true) {
    Files::WriteFileAtomically(game.Folder() + "/GameInfo.xml", NewReader(tutorialDone));
  }

  // From the start through the title screen and the book menu's start button into the level.
  void EnterLevel(const std::string& line) {
    game.Start();
    window = game.WaitForWindow(seconds(60));
    ASSERT_FALSE(window.empty()) << "no window appeared";
    ASSERT_TRUE(game.ReachTitle(window)) << game.Output();
    ASSERT_TRUE(game.TitleToBooks(window)) << game.Output();
    ASSERT_TRUE(game.ClickInBooksUntil(window, at::kBooksPlay, line)) << game.Output();
    ASSERT_TRUE(game.WaitForOutput("ISpyLevel ready", seconds(30))) << game.Output();
  }
  // Clicks the point until the log has the line (a piece revealed by actions shows late; a
  // press too early only misses).
  bool ClickUntilLogged(int x, int y, const std::string& line, seconds limit = kPatience) {
    if (game.LogText().find(line) != std::string::npos) return true;
    real_program::Click(window, x, y);
    return game.WaitForLog(line, limit, real_program::Every(milliseconds(600), [&] {
                             real_program::Click(window, x, y);
                           }));
  }
  // A tool picked from its slot and used on its region. A tool used just before fades out
  // of the hand for half a second: the pick is tried again until the region opens.
  bool Use(const Step& step, int slot) {
    static const int kSlotX[4] = {198, 332, 466, 603};
    if (!game.WaitForLog("ISpyLevel: " + step.item + " is ready", seconds(10), [] {})) return false;
    const std::string opened = "ISpyLevel: opened " + step.id;
    for (int attempt = 0; attempt < 8; ++attempt) {
      real_program::Click(window, kSlotX[slot], 600 - 68);
      std::this_thread::sleep_for(milliseconds(250));
      real_program::Click(window, step.x, step.y);
      if (game.WaitForLog(opened, seconds(1), [] {})) return true;
      // Still in the hand: the right button puts it back.
      Shell("timeout 5 xdotool click --window " + window + " 3");
      std::this_thread::sleep_for(milliseconds(300));
    }
    return false;
  }
  int Shot(const std::string& name) {
    return real_program::ScreenshotColours(window, game.Folder() + "/../" + name + ".ppm");
  }
  int PlayerValue(const std::string& name) {
    std::smatch match;
    const std::string info = ReadText(game.Folder() + "/GameInfo.xml");
    const std::regex line("<DataElem name=\"" + name + "\" type=\"int\" value=\"(-?\\d+)\"");
    return std::regex_search(info, match, line) ? std::stoi(match[1].str()) : -1;
  }

  Game game;
  std::string window;
};

bool CanRun() {
  return std::getenv("DISPLAY") && Shell("command -v xdotool >/dev/null") &&
         Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood");
}

TEST(ISpyLevelWindow, TheEarthLevelIsPlayedToItsKeyWhichOpensTheFirstBook) {
  if (!CanRun()) GTEST_SKIP() << "no display, xdotool or program";
  PrivateDisplay display;
  ISpyRun run;
  std::vector<Step> steps;
  std::vector<std::string> slots;
  ASSERT_TRUE(ReadScene(GLIMMER_GAME_DIR, steps, slots));
  ASSERT_NO_FATAL_FAILURE(run.EnterLevel("ISpyLevel: the level of realm 0 starts"));
  Game& game = run.game;
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_GT(run.Shot("ispy-start"), 50);

  for (const Step& step : steps) {
    if (step.find) {
      ASSERT_TRUE(run.ClickUntilLogged(step.x, step.y, "ISpyLevel: found " + step.id)) << step.id;
    } else if (step.item.empty()) {
      ASSERT_TRUE(run.ClickUntilLogged(step.x, step.y, "ISpyLevel: opened " + step.id)) << step.id;
    } else {
      const int slot = int(std::find(slots.begin(), slots.end(), step.item) - slots.begin());
      ASSERT_TRUE(run.Use(step, slot)) << step.id;
    }
  }
  ASSERT_TRUE(game.WaitForOutput("ISpyLevel: the key of realm 0 appears", seconds(20))) << game.Output();
  EXPECT_GT(run.Shot("ispy-key"), 50);
  // The key waits after its 2 s; the fairy's explanation closes with a click beside it.
  ASSERT_TRUE(game.WaitForOutput("ISpyLevel: the key goes to the book menu", seconds(40),
                                 real_program::Every(milliseconds(1500), [&] {
                                   real_program::Click(run.window, kKeyX, kKeyY);
                                   real_program::Click(run.window, kBesideX, kBesideY);
                                 })))
      << game.Output();
  ASSERT_TRUE(game.WaitForOutput("Books: entered after a hidden-object level", seconds(20)));
  ASSERT_TRUE(game.WaitForLog("Books: the lock of book 0 breaks", seconds(30), [] {})) << game.Output();
  EXPECT_GT(run.Shot("ispy-lock"), 50);
  // The cross-fade into the book menu wrote the profile; the log has the level's line.
  EXPECT_EQ(1, run.PlayerValue("CompleteISpyLevels"));
  const std::string info = ReadText(game.Folder() + "/GameInfo.xml");
  EXPECT_NE(std::string::npos, info.find("watering_can_6"));
  EXPECT_NE(std::string::npos, info.find("earth_sapling"));
  const std::string log = game.LogText();
  EXPECT_NE(std::string::npos, log.find("I Spy-1 , "));
  const size_t error = log.find("Color = Red");
  EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
}

TEST(ISpyLevelWindow, ALevelLeftHalfwayContinuesWhereItWas) {
  if (!CanRun()) GTEST_SKIP() << "no display, xdotool or program";
  PrivateDisplay display;
  ISpyRun run;
  std::vector<Step> steps;
  std::vector<std::string> slots;
  ASSERT_TRUE(ReadScene(GLIMMER_GAME_DIR, steps, slots));
  ASSERT_NO_FATAL_FAILURE(run.EnterLevel("ISpyLevel: the level of realm 0 starts"));
  Game& game = run.game;
  for (size_t i = 0; i < 3; ++i)
    ASSERT_TRUE(run.ClickUntilLogged(steps[i].x, steps[i].y, "ISpyLevel: found " + steps[i].id)) << steps[i].id;
  // Escape opens the in-game menu; "Leave" goes to the title screen.
  ASSERT_TRUE(game.WaitForOutput("ISpyLevel: menu opened", seconds(20), real_program::Every(milliseconds(3000), [&] {
                                   Shell("timeout 5 xdotool key --window " + run.window + " Escape");
                                 })))
      << game.Output();
  ASSERT_TRUE(game.ClickUntil(run.window, at::kMenuLeave.x, at::kMenuLeave.y, "ISpyLevel: left the level")) << game.Output();
  ASSERT_TRUE(game.WaitForOutput("MainMenu ready", 2, seconds(30), [] {})) << game.Output();
  // The next start offers the saved place: the level comes back with its three finds.
  ASSERT_TRUE(game.ClickUntil(run.window, at::kTitleStart.x, at::kTitleStart.y, "MainMenu: offers the saved game")) << game.Output();
  ASSERT_TRUE(game.ContinueSavedGame(run.window, "ISpyLevel: the saved level continues"))
      << game.Output();
  ASSERT_TRUE(game.WaitForLog("ISpyEarthLevel starts with 3 items found", seconds(20), [] {})) << game.LogText();
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_GT(run.Shot("ispy-continued"), 50);
  ASSERT_TRUE(run.ClickUntilLogged(steps[3].x, steps[3].y, "ISpyLevel: found " + steps[3].id));
}

// A reader who has not met the tutorial: the fairy shows the lamp's two pieces, the panel,
// the pick and the dragon, and hands the scene over; each bubble closes with a click beside
// it (on the frame), each target is clicked until it is found.
TEST(ISpyLevelWindow, TheTutorialTeachesTheLampAndHandsTheSceneOver) {
  if (!CanRun()) GTEST_SKIP() << "no display, xdotool or program";
  PrivateDisplay display;
  ISpyRun run(false);
  std::vector<Step> steps;
  std::vector<std::string> slots;
  ASSERT_TRUE(ReadScene(GLIMMER_GAME_DIR, steps, slots));
  ASSERT_NO_FATAL_FAILURE(run.EnterLevel("ISpyLevel: the level of realm 0 starts"));
  Game& game = run.game;
  ASSERT_TRUE(game.WaitForLog("ISpyLevel: tutorial step 1", kPatience, [] {}));
  const auto reach = [&](int step) {
    return game.WaitForLog("ISpyLevel: tutorial step " + std::to_string(step), kPatience,
                           real_program::Every(milliseconds(1200), [&] {
                             real_program::Click(run.window, kFrameX, kFrameY);
                           }));
  };
  // Steps 1 and 2 are confirmed; at 3 and 4 the lamp's pieces are the only things findable.
  ASSERT_TRUE(reach(2)) << game.LogText();
  ASSERT_TRUE(reach(3)) << game.LogText();
  EXPECT_GT(run.Shot("tutorial-3"), 50);
  ASSERT_TRUE(run.ClickUntilLogged(steps[0].x, steps[0].y, "ISpyLevel: found lamp_1"));
  ASSERT_TRUE(run.ClickUntilLogged(steps[1].x, steps[1].y, "ISpyLevel: found lamp_2"));
  ASSERT_TRUE(reach(6)) << game.LogText();
  // Step 6: the lamp picked from its slot while the bubble is open.
  ASSERT_TRUE(game.WaitForLog("ISpyLevel: lamp is ready", kPatience, [] {}));
  ASSERT_TRUE(game.WaitForLog("ISpyLevel: tutorial step 7", kPatience, real_program::Every(milliseconds(1500), [&] {
                                real_program::Click(run.window, 198, 600 - 68);
                              })))
      << game.LogText();
  const Step& dragon = steps[15];
  ASSERT_EQ("earth_dragon", dragon.id);
  ASSERT_TRUE(run.ClickUntilLogged(dragon.x, dragon.y, "ISpyLevel: opened earth_dragon"));
  EXPECT_GT(run.Shot("tutorial-8"), 50);
  ASSERT_TRUE(game.WaitForLog("ISpyLevel: the tutorial is over", kPatience,
                              real_program::Every(milliseconds(1200), [&] {
                                real_program::Click(run.window, kFrameX, kFrameY);
                              })))
      << game.LogText();
  // The scene is handed over: a key's piece can be found now.
  ASSERT_TRUE(run.ClickUntilLogged(steps[2].x, steps[2].y, "ISpyLevel: found " + steps[2].id));
  const std::string log = game.LogText();
  const size_t error = log.find("Color = Red");
  EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
}

}  // namespace

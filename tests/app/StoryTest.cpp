// The story's cut-scenes and the final screen in the real program's window: the title
// screen's "Intro" plays the prologue, which a click skips back to the title screen; a player
// at the last level (as the road's scenario of the last differences level leaves one,
// tests/app/RoadTest.cpp) closes a book, hears the fairy's last talk, watches the finale,
// reaches the final screen, where a click leads on to the credits and back to the title
// screen, and finds the result on top of the high-score table. Screenshots of the main
// moments stay in the build folder ("test-shots/story").
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
constexpr int kStoryHiscoresX = 162, kStoryHiscoresY = 260;  // the title screen's "High scores"
constexpr int kHiscoresBackX = 400, kHiscoresBackY = 565;  // the table's "Back"
constexpr int kIntroX = 162, kIntroY = 364;        // the title screen's "Intro"
constexpr int kStoryBook0X = 195, kStoryBook0Y = 150;  // the earth book on the menu
constexpr int kSceneX = 150, kSceneY = 28;         // the scene window's top-left corner

constexpr int kStoryScore = 123456;

// A returning player at the level with every hidden-object level won and the book menu's
// talks due at that level told; at the last level the book menu is the player's place.
std::string StoryGameInfo(int level) {
  return R"(<?xml version="1.0" encoding="windows-1251" ?>
<root>
  <GameInfo />
  <Players>
    <Player name="Tester" ignoreShowedHints="false" highScoresId="10">
      <DataElem name="HintsEnabled" type="bool" value="1" />
      <DataElem name="Level" type="int" value=")" + std::to_string(level) + R"(" />
      <DataElem name="Score" type="int" value=")" + std::to_string(kStoryScore) + R"(" />
      <DataElem name="CompleteISpyLevels" type="int" value="4" />
      <DataElem name="SavedInfo" type="int" value=")" + std::to_string(level >= 80 ? 2 : 0) + R"(" />
      <ShowedHints><Hint name="BooksFaerieSit3" /><Hint name="BooksFaerieSit5" /><Hint name="BooksFaerieSit6" /><Hint name="BooksFaerieSit10" /></ShowedHints>
    </Player>
  </Players>
  <ActivePlayer name="Tester" />
</root>
)";
}

bool StoryCanRun() {
  return std::getenv("DISPLAY") && Shell("command -v xdotool >/dev/null") &&
         Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood");
}

class Story {
 public:
  explicit Story(int level) {
    Files::WriteFileAtomically(game.Folder() + "/GameInfo.xml", StoryGameInfo(level));
  }
  void ToTitle() {
    game.Start();
    window = game.WaitForWindow(seconds(60));
    ASSERT_FALSE(window.empty()) << "no window appeared";
    ASSERT_TRUE(game.ReachTitle(window)) << game.Output();
  }
  std::vector<unsigned long> Scene() {
    return real_program::GrabWindow(window, kSceneX, kSceneY, 500, 340);
  }
  // A picture of a main moment, kept as PNG; answers its distinct colours.
  int Shot(const std::string& name) {
    const std::string ppm = game.Folder() + "/../" + name + ".ppm";
    const int colours = real_program::ScreenshotColours(window, ppm);
    Shell("mkdir -p '" GLIMMER_BINARY_DIR "/test-shots/story' && convert '" + ppm +
          "' '" GLIMMER_BINARY_DIR "/test-shots/story/" + name + ".png' 2>/dev/null");
    return colours;
  }
  bool ClickUntil(int x, int y, const std::string& text, seconds limit = seconds(20)) {
    return game.WaitForOutput(text, limit, real_program::Every(milliseconds(2500), [&] {
                                real_program::Click(window, x, y);
                              }));
  }
  void ExpectCleanLog() {
    const std::string log = ReadText(game.Folder() + "/Log/log.htm");
    const size_t error = log.find("Color = Red");
    EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
  }

  Game game;
  std::string window;
};

TEST(Story, IntroPlaysThePrologueAndAClickReturnsToTheTitleScreen) {
  if (!StoryCanRun()) GTEST_SKIP() << "no display, xdotool or program";
  PrivateDisplay display;
  Story story(5);
  ASSERT_NO_FATAL_FAILURE(story.ToTitle());
  ASSERT_TRUE(story.game.ClickUntil(story.window, kIntroX, kIntroY, "Mult: scene 1 plays"))
      << story.game.Output();
  ASSERT_TRUE(story.game.WaitForOutput("Mult ready", seconds(10))) << story.game.Output();
  // The clouds drift and the book rises: the window changes from moment to moment.
  const std::vector<unsigned long> first = story.Scene();
  std::this_thread::sleep_for(milliseconds(2500));
  const std::vector<unsigned long> second = story.Scene();
  ASSERT_EQ(first.size(), second.size());
  ASSERT_FALSE(first.empty());
  int changed = 0;
  for (size_t i = 0; i < first.size(); ++i) changed += first[i] != second[i];
  EXPECT_GT(changed, int(first.size() / 50)) << "the scene stands still";
  EXPECT_GT(story.Shot("prologue"), 100);
  ASSERT_TRUE(story.ClickUntil(400, 300, "Mult: scene 1 skipped")) << story.game.Output();
  ASSERT_TRUE(story.game.WaitForOutput("MainMenu ready", 2, seconds(20), [] {}))
      << story.game.Output();
  ASSERT_EQ(story.game.QuitBy(story.window, at::kTitleExit.x, at::kTitleExit.y), 0) << story.game.Output();
  story.ExpectCleanLog();
}

// The high-score table's line of the player (id 10) in a GameInfo.xml text, and whether it
// is the table's first line.
std::string HighScoreLine(const std::string& gameInfo, bool* first) {
  const size_t table = gameInfo.find("<HighScores>");
  const size_t line = gameInfo.find("<Line id=\"10\"", table);
  if (table == std::string::npos || line == std::string::npos) return "";
  *first = gameInfo.find("<Line ", table) == line;
  return gameInfo.substr(line, gameInfo.find("/>", line) - line);
}

TEST(Story, TheLastLevelEndsWithTheFinaleTheCreditsAndTheHighScores) {
  if (!StoryCanRun()) GTEST_SKIP() << "no display, xdotool or program";
  PrivateDisplay display;
  Story story(80);
  ASSERT_NO_FATAL_FAILURE(story.ToTitle());
  // The saved place, the book menu, holds no saved game to offer: the start flies in.
  ASSERT_TRUE(story.game.TitleToBooks(story.window)) << story.game.Output();
  EXPECT_NE(story.game.Output().find("MainMenu: the saved place is the book menu; nothing to offer"),
            std::string::npos)
      << story.game.Output();
  // A book put back starts the last talk; her bubbles close with clicks beside them.
  ASSERT_TRUE(story.game.WaitForLog("Books: book 0 opens", seconds(20),
                                    real_program::Every(milliseconds(2500), [&] {
                                      real_program::Click(story.window, kStoryBook0X, kStoryBook0Y);
                                    })))
      << story.game.Output();
  ASSERT_TRUE(story.game.WaitForLog("Books: book 0 is back", seconds(20),
                                    real_program::Every(milliseconds(2500), [&] {
                                      real_program::Click(story.window, at::kBooksContinue.x, at::kBooksContinue.y);
                                    })))
      << story.game.Output();
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_GT(story.Shot("last-talk"), 100);
  ASSERT_TRUE(story.ClickUntil(at::kBooksBeside.x, at::kBooksBeside.y, "Books: the story is told", seconds(45)))
      << story.game.Output();
  ASSERT_TRUE(story.game.WaitForOutput("Mult ready", seconds(20))) << story.game.Output();
  std::this_thread::sleep_for(milliseconds(2500));
  EXPECT_GT(story.Shot("finale"), 100);
  ASSERT_TRUE(story.ClickUntil(400, 300, "Mult: scene 5 skipped")) << story.game.Output();
  ASSERT_TRUE(story.game.WaitForOutput("FinalScreen ready", seconds(20))) << story.game.Output();
  EXPECT_GT(story.Shot("final-screen"), 100);
  // A click leads on to the credits, and a click there back to the title screen.
  ASSERT_TRUE(story.ClickUntil(400, 300, "FinalScreen: continue")) << story.game.Output();
  ASSERT_TRUE(story.game.WaitForOutput("Credits: shown", seconds(20))) << story.game.Output();
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_GT(story.Shot("credits"), 100);
  ASSERT_TRUE(story.ClickUntil(400, 300, "Credits: left")) << story.game.Output();
  ASSERT_TRUE(story.game.WaitForOutput("MainMenu ready", 2, seconds(30), [] {})) << story.game.Output();
  // The table's rows come up one after the other over about two seconds.
  ASSERT_TRUE(story.ClickUntil(kStoryHiscoresX, kStoryHiscoresY, "Highscores: opened"))
      << story.game.Output();
  std::this_thread::sleep_for(milliseconds(2500));
  EXPECT_GT(story.Shot("high-scores"), 100);
  ASSERT_TRUE(story.ClickUntil(kHiscoresBackX, kHiscoresBackY, "Highscores: closed")) << story.game.Output();
  ASSERT_EQ(story.game.QuitBy(story.window, at::kTitleExit.x, at::kTitleExit.y), 0) << story.game.Output();

  // Each screen came once, in the road's order.
  const std::string output = story.game.Output();
  size_t at = 0;
  for (const char* line : {"Books: the story is told", "Mult: scene 5 plays", "FinalScreen shown",
                           "FinalScreen: continue", "Credits: shown", "Credits: left",
                           "Highscores: opened"}) {
    const size_t next = output.find(line, at);
    EXPECT_NE(next, std::string::npos) << line << " missing or out of order";
    EXPECT_EQ(1, story.game.Occurrences(line)) << line;
    if (next != std::string::npos) at = next;
  }
  // The player's result heads the table.
  const std::string gameInfo = ReadText(story.game.Folder() + "/GameInfo.xml");
  bool first = false;
  const std::string line = HighScoreLine(gameInfo, &first);
  EXPECT_NE(line.find("playerName=\"Tester\" score=\"" + std::to_string(kStoryScore) + "\" level=\"80\""),
            std::string::npos)
      << line;
  EXPECT_TRUE(first) << gameInfo;
  story.ExpectCleanLog();
}

}  // namespace

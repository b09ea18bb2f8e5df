// The road of the game through the real program's window, in scenarios that together walk
// it: a chapter's end (the last match-3 level won through a test stand-in, the book's scene,
// the chapter's differences level solved by clicks, the card back in the book, the next
// level); the last chapter's end (its differences level solved by clicks, the last card in
// the last book, the game's last level reached, which the story's scenario of the game's end
// starts from). Screenshots of the main moments stay in the build folder ("test-shots/road").
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Last: Xlib's macros would clash with gtest's names.
#include "support/DifferencesSupport.h"
#include "support/GameRun.h"

namespace {

using real_program::GameRun;
using real_program::PlayerSpec;
using real_program::ReadText;
using real_program::Shell;
using real_program::CopiesInPlace;
using real_program::SolutionPoints;
using real_program::WindowPoint;
using std::chrono::milliseconds;
using std::chrono::seconds;

class Road : public GameRun {
 public:
  explicit Road(const std::string& scenario) : shots_(GLIMMER_BINARY_DIR "/test-shots/road/" + scenario) {
    Shell("mkdir -p '" + shots_ + "'");
  }
  // A picture of a main moment, kept as PNG; answers its distinct colours.
  int Shot(const std::string& name) {
    const int colours = Colours(name);
    Shell("convert '" + game.Folder() + "/../" + name + ".ppm' '" + shots_ + "/" + name +
          ".png' 2>/dev/null");
    return colours;
  }
  // Clicks the point every few seconds until the scripts print the text.
  void ClickUntilPrinted(WindowPoint p, const std::string& text, seconds limit = seconds(20)) {
    ASSERT_TRUE(game.ClickUntil(window, p.x, p.y, text, limit)) << game.Output();
  }
  void WaitForPrinted(const std::string& text, seconds limit = seconds(30)) {
    ASSERT_TRUE(game.WaitForOutput(text, limit)) << game.Output();
  }
  // Clicks every difference of the card, the copies in turn, once they are in place.
  void SolveCard(int card) {
    const auto points = SolutionPoints(card);
    ASSERT_GE(points.size(), 6u) << "no solution for card " << card;
    ASSERT_TRUE(game.WaitUntil([&] { return CopiesInPlace(window); }, seconds(30), [] {}))
        << "the copies never came to their places";
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_GT(Shot("differences"), 50);
    for (size_t i = 0; i < points.size(); ++i)
      Click(WindowPoint{points[i].first + (i % 2 ? 374 : 0), points[i].second});
  }

 private:
  std::string shots_;
};

TEST(Road, AChaptersLastLevelLeadsThroughItsDifferencesLevelToTheNextChapter) {
  GLIMMER_REQUIRE_WINDOW();
  Road road("chapter-end");
  PlayerSpec player;
  player.level = 3;  // the first chapter's last match-3 level
  player.shownHints = real_program::AllHintsBut({});
  player.moreVariables = "      <DataElem name=\"BonusLevelHelp\" type=\"int\" value=\"0\" />\n";
  road.Seed({player});
  road.Write("KeyMap.xml", ReadText(GLIMMER_SOURCE_DATA_DIR "/../tests/app/BookMenuKeyMap.xml"));
  ASSERT_NO_FATAL_FAILURE(road.StartToTitle());
  // The title screen flies into the book menu (without a cross-fade: no "Books ready").
  ASSERT_TRUE(road.game.TitleToBooks(road.window)) << road.game.Output();
  std::this_thread::sleep_for(milliseconds(1500));

  // The level is won (the stand-in): the book's scene, then the chapter's differences level.
  road.Key("F");
  ASSERT_TRUE(road.game.WaitForLog("Books: the story letters rest", seconds(40), [] {}))
      << road.game.Output();
  EXPECT_GT(road.Shot("book-scene"), 50);
  // The open book's continue button starts the chapter's differences level.
  ASSERT_TRUE(road.ClickUntilLogged(real_program::at::kBooksContinue,
                                    "Books: the bonus level of card 0 starts", seconds(40)))
      << road.game.Output();
  ASSERT_NO_FATAL_FAILURE(road.SolveCard(0));
  std::this_thread::sleep_for(seconds(3));
  EXPECT_GT(road.Shot("card-complete"), 50);
  ASSERT_TRUE(road.game.WaitForOutput("BonusLevel: back in the book menu", seconds(60), [] {}))
      << road.game.Output();
  std::this_thread::sleep_for(seconds(2));
  EXPECT_GT(road.Shot("card-in-book"), 50);
  road.Key("Escape");
  ASSERT_TRUE(road.game.WaitForOutput("MainMenu ready", 2, seconds(30),
                                      real_program::Every(milliseconds(3000), [&] {
                                        road.Click(real_program::at::kBooksBeside);
                                        road.Key("Escape");
                                      })))
      << road.game.Output();
  ASSERT_NO_FATAL_FAILURE(road.ExitFromTitle());
  // The next chapter's first level is due (the store writes it on the way out).
  EXPECT_EQ(5, real_program::PlayerInt(road.GameInfoText(), "Level"));
  road.ExpectCleanLog();
}

// The player the last differences level leaves behind, whom the story's scenario of the game's
// end starts from (tests/app/StoryTest.cpp): the level after the last, every book's
// hidden-object level won, the score kept.
constexpr int kScore = 123456;

TEST(Road, TheLastDifferencesLevelPutsTheLastCardIntoItsBook) {
  GLIMMER_REQUIRE_WINDOW();
  Road road("game-end");
  PlayerSpec player;
  player.level = 79;  // the last chapter's differences level (card 15)
  player.score = kScore;
  player.hints = true;
  player.shownHints = real_program::AllHintsBut({});
  road.Seed({player});
  ASSERT_NO_FATAL_FAILURE(road.StartToTitle());
  ASSERT_TRUE(road.game.TitleToBooks(road.window)) << road.game.Output();
  // The book menu opens the last book on its card; its continue button starts the level
  // (pressed at once: a press before the book waits for it is held until it does).
  ASSERT_TRUE(road.game.WaitForLog("Books: book 3 opens", seconds(30), [] {})) << road.game.Output();
  ASSERT_TRUE(road.ClickUntilLogged(real_program::at::kBooksContinue,
                                    "Books: the bonus level of card 15 starts", seconds(40)))
      << road.game.Output();
  ASSERT_NO_FATAL_FAILURE(road.SolveCard(15));
  ASSERT_NO_FATAL_FAILURE(road.WaitForPrinted("BonusLevel: back in the book menu", seconds(60)));
  ASSERT_TRUE(road.game.WaitForLog("Books: the story letters rest", seconds(30), [] {}))
      << road.game.Output();
  EXPECT_GT(road.Shot("last-card-in-book"), 50);
  // Back to the title screen and out (the last talk is the story's scenario).
  ASSERT_TRUE(road.game.WaitForOutput("MainMenu ready", 2, seconds(30),
                                      real_program::Every(milliseconds(3000), [&] { road.Key("Escape"); })))
      << road.game.Output();
  ASSERT_NO_FATAL_FAILURE(road.ExitFromTitle());
  const std::string gameInfo = road.GameInfoText();
  EXPECT_EQ(80, real_program::PlayerInt(gameInfo, "Level"));
  EXPECT_EQ(4, real_program::PlayerInt(gameInfo, "CompleteISpyLevels"));
  EXPECT_EQ(kScore, real_program::PlayerInt(gameInfo, "Score"));
  EXPECT_EQ(2, real_program::PlayerInt(gameInfo, "SavedInfo"));  // the book menu is the place
  road.ExpectCleanLog();
}

}  // namespace

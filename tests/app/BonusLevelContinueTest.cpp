// A differences level left halfway and continued, played by real input on the real program's
// window: a returning player at level 14 flies from the title screen into the book menu,
// which starts the bonus level of card 2; the first find's lit mark brings the fairy's
// remark; while her bubble is open, the level's menu button opens the in-game menu, whose
// "Leave" saves the level and returns to the title screen; the program quits. At the next
// start the title screen's fairy offers the presentation, which is declined (its differences
// play on the level's widget all the same); then the continue offer resumes the level with
// its find: the remaining ones complete it, and the player's table holds the level's row.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

// Last: Xlib's macros would clash with gtest's names.
#include "support/DifferencesSupport.h"
#include "support/GameRun.h"

namespace {

using real_program::CopiesInPlace;
using real_program::GameRun;
using real_program::PlayerSpec;
using real_program::WindowPoint;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr WindowPoint kTitleTalk{273, 564};  // the title screen's fairy medallion
constexpr WindowPoint kLevelMenu{81, 39};    // the level's menu button
constexpr const char* kOk = "textures/gui/OkNormal.png";  // a bubble's "Ok"
constexpr const char* kNo = "textures/gui/NoNormal.png";  // and "No"

// Window points of the card's differences on the left copy.
std::vector<WindowPoint> CardPoints(int card) {
  std::vector<WindowPoint> points;
  for (const auto& [x, y] : real_program::SolutionPoints(card)) points.push_back({x, y});
  return points;
}

// Clicks each point on the left copy until the level logs its find.
void Find(GameRun& run, const std::vector<WindowPoint>& points) {
  for (const WindowPoint& p : points) {
    const size_t before = run.game.LogText().size();
    ASSERT_TRUE(run.game.WaitUntil(
        [&] { return run.game.LogText().find("BonusLevel: a difference found", before) != std::string::npos; },
        seconds(15), real_program::Every(milliseconds(2000), [&] { run.Click(p); })))
        << "the difference at " << p.x << "," << p.y << " was not taken";
  }
}

TEST(BonusLevelContinue, ALevelLeftHalfwayIsContinuedWithItsFindsAndCompleted) {
  GLIMMER_REQUIRE_WINDOW();
  const std::vector<WindowPoint> points = CardPoints(2);
  ASSERT_GE(points.size(), 4u);
  GameRun run;
  real_program::Game& game = run.game;
  // A returning player at level 14 who has heard the book menu's stories and reminders.
  PlayerSpec player;
  player.level = 14;
  for (int story = 0; story <= 13; ++story) player.shownHints.push_back("BooksFaerieSit" + std::to_string(story));
  for (int realm = 0; realm < 4; ++realm) player.shownHints.push_back("BooksISpyHint" + std::to_string(realm));
  run.Seed({player});

  ASSERT_NO_FATAL_FAILURE(run.StartToTitle());
  ASSERT_NO_FATAL_FAILURE(run.TitleToBooks());
  // The book opens at the chapter's page; closed with its continue button, the book menu
  // starts the chapter's differences level.
  ASSERT_TRUE(game.WaitForOutput("Books: start the bonus level 2", seconds(40),
                                 real_program::Every(milliseconds(1500), [&] { run.Click(real_program::at::kBooksContinue); })))
      << game.Output();
  ASSERT_TRUE(game.WaitUntil([&] { return CopiesInPlace(run.window); }, seconds(30), [] {}))
      << "the copies never came to their places";
  ASSERT_NO_FATAL_FAILURE(Find(run, {points[0]}));
  // The first lit mark: the fairy flies to the marks and remarks on it in her bubble.
  ASSERT_TRUE(game.WaitForLog("Hint: BonusLevelHint3 opens", seconds(20), [] {})) << game.Output();
  ASSERT_TRUE(run.WaitForPicture(kOk, seconds(10))) << "no Ok on the remark's bubble";
  // The level's menu button works over the bubble; "Leave" saves the level and goes to the
  // title screen.
  ASSERT_TRUE(game.ClickUntil(run.window, kLevelMenu.x, kLevelMenu.y, "BonusLevel: menu opened"))
      << game.Output();
  ASSERT_NO_FATAL_FAILURE(run.LeaveToTitle("BonusLevel: left the level"));
  ASSERT_NO_FATAL_FAILURE(run.ExitFromTitle());
  EXPECT_TRUE(Files::FileExists(game.Folder() + "/Tester_state.bin"));

  // The next start: the presentation is offered and declined; the continue offer resumes
  // the level with its find.
  ASSERT_NO_FATAL_FAILURE(run.StartToTitle());
  const int titles = game.Occurrences("MainMenu ready");
  ASSERT_TRUE(game.ClickUntil(run.window, kTitleTalk.x, kTitleTalk.y, "Presentation: the fairy asks"))
      << game.Output();
  // Her bubble takes presses once it has opened.
  const auto no = run.WaitForPicture(kNo, seconds(10));
  ASSERT_TRUE(no) << "no No on her question";
  ASSERT_TRUE(game.ClickUntil(run.window, no->x, no->y, "Presentation: closed")) << game.Output();
  ASSERT_TRUE(game.WaitForOutput("MainMenu ready", titles + 1, seconds(30), [] {})) << game.Output();
  ASSERT_TRUE(game.ClickUntil(run.window, real_program::at::kTitleStart.x, real_program::at::kTitleStart.y,
                              "MainMenu: offers the saved game"))
      << game.Output();
  ASSERT_TRUE(game.ContinueSavedGame(run.window, "BonusLevel: the saved level continues"))
      << game.Output();
  ASSERT_TRUE(game.WaitForOutput("BonusLevel ready", seconds(30))) << game.Output();
  ASSERT_TRUE(game.WaitUntil([&] { return CopiesInPlace(run.window); }, seconds(30), [] {}))
      << "the continued level does not show its copies";
  // Only the differences not found before are left: clicked in turn (again while the level
  // has not counted them all), they complete the card, and the completed level's row is
  // written into the player's table.
  const std::vector<WindowPoint> left(points.begin() + 1, points.end());
  const std::string tablePath = game.Folder() + "/Log/BonusLevelLog_Tester.csv";
  const std::regex row("\r\n2;[0-9]+;0;\r\n3;0;0;\r\n");
  ASSERT_TRUE(game.WaitUntil([&] { return std::regex_search(real_program::ReadText(tablePath), row); },
                             seconds(30), real_program::Every(milliseconds(8000), [&] {
                               for (const WindowPoint& p : left) run.Click(p);
                             })))
      << real_program::ReadText(tablePath) << game.Output();
  EXPECT_NE(game.LogText().find("BonusLevel: a difference found, " + std::to_string(points.size()) + " of " +
                                std::to_string(points.size())),
            std::string::npos);
  run.ExpectCleanLog();
}

}  // namespace

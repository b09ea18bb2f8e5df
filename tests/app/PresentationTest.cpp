// The presentation of the play modes through the real program's window: the fairy on the
// title screen offers it, a yes plays all its steps, and the end leads back to the title
// screen with the player's record exactly as before and the book menu the player's again (the
// show broke every lock and froze the menu's focus); a no closes it at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Files.h"
// Last: Xlib's macros would clash with gtest's names.
#include "support/GameRun.h"

namespace {

using real_program::GameRun;
using real_program::PlayerSpec;
using real_program::ReadText;
using real_program::Shell;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Points of the window, from its top-left corner.
constexpr int kTalkX = 273, kTalkY = 564;  // the title screen's fairy medallion
constexpr int kYesX = 453, kYesY = 201;    // the question's "Yes"
constexpr int kNoX = 580, kNoY = 201;      // and its "No"
constexpr int kBook0X = 195, kBook0Y = 150;  // the earth book on the book menu
constexpr int kTimeScale = 4;

// A returning player at the chapter of card 6 (a match-3 level: the book menu opens on its
// books), two hidden-object levels won, who has heard the book menu's stories.
PlayerSpec Player() {
  PlayerSpec player;
  player.level = 33;
  player.completedHiddenObjectLevels = 2;
  player.shownHints = {"BooksFaerieSit6"};
  return player;
}

// The player's element of a GameInfo.xml text, or "".
std::string PlayerRecord(const std::string& gameInfo) {
  const size_t begin = gameInfo.find("<Player name=\"Tester\"");
  const size_t end = gameInfo.find("</Player>", begin);
  if (begin == std::string::npos || end == std::string::npos) return "";
  return gameInfo.substr(begin, end - begin);
}

class Presentation : public GameRun {
 public:
  Presentation() {
    Seed({Player()});
    // The show runs kTimeScale times faster here, so that the scenario stays short.
    const std::string layers = game.Folder() + "/Layers/Presentation.xml";
    std::string text = ReadText(layers);
    const std::string widget = "<Presentation name=\"Presentation\" />";
    const size_t at = text.find(widget);
    if (at != std::string::npos)
      text.replace(at, widget.size(), "<Presentation name=\"Presentation\" timeScale=\"" +
                                          std::to_string(kTimeScale) + "\" />");
    Files::WriteFileAtomically(layers, text);
    Shell("mkdir -p '" GLIMMER_BINARY_DIR "/test-shots/presentation'");
  }
  // Start, click-to-start and the title screen; the player's record as the game saved it.
  void ReachTitle() {
    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    recordBefore = PlayerRecord(ReadText(game.Folder() + "/GameInfo.xml"));
    ASSERT_FALSE(recordBefore.empty());
  }
  // The fairy asks once the medallion was pressed.
  void Offer() {
    ASSERT_TRUE(game.ClickUntil(window, kTalkX, kTalkY, "Presentation: the fairy asks"))
        << game.Output();
    std::this_thread::sleep_for(milliseconds(2500));  // the fade and the bubble opening
    Shot("question");
  }
  // Kept beside the build as the run's pictures of its main moments (PNG).
  int Shot(const std::string& name) {
    const std::string ppm = game.Folder() + "/../" + name + ".ppm";
    const int colours = Colours(name);
    Shell("convert '" + ppm + "' '" GLIMMER_BINARY_DIR "/test-shots/presentation/" + name +
          ".png' 2>/dev/null");
    return colours;
  }
  void ExpectRecordUnchanged() {
    EXPECT_EQ(recordBefore, PlayerRecord(ReadText(game.Folder() + "/GameInfo.xml")));
    EXPECT_FALSE(Files::FileExists(game.Folder() + "/Tester_state.bin"));
  }
  void ExpectRecordUnchangedAndQuit() {
    ExpectRecordUnchanged();
    ASSERT_NO_FATAL_FAILURE(ExitFromTitle());
    ExpectCleanLog();
  }

  std::string recordBefore;
};

TEST(Presentation, YesPlaysEveryStepAndLeavesTheProfileAsItWas) {
  GLIMMER_REQUIRE_WINDOW();
  Presentation show;
  ASSERT_NO_FATAL_FAILURE(show.ReachTitle());
  ASSERT_NO_FATAL_FAILURE(show.Offer());
  ASSERT_TRUE(show.game.ClickUntil(show.window, kYesX, kYesY, "Presentation: FaerieYes"))
      << show.game.Output();
  // A picture of each step a while after it began (the log notes each step).
  struct Moment {
    const char* name;
    double secondsIn;  // of the show's own time
  };
  // (The half-second picture between the books and the cards is too short to catch.)
  const Moment moments[] = {{"hidden-object", 6.5}, {"books", 5.0}, {nullptr, 0.0},
                            {"cards", 5.0}, {"differences", 4.0}, {"load-screen", 5.0}};
  for (int step = 1; step <= 6; ++step) {
    const Moment& m = moments[step - 1];
    ASSERT_TRUE(show.game.WaitForLog("Presentation: step " + std::to_string(step) + " of 6",
                                     seconds(30), [] {}))
        << show.game.Output();
    if (!m.name) continue;
    std::this_thread::sleep_for(milliseconds(int(m.secondsIn * 1000.0 / kTimeScale)));
    EXPECT_GT(show.Shot(m.name), 50) << m.name << " looks blank";
  }
  ASSERT_TRUE(show.game.WaitForOutput("Presentation: closed", seconds(30), [] {}))
      << show.game.Output();
  ASSERT_TRUE(show.game.WaitForOutput("MainMenu ready", 2, seconds(30), [] {}))
      << show.game.Output();
  show.Shot("back-at-title");
  show.ExpectRecordUnchanged();
  // The book menu is the player's again: the earth book opens on a click.
  ASSERT_NO_FATAL_FAILURE(show.TitleToBooks());
  ASSERT_TRUE(show.ClickUntilLogged({kBook0X, kBook0Y}, "Books: book 0 opens")) << show.game.Output();
  ASSERT_TRUE(show.game.WaitForOutput("MainMenu ready", 3, seconds(20),
                                      real_program::Every(milliseconds(3000), [&] {
                                        show.Key("Escape");
                                      })))
      << show.game.Output();
  ASSERT_NO_FATAL_FAILURE(show.ExitFromTitle());
  show.ExpectCleanLog();
}

TEST(Presentation, NoClosesItAtOnce) {
  GLIMMER_REQUIRE_WINDOW();
  Presentation show;
  ASSERT_NO_FATAL_FAILURE(show.ReachTitle());
  ASSERT_NO_FATAL_FAILURE(show.Offer());
  ASSERT_TRUE(show.game.ClickUntil(show.window, kNoX, kNoY, "Presentation: closed"))
      << show.game.Output();
  ASSERT_TRUE(show.game.WaitForOutput("MainMenu ready", 2, seconds(30), [] {}))
      << show.game.Output();
  EXPECT_EQ(0, show.game.Occurrences("Presentation: FaerieYes"));
  ASSERT_NO_FATAL_FAILURE(show.ExpectRecordUnchangedAndQuit());
}

}  // namespace

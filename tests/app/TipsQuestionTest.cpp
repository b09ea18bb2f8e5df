// The fairy's question whether tips are wanted, answered through the real window: a player
// with the tips on plays a level from level 3 on, the question opens once the field is
// quiet, its "Yes" switches the tips off and the player keeps that; the profile screen's
// own yes/no question (deleting a player) still deletes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

// Last: Xlib's macros would clash with gtest's names.
#include "support/GameRun.h"

namespace {

using real_program::GameRun;
using real_program::kPatience;
using real_program::PlayerSpec;
using real_program::TestLevel;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Level 3: three rows under earth between the source and the receiver; nothing is played.
const TestLevel kLevel3 = real_program::EarthBeforeReceiver("il4");

// Points of the window: beside the field; the title screen's profile button; the profile
// screen's "Extra" in the list (sorted by name), "Delete", the delete question's "Yes",
// "Choose".
constexpr real_program::WindowPoint kBesideField{200, 450};
constexpr real_program::WindowPoint kProfileButton{668, 568};
constexpr real_program::WindowPoint kExtraInList{270, 180};
constexpr real_program::WindowPoint kDelete{570, 250};
constexpr real_program::WindowPoint kDeleteYes{335, 494};
constexpr real_program::WindowPoint kChoose{570, 190};

TEST(TipsQuestion, YesSwitchesTheTipsOffAndTheDeleteQuestionStillDeletes) {
  GLIMMER_REQUIRE_WINDOW();
  GameRun run;
  real_program::Game& game = run.game;
  // The player has seen every other tip, so the question is the one the level asks.
  PlayerSpec player = run.PlayerOnLevel(kLevel3, 3);
  player.hints = true;
  player.shownHints = real_program::AllHintsBut({"DontShowHintConfirm"});
  PlayerSpec extra;
  extra.name = "Extra";
  run.Seed({player, extra});
  ASSERT_NO_FATAL_FAILURE(run.EnterLevel("Game: level 3 starts"));

  // The first press starts the level once its opening view rests; the question comes when
  // the field has been quiet a moment.
  ASSERT_TRUE(game.WaitForLog("Hint: DontShowHintConfirm opens", kPatience,
                              real_program::Every(milliseconds(3000), [&] { run.Click(kBesideField); })))
      << game.Output();
  // The question waits for its answer: its Yes shows once the bubble has opened.
  const auto yes = run.WaitForPicture("textures/gui/YesNormal.png", kPatience);
  ASSERT_TRUE(yes) << "no Yes button in sight";
  EXPECT_GT(run.Colours("question"), 50);
  ASSERT_TRUE(game.ClickUntil(run.window, yes->x, yes->y, "Hint: the tips are switched off", kPatience))
      << game.Output();

  // Left for the title screen (whose cross-fade writes the player's data): the tips stay off.
  ASSERT_NO_FATAL_FAILURE(run.OpenInGameMenu());
  ASSERT_NO_FATAL_FAILURE(run.LeaveToTitle());
  std::string gameInfo = run.GameInfoText();
  EXPECT_EQ("0", real_program::PlayerValue(gameInfo, "HintsEnabled")) << gameInfo;
  EXPECT_NE(gameInfo.find("<Hint name=\"DontShowHintConfirm\""), std::string::npos) << gameInfo;

  // The profile screen's question deletes the player it names. Each button is pressed until
  // the program says it took the press, never after: the profile screen's "Play" stands where
  // the title screen's profile button was, and the title screen comes back after "Choose".
  ASSERT_TRUE(game.ClickUntil(run.window, kProfileButton.x, kProfileButton.y, "Profiles shown", kPatience))
      << game.Output();
  ASSERT_TRUE(game.WaitForOutput("Profiles ready", kPatience)) << game.Output();
  ASSERT_TRUE(game.ClickUntil(run.window, kExtraInList.x, kExtraInList.y, "Profiles: selected Extra", kPatience))
      << game.Output();
  ASSERT_TRUE(game.ClickUntil(run.window, kDelete.x, kDelete.y, "Profiles: asks to delete Extra", kPatience))
      << game.Output();
  ASSERT_TRUE(game.ClickUntil(run.window, kDeleteYes.x, kDeleteYes.y, "Profiles: deleted Extra", kPatience))
      << game.Output();
  const int titleReady = game.Occurrences("MainMenu ready") + 1;
  ASSERT_TRUE(game.ClickUntil(run.window, kChoose.x, kChoose.y, "Profiles: chose Tester", kPatience))
      << game.Output();
  ASSERT_TRUE(game.WaitForOutput("MainMenu ready", titleReady, kPatience, [] {})) << game.Output();
  gameInfo = run.GameInfoText();
  EXPECT_EQ(gameInfo.find("\"Extra\""), std::string::npos) << gameInfo;
  EXPECT_EQ("0", real_program::PlayerValue(gameInfo, "HintsEnabled")) << gameInfo;
  ASSERT_NO_FATAL_FAILURE(run.ExitFromTitle());
  run.ExpectCleanLog();
}

}  // namespace

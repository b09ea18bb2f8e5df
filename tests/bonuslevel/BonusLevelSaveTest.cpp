// The bonus level's saved game on the fixture card: a level left halfway comes back with its
// finds, sparks and flames; bad files and failed writes change nothing; the presentation
// keeps nothing found; a completed level writes its row of the player's table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BonusLevelFixture.h"
#include "bonuslevel/BonusBlock.h"
#include "bonuslevel/BonusLog.h"
#include "bonuslevel/FlameFlight.h"
#include "platform/Files.h"

namespace {

using bonus_test::BonusLevelTest;
using bonus_test::ListeningLevel;
using bonus_test::kDotOnA;
using bonus_test::kFarOnA;
using bonus_test::kFarOnB;

std::string Read(const std::string& path) {
  std::string bytes;
  Files::ReadWholeFile(path, bytes);
  return bytes;
}

// Card 1 (no help), one find arrived and a second one's flames in the air.
class BonusLevelSave : public BonusLevelTest {
 protected:
  void LeaveHalfway() {
    ListeningLevel& bonus = Playing(1);
    bonus.MouseDown(kDotOnA);
    Run(3.0f);
    ASSERT_EQ(1, bonus.FlightsArrived());
    bonus.MouseDown(kFarOnB);
    Run(0.5f);
    ASSERT_EQ(1u, bonus.Flames().size());
    phase = bonus.Flames()[0]->Phase();
    sparks = bonus.Sparks().size();
    path = folder + "/Bonus_state.bin";
  }
  // A fresh widget, as after a new start of the program.
  ListeningLevel& Fresh() {
    level.reset();
    Core::GetControllerManager().DeleteAll();
    Make();
    Send("Init");
    return *level;
  }

  std::string path;
  float phase = 0.0f;
  size_t sparks = 0;
};

TEST_F(BonusLevelSave, ALevelLeftHalfwayComesBackWithItsFindsSparksAndFlames) {
  ASSERT_NO_FATAL_FAILURE(LeaveHalfway());
  ASSERT_TRUE(level->SaveStateTo(path));
  EXPECT_EQ(37 + 44 * sparks + 5 * 2 + 32 * 1, Read(path).size());

  ListeningLevel& bonus = Fresh();
  ASSERT_TRUE(bonus.LoadStateFrom(path));
  EXPECT_EQ(BonusLevel::kPlaying, bonus.GetState());
  EXPECT_FLOAT_EQ(1.0f, bonus.FlightPosition());
  EXPECT_FLOAT_EQ(0.0f, bonus.VeilPhase());
  EXPECT_EQ(1, bonus.CurrentCardIndex());
  EXPECT_EQ(2, bonus.FlightsLaunched());
  EXPECT_EQ(1, bonus.FlightsArrived());
  EXPECT_EQ(sparks, bonus.Sparks().size());
  for (const Difference& d : bonus.CurrentCard()->differences) {
    EXPECT_TRUE(d.found);
    EXPECT_FLOAT_EQ(0.0f, d.fadeTimer);  // not drawn again
  }
  ASSERT_EQ(1u, bonus.Flames().size());
  EXPECT_FLOAT_EQ(phase, bonus.Flames()[0]->Phase());
  EXPECT_EQ(3, GetGameInfo().getSavedInfo());
  // The find saved in the air counts when its flames arrive, and completes the card.
  EXPECT_GT(RunUntil([&] { return bonus.IsCompleting(); }, 4.0f), 0.0f);
  EXPECT_EQ(2, bonus.FlightsArrived());
}

TEST_F(BonusLevelSave, ABadFileChangesNothingAndStaysAsItWas) {
  ASSERT_NO_FATAL_FAILURE(LeaveHalfway());
  ASSERT_TRUE(level->SaveStateTo(path));
  const std::string good = Read(path);
  const std::string bad[] = {"", good.substr(0, good.size() - 3), good + "!",
                             std::string("\x01\x02\x03\x04", 4) + good.substr(4)};
  for (const std::string& bytes : bad) {
    ASSERT_TRUE(Files::WriteFileAtomically(path, bytes));
    ListeningLevel& bonus = Fresh();
    bonus.AcceptMessage(Message("LoadCard", 1));
    EXPECT_FALSE(bonus.LoadStateFrom(path));
    EXPECT_EQ(0, bonus.FlightsLaunched());
    EXPECT_TRUE(bonus.Sparks().empty());
    EXPECT_TRUE(bonus.Flames().empty());
    EXPECT_EQ(bytes, Read(path));
  }
  EXPECT_FALSE(level->LoadStateFrom(folder + "/nobody_state.bin"));
}

// A saved game that cannot be continued never traps the player: the card starts afresh.
TEST_F(BonusLevelSave, LoadStateWithoutAUsableSaveStartsTheChaptersCardAfresh) {
  // Card 1 with every mark lit and nothing found, as a presentation's finds left it.
  BonusBlock contradictory;
  contradictory.card = 1;
  contradictory.flightsLaunched = contradictory.flightsArrived = 2;
  contradictory.differences = {{false, 1.0f}, {false, 1.0f}};
  const struct {
    const char* what;
    std::string bytes;  // empty: no saved game
  } cases[] = {{"no saved game", ""}, {"counts that contradict each other", contradictory.Encode()}};
  const std::string saved = GetGameInfo().SavedGamePath(GetGameInfo().getName());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(saved.c_str());
    if (!c.bytes.empty()) {
      ASSERT_TRUE(Files::WriteFileAtomically(saved, c.bytes));
    }
    Make();
    Send("Init");
    Send("LoadState");
    // The player stands at level 4: the first chapter's card flies in.
    EXPECT_EQ(BonusLevel::kAppearing, level->GetState());
    EXPECT_EQ(0, level->CurrentCardIndex());
    EXPECT_EQ(0, level->FlightsArrived());
    EXPECT_EQ(2, GetGameInfo().getSavedInfo());
  }
  std::remove(saved.c_str());
}

// The road of a returning player: a level left halfway; at the next start the title
// screen's presentation plays its differences on the same widget; then the saved level is
// continued, left again at once and continued after another start. Each time it goes on
// as the player left it, and its last find completes it.
TEST_F(BonusLevelSave, ALevelContinuedAfterThePresentationIsThePlayersAgain) {
  const std::vector<std::string> ways[] = {{"Init", "LoadState"}, {"LoadState"}};
  for (const std::vector<std::string>& way : ways) {
    SCOPED_TRACE(way.front());
    ASSERT_NO_FATAL_FAILURE(LeaveHalfway());
    Send("SaveState");
    Fresh();
    level->AcceptMessage(Message("StartLevel", "Presentation", 0));
    Send("InitPresentation");
    level->MouseDown(kDotOnA);
    for (const std::string& message : way) Send(message);
    EXPECT_FALSE(level->IsPresentation());
    EXPECT_EQ(2, level->FlightsLaunched());
    EXPECT_EQ(1, level->FlightsArrived());
    // Leaving writes the level as it stands.
    Send("SaveState");
    Send("ResetByMenuInGameExit");
    ListeningLevel& bonus = Fresh();
    Send("LoadState");
    EXPECT_EQ(BonusLevel::kPlaying, bonus.GetState());
    EXPECT_EQ(1, bonus.FlightsArrived());
    EXPECT_GT(RunUntil([&] { return bonus.IsCompleting(); }, 4.0f), 0.0f);
    EXPECT_EQ(5, GetGameInfo().getLevel());
    GetGameInfo().setLevel(4);
  }
}

// A returning player's saved level, then the title screen's presentation plays its card on
// the same widget and finds its differences; the window is closed meanwhile, and the store
// asks the widget to save (the place is still the bonus level, and the presentation drew
// its layer): the saved game stays the player's, byte for byte.
TEST_F(BonusLevelSave, ThePresentationNeverWritesOverThePlayersSavedLevel) {
  ASSERT_NO_FATAL_FAILURE(LeaveHalfway());
  const std::string saved = GetGameInfo().SavedGamePath(GetGameInfo().getName());
  Send("SaveState");
  const std::string left = Read(saved);
  ASSERT_FALSE(left.empty());
  Fresh();
  level->AcceptMessage(Message("StartLevel", "Presentation", 0));
  Send("InitPresentation");
  const auto expectKept = [&](const char* when) {
    Send("SaveState");
    EXPECT_EQ(left, Read(saved)) << when;
    EXPECT_EQ(3, GetGameInfo().getSavedInfo()) << when;
  };
  expectKept("while the card flies in");
  Run(2.0f);
  level->MouseDown(kDotOnA);
  Run(0.5f);
  expectKept("with the presentation's flames in the air");
  Run(3.0f);
  ASSERT_EQ(1, level->FlightsArrived());
  expectKept("with the presentation's find counted");
}

TEST_F(BonusLevelSave, AFailedWriteIsReportedAndLeavesThePlaceAsItWas) {
  ASSERT_NO_FATAL_FAILURE(LeaveHalfway());
  // A folder in the saved game's place: no rename goes over it, whoever runs the test.
  ASSERT_TRUE(Files::CreateFolderPath(path));
  EXPECT_FALSE(level->SaveStateTo(path));
  EXPECT_TRUE(Files::FolderExists(path));
  EXPECT_EQ(1, level->FlightsArrived());  // the level plays on
}

// Leaving through the in-game menu saves first, then resets the card; the store saves again
// at the fade's midpoint, which must not write the reset card over the level as it was left.
TEST_F(BonusLevelSave, NoSaveAfterLeavingOverwritesTheLevelAsItWasLeft) {
  ASSERT_NO_FATAL_FAILURE(LeaveHalfway());
  const std::string saved = GetGameInfo().SavedGamePath(GetGameInfo().getName());
  Send("SaveState");
  const std::string left = Read(saved);
  ASSERT_FALSE(left.empty());
  Send("ResetByMenuInGameExit");
  EXPECT_EQ(0, level->FlightsLaunched());
  Send("SaveState");
  EXPECT_EQ(left, Read(saved));
  // Continued, the level saves again.
  ListeningLevel& bonus = Fresh();
  Send("LoadState");
  EXPECT_EQ(2, bonus.FlightsLaunched());
  Run(0.5f);
  Send("SaveState");
  EXPECT_NE(left, Read(saved));
}

TEST_F(BonusLevelSave, APresentationsBlockKeepsNothingFound) {
  Make();
  Send("Init");
  level->AcceptMessage(Message("StartLevel", "Presentation", 0));
  Send("InitPresentation");
  level->MouseDown(kDotOnA);
  const BonusBlock block = level->MakeBlock();
  ASSERT_EQ(2u, block.differences.size());
  for (const BonusDifferenceRecord& d : block.differences) EXPECT_FALSE(d.found);
}

TEST_F(BonusLevelSave, ACompletedLevelWritesItsRowIntoThePlayersTable) {
  ListeningLevel& bonus = Playing(0);
  GameInfo& info = GetGameInfo();
  const std::string path = BonusLog::PathFor(info.GetDataFolder(), info.getName());
  std::remove(path.c_str());
  ASSERT_TRUE(Files::CreateFolderPath(info.GetDataFolder() + "/Log"));
  Run(2.0f);
  bonus.MouseDown(kDotOnA);
  bonus.MouseDown(kFarOnA);
  ASSERT_GT(RunUntil([&] { return bonus.IsCompleting(); }, 4.0f), 0.0f);
  const std::string table = Read(path);
  // Level 4 is the first bonus level: row 0 with the whole seconds played, no hints.
  const std::string row = "\r\n0;" + std::to_string(int(bonus.LevelTime())) + ";0;\r\n1;0;0;\r\n";
  EXPECT_NE(std::string::npos, table.find(row)) << table;
  EXPECT_EQ(5, info.getLevel());
}

}  // namespace

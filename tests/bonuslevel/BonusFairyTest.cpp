// The fairy in the bonus level, with a recording fairy whose presets each queue one step:
// the help on the first card over the player's variable, its steps and where it resumes;
// the hint that shows the way to a difference, its cool-down and the button's fade; a find
// that cuts an errand short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BonusLevelFixture.h"
#include "bonuslevel/BonusLevelBindings.h"
#include "field/PresetFaerieSupport.h"
#include "gameinfo/Player.h"
#include "gui/GuiEngineHooks.h"
#include "kernel/ScriptRunner.h"

namespace {

using bonus_test::BonusLevelTest;
using bonus_test::kDotOnA;
using bonus_test::kFarOnA;
using gui_test::Recorder;

class BonusFairy : public BonusLevelTest {
 protected:
  void SetUp() override {
    BonusLevelTest::SetUp();
    auto* button = static_cast<Recorder*>(
        Core::GetGUIManager().getLayer("BonusLevel")->getWidget("1_BonusHint"));
    button->onMessage = [this](const Message& m) {
      if (m.is("Active")) active.push_back(m.getIntegerParam());
      if (m.is("BlendFactor")) blend = m.getIntegerParam();
    };
  }
  DataElemMap& Variables() { return GetGameInfo().ActivePlayer()->variables; }
  // Every animation and preset the fairy was given, in order.
  std::vector<std::string> Steps() {
    std::vector<std::string> steps;
    if (!faerie.CurrentStep().animation.empty() || faerie.CurrentStep().xKeys.Keys().size())
      steps.push_back(Describe(faerie.CurrentStep()));
    for (const HintRequest& step : faerie.Jobs()) steps.push_back(Describe(step));
    return steps;
  }
  static std::string Describe(const HintRequest& step) {
    std::string text = step.type == HintRequest::kMove ? "move" : step.animation;
    if (!step.hintDone) text += " hint " + step.hintText + " -> " + step.hintMessage.getName();
    if (!step.endMessageDone) text += " end " + step.endMessage.getName();
    return text;
  }

  field_test::PresetFaerie faerie;
  std::vector<int> active;
  int blend = -1;
};

TEST_F(BonusFairy, TheHelpRunsOnTheFirstCardFromThePlayersStep) {
  const struct {
    int stored;  // -1: the variable is absent
    int card;
    int step;
    int storedAfter;
  } cases[] = {
      {-1, 0, 1, 1}, {0, 0, 0, 0}, {1, 0, 1, 1}, {2, 0, 2, 2},
      {-1, 1, 0, -1}, {1, 1, 0, 1}, {2, 1, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " on card " + std::to_string(c.card));
    DataElemMap& vars = Variables();
    vars.Clear();
    if (c.stored >= 0) vars.setInt(PlayerVar::kBonusLevelHelp, c.stored);
    Make();
    Send("Init");
    level->AcceptMessage(Message("StartLevel", c.card));
    Run(6.0f);
    EXPECT_EQ(c.step, level->HelpStep());
    EXPECT_EQ(c.storedAfter, vars.Has(PlayerVar::kBonusLevelHelp)
                                 ? vars.getInt(PlayerVar::kBonusLevelHelp)
                                 : -1);
    // While the help leads, a click finds nothing and the hint button stays off.
    level->MouseDown(kDotOnA);
    EXPECT_EQ(c.step == 0 ? 1 : 0, level->FlightsLaunched());
    if (c.step != 0) {
      EXPECT_EQ(0, active.back());
    }
  }
}

TEST_F(BonusFairy, HelpOkLeadsThroughBothStepsAndAPlayerWhoQuitsMeetsStepTwoAgain) {
  Variables().Clear();
  Playing(0);
  ASSERT_EQ(1, level->HelpStep());
  EXPECT_EQ((std::vector<std::string>{"move", "BonusStart hint BonusLevelHint1 -> HelpOk"}),
            Steps());
  faerie.NextJob();  // she has arrived and speaks; the bubble's Ok sends "HelpOk"
  Send("HelpOk");
  EXPECT_EQ(2, level->HelpStep());
  EXPECT_EQ(2, Variables().getInt(PlayerVar::kBonusLevelHelp));
  EXPECT_EQ((std::vector<std::string>{"move", "BonusHintTip hint BonusLevelHint2 -> HelpOk"}),
            Steps());

  // Quit here: the next visit to the first card resumes at step 2.
  Playing(0);
  EXPECT_EQ(2, level->HelpStep());
  Send("HelpOk");
  EXPECT_EQ(0, level->HelpStep());
  EXPECT_EQ(0, Variables().getInt(PlayerVar::kBonusLevelHelp));
  EXPECT_EQ("Hide(0,0)", faerie.calls.back());
  Send("HelpOk");  // nothing more
  EXPECT_EQ(0, level->HelpStep());
}

TEST_F(BonusFairy, AHintFliesToTheFirstUnfoundDifferenceOnBothCopiesAndRechargesForAMinute) {
  Playing(1);
  level->MouseDown(kDotOnA);  // the first difference is found: the hint shows the second
  Send("FaerieBonusLevelShowHint");
  EXPECT_EQ(1, level->HintCount());
  EXPECT_TRUE(GetGameInfo().isHintShowed("BonusLevelHint2"));
  EXPECT_TRUE(level->IsFairyBusy());
  EXPECT_EQ((std::vector<std::string>{"move", "BonusHintLeft", "move", "BonusHintRight",
                                      "Idle end FaerieBonusLevelHide"}),
            Steps());
  // The far patch (6 x 6 at (20, 40)): beside it on the left copy, then on the right one.
  const HintRequest& toLeft = faerie.CurrentStep();
  EXPECT_FLOAT_EQ(95 + 20 + 3 + 86, toLeft.xKeys.Keys().back().value);
  EXPECT_FLOAT_EQ(116 + 40 + 3 - 21, toLeft.yKeys.Keys().back().value);
  const HintRequest& toRight = faerie.Jobs()[1];
  EXPECT_FLOAT_EQ(95 + 20 + 3 + 86, toRight.xKeys.Keys().front().value);
  EXPECT_FLOAT_EQ(469 + 20 + 3 - 72, toRight.xKeys.Keys().back().value);
  EXPECT_FLOAT_EQ(116 + 40 + 3 - 33, toRight.yKeys.Keys().back().value);
  EXPECT_EQ(0, active.back());

  // The button fades in over the minute and takes presses again at its end.
  Send("FaerieBonusLevelHide");
  Run(30.0f);
  EXPECT_NEAR(127, blend, 2);
  EXPECT_EQ(0, active.back());
  Run(30.5f);
  EXPECT_EQ(255, blend);
  EXPECT_EQ(1, active.back());
}

TEST_F(BonusFairy, AHintWithEverythingFoundOnlyCountsAndAFindEndsAnErrand) {
  Playing(1);
  Send("FaerieBonusLevelStart");
  EXPECT_TRUE(level->IsFairyBusy());
  EXPECT_EQ((std::vector<std::string>{"move", "BonusStart hint BonusLevelHint1 -> FaerieBonusLevelHide"}),
            Steps());
  Send("FirstDiff");
  level->MouseDown(kDotOnA);  // a find while she speaks: she hides, the pointers go
  EXPECT_FALSE(level->IsFairyBusy());
  EXPECT_EQ("Hide(0,0)", faerie.calls[faerie.calls.size() - 2]);
  level->MouseDown(kFarOnA);
  faerie.calls.clear();
  Send("FaerieBonusLevelShowHint");
  EXPECT_EQ(1, level->HintCount());
  EXPECT_FALSE(level->IsFairyBusy());
  EXPECT_TRUE(faerie.calls.empty());
}

// Leaving through the in-game menu while she greets: the store sends her away, and the next
// level of the run starts with its flight, its greeting and its saved-game marker.
TEST_F(BonusFairy, ALevelLeftDuringAnErrandLetsTheNextLevelStart) {
  Playing(1);
  Send("FaerieBonusLevelStart");
  ASSERT_TRUE(level->IsFairyBusy());
  Send("ResetByMenuInGameExit");
  EXPECT_FALSE(level->IsFairyBusy());
  GetGameInfo().setSavedInfo(3);
  Send("Init");
  level->AcceptMessage(Message("StartLevel", 1));
  EXPECT_EQ(BonusLevel::kAppearing, level->GetState());
  EXPECT_EQ(2, GetGameInfo().getSavedInfo());
  Core::GetMessageManager().ClearAll();
  Run(6.0f);
  EXPECT_EQ(1, QueuedCount("BonusLevelCardsShown"));
  EXPECT_EQ(3, GetGameInfo().getSavedInfo());
}

// The first lit mark of a level with differences still hidden brings the fairy's remark:
// the level tells its layer's script of every lit mark, and the script sends the remark.
TEST_F(BonusFairy, TheFirstLitMarkBringsTheFairysRemark) {
  const auto litMarks = [] {
    std::vector<std::string> lit;
    for (const Message& m : Core::GetMessageManager().Immediate())
      if (m.is("BonusLevelMarkLit")) {
        VariableSet counts = m.getVariables();
        lit.push_back(std::to_string(m.getIntegerParam()) + " lit, " +
                      std::to_string(counts.getInt("Hidden")) + " hidden, " +
                      std::to_string(counts.getInt("Flying")) + " flying");
      }
    return lit;
  };
  Playing(1);
  Core::GetMessageManager().ClearAll();
  level->MouseDown(kDotOnA);
  Run(3.0f);
  level->MouseDown(kFarOnA);
  Run(3.0f);
  // Both found before the first pair arrives.
  Playing(1);
  level->MouseDown(kDotOnA);
  Run(1.0f);
  level->MouseDown(kFarOnA);
  Run(3.0f);
  EXPECT_EQ((std::vector<std::string>{"1 lit, 1 hidden, 0 flying", "2 lit, 0 hidden, 0 flying",
                                      "1 lit, 0 hidden, 1 flying", "2 lit, 0 hidden, 0 flying"}),
            litMarks());

  // Not while the help leads: a level on the first card continued with a pair in flight by a
  // player whose help resumes.
  Playing(0);
  level->MouseDown(kDotOnA);
  Send("SaveState");
  Variables().setInt(PlayerVar::kBonusLevelHelp, 1);
  Send("LoadState");
  ASSERT_EQ(1, level->HelpStep());
  Core::GetMessageManager().ClearAll();
  Run(3.0f);
  EXPECT_EQ(1, level->FlightsArrived());
  EXPECT_TRUE(litMarks().empty());
  // Nor in the presentation.
  Make();
  level->AcceptMessage(Message("StartLevel", "Presentation", 0));
  Send("InitPresentation");
  Core::GetMessageManager().ClearAll();
  level->MouseDown(kDotOnA);
  Run(3.0f);
  EXPECT_EQ(1, level->FlightsArrived());
  EXPECT_TRUE(litMarks().empty());

  // The layer's script: the remark for the first mark only, and only while some are hidden.
  AddGuiLuaBindings();
  AddBonusLevelLuaBindings();
  GetScriptRunner().CreateState();
  GetScriptRunner().RegisterBindings();
  ASSERT_TRUE(GetScriptRunner().DoFile(GLIMMER_SOURCE_DATA_DIR "/Layers/BonusLevel.lua"));
  const struct {
    int lit, hidden, flying;
    int remarks;
  } cases[] = {{1, 3, 0, 1}, {2, 2, 0, 0}, {1, 0, 0, 0}, {1, 2, 1, 0}};
  for (const auto& c : cases) {
    Journal().clear();
    Message lit("BonusLevelMarkLit", c.lit);
    lit.getVariables().setInt("Hidden", c.hidden);
    lit.getVariables().setInt("Flying", c.flying);
    ASSERT_TRUE(GetScriptRunner().CallLuaFunction("BonusLevelHandler", lit));
    EXPECT_EQ(c.remarks, Count(Journal(), "BonusLevel.FaerieBonusLevelProgress:"))
        << c.lit << " lit, " << c.hidden << " hidden, " << c.flying << " flying";
  }
}

}  // namespace

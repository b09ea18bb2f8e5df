// The hidden-object help on a fixture earth scene that holds the tutorial's ids: the ten
// steps with their fairy requests, locks and stored steps, resuming at a stored step, the
// step rules, the two ways the last step ends, and the other realms' one hint.
#include "ISpyLevelFixture.h"
#include "gameinfo/Player.h"

namespace {

using ispy_test::LevelFixture;
using ispy_test::PresetFaerie;

const char* const kItems[] = {"lamp_1", "lamp_2", "key_1", "key_2", "key_3", "key_4", "key_5",
                              "axe_1", "axe_2", "axe_3", "axe_4", "axe_5", "axe_6",
                              "watering_can_1", "watering_can_2", "watering_can_3",
                              "watering_can_4", "watering_can_5", "watering_can_6"};
const char* const kRegions[] = {"earth_dragon", "earth_chest", "earth_stones", "earth_bush"};

Point ItemPoint(int k) { return Point(60 + 38 * k, 300); }
const Point kAcorn(400, 200), kDragon(300, 460), kSlot0(198, 68);

// The tutorial's nineteen pieces in a row, an acorn outside the tutorial, and its four
// regions (the dragon needs the lamp, the chest the key, the bush the axe).
std::string TutorialLevel() {
  std::string objects;
  for (int k = 0; k < 19; ++k) {
    const std::string id = kItems[k];
    const std::string item = id.substr(0, id.rfind('_'));
    objects += "<picture textureId='block' x='" + std::to_string(ItemPoint(k).x) +
               "' y='300' angle='0' xZoom='1' yZoom='1' alpha='255' enabled='true' visible='true' objectId='" +
               id + "'><attributes splitItemId='" + item + "' offsetx='0' offsety='0'/></picture>";
  }
  objects += "<picture textureId='block' x='400' y='200' angle='0' xZoom='1' yZoom='1' alpha='255' "
             "enabled='true' visible='true' objectId='acorn'/>";
  for (int r = 0; r < 4; ++r)
    objects += "<picture textureId='block' x='" + std::to_string(300 + 100 * r) +
               "' y='460' angle='0' xZoom='4' yZoom='4' alpha='255' enabled='false' visible='false' objectId='" +
               std::string(kRegions[r]) + "_mask'><attributes regionId='" + kRegions[r] +
               "' type='mask'/></picture>";
  return "<Level><Resources><texture2D id='block' path='block.tga'/></Resources><objects>" + objects +
         "</objects></Level>";
}

const char kTutorialActions[] = R"(<Actions>
  <defaultAction start="0" duration="0.2"/>
  <region id="earth_dragon"><actionSplitItem splitItemId="lamp"/><action type="sound" soundId="Chime"/></region>
  <region id="earth_chest"><actionSplitItem splitItemId="key"/><action type="sound" soundId="Chime"/></region>
  <region id="earth_stones"><action type="sound" soundId="Chime"/></region>
  <region id="earth_bush"><actionSplitItem splitItemId="axe"/><action type="sound" soundId="Chime"/></region>
</Actions>)";

class Help : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Write("ISpyEarthLevel.xml", TutorialLevel());
    Write("ISpyEarthLevel_actions.xml", kTutorialActions);
    for (const char* realm : {"Fire", "Air"}) {
      Write(std::string("ISpy") + realm + "Level.xml", ispy_test::WaterLevel());
      Write(std::string("ISpy") + realm + "Level_actions.xml", "<Actions/>");
    }
    SetFaerie(&presets);
  }
  void TearDown() override {
    level.reset();
    SetFaerie(nullptr);
    LevelFixture::TearDown();
  }
  // The earth level for a player whose stored step is the value (none: a new profile).
  void Start(int stored, bool none = false) {
    DataElemMap& variables = ThePlayer().variables;
    variables.setInt("ISpyHelp", stored);
    if (none) variables.Clear();
    Make();
    presets.calls.clear();
    level->AcceptMessage(Message("StartLevel", 0));
  }
  int Stored() { return ThePlayer().variables.getInt("ISpyHelp"); }
  bool Enabled(const std::string& id) { return level->FindObject(id)->isEnabled; }
  bool Called(const std::string& call) {
    return std::find(presets.calls.begin(), presets.calls.end(), call) != presets.calls.end();
  }
  // The step that carries the hint: the last one queued (or running, with nothing queued).
  const HintRequest& Decorated() { return presets.Jobs().empty() ? presets.CurrentStep() : presets.Jobs().back(); }
  // Moves on with the step's own trigger and runs the next frame's check.
  void Confirm() {
    level->AcceptMessage(Message("HelpOk"));
    Frame();
  }
  bool AllLocked() {
    for (const char* id : kItems)
      if (!level->FindObject(id)->found && Enabled(id)) return false;
    for (const char* id : kRegions)
      if (Region(id).enabled) return false;
    return HintButton()->isStatic;
  }

  PresetFaerie presets;
};

TEST_F(Help, TheTenStepsWalkThroughTheFirstTools) {
  Start(0, true);
  // Step 1: a new profile, the whole tutorial locked, the fairy idling at (350, 300).
  ASSERT_EQ(1, level->helpStep);
  EXPECT_EQ(1, Stored());
  EXPECT_TRUE(AllLocked());
  EXPECT_TRUE(Enabled("acorn"));  // the lock touches only the tutorial's own
  EXPECT_FLOAT_EQ(350.0f, presets.GetPosition().x);
  EXPECT_TRUE(Called("AddJobPreset(Idle)"));
  EXPECT_EQ("ISpyHelp1", Decorated().hintText);
  EXPECT_FLOAT_EQ(0.5f, Decorated().hintAt);
  EXPECT_TRUE(Decorated().hintLeftToRight);
  EXPECT_TRUE(Decorated().hintMessage.is("HelpOk"));
  EXPECT_EQ(level.get(), Decorated().hintTarget.Get());
  EXPECT_TRUE(Decorated().endMessageDone);  // no end message at step 1
  EXPECT_TRUE(Called("Show(0,0)"));

  // Each step's start point, flight end, preset or animation, hint and trigger.
  struct Expect {
    Point start;
    Point end;       // (0, 0): no flight
    const char* plays;
    float updateAt;
    bool leftToRight;
    bool confirm;
  } steps[] = {
      {Point(350, 300), Point(280, 50), "ISpyLeftRegionHint", 0.0f, true, true},
      {Point(280, 50), Point(150, 330), "ISpyLeftRegionHint", 0.0f, true, false},
      {Point(150, 330), Point(500, 150), "ISpyRightRegionHint", 0.0f, false, false},
      {Point(500, 150), Point(280, 50), "ISpyLeftRegionHint", 0.0f, true, true},
      {Point(280, 50), Point(), "ISpyLeftRegionHint", 0.0f, true, false},
      {Point(280, 50), Point(614, 366), "ISpyRightRegionHint", 0.0f, false, false},
      {Point(614, 366), Point(450, 130), "ItemsShow", 0.0f, false, true},
      {Point(450, 130), Point(130, 100), "BonusHintTip", 0.0f, true, true},
      {Point(130, 100), Point(), "Hand", 1.0f, true, true},
  };
  for (int step = 2; step <= 10; ++step) {
    SCOPED_TRACE(step);
    presets.calls.clear();
    switch (step) {
      case 4:  // lamp_1 unlocked by the fairy's end message, then found
        level->AcceptMessage(Message("HelpUpdateTarget"));
        EXPECT_TRUE(Enabled("lamp_1"));
        EXPECT_FALSE(Enabled("lamp_2"));
        Press(ItemPoint(0));
        Frame();
        break;
      case 5:
        level->AcceptMessage(Message("HelpUpdateTarget"));
        EXPECT_TRUE(Enabled("lamp_2"));
        Press(ItemPoint(1));
        Frame();
        break;
      case 6:
        // The lamp lands; at step 5 its slot takes no pick.
        Run(3.2f);
        ASSERT_TRUE(Item("lamp").assembled);
        Press(kSlot0);
        EXPECT_EQ(nullptr, level->pickedItem);
        Confirm();
        break;
      case 7:  // the pick with the hint open moves on
        GetGameInfo().HintState().hintOnScreen = true;
        Press(kSlot0);
        GetGameInfo().HintState().hintOnScreen = false;
        EXPECT_EQ(&Item("lamp"), level->pickedItem);
        Frame();
        break;
      case 8:  // the dragon opened with the lamp
        level->AcceptMessage(Message("HelpUpdateTarget"));
        EXPECT_TRUE(Region("earth_dragon").enabled && Region("earth_dragon").highlighted);
        Confirm();  // a confirmed hint does not move step 7 on
        EXPECT_EQ(7, level->helpStep);
        level->rightButton = true;  // nor does the right button drop the lamp
        Press(kDragon);
        level->rightButton = false;
        ASSERT_FALSE(Region("earth_dragon").enabled);
        Frame();
        break;
      default:
        Confirm();
        break;
    }
    ASSERT_EQ(step, level->helpStep);
    EXPECT_EQ(step, Stored());
    const Expect& e = steps[step - 2];
    const HintRequest& decorated = Decorated();
    EXPECT_EQ("ISpyHelp" + std::to_string(step), decorated.hintText);
    EXPECT_EQ(e.leftToRight, decorated.hintLeftToRight);
    EXPECT_FLOAT_EQ(0.0f, decorated.hintFreezeTime);
    EXPECT_EQ(e.confirm, decorated.hintMessage.is("HelpOk"));
    EXPECT_TRUE(decorated.endMessage.is("HelpUpdateTarget"));
    EXPECT_FLOAT_EQ(e.updateAt, decorated.endMessageAt);
    EXPECT_EQ(e.plays, decorated.animation);
    if (e.end != Point()) {
      const HintRequest& flight = presets.CurrentStep();
      ASSERT_EQ(HintRequest::kMove, flight.type);
      EXPECT_FLOAT_EQ(float(e.start.x), flight.xKeys.getGlobalFrame(0.0f));
      EXPECT_FLOAT_EQ(float(e.end.y), flight.yKeys.getGlobalFrame(1.0f));
      if (flight.time == 2.0f) {
        const float rx = flight.xKeys.getGlobalFrame(0.5f), ry = flight.yKeys.getGlobalFrame(0.5f);
        EXPECT_TRUE(rx >= 350.0f && rx < 450.0f && ry >= 150.0f && ry < 450.0f) << rx << "," << ry;
      }
    }
    EXPECT_EQ(step != 6, Called("ClearJobs()"));
    // The lock holds at every step but for what the step has unlocked.
    for (int k = 2; k < 19; ++k) EXPECT_FALSE(Enabled(kItems[k]) && !level->FindObject(kItems[k])->found);
    EXPECT_TRUE(HintButton()->isStatic);
  }
  // The end of "Hand" hands the rest of the scene over.
  level->AcceptMessage(Message("HelpUpdateTarget"));
  EXPECT_EQ(0, level->helpStep);
  EXPECT_EQ(0, Stored());
  for (int k = 2; k < 19; ++k) EXPECT_TRUE(Enabled(kItems[k])) << kItems[k];
  EXPECT_TRUE(Region("earth_chest").enabled && Region("earth_stones").enabled);
  EXPECT_FALSE(Region("earth_bush").enabled);
  EXPECT_FALSE(HintButton()->isStatic);
  EXPECT_TRUE(Called("Hide(0,0)"));
  // The confirmation that comes after finds the tutorial over.
  Confirm();
  EXPECT_EQ(0, level->helpStep);
}

TEST_F(Help, AConfirmedLastHintAlsoHandsTheSceneOver) {
  Start(10);
  ASSERT_EQ(10, level->helpStep);
  Confirm();
  EXPECT_EQ(0, level->helpStep);
  EXPECT_TRUE(Enabled("key_3") && Region("earth_chest").enabled && !HintButton()->isStatic);
  // The end message that arrives late does nothing more.
  level->AcceptMessage(Message("HelpUpdateTarget"));
  EXPECT_EQ(0, Stored());
}

TEST_F(Help, AStoredStepResumesAndADamagedOneEndsTheTutorial) {
  Start(0);
  EXPECT_EQ(0, level->helpStep);
  EXPECT_FALSE(HintButton()->isStatic);
  EXPECT_TRUE(Enabled("lamp_1") && Region("earth_dragon").enabled);
  EXPECT_FALSE(Called("Show(0,0)"));

  Start(4);
  ASSERT_EQ(4, level->helpStep);
  EXPECT_FLOAT_EQ(150.0f, presets.CurrentStep().xKeys.getGlobalFrame(0.0f));
  EXPECT_FLOAT_EQ(500.0f, presets.CurrentStep().xKeys.getGlobalFrame(1.0f));
  EXPECT_FALSE(Enabled("lamp_2"));
  level->AcceptMessage(Message("HelpUpdateTarget"));
  EXPECT_TRUE(Enabled("lamp_2"));

  for (int damaged : {11, -3}) {
    Start(damaged);
    EXPECT_EQ(0, level->helpStep) << damaged;
    EXPECT_EQ(0, Stored()) << damaged;
    EXPECT_FALSE(HintButton()->isStatic);
  }
}

TEST_F(Help, OneCheckAFrameAndStepSixWantsThePickWithTheHintOpen) {
  Start(3);
  level->AcceptMessage(Message("HelpUpdateTarget"));
  // Any find moves step 3 on, and two in one frame only one step.
  Press(kAcorn);
  level->AcceptMessage(Message("HelpOk"));
  Frame();
  EXPECT_EQ(4, level->helpStep);

  for (const char* id : {"lamp_1", "lamp_2"}) ThePlayer().foundItems.insert(id);
  Start(6);
  Run(3.2f);
  ASSERT_TRUE(Item("lamp").assembled);
  // Picked after the hint was closed some other way: picked, but the step stays.
  Press(kSlot0);
  Frame();
  EXPECT_EQ(&Item("lamp"), level->pickedItem);
  EXPECT_EQ(6, level->helpStep);
}

TEST_F(Help, TheOtherRealmsShowTheirHintOncePerPlayer) {
  Make();
  presets.calls.clear();
  level->AcceptMessage(Message("StartLevel", 1));
  EXPECT_EQ(0, level->helpStep);
  EXPECT_TRUE(Called("AddJobPreset(Idle)"));
  EXPECT_EQ("ISpyFireHelp", Decorated().hintText);
  EXPECT_TRUE(Decorated().hintLeftToRight);
  EXPECT_FLOAT_EQ(0.5f, Decorated().hintAt);
  EXPECT_TRUE(Decorated().hintMessage.is("FaerieISpyLevelHide"));
  EXPECT_TRUE(GetGameInfo().isHintShowed("ISpyFireHelp"));
  presets.calls.clear();
  level->AcceptMessage(Message("StartLevel", 1));
  EXPECT_FALSE(Called("AddJobPreset(Idle)"));
  EXPECT_FALSE(Called("Show(0,0)"));
  // Nothing in the presentation.
  Make();
  presets.calls.clear();
  level->AcceptMessage(Message("InitPresentation"));
  EXPECT_FALSE(Called("AddJobPreset(Idle)"));
  EXPECT_FALSE(GetGameInfo().isHintShowed("ISpyWaterHelp"));
}

}  // namespace

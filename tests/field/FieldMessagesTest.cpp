// The field's messages: the two runs around the level end's waiting step, the restarts'
// counts, the keys, the map, blocking, the first level's tour and the requests that go to
// other layers' widgets (skipped while those are not loaded).
#include <algorithm>

#include "field/FieldTestSupport.h"
#include "field/PresetFaerieSupport.h"
#include "fieldview/FieldDrawSupport.h"
#include "fieldview/FieldSound.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetFactory.h"
#include "kernel/ControllerManager.h"
#include "kernel/MessageManager.h"
#include "platform/Cp1251.h"

namespace {

using field_test::FieldTest;
using field_test::PresetFaerie;

// Counts the presses that reach the field's own pointer operation.
class PressCountingField : public GameField {
 public:
  PressCountingField() : GameField("GameField") {}
  // Returns true after counting, so `presses` shows how many MouseDown messages reached the
  // pointer operation rather than being taken by a waiting level-end step.
  bool MouseDown(const Point&) override {
    ++presses;
    return true;
  }
  int presses = 0;
};

// A widget of another layer: it keeps the messages it gets and answers the chip selecter's
// and the editor list's questions.
class FakeWidget : public Widget {
 public:
  // The XML element is ignored; the widget is built by name only, through the factory that
  // LoadFakeLayer registers.
  FakeWidget(const std::string& name, const TiXmlElement&) : Widget(name) {}
  void AcceptMessage(const Message& message) override { received.push_back(message); }
  // GetItem reads `items` with `at`, so an index past the end throws instead of answering;
  // CurrentItem answers an empty string and any other question an empty Message.
  Message QueryState(const Message& message) override {
    if (message.is("GetNumItems")) return Message(static_cast<int>(items.size()));
    if (message.is("GetItem")) return Message(items.at(static_cast<size_t>(message.getIntegerParam())));
    if (message.is("CurrentItem")) return Message("CurrentItem", std::string());
    return Message();
  }
  // Static, because the GUI manager builds the instance and the tests only hold the class; SetUp
  // empties both vectors so one test's traffic never reaches the next.
  static std::vector<Message> received;
  static std::vector<int> items;
};
std::vector<Message> FakeWidget::received;
std::vector<int> FakeWidget::items;

class FieldMessagesTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // Emptying the immediate queue here lets QueuedNames see only what the test itself caused.
    Core::GetMessageManager().ClearAll();
    // Each played sample's name is appended to `samples`, so a test can check which sounds a
    // message started.
    FieldSound::SetListener([this](const std::string& s) { samples.push_back(s); });
    FakeWidget::received.clear();
    FakeWidget::items.clear();
  }
  void TearDown() override {
    // The listener captures `this`, so it is removed before the fixture goes away.
    FieldSound::SetListener(nullptr);
    Core::GetMessageManager().ClearAll();
    // Drops any layer that LoadFakeLayer loaded, so later tests see the requests to other layers
    // go nowhere again.
    Core::GetGUIManager().Clear();
    FieldTest::TearDown();
  }
  // Loads one layer holding one fake widget.
  void LoadFakeLayer(const std::string& layer, const std::string& widget) {
    // Must come before LoadLayers, or the FakeWidget element in the written XML has no factory to
    // build it.
    WidgetFactory::Register("FakeWidget", &CreateNamedWidget<FakeWidget>);
    Write("fake.xml", "<Layers><Layer name=\"" + layer + "\"><Controls><FakeWidget name=\"" + widget +
                          "\"/></Controls></Layer></Layers>");
    Core::GetGUIManager().LoadLayers("fake.xml");
    // Being an ASSERT inside a void helper, a failure returns only from this helper; the calling
    // test still runs on.
    ASSERT_NE(nullptr, Core::GetGUIManager().getLayer(layer));
  }
  // The field waits for a message at its level end.
  static void WaitFor(GameField& field, const std::string& name) {
    // The wait is followed by a plain step, so ending the wait moves `levelEndStepIndex` from 0 to
    // 1, the value the tests check.
    LevelEndStep wait(8);
    wait.message = Message(name);
    field.levelEndSteps = {wait, LevelEndStep(0)};
    field.levelEndActive = true;
    // Starting at -1 lets NextLevelEndStep advance onto step 0, the waiting step.
    field.levelEndStepIndex = -1;
    field.levelEnd.NextLevelEndStep();
  }
  // The starter levels as the game holds them, the player at level 0.
  GameField& StarterLevels() {
    std::string levelMap;
    // EXPECT rather than ASSERT, because the helper must still return a field reference when a
    // read fails.
    EXPECT_TRUE(Files::ReadWholeFile(GLIMMER_SOURCE_DATA_DIR "/LevelMap.xml", levelMap));
    Write("LevelMap.xml", levelMap);
    GetGameInfo().LoadGameInfo();
    PlayAtLevel(0);
    GameField& field = MakeField();
    EXPECT_TRUE(LoadXmlFile(field.levelFile.levelDocument, GLIMMER_GAME_DIR "/level.xml"));
    return field;
  }
  // Joins name and data with a colon, e.g. Message("Menu", "press") gives "Menu:press", and a
  // RestartLevel with no data gives "RestartLevel:".
  static std::vector<std::string> QueuedNames() {
    std::vector<std::string> names;
    for (const Message& m : Core::GetMessageManager().Immediate()) names.push_back(m.getName() + ":" + m.getData());
    return names;
  }

  PresetFaerie faerie;
  std::vector<std::string> samples;
};

// The first press only ends the wait (index 0 to 1) and never reaches MouseDown; the second, with
// no wait left, is counted.
TEST_F(FieldMessagesTest, AWaitingStepTakesTheMouseDownBeforeThePointer) {
  fields.push_back(std::make_unique<PressCountingField>());
  auto& field = static_cast<PressCountingField&>(*fields.back());
  WaitFor(field, "MouseDown");
  field.AcceptMessage(Message("MouseDown"));
  EXPECT_EQ(0, field.presses);
  EXPECT_EQ(1, field.levelEndStepIndex);
  field.AcceptMessage(Message("MouseDown"));
  EXPECT_EQ(1, field.presses);
}

// PlayStartSound both plays "Start" and still satisfies the wait on it.
TEST_F(FieldMessagesTest, AFirstRunEntryActsAndMayStillEndTheWait) {
  GameField& field = MakeField();
  WaitFor(field, "PlayStartSound");
  field.AcceptMessage(Message("PlayStartSound"));
  EXPECT_EQ((std::vector<std::string>{"Start"}), samples);
  EXPECT_EQ(1, field.levelEndStepIndex);
  // An entry that stops is not offered on.
  WaitFor(field, "KeyPress");
  // The escape key is handled here and not passed on to the wait, so the index stays on step 0;
  // key 13 then ends the wait.
  field.AcceptMessage(Message("KeyPress", "27"));
  EXPECT_EQ(0, field.levelEndStepIndex);
  field.AcceptMessage(Message("KeyPress", "13"));
  EXPECT_EQ(1, field.levelEndStepIndex);
}

TEST_F(FieldMessagesTest, EscapeAsksTheScriptForTheMenuAndOtherKeysDoNothing) {
  GameField& field = MakeField();
  field.AcceptMessage(Message("KeyPress", "13"));
  // A negative key code is ignored as well; neither key puts anything in the queue.
  field.AcceptMessage(Message("KeyPress", "-37"));
  EXPECT_TRUE(QueuedNames().empty());
  field.AcceptMessage(Message("KeyPress", "27"));
  EXPECT_EQ((std::vector<std::string>{"Menu:press"}), QueuedNames());
}

TEST_F(FieldMessagesTest, RestartsCarryTheTriesAndCountTheRestarts) {
  const struct {
    const char* message;
    int tries, restarts;
  } cases[] = {{"RestartLevel", 2, 5}, {"StartLevelAfterLoseLife", 2, 4}, {"StartLevel", 0, 0}};
  GameField& field = StarterLevels();
  for (const auto& c : cases) {
    field.statistics.setInt("NumTrys", 2);
    field.statistics.setInt("NumRestart", 4);
    field.statistics.setInt("TotalSquares", 9);
    field.AcceptMessage(Message(c.message));
    EXPECT_EQ("il1", field.levelName) << c.message;
    EXPECT_EQ(c.tries, field.statistics.getInt("NumTrys")) << c.message;
    EXPECT_EQ(c.restarts, field.statistics.getInt("NumRestart")) << c.message;
    EXPECT_EQ(0, field.statistics.getInt("TotalSquares")) << c.message;
  }
}

TEST_F(FieldMessagesTest, ALostLevelRestartsThroughItsMessages) {
  // The lose sequence leaves the field blocked once; RestartLevelOnLoseLife clears that block and
  // only queues RestartLevel, whose own handling then resets the loss flags and counts one
  // restart.
  GameField& field = StarterLevels();
  field.AcceptMessage(Message("StartLevel"));
  field.levelLost = true;
  field.StartLoseSequence();
  while (field.levelEndActive) field.Update(0.05f);
  EXPECT_EQ(1, field.blockCount);
  field.AcceptMessage(Message("RestartLevelOnLoseLife"));
  EXPECT_EQ(0, field.blockCount);
  ASSERT_EQ((std::vector<std::string>{"RestartLevel:"}), QueuedNames());
  field.AcceptMessage(Message("RestartLevel"));
  EXPECT_FALSE(field.levelLost);
  EXPECT_FALSE(field.loseLifeTextShown);
  EXPECT_FALSE(field.chipsShrinking);
  EXPECT_EQ(1, field.statistics.getInt("NumRestart"));
}

TEST_F(FieldMessagesTest, ShowMapOpensAndClosesAndMarksItsHintOnlyWhenOpening) {
  // The player is put at level 3 before the field is made.
  PlayAtLevel(3);
  GameField& field = MakeField();
  // Opening sets a positive fade speed and marks the map hint; after the marks are cleared, the
  // second ShowMap turns the speed negative and leaves the hint unmarked.
  field.AcceptMessage(Message("ShowMap"));
  EXPECT_TRUE(field.mapShown);
  EXPECT_GT(field.mapFadeSpeed, 0.0f);
  EXPECT_TRUE(GetGameInfo().isHintShowed("THIS_IS_MAP_BUTTON"));
  GetGameInfo().ClearShowedHints();
  field.AcceptMessage(Message("ShowMap"));
  EXPECT_LT(field.mapFadeSpeed, 0.0f);  // fading out
  EXPECT_FALSE(GetGameInfo().isHintShowed("THIS_IS_MAP_BUTTON"));
}

TEST_F(FieldMessagesTest, OneUnblockEndsEveryBlock) {
  GameField& field = MakeField();
  // Blocks are counted, yet the single UnblockField below brings the count from 3 to 0 and writes
  // its line to the log.
  for (int i = 0; i < 3; ++i) field.AcceptMessage(Message("BlockField"));
  EXPECT_EQ(3, field.blockCount);
  field.AcceptMessage(Message("UnblockField"));
  EXPECT_EQ(0, field.blockCount);
  EXPECT_NE(std::string::npos, LogText().find(W("Разблокировали поле")));
  faerie.Show(true, true);
  field.AcceptMessage(Message("BlockField"));
  // The variant with the faerie also hides the faerie that was shown just before.
  field.AcceptMessage(Message("UnblockFieldAndHideFaerie"));
  EXPECT_EQ(0, field.blockCount);
  EXPECT_FALSE(faerie.IsShown());
}

TEST_F(FieldMessagesTest, PauseAndContinueHoldTheFieldsControllers) {
  GameField& field = MakeField();
  field.AcceptMessage(Message("Pause"));
  EXPECT_TRUE(field.paused);
  field.AcceptMessage(Message("Continue"));
  EXPECT_FALSE(field.paused);
}

// The tour points at the last receiver from the side it is on.
TEST_F(FieldMessagesTest, TheFirstLevelTourPointsTheFairyAtTheReceiver) {
  const struct {
    float scrollX;
    bool leftToRight;
  } cases[] = {{0.0f, true}, {-300.0f, false}};
  for (const auto& c : cases) {
    GameField& field = FieldWithLevel({"0000000", "0000000", "0000000"}, field_test::ReceiverXml(5, 2, 1, 1));
    field.scrollX = c.scrollX;
    field.scrollY = 0;
    // The faerie's start gives the first x key of the move, 100.
    faerie.SetPosition(100.0f, 200.0f);
    field.AcceptMessage(Message("ContinueFirstLevelHint"));
    const auto& jobs = faerie.Jobs();
    ASSERT_EQ(6u, jobs.size());
    EXPECT_EQ("ShowEnergyMoving", jobs[0].animation);
    EXPECT_EQ("ShowEnergyMovingEnd", jobs[1].animation);
    EXPECT_EQ("THIS_IS_ENERGY", jobs[1].hintText);
    EXPECT_TRUE(jobs[1].hintHold);
    EXPECT_EQ(20, jobs[1].hintShiftX);
    // To the receiver: (4 * 44 - scroll + 44, 2 * 44 + 44) less the wand's point (0, 0 here).
    EXPECT_EQ(HintRequest::kMove, jobs[2].type);
    EXPECT_EQ(0.75f, jobs[2].time);
    ASSERT_EQ(2u, jobs[2].xKeys.Keys().size());
    EXPECT_EQ(100.0f, jobs[2].xKeys.Keys()[0].value);
    EXPECT_EQ(220.0f - c.scrollX, jobs[2].xKeys.Keys()[1].value);
    EXPECT_EQ(132.0f, jobs[2].yKeys.Keys()[1].value);
    EXPECT_EQ(GameField::GetHintArrowName(220.0f - c.scrollX, 132.0f), jobs[3].animation);
    EXPECT_EQ("THIS_IS_ENERGY_RECEIVER", jobs[3].hintText);
    EXPECT_EQ(c.leftToRight, jobs[3].hintLeftToRight);
    EXPECT_TRUE(jobs[3].hintHold);
    // Back up to the sky over an arc.
    EXPECT_EQ(1.0f, jobs[4].time);
    ASSERT_EQ(3u, jobs[4].yKeys.Keys().size());
    // The arc's middle key must lie from 30 to 50 above the midpoint of the two heights, 131, that
    // is between 81 and about 101.
    const float middle = (132.0f + 130.0f) / 2.0f;
    EXPECT_LE(jobs[4].yKeys.Keys()[1].value, middle - 30.0f + 0.01f);
    EXPECT_GE(jobs[4].yKeys.Keys()[1].value, middle - 50.0f);
    EXPECT_EQ(355.0f, jobs[4].xKeys.Keys()[2].value);
    EXPECT_EQ(130.0f, jobs[4].yKeys.Keys()[2].value);
    EXPECT_EQ("ShowEnergyAndReceiver", jobs[5].animation);
    EXPECT_EQ("DRIVE_ENERGY_AND_FINISH_LEVEL", jobs[5].hintText);
    EXPECT_EQ(&field, jobs[5].hintTarget.Get());
    EXPECT_EQ("UnblockFieldAndHideFaerie", jobs[5].hintMessage.getName());
    EXPECT_EQ(25, jobs[5].hintShiftX);
    EXPECT_EQ(-10, jobs[5].hintShiftY);
    EXPECT_TRUE(jobs[5].hintHold);
  }
}

TEST_F(FieldMessagesTest, RequestsToLayersThatAreNotLoadedGoNowhere) {
  GameField& field = MakeField();
  // A count already set shows that GetColors, with no ChipSelecter layer, leaves the chip set
  // untouched.
  field.chipSetCount = 2;
  for (const char* name : {"ShowHint", "GetColors", "RyushkaSelected"}) field.AcceptMessage(Message(name, "X"));
  EXPECT_EQ(2, field.chipSetCount);
}

TEST_F(FieldMessagesTest, ShowHintOpensTheBoxAndTheEnergyHintHidesTheFairyAfter) {
  LoadFakeLayer("Hint", "Hint");
  GameField& field = MakeField();
  // Both hints open the box, but only THIS_IS_ENERGY adds a SetEndMessage, which sends HideFaerie
  // back to the field once the box closes.
  field.AcceptMessage(Message("ShowHint", "FIRST_LEVEL_START"));
  field.AcceptMessage(Message("ShowHint", "THIS_IS_ENERGY"));
  auto& got = FakeWidget::received;
  ASSERT_EQ(3u, got.size());
  EXPECT_TRUE(got[0].is("Show", "FIRST_LEVEL_START"));
  EXPECT_TRUE(got[1].is("Show", "THIS_IS_ENERGY"));
  EXPECT_TRUE(got[2].is("SetEndMessage"));
  EXPECT_EQ("GameLayer", got[2].getVariables().getString("destLayer"));
  EXPECT_EQ("GameField", got[2].getVariables().getString("destWidget"));
  EXPECT_EQ("HideFaerie", got[2].getVariables().getString("message"));
}

TEST_F(FieldMessagesTest, TheChipSetComesFromTheSelecterWithinItsBounds) {
  LoadFakeLayer("ChipSelecter", "ChipSelecter");
  GameField& field = MakeField();
  // 0 and 31 are both kept, so these are the bounds of the colours that are taken.
  FakeWidget::items = {3, 0, 31};
  field.AcceptMessage(Message("GetColors"));
  ASSERT_EQ(3, field.chipSetCount);
  EXPECT_EQ(3, field.chipSet[0]);
  EXPECT_EQ(0, field.chipSet[1]);
  EXPECT_EQ(31, field.chipSet[2]);
  // Forty items: only the first 32 are asked for, and no kind outside the colours is taken.
  FakeWidget::items.assign(40, 5);
  FakeWidget::items[1] = -1;
  FakeWidget::items[2] = 32;
  field.AcceptMessage(Message("GetColors"));
  EXPECT_EQ(30, field.chipSetCount);
  EXPECT_TRUE(std::all_of(field.chipSet.begin(), field.chipSet.begin() + 30, [](int k) { return k == 5; }));
}

// "DrawBonus" draws one picture as the panel's batch does, at the clock it is given.
class DrawBonusMessageTest : public field_test::FieldDrawTest {};

TEST_F(DrawBonusMessageTest, DrawsTheAskedPictureAtItsTimerAndKeepsTheClock) {
  GameField& field = MakeField();
  field.squareExternsTexture = Picture(256, 256);
  field.fieldTime = 7.0f;
  // Quads accumulate until `draws` is cleared, so the count after this first call marks where the
  // second call's quads begin.
  field.view.DrawBonusIcon(6, 0.0f, field.fieldTime);  // the picture of 6, at the field's own clock
  const size_t atOwnClock = Quads().size();
  ASSERT_GT(atOwnClock, 0u);
  field.fieldTime = 3.5f;
  field.view.DrawBonusIcon(6, 0.0f, field.fieldTime);
  const std::vector<Quad> both = Quads();
  // The expected quads are those of the drawing at clock 3.5 alone, the tail after the first
  // call's.
  const std::vector<Quad> expected(both.begin() + static_cast<long>(atOwnClock), both.end());
  recorder->draws.clear();

  field.fieldTime = 7.0f;
  Message draw("DrawBonus", 6);
  // The message's `timer`, not `fieldTime` (7), must decide the picture's state, and drawing must
  // leave `fieldTime` at 7.
  draw.getVariables().setFloat("timer", 3.5f);
  // Whatever the caller had bound, the picture comes from the field's sheet.
  TextureRef other = Picture(64, 64);
  GetRenderDevice().BindTexture(*other.get());
  field.AcceptMessage(draw);
  // Flushing pushes the batched quads to the recorder before their texture and corners are
  // checked.
  GetRenderDevice().Flush();
  for (const auto& d : recorder->draws) EXPECT_EQ(d.texture, field.squareExternsTexture->deviceTexture);
  const std::vector<Quad> drawn = Quads();
  ASSERT_EQ(expected.size(), drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(expected[i].v[k].x, drawn[i].v[k].x) << i;
      EXPECT_EQ(expected[i].v[k].y, drawn[i].v[k].y) << i;
    }
  EXPECT_EQ(7.0f, field.fieldTime);

  recorder->draws.clear();
  // A negative picture number draws nothing and leaves the clock alone.
  field.AcceptMessage(Message("DrawBonus", -1));
  EXPECT_TRUE(Quads().empty());
  EXPECT_EQ(7.0f, field.fieldTime);
}

}  // namespace

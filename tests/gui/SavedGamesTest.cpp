// The store's saved-game place, the in-game menu over a running level and the commands.
#include "FlowTestSupport.h"
#include "kernel/ControllerManager.h"
#include "render/SoundSystem.h"

namespace gui_test {
namespace {

// Answers "GetCurrentScene" with the scene it shows; with no scene (below 0), with an empty
// message.
class SceneRecorder : public Recorder {
 public:
  // Registers itself with its name and XML element through the base Recorder, so journal lines are
  // prefixed with the widget's name (for example "Mult.").
  SceneRecorder(const std::string& name, const TiXmlElement& element) : Recorder(name, element) {}
  Message QueryState(const Message& message) override {
    return message.is("GetCurrentScene") && scene >= 0 ? Message("Scene", scene) : Message();
  }
  // Shared by every SceneRecorder and kept across tests; a test that wants the empty answer sets
  // it to -1 and puts it back to 0 at its end, and the Commands test leaves it at 9.
  static int scene;
};
int SceneRecorder::scene = 0;

// Does nothing on Update and never reports finished, so the controller manager keeps it registered
// for the whole test and only its paused flag changes.
class Idle : public IController {
 public:
  explicit Idle(const std::string& name) : IController(name) {}
  void Update(float) override {}
  bool IsFinished() override { return false; }
};

class SavedGamesTest : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    // Must come before LoadPlayScreens, whose XML names a SceneRecorder element that the factory
    // could not otherwise create.
    WidgetFactory::Register("SceneRecorder", &CreateNamedWidget<SceneRecorder>);
    GameInfo& info = GetGameInfo();
    info.AddNewPlayer("Ann");
    info.setActivePlayer("Ann");
    // Drops the journal lines written while the player was created, so each test sees only the
    // messages it causes.
    Journal().clear();
  }
  // Loads one layer per play screen, each holding a recorder named after it; the Mult layer's
  // SceneRecorder answers the scene query that SaveMultLog makes.
  void LoadPlayScreens() {
    LoadLayers(R"(
      <Layer name="GameLayer"><Controls><Recorder name="GameField"/></Controls></Layer>
      <Layer name="BonusLevel"><Controls><Recorder name="BonusLevel"/></Controls></Layer>
      <Layer name="ISpyLevel"><Controls><Recorder name="ISpyLevel"/></Controls></Layer>
      <Layer name="Hint"><Controls><Recorder name="Hint"/></Controls></Layer>
      <Layer name="BooksLayer"><Controls><Recorder name="Books"/></Controls></Layer>
      <Layer name="Mult"><Controls><SceneRecorder name="Mult"/></Controls></Layer>)");
    // Loading journals messages of its own, which would otherwise appear in every expectation.
    Journal().clear();
  }
  // The journal's lines of the play screens' widgets.
  static std::vector<std::string> Messages() {
    // Filters by name prefix, so lines of the Books and Mult widgets never show up here, even when
    // they are sent.
    return JournalOf({"GameField.", "BonusLevel.", "ISpyLevel.", "Hint."});
  }
  GameInfo& Info() { return GetGameInfo(); }
};

TEST_F(SavedGamesTest, QueriesReadTheSavedPlace) {
  // Saved place 0 means nothing is saved, 1 a level (which also counts as in game), 2 the books
  // and 3 the bonus level; place 4 makes every query here false.
  for (int place = 0; place <= 4; ++place) {
    Info().setSavedInfo(place);
    EXPECT_EQ(place == 0, Info().NoSavedStates());
    EXPECT_EQ(place == 1, Info().isSavedStateInLevel());
    EXPECT_EQ(place == 1, Info().PlayerInGame());
    EXPECT_EQ(place == 2, Info().PlayerInBooks());
    EXPECT_EQ(place == 3, Info().PlayerInBonusLevel());
  }
}

TEST_F(SavedGamesTest, ContinueStartsTheScreenOfTheSavedPlace) {
  const struct {
    int place;
    std::vector<std::string> posted;
    bool fairyHidden;
  } cases[] = {
      {0, {}, false},
      {1, {"StartInLevelSavedGame::0"}, true},
      {2, {"StartInBooksSavedGame::0"}, false},
      {3, {"StartInBonusLevel::0"}, true},
      {4, {"StartInISpyLevel::0"}, true},
  };
  for (const auto& c : cases) {
    // Cleared on each pass so that a Hide call from one place is not counted against the next.
    faerie.calls.clear();
    Info().setSavedInfo(c.place);
    Info().ContinueSavedGame();
    EXPECT_EQ(c.posted, Posted()) << c.place;
    EXPECT_EQ(c.fairyHidden ? std::vector<std::string>{"Hide(0,1)"} : std::vector<std::string>{},
              faerie.calls)
        << c.place;
  }
}

TEST_F(SavedGamesTest, SaveStateReachesOnlyAPlayScreenThatIsShown) {
  LoadPlayScreens();
  Info().setSavedInfo(1);
  // Nothing was drawn since loading, so no play screen counts as shown and SaveState reaches
  // nobody.
  Info().SaveState();
  EXPECT_TRUE(Messages().empty());
  // Drawing marks GameLayer as shown; the journal is cleared after so the draw line does not join
  // the expectation.
  GetLayer("GameLayer")->Draw();
  Journal().clear();
  Info().SaveState();
  EXPECT_EQ((std::vector<std::string>{"GameField.SaveState:"}), Messages());
  GetLayer("GameLayer")->Update(0.01f);  // updated since: not shown any more
  Journal().clear();
  Info().SaveState();
  EXPECT_TRUE(Messages().empty());

  Journal().clear();
  Info().setSavedInfo(3);
  // With saved place 3, only the bonus level widget is asked to save, and only after its layer has
  // been drawn.
  GetLayer("BonusLevel")->Draw();
  Journal().clear();
  Info().SaveState();
  EXPECT_EQ((std::vector<std::string>{"BonusLevel.SaveState:"}), Messages());

  Journal().clear();
  Info().setSavedInfo(4);
  // Place 4 is the ISpy level, whose layer was never drawn, so nothing is sent.
  Info().SaveState();
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SavedGamesTest, CurrentScreenIsTheFirstPlayScreenOnTheScreen) {
  LoadPlayScreens();
  // No layer is on the screen yet, so the answer is an empty string.
  EXPECT_EQ("", Info().getCurrentScreen());
  Core::GetScreen().pushLayer(GetLayer("BooksLayer"));
  // The answer is a play-screen name ("Books", "Game"), not the layer name ("BooksLayer",
  // "GameLayer").
  EXPECT_EQ("Books", Info().getCurrentScreen());
  Core::GetScreen().pushLayer(GetLayer("GameLayer"));
  EXPECT_EQ("Game", Info().getCurrentScreen());
}

TEST_F(SavedGamesTest, InGameMenuPausesAndResumesTheRunningScreen) {
  LoadPlayScreens();
  Core::ControllerManager& manager = Core::GetControllerManager();
  auto* fairy = new Idle("FaerieController");
  auto* other = new Idle("Other");
  manager.addController(fairy);
  manager.addController(other);
  // Makes the two added controllers part of the managed set before the menu tries to pause them.
  manager.FlushPending();

  Info().PushMenuInGame();
  // Only the controller named FaerieController is paused by the menu; "Other" keeps running.
  EXPECT_TRUE(fairy->IsPaused());
  EXPECT_FALSE(other->IsPaused());
  EXPECT_TRUE(Info().MenuInGameOnScreen());
  // GameField gets no Pause; the three listed widgets are told in this order.
  EXPECT_EQ((std::vector<std::string>{"Hint.Pause:", "BonusLevel.Pause:", "ISpyLevel.Pause:"}),
            Messages());

  Journal().clear();
  Info().PopMenuInGame();
  EXPECT_FALSE(fairy->IsPaused());
  EXPECT_FALSE(Info().MenuInGameOnScreen());
  EXPECT_EQ((std::vector<std::string>{"Hint.Continue:", "BonusLevel.Continue:",
                                      "ISpyLevel.Continue:"}),
            Messages());

  // Opens the menu again so that MenuInGameExit runs from the same state a player would see.
  Info().PushMenuInGame();
  Journal().clear();
  faerie.calls.clear();
  Info().MenuInGameExit();
  // The fairy first drops its queued jobs and then hides with arguments 1,1, unlike the 0,1 hide
  // of ContinueSavedGame.
  EXPECT_EQ((std::vector<std::string>{"ClearJobs()", "Hide(1,1)"}), faerie.calls);
  // The level is told it is left, so that nothing of it goes on sounding.
  EXPECT_EQ((std::vector<std::string>{"GameField.LeaveLevel:", "Hint.Reset:", "BonusLevel.ResetByMenuInGameExit:",
                                      "ISpyLevel.Reset:", "Hint.Continue:",
                                      "BonusLevel.Continue:", "ISpyLevel.Continue:"}),
            Messages());
  EXPECT_FALSE(Info().MenuInGameOnScreen());
  EXPECT_FALSE(fairy->IsPaused());
}

// No play screen is loaded here, so each call must find no widget and change nothing: the menu
// never counts as shown and no scene is stored.
TEST_F(SavedGamesTest, MenuOperationsSkipScreensThatAreNotLoaded) {
  Info().PushMenuInGame();
  Info().MenuInGameExit();
  Info().setSavedInfo(1);
  Info().SaveState();
  Info().DoCommand("SaveMultLog");
  EXPECT_FALSE(Info().MenuInGameOnScreen());
  EXPECT_FALSE(Info().ActivePlayer()->variables.Has("ViewedMultScenes"));
}

TEST_F(SavedGamesTest, Commands) {
  LoadPlayScreens();
  Info().setSoundVolume(70);
  Info().setMusicVolume(40);
  // With sound at 70 and music at 40, SetMultSound makes the music volume 52, and ResetMultSound
  // brings back the stored 40.
  Info().DoCommand("SetMultSound");
  EXPECT_EQ(52, Sound::GetSoundSystem().MusicVolume());
  Info().DoCommand("ResetMultSound");
  EXPECT_EQ(40, Sound::GetSoundSystem().MusicVolume());

  SceneRecorder::scene = 5;
  Info().DoCommand("SaveMultLog");
  SceneRecorder::scene = 9;
  // The first SaveMultLog stores scene 5; the second, answering 9, leaves the stored value as it
  // was.
  Info().DoCommand("SaveMultLog");  // kept from the first time
  EXPECT_EQ(5, Info().ActivePlayer()->variables.getInt("ViewedMultScenes"));

  Info().AddShowedHint("Welcome");
  Info().DoCommand("ClearShowedHints");
  EXPECT_FALSE(Info().isHintShowed("Welcome"));

  Info().setScore(1234);
  Info().setLevel(33);
  Info().setSavedInfo(1);
  // Resets level and saved place to 0 while keeping the score of 1234.
  Info().DoCommand("ResetProgressAfterWin");
  EXPECT_EQ(1234, Info().getScore());
  EXPECT_EQ(0, Info().getLevel());
  EXPECT_EQ(0, Info().getSavedInfo());
  // An unknown command is only required to return without failing the test.
  Info().DoCommand("NoSuchCommand");
}

TEST_F(SavedGamesTest, SaveMultLogStoresTheZeroOfAnEmptyAnswer) {
  LoadPlayScreens();
  // Below 0, SceneRecorder answers with an empty message, and SaveMultLog still writes the
  // variable, as the string "0".
  SceneRecorder::scene = -1;
  Info().DoCommand("SaveMultLog");
  ASSERT_TRUE(Info().ActivePlayer()->variables.Has("ViewedMultScenes"));
  EXPECT_EQ("0", Info().ActivePlayer()->variables.getString("ViewedMultScenes"));
  // Puts the shared scene back to its start value for the tests that follow.
  SceneRecorder::scene = 0;
}

TEST_F(SavedGamesTest, ResetAllProgressKeepsScoreAndSettingsOfTheProfile) {
  Player& player = *Info().ActivePlayer();
  Info().setLevel(45);
  Info().setScore(900);
  player.variables.setInt("CompleteISpyLevels", 2);
  player.foundItems.insert("lamp");
  player.foundRegions.insert("attic");
  player.showedHints.insert("Welcome");
  Info().setHintsEnabled(false);
  Info().setSavedInfo(3);

  // Clears level, ISpy count, found items and regions and shown hints, sets both help flags to 1
  // and the saved place to 0, but keeps the score of 900 and the disabled hints setting.
  Info().ResetAllProgress();
  EXPECT_EQ(0, Info().getLevel());
  EXPECT_EQ(0, player.variables.getInt("CompleteISpyLevels"));
  EXPECT_TRUE(player.foundItems.empty() && player.foundRegions.empty());
  EXPECT_TRUE(player.showedHints.empty());
  EXPECT_EQ(1, player.variables.getInt("ISpyHelp"));
  EXPECT_EQ(1, player.variables.getInt("BonusLevelHelp"));
  EXPECT_EQ(0, Info().getSavedInfo());
  EXPECT_EQ(900, Info().getScore());
  EXPECT_FALSE(Info().isHintsEnabled());
}

}  // namespace
}  // namespace gui_test

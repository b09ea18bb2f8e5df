// Screen transitions frame by frame: the fader, the cross-fade and the two sliders.
#include "FlowTestSupport.h"
#include "kernel/ControllerFactory.h"

namespace gui_test {
namespace {

// Recorder widgets log their messages to the journal. The P, C, G nesting in L shows how deep a
// fade reaches, and both Cross and MainMenuFade hold the BlackScreen the transitions darken.
const char* const kScreens = R"(
  <Layer name="Base"><Controls><Recorder name="b"/></Controls></Layer>
  <Layer name="L"><Controls>
    <Recorder name="P"><Controls>
      <Recorder name="C"><Controls><Recorder name="G"/></Controls></Recorder>
    </Controls></Recorder>
  </Controls></Layer>
  <Layer name="X"><Controls><Recorder name="x"/></Controls></Layer>
  <Layer name="Cross"><Controls><Recorder name="BlackScreen"/></Controls></Layer>
  <Layer name="Hint"><Controls><Recorder name="Hint"/></Controls></Layer>
  <Layer name="A"><Controls><Recorder name="a"/></Controls></Layer>
  <Layer name="B"><Controls><Recorder name="bb"/></Controls></Layer>
  <Layer name="MainMenuFade"><Controls><Recorder name="BlackScreen"/></Controls></Layer>
  <Layer name="Menu"><Controls><Recorder name="m"/></Controls></Layer>
  <Layer name="Main"><Controls>
    <Recorder name="HideF"/><Recorder name="ShowF"/>
  </Controls></Layer>)";

class FadesTest : public FlowFixture {
 protected:
  // The journal is cleared after loading, so the tests see only the messages the transitions
  // cause.
  void SetUp() override {
    FlowFixture::SetUp();
    LoadLayers(kScreens);
    Journal().clear();
  }
  static Core::ScreenImpl& Screen() { return Core::GetScreen(); }
  static std::string Current() { return Screen().GetCurrentLayerName(); }
  // The names of the layers below the current one, bottom first: after pushing Base and L and then
  // a cross-fade, the current layer is Cross and the stack is {Base, L}.
  static std::vector<std::string> Stack() {
    std::vector<std::string> names;
    for (Layer* layer : Screen().LayerStack()) names.push_back(layer->GetName());
    return names;
  }
  static Color ColourOf(const std::string& layer, const std::string& widget) {
    return GetWidget(layer, widget)->color;
  }
};

TEST_F(FadesTest, TheFourControllersAreMadeByName) {
  for (const char* name : {"Fader", "FadePushSlider", "FadePopSlider", "CrossFade"})
    EXPECT_TRUE(GetControllerFactory().Has(name)) << name;
}

// Fading to alpha 0 reaches P and its child C but leaves grandchild G at 255. With PopLayer set,
// finishing pops L so Base becomes current, and the end handler runs once as a Lua call.
TEST_F(FadesTest, FaderFadesTheWidgetAndItsChildrenButNotGrandchildrenThenPops) {
  Screen().pushLayer(GetLayer("Base"));
  Screen().pushLayer(GetLayer("L"));
  VariableSet params;
  params.setWidget("Widget", GetWidget("L", "P"));
  params.setColor("To", Color(255, 255, 255, 0));
  params.setBool("PopLayer", true);
  params.setString("EndHandler", "Faded");
  Fader fader(params);
  // Constructing the fader empties the active widgets.
  EXPECT_TRUE(ActiveWidgets().empty());  // no input while it runs
  EXPECT_EQ("Fader varset", fader.getName());

  fader.Update(0.0f);
  fader.Update(0.1f);  // timer 0.3
  EXPECT_FALSE(fader.IsFinished());
  fader.Update(0.1f);  // colour at 0.3: 255 - trunc(0.3 x 255)
  EXPECT_EQ(179, ColourOf("L", "P").a);
  EXPECT_EQ(179, ColourOf("L", "C").a);
  EXPECT_EQ(255, ColourOf("L", "G").a);
  EXPECT_EQ("L", Current());

  int frames = 0;
  while (!fader.IsFinished()) fader.Update(0.1f), ++frames;
  EXPECT_EQ(2, frames);  // 1/3 s in all
  EXPECT_EQ("Base", Current());
  EXPECT_EQ(0, ColourOf("L", "P").a);
  EXPECT_EQ(0, ColourOf("L", "C").a);
  EXPECT_EQ(255, ColourOf("L", "G").a);
  EXPECT_EQ((std::vector<std::string>{"lua Faded"}), JournalOf({"lua"}));
}

// With a Layer name, the named layer X is removed from under the others, so L stays current and
// only Base is left below it.
TEST_F(FadesTest, FaderWithALayerNameRemovesThatLayerInsteadOfPopping) {
  Screen().pushLayer(GetLayer("X"));
  Screen().pushLayer(GetLayer("Base"));
  Screen().pushLayer(GetLayer("L"));
  VariableSet params;
  params.setWidget("Widget", GetWidget("L", "P"));
  params.setColor("To", Color(0, 0, 0, 255));
  params.setBool("PopLayer", true);
  params.setString("Layer", "X");
  Fader fader(params);
  RunToEnd(fader, 0.05f);
  EXPECT_EQ("L", Current());
  EXPECT_EQ((std::vector<std::string>{"Base"}), Stack());
}

// The WindowFade sample plays at construction and never again. The scale starts at 1.2 and shrinks
// by 0.2 over the fade: 1.2 - 0.2 x 0.3 = 1.14 at timer 0.3, then 1. Without PopLayer, L stays
// current.
TEST_F(FadesTest, ScaledFaderShrinksTheCurrentLayerAndPlaysItsSampleOnce) {
  Screen().pushLayer(GetLayer("L"));
  VariableSet params;
  params.setWidget("Widget", GetWidget("L", "P"));
  params.setColor("To", Color(255, 255, 255, 255));
  params.setString("FaderType", "Scaled");
  Fader fader(params);
  EXPECT_EQ((std::vector<std::string>{"WindowFade"}), TakeSounds());
  fader.Update(0.0f);
  EXPECT_FLOAT_EQ(1.2f, GetLayer("L")->scale);
  fader.Update(0.1f);
  fader.Update(0.1f);  // timer 0.3 when scaled
  EXPECT_NEAR(1.14f, GetLayer("L")->scale, 1e-5);
  RunToEnd(fader, 0.1f);
  EXPECT_FLOAT_EQ(1.0f, GetLayer("L")->scale);
  EXPECT_EQ("L", Current());  // nothing popped
  EXPECT_TRUE(TakeSounds().empty());
}

// With no widget to fade, the constructor leaves input alone and the first update finishes, so
// PopLayer is never acted on.
TEST_F(FadesTest, FaderWithoutItsWidgetFinishesAtOnceAndLeavesTheScreenAlone) {
  Screen().pushLayer(GetLayer("L"));
  VariableSet params;
  params.setColor("To", Color(0, 0, 0, 0));
  params.setBool("PopLayer", true);
  Fader fader(params);
  EXPECT_FALSE(ActiveWidgets().empty());
  fader.Update(0.0f);
  EXPECT_TRUE(fader.IsFinished());
  EXPECT_EQ("L", Current());
}

// The timer runs at twice real time: 0.25 s gives alpha trunc(0.5 x 255) = 127 and 0.5 s gives
// timer 1. Nothing changes until the timer passes 1. At 1.2 the old layers are released and A and
// B replace them, and the black starts lifting: 255 x (2 - 1.2) = 204. Layer3 names no loaded
// layer and is not pushed.
TEST_F(FadesTest, CrossFadeDarkensHoldsOneBlackFrameRebuildsTheScreenAndUncovers) {
  Screen().pushLayer(GetLayer("Base"));
  Screen().pushLayer(GetLayer("L"));
  VariableSet params;
  params.setString("Layer1", "A");
  params.setString("Layer2", "B");
  params.setString("Layer3", "NotLoaded");
  params.setString("CrossHandler", "OnCross");
  params.setString("EndHandler", "OnEnd");
  CrossFade cross(params);
  EXPECT_EQ("Cross", Current());
  EXPECT_EQ((std::vector<std::string>{"Base", "L"}), Stack());
  Color black = ColourOf("Cross", "BlackScreen");
  EXPECT_EQ(Color(0, 0, 0, 0), black);

  cross.Update(0.0f);
  cross.Update(0.25f);
  EXPECT_EQ(127, ColourOf("Cross", "BlackScreen").a);
  cross.Update(0.25f);  // timer 1: opaque, nothing changed yet
  EXPECT_EQ(255, ColourOf("Cross", "BlackScreen").a);
  EXPECT_EQ("Cross", Current());
  EXPECT_TRUE(JournalOf({"lua", "upload", "save", "release", "Hint."}).empty());
  EXPECT_FALSE(cross.IsFinished());

  cross.Update(0.1f);  // timer 1.2: the cross
  // The cross step's order: release, reset, upload A, fade the track, reset the hint, run OnCross,
  // reset again, save, then upload B.
  EXPECT_EQ((std::vector<std::string>{
                "release Base", "release L", "lua ResetFadeScreens", "upload A",
                "fade out LockedBookSnake", "Hint.Reset:", "lua OnCross", "lua ResetFadeScreens",
                "save store", "upload B"}),
            JournalOf({"lua", "upload", "save", "release", "fade out", "Hint."}));
  EXPECT_EQ("Cross", Current());
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), Stack());
  EXPECT_EQ(204, ColourOf("Cross", "BlackScreen").a);

  Journal().clear();
  int frames = 0;
  while (!cross.IsFinished()) cross.Update(0.1f), ++frames;
  EXPECT_EQ(4, frames);  // the update reaching 2 removes the cross; the next check ends it
  EXPECT_EQ("B", Current());
  EXPECT_EQ((std::vector<std::string>{"A"}), Stack());
  EXPECT_EQ((std::vector<std::string>{"lua OnEnd"}), JournalOf({"lua"}));
  EXPECT_TRUE(cross.IsFinished());
  EXPECT_EQ(1u, JournalOf({"lua"}).size());
}

// Construction decodes both groups and holds their uploads. Once the old screen is released, the
// uploads are let go, but the screen stays black while pictures are pending. Two pending answers
// give 3 black frames; an endless wait is cut off after 7 frames.
TEST_F(FadesTest, CrossFadePreparesTheNextScreenAndStaysBlackWhileItsPicturesCome) {
  // Pictures still coming after 2 black frames, and after more than the longest hold.
  for (const int pending : {2, 1000}) {
    SCOPED_TRACE(pending);
    // Each pass starts from an empty screen with only L on it.
    Screen().Reset();
    Screen().pushLayer(GetLayer("L"));
    Journal().clear();
    VariableSet params;
    params.setString("Layer1", "A");
    params.setString("Layer2", "B");
    params.setString("CrossHandler", "OnCross");
    {
      CrossFade cross(params);
      // Decoded while the screen darkens; uploaded only once the screen before is gone.
      EXPECT_EQ((std::vector<std::string>{"prepare A", "prepare B", "hold uploads"}),
                JournalOf({"prepare", "hold", "let"}));
      // PreparedUploadsPending answers true this many more times before answering false.
      services.pendingAnswers = pending;
      cross.Update(0.0f);
      cross.Update(0.5f);  // timer 1: opaque
      Journal().clear();
      cross.Update(0.25f);  // emptied, black while the pictures come
      EXPECT_EQ((std::vector<std::string>{"release L", "lua ResetFadeScreens", "let uploads go"}),
                JournalOf({"lua", "upload", "release", "let", "hold"}));
      EXPECT_EQ("Cross", Current());
      EXPECT_TRUE(Stack().empty());
      EXPECT_EQ(255, ColourOf("Cross", "BlackScreen").a);
      int blackFrames = 1;
      while (JournalOf({"upload A"}).empty() && blackFrames < 100)
        cross.Update(0.25f), ++blackFrames;
      EXPECT_EQ(pending == 2 ? 3 : 7, blackFrames);  // at most 1.5 s black
      EXPECT_EQ((std::vector<std::string>{"release L", "lua ResetFadeScreens", "let uploads go",
                                          "upload A", "lua OnCross", "lua ResetFadeScreens",
                                          "upload B"}),
                JournalOf({"lua", "upload", "release", "let", "hold"}));
      EXPECT_EQ((std::vector<std::string>{"A", "B"}), Stack());
      EXPECT_EQ(128, ColourOf("Cross", "BlackScreen").a);  // uncovering from the cross on
    }
    // Reset after the block so the destructor and the next pass see no pending pictures.
    services.pendingAnswers = 0;
  }
}

// Destroying the cross-fade before its midpoint releases the held uploads, so they are not left
// held.
TEST_F(FadesTest, CrossFadeLeftBeforeItsMidpointLetsThePreparedPicturesGo) {
  VariableSet params;
  params.setString("Layer1", "A");
  { CrossFade cross(params); }
  EXPECT_EQ((std::vector<std::string>{"prepare A", "hold uploads", "let uploads go"}),
            JournalOf({"prepare", "hold", "let"}));
}

// A first layer that is not loaded ends the cross-fade at its first update, with no layer pushed,
// no Lua call and no save.
TEST_F(FadesTest, CrossFadeWithoutALoadedFirstLayerChangesNothing) {
  Screen().pushLayer(GetLayer("L"));
  VariableSet params;
  params.setString("Layer1", "Missing");
  params.setString("EndHandler", "OnEnd");
  CrossFade cross(params);
  cross.Update(0.0f);
  EXPECT_TRUE(cross.IsFinished());
  EXPECT_EQ("L", Current());
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(JournalOf({"lua", "save"}).empty());
}

// Starts with Main current and the fairy's hand at (400, 300), which the reach phase moves from.
class SliderTest : public FadesTest {
 protected:
  void SetUp() override {
    FadesTest::SetUp();
    Screen().pushLayer(GetLayer("Main"));
    faerie.SetPosition(400.0f, 300.0f);  // her hand, as this fairy measures it
  }
  VariableSet Params(bool withLayer = true) {
    VariableSet params;
    if (withLayer) params.setString("Layer", "Menu");
    params.setPoint("FaerieHandPoint", Point(50, 80));
    params.setWidget("HideFaerie", GetWidget("Main", "HideF"));
    params.setWidget("ShowFaerie", GetWidget("Main", "ShowF"));
    return params;
  }
  Faerie::Position Hand() const { return faerie.GetPosition(); }
  Vec3 MenuPosition() const { return GetLayer("Menu")->position; }
};

// The hold point is the hand point at the menu's starting offset, (50, 80 - 600). Halfway through
// reaching, the hand is midway: ((400 + 50) / 2, (300 - 520) / 2) = (225, -110). The carry then
// takes 1.75 s: halfway, the menu is at -300, the veil alpha is half of 128, and the hand is at 80
// - 300 = -220, following the menu.
TEST_F(SliderTest, PushSliderReachesThenCarriesTheLayerUpOverTheVeil) {
  VariableSet params = Params();
  FadePushSlider slider(params);
  EXPECT_EQ("Menu", Current());
  EXPECT_EQ((std::vector<std::string>{"Main", "MainMenuFade"}), Stack());
  EXPECT_EQ((std::vector<std::string>{"HideF.HideFaerie:", "ShowF.ShowFaerie:"}),
            JournalOf({"HideF", "ShowF"}));
  EXPECT_FLOAT_EQ(-600.0f, MenuPosition().y);
  EXPECT_EQ((std::vector<std::string>{"ClearJobs()", "EnableWingSound(1)",
                                      "AddPlayJob(BeginMenuAnim,1)", "AddPlayJob(SitandUpMove,1)",
                                      "NextJob()"}),
            faerie.calls);

  slider.Update(0.0f);
  slider.Update(0.25f);
  slider.Update(0.25f);  // halfway through reaching: halfway between hand and hold point
  EXPECT_NEAR(225.0f, Hand().x, 1e-3);
  EXPECT_NEAR(-110.0f, Hand().y, 1e-3);
  EXPECT_FLOAT_EQ(-600.0f, MenuPosition().y);

  slider.Update(0.5f);
  slider.Update(0.875f);  // halfway through carrying
  EXPECT_NEAR(-300.0f, MenuPosition().y, 1e-3);
  EXPECT_EQ(64, ColourOf("MainMenuFade", "BlackScreen").a);
  EXPECT_NEAR(50.0f, Hand().x, 1e-3);
  EXPECT_NEAR(-220.0f, Hand().y, 1e-3);
  EXPECT_FALSE(slider.IsFinished());

  // At the end the menu rests at 0, the veil at 128, and the hand is set on its point.
  slider.Update(0.875f);
  faerie.calls.clear();
  EXPECT_TRUE(slider.IsFinished());
  EXPECT_FLOAT_EQ(0.0f, MenuPosition().y);
  EXPECT_EQ(128, ColourOf("MainMenuFade", "BlackScreen").a);
  EXPECT_EQ((std::vector<std::string>{"AddPlayJob(UpMove,-1)", "EnableWingSound(1)", "NextJob()",
                                      "SetHandPosition(50,80)"}),
            faerie.calls);
  EXPECT_EQ("ShowF.IdleFaerie:", JournalOf({"ShowF"}).back());
}

// The menu falls from 0 to -600 over 1.75 s, with the veil going from 128 to 64 halfway. The hand
// then spends 1 s returning from the hold point (50, -520) to the source point (700, 100): midway
// is (375, -210). Finishing restores Main, drops the veil and runs MenuClosed.
TEST_F(SliderTest, PopSliderCarriesTheLayerOutAndRestoresThePreviousLayer) {
  VariableSet push = Params();
  FadePushSlider in(push);
  RunToEnd(in, 0.25f);
  Journal().clear();
  faerie.calls.clear();

  VariableSet params = Params(false);
  params.setPoint("SourceHandPoint", Point(700, 100));
  params.setString("EndHandler", "MenuClosed");
  params.setInt("Type", 3);  // any type moves as the one kind there is
  FadePopSlider out(params);
  EXPECT_TRUE(ActiveWidgets().empty());
  EXPECT_EQ(128, ColourOf("MainMenuFade", "BlackScreen").a);
  out.Update(0.0f);
  out.Update(0.875f);  // halfway down
  EXPECT_NEAR(-300.0f, MenuPosition().y, 1e-3);
  EXPECT_EQ(64, ColourOf("MainMenuFade", "BlackScreen").a);
  out.Update(0.875f);
  out.Update(0.5f);  // the hand halfway to where it came from
  EXPECT_FLOAT_EQ(-600.0f, MenuPosition().y);
  EXPECT_NEAR(375.0f, Hand().x, 1e-3);
  EXPECT_NEAR(-210.0f, Hand().y, 1e-3);
  EXPECT_FALSE(out.IsFinished());
  out.Update(0.5f);
  EXPECT_TRUE(out.IsFinished());

  EXPECT_EQ("Main", Current());
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(faerie.Wand());
  EXPECT_NE(faerie.calls.end(), std::find(faerie.calls.begin(), faerie.calls.end(),
                                          "AddPlayJob(001 Siting  02,-1)"));
  EXPECT_EQ((std::vector<std::string>{"HideF.UnidleFaerie:", "HideF.HideFaerie:",
                                      "ShowF.ShowFaerie:", "lua MenuClosed"}),
            JournalOf({"HideF", "ShowF", "lua"}));
  EXPECT_NEAR(700.0f, Hand().x, 1e-3);
  EXPECT_NEAR(100.0f, Hand().y, 1e-3);
}

// Without the ShowFaerie widget, the slider pushes no layer, gives the fairy no jobs and finishes
// at its first update.
TEST_F(SliderTest, SliderWithoutItsFairyWidgetsFinishesAtOnce) {
  VariableSet params = Params();
  params.setWidget("ShowFaerie", nullptr);
  FadePushSlider slider(params);
  slider.Update(0.0f);
  EXPECT_TRUE(slider.IsFinished());
  EXPECT_EQ("Main", Current());
  EXPECT_TRUE(faerie.calls.empty());
}

}  // namespace
}  // namespace gui_test

// The cut-scene widget and its player with tiny fixture files: the first "Upload", "Stop"
// and "Play", script errors written to the log without a box, the titles, the scene query
// and the script interface of the three classes.
#include <gtest/gtest.h>

#include "CutSceneTestSupport.h"
#include "gui/GUIManager.h"
#include "kernel/ControllerManager.h"
#include "kernel/LuaInclude.h"

namespace {

using cutscene_test::CutSceneFixture;

// The set S has two layers: A holds a picture and an animation, and B holds a plain rectangle.
constexpr const char* kSet = R"(<Scenes><LayerSet name="S">
  <Layer name="A">
    <Texture name="Prop" texture="#Prop"/>
    <Animation name="Anim" animation="Anim"/>
  </Layer>
  <Layer name="B"><Texture name="Plain" width="10" height="10"/></Layer>
</LayerSet></Scenes>)";

// runs counts how often the file is executed. calls records the order of the three entry points.
// doTime sums the step times that AnimationDo receives. Setting failDo makes each AnimationDo
// raise an error.
constexpr const char* kScript = R"(
runs = (runs or 0) + 1
calls = ""
doTime = 0
function AnimationInit() calls = calls .. "init;" end
function AnimationReset() calls = calls .. "reset;" end
function AnimationDo(dt)
  calls = calls .. "do;"
  doTime = doTime + dt
  if failDo then error("scene broke") end
end
)";

// SetUp writes the set and the script into the temp folder and points a widget named "Mult" at
// them. Nothing is read until Upload.
class LayeredAnimationTest : public CutSceneFixture {
 protected:
  void SetUp() override {
    CutSceneFixture::SetUp();
    Picture("Prop", 100, 50, "G1");
    Picture("MultBackground", 800, 600, "Mult");
    Frames("Anim", 4, 16, 16);
    gui_test::WriteFile(folder + "/mults.xml", kSet);
    gui_test::WriteFile(folder + "/mult.lua", kScript);
    widget = std::make_unique<LayeredAnimation>("Mult");
    widget->setFile = folder + "/mults.xml";
    widget->scriptFile = folder + "/mult.lua";
  }
  void TearDown() override {
    // The widget is destroyed before the fixture's own teardown runs.
    widget.reset();
    CutSceneFixture::TearDown();
  }
  static lua_State* L() { return GetScriptRunner().State(); }
  template <class T>
  static T Global(const char* name) {
    // Reads a Lua global as T through luabind::object_cast, which throws if the value does not
    // convert.
    return luabind::object_cast<T>(luabind::globals(L())[name]);
  }
  // Runs Lua that must not fail.
  static void Lua(const std::string& text) { ASSERT_TRUE(GetScriptRunner().DoString(text)) << text; }

  std::unique_ptr<LayeredAnimation> widget;
};

// Before Upload there is no set and no player, so Play, Reset and Draw do nothing.
TEST_F(LayeredAnimationTest, BeforeUploadNothingPlaysOrDraws) {
  widget->AcceptMessage(Message("Play"));
  widget->AcceptMessage(Message("Reset"));
  widget->Draw();
  EXPECT_TRUE(Draws().empty());
  EXPECT_FALSE(widget->Initialised());
  EXPECT_EQ(widget->Player(), nullptr);
}

TEST_F(LayeredAnimationTest, UploadReadsAndRunsOnceAndCallsResetInitReset) {
  widget->AcceptMessage(Message("Upload"));
  // A second Upload neither rereads nor reruns the script, so runs stays 1.
  widget->AcceptMessage(Message("Upload"));
  EXPECT_EQ(Global<int>("runs"), 1);
  EXPECT_EQ(Global<std::string>("calls"), "reset;init;reset;");
  ASSERT_EQ(widget->layerSet.layers.size(), 2u);
  EXPECT_EQ(widget->background, resources.textures["#MultBackground"]);
  ASSERT_TRUE(widget->Player());
  EXPECT_TRUE(widget->Player()->stopped);
  EXPECT_EQ(widget->Player()->getName(), "LayeredAnimationPlayer");
  // The set's globals: set . layer . {layer, objects}.
  Lua("assert(S.A.layer ~= nil and S.A.Prop ~= nil and S.A.Anim ~= nil and S.B.Plain ~= nil)");
  // Writes from Lua land straight in the C++ objects.
  Lua("S.A.Prop.x = 123 S.B.layer.isVisible = false");
  EXPECT_FLOAT_EQ(widget->layerSet.layers[0]->objects[0]->x, 123.0f);
  EXPECT_FALSE(widget->layerSet.layers[1]->isVisible);
  widget->AcceptMessage(Message("Reset"));
  EXPECT_EQ(Global<std::string>("calls"), "reset;init;reset;reset;");
}

TEST_F(LayeredAnimationTest, StopFreezesObjectsAndTheScriptPlayResumes) {
  widget->AcceptMessage(Message("Upload"));
  LayeredAnimationPlayer& player = *widget->Player();
  auto* anim = dynamic_cast<AnimationObject*>(widget->layerSet.layers[0]->objects[1].get());
  player.Update(0.5f);
  // The player starts stopped, so an update does not move the objects.
  EXPECT_FLOAT_EQ(anim->phase, 0.0f) << "made stopped";
  widget->AcceptMessage(Message("Play"));
  player.Update(0.5f);
  EXPECT_FLOAT_EQ(anim->phase, 0.35f);
  // While playing, AnimationDo gets the same 0.5 s.
  EXPECT_DOUBLE_EQ(Global<double>("doTime"), 0.5);
  // Invisible layers and objects advance all the same.
  widget->layerSet.layers[0]->isVisible = false;
  player.Update(0.5f);
  EXPECT_FLOAT_EQ(anim->phase, 0.7f);
  // Stop freezes the objects, but the script's AnimationDo still runs, and doTime grows to 1.0.
  widget->AcceptMessage(Message("Stop"));
  player.Update(0.5f);
  EXPECT_FLOAT_EQ(anim->phase, 0.7f);
  EXPECT_DOUBLE_EQ(Global<double>("doTime"), 1.0);
  widget->AcceptMessage(Message("Play"));
  player.Update(0.25f);
  EXPECT_DOUBLE_EQ(Global<double>("doTime"), 1.25);
  EXPECT_FALSE(player.IsFinished());
}

TEST_F(LayeredAnimationTest, ScriptErrorsAreLogLinesWithoutABoxAndPlaybackGoesOn) {
  widget->AcceptMessage(Message("Upload"));
  widget->AcceptMessage(Message("Play"));
  Lua("failDo = true");
  // Each of these two updates raises the script error. Playback carries on, and the third update,
  // with failDo cleared, runs normally.
  widget->Player()->Update(0.1f);
  widget->Player()->Update(0.1f);
  Lua("failDo = false");
  widget->Player()->Update(0.1f);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Global<std::string>("calls"), "reset;init;reset;do;do;do;");
  const std::string log = LogText();
  EXPECT_NE(log.find("LUA Error calling [LayeredAnimationPlayer]"), std::string::npos) << log;
  EXPECT_EQ(Count(log, "scene broke"), 1) << "the repeat is counted, not written again";

  // An init that fails is logged under the widget's name; the upload goes on.
  gui_test::WriteFile(folder + "/broken.lua", "function AnimationInit() error('no init') end");
  // A second widget whose AnimationInit raises logs the error under its own name, "Mult2", and
  // still gets a player.
  LayeredAnimation other("Mult2");
  other.setFile = widget->setFile;
  other.scriptFile = folder + "/broken.lua";
  other.AcceptMessage(Message("Upload"));
  EXPECT_TRUE(other.Player());
  EXPECT_NE(LogText().find("LUA Error calling [Mult2]"), std::string::npos);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LayeredAnimationTest, TheQuietCallLeavesTheStackAsItWas) {
  ScriptRunner& runner = GetScriptRunner();
  ASSERT_TRUE(runner.DoString("function Fails(x) error('bad ' .. tostring(x)) end function Works(x) end"));
  const int top = lua_gettop(L());
  // The call returns the error text, 2.5 included, rather than raising it.
  EXPECT_NE(runner.CallLuaFunctionForError("Fails", 2.5).find("bad 2.5"), std::string::npos);
  EXPECT_EQ(lua_gettop(L()), top);
  // A function that does not exist gives a non-empty error text, and the stack is left as it was.
  EXPECT_FALSE(runner.CallLuaFunctionForError("NoSuchFunction").empty());
  EXPECT_EQ(lua_gettop(L()), top);
  // Success returns an empty string, with or without an argument.
  EXPECT_EQ(runner.CallLuaFunctionForError("Works", 1.0), "");
  EXPECT_EQ(runner.CallLuaFunctionForError("Works"), "");
  EXPECT_EQ(lua_gettop(L()), top);
  EXPECT_TRUE(Boxes().empty());
}

TEST(SceneTitles, EightAndNineAreCrossedAndOthersHaveNone) {
  const struct {
    int scene;
    const char* id;
  } cases[] = {{0, ""},         {1, "Scene_1"},  {2, "Scene_2"}, {7, "Scene_7"},
               {8, "Scene_9"},  {9, "Scene_8"},  {10, "Scene_10"}, {11, ""},
               {30, "Scene_3a"}, {-1, ""},       {31, ""}};
  // The ids for scenes 8 and 9 are swapped. Scene 30 has the id Scene_3a. Scenes 0, 11, 31 and -1
  // have no id.
  for (const auto& c : cases) EXPECT_EQ(SceneTitleId(c.scene), c.id) << c.scene;
}

TEST_F(LayeredAnimationTest, TheTitleTakesTheLowByteOfItsAlphaAndTheQueryAnswersTheScene) {
  gui_test::WriteFile(folder + "/texts.xml", R"(<TextResources>
    <text id="Scene_8"><formatedText text="Eight" formateWidth="300" font="small"/></text>
    </TextResources>)");
  Core::GetGUIManager().LoadText(folder + "/texts.xml");
  widget->AcceptMessage(Message("Upload"));
  // Hiding both layers keeps their draws away from the title's glyphs.
  Lua("S.A.layer.isVisible = false S.B.layer.isVisible = false");
  auto glyphAlphas = [&] {
    std::vector<uint32_t> alphas;
    for (const auto& draw : Draws())
      if (draw.texture == glyphs->deviceTexture)
        for (const DrawVertex& v : draw.vertices) alphas.push_back(v.colour >> 24);
    return alphas;
  };
  // 511 keeps only its low byte, 255. Scene 9 asks for Scene_8, which the text file defines.
  Lua("SetIdTextScene(9, 400, 190) SetAlpha(511)");
  EXPECT_EQ(widget->QueryState(Message("GetCurrentScene")).getName(), "SceneNumber");
  EXPECT_EQ(widget->QueryState(Message("GetCurrentScene")).getIntegerParam(), 9);
  // Any other query returns a message with an empty name.
  EXPECT_EQ(widget->QueryState(Message("Other")).getName(), "");
  widget->Draw();
  std::vector<uint32_t> alphas = glyphAlphas();
  ASSERT_FALSE(alphas.empty()) << "scene 9 shows the text Scene_8";
  for (uint32_t a : alphas) EXPECT_EQ(a, 255u);
  // An alpha of 0 draws no glyphs at all.
  Lua("SetAlpha(0)");
  widget->Draw();
  EXPECT_TRUE(glyphAlphas().empty());
  Lua("SetAlpha(128) SetIdTextScene(8, 400, 190) SetSpeed(3)");
  widget->Draw();
  EXPECT_TRUE(glyphAlphas().empty()) << "scene 8 asks for Scene_9, which the texts lack";
  EXPECT_EQ(widget->QueryState(Message("GetCurrentScene")).getIntegerParam(), 8);
}

TEST_F(LayeredAnimationTest, ScriptsReadAndWriteEveryPropertyAndMissingNamesAreNil) {
  widget->AcceptMessage(Message("Upload"));
  // Exposes the C++ set to Lua as the global "set", so its methods and properties can be called
  // directly.
  luabind::globals(L())["set"] = &widget->layerSet;
  Lua(R"(
    local layer = set:getLayer("A")
    assert(layer ~= nil and set:getLayer("Z") == nil)
    assert(layer:getObject("Prop") ~= nil and layer:getObject("Nope") == nil)
    layer.x, layer.y, layer.scale, layer.isVisible = 1, 2, 3, false
    local o = layer:getObject("Prop")
    o.x, o.y, o.rotX, o.rotY = 10, 20, 30, 40
    o.scale, o.scaleX, o.scaleY, o.angle = 1.5, 2.5, 3.5, 45
    o.isVisible = false
    o.color = Color(1, 2, 3, 4)
    o:Do("WrapH")
    readBack = layer.x + layer.y + layer.scale + o.x + o.y + o.rotX + o.rotY + o.scale
               + o.scaleX + o.scaleY + o.angle
    readVisible = tostring(layer.isVisible) .. tostring(o.isVisible)
  )");
  AnimLayer& layer = *widget->layerSet.layers[0];
  EXPECT_FLOAT_EQ(layer.x, 1.0f);
  EXPECT_FLOAT_EQ(layer.y, 2.0f);
  EXPECT_FLOAT_EQ(layer.scale, 3.0f);
  EXPECT_FALSE(layer.isVisible);
  auto* o = dynamic_cast<TextureObject*>(layer.objects[0].get());
  EXPECT_FLOAT_EQ(o->x, 10.0f);
  EXPECT_FLOAT_EQ(o->y, 20.0f);
  EXPECT_FLOAT_EQ(o->rotX, 30.0f);
  EXPECT_FLOAT_EQ(o->rotY, 40.0f);
  EXPECT_FLOAT_EQ(o->scale, 1.5f);
  EXPECT_FLOAT_EQ(o->scaleX, 2.5f);
  EXPECT_FLOAT_EQ(o->scaleY, 3.5f);
  EXPECT_FLOAT_EQ(o->angle, 45.0f);
  EXPECT_FALSE(o->isVisible);
  EXPECT_EQ(o->color.Argb(), Color(1, 2, 3, 4).Argb());
  EXPECT_TRUE(o->mirrorH);
  // The layer gives 1 + 2 + 3 = 6. The object's offsets give 10 + 20 + 30 + 40 = 100. Its scales
  // give 1.5 + 2.5 + 3.5 = 7.5. The angle adds 45.
  EXPECT_DOUBLE_EQ(Global<double>("readBack"), 6.0 + 100.0 + 7.5 + 45.0);
  EXPECT_EQ(Global<std::string>("readVisible"), "falsefalse");
}

TEST_F(LayeredAnimationTest, ThePlayerOutlivesItsWidgetHarmlessly) {
  widget->AcceptMessage(Message("Upload"));
  Core::ControllerManager& manager = Core::GetControllerManager();
  manager.FlushPending();
  LayeredAnimationPlayer* player = widget->Player();
  widget->AcceptMessage(Message("Play"));
  widget.reset();
  // Destroying the widget marks its player finished, so the player is gone before any further
  // update.
  EXPECT_TRUE(player->IsFinished());
  // The next controller run removes the finished player.
  RunControllers(0.1f);  // the manager removes it; nothing touches the gone set
}

}  // namespace

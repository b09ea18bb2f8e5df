// The GUI manager: layer files with includes and duplicate layers, text resources, and
// text variables in formatted texts.
#include "GuiTestSupport.h"
#include "gui/GuiEngineHooks.h"
#include "render/TextVariables.h"

namespace gui_test {
namespace {

using GuiManagerTest = GuiFixture;

// Loading the same file again reports each of its layers in its own box, in file order, and keeps
// the layer and widget objects built first. The caption and texts are compared as wide strings.
TEST_F(GuiManagerTest, DuplicateLayerIsReportedAndTheFirstStays) {
  const std::string file = LayerFile("a.xml", R"(<Layer name="L"><Controls><Recorder name="w"/>
      </Controls></Layer><Layer name="M"/>)");
  Core::GetGUIManager().LoadLayers(file);
  Layer* first = Core::GetGUIManager().getLayer("L");
  Widget* firstWidget = first->getWidget("w");
  Core::GetGUIManager().LoadLayers(file);
  ASSERT_EQ(2u, Boxes().size());
  EXPECT_EQ(W("Ошибка!"), Boxes()[0].caption);
  EXPECT_EQ(W("Слой L уже загружен!"), Boxes()[0].text);
  EXPECT_EQ(W("Слой M уже загружен!"), Boxes()[1].text);
  EXPECT_EQ(first, Core::GetGUIManager().getLayer("L"));
  EXPECT_EQ(firstWidget, first->getWidget("w"));
}

// Both include elements follow the layer in the file, yet the probe sees both scripts' output when
// the layer is built. The empty include element is passed over without a box.
TEST_F(GuiManagerTest, IncludesRunBeforeAnyLayerIsBuilt) {
  WriteFile(folder + "/first.lua", "order = (order or '') .. 'first;'");
  WriteFile(folder + "/second.lua", "order = (order or '') .. 'second;'");
  // The layer's widget records when it is built through a creator that asks Lua.
  static std::string orderWhenBuilt;
  orderWhenBuilt.clear();
  // The creator runs Lua while the widget is being built, copying the global order into probe at
  // that moment, and then builds a plain Recorder.
  WidgetFactory::Register("Probe", [](const TiXmlElement& e) -> std::unique_ptr<Widget> {
    GetScriptRunner().DoString("probe = order");
    return CreateNamedWidget<Recorder>(e);
  });
  Core::GetGUIManager().LoadLayers(LayerFile(
      "inc.xml", "<Layer name=\"L\"><Controls><Probe name=\"p\"/></Controls></Layer><include>" +
                     folder + "/first.lua</include><include/><include>" + folder +
                     "/second.lua</include>"));
  GetScriptRunner().DoString("assert(probe == 'first;second;', tostring(probe))");
  EXPECT_TRUE(Boxes().empty());

  // A file without layers still runs its includes.
  Core::GetGUIManager().LoadLayers(LayerFile("only.xml", "<include>" + folder + "/first.lua</include>"));
  // The order kept from the earlier load gets another "first;" appended, although this file builds
  // no layer.
  GetScriptRunner().DoString("assert(order == 'first;second;first;', order)");
  EXPECT_TRUE(Boxes().empty());
}

// Across files and within one file, the first string with an id keeps that id, so "A" stays "one".
// An empty string, an element other than string or text, and an id never loaded all answer "". A
// formatted text is found only under a text id, so the plain string "A" gives null.
TEST_F(GuiManagerTest, FirstTextIdWinsAndMissingLookupsAreQuiet) {
  WriteFile(folder + "/one.xml", R"(<TextResources>
      <string id="A">one</string><string id="A">again</string><string id="Empty"/>
      <string>no id</string><other id="O">x</other>
      <text id="F"><string font="small">first</string></text>
    </TextResources>)");
  WriteFile(folder + "/two.xml", R"(<TextResources><string id="A">two</string><string id="B">b</string>
      <text id="F"><string font="small">second</string></text></TextResources>)");
  Core::GUIManager& gui = Core::GetGUIManager();
  gui.LoadText(folder + "/one.xml");
  gui.LoadText(folder + "/two.xml");
  EXPECT_EQ("one", GetText("A"));
  EXPECT_EQ("b", GetText("B"));
  EXPECT_EQ("", GetText("Empty"));
  EXPECT_EQ("", GetText("O"));
  EXPECT_EQ("", GetText("Nothing"));
  ASSERT_NE(nullptr, FindFormattedText("F"));
  EXPECT_EQ("first", FindFormattedText("F")->GetRowText(0));
  EXPECT_EQ(nullptr, FindFormattedText("A"));

  // Asking twice for a missing layer answers null both times and creates no layer.
  EXPECT_EQ(nullptr, gui.getLayer("Never"));
  EXPECT_EQ(nullptr, gui.getLayer("Never"));
  EXPECT_TRUE(gui.Layers().empty());
}

TEST_F(GuiManagerTest, SettingATextVariableLaysFormattedTextsOutAgain) {
  Core::GUIManager& gui = Core::GetGUIManager();
  // The manager becomes the source of text variables, and the variable is registered before the
  // texts that use it are loaded.
  SetTextVariables(&gui);
  WriteFile(folder + "/t.xml", R"(<TextResources>
      <text id="Greeting"><string>Hello #PlayerName#</string></text>
    </TextResources>)");
  gui.RegisterTextVariable("PlayerName");
  gui.LoadText(folder + "/t.xml");
  EXPECT_EQ(0u, FindFormattedText("Greeting")->GetRowText(0).find("Hello"));
  EXPECT_EQ(std::string::npos, FindFormattedText("Greeting")->GetRowText(0).find("Bob"));
  // Setting the value lays the already loaded "Greeting" out again, so its row holds the name
  // without a second LoadText.
  gui.setTextVariable("PlayerName", "Bob");
  EXPECT_NE(std::string::npos, FindFormattedText("Greeting")->GetRowText(0).find("Bob"));
  std::string value;
  EXPECT_TRUE(gui.FindTextVariable("PlayerName", value));
  EXPECT_EQ("Bob", value);
  EXPECT_FALSE(gui.FindTextVariable("Unknown", value));
}

// At shut-down the screen lets go of its layers and the manager is destroyed with every
// layer and widget; whoever asks afterwards gets a new, empty one.
TEST_F(GuiManagerTest, ShutDownDestroysTheLayersTheirWidgetsAndTheManager) {
  // Counts the live Mortal widgets. It is static so the local struct may use it, because a local
  // class cannot refer to the enclosing function's automatic variables.
  static int alive = 0;
  struct Mortal : Widget {
    Mortal(const std::string& name, const TiXmlElement&) : Widget(name) { ++alive; }
    ~Mortal() override { --alive; }
  };
  WidgetFactory::Register("Mortal", &CreateNamedWidget<Mortal>);
  Layer* layer = Load(R"(<Layer name="L"><Controls><Mortal name="a"/><Mortal name="b"/>
      </Controls></Layer>)");
  ASSERT_TRUE(layer);
  Core::GetScreen().pushLayer(layer);
  Core::GetGUIManager().setTextVariable("Who", "Ann");
  ASSERT_EQ(2, alive);
  ASSERT_FALSE(ActiveWidgets().empty());

  // Tearing down frees both widgets, clears the current layer and the active set, and drops the
  // text variable. The text-variable source is then whatever GetGUIManager now answers: the fresh
  // manager.
  GuiEngineHooks().DestroyLayers();
  EXPECT_EQ(0, alive);
  EXPECT_EQ(nullptr, Core::GetScreen().CurrentLayer());
  EXPECT_TRUE(ActiveWidgets().empty());
  EXPECT_EQ(nullptr, Core::GetGUIManager().getLayer("L"));
  std::string value;
  EXPECT_FALSE(Core::GetGUIManager().FindTextVariable("Who", value));
  EXPECT_EQ(GetTextVariables(), &Core::GetGUIManager());
}

}  // namespace
}  // namespace gui_test

// What scripts do with the GUI: fetch layers and widgets, talk to widgets, drive the screen,
// and carry widgets in variable sets.
#include "GuiTestSupport.h"

namespace gui_test {
namespace {

using GuiBindingsTest = GuiFixture;

// Looking up an unknown layer or widget answers nil, and even pushing that nil layer at the end
// raises no message box.
TEST_F(GuiBindingsTest, ScriptsLoadLayersDriveTheScreenAndTalkToWidgets) {
  WriteFile(folder + "/t.xml", R"(<TextResources><string id="Hi">hello</string></TextResources>)");
  const std::string file = LayerFile("s.xml", R"(
      <Layer name="A"><Controls><EditBox name="edit"/><Text name="label"/></Controls></Layer>
      <Layer name="B"><Controls><Recorder name="r"/></Controls></Layer>)");
  // LoadText runs before LoadLayers in the same chunk, so the label's "#Hi" resolves to the loaded
  // "hello". Key codes 66 and 111 type "B" and "o", which the edit box reports through QueryState,
  // both directly and through the variable set that carries it.
  ASSERT_TRUE(GetScriptRunner().DoString(
      "GUI:LoadText('" + folder + "/t.xml') GUI:LoadLayers('" + file + "')\n" + R"(
      local a, b = GUI:getLayer("A"), GUI:getLayer("B")
      assert(GUI:getLayer("Nope") == nil)
      assert(a:getWidget("nothing") == nil)
      Screen:pushLayer(a)
      Screen:pushLayer(b)
      Screen:popLayer()
      Screen:pushLayer(b)
      Screen:setMainLayer(a)
      Screen:RemoveLayer("A")
      local edit = a:getWidget("edit")
      edit:AcceptMessage(Message("KeyPress", "66"))
      edit:AcceptMessage(Message("KeyPress", "111"))
      assert(edit:QueryState(Message("Text")):getData() == "Bo")
      a:getWidget("label"):AcceptMessage(Message("SetString", "#Hi"))
      a:getWidget("label"):setColor(Color(1, 2, 3, 4))
      a:getWidget("label"):setUpdate(true)
      a:setUpdate(true)
      local set = VariableSet()
      set:setWidget("w", edit)
      assert(set:getWidget("w"):QueryState(Message("Text")):getData() == "Bo")
      Screen:pushLayer(GUI:getLayer("Nope"))
  )"));
  EXPECT_TRUE(Boxes().empty());
  // The label is read back on the C++ side, which shows that each scripted call reached the widget
  // itself.
  Layer* a = Core::GetGUIManager().getLayer("A");
  auto* label = static_cast<Text*>(a->getWidget("label"));
  EXPECT_EQ("hello", label->text);
  EXPECT_EQ(Color(1, 2, 3, 4), label->color);
  EXPECT_TRUE(label->updateFlag);
  // push A, push B, pop, push B, set main A, remove A (pop), push none.
  EXPECT_EQ(nullptr, Core::GetScreen().CurrentLayer());
  ASSERT_EQ(1u, Core::GetScreen().LayerStack().size());
  EXPECT_EQ(a, Core::GetScreen().LayerStack()[0]);

  // Pop takes off the one layer still on the stack, and Clear leaves the stack empty.
  ASSERT_TRUE(GetScriptRunner().DoString("Screen:popLayer() Screen:Clear()"));
  EXPECT_TRUE(Core::GetScreen().LayerStack().empty());
}

TEST_F(GuiBindingsTest, EnterInAnEditBoxReachesTheLayersLuaFunction) {
  GetScriptRunner().DoString(R"(
    typed = nil
    function OnForm(message)
      if message:is("Ok", "press") then
        typed = GUI:getLayer("Form"):getWidget("name"):QueryState(Message("Text")):getData()
      end
    end)");
  Core::GetGUIManager().LoadLayers(LayerFile("form.xml", R"(<Layer name="Form">
      <Controls><EditBox name="name"/></Controls><Script>OnForm</Script></Layer>)"));
  Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer("Form"));
  // Negative codes are keys going down and type nothing, so -66 adds no letter and the text is
  // "Bob". The final 13 is Enter, which reaches OnForm as an "Ok" press.
  for (int code : {-66, int('B'), int('o'), int('b'), -13, 13}) DispatchKeyPress(code);
  // The press reaches OnForm only while the screen processes its messages, so the check has to
  // follow this call.
  Core::GetScreen().ProcessMessages();
  ASSERT_TRUE(GetScriptRunner().DoString("assert(typed == 'Bob', tostring(typed))"));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace gui_test

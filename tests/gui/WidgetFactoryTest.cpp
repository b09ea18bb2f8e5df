// The widget factory: exact tag matching, the required name, register-if-absent.
#include "GuiTestSupport.h"
#include "gui/PlaceholderWidgets.h"

namespace gui_test {
namespace {

using WidgetFactoryTest = GuiFixture;

// Make parses the XML text into a local document and passes its root element to
// WidgetFactory::Create. The caller owns the returned widget, and a null result means the factory
// built nothing for that element.
std::unique_ptr<Widget> Make(const std::string& xml) {
  TiXmlDocument document;
  document.Parse(xml.c_str());
  return WidgetFactory::Create(*document.RootElement());
}

// A null expectedName means Create must return no widget. That covers a missing name attribute, a
// tag that differs only in letter case ("text" against "Text"), the unregistered Button and an
// unknown tag.
TEST_F(WidgetFactoryTest, CreatesRegisteredTypesByExactTagWithAName) {
  struct Case {
    const char* xml;
    const char* expectedName;  // null: no widget
  } cases[] = {
      {R"(<SolidRect name="veil"/>)", "veil"},
      {R"(<EditBox name="edit"/>)", "edit"},
      {R"(<Panel name="panel"/>)", "panel"},
      {R"(<Text name="caption"/>)", "caption"},
      {R"(<Options name="options"/>)", "options"},
      {R"(<Profiles name="profiles"/>)", "profiles"},
      {R"(<Text/>)", nullptr},              // no name
      {R"(<text name="lower"/>)", nullptr},  // letter case differs
      {R"(<Button/>)", nullptr},
      {R"(<Unknown name="u"/>)", nullptr},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Widget> widget = Make(c.xml);
    if (!c.expectedName) {
      // The XML is streamed into each failure message so that a failing case in the loop can be
      // identified.
      EXPECT_EQ(nullptr, widget) << c.xml;
    } else {
      ASSERT_NE(nullptr, widget) << c.xml;
      EXPECT_EQ(c.expectedName, widget->name);
    }
  }
  // The name checks above pass for any Widget, so these casts confirm that each tag builds its own
  // concrete class.
  EXPECT_NE(nullptr, dynamic_cast<SolidRect*>(Make(R"(<SolidRect name="s"/>)").get()));
  EXPECT_NE(nullptr, dynamic_cast<EditBox*>(Make(R"(<EditBox name="e"/>)").get()));
  EXPECT_NE(nullptr, dynamic_cast<Panel*>(Make(R"(<Panel name="p"/>)").get()));
  EXPECT_NE(nullptr, dynamic_cast<Text*>(Make(R"(<Text name="t"/>)").get()));
}

TEST_F(WidgetFactoryTest, OptionsAndProfilesAreInertPlaceholders) {
  // The Options element carries a rectangle covering the whole 800 x 600 area, so the press at
  // (10, 10) lies inside it. MouseDown must still return false.
  for (const char* xml : {R"(<Options name="o"><rectangle x="0" y="0" w="800" h="600"/></Options>)",
                          R"(<Profiles name="p"/>)"}) {
    std::unique_ptr<Widget> widget = Make(xml);
    ASSERT_NE(nullptr, dynamic_cast<PlaceholderWidget*>(widget.get())) << xml;
    EXPECT_FALSE(widget->MouseDown(Point(10, 10))) << xml;
    widget->MouseUp(Point(10, 10));
    widget->AcceptMessage(Message("Show"));
    EXPECT_EQ("", widget->QueryState(Message("Anything")).getName()) << xml;
  }
}

TEST_F(WidgetFactoryTest, RegistrationKeepsANameRegisteredEarlier) {
  // Clear empties the registry, so "Text" can be claimed by Recorder before RegisterGuiFactories
  // runs. Registration only adds absent names, so both default registrations leave Recorder in
  // place.
  WidgetFactory::Clear();
  EXPECT_TRUE(WidgetFactory::Register("Text", &CreateNamedWidget<Recorder>));
  RegisterGuiFactories();
  RegisterGuiFactories();  // a second call changes nothing
  EXPECT_NE(nullptr, dynamic_cast<Recorder*>(Make(R"(<Text name="t"/>)").get()));
  EXPECT_FALSE(WidgetFactory::Register("Text", &CreateNamedWidget<Text>));
  // Names that were still absent, such as SolidRect, are added by RegisterGuiFactories as usual.
  EXPECT_TRUE(WidgetFactory::IsRegistered("SolidRect"));
}

}  // namespace
}  // namespace gui_test

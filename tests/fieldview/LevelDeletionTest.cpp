// A level removed from "level.xml" by the editor: only the first of its name, the others kept
// in order, the editor's list refilled from the file as saved; a name that is not there
// leaves the file as it was.
#include <gtest/gtest.h>

#include "field/FieldTestSupport.h"
#include "fieldview/EditorFileList.h"
#include "fieldview/EditorWiring.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetFactory.h"
#include "kernel/MessageManager.h"

namespace {

class LevelDeletionTest : public field_test::FieldTest {
 protected:
  // Clearing the GUI and message queues before installing the editor widgets keeps layers and
  // messages from earlier tests out.
  void SetUp() override {
    FieldTest::SetUp();
    Core::GetGUIManager().Clear();
    Core::GetMessageManager().ClearAll();
    InstallFieldEditorWidgets();
  }
  void TearDown() override {
    Core::GetGUIManager().Clear();
    Core::GetMessageManager().ClearAll();
    FieldTest::TearDown();
  }
  // The layer file names the widget "X", yet it is looked up as "EditorFileList". The function
  // returns null if the layer or widget is not found.
  EditorFileList* LoadList() {
    Write("editor.xml", R"(<Layers><Layer name="EditorFileList"><Controls><EditorFileList name="X" /></Controls></Layer></Layers>)");
    Core::GetGUIManager().LoadLayers(folder + "/editor.xml");
    Layer* layer = Core::GetGUIManager().getLayer("EditorFileList");
    return layer ? dynamic_cast<EditorFileList*>(layer->getWidget("EditorFileList")) : nullptr;
  }
  static std::string Levels(const std::string& inside) {
    return "<?xml version=\"1.0\" ?>\n<Levels>" + inside + "</Levels>";
  }
  // Each entry is reported as its name plus its "n" attribute when present, so duplicates stay
  // apart: name "b" with n "1" gives "b1".
  std::vector<std::string> NamesInFile() {
    TiXmlDocument document;
    EXPECT_TRUE(LoadXmlFile(document, "level.xml"));
    std::vector<std::string> names;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
      names.push_back(std::string(e->Attribute("name")) + (e->Attribute("n") ? e->Attribute("n") : ""));
    return names;
  }
};

TEST_F(LevelDeletionTest, OnlyTheFirstOfANameGoesAndTheRestKeepTheirOrder) {
  Write("level.xml", Levels(R"(<Level name="b" n="1"/><Level name="a"/><Level name="c"/><Level name="b" n="2"/>)"));
  GameField& field = MakeField();
  EditorFileList* list = LoadList();
  ASSERT_NE(nullptr, list);
  // A stale item shows that deleting refills the list from the file rather than appending to it.
  list->AcceptMessage(Message("AddItem", "stale"));
  field.AcceptMessage(Message("DeleteLevel", "b"));
  // Only b1, the first "b", is removed; a, c and b2 keep their order.
  EXPECT_EQ((std::vector<std::string>{"a", "c", "b2"}), NamesInFile());
  // The refilled list holds bare names without "n", and the stale item is gone.
  EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), list->items);
  ASSERT_FALSE(Core::GetMessageManager().Immediate().empty());
  EXPECT_EQ("ShowEditorFileList", Core::GetMessageManager().Immediate().back().getName());
  // The field's own copy still has the level.
  EXPECT_NE(nullptr, field.levelFile.levelDocument.RootElement()->FirstChildElement("Level"));
  int copies = 0;
  for (const TiXmlElement* e = field.levelFile.levelDocument.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    copies += e->Attribute("name") == std::string("b");
  EXPECT_EQ(2, copies);

  // The last level leaves an empty root and an empty list.
  Write("level.xml", Levels(R"(<Level name="only"/>)"));
  field.levelFile.DeleteLevel("only");
  EXPECT_TRUE(NamesInFile().empty());
  EXPECT_TRUE(list->items.empty());
}

TEST_F(LevelDeletionTest, AnUnknownNameLeavesTheFileAsItWas) {
  // The middle Level has no name. Names are matched case by case, so "A" matches nothing here.
  const std::string text = Levels(R"(<Level name="a"/><Level/><Level name="c"/>)");
  Write("level.xml", text);
  GameField& field = MakeField();
  EditorFileList* list = LoadList();
  ASSERT_NE(nullptr, list);
  field.levelFile.DeleteLevel("A");
  EXPECT_EQ(text, Read(folder + "/level.xml"));
  // The nameless level does not appear in the list.
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), list->items);
  EXPECT_NE(std::string::npos, LogText().find("no such level"));
  // "FillEditorFileList" lists the file without changing it.
  list->AcceptMessage(Message("Clear"));
  field.AcceptMessage(Message("FillEditorFileList"));
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), list->items);
}

TEST_F(LevelDeletionTest, WithoutTheListTheLevelStillGoes) {
  // No list widget is loaded in this test, so deletion must not depend on one.
  Write("level.xml", Levels(R"(<Level name="a"/><Level name="b"/>)"));
  GameField& field = MakeField();
  field.levelFile.DeleteLevel("a");
  EXPECT_EQ(std::vector<std::string>{"b"}, NamesInFile());
}

}  // namespace

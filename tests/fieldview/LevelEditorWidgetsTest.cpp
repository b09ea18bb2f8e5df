// The level editor's widgets: the level list's name editing and commands, the chip and
// decoration palettes, the rectangle and receiver pickers.
#include <gtest/gtest.h>

#include <algorithm>

#include "fieldview/ChipSelecter.h"
#include "fieldview/EditorFileList.h"
#include "fieldview/EditorPickers.h"
#include "fieldview/EditorWiring.h"
#include "fieldview/Ryushka.h"
#include "fieldview/RyushkaSelect.h"
#include "gui/GuiTestSupport.h"
#include "gui/ListBox.h"
#include "platform/Files.h"
#include "render/RenderBindings.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {

using gui_test::GuiFixture;
using gui_test::Recorder;

class LevelEditorWidgetsTest : public GuiFixture {
 protected:
  // Changing into the fixture folder lets files written there be found by relative name.
  void SetUp() override {
    GuiFixture::SetUp();
    InstallFieldEditorWidgets();
    oldFolder = Files::CurrentFolder();
    ASSERT_TRUE(Files::SetCurrentFolder(folder));
  }
  void TearDown() override {
    GuiFixture::TearDown();
    // The old folder is restored before the test folder is removed, so the process is not left
    // inside a deleted folder.
    Files::SetCurrentFolder(oldFolder);
    std::system(("rm -rf '" + folder + "'").c_str());
  }
  void LoadLayers(const std::string& body) { Core::GetGUIManager().LoadLayers(LayerFile("editor.xml", body)); }
  template <class W>
  W* Find(const char* layer, const char* widget) {
    Layer* l = Core::GetGUIManager().getLayer(layer);
    return l ? dynamic_cast<W*>(l->getWidget(widget)) : nullptr;
  }
  // Each immediate message becomes "name:data"; a message with empty data gives "Ok:".
  std::vector<std::string> Queued() {
    std::vector<std::string> names;
    for (const Message& m : Core::GetMessageManager().Immediate()) names.push_back(m.getName() + ":" + m.getData());
    return names;
  }
  // The level list with a destination recorder "Field" on layer "Game" and the confirmation
  // layer's text.
  EditorFileList* FileList() {
    LoadLayers(R"(<Layer name="EditorFileList"><Controls><EditorFileList name="Whatever" /></Controls></Layer>)"
               R"(<Layer name="Game"><Controls><Recorder name="Field" /></Controls></Layer>)"
               R"(<Layer name="ConfirmRewriteLevel"><Controls><Recorder name="ConfirmText" /></Controls></Layer>)");
    // The list is found under "EditorFileList", not under the "Whatever" given in the layer file.
    EditorFileList* list = Find<EditorFileList>("EditorFileList", "EditorFileList");
    if (!list) return nullptr;
    // Once the destination is set, the list's commands reach the "Field" recorder, which journals
    // them as "Field.<message>:<data>".
    list->AcceptMessage(Message("SetDestLayer", "Game"));
    list->AcceptMessage(Message("SetDestWidget", "Field"));
    return list;
  }

  std::string oldFolder;
};

// ---- The level list ----

TEST_F(LevelEditorWidgetsTest, LevelNameEditing) {
  EditorFileList* list = FileList();
  ASSERT_NE(nullptr, list);
  // A fresh list starts on the name "level_11" with the cursor at 3.
  EXPECT_EQ("level_11", list->levelName);
  EXPECT_EQ(3, list->cursor);
  struct Step {
    int code;
    const char* name;
    int cursor;
  };
  // Negative codes move the cursor: -37 goes left, -39 right, -38 to the end and -40 to the start;
  // 8 deletes before the cursor. Trace: 'x' inserts at 3 ("levxel_11", cursor 4). Left then right
  // returns to 4, and end gives 9. Right at the end stays at 9. Backspace drops the last '1'
  // (cursor 8). Start gives 0, where backspace and left do nothing. A space and code 200 are
  // ignored, and 'A' inserts at 0.
  const Step steps[] = {
      {'x', "levxel_11", 4},  {-37, "levxel_11", 3}, {-39, "levxel_11", 4}, {-38, "levxel_11", 9},
      {-39, "levxel_11", 9},  {8, "levxel_1", 8},    {-40, "levxel_1", 0},  {8, "levxel_1", 0},
      {-37, "levxel_1", 0},   {' ', "levxel_1", 0},  {200, "levxel_1", 0},  {'A', "Alevxel_1", 1},
  };
  for (const Step& step : steps) {
    list->AcceptMessage(Message("KeyPress", std::to_string(step.code)));
    EXPECT_EQ(step.name, list->levelName) << step.code;
    EXPECT_EQ(step.cursor, list->cursor) << step.code;
  }
  // At most 20 characters.
  for (int i = 0; i < 30; ++i) list->AcceptMessage(Message("KeyPress", "98"));
  EXPECT_EQ(20u, list->levelName.size());
}

TEST_F(LevelEditorWidgetsTest, SaveAsksBeforeRewritingAnExistingLevel) {
  EditorFileList* list = FileList();
  ASSERT_NE(nullptr, list);
  // These items make "il2" an existing name.
  list->AcceptMessage(Message("AddItem", "il1"));
  list->AcceptMessage(Message("AddItem", "il2"));
  list->levelName = "il2";
  // Saving an existing name only asks: it queues the confirmation and sets the confirmation text,
  // without saving.
  list->AcceptMessage(Message("Save"));
  EXPECT_EQ(std::vector<std::string>{"ShowConfirmRewrite:"}, Queued());
  EXPECT_EQ("Do really want to rewrite il2?", Find<Widget>("ConfirmRewriteLevel", "ConfirmText")->text);
  EXPECT_TRUE(std::find(Journal().begin(), Journal().end(), "Field.SaveLevel:il2") == Journal().end());
  // "SaveAlways" saves the current name without asking.
  list->AcceptMessage(Message("SaveAlways"));
  list->levelName = "il3";
  // "il3" is not in the list, so this save goes through at once.
  list->AcceptMessage(Message("Save"));
  // Delete and Load both send the current name to the destination.
  list->AcceptMessage(Message("Delete"));
  list->AcceptMessage(Message("Load"));
  const std::vector<std::string> expected = {"Field.SaveLevel:il2", "Field.SaveLevel:il3", "Field.DeleteLevel:il3",
                                             "Field.LoadLevelForEdit:il3"};
  EXPECT_EQ(expected, Journal());
  EXPECT_EQ("Return:press", Queued().back());
  // A destination that is not loaded gets nothing, and nothing breaks.
  Journal().clear();
  // Once the destination layer is one that is not loaded, commands reach no widget.
  list->AcceptMessage(Message("SetDestLayer", "Nowhere"));
  list->AcceptMessage(Message("SaveAlways"));
  EXPECT_TRUE(Journal().empty());
}

TEST_F(LevelEditorWidgetsTest, NamesRunInColumnsAndADoubleClickLoadsThePickedOne) {
  // Names fill a column of 24 rows from y 560 down in steps of 20, ending at 100; the next column
  // is 100 to the right.
  EXPECT_EQ(Point(20, 560), EditorFileList::ItemPlace(0));
  EXPECT_EQ(Point(20, 540), EditorFileList::ItemPlace(1));
  EXPECT_EQ(Point(20, 100), EditorFileList::ItemPlace(23));
  EXPECT_EQ(Point(120, 560), EditorFileList::ItemPlace(24));
  EditorFileList* list = FileList();
  ASSERT_NE(nullptr, list);
  for (int i = 0; i < 30; ++i) list->AcceptMessage(Message("AddItem", "n" + std::to_string(i)));
  // Without the font loaded the names measure 0: their corner is what the pointer finds.
  list->MouseMove(Point(120, 540));
  list->MouseDown(Point(120, 540));
  EXPECT_EQ(25, list->selected);
  EXPECT_EQ("n25", list->levelName);
  EXPECT_EQ(3, list->cursor);
  list->MouseDoubleClick(Point(120, 540));
  EXPECT_EQ(std::vector<std::string>{"Field.LoadLevelForEdit:n25"}, Journal());
  // Below the list, or off the names (a button of the layer), a press keeps the typed name.
  list->AcceptMessage(Message("KeyPress", "120"));
  // y 50 is below the lowest row at 100, and (600, 300) is off the names; neither press changes
  // the selection.
  list->MouseDown(Point(20, 50));
  list->MouseDown(Point(600, 300));
  EXPECT_EQ(25, list->selected);
  EXPECT_EQ("n25x", list->levelName);
}

// ---- The chip palette ----

TEST_F(LevelEditorWidgetsTest, ChipPicksToggleInOrder) {
  LoadLayers(R"(<Layer name="ChipSelecter"><Controls><ChipSelecter name="Any" /></Controls></Layer>)");
  ChipSelecter* chips = Find<ChipSelecter>("ChipSelecter", "ChipSelecter");
  ASSERT_NE(nullptr, chips);
  // Each click hovers at a point offset from the cell's centre, then presses at the centre.
  auto click = [&](int cell) {
    const Point c = chips->CellCentre(cell);
    chips->MouseMove(Point(c.x + 22, c.y - 22));
    chips->MouseDown(c);
  };
  // Clicking 7 a second time removes it; the picks keep the order in which they were made.
  for (int cell : {3, 7, 12, 7, 19}) click(cell);
  EXPECT_EQ((std::vector<int>{3, 12, 19}), chips->picked);
  EXPECT_EQ(3, chips->QueryState(Message("GetNumItems")).getIntegerParam());
  EXPECT_EQ(12, chips->QueryState(Message("GetItem", 1)).getIntegerParam());
  // An index past the end answers a message with an empty name.
  EXPECT_EQ("", chips->QueryState(Message("GetItem", 3)).getName());
  // A negative index answers 0.
  EXPECT_EQ(0, chips->QueryState(Message("GetItem", -1)).getIntegerParam());
  // Off the cells: nothing hovered, a press changes nothing.
  chips->MouseMove(Point(chips->x0 + 25, chips->y0));
  EXPECT_EQ(-1, chips->hoveredCell);
  chips->MouseDown(Point(chips->x0 + 25, chips->y0));
  EXPECT_EQ(3u, chips->picked.size());
}

// ---- The decoration palette ----

class PaletteTest : public LevelEditorWidgetsTest {
 protected:
  void SetUp() override {
    LevelEditorWidgetsTest::SetUp();
    // Only tab values 1 to 16 are kept: tabs 0 and 17 and the entry with no tab are dropped,
    // leaving the two rocks and the turtle on tab 1 and the lily on tab 16.
    gui_test::WriteFile(folder + "/SpisokRyushek.xml",
                        "<Ryushki>"
                        R"(<StaticImage name="rock" tab="1"><Texture name="#Rock" /><Position x="0" y="0" /></StaticImage>)"
                        R"(<Turtle name="turtle" tab="1"><Texture name="#Turtle" /><Position x="0" y="0" /></Turtle>)"
                        R"(<StaticImage name="rock" tab="1" zLevel="3"><Texture name="#Other" /><Position x="0" y="0" /></StaticImage>)"
                        R"(<StaticImage name="nowhere" tab="0"><Texture name="#Rock" /><Position x="0" y="0" /></StaticImage>)"
                        R"(<StaticImage name="beyond" tab="17"><Texture name="#Rock" /><Position x="0" y="0" /></StaticImage>)"
                        R"(<StaticImage name="untabbed"><Texture name="#Rock" /><Position x="0" y="0" /></StaticImage>)"
                        R"(<FlyImage name="lily" tab="16" speed="1" amplitude="2"><Texture name="#Lily" /><Position x="0" y="0" /></FlyImage>)"
                        "</Ryushki>");
    LoadLayers(R"(<Layer name="EditorList"><Controls><RyushkaSelect name="Palette" />)"
               R"(<ListBox name="List" numOfItems="40"><position x="100" y="100" /></ListBox></Controls></Layer>)");
    palette = Find<RyushkaSelect>("EditorList", "Palette");
    list = Find<ListBox>("EditorList", "List");
  }
  RyushkaSelect* palette = nullptr;
  ListBox* list = nullptr;
};

TEST_F(PaletteTest, TabsFillTheListAndThePreviewFollowsItsItem) {
  ASSERT_NE(nullptr, palette);
  ASSERT_NE(nullptr, list);
  // tabItems is indexed by tab - 1, so element 0 holds tab 1 in file order, duplicates included.
  EXPECT_EQ((std::vector<std::string>{"rock", "turtle", "rock"}), palette->tabItems[0]);
  size_t kept = 0;
  for (const auto& tab : palette->tabItems) kept += tab.size();
  EXPECT_EQ(4u, kept);  // tabs 0, 17 and none are off the palette

  // The first update finds the list and shows tab 1.
  palette->Update(0.1f);
  // Tabs are counted from 0 here, so selectedTab 0 is tab 1.
  EXPECT_EQ(0, palette->selectedTab);
  EXPECT_EQ("GroundGnome", RyushkaSelect::TabName(palette->selectedTab));
  EXPECT_EQ((std::vector<std::string>{"rock", "turtle", "rock"}), list->items);
  ASSERT_NE(nullptr, palette->preview);
  // The first "rock" of the file, whatever row shows a rock.
  EXPECT_EQ(1, palette->preview->zLevel);
  Ryushka* first = palette->preview.get();
  // An update with the same item selected keeps the same preview object.
  palette->Update(0.1f);
  EXPECT_EQ(first, palette->preview.get());

  // Selecting "turtle" in the list changes the preview on the next update.
  list->AcceptMessage(Message("Set", "turtle"));
  palette->Update(0.1f);
  ASSERT_NE(nullptr, palette->preview);
  EXPECT_EQ("turtle", palette->preview->name);

  // SelectTab takes a 1-based number; 16 becomes selectedTab 15.
  palette->AcceptMessage(Message("SelectTab", 16));
  EXPECT_EQ("AirSylph", RyushkaSelect::TabName(palette->selectedTab));
  EXPECT_EQ(std::vector<std::string>{"lily"}, list->items);
  // Numbers outside 1 to 16 change nothing.
  for (int n : {0, 17, -3}) palette->AcceptMessage(Message("SelectTab", n));
  EXPECT_EQ(15, palette->selectedTab);
  EXPECT_EQ(std::vector<std::string>{"lily"}, list->items);
  // TabName answers an empty string outside the zero-based tabs 0 to 15.
  EXPECT_EQ("", RyushkaSelect::TabName(16));
}

// ---- The pickers ----

class PickerTest : public LevelEditorWidgetsTest {
 protected:
  void SetUp() override {
    LevelEditorWidgetsTest::SetUp();
    LoadLayers(R"(<Layer name="Pickers"><Controls><TextureRectGetter name="Rect" /><RecSelecter name="Rec" />)"
               R"(<Recorder name="Owner" /></Controls></Layer>)");
    picker = Find<TextureRectGetter>("Pickers", "Rect");
    owner = Find<Recorder>("Pickers", "Owner");
    // A 100 x 80 picture: left edge 250, bottom 260, top 340.
    picture.imageWidth = 100;
    picture.imageHeight = 80;
    // The padded texture sizes differ from the image sizes; the tests expect cells to be measured
    // over the 100 × 80 image.
    picture.paddedWidth = 128;
    picture.paddedHeight = 128;
    // The owner records the x, y, width and height of each message it receives.
    if (owner)
      owner->onMessage = [this](const Message& m) {
        Message copy = m;
        got.push_back({copy.getVariables().getInt("x"), copy.getVariables().getInt("y"),
                       copy.getVariables().getInt("width"), copy.getVariables().getInt("height")});
      };
  }
  // Returns the last rectangle reported, or an empty vector if nothing reached the owner.
  std::vector<int> Reported() {
    got.clear();
    picker->AcceptMessage(Message("RectGetterEnd"));
    return got.empty() ? std::vector<int>{} : got.back();
  }
  // The texture, the 20 px cell size and the owner are all handed over as handle ids.
  void Ready() {
    picker->AcceptMessage(Message("SetTexture", picture.GetHandle().Id()));
    picker->AcceptMessage(Message("SetSqSize", 20));
    picker->AcceptMessage(Message("SetGameField", owner->GetHandle().Id()));
  }
  // The point inside cell (column, row from the top).
  static Point Cell(int column, int row) { return Point(250 + 20 * column + 5, 340 - 20 * row - 5); }

  TextureRectGetter* picker = nullptr;
  Recorder* owner = nullptr;
  Texture2D picture;
  std::vector<std::vector<int>> got;
};

TEST_F(PickerTest, ARectangleGrowsRightAndDownFromItsFirstCell) {
  ASSERT_NE(nullptr, picker);
  ASSERT_NE(nullptr, owner);
  Ready();
  // (250, 339) is inside the top-left cell, so the picker reports cell (0, 0) with size 1 × 1.
  picker->MouseDown(Point(250, 339));
  picker->MouseUp(Point(250, 339));
  EXPECT_EQ((std::vector<int>{0, 0, 1, 1}), Reported());

  picker->MouseDown(Cell(2, 1));
  // A move up and left of the start cell leaves the rectangle at 1 × 1.
  picker->MouseMove(Cell(1, 0));  // up and left: kept
  EXPECT_EQ((std::vector<int>{2, 1, 1, 1}), Reported());
  // Moving to (4, 3) makes the rectangle 3 × 3 from (2, 1).
  picker->MouseMove(Cell(4, 3));
  // Moving left shrinks neither dimension: the width stays 3 and row 3 keeps the height at 3.
  picker->MouseMove(Cell(1, 3));  // left again: the width stays, the height follows
  picker->MouseUp(Cell(1, 3));
  picker->MouseMove(Cell(4, 0));  // not dragging
  EXPECT_EQ((std::vector<int>{2, 1, 3, 3}), Reported());
  // Outside the picture a press starts nothing.
  picker->MouseDown(Point(249, 300));
  EXPECT_FALSE(picker->dragging);
}

// The editor's script names the picker's picture and owner by the numbers that
// GetTextureHandle and Widget:GetHandle answer.
TEST_F(PickerTest, AScriptHandsThePickerItsPictureAndOwnerByHandleNumbers) {
  ASSERT_NE(nullptr, picker);
  AddRenderLuaBindings();
  GetScriptRunner().CreateState();
  GetScriptRunner().RegisterBindings();
  TiXmlDocument list;
  // The entry is marked not to upload, and its sizes are set by hand below.
  list.Parse(R"(<Resources><Textures2D><texture2D id="PickerSheet" path="none.png" upload="false" />)"
             R"(</Textures2D></Resources>)");
  GetResourceManager().LoadElement(list.RootElement());
  Texture2D* sheet = GetResourceManager().FindTexture2D("PickerSheet");
  ASSERT_NE(nullptr, sheet);
  sheet->imageWidth = 100;
  sheet->imageHeight = 80;
  // The script checks that the id with and without '#' gives the same handle, and that an unknown
  // id gives 0.
  ASSERT_TRUE(GetScriptRunner().DoString(R"(
    local layer = GUI:getLayer("Pickers")
    local rect = layer:getWidget("Rect")
    rect:AcceptMessage(Message("SetTexture", GetTextureHandle("#PickerSheet")))
    rect:AcceptMessage(Message("SetSqSize", 20))
    rect:AcceptMessage(Message("SetGameField", layer:getWidget("Owner"):GetHandle()))
    assert(GetTextureHandle("PickerSheet") == GetTextureHandle("#PickerSheet"))
    assert(GetTextureHandle("#NoSuchSheet") == 0)
  )"));
  EXPECT_EQ(sheet, picker->texture.Get());
  EXPECT_EQ(owner, picker->target.Get());
  picker->MouseDown(Cell(1, 0));
  picker->MouseMove(Cell(2, 1));
  // A drag from cell (1, 0) to (2, 1) gives x 1, y 0, width 2 and height 2.
  EXPECT_EQ((std::vector<int>{1, 0, 2, 2}), Reported());
}

TEST_F(PickerTest, NoMouseBeforeACellSizeAndStaleHandlesAreIgnored) {
  ASSERT_NE(nullptr, picker);
  picker->AcceptMessage(Message("SetTexture", picture.GetHandle().Id()));
  // No cell size has been set yet, so this press starts no drag.
  picker->MouseDown(Cell(1, 1));
  EXPECT_FALSE(picker->dragging);
  EXPECT_TRUE(Reported().empty());  // no target yet
  int staleWidget = 0;
  {
    // The recorder is destroyed at the end of this block, leaving its handle id stale.
    Recorder gone("Gone", IntRect(0, 0, 1, 1));
    staleWidget = gone.GetHandle().Id();
  }
  picker->AcceptMessage(Message("SetGameField", owner->GetHandle().Id()));
  // The stale widget id leaves the target as the owner.
  picker->AcceptMessage(Message("SetGameField", staleWidget));
  EXPECT_EQ(owner, picker->target.Get());
  int staleTexture = 0;
  {
    Texture2D gone;
    staleTexture = gone.GetHandle().Id();
  }
  picker->AcceptMessage(Message("SetTexture", staleTexture));
  picker->AcceptMessage(Message("SetSqSize", 20));
  picker->MouseDown(Cell(1, 1));
  EXPECT_FALSE(picker->dragging);
}

TEST_F(PickerTest, ReceiverGridReportsTheCellUnderThePointer) {
  // The widget is found under "RecSelecter", not under the "Rec" in the layer file.
  RecSelecter* rec = Find<RecSelecter>("Pickers", "RecSelecter");
  ASSERT_NE(nullptr, rec);
  struct Case {
    Point p;
    int cell;
  };
  // The grid is 2 × 2 cells of 132 px: x from 270 to 401 and 402 to 533, y from 235 to 366 and 367
  // to 498. The cell number is the column plus 2 × the row, with rows counted upward in y. For
  // example, (270, 367) is column 0, row 1, which is cell 2.
  for (const Case& c : {Case{{270, 235}, 0}, Case{{401, 366}, 0}, Case{{402, 235}, 1}, Case{{270, 367}, 2},
                        Case{{533, 498}, 3}, Case{{534, 300}, -1}, Case{{269, 300}, -1}}) {
    rec->MouseMove(c.p);
    EXPECT_EQ(c.cell, rec->QueryState(Message("GetRec")).getIntegerParam()) << c.p.x << "," << c.p.y;
  }
  // Any press says "Ok"; outside the cells "GetRec" answers -1.
  EXPECT_TRUE(rec->MouseDown(Point(10, 10)));
  EXPECT_EQ(std::vector<std::string>{"Ok:"}, Queued());
  EXPECT_EQ(-1, rec->QueryState(Message("GetRec")).getIntegerParam());
  rec->MouseMove(Point(300, 300));
  // Reset clears the cell hovered at (300, 300), which was cell 0.
  rec->AcceptMessage(Message("Reset"));
  EXPECT_EQ(-1, rec->QueryState(Message("GetRec")).getIntegerParam());
}

}  // namespace

// The list box: paging, selection, its scroll buttons and its messages.
#include "ControlTestSupport.h"
#include "gui/ListBox.h"

namespace gui_test {
namespace {

// Builds a layer with one list box and two Recorders named in its scroll-button elements. Every
// test starts from an empty journal.
class ListBoxTest : public ControlsFixture {
 protected:
  // A layer with the list box "list" (x 400, first baseline 600 - 200 = 400, rows of 52)
  // and two recorders standing in for its scroll buttons.
  ListBox* LoadList(const std::string& items, int rows) {
    Layer* layer = Load(R"(<Layer name="L"><Controls>
        <ListBox name="list" width="200" numOfItems=")" + std::to_string(rows) + R"(">
          <position x="400" y="200"/><items>)" + items + R"(</items>
          <font normal="small" active="small"/>
          <buttonScrollUp>up</buttonScrollUp><buttonScrollDown>down</buttonScrollDown>
        </ListBox><Recorder name="up"/><Recorder name="down"/></Controls></Layer>)");
    // These use EXPECT rather than ASSERT because ASSERT macros return void, and this helper
    // returns a pointer. Callers check the result themselves.
    EXPECT_NE(nullptr, layer);
    auto* list = layer ? dynamic_cast<ListBox*>(layer->getWidget("list")) : nullptr;
    EXPECT_NE(nullptr, list);
    // Clears what loading recorded, so tests see only their own calls.
    Journal().clear();
    return list;
  }
  static std::string Items(int count) {
    std::string xml;
    // Names run "itema", "itemb" and so on, one letter per index from 'a'.
    for (int i = 0; i < count; ++i) xml += "<item>item" + std::string(1, char('a' + i)) + "</item>";
    return xml;
  }
  static std::string Current(ListBox& list) {
    return list.QueryState(Message("CurrentItem")).getData();
  }
  static int CurrentIndex(ListBox& list) {
    return list.QueryState(Message("CurrentIndex")).getIntegerParam();
  }
};

// The trailing empty item is not read, leaving three. Rows are 52 apart.
TEST_F(ListBoxTest, ReadsItsEntryAndLightsTheScrollButtons) {
  ListBox* list = LoadList(Items(3) + "<item/>", 2);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ((std::vector<std::string>{"itema", "itemb", "itemc"}), list->items);
  EXPECT_EQ(Point(400, 400), Point(list->x, list->y));
  EXPECT_EQ(200, list->width);
  EXPECT_EQ(52, list->step);
  EXPECT_TRUE(list->freeze);
  // UpdateButtons sends an Active message to each named scroll button.
  list->AcceptMessage(Message("UpdateButtons"));
  EXPECT_EQ((std::vector<std::string>{"up.Active:", "down.Active:"}), Journal());
  // "up" is lit (items below the window), "down" not.
  Journal().clear();
  Widget* up = Core::GetGUIManager().getLayer("L")->getWidget("up");
  auto* recorder = dynamic_cast<Recorder*>(up);
  std::vector<int> upValues;
  recorder->onMessage = [&](const Message& m) { upValues.push_back(m.getIntegerParam()); };
  list->AcceptMessage(Message("UpdateButtons"));
  EXPECT_EQ(std::vector<int>{1}, upValues);
}

// Five items in three rows give top indices 0..2. The Recorders log each Active value they receive
// from the list.
TEST_F(ListBoxTest, PagesDownAndUpKeepingTheSelectedItem) {
  ListBox* list = LoadList(Items(5), 3);
  std::vector<std::pair<std::string, int>> lit;
  for (const char* name : {"up", "down"})
    dynamic_cast<Recorder*>(Core::GetGUIManager().getLayer("L")->getWidget(name))->onMessage =
        [&lit, name](const Message& m) { lit.emplace_back(name, m.getIntegerParam()); };

  // Paging goes through a controller, so no pending controller means no paging started.
  list->AcceptMessage(Message("ScrollUp"));  // at the top: nothing
  EXPECT_TRUE(Core::GetControllerManager().Pending().empty());
  list->AcceptMessage(Message("ScrollDown"));
  EXPECT_TRUE(list->scrolling);
  list->AcceptMessage(Message("ScrollDown"));  // while paging: ignored
  EXPECT_EQ(1u, Core::GetControllerManager().Pending().size());
  RunControllers(0.1f);
  // Partway through the page, the offset and alpha have moved but are not finished.
  EXPECT_GT(list->scrollOffset, 0);
  EXPECT_GT(list->scrollAlpha, 100);
  EXPECT_LT(list->scrollAlpha, 140);
  RunControllers(0.2f);
  EXPECT_FALSE(list->scrolling);
  EXPECT_EQ(0, list->scrollOffset);
  // Once the page is done, the offset resets and the top index moves by one. The selected item
  // "itema" is now above the window, so no visible row is selected, while the current item is
  // kept.
  EXPECT_EQ(1, list->topIndex);
  EXPECT_EQ(-1, list->selectedRow);
  EXPECT_EQ("itema", Current(*list));
  EXPECT_EQ(0, CurrentIndex(*list));
  // In the middle position both buttons are lit.
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"up", 1}, {"down", 1}}), lit);

  // No visible row is drawn in the active font: every row takes the normal one.
  list->AcceptMessage(Message("ScrollDown"));
  RunControllers(0.3f);
  // A top index of 2 = 5 - 3 is the last page, so the next ScrollDown starts nothing.
  EXPECT_EQ(2, list->topIndex);
  list->AcceptMessage(Message("ScrollDown"));  // at the end
  EXPECT_TRUE(Core::GetControllerManager().Pending().empty());
  EXPECT_EQ("itema", Current(*list));

  list->AcceptMessage(Message("ScrollUp"));
  EXPECT_EQ(-1, list->selectedRow);  // raised at once
  RunControllers(0.05f);
  EXPECT_LT(list->scrollOffset, 0);
  RunControllers(0.25f);
  EXPECT_EQ(1, list->topIndex);
  EXPECT_EQ("itema", Current(*list));
}

// In each case top + row equals the item's index: 2 + 2 = 4 for "iteme", 0 + 1 = 1 for "itemb" and
// 3 + 2 = 5 for "itemf". An unknown name leaves both values unchanged.
TEST_F(ListBoxTest, SetAndDeleteMoveTheSelection) {
  ListBox* list = LoadList(Items(6), 3);
  struct Case {
    const char* set;
    int top, row;
  } cases[] = {{"iteme", 2, 2}, {"itemb", 0, 1}, {"missing", 0, 1}, {"itemf", 3, 2}};
  for (const Case& c : cases) {
    list->AcceptMessage(Message("Set", c.set));
    EXPECT_EQ(c.top, list->topIndex) << c.set;
    EXPECT_EQ(c.row, list->selectedRow) << c.set;
  }
  ASSERT_NE(nullptr, ListItemGlow());

  list->AcceptMessage(Message("Delete", "itemf"));  // the last: the new last is selected
  EXPECT_EQ("iteme", Current(*list));
  list->AcceptMessage(Message("Delete", "itemb"));  // the following item is selected
  EXPECT_EQ("itemc", Current(*list));
  list->AcceptMessage(Message("DeleteFromIndex", 99));  // outside: ignored
  list->AcceptMessage(Message("DeleteFromIndex", -1));
  // Of six items two were deleted, and neither out-of-range index removed anything.
  EXPECT_EQ(4, list->ItemCount());
  list->AcceptMessage(Message("Clear"));
  EXPECT_EQ(-1, CurrentIndex(*list));
  EXPECT_EQ("", Current(*list));
  list->AcceptMessage(Message("Add", "only"));
  list->AcceptMessage(Message("Delete", "only"));
  // Deleting the only item leaves nothing to select, so the index drops to -1.
  EXPECT_EQ(-1, CurrentIndex(*list));
}

// The list has three rows but only two items, so row 2 has no item.
TEST_F(ListBoxTest, PressesSelectRowsEvenBelowTheLastItem) {
  ListBox* list = LoadList(Items(2), 3);
  // Row r covers 400 - 52 r .. 400 - 52 r + 51; columns 300 .. 500.
  EXPECT_EQ(0, list->RowAt(Point(300, 451)));
  EXPECT_EQ(1, list->RowAt(Point(500, 399)));
  EXPECT_EQ(-1, list->RowAt(Point(501, 400)));
  // y = 295 lies below row 2 (296 .. 347), and the list has no row 3.
  EXPECT_EQ(-1, list->RowAt(Point(400, 295)));
  EXPECT_TRUE(list->MouseDown(Point(400, 300)));  // row 2: no item there
  EXPECT_EQ(2, list->selectedRow);
  // The row is selected with no item behind it, yet the posted select message still carries 0.
  EXPECT_EQ("", Current(*list));
  EXPECT_EQ(std::vector<std::string>{"list:select:0"}, Posted());
  list->MouseDoubleClick(Point(400, 410));
  EXPECT_EQ((std::vector<std::string>{"list:select:0", "list:DoubleClick:0"}), Posted());
  // A double click outside every row posts nothing.
  list->MouseDoubleClick(Point(10, 10));
  EXPECT_TRUE(Posted().empty());
}

// With two rows, "itema" is the selected row at load. With the active font missing, only "itemb"
// draws: five glyph quads.
TEST_F(ListBoxTest, DrawsTheSelectedRowInTheActiveFontWithItsGlow) {
  ListBox* list = LoadList(Items(4), 2);
  list->activeFont = "missing";  // the selected row then draws nothing
  list->Draw();
  size_t glyphQuads = 0;
  for (const auto& d : Draws()) glyphQuads += d.vertices.size() / 4;
  EXPECT_EQ(5u, glyphQuads);  // "itemb" only

  list->activeFont = "small";
  list->AcceptMessage(Message("Set", "itema"));
  RunControllers(0.3f);
  ASSERT_NE(nullptr, ListItemGlow());
  const int glow = ListItemGlow()->alpha;
  EXPECT_GT(glow, 0);
  list->Draw();
  std::vector<RecordingRenderBackend::Draw> draws = Draws();
  bool glowSeen = false;
  for (const auto& d : draws)
    for (const DrawVertex& v : d.vertices)
      if (v.colour == (uint32_t(glow) << 24 | 0xFFFFFF)) glowSeen = true;
  EXPECT_TRUE(glowSeen);
  // After drawing, the device colour is back to opaque white.
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
}

// The list is destroyed 0.05 s into a page. The controller must still finish and leave the running
// list.
TEST_F(ListBoxTest, ListBoxDestroyedWhilePagingLeavesTheControllerHarmless) {
  ListBox* list = LoadList(Items(5), 2);
  list->AcceptMessage(Message("ScrollDown"));
  RunControllers(0.05f);
  Core::GetGUIManager().Clear();  // the layer and its list box go
  RunControllers(0.3f);
  EXPECT_TRUE(Core::GetControllerManager().Running().empty());
}

// Alpha moves 255 × 1.4 per second, so half of 1/1.4 s reaches about 127. The next half reaches
// 255 and turns the glow downward. The controller cycles without finishing.
TEST_F(ListBoxTest, GlowRisesAndFallsInTurn) {
  ActiveTextListItemController glow;
  glow.Update(0.5f / 1.4f);
  EXPECT_NEAR(127, glow.alpha, 2);
  EXPECT_TRUE(glow.rising);
  glow.Update(0.5f / 1.4f);
  EXPECT_FALSE(glow.rising);
  EXPECT_NEAR(255, glow.alpha, 1);
  glow.Update(0.99f / 1.4f);
  EXPECT_LT(glow.alpha, 5);
  EXPECT_FALSE(glow.IsFinished());
}

}  // namespace
}  // namespace gui_test

// Layers: name order, nested positions, updates tied to drawing, message handling newest
// first through the layer's Lua function, ownership of rejected widgets, the background at 1:1.
#include <algorithm>

#include "ControlTestSupport.h"
#include "gui/LoadProgress.h"
#include "kernel/Application.h"
#include "kernel/HtmlLog.h"
#include "platform/Files.h"

namespace gui_test {
namespace {

using LayerTest = GuiFixture;

// The Recorder widgets append "name.draw" and "name.update" to Journal. Draw, update and
// registration all follow sorted names ("a" < "ab" < "b"), not file order ("b", "a", "ab"). The
// Bogus entry and the nameless Recorder do not add widgets.
TEST_F(LayerTest, DrawUpdateAndRegistrationFollowNameOrder) {
  Layer* layer = Load(R"(<Layer name="L"><Controls>
      <Recorder name="b"/><Recorder name="a"/><Recorder name="ab"/><Bogus name="x"/><Recorder/>
    </Controls></Layer>)");
  ASSERT_NE(nullptr, layer);
  EXPECT_EQ(3u, layer->Widgets().size());  // unknown type and missing name are skipped
  layer->Draw();
  // This update is recorded only because Draw ran just before it (see the next test).
  layer->Update(0.1f);
  EXPECT_EQ((std::vector<std::string>{"a.draw", "ab.draw", "b.draw", "a.update", "ab.update",
                                      "b.update"}),
            Journal());
  // RegisterWidgets copies the layer's widgets into the ActiveWidgets registry, whose keys come
  // back in the same name order.
  layer->RegisterWidgets();
  std::vector<std::string> names;
  for (const auto& entry : ActiveWidgets()) names.push_back(entry.first);
  EXPECT_EQ((std::vector<std::string>{"a", "ab", "b"}), names);
}

// An update counts only after a draw, and it uses that draw up. An update before any draw leaves
// the journal empty, and two updates after one draw record a single "a.update".
TEST_F(LayerTest, UpdatesOnlyAfterBeingDrawn) {
  Layer* layer = Load(R"(<Layer name="L"><Controls><Recorder name="a"/></Controls></Layer>)");
  layer->Update(0.1f);
  EXPECT_TRUE(Journal().empty());
  layer->Draw();
  layer->Update(0.1f);
  layer->Update(0.1f);  // not drawn again in between
  EXPECT_EQ((std::vector<std::string>{"a.draw", "a.update"}), Journal());
}

// Hiding "a" only removes its draw. Its update still runs, because the draw that permits updates
// is the layer's own Draw, not each widget's.
TEST_F(LayerTest, InvisibleWidgetsAreLeftToWhoeverDrawsThemButStillUpdate) {
  Layer* layer = Load(R"(<Layer name="L"><Controls><Recorder name="a"/><Recorder name="b"/>
    </Controls></Layer>)");
  ASSERT_NE(nullptr, layer);
  layer->getWidget("a")->visible = false;
  layer->Draw();
  layer->Update(0.1f);
  EXPECT_EQ((std::vector<std::string>{"b.draw", "a.update", "b.update"}), Journal());
}

// The child's position y=20 is measured down from the panel's top edge. The panel is 100 high, so
// the child sits 100 - 20 = 80 above the panel's lower edge. That offset is added to the panel's x
// and y.
TEST_F(LayerTest, NestedWidgetsArePlacedFromTheirParentsTopEdge) {
  Layer* layer = Load(R"(<Layer name="L"><Controls>
      <Recorder name="panel"><rect width="300" height="100"/><position x="100" y="300"/>
        <Controls>
          <Recorder name="child"><rect width="10" height="10"/><position x="30" y="20"/></Recorder>
        </Controls>
      </Recorder>
    </Controls></Layer>)");
  Widget* panel = layer->getWidget("panel");
  Widget* child = layer->getWidget("child");
  ASSERT_TRUE(panel && child);
  EXPECT_EQ(Point(100, 300), Point(panel->x, panel->y));
  EXPECT_EQ(panel, child->parent);
  ASSERT_EQ(1u, panel->children.size());
  EXPECT_EQ(Point(30, 80), child->parentOffset);  // 80 above the parent's lower edge
  // 100 + 30 = 130 and 300 + 80 = 380. The hit rectangle starts at the same point and takes the
  // child's 10 x 10 size.
  EXPECT_EQ(Point(130, 380), Point(child->x, child->y));
  EXPECT_EQ(IntRect(130, 380, 10, 10), child->hitRect);
  layer->Draw();
  // A parent is drawn before its children, so the children appear on top.
  EXPECT_EQ((std::vector<std::string>{"panel.draw", "child.draw"}), Journal());
}

TEST_F(LayerTest, DuplicateWidgetKeepsTheFirst) {
  Layer* layer = Load(R"(<Layer name="L"><Controls>
      <Recorder name="a"><rect x="1"/></Recorder><Recorder name="a"><rect x="2"/></Recorder>
    </Controls></Layer>)");
  // The second "a" (rect x=2) is rejected, so the first one's x of 1 stays.
  EXPECT_EQ(1, layer->getWidget("a")->x);
  auto extra = std::make_unique<Widget>("a");
  EXPECT_FALSE(layer->AddWidget(std::move(extra)));  // freed here, not leaked
}

// OnL appends each message's data to seen and queues "D" when it sees "C". A, B and C are queued,
// then handled newest first: C, then D (queued meanwhile and now newest), then B and A, giving
// "CDBA".
TEST_F(LayerTest, MessagesAreHandledNewestFirstIncludingThoseQueuedMeanwhile) {
  GetScriptRunner().DoString(R"(
    seen = ""
    function OnL(message)
      seen = seen .. message:getData()
      if message:getData() == "C" then messageManager:putMessage(Message("m", "D")) end
    end)");
  Layer* layer = Load(R"(<Layer name="L"><Script>OnL</Script></Layer>)");
  for (const char* data : {"A", "B", "C"}) Core::GetMessageManager().putMessage(Message("m", data));
  layer->ProcessMessages();
  GetScriptRunner().DoString("assert(seen == 'CDBA', seen)");
  // A handled run shows no message boxes, and the immediate queue is drained.
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Core::GetMessageManager().Immediate().empty());
}

// The Lua function named in Script does not exist, so each of the two messages fails its call. The
// caption is shown in a box and written to the log.
TEST_F(LayerTest, MissingLuaFunctionIsReportedForEveryMessage) {
  const std::string logPath = folder + "/log.htm";
  Log().Open(logPath, true);
  Layer* layer = Load(R"(<Layer name="L"><Script>NoSuchHandler</Script></Layer>)");
  Core::GetMessageManager().putMessage(Message("one"));
  Core::GetMessageManager().putMessage(Message("two"));
  layer->ProcessMessages();
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(W("LUA: Ошибка вызова [NoSuchHandler]"), Boxes()[0].caption);
  Log().Close();  // writes the count of the repeated report
  std::string log;
  ASSERT_TRUE(Files::ReadWholeFile(logPath, log));
  const std::string caption = W("LUA: Ошибка вызова [NoSuchHandler]");
  size_t count = 0;
  // Counts every occurrence of the caption in the log file, advancing past each match.
  for (size_t at = log.find(caption); at != std::string::npos; at = log.find(caption, at + 1))
    ++count;
  EXPECT_EQ(2u, count);
  // The second report is folded into a repeat note instead of being written in full.
  EXPECT_NE(std::string::npos, log.find("(repeated 1 more time)"));
  EXPECT_TRUE(Core::GetMessageManager().Immediate().empty());
}

// Each pass handles the messages waiting when it starts, plus at most kMessagesQueuedPerPass of
// those queued during the pass. After n handled messages the queue holds 5 + n. With a limit of
// 10, for example, the first pass handles 15 and leaves 20, and the second pass handles 20 + 10 =
// 30, for a total of 45.
TEST_F(LayerTest, AHandlerThatKeepsQueueingCannotHoldTheFrame) {
  const std::string logPath = folder + "/log.htm";
  Log().Open(logPath, true);
  // Every message it handles queues two more.
  GetScriptRunner().DoString(R"(
    handled = 0
    function OnFlood(message)
      handled = handled + 1
      messageManager:putMessage(Message("again"))
      messageManager:putMessage(Message("again"))
    end)");
  Layer* layer = Load(R"(<Layer name="L"><Script>OnFlood</Script></Layer>)");
  ASSERT_NE(nullptr, layer);
  for (int i = 0; i < 5; ++i) Core::GetMessageManager().putMessage(Message("start"));
  const size_t bound = 5 + Layer::kMessagesQueuedPerPass;
  layer->ProcessMessages();
  // Saves the first pass's count in Lua, so the second pass can be told apart.
  GetScriptRunner().DoString("first = handled");
  layer->ProcessMessages();  // the next frame goes on with what waits
  // The second pass takes the 5 + bound left over plus the bound again.
  const size_t total = bound + (5 + bound) + Layer::kMessagesQueuedPerPass;
  EXPECT_TRUE(GetScriptRunner().DoString("assert(first == " + std::to_string(bound) +
                                         " and handled == " + std::to_string(total) +
                                         ", first .. ' ' .. handled)"));
  std::string log;
  ASSERT_TRUE(Files::ReadWholeFile(logPath, log));
  size_t lines = 0;
  for (size_t at = log.find("Layer L:"); at != std::string::npos;
       at = log.find("Layer L:", at + 1))
    ++lines;
  // Both passes hit the limit, but the "Layer L:" warning appears only once in the log.
  EXPECT_EQ(1u, lines);  // logged once, not every frame
  EXPECT_TRUE(Boxes().empty());
  // The handler keeps queueing, so messages are still waiting. Clearing the global manager stops
  // them from reaching later tests.
  Core::GetMessageManager().ClearAll();
}

// In L, the last element is Handler, so the handler is not a ScriptHandler. A message to it is
// dropped with no box and no leftover.
TEST_F(LayerTest, HandlerElementsDecideByTheLastOne) {
  Layer* silent = Load(R"(<Layer name="L"><Script>F</Script><Handler>x</Handler></Layer>)");
  ASSERT_NE(nullptr, silent->Handler());
  EXPECT_EQ(nullptr, dynamic_cast<ScriptHandler*>(silent->Handler()));
  Core::GetMessageManager().putMessage(Message("dropped"));
  silent->ProcessMessages();
  EXPECT_TRUE(Core::GetMessageManager().Immediate().empty());
  EXPECT_TRUE(Boxes().empty());

  // S is loaded from a second file. The trailing empty Script does not displace "G", so G stays
  // the function name.
  Core::GetGUIManager().LoadLayers(LayerFile(
      "more.xml", R"(<Layer name="S"><Handler>x</Handler><Script>G</Script><Script/></Layer>)"));
  auto* script = dynamic_cast<ScriptHandler*>(Core::GetGUIManager().getLayer("S")->Handler());
  ASSERT_NE(nullptr, script);
  EXPECT_EQ("G", script->functionName);
}

// Registering first checks that removal also clears the active registry. Removing "p" takes its
// child "c", leaving only "q" to register and draw.
TEST_F(LayerTest, RemoveWidgetTakesItsDirectChildrenAlong) {
  Layer* layer = Load(R"(<Layer name="L"><Controls>
      <Recorder name="p"><Controls><Recorder name="c"/></Controls></Recorder><Recorder name="q"/>
    </Controls></Layer>)");
  layer->RegisterWidgets();
  layer->RemoveWidget("p");
  EXPECT_EQ(nullptr, layer->getWidget("p"));
  EXPECT_EQ(nullptr, layer->getWidget("c"));
  EXPECT_EQ(1u, ActiveWidgets().size());
  layer->Draw();
  EXPECT_EQ((std::vector<std::string>{"q.draw"}), Journal());
}

// The progress drawer fires once per widget entry, including the nested one and the two that are
// skipped, and once per layer: 4 + 2 = 6.
TEST_F(LayerTest, LoadScreenStepsAfterEveryWidgetEntryAndLayer) {
  int steps = 0;
  SetLoadingProgressDrawer([&] { ++steps; });
  const bool wasEnabled = loadScreenRedrawEnabled;
  loadScreenRedrawEnabled = true;
  // Entries: p, its nested c, an unknown type, one without name; then two layers.
  Load(R"(<Layer name="L"><Controls>
      <Recorder name="p"><Controls><Recorder name="c"/></Controls></Recorder>
      <Bogus name="b"/><Recorder/></Controls></Layer><Layer name="M"/>)");
  EXPECT_EQ(4 + 2, steps);
  loadScreenRedrawEnabled = false;  // the splash layers load without redraws
  Load(R"(<Layer name="N"><Controls><Recorder name="x"/></Controls></Layer>)");
  EXPECT_EQ(6, steps);
  // Restores the global flag and drawer so that other tests see their earlier state.
  loadScreenRedrawEnabled = wasEnabled;
  SetLoadingProgressDrawer(nullptr);
}

using LayerDrawingTest = ControlsFixture;

// The 300 x 200 texture sits in a 512 x 256 surface. The quad is 300 x 200 pixels, and its texture
// coordinates stop at 300/512 ≈ 0.586 and 200/256 = 0.78125, so the padding is never shown.
TEST_F(LayerDrawingTest, BackgroundIsDrawnOneToOneWithoutItsPadding) {
  AddTexture("BG", 300, 200);  // padded to 512 x 256
  Layer* layer = Load(R"(<Layer name="L"><Background><texture name="#BG"/></Background></Layer>)");
  ASSERT_NE(nullptr, layer);
  layer->Draw();
  const std::vector<DrawVertex> vertices = Vertices();
  ASSERT_EQ(4u, vertices.size());
  // Takes the largest x, y, u and v over the four corners, giving the quad's right and top edges.
  float right = 0, top = 0, uRight = 0, vTop = 0;
  for (const DrawVertex& v : vertices) {
    right = std::max(right, v.x), top = std::max(top, v.y);
    uRight = std::max(uRight, v.u), vTop = std::max(vTop, v.v);
  }
  EXPECT_EQ(300.0f, right);
  EXPECT_EQ(200.0f, top);
  EXPECT_FLOAT_EQ(300.0f / 512, uRight);
  EXPECT_FLOAT_EQ(200.0f / 256, vTop);
}

}  // namespace
}  // namespace gui_test

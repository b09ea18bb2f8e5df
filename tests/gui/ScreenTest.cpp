// The screen: the layer stack, refreshes of the active widgets, the messages a layer
// change drops, layer transforms and the pause veil.
#include "GuiTestSupport.h"
#include "render/RenderTestSupport.h"

namespace gui_test {
namespace {

// Every test starts from four layers: A holds recorder "a" covering the whole 800 x 600 screen, B
// holds recorder "b", and C and D are empty.
class ScreenTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    Load(R"(<Layer name="A"><Controls><Recorder name="a"><rect x="0" y="0" width="800" height="600"/></Recorder></Controls></Layer>
            <Layer name="B"><Controls><Recorder name="b"/></Controls></Layer>
            <Layer name="C"/><Layer name="D"/>)");
  }
  Layer* L(const char* name) { return Core::GetGUIManager().getLayer(name); }
  // Builds "bottom…top|current"; for example after pushing A, B and C it reads "AB|C".
  std::string Stack() {
    std::string s;
    for (Layer* layer : screen.LayerStack()) s += layer->GetName();
    return s + "|" + screen.GetCurrentLayerName();
  }
  Core::ScreenImpl& screen = Core::GetScreen();
};

TEST_F(ScreenTest, PushPopRemoveAndSetMain) {
  struct Step {
    std::function<void()> action;
    const char* expected;  // stack bottom first | current
  } steps[] = {
      {[&] { screen.pushLayer(L("A")); }, "|A"},
      {[&] { screen.pushLayer(L("B")); }, "A|B"},
      {[&] { screen.pushLayer(L("C")); }, "AB|C"},
      {[&] { screen.popLayer(); }, "A|B"},
      {[&] { screen.RemoveLayer("A"); }, "|B"},
      {[&] { screen.RemoveLayer("B"); }, "|B"},  // current with an empty stack stays
      {[&] { screen.popLayer(); }, "|B"},
      {[&] { screen.pushLayer(L("A")); screen.pushLayer(L("C")); }, "BA|C"},
      {[&] { screen.setMainLayer(L("D")); }, "BA|D"},
      {[&] { screen.RemoveLayer("Nowhere"); }, "BA|D"},
      {[&] { screen.RemoveLayer("D"); }, "B|A"},
      {[&] { screen.pushLayer(L("Never")); }, "BA|"},  // a missing layer: no current one
      {[&] { screen.ProcessMessages(); screen.popLayer(); }, "B|A"},
  };
  for (const Step& step : steps) {
    step.action();
    EXPECT_EQ(step.expected, Stack());
  }
  // B is still stacked under the current A and so counts as active, while C left the screen; the
  // previous layer is the top of the stack.
  EXPECT_TRUE(screen.isLayerActive("B"));
  EXPECT_FALSE(screen.isLayerActive("C"));
  EXPECT_EQ(L("B"), screen.getPrevLayer());
}

TEST_F(ScreenTest, ChangesRefreshHoverAndDropOnlyImmediateMessages) {
  // The pointer rests inside recorder "a", so pushing A alone marks it hovered and active.
  Mouse().x = 400, Mouse().y = 300;
  Core::GetMessageManager().putMessage(Message("now"));
  Core::GetMessageManager().putMessage(Message("post:later"));
  screen.pushLayer(L("A"));
  EXPECT_TRUE(L("A")->getWidget("a")->hovered);  // without any pointer movement
  EXPECT_EQ(1u, ActiveWidgets().size());
  // The layer change dropped the immediate "now" message but kept the "post:" one as deferred.
  EXPECT_TRUE(Core::GetMessageManager().Immediate().empty());
  ASSERT_EQ(1u, Core::GetMessageManager().Deferred().size());

  // Clear and the removal of a stacked layer leave the active set alone.
  screen.pushLayer(L("B"));
  // Sent after the push of B, so only the later calls can drop it, and neither does.
  Core::GetMessageManager().putMessage(Message("kept"));
  screen.RemoveLayer("A");
  EXPECT_EQ(1u, Core::GetMessageManager().Immediate().size());
  screen.Clear();
  EXPECT_EQ("|", Stack());
  // Clear empties the stack yet keeps "b" in the active widget set.
  EXPECT_EQ(L("B")->getWidget("b"), ActiveWidgets().at("b"));
  EXPECT_EQ(1u, Core::GetMessageManager().Immediate().size());
}

TEST_F(ScreenTest, ClearRunsResetFadeScreens) {
  // Defines the Lua function Clear calls, counting its calls in a global the assert then checks.
  GetScriptRunner().DoString("resets = 0 function ResetFadeScreens() resets = resets + 1 end");
  screen.pushLayer(L("A"));
  screen.Clear();
  GetScriptRunner().DoString("assert(resets == 1)");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScreenTest, StackedLayersReleaseTheirResourceGroups) {
  std::vector<std::string> released;
  // Records each released group name instead of freeing anything.
  screen.SetGroupReleaser([&](const std::string& group) { released.push_back(group); });
  screen.pushLayer(L("A"));
  screen.pushLayer(L("B"));
  screen.pushLayer(L("A"));
  screen.pushLayer(L("C"));
  screen.ReleaseStackedLayerGroups();
  // One call per stacked layer, bottom first and with A twice; the current C is not released.
  EXPECT_EQ((std::vector<std::string>{"A", "B", "A"}), released);  // not the current C
  // The lambda captures a local vector, so it is removed before the test ends.
  screen.SetGroupReleaser(nullptr);
}

class ScreenDrawTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Draws go to a recording backend, so tests read the vertices instead of pixels.
    auto backend = std::make_unique<RecordingRenderBackend>();
    recorder = backend.get();
    device.SetBackend(std::move(backend));
    ASSERT_TRUE(device.CreateDevice(nullptr, true));
    device.SetMatrixMode(RenderDevice::kWorld);
    device.SetTransform(TransformKind::World, Matrix::Identity());
    device.SetWhite();
  }
  void TearDown() override {
    // Detaches the recording backend before the base teardown runs.
    device.SetBackend(nullptr);
    ScreenTest::TearDown();
  }
  // Quads of full-screen size drawn in the veil colour.
  int VeilQuads() {
    device.Flush();
    int count = 0;
    for (const auto& draw : recorder->draws)
      for (size_t i = 0; i + 3 < draw.vertices.size(); i += 4)
        if (draw.vertices[i].colour == 0xAF000000) ++count;
    return count;
  }
  RenderDevice& device = GetRenderDevice();
  RecordingRenderBackend* recorder = nullptr;
};

TEST_F(ScreenDrawTest, VeilOnlyWhileInactiveOutsideTheSplashLoop) {
  struct Case {
    bool inactive, splash;
    int veils;
  } cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 0}, {false, true, 0}};
  for (const Case& c : cases) {
    recorder->ClearRecords();
    // The source returns true only when the window is inactive and outside the splash loop, so it
    // alone decides whether the veil is drawn.
    screen.SetPauseVeilSource([&] { return c.inactive && !c.splash; });
    screen.Draw();
    EXPECT_EQ(c.veils, VeilQuads()) << c.inactive << c.splash;
    EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
  }
}

TEST_F(ScreenDrawTest, LayersDrawBottomFirstInsideTheirTransforms) {
  screen.pushLayer(L("A"));
  screen.pushLayer(L("B"));
  Layer* a = L("A");
  a->scale = 1.2f;
  a->position = Vec3(0, -600, 0);
  Matrix seen;
  // Captures the world matrix at the moment "a" is drawn, inside its layer's transform.
  static_cast<Recorder*>(a->getWidget("a"))->onDraw = [&] {
    seen = device.GetTransform(TransformKind::World);
  };
  screen.Draw();
  // A, deeper in the stack, draws before B; the matrix stack is then empty and back to identity.
  EXPECT_EQ((std::vector<std::string>{"a.draw", "b.draw"}), Journal());
  EXPECT_EQ(0u, device.StackDepth(RenderDevice::kWorld));
  EXPECT_EQ(Matrix::Identity(), device.GetTransform(TransformKind::World));

  // Scaled about the screen centre, which stays in place, then moved below the screen.
  float x, y, z;
  // The centre (400,300) stays at x 400 under scale 1.2, then moves by -600 to y -300.
  seen.TransformPoint(400, 300, 0, x, y, z);
  EXPECT_NEAR(400.0f, x, 1e-3f);
  EXPECT_NEAR(-300.0f, y, 1e-3f);
  // A point 100 right of and 100 below the centre scales to 120 away: (520,420), then 420-600
  // gives -180.
  seen.TransformPoint(500, 400, 0, x, y, z);
  EXPECT_NEAR(520.0f, x, 1e-3f);
  EXPECT_NEAR(-180.0f, y, 1e-3f);
}

}  // namespace
}  // namespace gui_test

// The widget that draws the fairy on a layer and passes requests on to her.
#include <tinyxml.h>

#include "faerie/FaerieView.h"
#include "faerie/Skeleton.h"
#include "gui/GuiTestSupport.h"
#include "kernel/Faerie.h"

namespace faerie_test {
namespace {

// Loads a layer holding one FaerieView named "Her" with draw="false", after installing the
// recording fairy so the view's requests land in its call list.
class FaerieViewTest : public gui_test::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    RegisterFaerieView();
    SetFaerie(&faerie);
    Layer* layer = Load(R"(<Layer name="L"><Controls><FaerieView name="Her" draw="false"/>
                           </Controls></Layer>)");
    view = layer ? dynamic_cast<FaerieView*>(layer->getWidget("Her")) : nullptr;
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    // The fairy is uninstalled before the base fixture tears the GUI down.
    SetFaerie(nullptr);
    GuiFixture::TearDown();
  }
  RecordingFaerie faerie;
  FaerieView* view = nullptr;
};

// With draw="false" the view starts switched off, so only the Draw between ShowFaerie and
// HideFaerie reaches her: exactly one "Draw()" is recorded.
TEST_F(FaerieViewTest, TheSliderFadesSwitchWhetherItDrawsHer) {
  view->Draw();
  view->AcceptMessage(Message("ShowFaerie"));
  view->Draw();
  view->AcceptMessage(Message("HideFaerie"));
  view->Draw();
  view->AcceptMessage(Message("IdleFaerie"));  // understood, nothing to do
  EXPECT_EQ(faerie.calls, std::vector<std::string>{"Draw()"});
}

// A "Head" message holds that look on the bone: the view reapplies 2 at drawing over the 0 her
// update sampled and leaves "Body" alone. A value of -1 releases the hold, so the sampled 1
// survives the next Draw.
TEST_F(FaerieViewTest, AHeldLookOutlastsHerAnimation) {
  Skeleton figure;
  TiXmlDocument document;
  document.Parse(R"(<S><Bone name="Head"/><Bone name="Body"/></S>)");
  figure.ReadBones(*document.RootElement());
  // Hands out the local skeleton so the view has real bones to set; it replaces the fixture's
  // fairy for this test.
  struct FigureFaerie : RecordingFaerie {
    Skeleton* figure = nullptr;
    Skeleton* GetSkeleton() override { return figure; }
  } withFigure;
  withFigure.figure = &figure;
  SetFaerie(&withFigure);
  view->AcceptMessage(Message("ShowFaerie"));
  view->AcceptMessage(Message("Head", 2));
  figure.SetBoneAppearance("Head", 0);  // as her update samples it
  view->Draw();
  EXPECT_EQ(figure.FindBone("Head")->appearance, 2);
  EXPECT_EQ(figure.FindBone("Body")->appearance, 0);
  view->AcceptMessage(Message("Head", -1));
  figure.SetBoneAppearance("Head", 1);
  view->Draw();
  EXPECT_EQ(figure.FindBone("Head")->appearance, 1);
}

// Each request turns into the recorded call, in order. "PointAt" asks for the wand's place in the
// named pose, then clears her queue and queues the preset of the same name.
TEST_F(FaerieViewTest, RequestsReachHer) {
  Message move("Move");
  move.getVariables().setInt("x", 100);
  move.getVariables().setInt("y", 200);
  move.getVariables().setFloat("time", 2.0f);
  Message point("PointAt", "HintLeft_js");
  point.getVariables().setInt("x", 30);
  point.getVariables().setInt("y", 40);
  for (const Message& m :
       {Message("Show", "quiet"), Message("Hide", "now"), Message("Wings", 0),
        Message("Preset", "Idle"), Message("Play", "Wave"), move, point, Message("Next")})
    view->AcceptMessage(m);
  EXPECT_EQ(faerie.calls,
            (std::vector<std::string>{"Show(0,1)", "Hide(1,0)", "EnableWingSound(0)",
                                      "AddJobPreset(Idle)", "AddPlayJob(Wave,0)",
                                      "AddMoveJob(100,200,2,-1000,-1000)",
                                      "GetWandPositionInPose(HintLeft_js,1)", "ClearJobs()",
                                      "AddJobPreset(HintLeft_js)", "NextJob()"}));
  // The recording fairy's wand tip is her position: she stands on the target.
  EXPECT_FLOAT_EQ(faerie.GetPosition().x, 30.0f);

  // From here only the hint and end requests are checked, on the job the recording fairy queued
  // last.
  faerie.calls.clear();
  Message hint("Hint", "Tip");
  hint.getVariables().setBool("LeftToRight", true);
  view->AcceptMessage(hint);
  view->AcceptMessage(Message("End", "ShowcaseDone"));
  ASSERT_NE(faerie.LastJob(), nullptr);
  EXPECT_TRUE(faerie.LastJob()->hintHold);
  EXPECT_EQ(faerie.LastJob()->hintText, "Tip");
  EXPECT_TRUE(faerie.LastJob()->hintLeftToRight);
  EXPECT_TRUE(faerie.LastJob()->endMessage.is("ShowcaseDone"));
}

}  // namespace
}  // namespace faerie_test

// Animations: the file and its reports, sampling angles, looks and offsets, blends, and
// the pose helpers on the probe skeleton.
#include <tinyxml.h>

#include "FaerieTestSupport.h"

namespace faerie_test {
namespace {

// Four poses of two bones; "B"'s look runs 0, 1, 2, 0 and the skeleton moves 0, 4, 8, 12.
const char* const kFourPoses = R"(<Animations>
  <Animation name="Four" length="2">
    <Pose xOffset="0"><bone name="A" angle="10" param="0"/><bone name="B" angle="0" param="0"/></Pose>
    <Pose xOffset="4"><bone name="A" angle="20" param="0"/><bone name="B" angle="5" param="1"/></Pose>
    <Pose xOffset="8"><bone name="A" angle="40" param="0"/><bone name="B" angle="7" param="2"/>
      <bone name="Nobody" angle="99"/></Pose>
    <Pose xOffset="12"><bone name="A" angle="30" param="0"/><bone name="B" angle="1" param="0"/></Pose>
  </Animation>
  <Animation name="Bare"><Pose><bone name="A"/></Pose></Animation>
  <Animation name="Empty" length="-3"/>
</Animations>)";

class AnimationTest : public FaerieFixture {
 protected:
  void SetUp() override {
    FaerieFixture::SetUp();
    TiXmlDocument document;
    document.Parse(R"(<S><Bone name="A"/><Bone name="B" parent="A" x="5"/></S>)");
    skeleton.ReadBones(*document.RootElement());
    WriteGameFile("one.xml", kFourPoses);
    table.Load("one.xml");
  }
  float Angle(const char* bone) { return skeleton.FindBone(bone)->angle; }
  int Look(const char* bone) { return skeleton.FindBone(bone)->appearance; }

  Skeleton skeleton;
  AnimationTable table;
};

TEST_F(AnimationTest, LoopedPosesSampleEvenlyAndLooksSwitchHalfWay) {
  skeleton.SetAnimation(table.Find("Four"), true);
  skeleton.Sample(0.5f);
  EXPECT_FLOAT_EQ(Angle("A"), 40.0f);
  EXPECT_FLOAT_EQ(Angle("B"), 7.0f);
  EXPECT_FLOAT_EQ(skeleton.offsetX, 8.0f);
  EXPECT_EQ(Look("B"), 2);
  skeleton.Sample(0.3749f);
  EXPECT_EQ(Look("B"), 1);
  skeleton.Sample(0.375f);
  EXPECT_EQ(Look("B"), 2);
  // Round the loop: t = 1 is the first pose again.
  skeleton.Sample(1.0f);
  EXPECT_FLOAT_EQ(Angle("A"), 10.0f);
  EXPECT_FLOAT_EQ(skeleton.offsetX, 0.0f);
  EXPECT_EQ(Look("B"), 0);
  // Smooth between poses: no jump at the joint of the loop.
  skeleton.Sample(0.99f);
  EXPECT_NEAR(Angle("A"), 10.0f, 1.0f);

  // Not looped, the last pose ends the animation.
  skeleton.SetAnimation(table.Find("Four"), false);
  skeleton.Sample(1.0f);
  EXPECT_FLOAT_EQ(Angle("A"), 30.0f);
}

TEST_F(AnimationTest, BlendsInterpolateAnglesAndSwitchLooksAtOneHalf) {
  const Animation& four = table.Find("Four");
  skeleton.ApplyPose(four.frames[0]);
  skeleton.SetBlendTarget(four.frames[2]);
  skeleton.Blend(0.49f);
  EXPECT_FLOAT_EQ(Angle("A"), 10.0f + 0.49f * 30.0f);
  EXPECT_EQ(Look("B"), 0);
  EXPECT_FLOAT_EQ(skeleton.offsetX, 0.49f * 8.0f);
  skeleton.Blend(0.5f);
  EXPECT_EQ(Look("B"), 2);

  // A target that leaves a bone out holds that bone in its starting pose.
  Pose onlyA;
  onlyA.bones.push_back(BonePose{"A", 90.0f, 0});
  skeleton.SetBlend(four.frames[1], onlyA);
  skeleton.Blend(0.7f);
  EXPECT_FLOAT_EQ(Angle("A"), 20.0f + 0.7f * 70.0f);
  EXPECT_FLOAT_EQ(Angle("B"), 5.0f);
  EXPECT_EQ(Look("B"), 1);

  Pose captured;
  skeleton.CapturePose(captured);
  ASSERT_EQ(captured.bones.size(), 2u);
  EXPECT_EQ(captured.bones[1].bone, "B");
  EXPECT_FLOAT_EQ(captured.bones[0].angle, Angle("A"));
}

TEST_F(AnimationTest, MissingValuesReadAsNothingAndEmptyAnimationsLeaveThePose) {
  const Animation& bare = table.Find("Bare");
  EXPECT_FLOAT_EQ(bare.length, 1.0f);
  EXPECT_FLOAT_EQ(bare.frames[0].bones[0].angle, 0.0f);
  EXPECT_EQ(bare.frames[0].bones[0].appearance, 0);
  EXPECT_FLOAT_EQ(table.Find("Empty").length, 1.0f);  // 0 or less reads 1

  skeleton.SetBoneAngle("A", 33.0f);
  skeleton.SetBoneAppearance("B", 2);
  skeleton.offsetY = 6.0f;
  skeleton.SetAnimation(table.Find("Empty"), true);
  skeleton.Sample(0.4f);
  EXPECT_FLOAT_EQ(Angle("A"), 33.0f);
  EXPECT_EQ(Look("B"), 2);
  EXPECT_FLOAT_EQ(skeleton.offsetY, 6.0f);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(AnimationTest, ADuplicateIsReportedAndTheLaterWinsAnUnknownNameIsReportedOnce) {
  WriteGameFile("two.xml", R"(<Animations><Animation name="Four" length="5"/></Animations>)");
  table.Load("two.xml");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, W("Две анимации фейки с именем Four"));
  EXPECT_FLOAT_EQ(table.Find("Four").length, 5.0f);

  Boxes().clear();
  EXPECT_TRUE(table.Find("Nowhere").frames.empty());
  EXPECT_FLOAT_EQ(table.Find("Nowhere").length, 1.0f);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, "");
  EXPECT_EQ(Boxes()[0].text, "Faerie animation not found: Nowhere");
  EXPECT_EQ(Boxes()[1].text, W("Не найдена анимация фейки: Nowhere"));

  // A missing file is the loader's report; the table keeps what it had.
  table.Load("missing.xml");
  EXPECT_TRUE(table.Has("Four"));
}

TEST_F(AnimationTest, PosePointsComeFromTheProbeWithoutMovingHer) {
  LoadFigure(R"(<Animation name="Raise"><Pose><bone name="LeftArm2" angle="0"/></Pose>
                  <Pose><bone name="LeftArm2" angle="90"/></Pose></Animation>)");
  const float before = faerie->GetSkeleton()->FindBone("LeftArm2")->angle;
  // At the first pose the wand tip is at (5, 65); half way round the loop the arm points up:
  // the wand's joint is 16 px above the arm's joint (10, 65) and the wand lies along it.
  Faerie::Position tip = faerie->GetWandPositionInPose("Raise", 1.0f);
  EXPECT_NEAR(tip.x, 5.0f, 1e-4f);
  EXPECT_NEAR(tip.y, 65.0f, 1e-4f);
  tip = faerie->GetWandPositionInPose("Raise", 0.5f);
  EXPECT_NEAR(tip.x, 10.0f, 1e-3f);
  EXPECT_NEAR(tip.y, 65.0f + 16.0f - 21.0f, 1e-3f);
  const Faerie::Position head = faerie->GetHeadPositionInPose("Raise", 0.5f);
  EXPECT_NEAR(head.y, 70.0f, 1e-4f);
  EXPECT_FLOAT_EQ(faerie->GetSkeleton()->FindBone("LeftArm2")->angle, before);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace faerie_test

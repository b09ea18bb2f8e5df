// Animations: the file and its reports, sampling angles, looks and offsets, blends, and
// the pose helpers on the probe skeleton.
#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "FaerieTestSupport.h"
#include "faerie/AnimationPack.h"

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

// Every animation the same, numbers to the bit.
void ExpectSameTables(const AnimationTable& a, const AnimationTable& b, const std::string& what) {
  ASSERT_EQ(a.All().size(), b.All().size()) << what;
  auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  for (auto i = a.All().begin(), j = b.All().begin(); i != a.All().end(); ++i, ++j) {
    ASSERT_EQ(i->first, j->first) << what;
    const Animation& x = i->second;
    const Animation& y = j->second;
    EXPECT_TRUE(same(x.length, y.length)) << what << " " << i->first;
    ASSERT_EQ(x.frames.size(), y.frames.size()) << what << " " << i->first;
    for (size_t f = 0; f < x.frames.size(); ++f) {
      const Pose& p = x.frames[f];
      const Pose& q = y.frames[f];
      EXPECT_TRUE(same(p.xOffset, q.xOffset) && same(p.yOffset, q.yOffset)) << what << " " << f;
      ASSERT_EQ(p.bones.size(), q.bones.size()) << what << " " << i->first << " " << f;
      for (size_t k = 0; k < p.bones.size(); ++k) {
        EXPECT_EQ(p.bones[k].bone, q.bones[k].bone) << what;
        EXPECT_TRUE(same(p.bones[k].angle, q.bones[k].angle)) << what << " " << p.bones[k].bone;
        EXPECT_EQ(p.bones[k].appearance, q.bones[k].appearance) << what << " " << p.bones[k].bone;
      }
    }
  }
}

// Plain files are read without a document; a comment makes the same text a document's.
TEST_F(AnimationTest, PlainFilesReadAsTheirDocumentsRead) {
  std::ifstream shipped(std::string(GLIMMER_GAME_DIR) + "/animations.xml", std::ios::binary);
  const std::string shippedText{std::istreambuf_iterator<char>(shipped), {}};
  ASSERT_GT(shippedText.size(), 1000u);
  const std::vector<std::string> plainTexts = {
      kFourPoses,
      shippedText,
      // What the reader passes over: other elements at every level, poses outside an
      // animation, bones outside a pose; names and numbers in odd forms.
      R"(<?xml version="1.0" encoding="windows-1251"?>
         <Root><Pose><bone name="Stray" angle="5"/></Pose>
         <Animation length=" 2.5x"><Pose xOffset="-0x10" yOffset="1e-3">
           <Other><bone name="Deeper" angle="7"/></Other><bone name='Q' angle="inf" param="12abc"/>
           <bone name="" angle="-" param="99999999999"/><bone/></Pose>
           <Extra/>words<Pose/><Unused><Pose><bone name="No"/></Pose></Unused></Animation>
         <Animation name="Twice" length="0"/><Animation name="Twice" length="3"/></Root>)",
  };
  for (const std::string& text : plainTexts) {
    std::string commented = text;
    commented.insert(commented.rfind("</"), "<!-- a document's -->");
    WriteGameFile("plain.xml", text);
    WriteGameFile("document.xml", commented);
    AnimationTable plain, document;
    ResetShownErrorReports();
    plain.Load("plain.xml");
    const auto plainBoxes = Boxes();
    Boxes().clear();
    ResetShownErrorReports();
    document.Load("document.xml");
    EXPECT_EQ(plainBoxes.size(), Boxes().size());
    Boxes().clear();
    ExpectSameTables(plain, document, text.substr(0, 60));
  }
}

// The compact copy beside a file is read in its place only while it was made from the
// file's text as it stands: the shipped copy reads as the shipped XML does; a forged copy
// shows that a current one is what is read; a text saved since, a damaged copy and none at
// all read the XML.
TEST_F(AnimationTest, TheCompactCopyReadsAsItsTextAndAnyOtherCopyFallsBackToTheText) {
  std::ifstream shipped(std::string(GLIMMER_GAME_DIR) + "/animations.xml", std::ios::binary);
  const std::string shippedText{std::istreambuf_iterator<char>(shipped), {}};
  std::ifstream shippedCopy(std::string(GLIMMER_GAME_DIR) + "/animations.pack", std::ios::binary);
  const std::string shippedPack{std::istreambuf_iterator<char>(shippedCopy), {}};
  NamedAnimations fromPack, fromText;
  ASSERT_TRUE(AnimationPack::Decode(shippedPack, shippedText, fromPack)) << "the built copy is stale";
  ASSERT_TRUE(ReadAnimationText("animations.xml", shippedText, fromText));
  AnimationTable packTable, textTable;
  for (auto& [name, animation] : fromPack) packTable.Set(name, animation);
  for (auto& [name, animation] : fromText) textTable.Set(name, animation);
  ExpectSameTables(packTable, textTable, "shipped");

  // A name twice in a copy is reported as the XML's would be, and the later one wins.
  NamedAnimations forged(2);
  forged[0].first = forged[1].first = "Forged";
  forged[1].second.length = 7.0f;
  forged[1].second.frames.resize(2);
  forged[1].second.frames[1].bones.push_back({"A", 33.0f, 2});
  WriteGameFile("anim.xml", kFourPoses);
  WriteGameFile("anim.pack", AnimationPack::Encode(kFourPoses, forged));
  AnimationTable current;
  Boxes().clear();
  current.Load("anim.xml");
  EXPECT_EQ(1u, Boxes().size());
  EXPECT_TRUE(current.Has("Forged"));
  EXPECT_FALSE(current.Has("Four"));
  const Animation& built = current.Find("Forged");
  EXPECT_FLOAT_EQ(built.length, 7.0f);
  ASSERT_EQ(built.frames.size(), 2u);
  ASSERT_EQ(built.frames[1].bones.size(), 1u);
  EXPECT_EQ(built.frames[1].bones[0].bone, "A");
  EXPECT_FLOAT_EQ(built.frames[1].bones[0].angle, 33.0f);
  EXPECT_EQ(built.frames[1].bones[0].appearance, 2);
  Boxes().clear();

  std::string edited = kFourPoses;
  edited.replace(edited.find("angle=\"10\""), 10, "angle=\"11\"");
  const std::string forgedPack = AnimationPack::Encode(kFourPoses, forged);
  for (const auto& [text, pack] : std::vector<std::pair<std::string, std::string>>{
           {edited, forgedPack},                                   // saved since
           {kFourPoses, forgedPack.substr(0, forgedPack.size() - 3)},  // damaged
           {kFourPoses, ""}}) {                                    // none
    WriteGameFile("anim.xml", text);
    WriteGameFile("anim.pack", pack);
    if (pack.empty()) std::remove("anim.pack");
    AnimationTable fallback;
    fallback.Load("anim.xml");
    EXPECT_FALSE(fallback.Has("Forged"));
    ASSERT_EQ(fallback.Find("Four").frames.size(), 4u);
    EXPECT_FLOAT_EQ(fallback.Find("Four").frames[0].bones[0].angle, text == edited ? 11.0f : 10.0f);
  }

  // The build step's writer: a copy of the file as it stands, read in its place.
  ASSERT_TRUE(AnimationPack::WriteFor("anim.xml"));
  AnimationPack::Packed written;
  EXPECT_TRUE(AnimationPack::OpenFor("anim.xml", kFourPoses, written));
  EXPECT_EQ(written.Count(), 3u);
}

TEST_F(AnimationTest, ABrokenFileIsReportedAndTheTableKeepsWhatItHad) {
  const std::string broken = std::string(kFourPoses).substr(0, 200);
  for (const std::string& text : {broken, broken + "<!-- -->"}) {
    ResetShownErrorReports();
    Boxes().clear();
    WriteGameFile("broken.xml", text);
    table.Load("broken.xml");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, W("broken.xml: Ошибка при разборе XML-файла"));
    EXPECT_EQ(table.All().size(), 3u);
    EXPECT_EQ(table.Find("Four").frames.size(), 4u);
  }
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

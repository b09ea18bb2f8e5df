// The skeleton: its files, the bone transform through the ancestors' joints of the drawn
// look, the bone quads (pivot, scale, extent, mirrors), the draw orders, and the fairy's
// drawing of shadow, wand and effects.
#include <tinyxml.h>

#include <algorithm>

#include "FaerieTestSupport.h"

namespace faerie_test {
namespace {

// Three bones; look 2 moves every joint, so a bone placed through the wrong look shows.
const char* const kBones = R"(<Skeleton>
  <Bone name="Pelvis" parent="" x="100" y="50" cx="0" cy="0" scale="1"/>
  <Bone name="Body" parent="Pelvis" x="10" y="0">
    <key value="5"/><slider x="560" y="420"/>
  </Bone>
  <Bone name="Wand" parent="Body" x="0" y="20" cx="-4" cy="0" wh="false"/>
  <DrawOrder><Bone name="Pelvis"/><Bone name="Body"/><Bone name="Wand"/></DrawOrder>
</Skeleton>)";
const char* const kWrap = R"(<Skeleton>
  <Bone name="Pelvis" x="200" y="60"/>
  <Bone name="Body" x="30" y="0"/>
  <Bone name="Wand" x="0" y="40" cx="-4" cy="0"/>
  <Bone name="Ghost" x="1" y="1"/>
  <DrawOrder><Bone name="Wand"/><Bone name="Ghost"/><Bone name="Body"/><Bone name="Pelvis"/></DrawOrder>
</Skeleton>)";

struct Box {
  float left, right, bottom, top;
};

class SkeletonTest : public FaerieFixture {
 protected:
  static void Read(Skeleton& skeleton, const char* bones, const char* wrap) {
    TiXmlDocument a, b;
    a.Parse(bones);
    skeleton.ReadBones(*a.RootElement());
    if (!wrap) return;
    b.Parse(wrap);
    skeleton.ReadAppearance(*b.RootElement(), 2);
  }
  static Box Bounds(const RecordingRenderBackend::Draw& draw) {
    Box box{1e9f, -1e9f, 1e9f, -1e9f};
    for (const DrawVertex& v : draw.vertices) {
      box.left = std::min(box.left, v.x), box.right = std::max(box.right, v.x);
      box.bottom = std::min(box.bottom, v.y), box.top = std::max(box.top, v.y);
    }
    return box;
  }
  // The x of the vertex that carries u = 0 (the picture's left edge).
  static float LeftEdgeX(const RecordingRenderBackend::Draw& draw) {
    for (const DrawVertex& v : draw.vertices)
      if (v.u == 0.0f) return v.x;
    return -1.0f;
  }

  Skeleton skeleton;
};

TEST_F(SkeletonTest, FilesGiveBonesParentsKeysSlidersAndLooks) {
  Read(skeleton, kBones, kWrap);
  ASSERT_EQ(skeleton.bones.size(), 3u);
  const Bone& wand = *skeleton.FindBone("Wand");
  EXPECT_EQ(wand.ancestors, (std::vector<int>{1, 0}));
  EXPECT_EQ(skeleton.FindBone("Pelvis")->parent, -1);
  const Bone& body = *skeleton.FindBone("Body");
  EXPECT_FLOAT_EQ(body.angleKeys.getGlobalFrame(0.5f), 5.0f);
  EXPECT_TRUE(body.hasSlider);
  EXPECT_EQ(body.sliderY, 420);
  // Left-out attributes: no offsets, scale 1, no mirrors, and every factor 1.
  const Appearance& plain = body.appearances[0];
  EXPECT_EQ(plain.cx, 0.0f);
  EXPECT_EQ(plain.scale, 1.0f);
  EXPECT_FALSE(plain.mirrorH);
  EXPECT_EQ(plain.extentU, 1.0f);
  EXPECT_FLOAT_EQ(body.appearances[2].x, 30.0f);
  // Look 1 was never read: it is look 0's.
  EXPECT_FLOAT_EQ(body.appearances[1].x, 10.0f);
  // "Ghost" is no bone: skipped in the look and the draw order, and logged.
  ASSERT_EQ(skeleton.drawOrders.size(), 2u);
  EXPECT_EQ(skeleton.drawOrders[1], (std::vector<int>{2, 1, 0}));
  std::string log;
  Files::ReadWholeFile(Log().Path(), log);
  EXPECT_NE(log.find("Ghost"), std::string::npos);
}

TEST_F(SkeletonTest, LoopingParentsStopTheAncestorWalk) {
  Read(skeleton, R"(<S><Bone name="A" parent="B"/><Bone name="B" parent="A"/>
                   <Bone name="C" parent="C"/><Bone name="D" parent="Nobody"/></S>)",
       nullptr);
  EXPECT_EQ(skeleton.FindBone("A")->ancestors, (std::vector<int>{1}));
  EXPECT_TRUE(skeleton.FindBone("C")->ancestors.empty());
  EXPECT_EQ(skeleton.FindBone("D")->parent, -1);  // an unknown parent leaves a root
  // The drawing does not hang either.
  skeleton.DrawBones();
}

TEST_F(SkeletonTest, ABoneIsPlacedThroughItsAncestorsJointsOfItsOwnLook) {
  Read(skeleton, kBones, kWrap);
  Bone& wand = *skeleton.FindBone("Wand");
  const BonePoint at0 = skeleton.PointToSkeleton(wand, 0, 0);
  EXPECT_FLOAT_EQ(at0.x, 110.0f);
  EXPECT_FLOAT_EQ(at0.y, 70.0f);
  wand.appearance = 2;  // its ancestors still show look 0
  const BonePoint at2 = skeleton.PointToSkeleton(wand, 0, 0);
  EXPECT_FLOAT_EQ(at2.x, 230.0f);
  EXPECT_FLOAT_EQ(at2.y, 100.0f);
  // Looks outside 0..2 place and draw as look 0.
  wand.appearance = 3;
  EXPECT_FLOAT_EQ(skeleton.PointToSkeleton(wand, 0, 0).x, 110.0f);

  // Turns compose from the root: the pelvis turned a quarter carries everything with it.
  wand.appearance = 0;
  skeleton.SetBoneAngle("Pelvis", 90.0f);
  skeleton.SetBoneAngle("Wand", 90.0f);
  // The point (2, 0) of the wand: (0, 22) in the body, (10, 22) in the pelvis, turned.
  const BonePoint turned = skeleton.PointToSkeleton(wand, 2, 0);
  EXPECT_NEAR(turned.x, 100.0f - 22.0f, 1e-4f);
  EXPECT_NEAR(turned.y, 50.0f + 10.0f, 1e-4f);
}

TEST_F(SkeletonTest, BoneQuadsFollowPivotScaleExtentAndMirrors) {
  Read(skeleton, kBones, kWrap);
  Bone& wand = *skeleton.FindBone("Wand");
  wand.appearances[2].texture = Picture(8, 4);
  wand.appearance = 2;
  skeleton.DrawBone(wand);
  std::vector<RecordingRenderBackend::Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  // The joint (230, 100) sits on the picture's point (-4, 0) from its centre: its left edge.
  Box box = Bounds(draws[0]);
  EXPECT_FLOAT_EQ(box.left, 230.0f);
  EXPECT_FLOAT_EQ(box.right, 238.0f);
  EXPECT_FLOAT_EQ(box.bottom, 98.0f);
  EXPECT_FLOAT_EQ(box.top, 102.0f);

  // Mirrored left to right about the joint: the picture's left edge now on the far right.
  wand.appearances[2].mirrorH = true;
  skeleton.DrawBone(wand);
  draws = Draws();
  box = Bounds(draws[0]);
  EXPECT_FLOAT_EQ(box.left, 222.0f);
  EXPECT_FLOAT_EQ(box.right, 230.0f);
  EXPECT_FLOAT_EQ(LeftEdgeX(draws[0]), 230.0f);

  // Another screen's wand: half the picture's width, stretched twice, drawn as written.
  wand.appearances[2].mirrorH = false;
  wand.appearances[2].extentU = 0.5f;
  wand.appearances[2].scaleX = 2.0f;
  skeleton.DrawBone(wand);
  draws = Draws();
  box = Bounds(draws[0]);
  EXPECT_FLOAT_EQ(box.left, 230.0f);
  EXPECT_FLOAT_EQ(box.right, 238.0f);  // 2 x 8 x 0.5
  float maxU = 0.0f;
  for (const DrawVertex& v : draws[0].vertices) maxU = std::max(maxU, v.u);
  EXPECT_FLOAT_EQ(maxU, 0.5f);

  // A bone without a picture, or hidden, draws nothing.
  wand.appearance = 0;
  skeleton.DrawBone(wand);
  wand.appearance = 2;
  wand.visible = false;
  skeleton.DrawBone(wand);
  EXPECT_TRUE(Draws().empty());
}

TEST_F(SkeletonTest, ThePelvisLookChoosesTheDrawOrder) {
  Read(skeleton, kBones, kWrap);
  std::vector<TextureHandle> pictures;
  for (Bone& bone : skeleton.bones) {
    Texture2D* picture = Picture(4, 4);
    pictures.push_back(picture->deviceTexture);
    for (Appearance& look : bone.appearances) look.texture = picture;
  }
  auto order = [&] {
    skeleton.DrawBones();
    std::vector<TextureHandle> drawn;
    for (const auto& draw : Draws()) drawn.push_back(draw.texture);
    return drawn;
  };
  for (int look : {0, 1, 2, 3}) {
    skeleton.SetBoneAppearance("Pelvis", look);
    const std::vector<TextureHandle> expected =
        look < 2 ? pictures : std::vector<TextureHandle>{pictures[2], pictures[1], pictures[0]};
    EXPECT_EQ(order(), expected) << look;
  }
}

// ---- The fairy's drawing ----

class FaerieDrawTest : public SkeletonTest {
 protected:
  void SetUp() override {
    SkeletonTest::SetUp();
    LoadFigure();
    Skeleton& figure = *faerie->GetSkeleton();
    figure.FindBone("Wand")->appearances[0].texture = Picture(8, 4);
    wandPicture = figure.FindBone("Wand")->appearances[0].texture.get()->deviceTexture;
    figure.FindBone("Body")->appearances[0].texture = Picture(16, 16);
    faerie->SetPosition(0, 0);
    effects.Update(0.0f);  // new effects count as drawn once
  }
  bool WandDrawn() {
    for (const auto& draw : Draws())
      if (draw.texture == wandPicture) return true;
    return false;
  }
  TextureHandle wandPicture = 0;
};

TEST_F(FaerieDrawTest, TheWandFlagHidesTheWandAndItsEffectsWhichStillFollowTheTip) {
  faerie->Show(true, true);
  faerie->Draw();
  EXPECT_TRUE(WandDrawn());
  EXPECT_TRUE(DrawnSinceUpdate(faerie->WandEffects()));

  faerie->SetWand(false);
  faerie->SetPosition(50, 0);
  faerie->Draw();
  EXPECT_FALSE(WandDrawn());
  ASSERT_NE(faerie->WandEffect(), nullptr);
  EXPECT_FLOAT_EQ(faerie->WandEffect()->x, 50.0f + 5.0f);
  EXPECT_FLOAT_EQ(faerie->WandEffect()->y, 65.0f);
  EXPECT_FALSE(DrawnSinceUpdate(faerie->WandEffects()));

  // Switched off by a screen: the effects stay undrawn though the wand shows.
  faerie->SetWand(true);
  faerie->SetWandEffectOff(true);
  faerie->Draw();
  EXPECT_TRUE(WandDrawn());
  EXPECT_FALSE(DrawnSinceUpdate(faerie->WandEffects()));
}

TEST_F(FaerieDrawTest, HiddenSheDrawsOnlyHerEffectListsAtAlphaNaught) {
  faerie->Draw();  // hidden after Init
  EXPECT_TRUE(Draws().empty());
  ASSERT_NE(faerie->BodyEffect(), nullptr);
  EXPECT_TRUE(DrawnSinceUpdate(faerie->FairyEffects()));
  EXPECT_EQ(device.GetColor(), 0xFFFFFFFFu);  // left opaque white
}

TEST_F(FaerieDrawTest, SheSwitchesBlendingOnAndDrawsInHerEffectAlpha) {
  device.SetAlphaBlend(false);  // the device's resting state
  faerie->Show(false, true);
  Run(0.5f);  // alpha 0.6: effect alpha 0.52
  Draws();
  faerie->Draw();
  const std::vector<RecordingRenderBackend::Draw> draws = Draws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws[0].renderStates[static_cast<size_t>(RenderState::AlphaBlendEnable)], 1u);
  EXPECT_EQ(draws[0].vertices[0].colour >> 24, static_cast<uint32_t>(0.52f * 255.0f));
}

}  // namespace
}  // namespace faerie_test

// The fairy's shipped content played by the fairy herself: her files load without a report,
// every preset and animation the screens name plays, the pointing poses hold their wand tip
// on a target near the screen's edge without leaving the screen, and the idle variants
// leave and rejoin Idle's first pose; and every bubble of the game's hint files, laid out with
// the generated fonts, stays wholly on the screen wherever she speaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "FaerieTestSupport.h"
#include "RequiredFaerieNames.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/GuiTextures.h"
#include "gui/HintWidget.h"
#include "gui/Screen.h"
#include "render/ResourceManager.h"

namespace faerie_test {
namespace {

using namespace faerie_content;

class ShippedFaerie : public FaerieFixture {
 protected:
  void SetUp() override {
    FaerieFixture::SetUp();
    ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
    ResourceManager& resources = GetResourceManager();
    resources.SetSoundSystem(&sound);
    resources.SetTimeCorrection([](int64_t) {});
    // As the start script brings her up: "StartInitFaerie", her animations and presets,
    // then "EndInitFaerie" (which looks "Idle" up).
    resources.Load("FaerieResource.xml");
    resources.UploadResourceGroup("Faerie");
    library.LoadParticles("FaerieEffects.xml");
    library.LoadEffects("FaerieEffects.xml");
    faerie->Init();
    faerie->LoadAnimations("animations.xml");
    faerie->LoadJobPresets("FaerieJobPresets.xml");
    faerie->LoadSkeletons();
  }
  void TearDown() override {
    GetResourceManager().ReleaseAll();
    GetResourceManager().SetSoundSystem(nullptr);
    GetResourceManager().SetTimeCorrection(nullptr);
    FaerieFixture::TearDown();
  }

  Skeleton& Probe() { return faerie->ProbeSkeleton(); }

  struct Box {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    void Add(float x, float y) {
      left = std::min(left, x), right = std::max(right, x);
      bottom = std::min(bottom, y), top = std::max(top, y);
    }
  };
  // The quads of her bones as drawn with the probe's pose, her origin at (x, y).
  Box BoneQuads(Skeleton& skeleton, float x, float y) {
    recorder->draws.clear();
    device.PushMatrix();
    device.Translate(Vec3{x + skeleton.offsetX, y + skeleton.offsetY, 0.0f});
    skeleton.DrawBones();
    device.PopMatrix();
    Box box;
    for (const auto& draw : recorder->draws)
      for (const DrawVertex& v : draw.vertices) box.Add(v.x, v.y);
    return box;
  }
};

TEST_F(ShippedFaerie, HerFilesLoadAndEveryNamedPresetAndAnimationPlaysWithoutAReport) {
  for (const char* name : kAnimations) EXPECT_TRUE(faerie->Animations().Has(name)) << name;
  // Every preset queued and played through, as the screens queue them.
  for (const char* name : kPresets) {
    faerie->ClearJobs();
    faerie->AddJobPreset(name);
    EXPECT_FALSE(faerie->Jobs().empty()) << name;
    faerie->Show(true, true);
    Run(1.0f);
  }
  EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
  // Every bone of the skeleton has a picture in each of its three looks.
  for (const Bone& bone : faerie->GetSkeleton()->bones)
    for (int look = 0; look < 3; ++look)
      EXPECT_NE(bone.appearances[look].texture.get(), nullptr) << bone.name << " look " << look;
}

TEST_F(ShippedFaerie, PointingPosesHoldTheTipOnTargetsNearTheEdgeAndStayOnScreen) {
  for (const PointingTarget& target : kPointingTargets) {
    SCOPED_TRACE(target.preset);
    // Placed as the field places her: the first pose's tip on the target.
    const Faerie::Position tip = faerie->GetWandPositionInPose(target.preset, 1.0f);
    const float x = target.x - tip.x, y = target.y - tip.y;
    Skeleton& skeleton = Probe();
    skeleton.SetAnimation(faerie->FindAnimation(target.preset), true);
    const Bone* wand = skeleton.FindBone("Wand");
    ASSERT_NE(wand, nullptr);
    float worst = 0.0f;
    for (int i = 0; i <= 200; ++i) {
      skeleton.Sample(i / 200.0f);
      const BonePoint at = skeleton.PointToSkeleton(*wand, -21.0f, 0.0f);
      worst = std::max(worst, std::hypot(x + skeleton.offsetX + at.x - target.x,
                                         y + skeleton.offsetY + at.y - target.y));
      const Box box = BoneQuads(skeleton, x, y);
      ASSERT_GE(box.left, 0.0f) << "at " << i / 200.0f;
      ASSERT_LE(box.right, 800.0f) << "at " << i / 200.0f;
      ASSERT_GE(box.bottom, 0.0f) << "at " << i / 200.0f;
      ASSERT_LE(box.top, 600.0f) << "at " << i / 200.0f;
    }
    EXPECT_LT(worst, 1.0f) << "the drawn tip wanders off the target";
  }
}

TEST_F(ShippedFaerie, IdleVariantsLeaveAndRejoinIdlesFirstPose) {
  Skeleton& skeleton = Probe();
  skeleton.SetAnimation(faerie->FindAnimation("Idle"), true);
  skeleton.Sample(0.0f);
  Pose idle;
  skeleton.CapturePose(idle);
  for (const char* name : kIdleVariants) {
    SCOPED_TRACE(name);
    const Animation& variant = faerie->FindAnimation(name);
    EXPECT_GE(variant.length, 1.5f);
    EXPECT_LE(variant.length, 3.0f);
    skeleton.SetAnimation(variant, true);
    for (float t : {0.0f, 1.0f}) {
      skeleton.Sample(t);
      for (const BonePose& rest : idle.bones) {
        const Bone* bone = skeleton.FindBone(rest.bone);
        ASSERT_NE(bone, nullptr);
        EXPECT_NEAR(bone->angle, rest.angle, 3.0f) << rest.bone << " at " << t;
        EXPECT_EQ(bone->appearance, rest.appearance) << rest.bone << " at " << t;
      }
    }
  }
}

// The editor draws "Animation:" at x 20 and the animation's name at x 80, in "arial" as its
// start script defines it (the editor's own definition first: the first one of a font wins).
TEST_F(ShippedFaerie, TheEditorsAnimationLabelEndsBeforeTheName) {
  const FontMap fonts = device.fontMap;
  device.fontMap.Clear();
  GetResourceManager().Load("FaerieEditor\\FaerieEditorFonts.xml");
  GetResourceManager().Load("EditorResource.xml");
  const int label = device.fontMap.FontTextWidth("Animation:", "arial");
  const int blank = device.fontMap.SpaceWidth("arial");
  device.fontMap = fonts;
  EXPECT_GT(label, 0);
  EXPECT_LE(20 + label + blank, 80) << "the label runs into the name";
}

// Where the screens put her when a bubble opens: the tour's question, the main menu, the
// hidden-object tutorial's stops and its key and realm talks, the book menu's key deliveries,
// stories and reminders, the energy tour, the bonus tips and a lost life on the field; and the
// corners of the screen, since the field's tips point at any chip.
const Point kWhereSheSpeaks[] = {
    {250, 300}, {330, 92},  {350, 300}, {280, 50},  {150, 330}, {500, 150}, {614, 366},
    {450, 130}, {130, 100}, {530, 420}, {237, 405}, {638, 405}, {638, 115}, {237, 115},
    {365, 395}, {100, 100}, {635, 185}, {440, 300}, {85, 360},  {140, 430}, {425, 330},
    {290, 350}, {400, 350}, {550, 350}, {500, 175}, {300, 175}, {355, 130}, {60, 450},
    {350, 270}, {300, 300}, {300, 350}, {20, 20},   {780, 20},  {20, 560},  {780, 560}, {400, 560},
};

TEST_F(ShippedFaerie, EveryHintBubbleStaysOnTheScreenWhereverSheSpeaks) {
  // The fonts, the frame and the buttons as the game loads them.
  SetGuiTextureFinder(nullptr);
  GetResourceManager().Load("Resources\\Common.xml");
  std::vector<std::string> ids;
  for (const char* file : {"HintMessages.xml", "ISpyHintMessages.xml", "FieldHints.xml"}) {
    GetGameInfo().LoadHintMessages(file);
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(file)) << file;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Message"); e;
         e = e->NextSiblingElement("Message"))
      ids.push_back(e->Attribute("id"));
  }
  ASSERT_GT(ids.size(), 100u);
  Core::GetGUIManager().LoadLayers(
      LayerFile("hint.xml", R"(<Layer name="Hint"><Controls><HintWidget name="Hint"/></Controls></Layer>)"));
  auto* hint = dynamic_cast<HintWidget*>(LayerWidget("Hint", "Hint"));
  ASSERT_NE(hint, nullptr);
  Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer("Hint"));
  faerie->Show(true, true);
  Run(0.5f);

  for (const Point& at : kWhereSheSpeaks) {
    faerie->SetPosition(float(at.x), float(at.y));
    for (bool toRight : {true, false}) {
      for (const std::string& id : ids) {
        hint->AcceptMessage(Message("Reset"));
        Message show("Show", id);
        show.getVariables().setBool("LeftToRightOrient", toRight);
        hint->AcceptMessage(show);
        hint->Update(0.25f);  // open, at full size
        ASSERT_TRUE(hint->boxShown) << id;
        Vertices();
        hint->Draw();
        Box box;
        for (const DrawVertex& v : Vertices()) box.Add(v.x, v.y);
        const IntRect placed = hint->BubbleRect();
        const bool inside = box.left >= 0.0f && box.right <= 800.0f && box.bottom >= 0.0f &&
                            box.top <= 600.0f && placed.x >= 0 && placed.y >= 0 &&
                            placed.x + placed.width <= 800 && placed.y + placed.height <= 600;
        EXPECT_TRUE(inside) << id << " with her at (" << at.x << ", " << at.y << "), asked "
                            << (toRight ? "right" : "left") << ": drawn " << box.left << ".."
                            << box.right << " x " << box.bottom << ".." << box.top;
      }
    }
  }
}

}  // namespace
}  // namespace faerie_test

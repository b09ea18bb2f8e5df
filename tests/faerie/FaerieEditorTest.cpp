// The fairy animation editor: its sliders and pad pose her, frames are added, stored,
// played and loaded, and the animation table is written to "animations.xml" and read back.
#include <gtest/gtest.h>

#include "faerie/FaerieEditor.h"
#include "faerie/FaerieTestSupport.h"
#include "gui/ListBox.h"

namespace {

// The test figure with sliders for "Body" and "Head".
const char* const kSliderFigure = R"(<Skeleton>
  <Bone name="Pelvis" x="0" y="40"/>
  <Bone name="Body" parent="Pelvis" x="0" y="10"><slider x="560" y="420"/></Bone>
  <Bone name="Head" parent="Body" x="0" y="20"><slider x="560" y="392"/></Bone>
  <Bone name="LeftArm2" parent="Body" x="10" y="15"/>
  <Bone name="Wand" parent="LeftArm2" x="16" y="0"/>
</Skeleton>)";

class FaerieEditorTest : public faerie_test::FaerieFixture {
 protected:
  // The editor state is reached through a shared accessor and persists between tests, so it is
  // reset first. The widget type is registered before the layers are loaded so that their
  // <FaerieEditor> element can be built. Only Skeleton34.xml has bones; the other two skeleton
  // files are empty.
  void SetUp() override {
    FaerieFixture::SetUp();
    GetFaerieEditorState() = FaerieEditorState();
    WidgetFactory::Register("FaerieEditor", &CreateNamedWidget<FaerieEditor>);
    WriteGameFile("Skeleton34.xml", kSliderFigure);
    WriteGameFile("Skeleton.xml", "<Skeleton/>");
    WriteGameFile("Skeleton34_Wrap.xml", "<Skeleton/>");
    WriteGameFile("FreeFlyPose.xml", faerie_test::kFlyPose);
    WriteGameFile("animations.xml",
                  R"(<Animations><Animation name="Idle" length="2.5"><Pose><bone name="Body" angle="0"/></Pose></Animation>)"
                  R"(<Animation name="Wave" length="1"><Pose xOffset="3" yOffset="-4"><bone name="Head" angle="10" param="1"/></Pose>)"
                  R"(<Pose><bone name="Head" angle="-20" param="2"/></Pose></Animation></Animations>)");
    faerie->LoadAnimations("animations.xml");
    faerie->LoadSkeletons();
    Core::GetGUIManager().LoadLayers(LayerFile("editor.xml",
        R"(<Layer name="FaerieEditor"><Controls><FaerieEditor name="Editor" />)"
        R"(<ListBox name="Frames" numOfItems="20"><position x="700" y="100" /></ListBox>)"
        R"(<ListBox name="Animations" numOfItems="20"><position x="700" y="300" /></ListBox></Controls></Layer>)"
        R"(<Layer name="AnimName"><Controls><EditBox name="Name"><position x="300" y="300" /></EditBox></Controls></Layer>)"));
    Layer* layer = Core::GetGUIManager().getLayer("FaerieEditor");
    ASSERT_NE(nullptr, layer);
    // dynamic_cast yields null if the widget has another type, which the assertions below report.
    editor = dynamic_cast<FaerieEditor*>(layer->getWidget("Editor"));
    frames = dynamic_cast<ListBox*>(layer->getWidget("Frames"));
    animations = dynamic_cast<ListBox*>(layer->getWidget("Animations"));
    ASSERT_NE(nullptr, editor);
    ASSERT_NE(nullptr, frames);
    ASSERT_NE(nullptr, animations);
  }
  void Send(const std::string& command) { editor->AcceptMessage(Message(command)); }
  // The "Set" message carries the item to select it, as a click on the list would.
  void Choose(ListBox* list, const std::string& item) { list->AcceptMessage(Message("Set", item)); }
  // Returns the live bone of the skeleton, so assigning to it poses her directly.
  Bone& BoneNamed(const char* name) { return *faerie->GetSkeleton()->FindBone(name); }
  FaerieEditorState& State() { return GetFaerieEditorState(); }

  FaerieEditor* editor = nullptr;
  ListBox* frames = nullptr;
  ListBox* animations = nullptr;
};

TEST_F(FaerieEditorTest, SlidersRunFromMinus180To180AndTheLengthFromAQuarterSecond) {
  // Angles step 2 degrees per slider position (-180 + 2 * pos), and lengths step a quarter second
  // (0.25 + 0.25 * pos).
  EXPECT_FLOAT_EQ(-180.0f, BoneSlider::AngleOf(0));
  EXPECT_FLOAT_EQ(180.0f, BoneSlider::AngleOf(180));
  EXPECT_FLOAT_EQ(0.25f, BoneSlider::LengthOf(0));
  EXPECT_FLOAT_EQ(45.25f, BoneSlider::LengthOf(180));
  // Only Body and Head carry <slider> elements, so there are two sliders, in file order.
  ASSERT_EQ(2u, State().sliders.size());
  EXPECT_EQ("Body", State().sliders[0].name);
  EXPECT_EQ(Faerie::kFrozen, faerie->GetMode());

  // Drag the head's knob past the right end: the bone follows at once; the release stores
  // the pose into the selected frame.
  Send("Add");
  const BoneSlider& head = State().sliders[1];
  const Point knob(head.KnobX() + 2, head.y);
  EXPECT_TRUE(editor->MouseDown(knob));
  // Moving 500 px past either end clamps the bone to the end angles rather than wrapping.
  editor->MouseMove(Point(knob.x + 500, knob.y));
  EXPECT_FLOAT_EQ(180.0f, BoneNamed("Head").angle);
  editor->MouseMove(Point(knob.x - 500, knob.y));
  EXPECT_FLOAT_EQ(-180.0f, BoneNamed("Head").angle);
  editor->MouseUp(Point(knob.x - 500, knob.y));
  bool stored = false;
  for (const BonePose& pose : State().editedFrames[0].bones) stored = stored || (pose.bone == "Head" && pose.angle == -180.0f);
  EXPECT_TRUE(stored);

  // The length slider sets her speed; the pad her offset, within 70.
  const BoneSlider& length = State().lengthSlider;
  EXPECT_EQ(580, length.x);
  ASSERT_TRUE(editor->MouseDown(Point(length.KnobX() + 1, length.y)));
  // Moving 90 px left clamps at position 0, which is a length of 0.25 s, so her speed is 1 / 0.25
  // = 4.
  editor->MouseMove(Point(length.KnobX() + 1 - 90, length.y));
  EXPECT_FLOAT_EQ(1.0f / 0.25f, faerie->Speed());
  editor->MouseUp(Point(0, 0));
  ASSERT_TRUE(editor->MouseDown(Point(FaerieEditor::kPadX, FaerieEditor::kPadY)));
  // The pad clamps each axis to 70: +100 in x stores 70, while -30 in y is within range and stays.
  // offsetX follows padX.
  editor->MouseMove(Point(FaerieEditor::kPadX + 100, FaerieEditor::kPadY - 30));
  EXPECT_EQ(70, State().padX);
  EXPECT_EQ(-30, State().padY);
  EXPECT_FLOAT_EQ(70.0f, faerie->GetSkeleton()->offsetX);
}

// The first Add captures the live pose (Body at 33). The second copies the last frame, so the
// later 50 is never stored and every frame keeps 33.
TEST_F(FaerieEditorTest, AddTakesThePoseFirstThenCopiesTheLastFrame) {
  BoneNamed("Body").angle = 33.0f;
  Send("Add");
  BoneNamed("Body").angle = 50.0f;
  Send("Add");
  ASSERT_EQ(2u, State().editedFrames.size());
  EXPECT_EQ((std::vector<std::string>{"frame.0", "frame.1"}), frames->items);
  for (const Pose& pose : State().editedFrames)
    for (const BonePose& bone : pose.bones) {
      if (bone.bone == "Body") {
        EXPECT_FLOAT_EQ(33.0f, bone.angle);
      }
    }
  EXPECT_TRUE(State().modified);

  // Playing plays them looped; "Stop" freezes her again on the selected frame.
  Send("Play");
  EXPECT_EQ(Faerie::kPlay, faerie->GetMode());
  // -1 loops left means playing without end.
  EXPECT_EQ(-1, faerie->LoopsLeft());
  Send("Stop");
  EXPECT_EQ(Faerie::kFrozen, faerie->GetMode());
  // "Delete" drops the selected frame.
  Send("Delete");
  EXPECT_EQ(1u, State().editedFrames.size());
  EXPECT_EQ(1u, frames->items.size());
}

TEST_F(FaerieEditorTest, PlayWithoutFramesAndMissingBonesChangeNothing) {
  Send("Play");
  EXPECT_EQ(Faerie::kFrozen, faerie->GetMode());
  // "RightArm2" and the legs are not in this figure.
  for (const char* command : {"RightArm3", "BodyLeft"}) Send(command);
  editor->AcceptMessage(Message("KeyPress", "104"));
  EXPECT_EQ(2, BoneNamed("Body").appearance);
}

TEST_F(FaerieEditorTest, LoadingSavingAndTheModifiedName) {
  Send("LoadAnimations");
  EXPECT_EQ((std::vector<std::string>{"Idle", "Wave"}), animations->items);

  // One frame: loaded as an empty list.
  Choose(animations, "Idle");
  Send("LoadAnimation");
  // A one-pose animation loads as an empty frame list, and its 2.5 s gives slider position 9,
  // since 0.25 + 9 * 0.25 = 2.5.
  EXPECT_TRUE(State().editedFrames.empty());
  EXPECT_TRUE(frames->items.empty());
  EXPECT_EQ("Idle", State().currentAnimationName);
  EXPECT_EQ(9, State().lengthSlider.pos);  // 2.5 s

  Choose(animations, "Wave");
  Send("LoadAnimation");
  ASSERT_EQ(2u, State().editedFrames.size());
  EXPECT_EQ((std::vector<std::string>{"frame.0", "frame.1"}), frames->items);
  // Loading clears the modified flag; the Add below sets it again.
  EXPECT_FALSE(State().modified);
  Send("Add");
  EXPECT_TRUE(State().modified);

  // A new animation under a typed name, saved: the table and the file have it.
  Layer* nameLayer = Core::GetGUIManager().getLayer("AnimName");
  // Types the name by sending each character's code as a key press to the edit box.
  for (char c : std::string("Spin")) nameLayer->getWidget("Name")->AcceptMessage(Message("KeyPress", std::to_string(int(c))));
  Send("AddAnimation");
  Choose(animations, "Spin");
  // "Spin" is saved with three frames: Wave's two and the copy of its last frame that Add made.
  // Its first frame keeps Wave's offsets (3, -4).
  Send("SaveAnimation");
  EXPECT_FALSE(State().modified);
  EXPECT_EQ("Spin", State().currentAnimationName);

  // A separate figure reads the file, so the check covers what was written and not the editor's
  // in-memory table.
  AnimatedFaerie reread(&effects, &library);
  reread.LoadAnimations("animations.xml");
  ASSERT_TRUE(reread.Animations().Has("Spin"));
  const Animation& spin = reread.Animations().Find("Spin");
  ASSERT_EQ(3u, spin.frames.size());
  EXPECT_FLOAT_EQ(3.0f, spin.frames[0].xOffset);
  EXPECT_FLOAT_EQ(-4.0f, spin.frames[0].yOffset);
  const Animation& wave = reread.Animations().Find("Wave");
  ASSERT_EQ(2u, wave.frames.size());
  EXPECT_FLOAT_EQ(-20.0f, wave.frames[1].bones[0].angle);
  EXPECT_EQ(2, wave.frames[1].bones[0].appearance);
  // The element and attribute order of the file.
  std::string text;
  Files::ReadWholeFile(folder + "/animations.xml", text);
  // The writer puts "length" before "name" and closes empty bones with " />"; these exact strings
  // pin that layout.
  EXPECT_NE(std::string::npos, text.find(R"(<Animation length="1" name="Wave">)")) << text;
  EXPECT_NE(std::string::npos, text.find(R"(<Pose xOffset="3" yOffset="-4">)"));
  EXPECT_NE(std::string::npos, text.find(R"(<bone name="Head" angle="10" param="1" />)"));

  // Deleting takes it from the list and the table; "SaveAll" writes what is left.
  Send("DeleteAnim");
  EXPECT_EQ((std::vector<std::string>{"Idle", "Wave"}), animations->items);
  Send("SaveAll");
  Files::ReadWholeFile(folder + "/animations.xml", text);
  EXPECT_EQ(std::string::npos, text.find("Spin"));
}

}  // namespace

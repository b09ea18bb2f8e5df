/*
 * Provides the fairy animation editor widget. Bone sliders, a length slider and an offset pad move
 * her skeleton live, and a list of key poses (editedFrames) is captured from that skeleton or
 * applied to it. All editor state lives in one function-static FaerieEditorState, so it outlives
 * any single widget. The selected frame and animation are queried each time from the "Frames" and
 * "Animations" lists of the "FaerieEditor" layer. Loading copies an animation from the fairy's
 * AnimationTable into editedFrames; saving sets it back and writes the whole table to
 * animations.xml.
 */
#include "faerie/FaerieEditor.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "faerie/AnimatedFaerie.h"
#include "faerie/Skeleton.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/SaveFile.h"
#include "kernel/Xml.h"
#include "platform/Files.h"
#include "render/RenderDevice.h"

namespace {

// These are the bones switched together by the body appearance keys and commands.
const std::vector<std::string> kBodyBones = {"Pelvis", "Body", "Head", "LeftLeg", "LeftLeg2", "RightLeg", "RightLeg2"};
const char kAnimationsFile[] = "animations.xml";
const char kFont[] = "arial";

// The skeleton may be null; every caller checks it before use.
Skeleton* FairySkeleton() { return GetFaerie().GetSkeleton(); }

// The animation table of the program's fairy; none for a fairy without a figure.
AnimationTable* Table() {
  // This is null when the program's fairy is not an AnimatedFaerie, and the animation commands
  // then do nothing.
  auto* fairy = dynamic_cast<AnimatedFaerie*>(&GetFaerie());
  return fairy ? &fairy->Animations() : nullptr;
}

Widget* LayerWidget(const char* layerName, const char* widgetName) {
  return Core::GetGUIManager().FindWidget(layerName, widgetName);
}

void DrawBar(int x, int y, int w, int h) { GetRenderDevice().DrawRect(x, y, w, h); }

}  // namespace

bool BoneSlider::KnobHit(const Point& p) const {
  // The knob is hit within 4 pixels to the right of KnobX() and 5 pixels above or below the
  // slider's line.
  return p.x >= KnobX() && p.x <= KnobX() + 4 && p.y >= y - 5 && p.y <= y + 5;
}

FaerieEditorState& GetFaerieEditorState() {
  static FaerieEditorState state;
  return state;
}

FaerieEditor::FaerieEditor(const std::string& widgetName, const TiXmlElement&) : Widget(widgetName) {
  FaerieEditorState& s = GetFaerieEditorState();
  s.lengthSlider.x = 580;
  s.lengthSlider.y = 460;
  // Sliders are built only the first time. A later editor widget finds them in the shared state
  // and keeps their positions.
  if (s.sliders.empty())
    if (Skeleton* skeleton = FairySkeleton())
      for (const Bone& bone : skeleton->bones) {
        if (!bone.hasSlider) continue;
        BoneSlider slider;
        slider.name = bone.name;
        slider.x = bone.sliderX;
        slider.y = bone.sliderY;
        // Every new slider starts at position 90.
        slider.pos = 90;
        s.sliders.push_back(slider);
      }
  GetFaerie().SetMode(Faerie::kFrozen);
}

Widget* FaerieEditor::Frames() const { return LayerWidget("FaerieEditor", "Frames"); }
Widget* FaerieEditor::Animations() const { return LayerWidget("FaerieEditor", "Animations"); }

int FaerieEditor::SelectedFrame() const {
  Widget* frames = Frames();
  // The list's index is kept only while it is inside editedFrames; otherwise the result is -1, so
  // callers never index past the poses.
  const int index = frames ? frames->QueryState(Message("CurrentIndex")).getIntegerParam() : -1;
  return index >= 0 && index < int(GetFaerieEditorState().editedFrames.size()) ? index : -1;
}

std::string FaerieEditor::SelectedAnimation() const {
  Widget* list = Animations();
  return list ? list->QueryState(Message("CurrentItem")).getData() : "";
}

// ---- Mouse ----

bool FaerieEditor::MouseDown(const Point& p) {
  FaerieEditorState& s = GetFaerieEditorState();
  bool took = false;
  auto press = [&](BoneSlider& slider) {
    if (!slider.KnobHit(p)) return;
    slider.dragging = true;
    slider.pressX = p.x, slider.pressY = p.y;
    slider.dragStartPos = slider.pos;
    took = true;
  };
  // Every slider under the point is pressed, since the loop does not stop at the first hit.
  for (BoneSlider& slider : s.sliders) press(slider);
  press(s.lengthSlider);
  // The pad handle is hit within 3 pixels of its centre, which sits at kPadX + padX and kPadY +
  // padY.
  if (std::abs(p.x - (kPadX + s.padX)) <= 3 && std::abs(p.y - (kPadY + s.padY)) <= 3) {
    s.padDragging = true;
    s.padPressX = p.x, s.padPressY = p.y;
    s.padStartX = s.padX, s.padStartY = s.padY;
    took = true;
  }
  return took;
}

void FaerieEditor::MouseMove(const Point& p) {
  FaerieEditorState& s = GetFaerieEditorState();
  Skeleton* skeleton = FairySkeleton();
  for (BoneSlider& slider : s.sliders) {
    if (!slider.dragging) continue;
    // A drag moves the slider by the horizontal distance from the press. For example, a start of
    // 90 pressed at x 300 and moved to 320 gives 110, clamped to the slider's width. The new angle
    // reaches the skeleton at once.
    slider.pos = std::clamp(slider.dragStartPos + (p.x - slider.pressX), 0, slider.width);
    slider.value = BoneSlider::AngleOf(slider.pos);
    if (skeleton) skeleton->SetBoneAngle(slider.name, slider.value);
  }
  if (s.lengthSlider.dragging) {
    s.lengthSlider.pos = std::clamp(s.lengthSlider.dragStartPos + (p.x - s.lengthSlider.pressX), 0, BoneSlider::kWidth);
    // The fairy's speed becomes the inverse of the chosen length, so one pass of the animation
    // lasts that many seconds.
    GetFaerie().SetSpeed(1.0f / BoneSlider::LengthOf(s.lengthSlider.pos));
  }
  if (s.padDragging) {
    // Both offsets are clamped to ±kPadRange and written straight into the skeleton.
    s.padX = std::clamp(s.padStartX + (p.x - s.padPressX), -kPadRange, kPadRange);
    s.padY = std::clamp(s.padStartY + (p.y - s.padPressY), -kPadRange, kPadRange);
    if (skeleton) {
      skeleton->offsetX = float(s.padX);
      skeleton->offsetY = float(s.padY);
    }
  }
}

void FaerieEditor::MouseUp(const Point&) {
  FaerieEditorState& s = GetFaerieEditorState();
  bool wasDragging = s.padDragging || s.lengthSlider.dragging;
  for (BoneSlider& slider : s.sliders) {
    wasDragging = wasDragging || slider.dragging;
    slider.dragging = false;
  }
  s.lengthSlider.dragging = false;
  s.padDragging = false;
  // Releasing any drag captures the skeleton's pose into the selected frame, if there is one.
  if (wasDragging) StoreIntoSelected();
}

// ---- Commands ----

void FaerieEditor::SetAppearance(const std::vector<std::string>& bones, int appearance) {
  Skeleton* skeleton = FairySkeleton();
  if (!skeleton) return;
  // A bone the skeleton lacks is left out.
  for (const std::string& bone : bones)
    if (skeleton->FindBone(bone)) skeleton->SetBoneAppearance(bone, appearance);
}

void FaerieEditor::KeyPress(int code) {
  Faerie& fairy = GetFaerie();
  switch (code) {
    case 'A': case 'a': return SetAppearance(kBodyBones, 0);
    case 'S': case 's': return SetAppearance(kBodyBones, 1);
    case 'D': case 'd': return SetAppearance(kBodyBones, 2);
    case 'r': return SetAppearance({"LeftArm2"}, 0);
    case 't': return SetAppearance({"LeftArm2"}, 1);
    case 'Q': case 'q': return SetAppearance({"Head"}, 0);
    case 'W': case 'w': return SetAppearance({"Head"}, 1);
    case 'E': case 'e': return SetAppearance({"Head"}, 2);
    case 'F': case 'f': return SetAppearance({"RightArm2"}, 0);
    case 'G': case 'g': return SetAppearance({"RightArm2"}, 1);
    case 'H': case 'h': return SetAppearance({"RightArm2"}, 2);
    case 'Z': case 'z': return fairy.EnableWingSound(!fairy.WingSound());
    case 'X': case 'x': return fairy.SetWand(!fairy.Wand());
    default: return;
  }
}

void FaerieEditor::ResetControls(float offsetX, float offsetY) {
  FaerieEditorState& s = GetFaerieEditorState();
  if (Skeleton* skeleton = FairySkeleton())
    for (BoneSlider& slider : s.sliders)
      if (const Bone* bone = skeleton->FindBone(slider.name)) {
        slider.value = bone->angle;
        // This maps -180 degrees to 0 and 180 degrees to the full width, so 0 degrees lands in the
        // middle.
        slider.pos = int((bone->angle + 180.0f) * float(slider.width) / 360.0f);
      }
  // The pad takes the pose's offsets truncated toward zero.
  s.padX = int(offsetX);
  s.padY = int(offsetY);
}

void FaerieEditor::AddFrame() {
  FaerieEditorState& s = GetFaerieEditorState();
  if (s.editedFrames.empty()) {
    // The first frame captures the skeleton's current pose (or stays empty with no skeleton);
    // later frames copy the last one.
    Pose pose;
    if (Skeleton* skeleton = FairySkeleton()) skeleton->CapturePose(pose);
    s.editedFrames.push_back(pose);
  } else {
    s.editedFrames.push_back(s.editedFrames.back());
  }
  s.modified = true;
  // frameCounter only grows until the next LoadAnimation, so list labels can skip numbers after
  // deletions. Deleting a frame works by index, so the labels do not matter.
  if (Widget* frames = Frames()) frames->AcceptMessage(Message("Add", "frame." + IntToString(s.frameCounter)));
  s.frameCounter += 1;
}

void FaerieEditor::StoreIntoSelected() {
  const int i = SelectedFrame();
  Skeleton* skeleton = FairySkeleton();
  if (i < 0 || !skeleton) return;
  skeleton->CapturePose(GetFaerieEditorState().editedFrames[size_t(i)]);
}

void FaerieEditor::ShowSelected() {
  const int i = SelectedFrame();
  Skeleton* skeleton = FairySkeleton();
  if (i < 0 || !skeleton) return;
  const Pose& pose = GetFaerieEditorState().editedFrames[size_t(i)];
  skeleton->ApplyPose(pose);
  ResetControls(pose.xOffset, pose.yOffset);
}

void FaerieEditor::Play() {
  FaerieEditorState& s = GetFaerieEditorState();
  Skeleton* skeleton = FairySkeleton();
  // Nothing to play: the fairy stays as she is.
  if (s.editedFrames.empty() || !skeleton) return;
  Animation animation;
  // The editor's frames are copied, so playing does not change them.
  animation.frames = s.editedFrames;
  animation.length = BoneSlider::LengthOf(s.lengthSlider.pos);
  Faerie& fairy = GetFaerie();
  fairy.SetSpeed(1.0f / animation.length);
  skeleton->SetAnimation(animation, true);
  fairy.SetMode(Faerie::kPlay);
  fairy.SetLoopsLeft(-1);
}

void FaerieEditor::LoadAnimation() {
  FaerieEditorState& s = GetFaerieEditorState();
  AnimationTable* table = Table();
  const std::string chosen = SelectedAnimation();
  if (!table || chosen.empty()) return;
  s.modified = false;
  s.currentAnimationName = chosen;
  // An unknown name is entered as an empty animation first, so Find does not report it as missing.
  if (!table->Has(chosen)) table->Set(chosen, Animation());
  // This is a copy, so edits stay out of the table until SaveAnimation.
  const Animation animation = table->Find(chosen);
  s.frameCounter = 0;
  s.editedFrames.clear();
  Widget* frames = Frames();
  if (frames) frames->AcceptMessage(Message("Clear"));
  // Only animations of two or more poses are loaded into the frame list; with fewer, the editor is
  // left with no frames.
  if (animation.frames.size() >= 2) {
    if (Skeleton* skeleton = FairySkeleton()) skeleton->SetAnimation(animation, true);
    for (const Pose& pose : animation.frames) {
      s.editedFrames.push_back(pose);
      if (frames) frames->AcceptMessage(Message("Add", "frame." + IntToString(s.frameCounter)));
      s.frameCounter += 1;
    }
    ShowSelected();
  }
  // The length slider takes 4 × length − 1, so a length of 2.5 gives position 9.
  s.lengthSlider.pos = std::clamp(int(4.0f * animation.length - 1.0f), 0, BoneSlider::kWidth);
}

void FaerieEditor::SaveAnimation() {
  FaerieEditorState& s = GetFaerieEditorState();
  AnimationTable* table = Table();
  const std::string chosen = SelectedAnimation();
  if (!table || chosen.empty()) return;
  Animation animation;
  animation.frames = s.editedFrames;
  animation.length = BoneSlider::LengthOf(s.lengthSlider.pos);
  table->Set(chosen, animation);
  s.currentAnimationName = chosen;
  ShowSelected();
  // The whole table is written, and modified is cleared only when that write succeeds.
  if (WriteAnimations(*table, kAnimationsFile)) s.modified = false;
}

void FaerieEditor::DeleteAnimation() {
  AnimationTable* table = Table();
  const std::string chosen = SelectedAnimation();
  if (!table || chosen.empty()) return;
  if (Widget* list = Animations()) list->AcceptMessage(Message("Delete", chosen));
  // Only the list and the table change; the file keeps the animation until the next save.
  table->Remove(chosen);
  ShowSelected();
}

void FaerieEditor::SaveAll() {
  if (AnimationTable* table = Table()) WriteAnimations(*table, kAnimationsFile);
}

void FaerieEditor::AcceptMessage(const Message& message) {
  FaerieEditorState& s = GetFaerieEditorState();
  const std::string& what = message.getName();
  Faerie& fairy = GetFaerie();
  if (what == "KeyPress") return KeyPress(StringToInt(message.getData()));
  if (what == "HeadRight") return SetAppearance({"Head"}, 0);
  if (what == "HeadCenter") return SetAppearance({"Head"}, 1);
  if (what == "HeadLeft") return SetAppearance({"Head"}, 2);
  if (what == "BodyRight") return SetAppearance(kBodyBones, 0);
  if (what == "BodyCenter") return SetAppearance(kBodyBones, 1);
  if (what == "BodyLeft") return SetAppearance(kBodyBones, 2);
  if (what == "Arm1") return SetAppearance({"LeftArm2"}, 0);
  if (what == "Arm2") return SetAppearance({"LeftArm2"}, 1);
  if (what == "RightArm1") return SetAppearance({"RightArm2"}, 0);
  if (what == "RightArm2") return SetAppearance({"RightArm2"}, 1);
  if (what == "RightArm3") return SetAppearance({"RightArm2"}, 2);
  if (what == "Wing") return fairy.EnableWingSound(!fairy.WingSound());
  if (what == "Wand") return fairy.SetWand(!fairy.Wand());
  if (what == "LoadAnimations") {
    if (Widget* list = Animations())
      if (AnimationTable* table = Table())
        for (const auto& entry : table->All()) list->AcceptMessage(Message("Add", entry.first));
    return;
  }
  if (what == "SaveAll") return SaveAll();
  if (what == "Add") return AddFrame();
  if (what == "Play") return Play();
  if (what == "Set") {
    s.modified = true;
    return StoreIntoSelected();
  }
  if (what == "SetFrame") return ShowSelected();
  if (what == "Stop") {
    fairy.SetMode(Faerie::kFrozen);
    return ShowSelected();
  }
  if (what == "Delete") {
    const int i = SelectedFrame();
    if (i < 0) return;
    // This erases the frame at the list's index and then removes the list item at the same index,
    // so the two stay in step.
    s.editedFrames.erase(s.editedFrames.begin() + i);
    if (Widget* frames = Frames()) frames->AcceptMessage(Message("DeleteFromIndex", i));
    return;
  }
  if (what == "Copy") {
    if (Skeleton* skeleton = FairySkeleton()) skeleton->CapturePose(s.clipboard);
    s.clipboardFull = true;
    return;
  }
  if (what == "Paste") {
    s.modified = true;
    Skeleton* skeleton = FairySkeleton();
    if (!s.clipboardFull || !skeleton) return;
    skeleton->ApplyPose(s.clipboard);
    const int i = SelectedFrame();
    if (i >= 0) {
      // A paste changes the selected frame only when there is one, but the skeleton takes the
      // clipboard pose either way.
      s.editedFrames[size_t(i)] = s.clipboard;
      ResetControls(s.clipboard.xOffset, s.clipboard.yOffset);
    }
    return;
  }
  // Every command from here on edits: the fairy stands still.
  static const char* const kAnimationCommands[] = {"AddAnimation", "LoadAnimation", "SaveAnimation", "DeleteAnim"};
  // Names outside this list are ignored without freezing the fairy.
  if (std::find(std::begin(kAnimationCommands), std::end(kAnimationCommands), what) == std::end(kAnimationCommands))
    return;
  fairy.SetMode(Faerie::kFrozen);
  if (what == "AddAnimation") {
    Widget* nameBox = LayerWidget("AnimName", "Name");
    const std::string typed = nameBox ? nameBox->QueryState(Message("Text")).getData() : "";
    // The typed name only joins the list. The table gets it on LoadAnimation (as an empty
    // animation) or on SaveAnimation.
    if (!typed.empty())
      if (Widget* list = Animations()) list->AcceptMessage(Message("Add", typed));
  } else if (what == "LoadAnimation") {
    LoadAnimation();
  } else if (what == "SaveAnimation") {
    SaveAnimation();
  } else if (what == "DeleteAnim") {
    DeleteAnimation();
  }
}

// ---- The file ----

bool FaerieEditor::WriteAnimations(const AnimationTable& table, const std::string& file) {
  TiXmlDocument document;
  document.InsertEndChild(TiXmlDeclaration("1.0", "windows-1251", ""));
  TiXmlElement* root = document.InsertEndChild(TiXmlElement("Animations"))->ToElement();
  // All() builds any unbuilt packed animations and returns them in name order, so the file lists
  // animations by name, not in their earlier file order.
  for (const auto& entry : table.All()) {
    TiXmlElement animation("Animation");
    // Attributes are written in this order: length, then xOffset, yOffset, and each bone's name,
    // angle and param. Animation::Read and ReadPlain take these names back.
    animation.SetAttribute("length", FloatToString(entry.second.length));
    for (const Pose& pose : entry.second.frames) {
      TiXmlElement p("Pose");
      p.SetAttribute("xOffset", FloatToString(pose.xOffset));
      p.SetAttribute("yOffset", FloatToString(pose.yOffset));
      for (const BonePose& bone : pose.bones) {
        TiXmlElement b("bone");
        b.SetAttribute("name", bone.bone);
        b.SetAttribute("angle", FloatToString(bone.angle));
        b.SetAttribute("param", bone.appearance);
        p.InsertEndChild(b);
      }
      animation.InsertEndChild(p);
    }
    animation.SetAttribute("name", entry.first);
    root->InsertEndChild(animation);
  }
  TiXmlPrinter printer;
  printer.SetIndent("  ");
  document.Accept(&printer);
  // A failed write is reported with the path and its link text, and the function returns false.
  const Files::WriteResult saved = SaveFile(file, printer.Str());
  if (saved) return true;
  ShowError("Cannot write " + file + saved.ThroughLinkText());
  return false;
}

// ---- Drawing ----

void FaerieEditor::Draw() {
  FaerieEditorState& s = GetFaerieEditorState();
  RenderDevice& device = GetRenderDevice();
  Faerie& fairy = GetFaerie();
  auto drawSlider = [&](const BoneSlider& slider, const std::string& label, const std::string& value) {
    device.EnableTexture(false);
    device.SetColor(Color(255, 255, 255, 255));
    DrawBar(slider.x, slider.y - 1, BoneSlider::kWidth, 2);
    device.SetColor(Color(255, 0, 0, 255));
    DrawBar(slider.KnobX(), slider.KnobY(), 4, 10);
    device.EnableTexture(true);
    device.SetColor(Color(255, 255, 255, 255));
    device.BindFont(kFont);
    device.DrawString(slider.x, slider.y + 2, label, 1.0f, 0, false);
    if (!value.empty()) device.DrawString(slider.x + 184, slider.y - 4, value, 1.0f, 0, false);
  };
  for (BoneSlider& slider : s.sliders) {
    // Each slider's value is recomputed from its position on every draw, so the label always shows
    // the knob's angle.
    slider.value = BoneSlider::AngleOf(slider.pos);
    drawSlider(slider, slider.name, FloatToString(slider.value));
  }
  // The fairy is placed at 400, 300 every frame, so she stays in the middle of the editor.
  fairy.SetPosition(400.0f, 300.0f);
  drawSlider(s.lengthSlider, "Animation length: " + FloatToString(BoneSlider::LengthOf(s.lengthSlider.pos)) + " sec", "");
  device.EnableTexture(false);
  device.SetColor(Color(255, 255, 255, 255));
  // These four bars outline a square of side 2 × kPadRange around the pad's centre. The white mark
  // shows the centre, and the red one shows the current offset.
  DrawBar(kPadX - kPadRange, kPadY - kPadRange, 2 * kPadRange, 2);
  DrawBar(kPadX - kPadRange, kPadY + kPadRange - 2, 2 * kPadRange, 2);
  DrawBar(kPadX - kPadRange, kPadY - kPadRange, 2, 2 * kPadRange);
  DrawBar(kPadX + kPadRange - 2, kPadY - kPadRange, 2, 2 * kPadRange);
  DrawBar(kPadX - 3, kPadY - 3, 6, 6);
  device.SetColor(Color(255, 0, 0, 255));
  DrawBar(kPadX + s.padX - 3, kPadY + s.padY - 3, 6, 6);
  device.EnableTexture(true);
  device.SetWhite();
  fairy.Show(false, false);
  fairy.Draw();
  device.BindFont(kFont);
  device.SetColor(Color(255, 255, 255, 255));
  device.DrawString(20, 260, "Animation:", 1.0f, 0, false);
  // The animation's name turns reddish while it has unsaved changes.
  device.SetColor(s.modified ? Color(255, 100, 100, 255) : Color(255, 255, 255, 255));
  device.DrawString(80, 260, s.currentAnimationName, 1.0f, 0, false);
  device.SetWhite();
}

#pragma once
#include <string>
#include <vector>

#include "faerie/Animation.h"
#include "gui/Widget.h"

class AnimationTable;
class Skeleton;
class TiXmlElement;

// A slider of the animation editor: a 180-px track whose knob stands for a bone's angle
// (-180 at the left end, +180 at the right) or, unnamed, for the animation's length.
struct BoneSlider {
  static constexpr int kWidth = 180;
  std::string name;
  float value = 0.0f;
  int pressX = 0, pressY = 0;
  int x = 0, y = 0;
  int pos = 90;
  int dragStartPos = 0;
  bool dragging = false;
  int width = kWidth;

  int KnobX() const { return x + pos - 2; }
  int KnobY() const { return y - 5; }
  bool KnobHit(const Point& p) const;
  static float AngleOf(int pos) { return float(pos) / float(kWidth) * 360.0f - 180.0f; }
  static float LengthOf(int pos) { return float(pos + 1) * 0.25f; }
};

// What the animation editor keeps for the whole program: the frames being edited, the
// clipboard, the sliders and the offset pad.
struct FaerieEditorState {
  std::vector<Pose> editedFrames;
  int frameCounter = 0;
  std::string currentAnimationName = "UNNAMED!";
  bool modified = false;
  Pose clipboard;
  bool clipboardFull = false;
  std::vector<BoneSlider> sliders;
  BoneSlider lengthSlider;
  int padX = 0, padY = 0;
  int padPressX = 0, padPressY = 0, padStartX = 0, padStartY = 0;
  bool padDragging = false;
};
FaerieEditorState& GetFaerieEditorState();

// The fairy animation editor: the fairy frozen mid-screen, posed bone by bone with sliders,
// moved with the offset pad, her poses collected as the frames of an animation, played, and
// the animation table written to "animations.xml". It talks to the list boxes "Frames" and
// "Animations" of the layer "FaerieEditor" and the edit box "Name" of the layer "AnimName".
class FaerieEditor : public Widget {
 public:
  static constexpr int kPadX = 100, kPadY = 520, kPadRange = 70;

  FaerieEditor(const std::string& name, const TiXmlElement& element);

  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  // The whole table in the file's form: "Animations", each "Animation" with "length", its
  // "Pose" children and "name". False (reported) when it cannot be written; the old file
  // stays.
  static bool WriteAnimations(const AnimationTable& table, const std::string& file);

 private:
  void KeyPress(int code);
  void SetAppearance(const std::vector<std::string>& bones, int appearance);
  void AddFrame();
  void StoreIntoSelected();
  void ShowSelected();
  void Play();
  void LoadAnimation();
  void SaveAnimation();
  void DeleteAnimation();
  void SaveAll();
  // Sliders from the bones, the pad from an offset.
  void ResetControls(float offsetX, float offsetY);
  int SelectedFrame() const;
  std::string SelectedAnimation() const;
  Widget* Frames() const;
  Widget* Animations() const;
};

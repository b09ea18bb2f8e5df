#pragma once
#include <deque>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "gui/DialogElement.h"
#include "gui/DialogFrame.h"
#include "gui/Widget.h"

class FormattedText;
class Layer;
class TextureButtonElement;

// The fairy's speech bubble: a framed text with a tail towards her head and a row of
// buttons. It lives as the widget "Hint" of the layer "Hint". "Show" opens a hint of the
// store's hint table (hints arriving while one is up wait in a queue), "Hide" closes it;
// when the last bubble has closed the parked pending messages are delivered and "PopLayer"
// is posted so that the layer's script can remove the layer. "Show" places the bubble by the
// fairy's head, or at its "Position" (a Point) when the message gives one; "Shift" moves it.
// Its own buttons take a press before the menu button a screen may hand it, and Enter
// presses its "Ok" (or "Continue").
class HintWidget : public Widget {
 public:
  enum State { kSteady = 0, kOpening = 1, kClosing = 2 };

  HintWidget(const std::string& name, const TiXmlElement& element);
  explicit HintWidget(const std::string& name);
  ~HintWidget() override;

  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Draw() override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  void SetButtonSet(bool okOnlySet, bool onlyShowSet, bool yesNoSet);
  // Where the open bubble lies on the screen as it is placed now.
  IntRect BubbleRect() const { return BubbleRectAt(x, y, frame.getOrientation()); }

  float time = 0.0f;
  bool boxShown = false;
  bool yesNo = false;
  bool okOnly = true;
  bool onlyShow = false;
  float showTime = 0.0f;
  TextureButtonElement* dontShowAgainButton = nullptr;
  TextureButtonElement* continueButton = nullptr;
  TextureButtonElement* okButton = nullptr;
  TextureButtonElement* yesButton = nullptr;
  TextureButtonElement* noButton = nullptr;
  TextureButtonElement* yesNoPairs[4] = {nullptr, nullptr, nullptr, nullptr};
  int yesNoSet = 0;
  std::deque<std::string> hintQueue;
  int state = kSteady;
  float stateTimer = 0.0f;
  FormattedText* text = nullptr;
  DialogElementList elementList;
  bool arrowShown = false;
  Point arrowPosition{100, 100};
  float arrowAngle = 0.0f;
  DialogFrame frame;
  std::string destLayer, destWidget, endMessage;
  bool endMessagePending = false;
  bool leftToRight = false;
  Widget* menuButton = nullptr;  // not owned
  float freezeTime = -1.0f;
  bool paused = false;

 private:
  // fromQueue: a hint that waited for the previous bubble; an end message set before it
  // stays pending until this one closes too.
  void Show(const Message& message, bool fromQueue = false);
  void Hide();
  void Reset();
  void SetYesNoButtonSet(int set);
  void SetButtonVisible(const char* elementName, bool on);
  void SetButtonVisible(TextureButtonElement* button, bool on);
  void PlaceButtons();
  // Enter answers a bubble that only tells something as a click on its "Ok" (or "Continue")
  // would; a question waits for its answer.
  void PressWithEnter();
  static constexpr int kEnterKey = 13;
  bool OwnButtonUnderPointer() const;
  // The screen rectangle the open bubble covers with its tail at (px, py) on that side.
  // Drawn with its tail at px, the box spans px - 15 to px + width + 177 on the right side
  // and px - width - 177 to px + 15 on the left; from py - 74 up to py + height + 54, where
  // height counts the room for the buttons (the frame's pieces, DialogFrame::Draw).
  IntRect BubbleRectAt(int px, int py, bool toRight) const;
  // How far the bubble placed at px on that side would reach past the screen's left and
  // right edges.
  int OverflowAt(int px, bool toRight) const;
  static constexpr int kBoxTailSide = 15, kBoxFarSide = 177, kBoxBelowTail = 74, kBoxAboveText = 54;
  static constexpr int kScreenWidth = 800, kScreenHeight = 600;
  static constexpr int kPushInsideAtMost = 80;
  void ShowNextQueuedOrFinish();
  static Layer* PrevLayer();

  std::shared_ptr<FormattedText> textHolder_;  // keeps the shown hint's text alive
};

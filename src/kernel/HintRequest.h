#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kernel/Handle.h"
#include "kernel/Message.h"
#include "kernel/Spline.h"

class Widget;

// A particle effect started during a fairy step, time seconds into it.
struct HintEffect {
  std::string name;
  float time = 0.0f;
  bool started = false;
};

// One step of the fairy's job queue: a move step (a flight along xKeys/yKeys lasting time)
// or a play step (an animation and its loop count), with an optional message delivered
// during the step and an optional hint shown in the hint box. A plain value.
struct HintRequest {
  enum Type { kMove = 0, kPlay = 1 };

  int type = kMove;
  SplinePath<float> xKeys;
  SplinePath<float> yKeys;
  std::vector<HintEffect> effects;
  std::vector<HintEffect> handEffects;
  std::string animation;
  bool looped = true;
  float time = 1.0f;
  int loops = 0;  // -1 plays without end

  Message endMessage;
  float endMessageAt = 0.0f;      // fraction of the step
  bool endMessageDone = true;     // nothing to deliver
  Handle<Widget> endMessageTarget;  // none: through the message manager

  float hintAt = 0.0f;  // fraction of the step
  bool hintDone = true;  // no hint
  std::string hintText;  // key of the hint's text
  bool hintHold = false;
  bool hintLeftToRight = false;
  bool hintShift = false;
  int hintShiftX = 0;
  int hintShiftY = 0;
  float hintFreezeTime = 0.0f;
  Handle<Widget> hintTarget;  // none: no message
  Message hintMessage;

  // Appends (x, gradient 0) to xKeys and (y, gradient 0) to yKeys.
  void AddPoint(float x, float y);
  // at is the fraction of the step (1: its end). Targets are handles (HandleOf(widget)):
  // a widget destroyed before the step delivers gets nothing.
  void SetEndMessage(const Message& message, float at, Handle<Widget> target);
  void SetHint(float at, const std::string& textKey, bool leftToRight, Handle<Widget> target,
               const Message& message);
  void SetHintShift(int x, int y);
  // The animation of a play step and its loop count (the kind is left as it is).
  void SetPlay(const std::string& animationName, int loopCount);
  void SetHintFreezeTime(float seconds);

  // The game-info store looks up its hint-message record of a text key as soon as a hint
  // is set; it installs that lookup here.
  using HintLookup = std::function<void(const std::string& textKey)>;
  static void SetHintLookup(HintLookup lookup);
};

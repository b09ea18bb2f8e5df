/*
 * Setters that fill a fairy step's message, hint and animation fields, plus a process-wide hook
 * that runs whenever a hint text is set.
 */
#include "kernel/HintRequest.h"

#include <utility>

namespace {
HintRequest::HintLookup& Lookup() {
  static HintRequest::HintLookup lookup;
  return lookup;
}
}  // namespace

void HintRequest::AddPoint(float x, float y) {
  xKeys.addKey(x, 0.0f);
  yKeys.addKey(y, 0.0f);
}

void HintRequest::SetEndMessage(const Message& message, float at, Handle<Widget> target) {
  endMessage = message;
  endMessageAt = at;
  // Clearing the done flag is what arms delivery; a default request has it set, meaning nothing to
  // deliver.
  endMessageDone = false;
  endMessageTarget = target;
}

void HintRequest::SetHint(float at, const std::string& textKey, bool leftToRight,
                          Handle<Widget> target, const Message& message) {
  hintAt = at;
  hintText = textKey;
  hintLeftToRight = leftToRight;
  hintTarget = target;
  hintMessage = message;
  hintDone = false;
  hintShift = false;
  // Every SetHint resets the freeze time to 0.75, so SetHintFreezeTime must be called after it.
  hintFreezeTime = 0.75f;
  // With no hook installed, this is skipped.
  if (Lookup()) Lookup()(textKey);
}

void HintRequest::SetHintShift(int x, int y) {
  hintShift = true;
  hintShiftX = x;
  hintShiftY = y;
}

void HintRequest::SetPlay(const std::string& animationName, int loopCount) {
  animation = animationName;
  loops = loopCount;
}

void HintRequest::SetHintFreezeTime(float seconds) { hintFreezeTime = seconds; }

void HintRequest::SetHintLookup(HintLookup lookup) { Lookup() = std::move(lookup); }

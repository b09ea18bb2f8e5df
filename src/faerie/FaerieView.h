#pragma once
#include <string>

#include "gui/Widget.h"

class TiXmlElement;

// A widget that draws the fairy over its layer and passes a screen's (or a script's)
// requests on to her: the slider fades' "ShowFaerie" and "HideFaerie" switch its drawing;
// "Show", "Hide" (data "now": at once, "quiet": without effect), "Wand" and "Wings"
// (integer 0 or 1), "Clear", "Next", "Preset" (data: preset name), "Play" (data: animation,
// integer: loops), "Move" (variables "x", "y", "time"), "PointAt" (data: a pointing preset,
// variables "x", "y": she is placed so that the preset's first pose has her wand tip there),
// "Hint" (data: hint id, variable "LeftToRight"; she waits with "Idle" until the box
// closes) and "End" (data: a message the layer's script gets when her last step ends).
// Layer-file type "FaerieView"; attribute "draw" (default true) starts it drawing.
class FaerieView : public Widget {
 public:
  FaerieView(const std::string& name, const TiXmlElement& element);
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  bool drawing = true;
};

// Enters "FaerieView" into the widget factory (once).
void RegisterFaerieView();

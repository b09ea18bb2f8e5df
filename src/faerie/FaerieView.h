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
// closes), "End" (data: a message the layer's script gets when her last step ends), and
// "Head", "Body" (integer: the look 0 to 2 that bone keeps whatever she plays, as the field
// turns her head; -1 lets the animations decide again).
// Layer-file type "FaerieView"; attribute "draw" (default true) starts it drawing.
class FaerieView : public Widget {
 public:
  FaerieView(const std::string& name, const TiXmlElement& element);
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  bool drawing = true;
  int headLook = -1;
  int bodyLook = -1;
};

// Enters "FaerieView" into the widget factory (once).
void RegisterFaerieView();

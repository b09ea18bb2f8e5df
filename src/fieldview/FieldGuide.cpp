// The guide's own operations.
#include "fieldview/FieldGuide.h"

// Picks left or right at x 400, adding Down below y 80 or Up above y 450. For example, (500, 30)
// gives "HintRightDown_js".
std::string FieldGuide::GetHintArrowName(float x, float y) {
  const int xi = static_cast<int>(x), yi = static_cast<int>(y);
  std::string name = xi < 400 ? "HintLeft" : "HintRight";
  if (yi < 80) name += "Down";
  else if (yi > 450) name += "Up";
  return name + "_js";
}

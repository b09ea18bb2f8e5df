#pragma once
#include <string>

#include "gui/Widget.h"

class TiXmlElement;

// A rectangle filled with the widget colour; it never takes the mouse, so clicks reach the
// widgets below. Its "rectangle" is taken as it stands (y up).
class SolidRect : public Widget {
 public:
  SolidRect(const std::string& name, const TiXmlElement& element);
  void Draw() override;
};

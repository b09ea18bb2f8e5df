#pragma once
#include <string>

#include "kernel/Color.h"

// One of the sixteen looks of the field ("FieldStyles.xml"): a name and six texture names
// with a colour each. Styles 0..3 belong to Water, 4..7 Air, 8..11 Ground, 12..15 Fire.
struct FieldStyle {
  FieldStyle() = default;  // empty names, every colour byte 255

  std::string name;  // the receiver creature, e.g. "WaterDragon"
  std::string strata;
  std::string transh;
  std::string bgTop;
  std::string bgMiddle;
  std::string bgBottom;
  std::string bgEmpty;
  Color strataColour;
  Color transhColour;
  Color bgTopColour;
  Color bgMiddleColour;
  Color bgBottomColour;
  Color bgEmptyColour;
};

// The element of a style number: 0 Water, 1 Air, 2 Ground, 3 Fire.
inline int StyleElement(int styleIndex) { return styleIndex / 4; }

// The deep-water styles ("WaterDragon", "WaterUndine") move their backdrop at half the view's
// speed, with fish in it; every other style (and none) moves it with the view.
inline float BackdropParallax(const FieldStyle* style) {
  return style && (style->name == "WaterDragon" || style->name == "WaterUndine") ? 0.5f : 1.0f;
}

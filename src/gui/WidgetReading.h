#pragma once
#include <tinyxml.h>

#include "gui/Widget.h"
#include "kernel/Xml.h"

// A layer-file "position" child ("x", "y", 0 when absent; y counted from the top of the
// screen) placed on the widget. Without the child nothing changes.
inline void ReadPositionChild(Widget& widget, const TiXmlElement& element) {
  const TiXmlElement* position = element.FirstChildElement("position");
  if (!position) return;
  const Point p = ReadPoint(position);
  widget.SetPositionFromTop(p.x, p.y);
}

// The text of an element's first child node when that is text, else empty.
inline std::string ElementText(const TiXmlElement& element) {
  const char* text = element.GetText();
  return text ? std::string(text) : std::string();
}

#pragma once
#include <string>

#include "gui/Widget.h"

class FormattedText;
class TiXmlElement;

// A line of text in a font (left-aligned, right-aligned ending at x, or centred on x), or a
// formatted text of the text resources. "SetString" shows a plain text ("#id" looks it up),
// "SetText" a formatted text by id. Never takes a press.
class Text : public Widget {
 public:
  Text(const std::string& name, const TiXmlElement& element);

  bool MouseDown(const Point& /*p*/) override { return false; }
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  float scale = 1.0f;
  std::string font = "ButtonActive";
  int align = 0;
  bool formatted = false;
  FormattedText* formattedText = nullptr;  // the GUI manager's
};

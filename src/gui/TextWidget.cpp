/*
 * Builds a text widget from a layer element and draws either a plain string in a font or a
 * formatted text. The "text" child picks the mode: "#id" looks up a plain text, "@id" a formatted
 * text, and anything else is shown as written. Messages switch modes later. Draw uses the
 * formatted text only while formatted is set and the pointer is non-null.
 */
#include "gui/TextWidget.h"

#include "gui/GUIManager.h"
#include "gui/WidgetReading.h"
#include "render/RenderDevice.h"

Text::Text(const std::string& widgetName, const TiXmlElement& element) : Widget(widgetName) {
  ReadBoolAttribute(&element, "freeze", freeze);
  for (const TiXmlElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string tag = child->ValueStr();
    if (tag == "position") {
      const Point p = ReadPoint(child);
      SetPositionFromTop(p.x, p.y);
    } else if (tag == "text") {
      const std::string value = ElementText(*child);
      if (!value.empty() && value[0] == '#') {
        text = GetText(value.substr(1));
      } else if (!value.empty() && value[0] == '@') {
        formattedText = FindFormattedText(value.substr(1));
        // An unknown formatted id leaves formatted false, so the plain text is drawn.
        formatted = formattedText != nullptr;
      } else {
        text = value;
      }
    } else if (tag == "font") {
      ReadFloatAttribute(child, "scale", scale);
      ReadStringAttribute(child, "name", font);
    } else if (tag == "align") {
      const std::string value = ElementText(*child);
      // An unrecognised alignment keeps the previous value, which starts at 0.
      if (value == "Center") align = 2;
      else if (value == "Right") align = 1;
      else if (value == "Left") align = 0;
    }
  }
}

void Text::AcceptMessage(const Message& message) {
  if (message.is("SetString")) {
    formatted = false;
    SetText(message.getData());
  } else if (message.is("SetText")) {
    formattedText = FindFormattedText(message.getData());
    formatted = formattedText != nullptr;
  }
}

void Text::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.SetColor(color);
  if (formatted && formattedText) {
    formattedText->SetColor(color);
    device.DrawFormattedText(Point(x, y), *formattedText);
  } else {
    device.BindFont(font);
    device.DrawString(x, y, text, scale, align, false);
  }
  device.SetWhite();
}

/*
 * Reads the box from its layer entry, toggles it and posts the change on a press inside its
 * rectangle, draws the off picture with the on picture laid over it when set, and answers script
 * commands and the state query.
 */
#include "gui/CheckBox.h"

#include <tinyxml.h>

#include "gui/WidgetReading.h"
#include "kernel/CustomCursor.h"
#include "kernel/MessageManager.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

CheckBox::CheckBox(const std::string& widgetName, const TiXmlElement& element)
    : Widget(widgetName) {
  ReadBoolAttribute(&element, "startupState", state);
  for (const TiXmlElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string tag = child->ValueStr();
    if (tag == "position") {
      const Point p = ReadPoint(child);
      SetPositionFromTop(p.x, p.y);
    } else if (tag == "font") {
      ReadFloatAttribute(child, "scale", fontScale);
      ReadStringAttribute(child, "name", font);
    } else if (tag == "text") {
      SetText(ElementText(*child));
    } else if (tag == "textPosition") {
      if (const TiXmlElement* at = child->FirstChildElement()) {
        ReadIntAttribute(at, "x", textX);
        ReadIntAttribute(at, "y", textY);
      }
    } else if (tag == "state") {
      if (const char* on = child->Attribute("on")) {
        onHolder_ = GetGuiTexture(on, true);
        onTexture = onHolder_.texture;
      }
      if (const char* off = child->Attribute("off")) {
        offHolder_ = GetGuiTexture(off, true);
        offTexture = offHolder_.texture;
        // The rectangle takes the off picture's image size, not its padded size, at the position
        // read so far.
        if (offTexture) SetRect(IntRect(x, y, offTexture->imageWidth, offTexture->imageHeight));
      }
    }
  }
  freeze = true;
  hitInset = kFirstHoverInset;
}

bool CheckBox::MouseDown(const Point& p) {
  hitInset = kClickInset;
  // The test shrinks hitRect by the inset on every side and includes the edges: with x = 10 and
  // width 100 it accepts 12 through 108. The 64-bit sums keep large coordinates from overflowing.
  const int64_t m = kClickInset;
  const bool inside = hitRect.x + m <= p.x && p.x <= int64_t(hitRect.x) + hitRect.width - m &&
                      hitRect.y + m <= p.y && p.y <= int64_t(hitRect.y) + hitRect.height - m;
  if (!inside) return false;
  if (CustomCursor* cursor = GetGuiCursor()) cursor->SetPressed();
  // A press arriving while pressed is already set does not toggle again.
  if (!pressed) {
    state = !state;
    Core::GetMessageManager().putMessage(Message(name, "Change"));
  }
  pressed = true;
  return true;
}

void CheckBox::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.SetColor(color);
  if (offTexture) {
    offTexture->Bind();
    offTexture->DrawAt(Point(x, y));
  }
  if (state && onTexture) {
    onTexture->Bind();
    onTexture->DrawAt(Point(x, y));
  }
  device.BindFont(font);
  // The caption is offset from the box's corner by textX and textY, by default 50 pixels to the
  // right.
  device.DrawString(x + textX, y + textY, text, fontScale, 0, false);
  device.SetWhite();
}

void CheckBox::AcceptMessage(const Message& message) {
  if (message.is("SetState")) {
    // A data text that is not a number leaves the box as it is.
    int value = 0;
    // Any value above zero sets the box, and zero or a negative value clears it; neither this nor
    // Switch posts Change.
    if (TryStringToInt(message.getData(), value)) state = value > 0;
  } else if (message.is("Switch")) {
    state = !state;
  }
}

Message CheckBox::QueryState(const Message& message) {
  // Any other query answers an empty message.
  if (message.is("GetState")) return Message(name, state ? "1" : "0");
  return Message();
}

/*
 * A single-line text field configured from XML. AcceptMessage edits value from key codes,
 * QueryState reports it, and Update advances the timer that Draw uses to pulse a cursor after the
 * text.
 */
#include "gui/EditBox.h"

#include <tinyxml.h>

#include <cmath>

#include "gui/WidgetReading.h"
#include "kernel/MessageManager.h"
#include "kernel/Xml.h"
#include "render/RenderDevice.h"

namespace {
// Accepts ASCII letters, digits and the blank only; control codes such as 8 and 13 fail the test,
// so they are never appended.
bool Typeable(int code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
         (code >= '0' && code <= '9') || code == ' ';
}
}  // namespace

EditBox::EditBox(const std::string& widgetName, const TiXmlElement& element) : Widget(widgetName) {
  freeze = true;
  ReadIntAttribute(&element, "limit", limit);
  ReadPositionChild(*this, element);
  if (const TiXmlElement* fontElement = element.FirstChildElement("font"))
    ReadStringAttribute(fontElement, "name", font);
}

void EditBox::AcceptMessage(const Message& message) {
  if (message.is("Clear")) {
    value.clear();
    return;
  }
  if (!message.is("KeyPress")) return;
  const int code = StringToInt(message.getData());
  // Every key restarts the cursor pulse, starting from transparent.
  blinkTime = 0.0f;
  // Backspace (8) on empty text does nothing.
  if (code == 8 && !value.empty()) value.pop_back();
  if (code == 13) Core::GetMessageManager().putMessage(Message("Ok", "press"));
  // The test is size < limit, so with limit 20 the twentieth character is the last one accepted.
  if (int(value.size()) < limit && Typeable(code)) value.push_back(char(code));
}

Message EditBox::QueryState(const Message& message) {
  if (message.is("Text")) return Message(name, value);
  return Message();
}

void EditBox::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.SetColor(color);
  device.BindFont(font);
  device.DrawString(x, y, value, 1.0f, 0, false);
  // Alpha follows |sin 4t|, which pulses once every pi/4 s (about 0.79 s).
  const float t = std::fabs(std::sin(4.0f * blinkTime));
  device.SetColor(Color(255, 255, 255, LerpColorByte(0, 255, t)));
  device.DrawString(x + device.GetFontTextWidth(value, font), y, "|", 1.0f, 0, false);
  device.SetWhite();
}

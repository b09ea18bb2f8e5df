#pragma once
#include <string>

#include "gui/Widget.h"

class TiXmlElement;

// A one-line text input fed by the "KeyPress" messages every widget receives: letters A-Z
// and a-z, digits and the blank are appended up to the limit, Backspace removes the last
// character and Enter posts ("Ok", "press") like a button named "Ok". A cursor blinks after
// the text.
class EditBox : public Widget {
 public:
  EditBox(const std::string& name, const TiXmlElement& element);

  void Draw() override;
  void Update(float dt) override { blinkTime += dt; }
  void AcceptMessage(const Message& message) override;
  // "Text" answers (name, value); anything else an empty message.
  Message QueryState(const Message& message) override;

  std::string value;
  std::string font = "text";
  int limit = 20;
  float blinkTime = 0.0f;
};

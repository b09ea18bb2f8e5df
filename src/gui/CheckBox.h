#pragma once
#include <string>

#include "gui/GuiTextures.h"
#include "render/Texture.h"
#include "gui/Widget.h"

class TiXmlElement;

// An on/off box with a caption beside it. A click toggles it and posts (name, "Change");
// scripts set it with "SetState" or "Switch" and read it with the query "GetState".
// Until the first click its hover area lies 16 pixels inside its edges, then 2.
class CheckBox : public Widget {
 public:
  static constexpr int kFirstHoverInset = 16;
  static constexpr int kClickInset = 2;

  CheckBox(const std::string& name, const TiXmlElement& element);

  bool MouseDown(const Point& p) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;
  Message QueryState(const Message& message) override;

  std::string font = "text";
  float fontScale = 1.0f;
  int textX = 50, textY = 0;
  Texture2D* offTexture = nullptr;
  Texture2D* onTexture = nullptr;
  bool state = false;

 private:
  GuiTexture offHolder_, onHolder_;
};

#pragma once
#include <string>

#include "gui/Widget.h"
#include "gui/GuiTextures.h"

class TiXmlElement;

// A developer's aid for placing sprites: the sprite under a full-screen overlay, its integer
// position printed in the corner; key scripts move it and change the step by messages.
class Locator : public Widget {
 public:
  Locator(const std::string& name, const TiXmlElement& element);
  ~Locator() override;

  void MouseDoubleClick(const Point& /*p*/) override {}
  void Update(float /*dt*/) override {}
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  // The printed position: truncated toward zero.
  std::string PositionText() const;

  float step = 1.0f;
  float spriteX = 0.0f, spriteY = 0.0f;
  // Read from the element for whoever places the sprite; nothing draws with them.
  int spriteWidth = 0, spriteHeight = 0;
  float uStart = 0.0f, uEnd = 0.0f, vStart = 0.0f, vEnd = 0.0f;

 private:
  GuiTexture sprite_;
  Texture2D* overlay_ = nullptr;  // "#cardsBG", the resource manager's
  bool reportedNoSprite_ = false;
};

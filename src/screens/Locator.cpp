/*
 * Positions a sprite by messages and shows where it stands. Its size and texture coordinates come
 * from XML attributes, with 0 for a missing one. Move messages shift it by step (y grows upward),
 * and the scale messages change step by 1.5× or 0.5×, so one of each leaves 0.75 of it. Draw shows
 * the sprite, a full-window overlay and the position text at the origin.
 */
#include "screens/Locator.h"

#include <tinyxml.h>

#include <cstdlib>

#include "gui/GuiTextures.h"
#include "kernel/ErrorReport.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// A missing or non-numeric attribute yields 0.
int IntAttribute(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? std::atoi(value) : 0;
}

float FloatAttribute(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? float(std::atof(value)) : 0.0f;
}

}  // namespace

Locator::Locator(const std::string& name, const TiXmlElement& element)
    : Widget(name),
      spriteWidth(IntAttribute(element, "width")),
      spriteHeight(IntAttribute(element, "height")),
      uStart(FloatAttribute(element, "uStart")),
      uEnd(FloatAttribute(element, "uEnd")),
      vStart(FloatAttribute(element, "vStart")),
      vEnd(FloatAttribute(element, "vEnd")) {
  if (const char* spriteTex = element.Attribute("spriteTex"))
    sprite_ = GetGuiTexture(spriteTex, true);
  overlay_ = GetGuiTexture("#cardsBG", true).texture;
}

Locator::~Locator() = default;

void Locator::AcceptMessage(const Message& message) {
  if (message.is("MoveLeft")) spriteX -= step;
  else if (message.is("MoveRight")) spriteX += step;
  else if (message.is("MoveUp")) spriteY += step;
  else if (message.is("MoveDown")) spriteY -= step;
  else if (message.is("IncScale")) step *= 1.5f;
  else if (message.is("DecScale")) step *= 0.5f;
}

// Truncates toward zero: spriteX -3.7 prints "-3".
std::string Locator::PositionText() const {
  return std::to_string(int(spriteX)) + " " + std::to_string(int(spriteY));
}

void Locator::Draw() {
  RenderDevice& device = GetRenderDevice();
  if (Texture2D* sprite = sprite_.texture) {
    device.BindTexture(*sprite);
    device.DrawRect(int(spriteX), int(spriteY), sprite->paddedWidth, sprite->paddedHeight);
  } else if (!reportedNoSprite_) {
    reportedNoSprite_ = true;
    LogError("Locator " + name + ": no spriteTex picture; the sprite is not drawn");
  }
  if (overlay_) {
    device.BindTexture(*overlay_);
    // The u and v ends equal 800/1024 and 600/1024.
    device.DrawRectRegion(IntRect(0, 0, 800, 600), 0.0f, 0.78125f, 0.0f, 0.5859375f);
  }
  device.BindFont("arial");
  device.DrawString(0, 0, PositionText(), 1.0f, 0, false);
}

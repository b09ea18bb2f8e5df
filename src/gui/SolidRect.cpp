/*
 * Draws a rectangle filled with the widget colour, read from optional "color" and "rectangle"
 * children. freeze stops the base drag, and isStatic makes the base press answer false.
 */
#include "gui/SolidRect.h"

#include "gui/WidgetReading.h"
#include "render/RenderDevice.h"

SolidRect::SolidRect(const std::string& widgetName, const TiXmlElement& element)
    : Widget(widgetName) {
  freeze = true;
  isStatic = true;
  if (const TiXmlElement* colour = element.FirstChildElement("color"))
    color = ReadColorAttributes(colour);
  if (const TiXmlElement* rectangle = element.FirstChildElement("rectangle")) {
    const Rect r = ReadRectAttributes(rectangle);
    SetRect(IntRect(r.x, r.y, r.width, r.height));
  }
}

void SolidRect::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.SetColor(color);
  // Texturing is switched off so the rectangle is flat colour, then switched back on for the draws
  // that follow.
  device.EnableTexture(false);
  device.DrawRect(hitRect);
  device.EnableTexture(true);
  device.SetWhite();
}

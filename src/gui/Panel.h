#pragma once
#include <memory>
#include <string>

#include "gui/GuiTextures.h"
#include "gui/Widget.h"
#include "render/ImageInfo.h"

class TiXmlElement;
class Texture2D;

// A picture that can be dragged around the screen unless frozen. Clicks pass through its
// transparent pixels (the texture's hit mask) and, with an "input_mask", through every pixel
// whose mask byte is not above the threshold. Shows the active cursor only while pressed.
class Panel : public Widget {
 public:
  Panel(const std::string& name, const TiXmlElement& element);
  ~Panel() override;

  bool MouseDown(const Point& p) override { return PressWith(p, PanelHit(p)); }
  void MouseMove(const Point& p) override;
  void Draw() override;

  // The rectangle test and an opaque texture pixel under the point.
  bool PanelHit(const Point& p) const;

  Texture2D* texture = nullptr;

 private:
  void LoadTexture(const std::string& textureName);
  void LoadInputMask(const std::string& fileName);

  GuiTexture textureHolder_;  // owns a texture made from a file
  ImageInfo mask_;            // one mask byte per pixel, padded; the hit image
};

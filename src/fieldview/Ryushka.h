#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Point.h"
#include "kernel/Rect.h"

class TiXmlElement;

// A decorative object of a level: a picture or animation placed in field space, loaded
// with the level from its "Ryushki" element and written back by the level editor.
class Ryushka {
 public:
  virtual ~Ryushka() = default;

  virtual void Update(float /*dt*/) {}
  virtual void Draw() = 0;
  // Makes p the object's corner.
  virtual void SetPosition(const Point& p) = 0;
  virtual Rect GetPosition() const = 0;
  // Appends one child element in the object's own form to parent.
  virtual void Save(TiXmlElement& parent) const = 0;

  // Uploads (releases) every texture the object names, in order.
  void UploadTextures();
  void ReleaseTextures();

  std::vector<std::string> textureNames;
  // Drawing layer: -4 .. -1 under the cells' ground, 1 .. 4 over the earth, under the chips.
  int32_t zLevel = 1;
};

// Draws one object with its placement (the field's drawing and the palette).
void DrawRyushka(Ryushka& object);

// The decoration kind named by the element's name, built from it; null for any other name.
std::unique_ptr<Ryushka> RyushkaFactory(const TiXmlElement& element);

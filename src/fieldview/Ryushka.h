#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Point.h"
#include "kernel/Rect.h"

class TiXmlElement;
class Texture2D;

// The view that a field shows its decorations through: its scroll (the field-space point at
// the view's lower-left corner), which the field keeps current, and where the view sits on
// the screen.
struct RyushkaCamera {
  const float& scrollX;
  const float& scrollY;
  int viewX = 0, viewY = 0;
};

// A decorative object of a level: a picture or animation placed in field space, loaded
// with the level from its "Ryushki" element and written back by the level editor.
class Ryushka {
 public:
  virtual ~Ryushka() = default;

  virtual void Update(float /*dt*/) {}
  // Draws in the object's own coordinates; DrawRyushka places it.
  virtual void Draw() = 0;
  // Makes p the object's corner.
  virtual void SetPosition(const Point& p) = 0;
  virtual Rect GetPosition() const = 0;
  // Appends one child element in the object's own form to parent.
  virtual void Save(TiXmlElement& parent) const = 0;

  // Uploads (releases) every texture the object names, in order.
  void UploadTextures();
  void ReleaseTextures();
  // Records the name (one leading '#' dropped) and answers the named resource of that name
  // with linear filtering; null for an empty name or an unknown resource.
  Texture2D* LoadTexture(const std::string& textureName);

  std::vector<std::string> textureNames;
  std::string name;
  float time = 0.0f;
  float clockRate = 1.0f;
  // Drawing layer: -4 .. -1 under the cells' ground, 1 .. 4 over the earth, under the chips.
  int32_t zLevel = 1;
  float angle = 0.0f;  // degrees about the centre
  float scale = 1.0f;
  bool xmirror = false;
  // The camera of the field that shows the object; null where no field does (the editor's
  // palette shows it in view space).
  const RyushkaCamera* camera = nullptr;

 protected:
  // "name" and, when present, "zLevel", "angle", "scale", "xmirror".
  void ReadCommon(const TiXmlElement& element);
  // Appends the kind's element with every common attribute written, defaults included.
  TiXmlElement& SaveCommon(TiXmlElement& parent, const char* kind) const;
};

// A picture at a corner: the base of most kinds.
class StaticImage : public Ryushka {
 public:
  void Update(float dt) override { time += dt; }
  void Draw() override { DrawPicture(); }
  void SetPosition(const Point& p) override { x = p.x, y = p.y; }
  Rect GetPosition() const override { return Rect(x, y, width, height); }
  void Save(TiXmlElement& parent) const override;

  // Reads the common part, the "Texture" and the centre "Position"; false (logged) when a
  // required part is missing.
  bool Read(const TiXmlElement& element);
  void DrawPicture();

  int32_t x = 0, y = 0, width = 0, height = 0;
  Texture2D* texture = nullptr;
  float uMin = 0.0f, uMax = 0.0f, vMin = 0.0f, vMax = 0.0f;
  std::string textureName;

 protected:
  // The kind's element with the common attributes; the kind's own attributes follow, then
  // SavePictureChildren.
  TiXmlElement& SaveHead(TiXmlElement& parent, const char* kind) const { return SaveCommon(parent, kind); }
  // "Texture" and "Position" (the centre); a kind with one more named picture (a lamp's
  // light) writes it between them as extraChild with its name.
  void SavePictureChildren(TiXmlElement& element, const char* extraChild = nullptr,
                           const std::string& extraName = "") const;
};

// A picture taken from the other end of its padded texture in v; its clock stands still.
class TestRyushka : public StaticImage {
 public:
  bool Read(const TiXmlElement& element);
  void Update(float) override {}
  void Save(TiXmlElement& parent) const override;
};

// Draws one object with its placement (the field's drawing and the palette).
void DrawRyushka(Ryushka& object);

// The decoration kind named by the element's name (case-sensitive), built from it; null for
// any other name and for an element that lacks a required part (logged).
std::unique_ptr<Ryushka> RyushkaFactory(const TiXmlElement& element);

// The decorations' own stream of the game's generator (the same formula and range), so that
// dressing and animating a level never shifts the chips the game deals: in
// [lo, hi - 0.001]. Seeded from the clock on first use; tests seed it.
float RyushkaRandom(float lo, float hi);
void SeedRyushkaRandom(uint32_t seed);

// The pointer in field space through the camera; in view space without one.
Point RyushkaPointer(const RyushkaCamera* camera);

#pragma once
#include <map>
#include <string>

#include "kernel/Point.h"

class Texture2D;

// One "picture" element of a hidden-object level file: a texture placed on the 800 x 600
// screen (centre x, y; y up), turned and scaled about its centre. The scene's picture list
// owns every record; objects, regions and split items only refer to one.
struct ISpyPictureData {
  enum Mode { kNormal = 0, kMultiply = 1 };

  Texture2D* texture = nullptr;  // one of the scene's textures: the picture drawn
  // The hit mask at the entry's alpha limit when the texture's own is at another limit (every
  // entry naming the file draws its one texture): a texture never drawn. Null: the texture's.
  Texture2D* limitMask = nullptr;
  float xZoom = 1.0f, yZoom = 1.0f;
  int x = 0, y = 0;
  float angle = 0.0f;  // degrees about the z axis
  // The lower-left corner: x - image width / 2, y - image height / 2. A flight moves it.
  int left = 0, bottom = 0;
  int alpha = 255;
  int mode = kNormal;
  // The centre of the bounding box of the hit-mask pixels, in image pixels.
  int opaqueCentreX = 0, opaqueCentreY = 0;
  // Named attributes of the element ("isEnabled", "isVisible", "objectId", "regionId" ...).
  std::map<std::string, std::string> attributes;

  // The attribute's text, or nullptr when the record has none.
  const std::string* Attribute(const std::string& key) const;
  bool Has(const std::string& key) const { return attributes.count(key) != 0; }
  // The attribute's text, empty when absent.
  std::string AttributeOr(const std::string& key) const;
  // left and bottom from the centre and the texture's picture size.
  void PlaceCorner();
  // What hits are tested against, with the opaque pixels: the texture or its limit mask.
  Texture2D* Mask() const { return limitMask ? limitMask : texture; }
};

// Rounds halves away from zero, as the scene's alpha and pixel formulas ask.
int RoundHalfAway(float value);

// Draws the record: scaled about its centre, then turned about it; normal pictures in white
// with their alpha, multiply pictures darken what lies below (a lower alpha whitens them).
// The current colour is opaque white afterwards.
void DrawPictureData(const ISpyPictureData& record);

// The centre of the bounding box of the texture's hit-mask pixels; (0, 0) without any.
Point OpaqueCentre(const Texture2D& texture);

// Whether the drawn record shows a pixel of its hit mask at the screen point: the drawing
// undone (rotation back, then the zoom), rounded to whole picture pixels.
bool PictureHitTest(const ISpyPictureData& record, const Point& point);

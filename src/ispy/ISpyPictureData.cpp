/*
 * Gives picture records attribute lookup, corner placement, drawing and hit testing. Drawing
 * scales the texture about the record's centre and then turns it about that centre. The hit test
 * undoes both steps to map a screen point back into image pixels. Both drawing and hit testing use
 * left and bottom, so PlaceCorner must run after the texture and centre are set. OpaqueCentre
 * scans the packed hit mask one byte at a time.
 */
#include "ispy/ISpyPictureData.h"

#include <cmath>
#include <cstdint>

#include "kernel/Vec3.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

const std::string* ISpyPictureData::Attribute(const std::string& key) const {
  auto it = attributes.find(key);
  // The pointer refers into the map, so it stays valid only while that entry exists.
  return it == attributes.end() ? nullptr : &it->second;
}

std::string ISpyPictureData::AttributeOr(const std::string& key) const {
  const std::string* value = Attribute(key);
  // An absent attribute and an empty one give the same result.
  return value ? *value : std::string();
}

void ISpyPictureData::PlaceCorner() {
  const int width = texture ? texture->imageWidth : 0;
  const int height = texture ? texture->imageHeight : 0;
  // Integer halving: a width of 101 at x 400 gives left 350.
  left = x - width / 2;
  bottom = y - height / 2;
}

// Examples: 2.5 gives 3, and -2.5 gives -3.
int RoundHalfAway(float value) { return static_cast<int>(std::lround(value)); }

void DrawPictureData(const ISpyPictureData& record) {
  // A picture scaled to nothing shows nothing (and would divide by zero below).
  if (!record.texture || record.xZoom == 0.0f || record.yZoom == 0.0f) return;
  // Modes other than normal and multiply draw nothing.
  if (record.mode != ISpyPictureData::kNormal && record.mode != ISpyPictureData::kMultiply) return;
  RenderDevice& device = GetRenderDevice();
  const float x = float(record.x), y = float(record.y);
  device.PushMatrix();
  // The last transform given applies first: scale about the centre, then turn about it.
  device.Translate(Vec3(x, y, 0.0f));
  device.Rotate(Vec3(0.0f, 0.0f, 1.0f), record.angle);
  device.Translate(Vec3(-x, -y, 0.0f));
  device.ScaleXYZ(record.xZoom, record.yZoom, 1.0f);
  // Keeps the centre fixed under the scale that follows. With zoom 2 and x 100, the point 150
  // becomes 150 - 50 = 100 and then 200: twice as far from the centre as before.
  device.Translate(Vec3((1.0f / record.xZoom - 1.0f) * x, (1.0f / record.yZoom - 1.0f) * y, 0.0f));
  Texture2D& texture = *record.texture;
  const Point corner(record.left, record.bottom);
  if (record.mode == ISpyPictureData::kNormal) {
    // A fully opaque picture is drawn without setting a colour.
    if (record.alpha == 255) {
      texture.Bind();
      texture.DrawAt(corner);
    } else {
      device.SetColorWord(uint32_t(record.alpha & 0xFF) << 24 | 0xFFFFFF);
      texture.Bind();
      texture.DrawAt(corner);
      device.SetWhite();
    }
  } else {
    // The texture colour is added to the vertex colour, so a lower alpha whitens the
    // picture and weakens its darkening.
    const uint32_t grey = uint32_t(255 - (record.alpha & 0xFF));
    device.SetColorWord(uint32_t(record.alpha & 0xFF) << 24 | grey << 16 | grey << 8 | grey);
    device.SetBlendMode(1);
    // Modulation is switched off for this one draw and switched back on right after.
    texture.modulate = 0;
    texture.Bind();
    texture.DrawAt(corner);
    texture.modulate = 1;
    device.SetBlendMode(0);
    device.SetWhite();
  }
  device.PopMatrix();
}

Point OpaqueCentre(const Texture2D& texture) {
  // The same answer as testing every pixel with HitTest, read a mask byte at a time.
  if (texture.hitMask.empty()) return Point();
  int minX = -1, maxX = -1, minY = -1, maxY = -1;
  // Rows are limited both by the mask and by the image height.
  for (int row = 0; row < texture.maskRows && row < texture.imageHeight; ++row) {
    const uint8_t* bytes = &texture.hitMask[size_t(row) * texture.maskRowBytes];
    int first = -1, last = -1;
    for (int b = 0; b < texture.maskRowBytes; ++b) {
      // Skips a zero byte without testing its eight bits.
      if (!bytes[b]) continue;
      for (int bit = 0; bit < 8; ++bit) {
        const int column = b * 8 + bit;
        // Bits past the image width are ignored.
        if (column >= texture.imageWidth) break;
        // Bit 0 of each byte is its leftmost column.
        if (bytes[b] >> bit & 1) {
          if (first < 0) first = column;
          last = column;
        }
      }
    }
    if (first < 0) continue;
    if (minY < 0) minY = row;
    maxY = row;
    if (minX < 0 || first < minX) minX = first;
    if (last > maxX) maxX = last;
  }
  if (minX < 0) return Point();
  // The integer midpoint of the box: columns 3..10 give 6.
  return Point((minX + maxX) / 2, (minY + maxY) / 2);
}

bool PictureHitTest(const ISpyPictureData& record, const Point& point) {
  if (!record.texture || record.xZoom == 0.0f || record.yZoom == 0.0f) return false;
  const float dx = float(point.x - record.x), dy = float(point.y - record.y);
  const float a = record.angle * 3.1415925f * -0.0055555557f;
  const float c = std::cos(a), s = std::sin(a);
  const float rx = c * dx - s * dy, ry = c * dy + s * dx;
  // Division by zoom undoes the scale; zero zooms were rejected above.
  const float qx = rx * (1.0f / record.xZoom), qy = ry * (1.0f / record.yZoom);
  const int ux = RoundHalfAway(float(record.x) + qx), uy = RoundHalfAway(float(record.y) + qy);
  // Picture coordinates relative to the lower-left corner, which is how the mask is indexed.
  return record.Mask()->HitTest(ux - record.left, uy - record.bottom);
}

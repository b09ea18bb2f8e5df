#include "fieldmodel/Chip.h"

#include "fieldmodel/FieldTypes.h"
#include "platform/Random.h"

namespace {

constexpr float kAtlasSize = 256.0f;
constexpr float kTileExtent = 44.0f / kAtlasSize;  // 0.171875

// 5 + rand * 3.999 / 32767: seconds to a cell bonus's first accent.
float DrawAccentTimer() { return Random::Range(5.0f, 9.0f); }

}  // namespace

Chip::Chip() : accentTimer(DrawAccentTimer()) {}

Chip::Chip(int32_t c, int32_t r)
    : position(static_cast<float>(c * FieldGeometry::kCellSize),
               static_cast<float>(r * FieldGeometry::kCellSize), 0.0f),
      column(c),
      row(r),
      accentTimer(DrawAccentTimer()) {}

Chip::UV Chip::AtlasTile(int32_t k) {
  // Integer division and remainder truncate toward zero, so kind -1 lands left of the atlas.
  UV uv;
  uv.uMin = static_cast<float>((k % 5) * FieldGeometry::kCellSize) / kAtlasSize;
  uv.uMax = uv.uMin + kTileExtent;
  uv.vMin = 1.0f - static_cast<float>((k / 5) * FieldGeometry::kCellSize + FieldGeometry::kCellSize) /
                       kAtlasSize;
  uv.vMax = uv.vMin + kTileExtent;
  return uv;
}

void Chip::StartFall(float start) {
  if (falling) return;
  falling = true;
  fallStart = start;
  fallStep = 44.0f;
  fallAcceleration = 800.0f;
}

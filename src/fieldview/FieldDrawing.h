#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "kernel/Color.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

// The few render calls every drawing routine of the field repeats. The field's drawing
// works on the world matrix stack; colours are ARGB words with the alpha clamped to a byte.
namespace field_draw {

inline RenderDevice& Device() { return GetRenderDevice(); }

// trunc(f x 255) as an alpha byte.
inline int AlphaOf(float f) { return std::clamp(static_cast<int>(f * 255.0f), 0, 255); }

inline uint32_t WhiteWord(int alpha) {
  return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | 0x00FFFFFFu;
}
inline uint32_t ColourWord(const Color& c, int alpha) {
  return Color::PackArgb(c.r, c.g, c.b, static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
}

inline void SetWhite(int alpha) { Device().SetColorWord(WhiteWord(alpha)); }
inline void SetOpaqueWhite() { Device().SetWhite(); }

// Binds a texture; false (and nothing bound) for a missing one, whose quads are skipped.
inline bool Bind(Texture2D* texture) {
  if (!texture) return false;
  texture->Bind();
  return true;
}

inline void Additive() { Device().SetBlendMode(2); }
inline void AlphaBlending() { Device().SetBlendMode(0); }

// Texture stage 0 off for the quads that follow, and the bound texture back.
inline void NoTexture() { Device().EnableTexture(false); }
inline void TextureBack() { Device().EnableTexture(true); }

inline void Push() {
  Device().SetMatrixMode(RenderDevice::kWorld);
  Device().PushMatrix();
}
inline void Pop() {
  Device().SetMatrixMode(RenderDevice::kWorld);
  Device().PopMatrix();
}
inline void Translate(float x, float y) {
  Device().SetMatrixMode(RenderDevice::kWorld);
  Device().Translate(Vec3(x, y, 0.0f));
}
inline void RotateZ(float degrees) {
  Device().SetMatrixMode(RenderDevice::kWorld);
  Device().Rotate(Vec3(0.0f, 0.0f, 1.0f), degrees);
}
inline void Scale(float s) {
  Device().SetMatrixMode(RenderDevice::kWorld);
  Device().Scale(s);
}
inline void ScaleXY(float x, float y) {
  Device().SetMatrixMode(RenderDevice::kWorld);
  Device().ScaleXYZ(x, y, 1.0f);
}

// The whole texture 1:1 (its padded size) at (x, y).
inline void DrawAtTextureSize(const Texture2D& texture, int x, int y) {
  Device().DrawRect(x, y, texture.paddedWidth, texture.paddedHeight);
}

// One line of glyph quads in the bound font, laid out at the origin of the current
// transform and drawn in the current colour.
inline void DrawGlyphs(const std::string& text) {
  RenderDevice& device = Device();
  device.FillStringBuffer(text);
  for (int i = 0; i < device.glyphCount; ++i)
    device.DrawQuadVertices(&device.textVertices[static_cast<size_t>(i) * 4]);
}

// The twinkle (0..1) of glow dot number j at the clock: two beating sines, different for
// every dot, so a row of dots never pulses in step.
inline float Twinkle(int j, float clock) {
  const float a = std::sin(static_cast<float>(3 * ((20 * j) % 13) + 2) * clock - 30.0f * static_cast<float>(j)) *
                  std::sin(static_cast<float>(2 * ((3 * j) % 17) + 3) * clock + 50.0f * static_cast<float>(j));
  return std::clamp(a * 0.4f + 0.5f, 0.0f, 1.0f);
}

// The fractional part, also of negative values (0 <= result < 1).
inline float Fraction(float x) { return x - std::floor(x); }

}  // namespace field_draw

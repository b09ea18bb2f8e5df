#pragma once
#include <cstdint>

// Four bytes r, g, b, a. Drawing packs it as one ARGB word; alpha 0 draws nothing.
struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;

  Color() = default;
  // Each component keeps the low 8 bits of the number, so 300 becomes 44.
  Color(int red, int green, int blue, int alpha = 255)
      : r(LowByte(red)), g(LowByte(green)), b(LowByte(blue)), a(LowByte(alpha)) {}
  // Only the alpha given: white with that opacity.
  explicit Color(int alpha) : a(LowByte(alpha)) {}

  uint32_t Argb() const { return PackArgb(r, g, b, a); }
  // The word the vertices carry.
  static uint32_t PackArgb(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return (uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) |
           uint32_t(blue);
  }
  static Color FromArgb(uint32_t argb) {
    return Color(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF),
                 int(argb >> 24));
  }

  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }

  static uint8_t LowByte(int v) { return static_cast<uint8_t>(static_cast<unsigned>(v) & 0xFFu); }
};

// The word of opaque white at alpha, held to 0..255 (a fade may overshoot).
inline uint32_t WhiteWithAlpha(int alpha) {
  return Color(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha).Argb();
}

// first + truncate((second - first) * t)
inline uint8_t LerpColorByte(uint8_t first, uint8_t second, float t) {
  return Color::LowByte(int(first) + static_cast<int>((int(second) - int(first)) * t));
}

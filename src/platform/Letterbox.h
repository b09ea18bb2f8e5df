#pragma once

namespace Platform {

constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;

// Where the 800 x 600 logical screen lands in a drawable of the given size: scaled by the
// largest factor that fits, centred, the rest left black. Origin top-left, in pixels.
struct ViewRect {
  int x = 0, y = 0, width = kLogicalWidth, height = kLogicalHeight;
  float scale = 1.0f;
};

inline ViewRect LetterboxRect(int drawableWidth, int drawableHeight) {
  ViewRect r;
  if (drawableWidth <= 0 || drawableHeight <= 0) return r;
  float sx = static_cast<float>(drawableWidth) / kLogicalWidth;
  float sy = static_cast<float>(drawableHeight) / kLogicalHeight;
  r.scale = sx < sy ? sx : sy;
  r.width = static_cast<int>(kLogicalWidth * r.scale + 0.5f);
  r.height = static_cast<int>(kLogicalHeight * r.scale + 0.5f);
  r.x = (drawableWidth - r.width) / 2;
  r.y = (drawableHeight - r.height) / 2;
  return r;
}

// A window point (origin top-left, window pixels) to logical window coordinates 0..800 x
// 0..600, still y-down (the caller flips to y-up).
inline void WindowToLogical(const ViewRect& r, int wx, int wy, int& lx, int& ly) {
  lx = static_cast<int>((wx - r.x) / r.scale);
  ly = static_cast<int>((wy - r.y) / r.scale);
}

}  // namespace Platform

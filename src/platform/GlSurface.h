#pragma once

namespace Platform {

// A window (or hidden test window) that owns an OpenGL 2.1 compatibility context. The render
// device draws into it; the window system back end implements it.
class GlSurface {
 public:
  virtual ~GlSurface() = default;
  virtual bool MakeCurrent() = 0;
  virtual void SwapBuffers() = 0;
  // The drawable's real size in pixels (the 800 x 600 view is scaled into it).
  virtual void DrawableSize(int& width, int& height) const = 0;
};

}  // namespace Platform

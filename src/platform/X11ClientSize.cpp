/*
 * Asks the X server itself for the size of an SDL window. The answer is false when SDL has no X11
 * driver, the window runs under another subsystem, or the query fails.
 */
#include "platform/X11ClientSize.h"

// Xlib's macros (None, Bool, Status, ...) stay inside this file.
#include <SDL_syswm.h>

namespace Platform {

bool QueryX11ClientSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border,
                    &depth))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  // A zero width or height counts as failure, so the caller uses SDL's own size instead.
  return width > 0 && height > 0;
#else
  (void)window;
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace Platform

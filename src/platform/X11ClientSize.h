#pragma once
#include <SDL.h>

namespace Platform {

// The size of an SDL window's client area as the X server has it. SDL's own figures can
// miss it: a full-screen request that no window manager carries out leaves the window as it
// was while SDL reports the desktop's size. False when the window is not an X11 window.
bool QueryX11ClientSize(SDL_Window* window, int& width, int& height);

}  // namespace Platform

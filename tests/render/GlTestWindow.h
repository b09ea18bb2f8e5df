/*
 * Wraps a hidden SDL window and its OpenGL context behind Platform::GlSurface, so the render
 * device can draw into it under test. Open() must succeed before MakeCurrent(), SwapBuffers() or
 * DrawableSize() are used. Close() deletes the context before the window and nulls both handles,
 * so running it again from the destructor does nothing.
 */
#pragma once
#include <SDL.h>

#include <string>

#include "platform/GlSurface.h"

namespace render_test {

// A hidden SDL window with an OpenGL 2.1 compatibility context, for pixel tests and the
// benchmark. Open() fails without a display.
class GlTestWindow : public Platform::GlSurface {
 public:
  ~GlTestWindow() override { Close(); }

  bool Open(int width = 800, int height = 600) {
    // Video is started only if SDL has not already started it. On failure, SDL's message is kept
    // in error.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    // These attributes must be set before SDL_CreateWindow and SDL_GL_CreateContext read them. If
    // context creation fails, window_ stays open until Close().
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window_ = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      error = SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = SDL_GetError();
      return false;
    }
    // A swap interval of 0 turns off vsync, so SwapBuffers() does not wait for the display.
    SDL_GL_SetSwapInterval(0);
    return true;
  }

  void Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
  }

  bool MakeCurrent() override { return context_ && SDL_GL_MakeCurrent(window_, context_) == 0; }
  void SwapBuffers() override { SDL_GL_SwapWindow(window_); }
  void DrawableSize(int& width, int& height) const override {
    SDL_GL_GetDrawableSize(window_, &width, &height);
  }

  std::string error;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace render_test

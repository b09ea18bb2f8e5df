// A generated font drawn on a real OpenGL window (under Xvfb) lands where the font tables
// say: the frame matches the same string written on the CPU by the page writer.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "kernel/ErrorReport.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/GlSurface.h"
#include "render/BitmapFont.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "render/TexturePageWriter.h"

namespace {

// A hidden 800 x 600 window with an OpenGL 2.1 context.
class HiddenTextWindow : public Platform::GlSurface {
 public:
  // Asks SDL for a double-buffered OpenGL 2.1 context with a 16-bit depth buffer on a hidden
  // window; a false answer leaves the reason in SDL_GetError, which the test prints.
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window_ = SDL_CreateWindow("text picture", 0, 0, 800, 600,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    return context_ != nullptr;
  }
  // Deletes the context before the window it was made on, then shuts down the video subsystem that
  // Open started.
  ~HiddenTextWindow() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
  void SwapBuffers() override { SDL_GL_SwapWindow(window_); }
  void DrawableSize(int& width, int& height) const override {
    SDL_GL_GetDrawableSize(window_, &width, &height);
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace

TEST(TextPictureTest, GeneratedFontDrawsWhereTheTablesSay) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  HiddenTextWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  int drawableWidth = 0, drawableHeight = 0;
  window.DrawableSize(drawableWidth, drawableHeight);
  // The readback and the CPU page are both 800 x 600, so the drawable must not be scaled away from
  // the window size.
  ASSERT_EQ(800, drawableWidth);
  ASSERT_EQ(600, drawableHeight);

  RenderDevice& device = GetRenderDevice();
  device.SetBackend(nullptr);
  ASSERT_TRUE(device.CreateDevice(&window, true));
  device.ClearFonts();

  const std::string before = Files::CurrentFolder();
  // Font names resolve against the game folder, so the current folder has to point there while the
  // font is loaded and first drawn.
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  {
    BitmapFont font("Interface18", true, 1.0f);
    ASSERT_TRUE(font.IsLoaded());
    device.RegisterFont(font);
  }

  const std::string text = W("Glimmer, Привет!");
  const int x = 100, y = 300;

  device.BeginFrame();
  device.Begin2D();
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  device.SetWhite();
  device.BindFont("Interface18");
  device.DrawString(x, y, text, 1.0f, 0, false);
  device.End2D();
  device.Flush();
  std::vector<uint8_t> frame(800 * 600 * 4);
  // Rows arrive from the bottom of the framebuffer upwards, in B, G, R, A byte order; the page's
  // pixels are indexed the same way below.
  glReadPixels(0, 0, 800, 600, GL_BGRA, GL_UNSIGNED_BYTE, frame.data());

  // The same string written into a page of the frame's clear colour.
  TexturePageWriter page(800, 600, 0xFF3C3C3C);
  page.SetFont("Interface18");
  page.DrawString(x, y, text, 0, false);
  Files::SetCurrentFolder(before);  // both decoded the font's picture when first used

  const int width = device.GetTextWidth(text);
  const int height = device.boundFont->height;
  ASSERT_GT(width, 100);
  int lit = 0, mismatches = 0;
  for (int py = 0; py < 600; ++py)
    for (int px = 0; px < 800; ++px) {
      const uint8_t* screen = &frame[size_t(py * 800 + px) * 4];
      const uint8_t* expected = &page.Pixels()[size_t(py * 800 + px) * 4];
      // Only the three colour bytes are compared, and each may differ by up to 3 to allow for
      // rounding in blending.
      for (int k = 0; k < 3; ++k)
        if (std::abs(int(screen[k]) - int(expected[k])) > 3) ++mismatches;
      // The box allows 4 pixels of glyph overhang on each side of the measured width and spans one
      // font height up from y.
      const bool inside = px >= x - 4 && px < x + width + 4 && py >= y && py < y + height;
      // The text is drawn white over a 0x3C grey, so a green byte more than 40 above the
      // background counts as ink.
      if (screen[1] > 0x3C + 40) {
        ++lit;
        EXPECT_TRUE(inside) << "lit pixel outside the line at " << px << "," << py;
      }
    }
  EXPECT_EQ(0, mismatches);
  EXPECT_GT(lit, 100);

  // Fonts are removed and the backend is reset so that later tests in the process start from an
  // empty device.
  device.ClearFonts();
  device.SetBackend(nullptr);
}

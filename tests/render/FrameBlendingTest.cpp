// On the real device: the first frame after a display-mode switch draws translucent
// pictures blended, whether the custom cursor was drawn before the switch or not.
#include <GL/gl.h>

#include "GlDeviceTestSupport.h"
#include "render/RenderDeviceHooks.h"

namespace {

using namespace render_test;

using FrameBlending = GlDeviceTest;

TEST_F(FrameBlending, TheFirstFrameAfterAModeSwitchBlendsWithTheCursorOnAndOff) {
  RenderDeviceHooks hooks;
  Texture2D half;
  Upload(half, Flat(4, 4, 255, 255, 255, 128));
  const temp_test::TempFolder tempFolder("render");
  const std::string folder = tempFolder.Path() + "/";
  WriteBytes(folder + "cur.tga", TgaFile(Flat(8, 8, 255, 255, 255, 255), 32));
  std::unique_ptr<Engine::Picture> cursor = hooks.LoadCursorPicture(folder + "cur.tga");
  ASSERT_NE(nullptr, cursor);
  for (bool cursorShown : {true, false}) {
    hooks.BeginFrame(0xFF000000, 1.0f);
    hooks.Begin2D();
    if (cursorShown) cursor->Draw(700, 500);
    hooks.End2D();
    hooks.EndFrame();
    hooks.SetWindowed(cursorShown ? 0 : 1);
    hooks.BeginFrame(0xFF000000, 1.0f);
    hooks.Begin2D();
    device.SetWhite();
    half.Bind();
    device.DrawRect(10, 10, 4, 4);  // nothing here sets the blending
    hooks.End2D();
    device.Flush();
    uint8_t rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(11, 11, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_NEAR(128, rgba[0], 2) << (cursorShown ? "after the cursor" : "without it");
    hooks.EndFrame();
  }
}

}  // namespace

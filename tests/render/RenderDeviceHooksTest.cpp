/*
 * Checks that the frame hooks drive the render device through the recording back end that the
 * RecordingDevice fixture supplies. The first test loads a cursor picture from a temporary TGA
 * file, runs one whole frame that draws it, and inspects the single recorded draw and the
 * texture's release. The second test calls SetWindowed, which leaves blending off, and checks that
 * Begin2D then switches standard alpha blending on, and that SetAlphaBlending undoes a leftover
 * additive mode.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/GlSurface.h"
#include "render/RenderDeviceHooks.h"

namespace {

using namespace render_test;

// A surface that is never drawn into: the recording back end stands in for the device.
class NoSurface : public Platform::GlSurface {
 public:
  bool MakeCurrent() override { return true; }
  void SwapBuffers() override {}
  void DrawableSize(int& w, int& h) const override { w = 800, h = 600; }
};

TEST_F(RecordingDevice, KernelFrameHooksDriveTheDeviceAndDrawTheCursor) {
  const temp_test::TempFolder tempFolder("render");
  const std::string folder = tempFolder.Path() + "/";
  WriteBytes(folder + "cur.tga", TgaFile(Flat(20, 30, 9, 9, 9, 200), 32));
  RenderDeviceHooks hooks;
  NoSurface surface;
  hooks.CreateDevice(surface);
  // A file that does not exist gives a null picture, not a failure.
  EXPECT_EQ(nullptr, hooks.LoadCursorPicture(folder + "missing.tga"));
  std::unique_ptr<Engine::Picture> cursor = hooks.LoadCursorPicture(folder + "cur.tga");
  ASSERT_NE(nullptr, cursor);
  EXPECT_EQ(20, cursor->Width());
  EXPECT_EQ(30, cursor->Height());

  hooks.BeginFrame(0xFF3C3C3C, 1.0f);
  hooks.Begin2D();
  // A colour word of alpha 0 would make the device skip the quad, yet one draw with white vertices
  // is expected, so the cursor's draw sets its own colour.
  device.SetColorWord(0x00000000);  // whatever the layers left behind
  cursor->Draw(100, 200);
  hooks.End2D();
  hooks.EndFrame();
  hooks.Present();
  ASSERT_EQ(1u, recorder->draws.size());
  const auto& draw = recorder->draws[0];
  EXPECT_NE(0u, draw.texture);
  EXPECT_EQ(1u, draw.renderStates[size_t(RenderState::AlphaBlendEnable)]);
  EXPECT_EQ(uint32_t(Blend::InvSrcAlpha), draw.renderStates[size_t(RenderState::DestBlend)]);
  float x, y, z;
  draw.WorldPosition(0, x, y, z);
  EXPECT_FLOAT_EQ(100 - 400, x);  // the 2D set-up's translation applied
  EXPECT_FLOAT_EQ(200 - 300, y);
  EXPECT_EQ(0xFFFFFFFFu, draw.vertices[0].colour);
  EXPECT_EQ(1, recorder->presents);
  // Destroying the picture frees its device texture, which leaves the recorder with no live
  // textures.
  cursor.reset();
  EXPECT_TRUE(recorder->liveTextures.empty());
}

TEST_F(RecordingDevice, TheTwoDViewOfEveryFrameBlendsAlsoAfterAModeSwitch) {
  RenderDeviceHooks hooks;
  for (int mode : {0, 1}) {
    hooks.SetWindowed(mode);  // the standard state: blending off
    EXPECT_EQ(0u, recorder->State(RenderState::AlphaBlendEnable));
    hooks.BeginFrame(0xFF3C3C3C, 1.0f);
    hooks.Begin2D();
    EXPECT_EQ(1u, recorder->State(RenderState::AlphaBlendEnable));
    EXPECT_EQ(uint32_t(Blend::SrcAlpha), recorder->State(RenderState::SrcBlend));
    EXPECT_EQ(uint32_t(Blend::InvSrcAlpha), recorder->State(RenderState::DestBlend));
    // Mode 2 sets the destination factor to One; SetAlphaBlending must put back InvSrcAlpha.
    device.SetBlendMode(2);  // a screen's additive pass left over
    hooks.SetAlphaBlending();
    EXPECT_EQ(uint32_t(Blend::InvSrcAlpha), recorder->State(RenderState::DestBlend));
    hooks.End2D();
  }
}

}  // namespace

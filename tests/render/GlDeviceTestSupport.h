/*
 * A fixture that opens a hidden OpenGL window and creates the program's render device on it before
 * each test, and skips the test when no display is set. Tear-down releases the device only if it
 * was created. `Upload` turns a test picture into a device texture.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "GlTestWindow.h"
#include "RenderTestSupport.h"
#include "render/ImageFiles.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace render_test {

// The program's device over the OpenGL back end in a hidden window; skipped without a
// display.
class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(window.Open()) << window.error;
    device.SetBackend(nullptr);
    ASSERT_TRUE(device.CreateDevice(&window, true));
  }
  void TearDown() override {
    // The set-up may have been skipped or failed before a device existed.
    if (!device.IsCreated()) return;
    device.Release();
    device.SetBackend(nullptr);
  }

  // Uploads a picture as a texture.
  void Upload(Texture& texture, const Picture& picture, bool hasAlpha = true,
              bool linear = false) {
    // The pixels go through the shared image scratch buffer, and the image fields must describe
    // them before `Upload` reads that buffer.
    std::memcpy(ImageScratch().Reserve(picture.bgra.size()), picture.bgra.data(),
                picture.bgra.size());
    texture.image.width = picture.width;
    texture.image.height = picture.height;
    texture.image.bytesPerPixel = 4;
    texture.image.hasAlpha = hasAlpha;
    texture.linearFilter = linear ? 1 : 0;
    ASSERT_TRUE(texture.Upload(true));
  }

  GlTestWindow window;
  RenderDevice& device = GetRenderDevice();
};

}  // namespace render_test

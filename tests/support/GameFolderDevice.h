#pragma once
// The game's device in a hidden window with the game folder as the current folder, as the
// window tests of whole screens need it (their layers, resources and texts load by the game's
// own relative names). Shared by a suite: open it in SetUpTestSuite, close it in
// TearDownTestSuite after the suite has let go of its widgets and resources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "render/GlTestWindow.h"
#include "render/RenderDevice.h"

class GameFolderDevice {
 public:
  // Leaves the device closed when there is no display; fails the suite's set-up when the
  // window or the device cannot be had. Message boxes are recorded, not shown.
  void Open() {
    if (!std::getenv("DISPLAY")) return;
    previousFolder = Files::CurrentFolder();
    ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
    ASSERT_TRUE(window.Open()) << window.error;
    RenderDevice& device = GetRenderDevice();
    device.SetBackend(nullptr);
    ASSERT_TRUE(device.CreateDevice(&window, true));
    Platform::SetMessageBoxes(nullptr);
  }

  void Close() {
    RenderDevice& device = GetRenderDevice();
    if (device.IsCreated()) device.Release();
    device.SetBackend(nullptr);
    window.Close();
    if (!previousFolder.empty()) Files::SetCurrentFolder(previousFolder);
    previousFolder.clear();
  }

 private:
  render_test::GlTestWindow window;
  std::string previousFolder;
};

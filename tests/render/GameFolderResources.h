#pragma once
// A resource manager and sound system on the recording devices, working in the build's game
// folder the way the program does, for tests that load the shipped lists.
#include <gtest/gtest.h>

#include <string>

#include "RenderTestSupport.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"

namespace render_test {

class GameFolderResources : public RecordingDevice {
 protected:
  void SetUp() override {
    RecordingDevice::SetUp();
    oldFolder = Files::CurrentFolder();
    ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
    sound.InitSound();
    resources.SetSoundSystem(&sound);
    Boxes().clear();
  }
  void TearDown() override {
    resources.ReleaseAll();
    Files::SetCurrentFolder(oldFolder);
    RecordingDevice::TearDown();
  }
  // Every error box since the set-up is a failure.
  void ExpectNoReports() {
    for (const auto& box : Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;
  }

  std::string oldFolder;
  Platform::RecordingAudioDevice audio;
  Sound::SoundSystemImpl sound{&audio};
  ResourceManager resources;
};

}  // namespace render_test

#pragma once
#include <memory>

#include "kernel/EngineServices.h"
#include "platform/Audio.h"

namespace Sound {

// Connects the application's window and frame loop to the global sound system: the device
// opens with the main window, pauses and resumes with its activation, closes with it, and
// Update runs once a frame after the controllers. On its first Init it installs the OpenAL
// Soft device as the program's audio device (unless another one was installed before), so
// that every sample and track of the run lives on one device.
//
//     static Sound::SoundEngineHooks soundHooks;
//     Engine::SetSoundHooks(&soundHooks);
class SoundEngineHooks : public Engine::SoundHooks {
 public:
  ~SoundEngineHooks() override;

  void Init() override;
  void Free() override;
  void Update(float dt) override;
  void Pause() override;
  void Resume() override;

 private:
  std::unique_ptr<Platform::AudioDevice> device_;
};

}  // namespace Sound

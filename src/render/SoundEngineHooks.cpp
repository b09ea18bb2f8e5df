/*
 * Forwards each engine sound hook to the global sound system; Init first installs an owned OpenAL
 * device when the platform's default recording device is still the installed one.
 */
#include "render/SoundEngineHooks.h"

#include "render/SoundSystem.h"

namespace Sound {

SoundEngineHooks::~SoundEngineHooks() {
  // Frees and uninstalls the owned device only while it is still the installed one.
  if (device_ && &Platform::GetAudioDevice() == device_.get()) {
    device_->Free();
    Platform::SetAudioDevice(nullptr);
  }
}

void SoundEngineHooks::Init() {
  if (!device_ && &Platform::GetAudioDevice() == &Platform::DefaultRecordingAudioDevice()) {
    device_ = Platform::CreateOpenAlAudioDevice();
    Platform::SetAudioDevice(device_.get());
  }
  GetSoundSystem().InitSound();
}

void SoundEngineHooks::Free() { GetSoundSystem().FreeSound(); }

void SoundEngineHooks::Update(float dt) { GetSoundSystem().Update(dt); }

void SoundEngineHooks::Pause() { GetSoundSystem().PauseSound(); }

void SoundEngineHooks::Resume() { GetSoundSystem().ResumeSound(); }

}  // namespace Sound

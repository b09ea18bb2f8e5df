/*
 * Builds the default services the store falls back on. EngineGui forwards to the kernel's
 * Engine::Gui(), with the relayout call mapped to UpdateTexts. SoundSystemTracks forwards each
 * call unchanged to the global sound system. Resources get the base class, whose methods do
 * nothing. Each default is a function-local static, made on first call and returned by reference.
 */
#include "gameinfo/GameInfoServices.h"

#include "kernel/EngineServices.h"
#include "render/SoundSystem.h"

namespace GameInfoServices {
namespace {

class EngineGui : public Gui {
 public:
  void SetTextVariable(const std::string& name, const std::string& value) override {
    Engine::Gui().SetTextVariable(name, value);
  }
  void RelayoutFormattedTexts() override { Engine::Gui().UpdateTexts(); }
};

class SoundSystemTracks : public Sound {
 public:
  void FadeInTrack(const std::string& name, float seconds, bool loop) override {
    ::Sound::GetSoundSystem().FadeInTrack(name, seconds, loop);
  }
  void PlayTrackMuted(const std::string& name, bool loop) override {
    ::Sound::GetSoundSystem().PlayTrackMuted(name, loop);
  }
  void SetTrackVolume(const std::string& name, int volume) override {
    ::Sound::GetSoundSystem().SetTrackVolume(name, volume);
  }
  void StopTrack(const std::string& name) override { ::Sound::GetSoundSystem().StopTrack(name); }
};

}  // namespace

Gui& DefaultGui() {
  static EngineGui gui;
  return gui;
}

Sound& DefaultSound() {
  static SoundSystemTracks sound;
  return sound;
}

Resources& DefaultResources() {
  static Resources none;
  return none;
}

namespace {
PlayScreens* g_installedScreens = nullptr;
}  // namespace

// Answers the pointer last passed to InstallDefaultPlayScreens while it is non-null, or else the
// base class instance, whose queries report nothing loaded. Callers that hold the returned
// reference keep the old object after a later install.
PlayScreens& DefaultPlayScreens() {
  static PlayScreens none;
  return g_installedScreens ? *g_installedScreens : none;
}

void InstallDefaultPlayScreens(PlayScreens* screens) { g_installedScreens = screens; }

}  // namespace GameInfoServices

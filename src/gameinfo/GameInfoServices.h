#pragma once
#include <string>

// What the store asks of the subsystems that stand beside it (GUI, sound, resources and the
// running play screens). Tests install recording ones through GameInfo::SetServices. While
// none is installed the store uses its defaults: the GUI through the kernel's engine hooks,
// the sound system itself, nothing for resources, and the shown play screen for "SaveState"
// (SavedGames.h).
namespace GameInfoServices {

class Gui {
 public:
  virtual ~Gui() = default;
  // A GUI text variable ("PlayerName"), then every formatted text laid out again.
  virtual void SetTextVariable(const std::string& /*name*/, const std::string& /*value*/) {}
  virtual void RelayoutFormattedTexts() {}
};

class Sound {
 public:
  virtual ~Sound() = default;
  virtual void FadeInTrack(const std::string& /*name*/, float /*seconds*/, bool /*loop*/) {}
  virtual void PlayTrackMuted(const std::string& /*name*/, bool /*loop*/) {}
  virtual void SetTrackVolume(const std::string& /*name*/, int /*volume*/) {}
  virtual void StopTrack(const std::string& /*name*/) {}
};

class Resources {
 public:
  virtual ~Resources() = default;
  virtual void UploadResourceGroup(const std::string& /*group*/) {}
  virtual void ReleaseResourceGroup(const std::string& /*group*/) {}
};

class PlayScreens {
 public:
  virtual ~PlayScreens() = default;
  // Asks the running play screen to write its saved game (the "SaveState" command); runs
  // before every save of the store.
  virtual void SaveState() {}
};

// The services in force; null members mean the defaults.
struct Set {
  Gui* gui = nullptr;
  Sound* sound = nullptr;
  Resources* resources = nullptr;
  PlayScreens* playScreens = nullptr;
};

// The defaults described above.
Gui& DefaultGui();
Sound& DefaultSound();
Resources& DefaultResources();
PlayScreens& DefaultPlayScreens();

}  // namespace GameInfoServices

#pragma once
#include <optional>
#include <string>

#include "kernel/Message.h"

// What the store asks of the subsystems that stand beside it (GUI, sound, resources and the
// screens). Tests install recording ones through GameInfo::SetServices. While none is
// installed the store uses its defaults: the GUI through the kernel's engine hooks, the
// sound system itself, nothing for resources, and for the screens whatever the GUI
// installed when it came up (nothing before: there are no screens then).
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
  // Prepared to come a few pictures a frame.
  virtual void PrepareResourceGroup(const std::string& /*group*/) {}
};

// The screens' layers and widgets, named as the layer files name them. The store sits
// below the GUI: it reaches the screens only through this.
class PlayScreens {
 public:
  virtual ~PlayScreens() = default;
  // Asks the running play screen to write its saved game (the "SaveState" command); runs
  // before every save of the store.
  virtual void SaveState() {}
  // The message to the widget of the layer; false when either is not loaded.
  virtual bool SendToWidget(const std::string& /*layer*/, const std::string& /*widget*/,
                            const Message& /*message*/) {
    return false;
  }
  // The widget's answer to a query (which may be an empty message); nothing when the layer
  // or the widget is not loaded.
  virtual std::optional<Message> QueryWidget(const std::string& /*layer*/,
                                             const std::string& /*widget*/,
                                             const Message& /*query*/) {
    return std::nullopt;
  }
  // Whether the layer was drawn since the last update (it is on the screen).
  virtual bool LayerDrawn(const std::string& /*layer*/) { return false; }
  // Whether the layer is the current one or stacked below it.
  virtual bool LayerActive(const std::string& /*layer*/) { return false; }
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
// The GUI's screens, in force from then on; null goes back to none.
void InstallDefaultPlayScreens(PlayScreens* screens);

}  // namespace GameInfoServices

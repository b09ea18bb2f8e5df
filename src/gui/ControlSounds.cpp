#include "gui/ControlSounds.h"

#include "render/SoundSystem.h"

namespace {
ControlSoundPlayer& Player() {
  static ControlSoundPlayer player;
  return player;
}
}  // namespace

void PlayControlSound(const std::string& sampleName) {
  if (Player())
    Player()(sampleName);
  else
    Sound::GetSoundSystem().PlaySample(sampleName);
}

void SetControlSoundPlayer(ControlSoundPlayer player) { Player() = std::move(player); }

/*
 * Routes control sounds to a replaceable player held in a function-local static, falling back to
 * the sound system while none is set.
 */
#include "gui/ControlSounds.h"

#include "render/SoundSystem.h"

namespace {
ControlSoundPlayer& ControlPlayer() {
  static ControlSoundPlayer player;
  return player;
}
}  // namespace

void PlayControlSound(const std::string& sampleName) {
  if (ControlPlayer())
    ControlPlayer()(sampleName);
  else
    Sound::GetSoundSystem().PlaySample(sampleName);
}

void SetControlSoundPlayer(ControlSoundPlayer player) { ControlPlayer() = std::move(player); }

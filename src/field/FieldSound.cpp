/*
 * Plays the field's named samples: while a listener is set, it receives every sample name and the
 * sound system plays nothing; an empty listener restores normal playback.
 */
#include "field/FieldSound.h"

#include "render/SoundSystem.h"

namespace FieldSound {

namespace {
std::function<void(const std::string&)>& Listener() {
  static std::function<void(const std::string&)> listener;
  return listener;
}
}  // namespace

void Play(const std::string& sample) {
  if (Listener()) Listener()(sample);
  else Sound::GetSoundSystem().PlaySample(sample);
}

void SetListener(std::function<void(const std::string&)> listener) {
  Listener() = std::move(listener);
}

}  // namespace FieldSound

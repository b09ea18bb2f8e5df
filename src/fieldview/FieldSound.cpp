/*
 * Routes every field sound and track operation either to a test listener or to the sound system.
 * Each listener is a function-local static, so it exists on first use whatever the order of static
 * initialisation. An empty std::function means the sound system plays. Set a listener to capture
 * names instead of sound, and set it back to an empty function to restore playback.
 */
#include "fieldview/FieldSound.h"

#include "render/SoundSystem.h"

namespace FieldSound {

namespace {
std::function<void(const std::string&)>& Listener() {
  static std::function<void(const std::string&)> listener;
  return listener;
}
std::function<void(const std::string&, float)>& PitchListener() {
  static std::function<void(const std::string&, float)> listener;
  return listener;
}
std::function<void(const std::string&)>& TrackListener() {
  static std::function<void(const std::string&)> listener;
  return listener;
}
}  // namespace

void PlayTrackMuted(const std::string& track) {
  if (TrackListener()) TrackListener()("play " + track);
  else Sound::GetSoundSystem().PlayTrackMuted(track, true);
}

void FadeInTrack(const std::string& track, float seconds) {
  if (TrackListener()) TrackListener()("fadein " + track);
  else Sound::GetSoundSystem().FadeInTrack(track, seconds, true);
}

void SetTrackVolume(const std::string& track, int volume) {
  if (TrackListener()) TrackListener()("volume " + track + " " + std::to_string(volume));
  else Sound::GetSoundSystem().SetTrackVolume(track, volume);
}

void FadeOutTrack(const std::string& track, float seconds) {
  if (TrackListener()) TrackListener()("fade " + track);
  else Sound::GetSoundSystem().FadeOutTrack(track, seconds);
}

void SetTrackListener(std::function<void(const std::string&)> listener) {
  TrackListener() = std::move(listener);
}

void Play(const std::string& sample) {
  if (Listener()) Listener()(sample);
  else Sound::GetSoundSystem().PlaySample(sample);
}

// The pitch listener only records the factor. The plain listener still decides whether the sample
// reaches the sound system, so with only a pitch listener set the sample both plays and is
// recorded.
void PlayPitched(const std::string& sample, float pitch) {
  if (PitchListener()) PitchListener()(sample, pitch);
  if (Listener()) Listener()(sample);
  else Sound::GetSoundSystem().PlaySamplePitched(sample, pitch);
}

void SetPitchListener(std::function<void(const std::string&, float)> listener) {
  PitchListener() = std::move(listener);
}

void SetListener(std::function<void(const std::string&)> listener) {
  Listener() = std::move(listener);
}

}  // namespace FieldSound

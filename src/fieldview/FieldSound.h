#pragma once
#include <functional>
#include <string>

// The field's sound effects. They go through here so that tests can hear which samples the
// field plays without a sound system.
namespace FieldSound {

void Play(const std::string& sample);
// At a frequency factor (1 the sample's own); the listener hears the sample's name.
void PlayPitched(const std::string& sample, float pitch);

// Tests: every sample the field plays goes to the listener instead of the sound system
// (an empty function restores the sound system).
void SetListener(std::function<void(const std::string&)> listener);
// Tests: the factor of every pitched sample (an empty function stops listening).
void SetPitchListener(std::function<void(const std::string&, float)> listener);

// The tracks the field starts, tunes and fades (the time-out music).
void PlayTrackMuted(const std::string& track);
// Fades the track in over the seconds, looped (the level end's receiver music).
void FadeInTrack(const std::string& track, float seconds);
void SetTrackVolume(const std::string& track, int volume);
void FadeOutTrack(const std::string& track, float seconds);

// Tests: the track operations go to the listener as "play <track>", "fadein <track>",
// "volume <track> <v>" and "fade <track>" (an empty function restores the sound system).
void SetTrackListener(std::function<void(const std::string&)> listener);

}  // namespace FieldSound

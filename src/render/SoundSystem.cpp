/*
 * Keeps the program's named sound samples and music tracks on the platform audio device. AddSample
 * and AddTrack, or their XML forms, load them under a name; a sample may hold several file
 * variants, one picked at random per playback with an optional random frequency spread, and the
 * last channel of each sample name is remembered so that volume changes and StopAllSounds reach
 * it. Tracks are streams driven by a small state machine (Stopped, Playing, FadingIn, FadingOut,
 * Delayed) that Update advances once a frame, moving each volume linearly toward the music or
 * sound volume. Lookups by name are linear scans of the record vectors, and most of them show an
 * error on a missing name.
 */
#include "render/SoundSystem.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kernel/ErrorReport.h"
#include "kernel/XmlNumbers.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/SoundFile.h"

namespace Sound {

namespace {

// rand() / 32767 as the game has always computed it (a float multiplier).
constexpr float kRandomScale = 3.0518509e-5f;
// Caps the frequency PlayVariant computes before it is cast to int.
constexpr float kMaxPlayedHz = 16.0f * Platform::kMaxSampleRate;

// Prefix of every sample and track file; entries name their files relative to it.
const char kSoundFolder[] = "sound\\";

// Upper bound of the "mix" attribute that AddSampleFromElement passes to LoadSample.
constexpr int kMaxVoicesPerSample = 64;

// An absent attribute gives the fallback; a present but empty one gives the empty string.
std::string TextAttribute(const TiXmlElement& element, const char* name, const char* fallback) {
  const char* text = element.Attribute(name);
  return text ? text : fallback;
}

// Only "true" and "1" read as true; any other present text, "yes" included, is false rather than
// the fallback.
bool BoolAttribute(const TiXmlElement& element, const char* name, bool fallback) {
  const char* text = element.Attribute(name);
  if (!text) return fallback;
  std::string value = text;
  return value == "true" || value == "1";
}

// Splits on ';' and keeps empty pieces: "a.wav;b.wav" gives two names, "a.wav;" gives "a.wav" and
// an empty name, and an empty string gives none.
std::vector<std::string> SplitFileList(const std::string& files) {
  std::vector<std::string> names;
  if (files.empty()) return names;
  size_t begin = 0;
  for (;;) {
    size_t end = files.find(';', begin);
    // When no ';' is left, end is npos, so end - begin wraps to a huge count and substr takes the
    // rest of the string.
    names.push_back(files.substr(begin, end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return names;
}

// Only checks that the resolved path opens, so that AddSample can show a missing file to the user,
// while a file that opens but fails to load is only logged.
bool OpensForReading(const std::string& path) {
  std::FILE* file = std::fopen(Files::ResolvePath(path).c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

int ClampVolume(int volume) { return std::clamp(volume, 0, 100); }

}  // namespace

// A device that fails to open is logged and the system carries on; later calls still go to
// Device().
void SoundSystemImpl::InitSound() {
  if (!Device().Init()) LogError(W("Не удалось открыть звуковое устройство"));
}

void SoundSystemImpl::PauseSound() { Device().Pause(); }

void SoundSystemImpl::ResumeSound() { Device().Start(); }

void SoundSystemImpl::FreeSound() { Device().Free(); }

// Missing or unloadable files are skipped, but the record is added even with no variants, so the
// name is still found and PlayVariant returns quietly instead of showing a missing-name error.
void SoundSystemImpl::AddSample(const std::string& name, const std::string& files, int mix,
                                float volumeFactor, float freqFactor, float freqFactorVariation,
                                int pan) {
  SampleRecord record;
  record.name = name;
  record.volumeFactor = volumeFactor;
  record.freqFactor = freqFactor;
  record.freqFactorVariation = freqFactorVariation;
  record.pan = pan;
  for (const std::string& file : SplitFileList(files)) {
    std::string path = kSoundFolder + file;
    if (!OpensForReading(path)) {
      ShowError(W("Файл '") + path + W("' не найден!"));
      continue;
    }
    Platform::AudioHandle sample = Device().LoadSample(path, mix);
    if (sample == 0) {
      // A variant that cannot play is left out, so every playback of the name sounds.
      LogError(W("Не удалось загрузить звук '") + path + "'");
      continue;
    }
    // Each variant keeps its sample's own frequency, the base that freqFactor and the pitch scale.
    record.variants.push_back({sample, Device().SampleFrequency(sample)});
  }
  samples_.push_back(std::move(record));
}

// The record is kept even when the stream fails to open (stream 0); play, fade-in and delayed-play
// calls then return early for it.
void SoundSystemImpl::AddTrack(const std::string& name, const std::string& tag,
                               const std::string& file, bool useSoundVolume) {
  TrackRecord record;
  record.name = name;
  record.tag = tag;
  record.useSoundVolume = useSoundVolume;
  std::string path = kSoundFolder + file;
  record.stream = Device().CreateStream(path);
  if (record.stream == 0)
    LogError(W("Трек '") + name + W("': не удалось открыть файл '") + path + "'");
  tracks_.push_back(std::move(record));
}

void SoundSystemImpl::AddSampleFromElement(const TiXmlElement& element) {
  // A negative volume or frequency factor keeps the sample's own; factors above 10 are no
  // sound anyone means.
  constexpr float kMaxFactor = 10.0f;
  // kKeepPan is both the lowest pan accepted and the default, so an entry without a pan leaves the
  // device's pan alone.
  constexpr int kKeepPan = Platform::AudioDevice::kKeepPan;
  // Defaults: mix 2, volume factor 1, frequency factor -1 (the sample's own frequency) and no
  // variation.
  AddSample(TextAttribute(element, "id", ""), TextAttribute(element, "path", ""),
            BoundedIntAttribute(&element, "mix", 1, kMaxVoicesPerSample, 2),
            BoundedFloatAttribute(&element, "volumeFactor", -1.0f, kMaxFactor, 1.0f),
            BoundedFloatAttribute(&element, "freqFactor", -1.0f, kMaxFactor, -1.0f),
            BoundedFloatAttribute(&element, "freqFactorVariation", 0.0f, kMaxFactor, 0.0f),
            BoundedIntAttribute(&element, "pan", kKeepPan, 100, kKeepPan));
}

// A track without a tag falls in "Common", the tag FadeOutTracksByTag compares against.
void SoundSystemImpl::AddTrackFromElement(const TiXmlElement& element) {
  AddTrack(TextAttribute(element, "id", ""), TextAttribute(element, "tag", "Common"),
           TextAttribute(element, "path", ""), BoolAttribute(element, "useSoundVolume", false));
}

// The first record of that name wins; a missing name is shown to the user, whereas Track answers
// null quietly.
SampleRecord* SoundSystemImpl::FindSample(const std::string& name) {
  for (SampleRecord& sample : samples_)
    if (sample.name == name) return &sample;
  ShowError(W("Сэмпл '") + name + W("' не найден!"));
  return nullptr;
}

TrackRecord* SoundSystemImpl::FindTrack(const std::string& name) {
  for (TrackRecord& track : tracks_)
    if (track.name == name) return &track;
  ShowError(W("Трек '") + name + W("' не найден!"));
  return nullptr;
}

const TrackRecord* SoundSystemImpl::Track(const std::string& name) const {
  for (const TrackRecord& track : tracks_)
    if (track.name == name) return &track;
  return nullptr;
}

// A track flagged useSoundVolume follows the sound volume, any other the music volume; fades and
// restarts aim at this value.
int SoundSystemImpl::TargetVolume(const TrackRecord& track) const {
  return track.useSoundVolume ? soundVolume_ : musicVolume_;
}

void SoundSystemImpl::PlaySample(const std::string& name) { PlayVariant(name, 1.0f); }

void SoundSystemImpl::PlaySamplePitched(const std::string& name, float pitch) {
  PlayVariant(name, pitch);
}

void SoundSystemImpl::PlayVariant(const std::string& name, float pitch) {
  SampleRecord* sample = FindSample(name);
  if (!sample || sample->variants.empty()) return;
  size_t count = sample->variants.size();
  float r1 = static_cast<float>(Random::Next()) * kRandomScale;
  // With three variants and r1 = 0.5, 0.5 × 2.999 truncates to index 1; the min below keeps an r1
  // of 1 or more on the last variant.
  size_t index = static_cast<size_t>(r1 * (static_cast<float>(count) - 0.001f));
  const SampleVariant& variant = sample->variants[std::min(index, count - 1)];

  int frequency = Platform::AudioDevice::kKeepFrequency;
  if (sample->freqFactor >= 0.0f) {
    float v = sample->freqFactorVariation;
    float r2 = static_cast<float>(Random::Next()) * kRandomScale;
    // With r2 between 0 and 1 the factor lies between freqFactor − v and just under freqFactor +
    // v: freqFactor 1, v 0.1 and r2 0.5 give 0.9995.
    float factor = -v + r2 * (2.0f * v - 0.001f) + sample->freqFactor;
    // The pitch comes from scripts: the product is held to what a voice can play before
    // it becomes an int.
    const float hz = factor * static_cast<float>(variant.frequency) * pitch;
    // A non-finite result or one below 1 Hz keeps the sample's own frequency.
    if (std::isfinite(hz) && hz >= 1.0f) frequency = static_cast<int>(std::min(hz, kMaxPlayedHz));
  }
  int volume = Platform::AudioDevice::kKeepVolume;
  // The sample's volume is the sound volume scaled: 80 with a factor of 0.5 plays at 40; a
  // negative factor keeps the device's volume.
  if (sample->volumeFactor >= 0.0f)
    volume = static_cast<int>(static_cast<float>(soundVolume_) * sample->volumeFactor);

  Platform::AudioHandle channel = Device().PlaySample(variant.sample, frequency, volume, sample->pan);
  // Only the latest channel of each name is kept, so SetSoundVolume and StopAllSounds reach just
  // that voice of a sample played many times over.
  if (channel != 0) sampleChannels_[name] = channel;
}

void SoundSystemImpl::ApplyVolume(TrackRecord& track) {
  Device().SetChannelVolume(track.channel, track.volume);
}

// A track's stream handle doubles as its channel handle; the volume is set before PlayStream and
// again after it.
void SoundSystemImpl::StartTrack(TrackRecord& track, bool fromStart, bool loop) {
  track.playing = true;
  track.channel = track.stream;
  ApplyVolume(track);
  Device().PlayStream(track.stream, fromStart, loop);
  ApplyVolume(track);
}

void SoundSystemImpl::StartLoopedAtTarget(TrackRecord& track, int volume) {
  track.state = TrackState::Playing;
  track.volume = volume;
  StartTrack(track, true, true);
}

// The loop flag is not used: the track always starts from the beginning, looped, at its full
// target volume with no fade. An unknown, unopened or already playing track is left as it is.
void SoundSystemImpl::PlayTrack(const std::string& name, bool /*loop*/) {
  TrackRecord* track = FindTrack(name);
  if (!track || track->stream == 0 || track->playing) return;
  StartLoopedAtTarget(*track, TargetVolume(*track));
}

// Starts like PlayTrack but at volume 0, for SetTrackVolume or a fade-in to raise later.
void SoundSystemImpl::PlayTrackMuted(const std::string& name, bool /*loop*/) {
  TrackRecord* track = FindTrack(name);
  if (!track || track->stream == 0 || track->playing) return;
  StartLoopedAtTarget(*track, 0);
}

void SoundSystemImpl::FadeInTrack(const std::string& name, float fadeTime, bool loop) {
  FadeIn(name, fadeTime, loop, true);
}

void SoundSystemImpl::FadeInTrackContinue(const std::string& name, float fadeTime, bool loop) {
  FadeIn(name, fadeTime, loop, false);
}

// The fade runs from the track's current volume, which is 0 after a finished fade-out or a muted
// start.
void SoundSystemImpl::FadeIn(const std::string& name, float fadeTime, bool loop, bool fromStart) {
  TrackRecord* track = FindTrack(name);
  if (!track || track->stream == 0) return;
  track->fadeStartVolume = track->volume;
  track->fadeTime = fadeTime;
  track->elapsed = 0.0f;
  track->state = TrackState::FadingIn;
  // A looping track that plays keeps playing and fades from where its volume stands.
  if (!(track->playing && track->loop)) StartTrack(*track, fromStart, loop);
  // loop is stored only after the check above, so the check sees whether the track was looping
  // before this call.
  track->loop = loop;
}

// A track that is not playing or is already fading out is left alone, so a repeated fade-out does
// not restart from a lower volume.
void SoundSystemImpl::BeginFadeOut(TrackRecord& track, float fadeTime) {
  if (!track.playing || track.state == TrackState::FadingOut) return;
  track.fadeStartVolume = track.volume;
  track.fadeTime = fadeTime;
  track.elapsed = 0.0f;
  track.state = TrackState::FadingOut;
}

void SoundSystemImpl::FadeOutTrack(const std::string& name, float fadeTime) {
  if (TrackRecord* track = FindTrack(name)) BeginFadeOut(*track, fadeTime);
}

void SoundSystemImpl::FadeOutAllTracks(float fadeTime) { FadeOutTracks(nullptr, fadeTime); }

void SoundSystemImpl::FadeOutTracksByTag(const std::string& tag, float fadeTime) {
  FadeOutTracks(&tag, fadeTime);
}

void SoundSystemImpl::FadeOutTracks(const std::string* tag, float fadeTime) {
  for (TrackRecord& track : tracks_) {
    if (tag && track.tag != *tag) continue;
    BeginFadeOut(track, fadeTime);
    // A delayed start that has not happened yet is cancelled.
    if (track.state == TrackState::Delayed) {
      track.state = TrackState::Stopped;
      track.playing = false;
    }
  }
}

// Stops any current playback at once; UpdateTrack starts the stream without rewinding it after
// delay seconds and fades it in over fadeTime from the track's stored volume.
void SoundSystemImpl::DelayPlayTrack(const std::string& name, float delay, float fadeTime,
                                     bool loop) {
  TrackRecord* track = FindTrack(name);
  if (!track || track->stream == 0) return;
  if (track->playing) {
    Device().StopStream(track->stream);
    track->playing = false;
  }
  track->elapsed = 0.0f;
  track->fadeTime = fadeTime;
  track->delay = delay;
  track->state = TrackState::Delayed;
  track->loop = loop;
}

// Only tracks on the sound volume also get their channel volume zeroed; a music track's channel
// keeps its volume.
void SoundSystemImpl::StopTrack(const std::string& name) {
  TrackRecord* track = FindTrack(name);
  if (!track || !track->playing) return;
  track->playing = false;
  track->state = TrackState::Stopped;
  Device().StopStream(track->stream);
  if (track->useSoundVolume) Device().SetChannelVolume(track->channel, 0);
}

// A track that is fading out already counts as not playing.
bool SoundSystemImpl::IsTrackPlaying(const std::string& name) {
  TrackRecord* track = FindTrack(name);
  return track && track->playing && track->state != TrackState::FadingOut;
}

void SoundSystemImpl::SetTrackVolume(const std::string& name, int volume) {
  TrackRecord* track = FindTrack(name);
  if (!track) return;
  track->volume = ClampVolume(volume);
  ApplyVolume(*track);
}

// Playing music tracks take the new volume at once, except those fading out; a fading-in track's
// next Update recomputes its volume toward the new target.
void SoundSystemImpl::SetMusicVolume(int volume) {
  musicVolume_ = ClampVolume(volume);
  for (TrackRecord& track : tracks_) {
    if (!track.playing || track.useSoundVolume || track.state == TrackState::FadingOut) continue;
    track.volume = musicVolume_;
    ApplyVolume(track);
  }
}

// Each remembered sample channel is set to the bare sound volume, whatever that sample's
// volumeFactor.
void SoundSystemImpl::SetSoundVolume(int volume) {
  soundVolume_ = ClampVolume(volume);
  for (const auto& [name, channel] : sampleChannels_)
    Device().SetChannelVolume(channel, soundVolume_);
  for (TrackRecord& track : tracks_) {
    if (!track.playing || !track.useSoundVolume) continue;
    track.volume = soundVolume_;
    ApplyVolume(track);
  }
}

void SoundSystemImpl::StopAllSounds() {
  for (const auto& [name, channel] : sampleChannels_) Device().StopChannel(channel);
}

// Remembers the names of the playing tracks, fading-out ones included.
void SoundSystemImpl::SaveState() {
  savedTrackNames_.clear();
  for (const TrackRecord& track : tracks_)
    if (track.playing) savedTrackNames_.push_back(track.name);
}

// Saved tracks come back from their beginning, looped, at their target volume; tracks already
// playing are left alone.
void SoundSystemImpl::RestoreState() {
  for (const std::string& name : savedTrackNames_) {
    TrackRecord* track = FindTrack(name);
    if (!track || track->stream == 0 || track->playing) continue;
    StartLoopedAtTarget(*track, TargetVolume(*track));
  }
}

// The records are dropped together with the device, so no handle from before is used again;
// samples and tracks must be added afresh afterwards.
void SoundSystemImpl::ReleaseAndInit() {
  Device().Free();
  tracks_.clear();
  samples_.clear();
  sampleChannels_.clear();
  InitSound();
}

// The device's own update runs first; then only playing or delayed tracks advance.
void SoundSystemImpl::Update(float dt) {
  Device().Update();
  for (TrackRecord& track : tracks_)
    if (track.playing || track.state == TrackState::Delayed) UpdateTrack(track, dt);
}

void SoundSystemImpl::UpdateTrack(TrackRecord& track, float dt) {
  // elapsed counts from the start of the current fade or delay.
  track.elapsed += dt;
  track.channel = track.stream;
  switch (track.state) {
    case TrackState::FadingIn: {
      int target = TargetVolume(track);
      // Linear fade: from 20 toward 80 with fadeTime 2 and elapsed 0.5, f is 0.25 and the volume
      // 35. A fadeTime of 0 finishes at once without dividing.
      if (track.elapsed < track.fadeTime) {
        float f = track.elapsed / track.fadeTime;
        track.volume = track.fadeStartVolume +
                       static_cast<int>(static_cast<float>(target - track.fadeStartVolume) * f);
      } else {
        track.state = TrackState::Playing;
        track.volume = target;
      }
      ApplyVolume(track);
      break;
    }
    case TrackState::FadingOut:
      // From 80 with f = 0.25 the volume is 60; once the time is up the track is silenced, marked
      // stopped and its stream stopped.
      if (track.elapsed < track.fadeTime) {
        float f = track.elapsed / track.fadeTime;
        track.volume =
            track.fadeStartVolume - static_cast<int>(static_cast<float>(track.fadeStartVolume) * f);
        ApplyVolume(track);
      } else {
        track.state = TrackState::Stopped;
        track.playing = false;
        track.volume = 0;
        ApplyVolume(track);
        Device().StopStream(track.stream);
      }
      break;
    case TrackState::Delayed:
      // Strictly after the delay, the fade-in starts from the track's current volume with elapsed
      // reset, and a stopped stream resumes without rewinding.
      if (track.elapsed > track.delay) {
        track.fadeStartVolume = track.volume;
        track.elapsed = 0.0f;
        track.state = TrackState::FadingIn;
        if (!track.playing) StartTrack(track, false, track.loop);
      }
      break;
    case TrackState::Playing:
    case TrackState::Stopped:
      break;
  }
}

// Built on the first call and shared by every caller, SoundEngineHooks included.
SoundSystemImpl& GetSoundSystem() {
  static SoundSystemImpl system;
  return system;
}

}  // namespace Sound

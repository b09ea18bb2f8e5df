#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

class TiXmlElement;

namespace Sound {

// One file of a sound effect: the loaded sample and its own frequency in Hz.
struct SampleVariant {
  Platform::AudioHandle sample = 0;
  unsigned frequency = 0;
};

// A named sound effect; each playback picks one of its variants at random.
struct SampleRecord {
  std::string name;
  float volumeFactor = 1.0f;         // below 0: the sample's own volume
  float freqFactor = -1.0f;          // below 0: the sample's own frequency
  float freqFactorVariation = 0.0f;  // half-width of the random spread around freqFactor
  int pan = Platform::AudioDevice::kKeepPan;
  std::vector<SampleVariant> variants;
};

enum class TrackState : int { FadingIn = 0, FadingOut = 1, Playing = 2, Delayed = 3, Stopped = 4 };

// A named music (or ambience) stream.
struct TrackRecord {
  std::string name;
  std::string tag = "Common";
  Platform::AudioHandle stream = 0;  // 0: the file did not open; the track never plays
  Platform::AudioHandle channel = 0;
  int volume = 0;  // the volume last applied to the channel
  int fadeStartVolume = 0;
  TrackState state = TrackState::Stopped;
  bool playing = false;
  bool loop = false;
  bool useSoundVolume = false;  // follows the sound volume instead of the music volume
  float elapsed = 0.0f;
  float fadeTime = 0.0f;
  float delay = 0.0f;
};

// Music tracks and sound effects by name, their two volume classes (0..100), fades and
// delayed starts. Update runs once a frame after the controllers.
class SoundSystemImpl {
 public:
  static constexpr int kDefaultVolume = 75;

  // nullptr plays through the audio device in force (Platform::GetAudioDevice).
  explicit SoundSystemImpl(Platform::AudioDevice* device = nullptr) : device_(device) {}

  // The audio device follows the main window: opened with it, paused and resumed with its
  // activation, closed with it.
  void InitSound();
  void PauseSound();
  void ResumeSound();
  void FreeSound();

  // Loading, once per resource-list entry. Files are "sound\" + file name; several files of
  // one sample are separated by ';'.
  void AddSample(const std::string& name, const std::string& files, int mix, float volumeFactor,
                 float freqFactor, float freqFactorVariation, int pan);
  void AddTrack(const std::string& name, const std::string& tag, const std::string& file,
                bool useSoundVolume);
  // The "sample" and "track" entries of a resource list's "Sounds" section.
  void AddSampleFromElement(const TiXmlElement& element);
  void AddTrackFromElement(const TiXmlElement& element);

  // The operations scripts see.
  void PlaySample(const std::string& name);
  void PlayTrack(const std::string& name, bool loop);
  void FadeInTrack(const std::string& name, float fadeTime, bool loop);
  void FadeInTrackContinue(const std::string& name, float fadeTime, bool loop);
  void FadeOutTrack(const std::string& name, float fadeTime);
  void FadeOutAllTracks(float fadeTime);
  void DelayPlayTrack(const std::string& name, float delay, float fadeTime, bool loop);
  void SetSoundVolume(int volume);
  void SetMusicVolume(int volume);
  void ReleaseAndInit();
  void SaveState();
  void RestoreState();
  void StopAllSounds();

  // Called by the engine and the game screens.
  void Update(float dt);
  void PlaySamplePitched(const std::string& name, float pitch);
  void PlayTrackMuted(const std::string& name, bool loop);
  bool IsTrackPlaying(const std::string& name);
  void SetTrackVolume(const std::string& name, int volume);
  void StopTrack(const std::string& name);
  void FadeOutTracksByTag(const std::string& tag, float fadeTime);

  int SoundVolume() const { return soundVolume_; }
  int MusicVolume() const { return musicVolume_; }
  const std::vector<SampleRecord>& Samples() const { return samples_; }
  const std::vector<TrackRecord>& Tracks() const { return tracks_; }
  const std::vector<std::string>& SavedTrackNames() const { return savedTrackNames_; }
  const std::map<std::string, Platform::AudioHandle>& SampleChannels() const {
    return sampleChannels_;
  }
  // Quiet lookup (no report) for code that only asks.
  const TrackRecord* Track(const std::string& name) const;

 private:
  Platform::AudioDevice& Device() { return device_ ? *device_ : Platform::GetAudioDevice(); }
  // Lookups that report an unknown name (its box once, a log line every time).
  SampleRecord* FindSample(const std::string& name);
  TrackRecord* FindTrack(const std::string& name);
  int TargetVolume(const TrackRecord& track) const;
  void PlayVariant(const std::string& name, float pitch);
  void FadeIn(const std::string& name, float fadeTime, bool loop, bool fromStart);
  void BeginFadeOut(TrackRecord& track, float fadeTime);
  // Every track, or those of one tag (tag not null).
  void FadeOutTracks(const std::string* tag, float fadeTime);
  void StartTrack(TrackRecord& track, bool fromStart, bool loop);
  void StartLoopedAtTarget(TrackRecord& track, int volume);
  void ApplyVolume(TrackRecord& track);
  void UpdateTrack(TrackRecord& track, float dt);

  Platform::AudioDevice* device_;
  std::vector<SampleRecord> samples_;
  std::vector<TrackRecord> tracks_;
  std::vector<std::string> savedTrackNames_;
  std::map<std::string, Platform::AudioHandle> sampleChannels_;
  int soundVolume_ = kDefaultVolume;
  int musicVolume_ = kDefaultVolume;
};

// The program's one sound system (Lua global "Sound").
SoundSystemImpl& GetSoundSystem();

}  // namespace Sound

#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A handle of the audio device: a loaded sample, one playback (voice) of a sample, or a
// file stream. 0 is never a valid handle. Handles of one device never repeat, so a handle
// of a finished playback stays harmless: operations on it do nothing.
using AudioHandle = uint32_t;

// What the sound system asks of the audio library. Volumes are 0 (silent) .. 100 (full),
// pans -100 (left) .. 100 (right); the "keep" values below leave a setting as it is.
class AudioDevice {
 public:
  static constexpr int kKeepFrequency = -1;
  static constexpr int kKeepVolume = -1;
  static constexpr int kKeepPan = -101;

  virtual ~AudioDevice() = default;

  // Opens the output and starts it. False when no output could be opened; the device then
  // loads nothing and every call is harmless.
  virtual bool Init() = 0;
  // Global pause and resume of everything that plays (window deactivation).
  virtual void Pause() = 0;
  virtual void Start() = 0;
  // Stops the output and frees every sample and stream; their handles become invalid.
  virtual void Free() = 0;
  virtual bool IsOpen() const = 0;

  // A sample decoded whole into memory, played by up to maxVoices playbacks at once.
  // 0 when the file cannot be decoded.
  virtual AudioHandle LoadSample(const std::string& path, int maxVoices) = 0;
  // The sample's own frequency in Hz (0 for an unknown handle).
  virtual unsigned SampleFrequency(AudioHandle sample) const = 0;
  // Starts one playback; frequency in Hz. Answers the playback's channel handle, or 0 when
  // the sample is unknown or all its voices are busy.
  virtual AudioHandle PlaySample(AudioHandle sample, int frequency, int volume, int pan) = 0;

  // A file stream, decoded piece by piece while it plays. 0 when the file cannot be opened.
  virtual AudioHandle CreateStream(const std::string& path) = 0;
  // Starts the stream from its beginning (fromStart) or from where it stopped; loop plays
  // it again and again, otherwise it stops at its end.
  virtual void PlayStream(AudioHandle stream, bool fromStart, bool loop) = 0;
  virtual void StopStream(AudioHandle stream) = 0;

  // Channel operations: a sample playback or a stream. The volume takes effect at once.
  virtual void SetChannelVolume(AudioHandle channel, int volume) = 0;
  virtual void StopChannel(AudioHandle channel) = 0;
  virtual bool IsChannelPlaying(AudioHandle channel) const = 0;

  // Once a frame: keeps the streams fed.
  virtual void Update() = 0;
};

// OpenAL Soft output with files decoded by libsndfile (WAV, OGG Vorbis, FLAC ...).
std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice();

// Simulates the channel state without sound, for tests and headless runs. Files are read
// for their format only (libsndfile), so a missing or broken file fails as on real output.
class RecordingAudioDevice : public AudioDevice {
 public:
  enum class Kind { Sample, Voice, Stream };
  struct Channel {
    Kind kind = Kind::Sample;
    std::string path;
    AudioHandle sample = 0;   // of a voice: the sample it plays
    unsigned frequency = 0;   // of a sample: its own; of a voice: the one it plays at
    int maxVoices = 0;
    int volume = 100;
    int pan = 0;
    bool playing = false;
    bool loop = false;
    int startsFromBeginning = 0;  // streams: plays that restarted the file
    int resumes = 0;              // streams: plays that went on where it stopped
  };

  bool Init() override;
  void Pause() override { paused = true; }
  void Start() override { paused = false; }
  void Free() override;
  bool IsOpen() const override { return open; }

  AudioHandle LoadSample(const std::string& path, int maxVoices) override;
  unsigned SampleFrequency(AudioHandle sample) const override;
  AudioHandle PlaySample(AudioHandle sample, int frequency, int volume, int pan) override;

  AudioHandle CreateStream(const std::string& path) override;
  void PlayStream(AudioHandle stream, bool fromStart, bool loop) override;
  void StopStream(AudioHandle stream) override;

  void SetChannelVolume(AudioHandle channel, int volume) override;
  void StopChannel(AudioHandle channel) override;
  bool IsChannelPlaying(AudioHandle channel) const override;
  void Update() override { ++updates; }

  // Every playback of samples ends, as if their sound had run out.
  void FinishVoices();
  const Channel* Find(AudioHandle handle) const;
  // The voices started so far, oldest first.
  std::vector<AudioHandle> Voices() const;

  bool open = false;
  bool paused = false;
  int inits = 0;
  int frees = 0;
  int updates = 0;
  std::map<AudioHandle, Channel> channels;

 private:
  Channel* FindMutable(AudioHandle handle);
  AudioHandle nextHandle_ = 1;
};

// The device in force; the program installs the OpenAL one at start. Until then (and in
// tests) a recording device answers.
AudioDevice& GetAudioDevice();
void SetAudioDevice(AudioDevice* device);
RecordingAudioDevice& DefaultRecordingAudioDevice();

}  // namespace Platform

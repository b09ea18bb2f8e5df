// The OpenAL Soft back end of the audio device. Samples are decoded whole into one buffer
// when first played (only their header is read at load);
// streams keep their file open while they play and are fed a few short buffers at a time from Update, so
// no thread of our own is needed. A stream that ran dry during a long frame (a resource
// load) is restarted by the next Update. A stream holds a source only while it plays, and
// the context is asked for no more sources than the voices and playing streams need.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/SoundFile.h"

namespace Platform {

namespace {

// Not every alc.h declares the pause extension; look the functions up by name.
using DevicePauseFunction = void (*)(ALCdevice*);

constexpr int kStreamBuffers = 6;
constexpr int kStreamBufferDivisor = 4;  // each stream buffer holds a quarter second
constexpr size_t kMaxVoices = 64;
constexpr int kMaxPlayingStreams = 16;

float GainOf(int volume) { return static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f; }

ALenum FormatFor(int channels) {
  if (channels == 1) return AL_FORMAT_MONO16;
  if (channels == 2) return AL_FORMAT_STEREO16;
  return 0;
}

// Pans a mono source on a half circle in front of the listener; stereo sources ignore it.
void ApplyPan(ALuint source, int pan) {
  float x = static_cast<float>(std::clamp(pan, -100, 100)) / 100.0f;
  alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
}

void PrepareSource(ALuint source) {
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f);
}

ALint SourceState(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

bool SourceBusy(ALuint source) {
  ALint state = SourceState(source);
  return state == AL_PLAYING || state == AL_PAUSED;
}

struct SampleData {
  std::string path;  // resolved
  ALuint buffer = 0;  // 0 until first played
  bool failed = false;  // the decode failed: it never plays
  unsigned frequency = 0;
  int maxVoices = 1;
};

struct Voice {
  ALuint source = 0;
  AudioHandle handle = 0;
  AudioHandle sample = 0;
};

class FileStream {
 public:
  ~FileStream() { Close(); }

  // Reads the file's header and makes the stream's buffers; the decoder itself (some
  // hundred kilobytes for a compressed file, and as long to set up as a short effect takes
  // to decode) is opened only while the stream plays.
  bool Open(const std::string& path) {
    path_ = path;
    SoundFileInfo header;
    if (!ReadSampleHeader(path, header)) return false;
    info_.samplerate = header.rate;
    info_.channels = header.channels;
    info_.frames = header.frames;
    format_ = FormatFor(info_.channels);
    if (format_ == 0) return false;
    framesPerBuffer_ = std::max<sf_count_t>(256, info_.samplerate / kStreamBufferDivisor);
    alGetError();  // forget errors of earlier calls
    alGenBuffers(kStreamBuffers, buffers_.data());
    if (alGetError() != AL_NO_ERROR) return false;
    haveBuffers_ = true;
    return true;
  }

  void Close() {
    ReleaseSource();
    if (haveBuffers_) alDeleteBuffers(kStreamBuffers, buffers_.data());
    haveBuffers_ = false;
    CloseFile();
  }

  void Play(bool fromStart, bool loop) {
    sf_count_t position = Halt();
    if (!AcquireSource()) {
      playing_ = false;  // every source is in use
      return;
    }
    loop_ = loop;
    decodeFrame_ = fromStart || position >= info_.frames ? 0 : position;
    if (!OpenFile()) {
      playing_ = false;  // the file went away since it was read
      ReleaseSource();
      return;
    }
    sf_seek(file_, decodeFrame_, SEEK_SET);
    for (ALuint buffer : buffers_)
      if (!Queue(buffer)) break;
    playing_ = queued_ > 0;
    if (playing_) alSourcePlay(source_);
  }

  void Stop() {
    decodeFrame_ = Halt();
    if (decodeFrame_ >= info_.frames) decodeFrame_ = 0;
    playing_ = false;
    ReleaseSource();
    CloseFile();  // the next Play seeks to decodeFrame_
  }

  void SetVolume(int volume) {
    volume_ = volume;
    if (source_) alSourcef(source_, AL_GAIN, GainOf(volume));
  }
  bool Playing() const { return playing_; }
  ALuint Source() const { return source_; }

  void Update() {
    if (!playing_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      PopQueued();
      Queue(buffer);
    }
    if (SourceState(source_) == AL_STOPPED) {
      if (queued_ > 0) {
        alSourcePlay(source_);  // ran dry during a long frame
      } else {
        playing_ = false;  // a stream without loop reached its end
        decodeFrame_ = 0;
        ReleaseSource();
        CloseFile();
      }
    }
  }

 private:
  bool OpenFile() {
    if (file_) return true;
    SF_INFO info{};
    file_ = sf_open(path_.c_str(), SFM_READ, &info);
    if (!file_) return false;
    if (FormatFor(info.channels) != format_ || info.frames <= 0) {
      CloseFile();  // not what its header said when it was read
      return false;
    }
    info_ = info;
    scratch_.resize(static_cast<size_t>(framesPerBuffer_ * info_.channels));
    return true;
  }

  void CloseFile() {
    if (file_) sf_close(file_);
    file_ = nullptr;
    scratch_ = std::vector<short>();
  }

  bool AcquireSource() {
    if (source_) return true;
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
      source_ = 0;
      return false;
    }
    PrepareSource(source_);
    alSourcef(source_, AL_GAIN, GainOf(volume_));
    return true;
  }

  void ReleaseSource() {
    if (!source_) return;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    source_ = 0;
    queued_ = 0;
    queueHead_ = 0;
  }

  // Stops the source, empties its queue and answers the frame that was heard last.
  sf_count_t Halt() {
    if (!source_) return decodeFrame_;
    sf_count_t heard = decodeFrame_;
    if (queued_ > 0) {
      ALint offset = 0;
      alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
      heard = queueStart_[queueHead_] + offset;
      if (info_.frames > 0) heard %= info_.frames;
    }
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    queued_ = 0;
    queueHead_ = 0;
    return heard;
  }

  // Decodes the next piece into buffer and queues it; false at the end of a stream that
  // does not loop.
  bool Queue(ALuint buffer) {
    sf_count_t start = decodeFrame_;
    sf_count_t filled = 0;
    while (filled < framesPerBuffer_) {
      sf_count_t got = sf_readf_short(file_, scratch_.data() + filled * info_.channels,
                                      framesPerBuffer_ - filled);
      filled += std::max<sf_count_t>(got, 0);
      decodeFrame_ += std::max<sf_count_t>(got, 0);
      if (got > 0) continue;
      if (!loop_ || decodeFrame_ == 0) break;  // end of a one-shot (or empty) file
      decodeFrame_ = 0;
      sf_seek(file_, 0, SEEK_SET);
    }
    if (filled == 0) return false;
    alBufferData(buffer, format_, scratch_.data(),
                 static_cast<ALsizei>(filled * info_.channels * sizeof(short)),
                 info_.samplerate);
    alSourceQueueBuffers(source_, 1, &buffer);
    queueStart_[(queueHead_ + queued_) % kStreamBuffers] = start;
    ++queued_;
    return true;
  }

  void PopQueued() {
    if (queued_ == 0) return;
    queueHead_ = (queueHead_ + 1) % kStreamBuffers;
    --queued_;
  }

  std::string path_;
  SNDFILE* file_ = nullptr;  // only while it plays
  SF_INFO info_{};
  ALenum format_ = 0;
  ALuint source_ = 0;  // only while it plays
  int volume_ = 100;
  bool haveBuffers_ = false;
  std::array<ALuint, kStreamBuffers> buffers_{};
  std::array<sf_count_t, kStreamBuffers> queueStart_{};  // first frame of each queued buffer
  int queueHead_ = 0;
  int queued_ = 0;
  sf_count_t framesPerBuffer_ = 0;
  sf_count_t decodeFrame_ = 0;
  std::vector<short> scratch_;
  bool playing_ = false;
  bool loop_ = false;
};

class OpenAlAudioDevice : public AudioDevice {
 public:
  ~OpenAlAudioDevice() override { Free(); }

  bool Init() override {
    if (device_) return true;
    device_ = alcOpenDevice(nullptr);
    if (!device_) return false;
    // No effects are used: no auxiliary sends, whose mixing state every voice would carry.
    const ALCint attributes[] = {ALC_MONO_SOURCES, ALCint(kMaxVoices),
                                 ALC_STEREO_SOURCES, kMaxPlayingStreams,
                                 ALC_MAX_AUXILIARY_SENDS, 0, 0};
    context_ = alcCreateContext(device_, attributes);
    if (!context_ || !alcMakeContextCurrent(context_)) {
      Free();
      return false;
    }
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
      pauseDevice_ =
          reinterpret_cast<DevicePauseFunction>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
      resumeDevice_ = reinterpret_cast<DevicePauseFunction>(
          alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    }
    paused_ = false;
    return true;
  }

  void Pause() override {
    if (!device_ || paused_) return;
    paused_ = true;
    if (pauseDevice_) {
      pauseDevice_(device_);
      return;
    }
    // Without the extension: pause every source that plays and remember them.
    for (const Voice& voice : voices_) PauseSource(voice.source);
    for (auto& [handle, stream] : streams_) PauseSource(stream->Source());
  }

  void Start() override {
    if (!device_ || !paused_) return;
    paused_ = false;
    if (resumeDevice_) {
      resumeDevice_(device_);
      return;
    }
    if (!pausedSources_.empty()) alSourcePlayv(static_cast<ALsizei>(pausedSources_.size()),
                                               pausedSources_.data());
    pausedSources_.clear();
  }

  void Free() override {
    if (!device_) return;
    streams_.clear();
    for (Voice& voice : voices_) {
      alSourceStop(voice.source);
      alSourcei(voice.source, AL_BUFFER, 0);
      alDeleteSources(1, &voice.source);
    }
    voices_.clear();
    for (auto& [handle, sample] : samples_)
      if (sample.buffer) alDeleteBuffers(1, &sample.buffer);
    samples_.clear();
    pausedSources_.clear();
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    pauseDevice_ = resumeDevice_ = nullptr;
    paused_ = false;
  }

  bool IsOpen() const override { return device_ != nullptr; }

  AudioHandle LoadSample(const std::string& path, int maxVoices) override {
    if (!device_) return 0;
    SampleData sample;
    sample.path = Files::ResolvePath(path);
    SoundFileInfo info;
    if (!ReadSampleHeader(sample.path, info) || info.frames > kMaxSampleFrames) return 0;
    sample.frequency = static_cast<unsigned>(info.rate);
    sample.maxVoices = std::max(1, maxVoices);
    AudioHandle handle = nextHandle_++;
    samples_[handle] = sample;
    return handle;
  }

  unsigned SampleFrequency(AudioHandle sample) const override {
    auto it = samples_.find(sample);
    return it == samples_.end() ? 0 : it->second.frequency;
  }

  AudioHandle PlaySample(AudioHandle sampleHandle, int frequency, int volume, int pan) override {
    auto it = samples_.find(sampleHandle);
    if (it == samples_.end() || !Decoded(it->second)) return 0;
    const SampleData& sample = it->second;
    int busy = 0;
    Voice* freeVoice = nullptr;
    for (Voice& voice : voices_) {
      if (SourceBusy(voice.source)) {
        if (voice.sample == sampleHandle) ++busy;
      } else if (!freeVoice) {
        freeVoice = &voice;
      }
    }
    if (busy >= sample.maxVoices) return 0;
    if (!freeVoice) {
      if (voices_.size() >= kMaxVoices) return 0;
      Voice voice;
      alGetError();
      alGenSources(1, &voice.source);
      if (alGetError() != AL_NO_ERROR) return 0;
      PrepareSource(voice.source);
      voices_.push_back(voice);
      freeVoice = &voices_.back();
    }
    ALuint source = freeVoice->source;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sample.buffer));
    float pitch = frequency > 0 ? static_cast<float>(frequency) / static_cast<float>(sample.frequency)
                                : 1.0f;
    alSourcef(source, AL_PITCH, std::clamp(pitch, 0.1f, 10.0f));
    alSourcef(source, AL_GAIN, volume == kKeepVolume ? 1.0f : GainOf(volume));
    ApplyPan(source, pan == kKeepPan ? 0 : pan);
    alSourcePlay(source);
    freeVoice->handle = nextHandle_++;
    freeVoice->sample = sampleHandle;
    return freeVoice->handle;
  }

  AudioHandle CreateStream(const std::string& path) override {
    if (!device_) return 0;
    auto stream = std::make_unique<FileStream>();
    if (!stream->Open(Files::ResolvePath(path))) return 0;
    AudioHandle handle = nextHandle_++;
    streams_[handle] = std::move(stream);
    return handle;
  }

  void PlayStream(AudioHandle handle, bool fromStart, bool loop) override {
    if (FileStream* stream = FindStream(handle)) stream->Play(fromStart, loop);
  }

  void StopStream(AudioHandle handle) override {
    if (FileStream* stream = FindStream(handle)) StopFileStream(*stream);
  }

  void SetChannelVolume(AudioHandle channel, int volume) override {
    if (volume == kKeepVolume) return;
    if (FileStream* stream = FindStream(channel)) stream->SetVolume(volume);
    if (Voice* voice = FindVoice(channel)) alSourcef(voice->source, AL_GAIN, GainOf(volume));
  }

  void StopChannel(AudioHandle channel) override {
    if (FileStream* stream = FindStream(channel)) StopFileStream(*stream);
    if (Voice* voice = FindVoice(channel)) alSourceStop(voice->source);
  }

  bool IsChannelPlaying(AudioHandle channel) const override {
    auto it = streams_.find(channel);
    if (it != streams_.end()) return it->second->Playing();
    for (const Voice& voice : voices_)
      if (voice.handle == channel) return SourceBusy(voice.source);
    return false;
  }

  void Update() override {
    if (!device_) return;
    for (auto& [handle, stream] : streams_) {
      const ALuint source = stream->Source();
      stream->Update();
      if (stream->Source() != source) ForgetPaused(source);  // it reached its end
    }
  }

 private:
  // Decodes a sample into its buffer the first time it plays; false when it cannot be.
  static bool Decoded(SampleData& sample) {
    if (sample.buffer) return true;
    if (sample.failed) return false;
    sample.failed = true;
    SoundFileInfo info;
    std::vector<short> pcm;
    if (!DecodeSampleFile(sample.path, info, pcm)) return false;
    alGetError();
    alGenBuffers(1, &sample.buffer);
    alBufferData(sample.buffer, FormatFor(info.channels), pcm.data(),
                 static_cast<ALsizei>(info.frames * info.channels * sizeof(short)), info.rate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &sample.buffer);
      sample.buffer = 0;
      return false;
    }
    sample.frequency = static_cast<unsigned>(info.rate);
    sample.failed = false;
    return true;
  }

  void StopFileStream(FileStream& stream) {
    const ALuint source = stream.Source();
    stream.Stop();
    ForgetPaused(source);
  }

  // A stream's source is deleted when it stops: a later resume must not start its name.
  void ForgetPaused(ALuint source) {
    if (!source) return;
    pausedSources_.erase(std::remove(pausedSources_.begin(), pausedSources_.end(), source),
                         pausedSources_.end());
  }

  void PauseSource(ALuint source) {
    if (!source || SourceState(source) != AL_PLAYING) return;
    alSourcePause(source);
    pausedSources_.push_back(source);
  }

  FileStream* FindStream(AudioHandle handle) {
    auto it = streams_.find(handle);
    return it == streams_.end() ? nullptr : it->second.get();
  }

  Voice* FindVoice(AudioHandle handle) {
    if (handle == 0) return nullptr;
    for (Voice& voice : voices_)
      if (voice.handle == handle) return &voice;
    return nullptr;
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  DevicePauseFunction pauseDevice_ = nullptr;
  DevicePauseFunction resumeDevice_ = nullptr;
  bool paused_ = false;
  std::vector<ALuint> pausedSources_;
  std::map<AudioHandle, SampleData> samples_;
  std::vector<Voice> voices_;
  std::map<AudioHandle, std::unique_ptr<FileStream>> streams_;
  AudioHandle nextHandle_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice() {
  return std::make_unique<OpenAlAudioDevice>();
}

}  // namespace Platform

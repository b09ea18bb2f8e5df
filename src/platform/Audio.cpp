/*
 * Chooses the audio device in force and provides a recording device that simulates channels
 * without output. Every sample, voice and stream sits in one ordered map, keyed by handles from a
 * counter that starts at 1 and only grows, so handles never repeat and 0 stays free as the failure
 * answer. Samples and streams can be made only while the device is open; voices are started from a
 * sample and count against its maxVoices while they play. Free closes the device and erases every
 * entry but keeps the counter. GetAudioDevice answers the installed device, or the static
 * recording one while none is set.
 */
#include "platform/Audio.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/SoundFile.h"

namespace Platform {

namespace {

// The sample rate of an audio file, or 0 when libsndfile cannot read it.
unsigned ReadFileRate(const std::string& path) {
  SoundFileInfo info;
  // 0 also stands for failure: a file libsndfile cannot read makes LoadSample and CreateStream
  // answer handle 0.
  if (!ReadSoundFileInfo(Files::ResolvePath(path), info)) return 0;
  return static_cast<unsigned>(info.rate);
}

int ClampVolume(int volume) { return std::clamp(volume, 0, 100); }

AudioDevice* g_device = nullptr;

}  // namespace

bool RecordingAudioDevice::Init() {
  ++inits;
  open = true;
  paused = false;
  return true;
}

void RecordingAudioDevice::Free() {
  ++frees;
  open = false;
  channels.clear();
}

AudioHandle RecordingAudioDevice::LoadSample(const std::string& path, int maxVoices) {
  if (!open) return 0;
  unsigned rate = ReadFileRate(path);
  if (rate == 0) return 0;
  Channel sample;
  sample.kind = Kind::Sample;
  sample.path = path;
  sample.frequency = rate;
  // At least one voice, even for a maxVoices of 0 or less.
  sample.maxVoices = std::max(1, maxVoices);
  channels[nextHandle_] = sample;
  return nextHandle_++;
}

unsigned RecordingAudioDevice::SampleFrequency(AudioHandle sample) const {
  const Channel* channel = Find(sample);
  return channel && channel->kind == Kind::Sample ? channel->frequency : 0;
}

AudioHandle RecordingAudioDevice::PlaySample(AudioHandle sample, int frequency, int volume,
                                             int pan) {
  const Channel* source = Find(sample);
  if (!source || source->kind != Kind::Sample) return 0;
  int busy = 0;
  // Only voices still playing take a slot. A voice stopped by StopChannel or FinishVoices frees
  // its slot but stays in the map. Example: maxVoices 2 with two voices playing gives busy 2, so 0
  // is answered.
  for (const auto& [handle, channel] : channels)
    if (channel.kind == Kind::Voice && channel.sample == sample && channel.playing) ++busy;
  if (busy >= source->maxVoices) return 0;
  Channel voice;
  voice.kind = Kind::Voice;
  voice.path = source->path;
  voice.sample = sample;
  // Any frequency of 0 or below, not only kKeepFrequency, takes the sample's own rate. The keep
  // values give a new voice volume 100 and a centre pan, and other values are clamped.
  voice.frequency = frequency > 0 ? static_cast<unsigned>(frequency) : source->frequency;
  voice.volume = volume == kKeepVolume ? 100 : ClampVolume(volume);
  voice.pan = pan == kKeepPan ? 0 : std::clamp(pan, -100, 100);
  voice.playing = true;
  channels[nextHandle_] = voice;
  return nextHandle_++;
}

AudioHandle RecordingAudioDevice::CreateStream(const std::string& path) {
  if (!open || ReadFileRate(path) == 0) return 0;
  Channel stream;
  stream.kind = Kind::Stream;
  stream.path = path;
  stream.volume = 100;
  channels[nextHandle_] = stream;
  return nextHandle_++;
}

void RecordingAudioDevice::PlayStream(AudioHandle stream, bool fromStart, bool loop) {
  Channel* channel = FindMutable(stream);
  if (!channel || channel->kind != Kind::Stream) return;
  channel->playing = true;
  channel->loop = loop;
  // The simulation keeps no playback position, only counts of how each play began.
  if (fromStart)
    ++channel->startsFromBeginning;
  else
    ++channel->resumes;
}

void RecordingAudioDevice::StopStream(AudioHandle stream) {
  Channel* channel = FindMutable(stream);
  if (channel && channel->kind == Kind::Stream) channel->playing = false;
}

void RecordingAudioDevice::SetChannelVolume(AudioHandle handle, int volume) {
  Channel* channel = FindMutable(handle);
  // Samples have no volume of their own, and kKeepVolume leaves a channel's volume as it is.
  if (channel && channel->kind != Kind::Sample && volume != kKeepVolume)
    channel->volume = ClampVolume(volume);
}

void RecordingAudioDevice::StopChannel(AudioHandle handle) {
  Channel* channel = FindMutable(handle);
  if (channel && channel->kind != Kind::Sample) channel->playing = false;
}

bool RecordingAudioDevice::IsChannelPlaying(AudioHandle handle) const {
  const Channel* channel = Find(handle);
  return channel && channel->kind != Kind::Sample && channel->playing;
}

void RecordingAudioDevice::FinishVoices() {
  for (auto& [handle, channel] : channels)
    if (channel.kind == Kind::Voice) channel.playing = false;
}

const RecordingAudioDevice::Channel* RecordingAudioDevice::Find(AudioHandle handle) const {
  auto it = channels.find(handle);
  return it == channels.end() ? nullptr : &it->second;
}

RecordingAudioDevice::Channel* RecordingAudioDevice::FindMutable(AudioHandle handle) {
  auto it = channels.find(handle);
  return it == channels.end() ? nullptr : &it->second;
}

std::vector<AudioHandle> RecordingAudioDevice::Voices() const {
  std::vector<AudioHandle> voices;
  for (const auto& [handle, channel] : channels)
    if (channel.kind == Kind::Voice) voices.push_back(handle);
  return voices;
}

RecordingAudioDevice& DefaultRecordingAudioDevice() {
  static RecordingAudioDevice device;
  return device;
}

AudioDevice& GetAudioDevice() {
  return g_device ? *g_device : DefaultRecordingAudioDevice();
}

// The pointer is not owned; setting null brings back the recording device.
void SetAudioDevice(AudioDevice* device) { g_device = device; }

}  // namespace Platform

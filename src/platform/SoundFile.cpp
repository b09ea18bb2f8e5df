#include "platform/SoundFile.h"

#include <sndfile.h>

namespace Platform {

namespace {

SoundFileInfo InfoOf(const SF_INFO& sf) {
  SoundFileInfo info;
  info.rate = sf.samplerate;
  info.channels = sf.channels;
  info.frames = static_cast<long long>(sf.frames);
  return info;
}

}  // namespace

bool SoundFormatAcceptable(const SoundFileInfo& info) {
  return (info.channels == 1 || info.channels == 2) && info.rate >= kMinSampleRate &&
         info.rate <= kMaxSampleRate && info.frames > 0;
}

bool ReadSoundFileInfo(const std::string& path, SoundFileInfo& info) {
  SF_INFO sf{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &sf);
  if (!file) return false;
  sf_close(file);
  info = InfoOf(sf);
  return SoundFormatAcceptable(info);
}

bool DecodeSampleFile(const std::string& path, SoundFileInfo& info, std::vector<short>& pcm) {
  pcm.clear();
  SF_INFO sf{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &sf);
  if (!file) return false;
  info = InfoOf(sf);
  if (!SoundFormatAcceptable(info) || info.frames > kMaxSampleFrames) {
    sf_close(file);
    return false;
  }
  pcm.resize(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t frames = sf_readf_short(file, pcm.data(), info.frames);
  sf_close(file);
  if (frames <= 0) {
    pcm.clear();
    return false;
  }
  info.frames = frames;
  pcm.resize(static_cast<size_t>(frames * info.channels));
  return true;
}

}  // namespace Platform

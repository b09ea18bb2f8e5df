/*
 * Reads sound file headers, and decodes whole sample files to 16-bit PCM through libsndfile. For
 * Ogg Vorbis there is a faster header path that parses the file's bytes itself. Every reader ends
 * in SoundFormatAcceptable, so a header outside the accepted channels, rates or length counts as
 * failure. DecodeSampleFile also refuses files longer than kMaxSampleFrames before it allocates
 * anything.
 */
#include "platform/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace Platform {

namespace {

SoundFileInfo InfoOf(const SF_INFO& sf) {
  SoundFileInfo info;
  info.rate = sf.samplerate;
  info.channels = sf.channels;
  info.frames = static_cast<long long>(sf.frames);
  return info;
}

uint64_t LittleEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  // Bytes are gathered from the last down to the first, least significant first: the bytes 01 02
  // give 0x0201.
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

constexpr size_t kOggPageHeader = 27;  // "OggS" up to the segment count
constexpr size_t kVorbisIdHeader = 30;

// The first page's identification header and the last page's granule position (the
// stream's frame count). False for anything but a plain Ogg Vorbis file.
bool ReadOggVorbisHeader(const std::string& path, SoundFileInfo& info) {
  std::ifstream in(path, std::ios::binary);
  // Room for the first page's header, up to 255 lacing values, and the identification packet after
  // them.
  unsigned char first[kOggPageHeader + 255 + kVorbisIdHeader];
  in.read(reinterpret_cast<char*>(first), sizeof first);
  const size_t got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
  if (got < kOggPageHeader || std::memcmp(first, "OggS", 4) != 0) return false;
  // Byte 26 is the page's segment count, so the first packet starts after that many lacing bytes.
  const size_t packet = kOggPageHeader + first[26];
  if (got < packet + kVorbisIdHeader) return false;
  const unsigned char* id = first + packet;
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return false;
  // After the packet type, the "vorbis" tag and a 4-byte version, byte 11 holds the channel count
  // and bytes 12..15 the rate.
  info.channels = id[11];
  info.rate = static_cast<int>(LittleEndian(id + 12, 4));
  // Bytes 14..17 of each page hold the stream serial. Only final pages with the same serial are
  // used.
  const uint64_t serial = LittleEndian(first + 14, 4);

  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  // A whole Ogg page is shorter than 65536 bytes, so the start of the last page lies within this
  // tail.
  const std::streamoff tailSize = std::min<std::streamoff>(size, 65536 + kOggPageHeader);
  std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
  in.seekg(size - tailSize);
  in.read(reinterpret_cast<char*>(tail.data()), tailSize);
  if (in.gcount() != tailSize) return false;
  // The scan runs backwards from the last offset where a full page header still fits, so the first
  // match is the file's last page.
  for (size_t at = tail.size() - kOggPageHeader + 1; at-- > 0;) {
    const unsigned char* page = tail.data() + at;
    if (std::memcmp(page, "OggS", 4) != 0 || LittleEndian(page + 14, 4) != serial) continue;
    const uint64_t granule = LittleEndian(page + 6, 8);
    if (granule == ~uint64_t(0)) continue;  // a page on which no packet ends
    // The granule is clamped at 2^62 so that it stays positive once converted to long long.
    info.frames = static_cast<long long>(std::min<uint64_t>(granule, uint64_t(1) << 62));
    return true;
  }
  return false;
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
  // Only the header is wanted: the file closes at once, and the fields sf_open filled are kept.
  sf_close(file);
  info = InfoOf(sf);
  return SoundFormatAcceptable(info);
}

bool ReadSampleHeader(const std::string& path, SoundFileInfo& info) {
  SoundFileInfo ogg;
  // A file that is not plain Ogg Vorbis, or whose tail holds no usable page, goes to libsndfile.
  // An Ogg Vorbis file with an unacceptable format fails without that second try.
  if (ReadOggVorbisHeader(path, ogg)) {
    info = ogg;
    return SoundFormatAcceptable(info);
  }
  return ReadSoundFileInfo(path, info);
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
  // The header's count may exceed what was decoded, so info and pcm are trimmed to the frames
  // actually read.
  info.frames = frames;
  pcm.resize(static_cast<size_t>(frames * info.channels));
  return true;
}

}  // namespace Platform

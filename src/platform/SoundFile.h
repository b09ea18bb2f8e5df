#pragma once
#include <string>
#include <vector>

namespace Platform {

// Sample rates outside this range are refused: a broken header's 16 MHz or 2^31 Hz would
// size stream buffers in gigabytes and re-read the file millions of times per buffer.
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;
// Samples are short effects: two minutes at 48 kHz at most.
constexpr long long kMaxSampleFrames = 48000LL * 120;

// What a sound file's header says.
struct SoundFileInfo {
  int rate = 0;
  int channels = 0;
  long long frames = 0;
};

// True for a header the game plays: mono or stereo, a rate in range, at least one frame.
bool SoundFormatAcceptable(const SoundFileInfo& info);
// Reads the header of a file (path as it stands); false when libsndfile cannot open it or
// the format is not acceptable.
bool ReadSoundFileInfo(const std::string& path, SoundFileInfo& info);
// The same header read without setting up a decoder: an Ogg Vorbis file's rate and
// channels come from its identification header and its length from its last page (setting
// up the decoder costs as much as decoding a short effect); other files through libsndfile.
bool ReadSampleHeader(const std::string& path, SoundFileInfo& info);
// Decodes a whole sample file to 16-bit PCM, frames x channels values; false for a file
// that cannot be read, is not acceptable or is longer than kMaxSampleFrames.
bool DecodeSampleFile(const std::string& path, SoundFileInfo& info, std::vector<short>& pcm);

}  // namespace Platform

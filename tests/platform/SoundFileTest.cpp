// Sound-file headers: rates and channel counts outside what the game plays are refused for
// samples and streams alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/SoundFile.h"
#include "platform/TempFolderTestSupport.h"
#include "platform/ToneFileTestSupport.h"

namespace {

// A 16-bit PCM WAV of 100 silent frames whose header says rate and channels.
std::string WriteWav(const std::string& path, uint32_t rate, uint16_t channels) {
  std::string bytes;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(char(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { bytes.push_back(char(v)), bytes.push_back(char(v >> 8)); };
  const uint32_t data = 100u * channels * 2u;
  bytes += "RIFF";
  u32(36 + data);
  bytes += "WAVEfmt ";
  u32(16), u16(1), u16(channels), u32(rate), u32(rate * channels * 2u), u16(uint16_t(channels * 2)),
      u16(16);
  bytes += "data";
  u32(data);
  bytes.append(data, '\0');
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(SoundFileTest, RatesOutsideEightToOneHundredNinetyTwoKilohertzAreRefused) {
  const temp_test::TempFolder tempFolder("soundfile");
  const std::string folder = tempFolder.Path();
  const struct {
    uint32_t rate;
    uint16_t channels;
    bool accepted;
  } cases[] = {
      {22050, 1, true},     {8000, 2, true},        {192000, 1, true},
      {7999, 1, false},     {192001, 1, false},     {16000000, 1, false},
      {2147483648u, 1, false}, {22050, 3, false},
  };
  Platform::RecordingAudioDevice device;
  device.Init();
  for (const auto& c : cases) {
    const std::string path = WriteWav(folder + "/s" + std::to_string(c.rate) + ".wav", c.rate,
                                      c.channels);
    Platform::SoundFileInfo info;
    EXPECT_EQ(c.accepted, Platform::ReadSoundFileInfo(path, info)) << c.rate;
    EXPECT_EQ(c.accepted, Platform::ReadSampleHeader(path, info)) << c.rate;
    std::vector<short> pcm;
    EXPECT_EQ(c.accepted, Platform::DecodeSampleFile(path, info, pcm)) << c.rate;
    EXPECT_EQ(c.accepted ? 100u * c.channels : 0u, pcm.size()) << c.rate;
    // Tracks as samples: a refused header makes no stream.
    EXPECT_EQ(c.accepted, device.CreateStream(path) != 0) << c.rate;
    EXPECT_EQ(c.accepted, device.LoadSample(path, 1) != 0) << c.rate;
  }
}

// The header read without a decoder says what the decoder says, for Ogg Vorbis (read by
// hand) and the rest.
TEST(SoundFileTest, SampleHeadersAgreeWithTheDecoder) {
  const temp_test::TempFolder tempFolder("soundheader");
  const std::string folder = tempFolder.Path();
  tone_test::WriteTone(folder + "/tone.ogg", 660.0f, 1.5f, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  tone_test::WriteTone(folder + "/tone.wav", 440.0f, 0.5f, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::ofstream(folder + "/notvorbis.ogg", std::ios::binary) << "OggS" + std::string(80, '\0');
  for (const char* name : {"tone.ogg", "tone.wav"}) {
    Platform::SoundFileInfo header, decoded;
    std::vector<short> pcm;
    ASSERT_TRUE(Platform::ReadSampleHeader(folder + "/" + name, header)) << name;
    ASSERT_TRUE(Platform::DecodeSampleFile(folder + "/" + name, decoded, pcm)) << name;
    EXPECT_EQ(decoded.rate, header.rate) << name;
    EXPECT_EQ(decoded.channels, header.channels) << name;
    EXPECT_EQ(decoded.frames, header.frames) << name;
  }
  Platform::SoundFileInfo info;
  EXPECT_FALSE(Platform::ReadSampleHeader(folder + "/notvorbis.ogg", info));
  EXPECT_FALSE(Platform::ReadSampleHeader(folder + "/missing.ogg", info));
}

// Ogg Vorbis files whose headers are damaged (the decoder gives up while opening them) are
// refused by every reader, as samples and as streams.
TEST(SoundFileTest, DamagedOggVorbisHeadersAreRefused) {
  const temp_test::TempFolder owner("damagedogg");
  const std::string& folder = owner.Path();
  tone_test::WriteTone(folder + "/tone.ogg", 660.0f, 0.5f, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  std::string bytes;
  {
    std::ifstream in(folder + "/tone.ogg", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t codebook = bytes.find("BCV");  // the first codebook's sync pattern
  ASSERT_NE(std::string::npos, codebook);
  std::string badCodebook = bytes;
  badCodebook[codebook] = 'X';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"cut.ogg", bytes.substr(0, 120)}, {"codebook.ogg", badCodebook}};
  Platform::RecordingAudioDevice device;
  device.Init();
  for (const auto& c : cases) {
    const std::string path = folder + "/" + c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    Platform::SoundFileInfo info;
    EXPECT_FALSE(Platform::ReadSoundFileInfo(path, info)) << c.name;
    std::vector<short> pcm;
    EXPECT_FALSE(Platform::DecodeSampleFile(path, info, pcm)) << c.name;
    EXPECT_TRUE(pcm.empty()) << c.name;
    EXPECT_EQ(0u, device.CreateStream(path)) << c.name;
    EXPECT_EQ(0u, device.LoadSample(path, 1)) << c.name;
  }
}

}  // namespace

// The OpenAL Soft back end. ctest runs these with ALSOFT_DRIVERS=null (no real output); the
// sound system's wave-file test (tests/render) listens to what really comes out.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/TempFolderTestSupport.h"
#include "platform/ToneFileTestSupport.h"

namespace {

using tone_test::WriteTone;

class OpenAlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = tempFolder_.Path();
    WriteTone(folder_ + "/tone.wav", 440.0f, 1.0f, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    WriteTone(folder_ + "/tone.ogg", 660.0f, 1.0f, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    WriteTone(folder_ + "/blip.wav", 440.0f, 0.05f, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  }

  bool Open() { return device_->Init(); }

  temp_test::TempFolder tempFolder_{"audio"};
  std::string folder_;
  std::unique_ptr<Platform::AudioDevice> device_ = Platform::CreateOpenAlAudioDevice();
};

TEST_F(OpenAlAudioTest, SamplesDecodeAndShareTheirVoices) {
  EXPECT_EQ(device_->LoadSample(folder_ + "/tone.wav", 2), 0u);  // no device yet
  if (!Open()) GTEST_SKIP() << "no OpenAL output device";
  Platform::AudioHandle wav = device_->LoadSample(folder_ + "/tone.wav", 2);
  Platform::AudioHandle ogg = device_->LoadSample(folder_ + "/TONE.ogg", 1);  // name resolved
  ASSERT_NE(wav, 0u);
  ASSERT_NE(ogg, 0u);
  EXPECT_EQ(device_->SampleFrequency(wav), 22050u);
  ASSERT_TRUE(Files::WriteFileAtomically(folder_ + "/junk.wav", "RIFF but not really"));
  EXPECT_EQ(device_->LoadSample(folder_ + "/junk.wav", 2), 0u);
  EXPECT_EQ(device_->LoadSample(folder_ + "/missing.wav", 2), 0u);

  Platform::AudioHandle first = device_->PlaySample(wav, 33075, 50, -100);
  Platform::AudioHandle second = device_->PlaySample(wav, -1, -1, -101);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_TRUE(device_->IsChannelPlaying(first));
  EXPECT_EQ(device_->PlaySample(wav, -1, 100, 0), 0u);  // both voices busy
  EXPECT_NE(device_->PlaySample(ogg, -1, 100, 0), 0u);  // another sample has its own

  device_->StopChannel(first);
  EXPECT_FALSE(device_->IsChannelPlaying(first));
  Platform::AudioHandle third = device_->PlaySample(wav, -1, 100, 0);
  ASSERT_NE(third, 0u);
  EXPECT_NE(third, first);
  // The finished playback's handle may share the new voice's source; it must not touch it.
  device_->StopChannel(first);
  device_->SetChannelVolume(first, 0);
  EXPECT_TRUE(device_->IsChannelPlaying(third));

  device_->Free();
  EXPECT_FALSE(device_->IsChannelPlaying(third));
  EXPECT_EQ(device_->PlaySample(wav, -1, 100, 0), 0u);
}

TEST_F(OpenAlAudioTest, StreamsStopResumeAndEnd) {
  if (!Open()) GTEST_SKIP() << "no OpenAL output device";
  EXPECT_EQ(device_->CreateStream(folder_ + "/missing.ogg"), 0u);
  Platform::AudioHandle music = device_->CreateStream(folder_ + "/tone.ogg");
  Platform::AudioHandle blip = device_->CreateStream(folder_ + "/blip.wav");
  ASSERT_NE(music, 0u);
  ASSERT_NE(blip, 0u);

  device_->PlayStream(music, true, true);
  EXPECT_TRUE(device_->IsChannelPlaying(music));
  device_->SetChannelVolume(music, 40);
  device_->StopStream(music);
  EXPECT_FALSE(device_->IsChannelPlaying(music));
  device_->PlayStream(music, false, true);
  EXPECT_TRUE(device_->IsChannelPlaying(music));

  // A short stream without loop ends by itself once the mixer has played it.
  device_->PlayStream(blip, true, false);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (device_->IsChannelPlaying(blip) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    device_->Update();
  }
  EXPECT_FALSE(device_->IsChannelPlaying(blip));
  EXPECT_TRUE(device_->IsChannelPlaying(music));  // the looping one goes on
  // A stream opens its file only while it plays: an ended one starts again, and one whose
  // file went away in between stays silent.
  device_->PlayStream(blip, false, false);
  EXPECT_TRUE(device_->IsChannelPlaying(blip));
  device_->StopStream(blip);
  std::remove((folder_ + "/blip.wav").c_str());
  device_->PlayStream(blip, true, false);
  EXPECT_FALSE(device_->IsChannelPlaying(blip));

  device_->Pause();
  device_->Update();
  device_->Start();
  EXPECT_TRUE(device_->IsChannelPlaying(music));
}

TEST_F(OpenAlAudioTest, StreamsHoldASourceOnlyWhilePlaying) {
  if (!Open()) GTEST_SKIP() << "no OpenAL output device";
  // More tracks than the context has sources: each still plays when started.
  std::vector<Platform::AudioHandle> tracks;
  for (int i = 0; i < 300; ++i) tracks.push_back(device_->CreateStream(folder_ + "/blip.wav"));
  for (Platform::AudioHandle track : tracks) {
    ASSERT_NE(track, 0u);
    device_->PlayStream(track, true, true);
    EXPECT_TRUE(device_->IsChannelPlaying(track));
    device_->StopStream(track);
  }
}

}  // namespace

// Plays a cross-fade of two music tracks through OpenAL Soft's wave-file writer and listens
// to the file. OpenAL reads its driver choice once per process, so this test runs only as
// the first OpenAL user of its process (as ctest runs it); the other sound tests use the
// recording device.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/TempFolderTestSupport.h"
#include "platform/ToneFileTestSupport.h"
#include "render/SoundSystem.h"

namespace {

using tone_test::WriteTone;

// Power of one frequency in a stretch of signal (Goertzel).
double ToneLevel(const std::vector<float>& signal, size_t from, size_t to, double hz, double rate) {
  double coefficient = 2.0 * std::cos(2.0 * M_PI * hz / rate);
  double s1 = 0.0, s2 = 0.0;
  for (size_t i = from; i < to && i < signal.size(); ++i) {
    double s0 = signal[i] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / static_cast<double>(to - from);
}

// Runs the sound system's frame updates in real time for a while.
void PlayFor(Sound::SoundSystemImpl& sound, double seconds) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now(), last = start;
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto now = Clock::now();
    sound.Update(static_cast<float>(std::chrono::duration<double>(now - last).count()));
    last = now;
  }
}

TEST(SoundWaveOutput, TwoTracksCrossFade) {
  std::string oldFolder = Files::CurrentFolder();
  const temp_test::TempFolder tempFolder("wave");
  const std::string folder = tempFolder.Path();
  ASSERT_TRUE(Files::CreateFolderPath(folder + "/sound"));
  WriteTone(folder + "/sound/low.wav", 440.0f, 1.0f, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  WriteTone(folder + "/sound/high.ogg", 660.0f, 1.0f, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  std::string wave = folder + "/out.wav";
  // Older OpenAL Soft takes the file name from its configuration only, newer ones from the
  // environment too.
  std::string config = folder + "/alsoft.conf";
  ASSERT_TRUE(Files::WriteFileAtomically(config, "[wave]\nfile = " + wave + "\n"));
  setenv("ALSOFT_CONF", config.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_WAVEFILE", wave.c_str(), 1);
  ASSERT_TRUE(Files::SetCurrentFolder(folder));

  std::unique_ptr<Platform::AudioDevice> device = Platform::CreateOpenAlAudioDevice();
  Sound::SoundSystemImpl sound(device.get());
  sound.InitSound();
  ASSERT_TRUE(device->IsOpen());
  sound.AddTrack("Low", "Common", "low.wav", false);
  sound.AddTrack("High", "Common", "high.ogg", false);
  sound.SetMusicVolume(100);
  sound.PlayTrack("Low", true);
  PlayFor(sound, 1.0);
  sound.FadeOutTrack("Low", 0.5f);
  sound.FadeInTrack("High", 0.5f, true);
  PlayFor(sound, 1.2);
  EXPECT_FALSE(sound.Track("Low")->playing);
  sound.FreeSound();
  Files::SetCurrentFolder(oldFolder);
  setenv("ALSOFT_DRIVERS", "null", 1);

  SF_INFO info{};
  SNDFILE* file = sf_open(wave.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << "no wave file written";
  std::vector<float> frames(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  ASSERT_GT(info.frames, info.samplerate);
  std::vector<float> mono(static_cast<size_t>(info.frames));
  for (size_t i = 0; i < mono.size(); ++i) {
    for (int c = 0; c < info.channels; ++c) mono[i] += frames[i * info.channels + c];
    mono[i] /= static_cast<float>(info.channels);
  }
  double rate = info.samplerate;
  // Before the cross-fade only the low track sounds, at its end only the high one. The
  // writer may run a while before the first buffer plays (a busy machine), so the early
  // stretch is measured from the first sound on.
  size_t onset = 0;
  while (onset < mono.size() && std::fabs(mono[onset]) < 1e-4f) ++onset;
  size_t rate10 = static_cast<size_t>(rate / 10);
  size_t earlyFrom = onset + rate10, earlyTo = onset + 5 * rate10;
  size_t lateFrom = mono.size() - 5 * rate10, lateTo = mono.size() - rate10;
  double earlyLow = ToneLevel(mono, earlyFrom, earlyTo, 440.0, rate);
  double earlyHigh = ToneLevel(mono, earlyFrom, earlyTo, 660.0, rate);
  double lateLow = ToneLevel(mono, lateFrom, lateTo, 440.0, rate);
  double lateHigh = ToneLevel(mono, lateFrom, lateTo, 660.0, rate);
  EXPECT_GT(earlyLow, 1e-3);
  EXPECT_GT(earlyLow, 100.0 * earlyHigh);
  EXPECT_GT(lateHigh, 1e-3);
  EXPECT_GT(lateHigh, 100.0 * lateLow);
  // Through the cross-fade both are heard together for a while (a hard switch from one to
  // the other would give at most one short window with both).
  size_t window = static_cast<size_t>(rate / 20);
  std::vector<double> low, high;
  for (size_t from = 0; from + window <= mono.size(); from += window) {
    low.push_back(ToneLevel(mono, from, from + window, 440.0, rate));
    high.push_back(ToneLevel(mono, from, from + window, 660.0, rate));
  }
  double lowPeak = *std::max_element(low.begin(), low.end());
  double highPeak = *std::max_element(high.begin(), high.end());
  int together = 0;
  for (size_t i = 0; i < low.size(); ++i)
    if (low[i] > 0.02 * lowPeak && high[i] > 0.02 * highPeak) ++together;
  EXPECT_GE(together, 3);
}

}  // namespace

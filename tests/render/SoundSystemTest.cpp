/*
 * These tests drive a SoundSystemImpl wired to a RecordingAudioDevice inside a temporary game
 * folder that holds silent WAV files and one file that is not sound. Each test checks two things:
 * the system's own track and sample records, and what the device recorded for each stream or
 * voice. The fixture fixes the setup order: files first, then the folder switch, a log and
 * message-box reset, a seeded generator, and only then InitSound and the Music, Forest and Wind
 * tracks. Random::SetOverride lets a test script the generator's values, and TearDown clears it.
 * The last tests cover SoundEngineHooks on a globally installed device and the fallback of extreme
 * resource numbers.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <tinyxml.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "platform/Audio.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/TempFolderTestSupport.h"
#include "render/SoundEngineHooks.h"
#include "render/SoundSystem.h"

namespace {

using Platform::RecordingAudioDevice;
using Sound::TrackState;

// Writes 256 zero frames of mono 16-bit PCM at the given rate, so the file is valid but silent.
// Its sample rate is the base that the frequency checks multiply.
void WriteSilentWav(const std::string& path, int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  std::vector<short> frames(256, 0);
  sf_writef_short(file, frames.data(), static_cast<sf_count_t>(frames.size()));
  sf_close(file);
}

// A game folder with a few sound files, the sound system on a recording device, the
// generator under the test's control and a fresh log and error-box record.
class SoundSystemTest : public ::testing::Test {
 protected:
  // Click2.wav gets 11025 Hz instead of 22050 so a voice's frequency shows which variant played.
  // The current folder changes only after the files exist, because the paths the tests expect are
  // relative to it. InitSound runs before AddTrack.
  void SetUp() override {
    oldFolder_ = Files::CurrentFolder();
    folder_ = tempFolder_.Path();
    ASSERT_TRUE(Files::CreateFolderPath(folder_ + "/sound"));
    WriteSilentWav(folder_ + "/sound/click.wav", 22050);
    WriteSilentWav(folder_ + "/sound/Click2.wav", 11025);
    WriteSilentWav(folder_ + "/sound/music.wav", 22050);
    WriteSilentWav(folder_ + "/sound/forest.wav", 22050);
    WriteSilentWav(folder_ + "/sound/wind.wav", 22050);
    ASSERT_TRUE(Files::WriteFileAtomically(folder_ + "/sound/broken.wav", "not a sound"));
    ASSERT_TRUE(Files::SetCurrentFolder(folder_));
    Log().Open(folder_ + "/log.htm", true);
    Platform::DefaultRecordedMessageBoxes().boxes.clear();
    ResetShownErrorReports();
    // A fixed seed makes the real-generator loops draw the same sequence on every run.
    Random::Seed(7);
    sound_.InitSound();
    sound_.AddTrack("Music", "Common", "music.wav", false);
    sound_.AddTrack("Forest", "Common", "forest.wav", false);
    sound_.AddTrack("Wind", "Common", "wind.wav", true);
  }

  // Clearing the override matters because several tests install lambdas that capture their own
  // locals by reference.
  void TearDown() override {
    Random::SetOverride(nullptr);
    Files::SetCurrentFolder(oldFolder_);
  }

  // Dereferences the record pointer unchecked, so tests call it only with names that were
  // registered.
  const Sound::TrackRecord& Track(const std::string& name) { return *sound_.Track(name); }
  // Maps a track to the device channel recorded under its stream handle.
  const RecordingAudioDevice::Channel& Stream(const std::string& name) {
    return *device_.Find(Track(name).stream);
  }
  std::vector<Platform::RecordedMessageBoxes::Box>& Boxes() {
    return Platform::DefaultRecordedMessageBoxes().boxes;
  }
  std::string LogText() {
    std::string text;
    Files::ReadWholeFile(folder_ + "/log.htm", text);
    return text;
  }

  temp_test::TempFolder tempFolder_{"sound"};
  std::string oldFolder_, folder_;
  RecordingAudioDevice device_;
  // Declared after device_, so device_ exists when its address is handed to the sound system.
  Sound::SoundSystemImpl sound_{&device_};
};

// Worked values for fade-in from 0 to 75 over 1 s in 0.25 s steps: 75×0.25 = 18.75 gives 18, then
// 37.5 gives 37, 56.25 gives 56, then 75 and held. Falling from 100 to 40 moves 15 per step.
// Fade-out from 80 over 0.5 s reaches 40, then 0, and then stops. A zero fade time lands on the
// target at the first update.
TEST_F(SoundSystemTest, FadesFollowTheVolumeTable) {
  struct Case {
    const char* what;
    int startVolume;   // the track's stored volume before the fade
    int musicVolume;
    bool fadeIn;
    float fadeTime;
    std::vector<int> volumes;  // after each Update(0.25)
    TrackState endState;
  };
  const Case cases[] = {
      {"fade in from silence", 0, 75, true, 1.0f, {18, 37, 56, 75, 75}, TrackState::Playing},
      {"fade in from above the target falls", 100, 40, true, 1.0f, {85, 70, 55, 40},
       TrackState::Playing},
      {"fade out", 80, 80, false, 0.5f, {40, 0, 0}, TrackState::Stopped},
      {"zero fade time ends at once", 0, 60, true, 0.0f, {60}, TrackState::Playing},
  };
  // Each case ends with StopTrack, so the next case starts from a stopped Music track.
  // SCOPED_TRACE names the failing case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sound_.SetMusicVolume(c.musicVolume);
    sound_.SetTrackVolume("Music", c.startVolume);
    if (c.fadeIn) {
      sound_.FadeInTrack("Music", c.fadeTime, true);
    } else {
      sound_.PlayTrack("Music", true);
      sound_.FadeOutTrack("Music", c.fadeTime);
    }
    for (int expected : c.volumes) {
      sound_.Update(0.25f);
      EXPECT_EQ(Track("Music").volume, expected);
      EXPECT_EQ(Stream("Music").volume, expected);
    }
    EXPECT_EQ(Track("Music").state, c.endState);
    EXPECT_EQ(Stream("Music").playing, c.endState != TrackState::Stopped);
    sound_.StopTrack("Music");
  }
}

// The later 10 s requests do not stretch the first 1 s fade. After its remaining 0.5 s the track
// is stopped. IsTrackPlaying is already false while the track fades out.
TEST_F(SoundSystemTest, FadeOutStopsTheStreamAndKeepsTheFirstFade) {
  sound_.PlayTrack("Music", true);
  sound_.FadeOutTrack("Music", 1.0f);
  sound_.Update(0.5f);
  sound_.FadeOutTrack("Music", 10.0f);  // already fading out: ignored
  sound_.FadeOutAllTracks(10.0f);
  EXPECT_FALSE(sound_.IsTrackPlaying("Music"));
  sound_.Update(0.5f);
  EXPECT_EQ(Track("Music").state, TrackState::Stopped);
  EXPECT_FALSE(Track("Music").playing);
  EXPECT_FALSE(Stream("Music").playing);  // really silent, not just at volume 0
}

// Music plays at 75; SetMusicVolume(50) then makes 50 the target, and SetTrackVolume stores 75 as
// the starting volume.
TEST_F(SoundSystemTest, DelayedTrackStopsResumesAndFadesToTarget) {
  sound_.PlayTrack("Music", true);  // at 75
  sound_.SetMusicVolume(50);        // now 50, the stored volume
  sound_.SetTrackVolume("Music", 75);
  sound_.DelayPlayTrack("Music", 2.0f, 1.0f, true);
  EXPECT_FALSE(Stream("Music").playing);  // stopped at once
  EXPECT_EQ(Track("Music").state, TrackState::Delayed);

  // After exactly 2.0 s the delay has not passed; only the 0.25 s step that crosses it resumes the
  // stream.
  sound_.Update(1.0f);
  sound_.Update(1.0f);  // exactly the delay: still waiting
  EXPECT_FALSE(Stream("Music").playing);
  sound_.Update(0.25f);  // past the delay: resumes where it stopped, fade begins
  EXPECT_TRUE(Stream("Music").playing);
  EXPECT_EQ(Stream("Music").resumes, 1);
  EXPECT_EQ(Stream("Music").startsFromBeginning, 1);
  EXPECT_TRUE(Stream("Music").loop);
  EXPECT_EQ(Track("Music").state, TrackState::FadingIn);
  // The fade clock starts at the resume, so the 0.25 s overshoot does not move the volume yet.
  EXPECT_EQ(Track("Music").volume, 75);
  sound_.Update(0.5f);
  // Halfway through the 1 s fade from 75 to 50: 75 + int(-12.5) = 75 - 12 = 63.
  EXPECT_EQ(Track("Music").volume, 75 + static_cast<int>(-25 * 0.5f));
  sound_.Update(0.5f);
  EXPECT_EQ(Track("Music").state, TrackState::Playing);
  EXPECT_EQ(Stream("Music").volume, 50);
}

// A delayed track is stopped outright rather than faded. Over the following 4 s it never starts or
// resumes, while the playing Music fades and falls silent.
TEST_F(SoundSystemTest, FadeOutAllTracksCancelsDelayedTracks) {
  sound_.PlayTrack("Music", true);
  sound_.DelayPlayTrack("Forest", 0.5f, 1.0f, true);
  sound_.FadeOutAllTracks(1.0f);
  EXPECT_EQ(Track("Forest").state, TrackState::Stopped);
  EXPECT_EQ(Track("Music").state, TrackState::FadingOut);
  for (int i = 0; i < 8; ++i) sound_.Update(0.5f);
  EXPECT_EQ(Stream("Forest").startsFromBeginning + Stream("Forest").resumes, 0);
  EXPECT_FALSE(Stream("Music").playing);
}

// PlayTrack ignores its loop argument, and on a playing track it leaves both stream and stored
// volume untouched.
TEST_F(SoundSystemTest, PlayAndFadeInOnPlayingTracks) {
  sound_.PlayTrack("Music", false);
  EXPECT_TRUE(Stream("Music").loop);  // PlayTrack always loops
  sound_.SetTrackVolume("Music", 30);
  sound_.PlayTrack("Music", true);  // already plays: nothing changes, not even the volume
  EXPECT_EQ(Track("Music").volume, 30);
  EXPECT_EQ(Stream("Music").startsFromBeginning, 1);

  // Started by PlayTrack the loop flag is clear, so a fade-in restarts it from the start.
  sound_.FadeInTrack("Music", 1.0f, true);
  EXPECT_EQ(Stream("Music").startsFromBeginning, 2);
  // Now it plays looped: a second fade-in keeps it going and fades from its volume.
  sound_.Update(0.5f);
  // The stored volume partway through the first fade becomes the start of the second fade.
  int volume = Track("Music").volume;
  sound_.FadeInTrack("Music", 1.0f, true);
  EXPECT_EQ(Stream("Music").startsFromBeginning, 2);
  EXPECT_EQ(Track("Music").fadeStartVolume, volume);

  // A fade-in that continues resumes the stream where it stopped.
  sound_.FadeInTrackContinue("Forest", 1.0f, false);
  EXPECT_EQ(Stream("Forest").resumes, 1);
  EXPECT_FALSE(Stream("Forest").loop);
}

// Music follows the music volume; Wind (useSoundVolume) and the sample voice follow the sound
// volume.
TEST_F(SoundSystemTest, VolumesRouteToTheirClass) {
  sound_.AddSample("Click", "click.wav", 2, 1.0f, -1.0f, 0.0f, -101);
  sound_.PlayTrack("Music", true);
  sound_.PlayTrack("Wind", true);
  sound_.PlaySample("Click");
  // The voice handle is taken once, so the cases below check that volume changes reach an already
  // playing voice.
  Platform::AudioHandle voice = sound_.SampleChannels().at("Click");

  struct Case {
    bool music;  // SetMusicVolume, else SetSoundVolume
    int value;
    int musicTrack, windTrack, sampleVoice;
  };
  // Each row applies one setter. 150 clamps to 100 and -5 to 0, and the class not set keeps its
  // previous value. With volumeFactor 1 the voice equals the sound volume.
  const Case cases[] = {
      {true, 40, 40, 75, 75},  {false, 20, 40, 20, 20}, {true, 150, 100, 20, 20},
      {false, -5, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    if (c.music)
      sound_.SetMusicVolume(c.value);
    else
      sound_.SetSoundVolume(c.value);
    EXPECT_EQ(Stream("Music").volume, c.musicTrack);
    EXPECT_EQ(Stream("Wind").volume, c.windTrack);
    EXPECT_EQ(device_.Find(voice)->volume, c.sampleVoice);
  }

  // A track that fades out keeps fading; one that is stopped keeps its stored volume.
  sound_.FadeOutTrack("Music", 1.0f);
  sound_.SetMusicVolume(60);
  EXPECT_EQ(Track("Music").volume, 100);
  EXPECT_EQ(Track("Forest").volume, 0);
}

// Each PlaySample takes two draws, one for the variant and one for the frequency. Scripting 0,0
// then 32767,32767 pins the first playback to click.wav at the lowest factor and the second to
// Click2.wav at the highest.
TEST_F(SoundSystemTest, PlaySampleDrawsVariantAndFrequency) {
  sound_.AddSample("Click", "click.wav;Click2.wav", 8, 0.5f, 1.0f, 0.1f, 30);
  ASSERT_EQ(sound_.Samples().back().variants.size(), 2u);
  std::vector<int> draws = {0, 0, 32767, 32767};
  size_t next = 0;
  Random::SetOverride([&] { return draws[next++]; });
  sound_.PlaySample("Click");
  sound_.PlaySample("Click");
  std::vector<Platform::AudioHandle> voices = device_.Voices();
  ASSERT_EQ(voices.size(), 2u);
  const RecordingAudioDevice::Channel& low = *device_.Find(voices[0]);
  const RecordingAudioDevice::Channel& high = *device_.Find(voices[1]);
  EXPECT_EQ(low.path, "sound\\click.wav");
  // Lowest factor is freqFactor minus variation: (1.0 - 0.1) × 22050.
  EXPECT_EQ(low.frequency, static_cast<unsigned>((-0.1f + 1.0f) * 22050));
  EXPECT_EQ(high.path, "sound\\Click2.wav");
  // The draw 32767 scaled by this factor comes out just under 1, giving the top of the range: -0.1
  // + top × (0.2 - 0.001) + 1.0, times 11025.
  float top = 32767 * 3.0518509e-5f;
  EXPECT_EQ(high.frequency,
            static_cast<unsigned>((-0.1f + top * (2.0f * 0.1f - 0.001f) + 1.0f) * 11025.0f));
  // 75 × 0.5 = 37.5 truncates to 37.
  EXPECT_EQ(low.volume, 37);  // 75 x 0.5
  EXPECT_EQ(low.pan, 30);
  // The channel map keeps only the most recent voice per sample name.
  EXPECT_EQ(sound_.SampleChannels().at("Click"), voices[1]);

  // Over many draws of the real generator every variant comes and stays within +-10 %.
  Random::SetOverride(nullptr);
  bool seen[2] = {false, false};
  for (int i = 0; i < 200; ++i) {
    // Finishing earlier voices each round keeps the mix limit of 8 from refusing playbacks.
    device_.FinishVoices();
    sound_.PlaySample("Click");
    const RecordingAudioDevice::Channel& voice = *device_.Find(sound_.SampleChannels().at("Click"));
    float base = voice.path == "sound\\click.wav" ? 22050.0f : 11025.0f;
    seen[base == 22050.0f ? 0 : 1] = true;
    // The -1 allows for float truncation at the lower bound of 0.9 × base.
    EXPECT_GE(voice.frequency, static_cast<unsigned>(0.9f * base) - 1);
    EXPECT_LE(voice.frequency, static_cast<unsigned>(1.1f * base));
  }
  EXPECT_TRUE(seen[0] && seen[1]);

  // Pitch multiplies the frequency.
  Random::SetOverride([] { return 0; });
  sound_.PlaySamplePitched("Click", 2.0f);
  EXPECT_EQ(device_.Find(sound_.SampleChannels().at("Click"))->frequency,
            static_cast<unsigned>((-0.1f + 1.0f) * 22050 * 2.0f));
}

TEST_F(SoundSystemTest, SampleEdgeCases) {
  int draws = 0;
  // Each draw is counted, so the test can show which calls consume the generator.
  Random::SetOverride([&] { ++draws; return 16000; });

  // freqFactor below 0 keeps the sample's frequency and draws only the variant.
  sound_.AddSample("Own", "click.wav", 1, -1.0f, -1.0f, 0.5f, -101);
  sound_.PlaySample("Own");
  Platform::AudioHandle first = sound_.SampleChannels().at("Own");
  EXPECT_EQ(device_.Find(first)->frequency, 22050u);
  EXPECT_EQ(device_.Find(first)->volume, 100);  // volumeFactor below 0: own volume
  EXPECT_EQ(draws, 1);
  // mix 1: a second playback while the first sounds fails and leaves the map alone.
  sound_.PlaySample("Own");
  EXPECT_EQ(device_.Voices().size(), 1u);
  EXPECT_EQ(sound_.SampleChannels().at("Own"), first);

  // No files: plays nothing, draws nothing.
  sound_.AddSample("Empty", "", 2, 1.0f, 1.0f, 0.1f, -101);
  int drawsBefore = draws;
  sound_.PlaySample("Empty");
  EXPECT_EQ(draws, drawsBefore);
  EXPECT_EQ(sound_.SampleChannels().count("Empty"), 0u);

  // A missing file is reported and left out; a file that is not sound is logged and left out.
  sound_.AddSample("Partly", "missing.wav;broken.wav;click.wav", 2, 1.0f, -1.0f, 0.0f, -101);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, W("Файл 'sound\\missing.wav' не найден!"));
  EXPECT_NE(LogText().find("broken.wav"), std::string::npos);
  EXPECT_EQ(sound_.Samples().back().variants.size(), 1u);

  // StopAllSounds stops sample playbacks, not music.
  sound_.PlayTrack("Music", true);
  sound_.StopAllSounds();
  EXPECT_FALSE(device_.Find(first)->playing);
  EXPECT_TRUE(Stream("Music").playing);
}

// A track whose file is absent is logged once at AddTrack. No play, fade, delay or update starts
// it, and SaveState records no name for it.
TEST_F(SoundSystemTest, TrackWithoutFileIsLoggedAndNeverPlays) {
  sound_.AddTrack("Lost", "Common", "nowhere.ogg", false);
  EXPECT_NE(LogText().find("nowhere.ogg"), std::string::npos);
  sound_.PlayTrack("Lost", true);
  sound_.FadeInTrack("Lost", 1.0f, true);
  sound_.DelayPlayTrack("Lost", 0.0f, 1.0f, true);
  sound_.Update(0.5f);
  EXPECT_FALSE(sound_.IsTrackPlaying("Lost"));
  sound_.SaveState();
  EXPECT_TRUE(sound_.SavedTrackNames().empty());
}

// SaveState records names of tracks that play or fade in, in the order Music, Wind.
TEST_F(SoundSystemTest, SaveAndRestoreState) {
  sound_.PlayTrack("Music", true);
  sound_.FadeInTrack("Wind", 2.0f, true);
  sound_.SaveState();
  EXPECT_EQ(sound_.SavedTrackNames(), (std::vector<std::string>{"Music", "Wind"}));
  sound_.StopTrack("Music");
  sound_.StopTrack("Wind");
  EXPECT_FALSE(Stream("Music").playing);
  // StopTrack zeroes the stream volume as well, including for a sound-volume track.
  EXPECT_EQ(Stream("Wind").volume, 0);  // a sound-volume track is also muted

  // RestoreState restarts Wind from the beginning (its second start), looped, at the current sound
  // volume 30. It keeps the saved names.
  sound_.SetSoundVolume(30);
  sound_.RestoreState();
  EXPECT_EQ(Track("Music").state, TrackState::Playing);
  EXPECT_EQ(Track("Wind").state, TrackState::Playing);
  EXPECT_EQ(Stream("Wind").volume, 30);
  EXPECT_EQ(Stream("Wind").startsFromBeginning, 2);
  EXPECT_TRUE(Stream("Wind").loop);
  EXPECT_EQ(sound_.SavedTrackNames().size(), 2u);  // the names stay
}

// ReleaseAndInit frees the device once and initialises it a second time. It drops tracks and
// sample channels but keeps the music volume.
TEST_F(SoundSystemTest, ReleaseAndInitForgetsEveryName) {
  sound_.AddSample("Click", "click.wav", 2, 1.0f, -1.0f, 0.0f, -101);
  sound_.PlayTrack("Music", true);
  sound_.SaveState();
  sound_.SetMusicVolume(33);
  sound_.ReleaseAndInit();
  EXPECT_EQ(device_.frees, 1);
  EXPECT_EQ(device_.inits, 2);
  EXPECT_TRUE(device_.open);
  EXPECT_TRUE(sound_.Tracks().empty());
  EXPECT_TRUE(sound_.SampleChannels().empty());
  EXPECT_EQ(sound_.MusicVolume(), 33);

  // Both playbacks fail on a name the system no longer knows. The repeated report adds no box, so
  // the only boxes are one for the sample and one for the track RestoreState cannot find.
  sound_.PlaySample("Click");
  sound_.PlaySample("Click");  // the same report again: logged, no second box
  sound_.RestoreState();
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, W("Ошибка!"));
  EXPECT_EQ(Boxes()[0].text, W("Сэмпл 'Click' не найден!"));
  EXPECT_EQ(Boxes()[1].text, W("Трек 'Music' не найден!"));
}

// The full sample sets every attribute. The plain one has an unreadable mix, which becomes 2, and
// its absent attributes default to factor 1, freqFactor -1, variation 0 and pan -101.
TEST_F(SoundSystemTest, ReadsResourceListEntries) {
  TiXmlDocument document;
  document.Parse(
      "<Sounds>"
      "<sample id='Full' path='click.wav;Click2.wav' mix='3' volumeFactor='0.5' "
      "freqFactor='1.25' freqFactorVariation='0.05' pan='-30'/>"
      "<sample id='Plain' path='click.wav' mix='x'/>"
      "<track id='Amb' path='wind.wav' useSoundVolume='1'/>"
      "<track id='Tune' path='music.wav' tag='Menu' useSoundVolume='yes'/>"
      "</Sounds>");
  const TiXmlElement* root = document.RootElement();
  for (const TiXmlElement* e = root->FirstChildElement("sample"); e;
       e = e->NextSiblingElement("sample"))
    sound_.AddSampleFromElement(*e);
  for (const TiXmlElement* e = root->FirstChildElement("track"); e;
       e = e->NextSiblingElement("track"))
    sound_.AddTrackFromElement(*e);

  const Sound::SampleRecord& full = sound_.Samples()[0];
  EXPECT_EQ(full.variants.size(), 2u);
  EXPECT_FLOAT_EQ(full.volumeFactor, 0.5f);
  EXPECT_FLOAT_EQ(full.freqFactor, 1.25f);
  EXPECT_FLOAT_EQ(full.freqFactorVariation, 0.05f);
  EXPECT_EQ(full.pan, -30);
  EXPECT_EQ(device_.Find(full.variants[0].sample)->maxVoices, 3);
  const Sound::SampleRecord& plain = sound_.Samples()[1];
  EXPECT_FLOAT_EQ(plain.volumeFactor, 1.0f);
  EXPECT_FLOAT_EQ(plain.freqFactor, -1.0f);
  EXPECT_FLOAT_EQ(plain.freqFactorVariation, 0.0f);
  EXPECT_EQ(plain.pan, -101);
  EXPECT_EQ(device_.Find(plain.variants[0].sample)->maxVoices, 2);  // unreadable mix: 2

  // Only the text "1" turns useSoundVolume on, "yes" does not, and a missing tag becomes Common.
  EXPECT_TRUE(Track("Amb").useSoundVolume);
  EXPECT_EQ(Track("Amb").tag, "Common");
  EXPECT_FALSE(Track("Tune").useSoundVolume);
  EXPECT_EQ(Track("Tune").tag, "Menu");
}

// Pause and resume reach the device directly; each Update feeds the device once, and FreeSound
// closes it.
TEST_F(SoundSystemTest, PauseAndResumeFollowTheWindow) {
  sound_.PauseSound();
  EXPECT_TRUE(device_.paused);
  sound_.ResumeSound();
  EXPECT_FALSE(device_.paused);
  sound_.Update(0.1f);
  EXPECT_EQ(device_.updates, 1);  // streams are fed every frame
  sound_.FreeSound();
  EXPECT_FALSE(device_.open);
}

}  // namespace

namespace {

// The window and frame loop reach the global sound system through the engine's hooks.
TEST(SoundEngineHooks, DriveTheGlobalSoundSystemOnTheInstalledDevice) {
  // The device lives on this stack frame, so the global pointer is reset at the end to keep later
  // tests from reaching it.
  Platform::RecordingAudioDevice device;
  Platform::SetAudioDevice(&device);
  {
    Sound::SoundEngineHooks hooks;
    hooks.Init();
    EXPECT_TRUE(device.open);
    hooks.Pause();
    EXPECT_TRUE(device.paused);
    hooks.Resume();
    EXPECT_FALSE(device.paused);
    hooks.Update(0.016f);
    EXPECT_EQ(device.updates, 1);
    hooks.Free();
    EXPECT_FALSE(device.open);
  }
  // Destroying the hooks leaves the installed device in place.
  EXPECT_EQ(&Platform::GetAudioDevice(), &device);  // a device it did not install stays
  Platform::SetAudioDevice(nullptr);
}

}  // namespace

namespace {

// NaN, infinities and values at or past the int limits all fall back to the defaults, with pan at
// kKeepPan.
TEST_F(SoundSystemTest, SampleNumbersAtTheExtremesFallBackAndPlayableFrequenciesStay) {
  for (const char* value : {"nan", "inf", "-inf", "1e30", "2147483647", "-2147483648"}) {
    TiXmlDocument document;
    document.Parse((std::string("<sample id=\"X") + value + "\" path=\"click.wav\" mix=\"" +
                    value + "\" volumeFactor=\"" + value + "\" freqFactor=\"" + value +
                    "\" freqFactorVariation=\"" + value + "\" pan=\"" + value + "\"/>")
                       .c_str());
    sound_.AddSampleFromElement(*document.RootElement());
    const Sound::SampleRecord& sample = sound_.Samples().back();
    EXPECT_FLOAT_EQ(1.0f, sample.volumeFactor) << value;
    EXPECT_FLOAT_EQ(-1.0f, sample.freqFactor) << value;
    EXPECT_FLOAT_EQ(0.0f, sample.freqFactorVariation) << value;
    EXPECT_EQ(Platform::AudioDevice::kKeepPan, sample.pan) << value;
  }
  // A pitch from a script far beyond any voice is held to what can play.
  TiXmlDocument document;
  document.Parse("<sample id=\"High\" path=\"click.wav\" freqFactor=\"10\"/>");
  sound_.AddSampleFromElement(*document.RootElement());
  // freqFactor 10 times a pitch of 1e30 is held to 16 × 192000 Hz rather than overflowing the
  // unsigned frequency.
  sound_.PlaySamplePitched("High", 1e30f);
  const auto& voice = *device_.Find(sound_.SampleChannels().at("High"));
  EXPECT_EQ(16u * 192000u, voice.frequency);
}

}  // namespace

/*
 * Builds one ISpyScene fixture in a temporary folder that SetUp makes the current folder, because
 * Load passes the bare names "level.xml" and "actions.xml" to LoadLevel. SetUp writes the textures
 * and XML texts below, opens the log, switches sound to the recording device and registers the
 * sample and track names the actions use, then loads particles and effects. Tests call Load, which
 * replaces the scene, and read the results through Object, Door, SamplePlays, TrackPlaying and the
 * log text. TearDown undoes SetUp in roughly reverse order, dropping the scene first while the
 * managers it may use still exist.
 */
#pragma once
// A small hidden-object scene made in the test: two tiny textures, three pictures, a
// flickering picture, one region with its mask and outline, one split item of two pieces,
// and its actions; on the recording render and audio devices, with a sound folder of
// tones and an effect library of its own.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "gameinfo/Player.h"
#include "ispy/ISpyScene.h"
#include "kernel/ControllerManager.h"
#include "kernel/HtmlLog.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/ToneFileTestSupport.h"
#include "render/Effects.h"
#include "render/RenderTestSupport.h"
#include "render/SoundSystem.h"

namespace ispy_test {

// "block": 4 x 4, every pixel opaque. "ell": 8 x 8, an L of the left column and the bottom
// row (alpha 255), one faint pixel (alpha 10) above the limit's reach, the rest clear.
inline render_test::Picture Block() { return render_test::Flat(4, 4, 40, 80, 120, 255); }
// The picture starts fully clear; the loop sets both At(0, i) and At(i, 0), so the shared corner
// is written twice and 15 of the 64 pixels end fully opaque.
inline render_test::Picture Ell() {
  render_test::Picture p = render_test::Flat(8, 8, 200, 200, 200, 0);
  for (int i = 0; i < 8; ++i) {
    p.At(0, i)[3] = 255;
    p.At(i, 0)[3] = 255;
  }
  // The only partly transparent pixel, lying off the L, so a test can tell a low alpha apart from
  // both opaque and clear.
  p.At(5, 5)[3] = 10;
  return p;
}

// The ids here must agree with kActions and with the fixture's lookups: piece_1 and piece_2 share
// splitItemId "tool", piece_2 starts hidden, and door_mask and door_glow share regionId "door" and
// the position (400, 300), with the mask drawn from "block" at twice its size.
const char kLevel[] = R"(<Level>
  <Resources>
    <texture2D id="block" path="block.tga"/>
    <texture2D id="ell" path="ell.tga" alphaLimit="0"/>
  </Resources>
  <objects>
    <picture textureId="block" x="100" y="100" angle="0" xZoom="1" yZoom="1" alpha="255"
             enabled="false" visible="true" objectId="back"/>
    <picture textureId="ell" x="200" y="150" angle="0" xZoom="1" yZoom="1" alpha="200"
             enabled="true" visible="true" objectId="piece_1">
      <attributes splitItemId="tool" offsetx="-8" offsety="-4"/>
    </picture>
    <picture textureId="ell" x="300" y="150" angle="0" xZoom="1" yZoom="1" alpha="200"
             enabled="true" visible="false" objectId="piece_2">
      <attributes splitItemId="tool" offsetx="0" offsety="-4"/>
    </picture>
    <picture textureId="block" x="50" y="50" angle="0" xZoom="1" yZoom="1" alpha="255"
             enabled="false" visible="true" objectId="candle">
      <attributes flick="true"/>
    </picture>
    <picture textureId="block" x="400" y="300" angle="0" xZoom="2" yZoom="2" alpha="255"
             enabled="false" visible="false" objectId="door_mask">
      <attributes regionId="door" type="mask"/>
    </picture>
    <picture textureId="ell" x="400" y="300" angle="0" xZoom="1" yZoom="1" alpha="255"
             enabled="false" visible="false" objectId="door_glow">
      <attributes regionId="door" type="outline"/>
    </picture>
  </objects>
  <hints>
    <hint splitItemId="tool" textId="ToolHint"/>
    <hint regionId="door" textId="DoorHint" nameId="DoorName" x="410" y="320"/>
  </hints>
</Level>)";

// Every name used here must exist: "back" and "piece_2" in kLevel, "Sparkle" in kEffects, and
// "Chime" and "Ambience" as registered in SetUp. The sound starts at 0.5, and the show and
// enableitem actions at 1; the others give no timing.
const char kActions[] = R"(<Actions>
  <defaultAction start="0" duration="1"/>
  <region id="door">
    <actionSplitItem splitItemId="tool"/>
    <action type="hide" objectId="back"/>
    <action type="effect" effectId="Sparkle" x="400" y="300" insertAfter="door_glow"/>
    <action type="sound" soundId="Chime" start="0.5"/>
    <action type="track" trackId="Ambience"/>
    <action type="show" objectId="piece_2" start="1"/>
    <action type="enableitem" itemId="piece_2" start="1" duration="0.5"/>
  </region>
</Actions>)";

// One particle system of four particles, each living 0.5 with no variation, so its behaviour does
// not depend on the random seed.
const char kParticles[] = R"(<ParticleSystems>
  <ParticleSystem name="Loop" numOfParticles="4" lifeInitial="0.5" lifeVariation="0">
    <Param name="alpha" initial="255"/><Param name="size" initial="4"/></ParticleSystem>
</ParticleSystems>)";

const char kEffects[] = R"(<Effects>
  <Effect name="Sparkle"><ParticleSystem name="Loop"/></Effect>
  <Effect name="DiffFlame"><ParticleSystem name="Loop"/></Effect>
</Effects>)";

class SceneFixture : public render_test::RecordingDevice {
 protected:
  // The base device is set up first, and the folder is made current before anything is written or
  // loaded.
  void SetUp() override {
    RecordingDevice::SetUp();
    folder = tempFolder.Path();
    oldFolder = Files::CurrentFolder();
    ASSERT_TRUE(Files::SetCurrentFolder(folder));
    Write("block.tga", render_test::TgaFile(Block(), 32));
    Write("ell.tga", render_test::TgaFile(Ell(), 32));
    Write("level.xml", kLevel);
    Write("actions.xml", kActions);
    Write("particles.xml", kParticles);
    Write("effects.xml", kEffects);
    Log().Open(folder + "/log.htm", true);

    // The recording device is installed before ReleaseAndInit, so the sound system starts again on
    // it and every voice can be counted through audio.
    Platform::SetAudioDevice(&audio);
    Sound::GetSoundSystem().ReleaseAndInit();
    // The samples and the track below are registered by bare file names, and the tones are written
    // into this "sound" subfolder.
    mkdir((folder + "/sound").c_str(), 0755);
    tone_test::WriteTone(folder + "/sound/chime.wav", 880.0f, 0.2f, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    tone_test::WriteTone(folder + "/sound/loop.wav", 220.0f, 1.0f, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    Sound::GetSoundSystem().AddSample("Chime", "chime.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    Sound::GetSoundSystem().AddSample("ISpyItemArrive", "chime.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    Sound::GetSoundSystem().AddTrack("Ambience", "Ambience", "loop.wav", true);

    GetParticleLibrary().LoadParticles(folder + "/particles.xml");
    GetParticleLibrary().LoadEffects(folder + "/effects.xml");
    // Clearing any override and seeding with a fixed number gives every test the same random
    // sequence.
    Random::SetOverride(nullptr);
    Random::Seed(12345);
    Boxes().clear();
  }

  // The scene goes first, while the controller manager, the effect manager and the sound system it
  // may use are still there; the audio device is detached only after the sound system has been
  // reset.
  void TearDown() override {
    scene.reset();
    Core::GetControllerManager().DeleteAll();
    GetEffectManager().Clear();
    Sound::GetSoundSystem().ReleaseAndInit();
    Platform::SetAudioDevice(nullptr);
    Random::SetOverride(nullptr);
    Log().Close();
    Files::SetCurrentFolder(oldFolder);
    RecordingDevice::TearDown();
  }

  void Write(const std::string& name, const std::string& text) {
    render_test::WriteBytes(folder + "/" + name, text);
  }

  // A new scene loaded from the two files (the fixture's unless written over).
  bool Load(const Player* player = nullptr, const std::string& level = "level.xml",
            const std::string& actions = "actions.xml") {
    // Any scene from an earlier Load is destroyed here and replaced; the player defaults to null.
    scene = std::make_unique<ISpyScene>("ISpyLevel");
    return scene->LoadLevel(level, actions, player);
  }

  std::string LogText() {
    std::string text;
    Files::ReadWholeFile(folder + "/log.htm", text);
    return text;
  }

  // Error lines (and reports) written to the log since it was opened.
  bool LogHasErrors() { return LogText().find("Color = Red") != std::string::npos; }

  // How often the named sample has started.
  int SamplePlays(const std::string& name) {
    // Takes the first record with the given name that has at least one variant, and counts the
    // recording device's voices whose sample is that first variant's sample. Only variant 0 is
    // compared, and a name that is not found gives 0.
    for (const Sound::SampleRecord& record : Sound::GetSoundSystem().Samples()) {
      if (record.name != name || record.variants.empty()) continue;
      int plays = 0;
      for (Platform::AudioHandle voice : audio.Voices())
        if (audio.Find(voice)->sample == record.variants[0].sample) ++plays;
      return plays;
    }
    return 0;
  }
  bool TrackPlaying(const std::string& name) {
    return Sound::GetSoundSystem().IsTrackPlaying(name);
  }

  // Looks up a picture by its objectId; a missing id is recorded as a test failure that names the
  // id.
  ISpyPicture& Object(const std::string& id) {
    ISpyPicture* object = scene->FindObject(id);
    EXPECT_NE(nullptr, object) << id;
    return *object;
  }
  // Finds the region by the regionId that kLevel gives to door_mask and door_glow.
  ISpyRegion& Door() { return *scene->FindRegion("door"); }

  temp_test::TempFolder tempFolder{"ispy"};
  std::string folder, oldFolder;
  Platform::RecordingAudioDevice audio;
  std::unique_ptr<ISpyScene> scene;
};

}  // namespace ispy_test

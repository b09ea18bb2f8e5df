#pragma once
// The fairy over the test back ends: the controls fixture (layers, messages, recorded boxes,
// the journal of Recorder widgets, the recording render device), a game folder for her
// files, a sound system on a recording audio device with her track and samples, her own
// effect library and manager (never updated unless a test does), and the fairy herself
// installed as the one fairy.
#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

#include "faerie/AnimatedFaerie.h"
#include "gameinfo/GameInfo.h"
#include "gui/ControlTestSupport.h"
#include "gui/PendingMessages.h"
#include "kernel/ControllerManager.h"
#include "kernel/HtmlLog.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/ToneFileTestSupport.h"
#include "render/Effects.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderDevice.h"
#include "render/SoundSystem.h"
#include "render/Texture.h"

namespace faerie_test {

using gui_test::Recorder;

// Effects of one emitter whose particle is born only after 1000 s: they draw nothing,
// never end by themselves, and advance only in updates after they were drawn.
inline const char* const kParticles = R"(<ParticleSystems>
  <ParticleSystem name="Later" lifeInitial="1" startTime="1000" numOfParticles="1"
                  emitterType="point"/>
</ParticleSystems>)";
inline const char* const kEffects = R"(<Effects>
  <Effect name="FaerieShow"><ParticleSystem name="Later"/></Effect>
  <Effect name="Faerie"><ParticleSystem name="Later"/></Effect>
  <Effect name="Wand"><ParticleSystem name="Later"/></Effect>
  <Effect name="WandSparkle"><ParticleSystem name="Later"/></Effect>
  <Effect name="WandBurst"><ParticleSystem name="Later"/></Effect>
</Effects>)";

// A small figure with every bone the program places things by. The wand's joint is at
// (26, 65) of the skeleton, its tip (-21, 0) along it at (5, 65); the hand (16, 0) along
// "LeftArm2" is the wand's joint; the head is at (0, 70).
inline const char* const kFigure = R"(<Skeleton>
  <Bone name="Pelvis" x="0" y="40"/>
  <Bone name="Body" parent="Pelvis" x="0" y="10"/>
  <Bone name="Head" parent="Body" x="0" y="20"/>
  <Bone name="LeftArm2" parent="Body" x="10" y="15"/>
  <Bone name="Wand" parent="LeftArm2" x="16" y="0"/>
  <DrawOrder><Bone name="Pelvis"/><Bone name="Body"/><Bone name="Head"/>
    <Bone name="LeftArm2"/><Bone name="Wand"/></DrawOrder>
</Skeleton>)";
// Flight poses up, right, down, left: the body turned 0, -90, -180, -270 degrees.
inline const char* const kFlyPose = R"(<Animation length="1">
  <Pose><bone name="Body" angle="0"/></Pose><Pose><bone name="Body" angle="-90"/></Pose>
  <Pose><bone name="Body" angle="-180"/></Pose><Pose><bone name="Body" angle="-270"/></Pose>
</Animation>)";

class FaerieFixture : public gui_test::ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    while (device.StackDepth(RenderDevice::kWorld)) device.PopMatrix();
    device.SetMatrixMode(RenderDevice::kWorld);
    device.SetTransform(TransformKind::World, Matrix::Identity());

    oldFolder = Files::CurrentFolder();
    ASSERT_TRUE(Files::SetCurrentFolder(folder));
    Log().Open(folder + "/log.htm", true);
    Random::Seed(11);
    GetGameInfo().HintState() = HintWidgetState();
    GetPendingMessages().Clear();

    ASSERT_TRUE(Files::CreateFolderPath(folder + "/sound"));
    for (const char* name : {"wing", "show", "hide"})
      tone_test::WriteTone(folder + "/sound/" + name + ".wav", 440.0f, 0.1f,
                           SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    sound.InitSound();
    sound.AddTrack("FaerieWing", "Faerie", "wing.wav", true);
    sound.AddSample("FaerieShow", "show.wav", 2, -1.0f, -1.0f, 0.0f, 0);
    sound.AddSample("FaerieHide", "hide.wav", 2, -1.0f, -1.0f, 0.0f, 0);

    WriteGameFile("particles.xml", kParticles);
    WriteGameFile("effects.xml", kEffects);
    library.LoadParticles("particles.xml");
    library.LoadEffects("effects.xml");
    faerie = std::make_unique<AnimatedFaerie>(&effects, &library);
    faerie->SetSoundSystem(&sound);
    SetFaerie(faerie.get());
    faerie->Init();
  }

  void TearDown() override {
    SetFaerie(nullptr);
    HintRequest::SetHintLookup(nullptr);
    Core::GetControllerManager().DeleteAll();
    faerie.reset();
    effects.Clear();
    Files::SetCurrentFolder(oldFolder);
    ControlsFixture::TearDown();
  }

  void WriteGameFile(const std::string& name, const std::string& text) {
    gui_test::WriteFile(folder + "/" + name, text);
  }

  // Her files with the figure above (the same in all three looks), the flight poses and
  // the given animations (an "Idle" one is added), loaded as start-up loads them.
  void LoadFigure(const std::string& animations = "") {
    WriteGameFile("Skeleton34.xml", kFigure);
    WriteGameFile("Skeleton.xml", "<Skeleton/>");
    WriteGameFile("Skeleton34_Wrap.xml", "<Skeleton/>");
    WriteGameFile("FreeFlyPose.xml", kFlyPose);
    WriteGameFile("animations.xml",
                  "<Animations><Animation name=\"Idle\" length=\"2.5\"><Pose>"
                  "<bone name=\"Body\" angle=\"0\"/></Pose></Animation>" +
                      animations + "</Animations>");
    faerie->LoadAnimations("animations.xml");
    faerie->LoadSkeletons();
  }

  // One frame as the program runs it: a screen draws her, then her controller's update.
  void Frame(float dt) {
    faerie->Draw();
    faerie->AdvanceWings(dt);
    faerie->Update(dt);
  }
  // Frames of dt until the time has passed (1/8 s steps are exact in binary).
  void Run(float seconds, float dt = 0.125f) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt) Frame(dt);
  }

  // A white picture of w x h on a power-of-two texture, uploaded; the fixture keeps it.
  Texture2D* Picture(int w, int h) {
    return AddTexture("picture" + std::to_string(textures.size()), w, h);
  }

  // The layer "Hint" with a Recorder "Hint" in it, and a layer "Main" with a Recorder
  // "Target"; "Main" is the current layer.
  void LoadHintAndMainLayers() {
    Core::GetGUIManager().LoadLayers(LayerFile(
        "hint.xml", R"(<Layer name="Hint"><Controls><Recorder name="Hint"/></Controls></Layer>
          <Layer name="Main"><Controls><Recorder name="Target"/></Controls></Layer>)"));
    Core::GetScreen().pushLayer(Core::GetGUIManager().getLayer("Main"));
  }
  static Widget* LayerWidget(const std::string& layer, const std::string& widget) {
    Layer* l = Core::GetGUIManager().getLayer(layer);
    return l ? l->getWidget(widget) : nullptr;
  }

  // Playbacks of a sample since the fixture began.
  int Plays(const std::string& sample) {
    int plays = 0;
    for (const Sound::SampleRecord& record : sound.Samples()) {
      if (record.name != sample) continue;
      for (Platform::AudioHandle voice : audio.Voices())
        for (const Sound::SampleVariant& variant : record.variants)
          if (audio.Find(voice)->sample == variant.sample) ++plays;
    }
    return plays;
  }
  const Sound::TrackRecord& WingTrack() { return *sound.Track("FaerieWing"); }

  // Whether any effect of the list was drawn since the manager's last update: only those
  // advance in its next one.
  bool DrawnSinceUpdate(EffectList& list) {
    float before = 0.0f, after = 0.0f;
    list.ForEach([&](ParticleEffect& e) { before += e.time; });
    effects.Update(0.1f);
    list.ForEach([&](ParticleEffect& e) { after += e.time; });
    return after > before;
  }

  std::string oldFolder;
  Platform::RecordingAudioDevice audio;
  Sound::SoundSystemImpl sound{&audio};
  ParticleLibrary library;
  EffectManager effects;
  std::unique_ptr<AnimatedFaerie> faerie;
};

}  // namespace faerie_test

#pragma once
// The hidden-object level on the recording devices: a small earth scene of its own (two
// lamp pieces, a one-piece key made of a fully opaque 100 x 100 picture, a coin lying on
// a chest that opens with a plain click, a door that needs the lamp and a gate that needs
// the key), a water scene holding the presentation's thirteen pieces, the level's
// pictures in a resource manager of the test, the partner widgets recorded, a recording
// fairy and a player, and frames run as the main loop runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ISpyTestSupport.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/GuiTestSupport.h"
#include "gui/Screen.h"
#include "gui/WidgetFactory.h"
#include "ispy/ISpyControllers.h"
#include "ispy/ISpyLevel.h"
#include "kernel/Faerie.h"
#include "kernel/MessageManager.h"
#include "render/ResourceManager.h"

namespace ispy_test {

using gui_test::Recorder;

constexpr float kStep = 1.0f / 60.0f;

// Screen points of the fixture scene.
const Point kLamp1(200, 150), kLamp2(300, 150), kKey(500, 400), kCoin(600, 250);
const Point kDoor(400, 300), kGate(700, 500), kNothing(100, 450);

inline std::string EarthLevel() {
  return R"(<Level>
  <Resources>
    <texture2D id="block" path="block.tga"/>
    <texture2D id="ell" path="ell.tga" alphaLimit="1"/>
    <texture2D id="full" path="full.tga"/>
  </Resources>
  <objects>
    <picture textureId="ell" x="200" y="150" angle="0" xZoom="1" yZoom="1" alpha="255"
             enabled="true" visible="true" objectId="lamp_1">
      <attributes splitItemId="lamp" offsetx="-8" offsety="-4"/>
    </picture>
    <picture textureId="ell" x="300" y="150" angle="0" xZoom="1" yZoom="1" alpha="255"
             enabled="true" visible="true" objectId="lamp_2">
      <attributes splitItemId="lamp" offsetx="0" offsety="-4"/>
    </picture>
    <picture textureId="full" x="500" y="400" angle="0" xZoom="1" yZoom="1" alpha="255"
             enabled="true" visible="true" objectId="key_1">
      <attributes splitItemId="key" offsetx="-50" offsety="-50"/>
    </picture>
    <picture textureId="block" x="600" y="250" angle="0" xZoom="4" yZoom="4" alpha="255"
             enabled="false" visible="false" objectId="chest_mask">
      <attributes regionId="chest" type="mask"/>
    </picture>
    <picture textureId="block" x="600" y="250" angle="0" xZoom="1" yZoom="1" alpha="255"
             enabled="true" visible="true" objectId="coin"/>
    <picture textureId="block" x="400" y="300" angle="0" xZoom="4" yZoom="4" alpha="255"
             enabled="false" visible="false" objectId="door_mask">
      <attributes regionId="door" type="mask"/>
    </picture>
    <picture textureId="block" x="700" y="500" angle="0" xZoom="4" yZoom="4" alpha="255"
             enabled="false" visible="false" objectId="gate_mask">
      <attributes regionId="gate" type="mask"/>
    </picture>
  </objects>
  <hints>
    <hint splitItemId="lamp" textId="LampText"/>
    <hint regionId="door" textId="DoorHint" nameId="DoorName" x="314" y="320"/>
    <hint regionId="gate" textId="GateHint" nameId="GateName" x="466" y="500"/>
    <hint regionId="chest" textId="ChestHint" nameId="ChestName" x="600" y="250"/>
  </hints>
</Level>)";
}

inline std::string EarthActions() {
  return R"(<Actions>
  <defaultAction start="0" duration="1"/>
  <region id="door"><actionSplitItem splitItemId="lamp"/><action type="sound" soundId="Chime"/></region>
  <region id="gate"><actionSplitItem splitItemId="key"/><action type="hide" objectId="coin"/></region>
  <region id="chest"><action type="sound" soundId="Chime"/></region>
</Actions>)";
}

// Thirteen pieces of the presentation and one more of each of its two items.
inline std::string WaterLevel() {
  std::string objects;
  int x = 40;
  auto piece = [&](const std::string& id, const std::string& item) {
    objects += "<picture textureId='block' x='" + std::to_string(x) + "' y='300' angle='0' xZoom='1' "
               "yZoom='1' alpha='255' enabled='true' visible='true' objectId='" + id +
               "'><attributes splitItemId='" + item + "' offsetx='0' offsety='0'/></picture>";
    x += 40;
  };
  for (int i = 1; i <= 7; ++i) piece("pearl_" + std::to_string(i), "pearl");
  for (int i = 1; i <= 8; ++i) piece("trident_" + std::to_string(i), "trident");
  return "<Level><Resources><texture2D id='block' path='block.tga'/></Resources><objects>" + objects +
         "</objects></Level>";
}

inline render_test::Picture Full() { return render_test::Flat(100, 100, 90, 60, 30, 255); }

// A fairy whose presets are one play step each (named after the preset), so that hints and
// end messages can hang on them.
class PresetFaerie : public RecordingFaerie {
 public:
  void AddJobPreset(const std::string& name) override {
    RecordingFaerie::AddJobPreset(name);
    HintRequest step;
    step.type = HintRequest::kPlay;
    step.animation = name;
    Faerie::AddJob(step);
  }
};

// A level whose samples, pointer and right button the test controls.
class ListeningLevel : public ISpyLevel {
 public:
  using ISpyLevel::ISpyLevel;
  std::vector<std::string> samples;
  Point pointer;
  bool rightButton = false;

  int Plays(const std::string& name) const { return int(std::count(samples.begin(), samples.end(), name)); }

 protected:
  void PlaySample(const std::string& sample) override { samples.push_back(sample); }
  Point Pointer() const override { return pointer; }
  bool RightButtonPress() const override { return rightButton; }
};

class LevelFixture : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Write("full.tga", render_test::TgaFile(Full(), 32));
    Write("ISpyEarthLevel.xml", EarthLevel());
    Write("ISpyEarthLevel_actions.xml", EarthActions());
    Write("ISpyWaterLevel.xml", WaterLevel());
    Write("ISpyWaterLevel_actions.xml", "<Actions/>");
    // The frame's mask covers a 32 x 32 corner of the screen, the corners' their pictures.
    render_test::Picture frame = render_test::Flat(32, 32, 200, 160, 60, 255);
    Write("frame.tga", render_test::TgaFile(frame, 32));
    Write("small.tga", render_test::TgaFile(render_test::Flat(26, 26, 200, 40, 40, 255), 32));
    std::string pictures;
    for (const char* id : {"ISpyRedLight", "ISpyGreenLight", "ISpyCheck", "ISpySlotMask", "ISpyAppearLight",
                           "ISpySolved", "ISpyLamp", "ISpyKey", "ISpyAxe", "ISpyWateringCan", "ISpyPearl",
                           "ISpyTrident", "ISpyRosette", "ISpyShears", "Gear"})
      pictures += std::string("<texture2D id='") + id + "' path='small.tga'/>";
    for (const char* id : {"ISpyEarthBottomLeft", "ISpyEarthBottomRight", "ISpyWaterBottomLeft",
                           "ISpyWaterBottomRight"})
      pictures += std::string("<texture2D id='") + id + "' path='small.tga' biteMask='true'/>";
    Write("resources.xml",
          "<Resources><Textures2D><texture2D id='ISpyRamka' path='frame.tga' biteMask='true'/>" + pictures +
              "</Textures2D><Animations><animation id='ISpyGearAnimation' texture='#Gear'>"
              "<frames width='13' height='13' count='4'/><playback fps='10' loop='true' play='true'/></animation>"
              "</Animations></Resources>");
    resources.Load(folder + "/resources.xml");
    // The popup's frame comes from the program's own resources.
    Write("gui.xml", "<Resources><Textures2D><texture2D id='RamkaDialog' path='small.tga'/></Textures2D></Resources>");
    GetResourceManager().Load(folder + "/gui.xml");

    Core::GetGUIManager().Clear();
    Core::GetScreen().Reset();
    Core::GetMessageManager().ClearAll();
    WidgetFactory::Clear();
    WidgetFactory::Register("Recorder", &CreateNamedWidget<Recorder>);
    Recorder::Journal().clear();
    Write("layers.xml",
          "<Layers><Layer name='ISpyLevel'><Controls><Recorder name='1_ISpyMenu'/>"
          "<Recorder name='1_ISpyHint'/></Controls></Layer>"
          "<Layer name='ISpyLevelComplete'><Controls><Recorder name='BlackScreen'/></Controls></Layer>"
          "<Layer name='Hint'><Controls><Recorder name='Hint'/></Controls></Layer></Layers>");
    Core::GetGUIManager().LoadLayers(folder + "/layers.xml");
    hintButtonMessages.clear();
    HintButton()->onMessage = [this](const Message& m) {
      hintButtonMessages.push_back(m.getName() + " " + std::to_string(m.getIntegerParam()));
    };

    SetFaerie(&faerie);
    GameInfo& info = GetGameInfo();
    info.SetDataFolder(folder);
    if (!info.AddNewPlayer("ISpy tester")) info.setActivePlayer("ISpy tester");
    info.ResetAllProgress();
    info.ActivePlayer()->variables.setInt("ISpyHelp", 0);
    info.HintState().hintOnScreen = false;
  }

  void TearDown() override {
    level.reset();
    Core::GetControllerManager().DeleteAll();
    Core::GetMessageManager().ClearAll();
    Core::GetGUIManager().Clear();
    Core::GetScreen().Reset();
    SetFaerie(nullptr);
    GetGameInfo().SetDataFolder("");
    resources.ReleaseAll();
    GetResourceManager().ReleaseAll();
    SceneFixture::TearDown();
  }

  ListeningLevel& Make() {
    level = std::make_unique<ListeningLevel>("ISpyLevel", resources);
    level->AcceptMessage(Message("Init"));
    return *level;
  }
  // A running earth level with everything before the first frame forgotten.
  ListeningLevel& Playing(int realm = 0) {
    Make();
    level->AcceptMessage(Message("StartLevel", realm));
    EXPECT_TRUE(level->running);
    Frame();
    level->samples.clear();
    Recorder::Journal().clear();
    faerie.calls.clear();
    return *level;
  }
  // Frames as the main loop runs them: the widget, then the controllers.
  void Frame(float dt = kStep) {
    level->Update(dt);
    Core::ControllerManager& controllers = Core::GetControllerManager();
    controllers.Update(dt);
    controllers.FlushPending();
  }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds - kStep / 2; t += kStep) Frame();
  }
  // A press where the pointer rests (it moved there first).
  void Press(const Point& p) {
    level->pointer = p;
    level->MouseMove(p);
    level->MouseDown(p);
  }
  // Presses a piece and waits until it has landed in its slot.
  void FindAndLand(const Point& p) {
    Press(p);
    Run(3.2f);
  }
  ISpySplitItem& Item(const std::string& id) { return *level->FindSplitItem(id); }
  ISpyRegion& Region(const std::string& id) { return *level->FindRegion(id); }
  Recorder* HintButton() {
    return static_cast<Recorder*>(Core::GetGUIManager().getLayer("ISpyLevel")->getWidget("1_ISpyHint"));
  }
  static int Posted(const std::string& name) {
    int n = 0;
    for (const Message& m : Core::GetMessageManager().Immediate()) n += m.is(name) ? 1 : 0;
    return n;
  }
  static const Message* FindPosted(const std::string& name) {
    for (const Message& m : Core::GetMessageManager().Immediate())
      if (m.is(name)) return &m;
    return nullptr;
  }
  static int Journaled(const std::string& line) {
    const auto& journal = Recorder::Journal();
    return int(std::count(journal.begin(), journal.end(), line));
  }
  Player& ThePlayer() { return *GetGameInfo().ActivePlayer(); }

  ResourceManager resources;
  RecordingFaerie faerie;
  std::unique_ptr<ListeningLevel> level;
  std::vector<std::string> hintButtonMessages;
};

}  // namespace ispy_test

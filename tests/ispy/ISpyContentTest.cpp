// The four generated hidden-object scenes, as the build writes them into the game folder:
// each loads cleanly, holds the ids and points that the tutorial and the presentation rely
// on, and can be played to its end by following its solution file.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <set>
#include <string>
#include <vector>

#include "gameinfo/HintMessages.h"
#include "ispy/ISpyRealms.h"
#include "ispy/ISpyScene.h"
#include "kernel/HtmlLog.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "render/Effects.h"
#include "render/RenderTestSupport.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"

namespace {

// Every data file is read from this folder, and SetUp makes it the current folder so the scene
// loader's relative file names resolve against it.
const std::string kGame = GLIMMER_GAME_DIR;

class ISpyContent : public render_test::RecordingDevice {
 protected:
  // The recording audio device is installed before the sound system is reinitialised and the
  // scenes' sounds are declared. Particles and effects are loaded from both the general files and
  // the hidden-object files, because the scenes' actions may name either.
  void SetUp() override {
    RecordingDevice::SetUp();
    logFolder = tempFolder.Path();
    oldFolder = Files::CurrentFolder();
    ASSERT_TRUE(Files::SetCurrentFolder(kGame));
    Log().Open(logFolder + "/log.htm", true);
    Platform::SetAudioDevice(&audio);
    Sound::GetSoundSystem().ReleaseAndInit();
    DeclareSounds();
    for (const char* particles : {"Particles.xml", "ISpyParticles.xml"})
      GetParticleLibrary().LoadParticles(kGame + "/" + particles);
    for (const char* effects : {"Effects.xml", "ISpyEffects.xml"})
      GetParticleLibrary().LoadEffects(kGame + "/" + effects);
  }

  // Teardown runs in reverse: the scene is destroyed first, while the effect manager and sound
  // system it used still exist. Then the audio device is detached, the log closed and the previous
  // folder restored for the next test.
  void TearDown() override {
    scene.reset();
    GetEffectManager().Clear();
    Sound::GetSoundSystem().ReleaseAndInit();
    Platform::SetAudioDevice(nullptr);
    Log().Close();
    Files::SetCurrentFolder(oldFolder);
    RecordingDevice::TearDown();
  }

  // The samples and tracks of the scenes' resource file.
  void DeclareSounds() {
    // Each child of the Sounds section must name a file under sound/. A child tagged "sample"
    // becomes a sample, and any other tag becomes a track in the "ISpy" group. Their ids fill the
    // samples and tracks sets, which later tests use to check that actions name only declared
    // sounds.
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile((kGame + "/ISpyResource.xml").c_str()));
    const TiXmlElement* sounds = document.RootElement()->FirstChildElement("Sounds");
    ASSERT_NE(nullptr, sounds);
    for (const TiXmlElement* e = sounds->FirstChildElement(); e; e = e->NextSiblingElement()) {
      const std::string id = e->Attribute("id"), path = e->Attribute("path");
      EXPECT_TRUE(Files::FileExists(kGame + "/sound/" + path)) << path;
      if (std::string(e->Value()) == "sample") {
        Sound::GetSoundSystem().AddSample(id, path, 1, 1.0f, -1.0f, 0.0f, -101);
        samples.insert(id);
      } else {
        Sound::GetSoundSystem().AddTrack(id, "ISpy", path, true);
        tracks.insert(id);
      }
    }
  }

  // Load replaces any earlier scene with a fresh one. By convention, the realm's levelName gives
  // both the level file and its "_actions.xml" script, and the loader's result is returned as is.
  bool Load(int realm) {
    scene = std::make_unique<ISpyScene>("ISpyLevel");
    const std::string name = FindISpyRealm(realm)->levelName;
    return scene->LoadLevel(name + ".xml", name + "_actions.xml", nullptr);
  }

  // The log file is read again in full on each call, so the text includes everything logged so
  // far.
  std::string LogText() {
    std::string text;
    Files::ReadWholeFile(logFolder + "/log.htm", text);
    return text;
  }

  // Whether the item probe at the point finds the picture of that id.
  bool Probe(const std::string& id, const Point& point) const {
    // An unknown id gives false without probing; otherwise the answer is ProbeHit on that picture
    // at the point.
    const ISpyPicture* object = scene->FindObject(id);
    return object && ProbeHit(*object, point);
  }

  // Runs every region's actions until none is running (at most a minute of scene time).
  void RunActions() {
    // Frames of 0.02 s are stepped until no script runs, capped at 3000 frames, which is 60 s of
    // scene time. The expectation after the loop fails only if a script is still running at that
    // cap.
    for (int frame = 0; frame < 3000 && AnyRunning(); ++frame) scene->UpdateObjects(0.02f);
    EXPECT_FALSE(AnyRunning());
  }
  bool AnyRunning() const {
    // A region without an action list counts as not running.
    for (const auto& entry : scene->regions)
      if (entry.second->actions && entry.second->actions->running) return true;
    return false;
  }

  temp_test::TempFolder tempFolder{"ispylog"};
  std::string logFolder, oldFolder;
  Platform::RecordingAudioDevice audio;
  std::unique_ptr<ISpyScene> scene;
  std::set<std::string> samples, tracks;
};

// For each realm, the picture files the level lists are prepared ahead of loading. After the load
// none may remain prepared, which shows the loader took every one. DropPreparedPictureFiles then
// clears the manager before the next realm.
TEST_F(ISpyContent, EachSceneLoadsWithItsToolsInSlotOrder) {
  for (int realm = 0; realm < kISpyRealmCount; ++realm) {
    SCOPED_TRACE(FindISpyRealm(realm)->levelName);
    // Its pictures decoded ahead are the ones its loader reads: each is taken.
    ResourceManager& resources = GetResourceManager();
    for (const std::string& file :
         ISpyScene::LevelPictureFiles(std::string(FindISpyRealm(realm)->levelName) + ".xml"))
      resources.PreparePictureFile(file);
    EXPECT_TRUE(resources.HasPreparedPictureFiles());
    ASSERT_TRUE(Load(realm));
    EXPECT_FALSE(resources.HasPreparedPictureFiles());
    resources.DropPreparedPictureFiles();
    // There are four split items, stored in slot order. Each needs at least two pieces and must be
    // required by exactly one region.
    ASSERT_EQ(4u, scene->splitItems.size());
    for (int slot = 0; slot < 4; ++slot) {
      const ISpySplitItem& item = *scene->splitItems[slot].second;
      // "#ISpyLamp" -> the popup text "ISpyLampText".
      EXPECT_EQ(std::string(FindISpyRealm(realm)->slotPictures[slot] + 1) + "Text", item.textId);
      EXPECT_GE(item.pieces.size(), 2u);
      int regionsNeedingIt = 0;
      for (const auto& region : scene->regions)
        if (region.second->requiredItem == &item) ++regionsNeedingIt;
      EXPECT_EQ(1, regionsNeedingIt) << item.id;
    }
    EXPECT_GE(scene->regions.size(), 5u);
    bool flick = false, multiply = false;
    // At least one picture must have mode 1, and at least one object must be a flick picture.
    for (const auto& picture : scene->pictures) multiply = multiply || picture->mode == 1;
    for (const auto& entry : scene->objects)
      flick = flick || dynamic_cast<ISpyFlickPicture*>(entry.second.get()) != nullptr;
    EXPECT_TRUE(flick);
    EXPECT_TRUE(multiply);
    // Every region needs a mask, an outline, an action list, a name id and a text id. Later tests
    // dereference these without checking.
    for (const auto& entry : scene->regions) {
      const ISpyRegion& region = *entry.second;
      EXPECT_TRUE(region.mask && region.outline && region.actions) << entry.first;
      EXPECT_FALSE(region.nameId.empty() || region.textId.empty()) << entry.first;
    }
  }
  // The log is searched only after all four realms have loaded. If this text appears anywhere, the
  // test fails and prints the whole log.
  EXPECT_EQ(std::string::npos, LogText().find("Color = Red")) << LogText();
}

// insert(...).second is false for an id already seen in an earlier level, so each duplicate is
// reported by its id.
TEST_F(ISpyContent, IdsAreUniqueAcrossTheFourLevels) {
  std::set<std::string> objectIds, regionIds;
  for (int realm = 0; realm < kISpyRealmCount; ++realm) {
    ASSERT_TRUE(Load(realm));
    for (const auto& entry : scene->objects) EXPECT_TRUE(objectIds.insert(entry.first).second) << entry.first;
    for (const auto& entry : scene->regions) EXPECT_TRUE(regionIds.insert(entry.first).second) << entry.first;
  }
}

// What the actions name exists: pictures (the loader reports those), effect prototypes,
// samples and tracks; and the texts the hints name.
TEST_F(ISpyContent, ActionsAndHintsNameWhatExists) {
  // The text ids and hint message ids are gathered from their two files first. Every id the
  // actions and scenes name is then checked against these sets.
  std::set<std::string> texts, messages;
  TiXmlDocument textFile, hintFile;
  ASSERT_TRUE(textFile.LoadFile((kGame + "/ISpyTexts.xml").c_str()));
  ASSERT_TRUE(hintFile.LoadFile((kGame + "/ISpyHintMessages.xml").c_str()));
  for (const TiXmlElement* e = textFile.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    texts.insert(e->Attribute("id"));
  for (const TiXmlElement* e = hintFile.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    messages.insert(e->Attribute("id"));
  for (int realm = 0; realm < kISpyRealmCount; ++realm) {
    const std::string name = FindISpyRealm(realm)->levelName;
    TiXmlDocument actions;
    ASSERT_TRUE(actions.LoadFile((kGame + "/" + name + "_actions.xml").c_str()));
    int trackActions = 0;
    for (const TiXmlElement* region = actions.RootElement()->FirstChildElement("region"); region;
         region = region->NextSiblingElement("region"))
      for (const TiXmlElement* a = region->FirstChildElement("action"); a; a = a->NextSiblingElement("action")) {
        // Only effect, sound and track actions are checked here. Pictures named by actions are
        // reported by the loader instead.
        const std::string type = a->Attribute("type");
        if (type == "effect") {
          EXPECT_TRUE(GetParticleLibrary().HasEffect(a->Attribute("effectId"))) << a->Attribute("effectId");
        }
        if (type == "sound") {
          EXPECT_EQ(1u, samples.count(a->Attribute("soundId"))) << a->Attribute("soundId");
        }
        if (type == "track") {
          EXPECT_EQ(1u, tracks.count(a->Attribute("trackId"))) << a->Attribute("trackId");
          ++trackActions;
        }
      }
    // Each level's script must contain exactly one track action.
    EXPECT_EQ(1, trackActions) << name;
    ASSERT_TRUE(Load(realm));
    // Split items and region names must resolve to text ids, while a region's textId must be a
    // hint message id.
    for (const auto& entry : scene->splitItems) EXPECT_EQ(1u, texts.count(entry.second->textId));
    for (const auto& entry : scene->regions) {
      EXPECT_EQ(1u, texts.count(entry.second->nameId)) << entry.first;
      EXPECT_EQ(1u, messages.count(entry.second->textId)) << entry.first;
    }
  }
  // These two must be present whether or not any action names them.
  EXPECT_TRUE(GetParticleLibrary().HasEffect("DiffFlame"));
  EXPECT_EQ(1u, samples.count("ISpyItemArrive"));
}

TEST_F(ISpyContent, TheTutorialFindsItsItemsAndRegions) {
  // Realm 0 is the tutorial, and the points below are where it points.
  ASSERT_TRUE(Load(0));
  const char* items[] = {"lamp_1", "lamp_2", "key_1", "key_2", "key_3", "key_4", "key_5", "axe_1", "axe_2",
                         "axe_3", "axe_4", "axe_5", "axe_6", "watering_can_1", "watering_can_2",
                         "watering_can_3", "watering_can_4", "watering_can_5", "watering_can_6"};
  for (const char* id : items) EXPECT_NE(nullptr, scene->FindObject(id)) << id;
  for (const char* id : {"earth_dragon", "earth_chest", "earth_stones", "earth_bush"})
    EXPECT_NE(nullptr, scene->FindRegion(id)) << id;
  // Where the fairy points: the two lamp pieces and the dragon, which needs the lamp.
  EXPECT_TRUE(Probe("lamp_1", Point(65, 330)));
  EXPECT_TRUE(Probe("lamp_2", Point(565, 160)));
  EXPECT_TRUE(scene->FindRegion("earth_dragon")->MaskHit(Point(679, 366)));
  EXPECT_EQ(scene->FindSplitItem("lamp"), scene->FindRegion("earth_dragon")->requiredItem);
  // The tutorial's last step enables the chest and the stones only: the bush must be
  // enabled by an action, or it would stay shut.
  bool bushEnabledByAnAction = false;
  // Every region's action list is searched for an enable action whose target is earth_bush. The
  // first test has already checked that each region has a list.
  for (const auto& entry : scene->regions)
    for (const auto& action : entry.second->actions->actions)
      bushEnabledByAnAction = bushEnabledByAnAction ||
                              (action->type == ISpyAction::kEnable && action->region == scene->FindRegion("earth_bush"));
  EXPECT_TRUE(bushEnabledByAnAction);
}

TEST_F(ISpyContent, ThePresentationsPressesHit) {
  // Realm 3 is checked here. Most pieces only need to exist, but pearl_1 and trident_3 must also
  // be hit at their press points.
  ASSERT_TRUE(Load(3));
  for (const char* id : {"pearl_2", "pearl_3", "pearl_4", "pearl_5", "pearl_6", "pearl_7", "trident_1", "trident_2",
                         "trident_4", "trident_5", "trident_6", "trident_7", "trident_8"})
    EXPECT_NE(nullptr, scene->FindObject(id)) << id;
  EXPECT_TRUE(Probe("pearl_1", Point(659, 391)));
  EXPECT_TRUE(Probe("trident_3", Point(605, 178)));
  // This returns the first region whose required item is the named split item, or null if none is.
  const auto regionNeeding = [&](const std::string& item) -> ISpyRegion* {
    for (const auto& entry : scene->regions)
      if (entry.second->requiredItem == scene->FindSplitItem(item)) return entry.second.get();
    return nullptr;
  };
  ASSERT_NE(nullptr, regionNeeding("pearl"));
  ASSERT_NE(nullptr, regionNeeding("trident"));
  // The region must already be enabled and its mask must be hit at the press point, since nothing
  // earlier in this test enables it.
  EXPECT_TRUE(regionNeeding("pearl")->enabled && regionNeeding("pearl")->MaskHit(Point(655, 242)));
  EXPECT_TRUE(regionNeeding("trident")->enabled && regionNeeding("trident")->MaskHit(Point(212, 488)));
}

// Plays each scene by its solution: every find hits its piece with the item probe, every
// opening hits an enabled region's mask with the assembled item it needs; at the end every
// split item is used up, every region open and no action running.
TEST_F(ISpyContent, EachSolutionPlaysItsSceneToTheEnd) {
  for (int realm = 0; realm < kISpyRealmCount; ++realm) {
    const std::string name = FindISpyRealm(realm)->levelName;
    SCOPED_TRACE(name);
    ASSERT_TRUE(Load(realm));
    TiXmlDocument solution;
    ASSERT_TRUE(solution.LoadFile((kGame + "/" + name + "_solution.xml").c_str()));
    // Each step is either a "find" of one piece or an opening of a region, and x and y give the
    // press point.
    for (const TiXmlElement* step = solution.RootElement()->FirstChildElement(); step;
         step = step->NextSiblingElement()) {
      const Point point(atoi(step->Attribute("x")), atoi(step->Attribute("y")));
      if (std::string(step->Value()) == "find") {
        ASSERT_TRUE(Probe(step->Attribute("objectId"), point)) << step->Attribute("objectId");
        ISpyPicture& piece = *scene->FindObject(step->Attribute("objectId"));
        // Found; after its flight it is hidden at alpha 0.
        piece.found = true;
        piece.isEnabled = false;
        piece.SetVisible(false);
        piece.picture->alpha = 0;
        for (auto& entry : scene->splitItems) entry.second->Recount();
      } else {
        ISpyRegion* region = scene->FindRegion(step->Attribute("regionId"));
        ASSERT_NE(nullptr, region);
        ASSERT_TRUE(region->enabled) << region->regionId;
        ASSERT_TRUE(region->MaskHit(point)) << region->regionId;
        const std::string itemId = step->Attribute("item");
        // An empty item attribute means the opening needs no item, so the region must require
        // none.
        if (itemId.empty()) {
          EXPECT_EQ(nullptr, region->requiredItem);
        } else {
          ISpySplitItem* item = scene->FindSplitItem(itemId);
          ASSERT_EQ(item, region->requiredItem) << region->regionId;
          ASSERT_TRUE(item->assembled && item->ready) << itemId;
          // Clearing ready marks the item as used up, and the loop after the steps checks this.
          item->ready = false;
        }
        // Opening a region disables it and restarts its script from time 0. The script runs to its
        // end before the next step, so later finds can rely on what it shows or enables.
        region->enabled = false;
        region->actions->running = true;
        region->actions->time = 0.0f;
        RunActions();
      }
    }
    // At the end, every split item must be used up, every region opened and no script left
    // running.
    for (const auto& entry : scene->splitItems) EXPECT_FALSE(entry.second->ready) << entry.first;
    for (const auto& entry : scene->regions) EXPECT_FALSE(entry.second->enabled) << entry.first;
    EXPECT_FALSE(AnyRunning());
  }
}

// Every bubble the level, its key panel and its tutorial name is in the hint files (a
// message the reader skips would leave the fairy pointing without words).
TEST_F(ISpyContent, EveryHintTheLevelNamesIsInTheHintFiles) {
  HintMessageTable messages;
  // Both files are loaded into one table. The ids checked are four fixed names, ISpyKeyFound0 to 3
  // and ISpyHelp1 to 10, eighteen in all.
  for (const char* file : {"HintMessages.xml", "ISpyHintMessages.xml"}) messages.Load(kGame + "/" + file);
  std::vector<std::string> ids = {"ISpyKeyFoundHelp1", "ISpyFireHelp", "ISpyAirHelp", "ISpyWaterHelp"};
  for (int i = 0; i < 4; ++i) ids.push_back("ISpyKeyFound" + std::to_string(i));
  for (int step = 1; step <= 10; ++step) ids.push_back("ISpyHelp" + std::to_string(step));
  for (const std::string& id : ids) EXPECT_TRUE(messages.Has(id)) << id;
}

}  // namespace

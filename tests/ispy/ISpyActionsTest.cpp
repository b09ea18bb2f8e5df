// A region's timed script: each action type in its window, busy objects, the effect's place
// in the draw list, completion at load, and the list's own clock.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <functional>

#include "ISpyTestSupport.h"
#include "ispy/ISpyActions.h"

namespace {

class Actions : public ispy_test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(Load());
  }
  // The list of a "region" element read against the fixture scene.
  std::unique_ptr<ISpyActionList> Read(const std::string& regionXml, float defaultStart = 0.0f,
                                       float defaultDuration = 1.0f) {
    document = std::make_unique<TiXmlDocument>();
    document->Parse(regionXml.c_str());
    EXPECT_FALSE(document->Error()) << document->ErrorDesc();
    ISpyActionContext context(
        scene->objects, scene->drawList,
        [this](const std::string& id) -> ISpyRegion& { return scene->GetOrCreateRegion(id); },
        "test_actions.xml");
    context.defaultStart = defaultStart;
    context.defaultDuration = defaultDuration;
    context.regionId = "test";
    auto list = std::make_unique<ISpyActionList>(*document->RootElement(), context);
    list->running = true;
    return list;
  }
  // Updates the list in steps of dt until its clock reaches t or it stops.
  void RunTo(ISpyActionList& list, float t, float dt = 0.125f) {
    while (list.running && list.time + dt <= t + 1e-4f) list.Update(dt);
  }
  std::vector<std::string> DrawIds() {
    std::vector<std::string> ids;
    for (ISpyObject* o : scene->drawList) ids.push_back(o->getId());
    return ids;
  }
  std::unique_ptr<TiXmlDocument> document;
};

TEST_F(Actions, ShowFadesInAndKeepsItsLastAlpha) {
  ISpyPicture& back = Object("back");
  back.SetVisible(false);
  auto list = Read(R"(<region><action type="show" objectId="back" start="1" duration="1"/></region>)");
  list->Update(1.5f);
  EXPECT_TRUE(back.isVisible);
  EXPECT_TRUE(back.active);
  EXPECT_EQ(128, back.picture->alpha);  // started and faded in the same update
  list->Update(0.45f);
  const int last = back.picture->alpha;
  list->Update(0.1f);  // past the end
  EXPECT_TRUE(back.isVisible);
  EXPECT_FALSE(back.active);
  EXPECT_EQ(last, back.picture->alpha);  // not forced to full opacity
  EXPECT_FALSE(list->running);
}

TEST_F(Actions, HideEndsInvisible) {
  ISpyPicture& back = Object("back");
  auto list = Read(R"(<region><action type="hide" objectId="back"/></region>)");
  list->Update(0.25f);
  EXPECT_EQ(191, back.picture->alpha);
  RunTo(*list, 1.125f);
  EXPECT_FALSE(back.isVisible);
  EXPECT_FALSE(list->running);
}

TEST_F(Actions, OverlappingWindowsOnOnePictureWaitForEachOther) {
  ISpyPicture& back = Object("back");
  // The show waits for the hide and starts inside its window; the second hide's window
  // closes while the show still runs, so it ends without effect.
  auto list = Read(R"(<region>
      <action type="hide" objectId="back" start="0" duration="1"/>
      <action type="show" objectId="back" start="0.5" duration="1"/>
      <action type="hide" objectId="back" start="1.2" duration="0.2"/>
    </region>)");
  RunTo(*list, 0.75f);
  EXPECT_EQ(ISpyAction::kRunning, list->actions[0]->state);
  EXPECT_EQ(ISpyAction::kWaiting, list->actions[1]->state);
  RunTo(*list, 1.125f);
  EXPECT_EQ(ISpyAction::kDone, list->actions[0]->state);
  EXPECT_EQ(ISpyAction::kRunning, list->actions[1]->state);
  RunTo(*list, 1.75f);
  EXPECT_EQ(ISpyAction::kDone, list->actions[2]->state);
  EXPECT_TRUE(back.isVisible);  // the late hide never ran
  EXPECT_FALSE(list->running);
}

TEST_F(Actions, SoundPlaysOnceEnableFiresAfterItsWindow) {
  ISpyRegion& door = Door();
  ASSERT_TRUE(door.enabled);
  auto list = Read(R"(<region>
      <action type="sound" soundId="Chime" start="2"/>
      <action type="enable" regionId="door" start="0.5" duration="1"/>
      <action type="enableitem" itemId="piece_1" start="0.5" duration="1"/>
    </region>)");
  EXPECT_FALSE(door.enabled);  // a target starts disabled
  EXPECT_FALSE(Object("piece_1").isEnabled);
  RunTo(*list, 1.5f);
  EXPECT_FALSE(door.enabled);  // at 1.5 exactly the window is not past yet
  list->Update(0.125f);
  EXPECT_TRUE(door.enabled);
  EXPECT_TRUE(Object("piece_1").isEnabled);
  RunTo(*list, 1.875f);
  EXPECT_EQ(0, SamplePlays("Chime"));
  RunTo(*list, 3.0f);
  EXPECT_EQ(1, SamplePlays("Chime"));
  EXPECT_FALSE(list->running);
}

TEST_F(Actions, ZeroDurationShowsAtOnceAndEndsInTheNextUpdate) {
  ISpyPicture& back = Object("back");
  back.SetVisible(false);
  back.picture->alpha = 0;
  auto list = Read(R"(<region><action type="show" objectId="back" start="0" duration="0"/></region>)");
  list->Update(0.0f);
  EXPECT_EQ(255, back.picture->alpha);  // f is 1, not a division by zero
  EXPECT_TRUE(list->running);
  list->Update(0.01f);
  EXPECT_FALSE(list->running);
  EXPECT_TRUE(back.isVisible);
}

TEST_F(Actions, EffectsGoWhereTheirNeighboursSay) {
  // back, piece_1, piece_2, candle, the door's effect, door_glow
  const std::vector<std::string> before = DrawIds();
  struct Case {
    const char* attribute;
    size_t expectedIndex;
  };
  const Case cases[] = {
      {R"(insertAfter="piece_2")", 2},   // in front of it: drawn beneath
      {R"(insertBefore="piece_2")", 3},  // behind it: drawn above
      {R"(insertAfter="nothing")", before.size()},
      {R"(insertBefore="nothing")", 0},
  };
  for (const Case& c : cases) {
    auto list = Read(std::string(R"(<region><action type="effect" effectId="Sparkle" )") +
                     c.attribute + "/></region>");
    ASSERT_EQ(before.size() + 1, scene->drawList.size()) << c.attribute;
    EXPECT_EQ(list->actions[0]->object, scene->drawList[c.expectedIndex]) << c.attribute;
    EXPECT_EQ(0.0f, list->actions[0]->duration);
    list.reset();  // the effect leaves the draw list with its action
    EXPECT_EQ(before, DrawIds());
  }
  auto hidden = Read(R"(<region><action type="effect" effectId="Sparkle"/></region>)");
  EXPECT_EQ(before, DrawIds());
}

TEST_F(Actions, CompleteBringsAboutEachEndState) {
  ISpyPicture& back = Object("back");
  ISpyPicture& piece = Object("piece_2");
  auto list = Read(R"(<region>
      <action type="hide" objectId="back"/>
      <action type="show" objectId="piece_2"/>
      <action type="effect" effectId="Sparkle" insertAfter="back"/>
      <action type="effect" effectId="Sparkle" insertAfter="back" needDead="true"/>
      <action type="enable" regionId="door"/>
      <action type="sound" soundId="Chime"/>
      <action type="track" trackId="Ambience"/>
    </region>)");
  const int alpha = piece.picture->alpha;
  for (auto& action : list->actions) action->Complete();
  EXPECT_FALSE(back.isVisible);
  EXPECT_TRUE(piece.isVisible);
  EXPECT_EQ(alpha, piece.picture->alpha);
  auto* lasting = static_cast<ISpyEffectObject*>(list->actions[2]->object);
  auto* dead = static_cast<ISpyEffectObject*>(list->actions[3]->object);
  EXPECT_TRUE(lasting->started);
  EXPECT_EQ(1, lasting->effects.Count());
  EXPECT_FALSE(dead->started);
  EXPECT_TRUE(Door().enabled);
  EXPECT_EQ(0, SamplePlays("Chime"));
  EXPECT_TRUE(TrackPlaying("Ambience"));
  for (auto& action : list->actions) EXPECT_EQ(ISpyAction::kWaiting, action->state);
  list.reset();
  EXPECT_FALSE(TrackPlaying("Ambience"));  // a track stops with its action
}

TEST_F(Actions, TrackStartsOnceAndAnEmptyListStopsAfterOneUpdate) {
  auto list = Read(R"(<region><action type="track" trackId="Ambience" start="0.5"/></region>)");
  list->Update(0.25f);
  EXPECT_FALSE(TrackPlaying("Ambience"));
  list->Update(0.25f);
  EXPECT_TRUE(TrackPlaying("Ambience"));
  EXPECT_EQ(ISpyAction::kRunning, list->actions[0]->state);
  EXPECT_FALSE(list->running);

  auto empty = Read("<region/>");
  EXPECT_TRUE(empty->actions.empty());
  empty->Update(0.1f);
  EXPECT_FALSE(empty->running);
  EXPECT_FLOAT_EQ(0.1f, empty->time);
  empty->Update(0.1f);
  EXPECT_FLOAT_EQ(0.1f, empty->time);  // idle again: the clock keeps its time
}

TEST_F(Actions, BadActionsAreSkippedWithALine) {
  const char* bad[] = {
      R"(<action type="dance" objectId="back"/>)",
      R"(<action objectId="back"/>)",
      R"(<action type="show"/>)",
      R"(<action type="hide" objectId="ghost"/>)",
      R"(<action type="enableitem" itemId="ghost"/>)",
      R"(<action type="enable"/>)",
      R"(<action type="effect"/>)",
      R"(<action type="sound"/>)",
      R"(<action type="track"/>)",
  };
  for (const char* element : bad) {
    auto list = Read(std::string("<region>") + element + R"(<action type="sound" soundId="Chime"/></region>)");
    EXPECT_EQ(1u, list->actions.size()) << element;
  }
  const std::string log = LogText();
  EXPECT_NE(std::string::npos, log.find("test_actions.xml")) << log;
  EXPECT_NE(std::string::npos, log.find("unknown type \"dance\"")) << log;
}

}  // namespace

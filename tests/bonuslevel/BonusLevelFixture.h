#pragma once
// The bonus level widget on the recording device with a fixture card of two small patches,
// its partner widgets recorded, a player at level 4, and frames run as the main loop runs
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CardTestSupport.h"
#include "bonuslevel/BonusLevel.h"
#include "gameinfo/GameInfo.h"
#include "gui/GuiTestSupport.h"
#include "kernel/ControllerManager.h"
#include "kernel/MessageManager.h"
#include "platform/Random.h"

namespace bonus_test {

using card_test::Patch;
using gui_test::Recorder;

constexpr float kStep = 1.0f / 60.0f;

// Left-copy and right-copy screen points on the opaque pixel of each patch.
const Point kDotOnA(469 + 5 + 1, 116 + 7 + 1), kDotOnB(95 + 5 + 1, 116 + 7 + 1);
const Point kFarOnA(469 + 20 + 3, 116 + 40 + 2), kFarOnB(95 + 20 + 3, 116 + 40 + 2);

class ListeningLevel : public BonusLevel {
 public:
  using BonusLevel::BonusLevel;
  std::vector<std::string> samples;

 protected:
  void PlaySample(const std::string& sample) override { samples.push_back(sample); }
};

class BonusLevelTest : public card_test::CardFolder {
 protected:
  void SetUp() override {
    CardFolder::SetUp();
    Core::GetGUIManager().Clear();
    Core::GetScreen().Reset();
    Core::GetMessageManager().ClearAll();
    Core::GetControllerManager().DeleteAll();
    WidgetFactory::Clear();
    WidgetFactory::Register("Recorder", &CreateNamedWidget<Recorder>);
    Recorder::Journal().clear();
    WriteText("layers.xml",
              "<Layers><Layer name='BooksLayer'><Controls><Recorder name='Books'/>"
              "<Recorder name='z_Continue'/></Controls></Layer>"
              "<Layer name='BonusLevel'><Controls><Recorder name='1_BonusHint'/>"
              "<Recorder name='BonusLevel'/></Controls></Layer>"
              "<Layer name='Hint'><Controls><Recorder name='Hint'/></Controls></Layer></Layers>");
    Core::GetGUIManager().LoadLayers(folder + "/layers.xml");
    std::string flights;
    Files::ReadWholeFile(std::string(GLIMMER_SOURCE_DATA_DIR) + "/SplitCards.xml", flights);
    WriteText("SplitCards.xml", flights);
    WritePicture("bg.png", render_test::Flat(40, 60, 10, 20, 30));
    WritePicture("layer.png", render_test::Flat(8, 4, 10, 20, 30));
    WritePatch("dot.png", Patch(12, 10, {{1, 1}}));
    WritePatch("far.png", Patch(6, 6, {{3, 2}}));
    WriteText("card.xml",
              "<Card><background texture2D='bg.png'/><mapLayer texture2D='layer.png' x='3' "
              "y='4'/><mapLayer texture2D='layer.png' x='9' y='9'/></Card>");
    WriteCards(2);
    WriteText("texts.xml", "<TextResources><string id='CompleteBonusLevelText'>Done</string>"
                           "</TextResources>");
    Core::GetGUIManager().LoadText(folder + "/texts.xml");
    GameInfo& info = GetGameInfo();
    // Saves and logs go to the test's folder.
    info.SetDataFolder(folder);
    if (!info.AddNewPlayer("Bonus tester")) info.setActivePlayer("Bonus tester");
    info.setLevel(4);
    info.setSavedInfo(0);
    // The first card's help is done: the tests of the help begin it themselves.
    info.ActivePlayer()->variables.setInt("BonusLevelHelp", 0);
    Random::Seed(7);
  }
  void TearDown() override {
    GetGameInfo().SetDataFolder("");
    level.reset();
    Core::GetControllerManager().DeleteAll();
    Core::GetMessageManager().ClearAll();
    Core::GetGUIManager().Clear();
    Core::GetScreen().Reset();
    CardFolder::TearDown();
  }
  // count cards of the fixture, each with both patches (none with differences = false).
  void WriteCards(int count, bool differences = true) {
    std::string cards;
    for (int i = 0; i < count; ++i) {
      cards += "<Card name='c" + std::to_string(i) + "' fileName='card.xml'><Differences>";
      if (differences)
        cards += "<Difference texture='dot.png' x='5' y='7'/>"
                 "<Difference texture='far.png' x='20' y='40'/>";
      cards += "</Differences></Card>";
    }
    WriteText("Differences.xml", "<Cards>" + cards + "</Cards>");
  }

  ListeningLevel& Make() {
    level = std::make_unique<ListeningLevel>("BonusLevel", resources);
    return *level;
  }
  ListeningLevel& Playing(int card = 0) {
    Make();
    Send("Init");
    level->AcceptMessage(Message("StartLevel", card));
    Run(6.0f);
    EXPECT_EQ(BonusLevel::kPlaying, level->GetState());
    level->samples.clear();
    Journal().clear();
    return *level;
  }
  void Send(const std::string& name) { level->AcceptMessage(Message(name)); }
  // Frames as the main loop runs them: the widget, then the controllers.
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds - kStep / 2; t += kStep) Frame();
  }
  void Frame() {
    level->Update(kStep);
    Core::ControllerManager& controllers = Core::GetControllerManager();
    controllers.Update(kStep);
    controllers.FlushPending();
  }
  // Frames until the condition holds; the seconds it took, or -1 after limit.
  template <class F>
  float RunUntil(F condition, float limit) {
    for (float t = 0.0f; t < limit; t += kStep) {
      if (condition()) return t;
      Frame();
    }
    return -1.0f;
  }
  static std::vector<std::string>& Journal() { return Recorder::Journal(); }
  static int Count(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
  }
  static int QueuedCount(const std::string& name, const std::string& data = "") {
    int n = 0;
    for (const Message& m : Core::GetMessageManager().Immediate()) n += m.is(name, data);
    return n;
  }

  std::unique_ptr<ListeningLevel> level;
};

}  // namespace bonus_test

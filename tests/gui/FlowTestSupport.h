#pragma once
// Screen transitions, dialogs and the hint bubble over the recording device: a recording
// fairy, recorded Lua calls, tracks, resource groups and store saves (all in the shared
// journal, so their order against widget messages shows), the dialog pictures and a clean
// store.
#include <string>

#include "ControlTestSupport.h"
#include "gameinfo/GameInfo.h"
#include "gui/Fades.h"
#include "kernel/Faerie.h"

namespace gui_test {

class RecordingFadeServices : public FadeServices {
 public:
  void CallLuaFunction(const std::string& name) override { Log("lua " + name); }
  void FadeOutTrack(const std::string& name, float) override { Log("fade out " + name); }
  void UploadResourceGroup(const std::string& group) override { Log("upload " + group); }
  void PrepareResourceGroup(const std::string& group) override { Log("prepare " + group); }
  void HoldPreparedUploads(bool held) override { Log(held ? "hold uploads" : "let uploads go"); }
  // Pictures still to come for so many more questions.
  bool PreparedUploadsPending() override { return pendingAnswers > 0 && pendingAnswers-- > 0; }
  void SaveGameInfo() override { Log("save store"); }

  int pendingAnswers = 0;

 private:
  static void Log(const std::string& line) { Recorder::Journal().push_back(line); }
};

class FlowFixture : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    SetFaerie(&faerie);
    SetFadeServices(&services);
    Core::GetScreen().SetGroupReleaser(
        [](const std::string& group) { Journal().push_back("release " + group); });
    GetGameInfo().Reset();
    for (const char* prefix : {"HintContinue", "HintDontShowAgain", "Ok", "Yes", "No",
                               "ContinueSavedGame", "StartNewGame", "Cancel"}) {
      for (const char* look : {"Normal", "Active", "Pressed"})
        AddTexture(std::string(prefix) + look, 120, 36);
    }
    AddTexture("RamkaDialog", 256, 256);
    AddTexture("ContinueSavedGamePanel", 420, 340);
  }
  void TearDown() override {
    GetGameInfo().Reset();
    Core::GetScreen().SetGroupReleaser(nullptr);
    SetFadeServices(nullptr);
    SetFaerie(nullptr);
    ControlsFixture::TearDown();
  }

  static Layer* GetLayer(const std::string& name) { return Core::GetGUIManager().getLayer(name); }
  static Widget* GetWidget(const std::string& layer, const std::string& widget) {
    return GetLayer(layer)->getWidget(widget);
  }
  void LoadLayers(const std::string& body) {
    Core::GetGUIManager().LoadLayers(LayerFile("flow.xml", body));
  }
  // The journal lines that start with one of the prefixes, in order.
  static std::vector<std::string> JournalOf(std::initializer_list<const char*> prefixes) {
    std::vector<std::string> out;
    for (const std::string& line : Journal())
      for (const char* prefix : prefixes)
        if (line.rfind(prefix, 0) == 0) {
          out.push_back(line);
          break;
        }
    return out;
  }
  // Update(0) as the manager gives it on joining, then frames of dt until finished;
  // answers the number of frames that ran Update after the first.
  static int RunToEnd(IController& c, float dt, int maxFrames = 1000) {
    c.Update(0.0f);
    int frames = 0;
    while (!c.IsFinished() && frames < maxFrames) {
      c.Update(dt);
      ++frames;
    }
    return frames;
  }

  RecordingFaerie faerie;
  RecordingFadeServices services;
};

}  // namespace gui_test

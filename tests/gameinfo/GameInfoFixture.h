/*
 * Gives the GameInfo tests a fixture that runs each test in its own temporary folder, which is
 * both the current folder and the store's data folder. RecordingServices stands in for the GUI,
 * sound, resource and play-screen services, so tests can compare the exact order of calls the
 * store makes. SetUp enters the folder, points the store at it and installs the recorder, then
 * clears the shared message-box record and the shown error reports. TearDown undoes the log
 * redirect if one was made and goes back to the previous folder. The helpers read and write files
 * in the folder, capture the log, and reload the store as a new run would see it.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gameinfo/GameInfo.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/TempFolderTestSupport.h"

// Records what the store asks of the GUI, sound and resources, one line per call.
struct RecordingServices : GameInfoServices::Gui,
                           GameInfoServices::Sound,
                           GameInfoServices::Resources,
                           GameInfoServices::PlayScreens {
  // Each override adds one formatted line here, and tests compare these lines as strings, so
  // changing a format breaks their expectations.
  std::vector<std::string> calls;
  // Only the most recent value given to "PlayerName" is kept; other text variables appear only in
  // calls.
  std::string playerNameVariable;

  void SetTextVariable(const std::string& name, const std::string& value) override {
    if (name == "PlayerName") playerNameVariable = value;
    calls.push_back("text " + name + "=" + value);
  }
  void FadeInTrack(const std::string& name, float seconds, bool loop) override {
    // Seconds are turned into truncated tenths, so a fade of 2.0 seconds with looping is recorded
    // as "fade M7 20 loop".
    calls.push_back("fade " + name + " " + std::to_string(static_cast<int>(seconds * 10)) +
                    (loop ? " loop" : ""));
  }
  void PlayTrackMuted(const std::string& name, bool loop) override {
    calls.push_back("muted " + name + (loop ? " loop" : ""));
  }
  void SetTrackVolume(const std::string& name, int volume) override {
    calls.push_back("volume " + name + " " + std::to_string(volume));
  }
  void StopTrack(const std::string& name) override { calls.push_back("stop " + name); }
  void UploadResourceGroup(const std::string& group) override {
    calls.push_back("upload " + group);
  }
  void PrepareResourceGroup(const std::string& group) override {
    calls.push_back("prepare " + group);
  }
  void ReleaseResourceGroup(const std::string& group) override {
    calls.push_back("release " + group);
  }
  void SaveState() override { calls.push_back("save state"); }

  // The one object fills all four service roles of the set.
  GameInfoServices::Set AsSet() { return {this, this, this, this}; }
};

// A temporary folder that is both the current (game) folder and the data folder.
class GameInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = tempFolder_.Path();
    oldFolder_ = Files::CurrentFolder();
    // ASSERT stops SetUp if the folder cannot be entered, before the store is pointed at it.
    ASSERT_TRUE(Files::SetCurrentFolder(folder_));
    info_.SetDataFolder(folder_);
    info_.SetServices(services_.AsSet());
    // The recorded boxes are process-wide, so without this, boxes from earlier tests would show up
    // in Boxes().
    Platform::DefaultRecordedMessageBoxes().boxes.clear();
    ResetShownErrorReports();
  }
  void TearDown() override {
    // This runs only when CaptureLog was called, and reopens the log with an empty path in place
    // of the folder's file.
    if (logCaptured_) Log().Open("", false);
    Files::SetCurrentFolder(oldFolder_);
  }

  // The log from here on goes to "log.htm" of the folder (emptied).
  void CaptureLog() {
    // Each call reopens and empties the file, so a test can capture the log again for every case
    // it runs.
    Log().Open(folder_ + "/log.htm", true);
    logCaptured_ = true;
  }
  std::string LogText() { return Read("log.htm"); }

  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(Files::WriteFileAtomically(folder_ + "/" + name, text));
  }
  std::string Read(const std::string& name) {
    std::string text;
    // A failed read is ignored, so a missing file gives an empty string.
    Files::ReadWholeFile(folder_ + "/" + name, text);
    return text;
  }
  std::vector<Platform::RecordedMessageBoxes::Box>& Boxes() {
    return Platform::DefaultRecordedMessageBoxes().boxes;
  }
  // The store as the next run of the program sees it.
  void Restart() {
    // Clearing the in-memory state first means only what was saved to the folder carries into the
    // reloaded store.
    info_.Reset();
    info_.LoadGameInfo();
  }

  // Members are destroyed in reverse order, so info_ and services_ go before the temporary folder
  // does.
  temp_test::TempFolder tempFolder_{"gameinfo"};
  std::string folder_, oldFolder_;
  bool logCaptured_ = false;
  RecordingServices services_;
  GameInfo info_;
};

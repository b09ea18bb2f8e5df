#pragma once
// What every fuzz target shares: a private folder that is the current folder, the recording
// render and audio back ends, and a reset of everything a report leaves behind, so that a
// long run neither blocks on a box nor grows.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../platform/TempFolderTestSupport.h"
#include "kernel/ControllerManager.h"
#include "kernel/ErrorReport.h"
#include "kernel/MessageManager.h"
#include "kernel/XmlNumbers.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderDevice.h"

namespace fuzz {

// The recording back end, which keeps every draw and upload until told to forget them.
inline RecordingRenderBackend*& Recorder() {
  static RecordingRenderBackend* recorder = nullptr;
  return recorder;
}

// Makes the private folder and creates the device on the recording back end; once per
// process, whatever the number of inputs. The folder goes when the process exits. Inputs are
// written there under full paths: the current folder stays libFuzzer's (it reads the corpus
// and writes its findings relative to it).
inline const std::string& Folder() {
  static const temp_test::TempFolder folder = [] {
    setenv("GLIMMERWOOD_UNATTENDED", "1", 1);
    temp_test::TempFolder made("fuzz");
    RenderDevice& device = GetRenderDevice();
    auto backend = std::make_unique<RecordingRenderBackend>();
    Recorder() = backend.get();
    device.SetBackend(std::move(backend));
    device.CreateDevice(nullptr, true);
    return made;
  }();
  return folder.Path();
}

// Writes the input as the named file of the private folder; answers its full path.
inline std::string WriteInput(const uint8_t* data, size_t size, const std::string& name) {
  const std::string path = Folder() + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

// The game folder as the current folder while one input runs (names in the files are
// relative to it); libFuzzer's own folder again afterwards.
class InGameFolder {
 public:
  InGameFolder() : previous_(Files::CurrentFolder()) { Files::SetCurrentFolder(GLIMMER_GAME_DIR); }
  ~InGameFolder() { Files::SetCurrentFolder(previous_); }

 private:
  std::string previous_;
};

inline std::string AsText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Forgets what the last input left behind: its reports and logged values, the draws and
// uploads the back end recorded, the fonts its names entered, the messages and controllers
// its widgets queued. A long run must not grow.
inline void ForgetReports() {
  ResetShownErrorReports();
  ResetBoundedNumberLog();
  Platform::DefaultRecordedMessageBoxes().boxes.clear();
  RenderDevice& device = GetRenderDevice();
  device.Flush();
  if (Recorder()) {
    Recorder()->ClearRecords();
    Recorder()->uploads.clear();
  }
  device.fontMap.Clear();
  Core::GetMessageManager().ClearAll();
  Core::GetControllerManager().DeleteAll();
}

}  // namespace fuzz

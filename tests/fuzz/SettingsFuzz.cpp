// "settings.ini" and "KeyMap.xml". The first byte chooses which file the input stands for.
#include "FuzzSupport.h"
#include "kernel/KeyMap.h"
#include "kernel/StartUp.h"
#include "kernel/StartupSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string folder = fuzz::Folder();
  if (data[0] % 2) {
    const std::string path = fuzz::WriteInput(data + 1, size - 1, "settings.ini");
    StartupSettings settings;
    ReadSettingsFile(path, settings);
    // Line 1 may change the current folder: the next input starts from ours again.
    Files::SetCurrentFolder(folder);
  } else {
    KeyMap keys;
    keys.Load(fuzz::WriteInput(data + 1, size - 1, "KeyMap.xml"));
  }
  fuzz::ForgetReports();
  return 0;
}

// "settings.ini" and "KeyMap.xml". The first byte chooses which file the input stands for.
#include "FuzzSupport.h"
#include "kernel/KeyMap.h"
#include "kernel/StartUp.h"
#include "kernel/StartupSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::string start = Files::CurrentFolder();
  if (data[0] % 2) {
    const std::string path = fuzz::WriteInput(data + 1, size - 1, "settings.ini");
    StartupSettings settings;
    ReadSettingsFile(path, settings);
    // Line 1 may change the current folder: the next input starts from the first one's.
    Files::SetCurrentFolder(start);
  } else {
    KeyMap keys;
    keys.Load(fuzz::WriteInput(data + 1, size - 1, "KeyMap.xml"));
  }
  fuzz::ForgetReports();
  return 0;
}

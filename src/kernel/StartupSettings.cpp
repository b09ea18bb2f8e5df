/*
 * Keeps the single settings object in a function-local static, and answers the data folder from
 * it, falling back to the current folder.
 */
#include "kernel/StartupSettings.h"

#include "platform/Files.h"

StartupSettings& GetStartupSettings() {
  static StartupSettings settings;
  return settings;
}

std::string StartupDataFolder() {
  const StartupSettings& s = GetStartupSettings();
  if (s.sharedDataFolderWanted && !s.sharedDataFolderPath.empty()) return s.sharedDataFolderPath;
  return Files::CurrentFolder();
}

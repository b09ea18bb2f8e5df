#pragma once
#include <string>

// The installation settings read from "settings.ini" at start-up (plus the shared data
// folder chosen from them). Written once while the program starts, only read afterwards.
// The current folder (line 1) is process state: Files::CurrentFolder().
// The lowest frame-rate limit "fps=N" takes.
constexpr int kLowestFrameRateLimit = 20;

struct StartupSettings {
  int splashPictureCount = 0;          // line 3: branding pictures at start, 0..3
  bool jpegPairImages = false;         // line 4: pictures are base-plus-alpha JPEG pairs
  bool sharedDataFolderWanted = false; // line 5: player data in the per-user data folder
  int frameRateLimit = 60;             // line 6, "fps=N": the limit, or 0 for none
  std::string sharedDataFolderPath;    // chosen at start-up; empty until then
};

StartupSettings& GetStartupSettings();

// The folder of player data and logs: the shared data folder when it is wanted and was
// chosen, else the current folder. GameInfo::GetDataFolder answers this.
std::string StartupDataFolder();

#pragma once
#include <string>

#include "kernel/StartupSettings.h"
#include "platform/Window.h"

// The program's start: settings, data folder, log, single instance, capability check, then
// the application built, run, shut down and destroyed. Answers the process's exit code: 0,
// or kStartFailedStatus when no window can be made (no display answered, or it offers no
// OpenGL 2.1).
int GameMain(Platform::WindowSystem& windowSystem);
constexpr int kStartFailedStatus = 1;

// One line of "settings.ini": a key (the first run of A-Z, a-z, 0-9 and "_", not running to
// the end of the line), an "=" somewhere after it, and after that "=" a character other
// than blank and "=" where the value begins (the rest of the line, trailing blanks kept).
bool ParseSettingsLine(const std::string& line, std::string& key, std::string& value);

// Reads the five lines of the file into settings. Line 1 (key "path") changes the current
// folder, line 2 is ignored, line 3 is the splash picture count (0..3; not a number gives
// 0), lines 4 and 5 are "true" or "1". A missing file or line keeps the defaults.
void ReadSettingsFile(const std::string& fileName, StartupSettings& settings);

// The per-user shared data folder ("$XDG_DATA_HOME/Quillmoor Studios/Glimmerwood"), empty
// when no home is known.
std::string SharedDataFolderPath();

// Chooses the data folder: the shared one when it is wanted (made with "Log" and
// "Log/CommonLog", default permissions), else the current folder (with its "Log" and
// "Log/CommonLog").
void ChooseDataFolder(StartupSettings& settings);

// When the shared folder holds no "GameInfo.xml", the shipped one of the current folder is
// copied there, but only when it loads as XML (a missing or broken one writes nothing). A
// "GameInfo.xml" there that is no regular file is reported, never opened, and replaced by
// the copy; a copy that cannot be written is reported as a failed save.
void CopyShippedGameInfo(const StartupSettings& settings);

// The lock file of the single-instance test.
std::string InstanceLockPath();

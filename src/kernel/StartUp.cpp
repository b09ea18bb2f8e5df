#include "kernel/StartUp.h"

#include <cstdio>

#include "kernel/Application.h"
#include "kernel/EngineServices.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/SaveFile.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"

namespace {

const char* const kSharedFolderTail = "/Quillmoor Studios/Glimmerwood";
const char* const kGameInfoFile = "GameInfo.xml";

bool IsKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsTrue(const std::string& value) { return value == "true" || value == "1"; }

void MakeLogFolders(const std::string& folder) {
  Files::CreateFolderPath(folder + "/Log");
  Files::CreateFolderPath(folder + "/Log/CommonLog");
}

}  // namespace

bool ParseSettingsLine(const std::string& line, std::string& key, std::string& value) {
  size_t start = 0;
  while (start < line.size() && !IsKeyCharacter(line[start])) ++start;
  if (start == line.size()) return false;
  size_t end = start;
  while (end < line.size() && IsKeyCharacter(line[end])) ++end;
  if (end == line.size()) return false;  // a key that runs to the end of the line
  size_t equals = line.find('=', end);
  if (equals == std::string::npos) return false;
  size_t valueStart = equals + 1;
  while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '='))
    ++valueStart;
  if (valueStart == line.size()) return false;
  key = line.substr(start, end - start);
  value = line.substr(valueStart);
  return true;
}

void ReadSettingsFile(const std::string& fileName, StartupSettings& settings) {
  std::string contents;
  // A missing, unreadable or oversized file keeps every default.
  if (!Files::ReadWholeFile(fileName, contents)) return;
  size_t position = 0;
  for (int lineNumber = 1; lineNumber <= 6 && position < contents.size(); ++lineNumber) {
    size_t newline = contents.find('\n', position);
    std::string line = contents.substr(position, newline == std::string::npos
                                                     ? std::string::npos
                                                     : newline - position);
    position = newline == std::string::npos ? contents.size() : newline + 1;
    // A file written on Windows keeps its carriage returns: they are no part of a value.
    if (!line.empty() && line.back() == '\r') line.pop_back();

    std::string key, value;
    if (!ParseSettingsLine(line, key, value)) continue;
    switch (lineNumber) {
      case 1:
        if (key == "path") Files::SetCurrentFolder(value);
        break;
      case 3: {
        int count = 0;
        if (std::sscanf(value.c_str(), "%d", &count) != 1) count = 0;
        settings.splashPictureCount = count < 0 ? 0 : (count > 3 ? 3 : count);
        break;
      }
      case 4:
        settings.jpegPairImages = IsTrue(value);
        break;
      case 5:
        settings.sharedDataFolderWanted = IsTrue(value);
        break;
      case 6: {
        // "fps=N" sets the frame-rate limit (0: none). A slow machine or a test run may
        // lower it to spare the processor, though not below what still reads as motion.
        int limit = -1;
        if (key == "fps" && std::sscanf(value.c_str(), "%d", &limit) == 1 &&
            (limit == 0 || limit >= kLowestFrameRateLimit))
          settings.frameRateLimit = limit;
        break;
      }
      default:
        break;
    }
  }
}

std::string SharedDataFolderPath() {
  std::string home = Files::RemoveTrailingSlash(Files::XdgDataHome());
  if (home.empty()) return std::string();
  return home + kSharedFolderTail;
}

void ChooseDataFolder(StartupSettings& settings) {
  if (settings.sharedDataFolderWanted) {
    std::string path = SharedDataFolderPath();
    // Without a known home no path is set, and the data stay in the current folder.
    if (!path.empty()) {
      settings.sharedDataFolderPath = path;
      Files::CreateFolderPath(path);
      MakeLogFolders(path);
      return;
    }
  }
  MakeLogFolders(Files::CurrentFolder());
}

void CopyShippedGameInfo(const StartupSettings& settings) {
  const std::string& folder = settings.sharedDataFolderPath;
  if (folder.empty()) return;
  std::string target = folder + "/" + kGameInfoFile;
  // The player's store stays, whatever it holds. Anything else of its name (a FIFO, which an
  // open would wait on for ever, a device) is never opened: the start goes on as without a
  // store.
  if (Files::FileExists(target)) return;
  if (Files::PathExists(target))
    ReportError("XML", target + ": " + Files::NotRegularText() +
                           ", not read; the shipped one is copied in its place");
  TiXmlDocument document;
  if (!LoadXmlFile(document, kGameInfoFile)) return;  // reported; nothing is written
  std::string contents;
  if (!Files::ReadWholeFile(Files::ResolvePath(kGameInfoFile), contents)) return;
  const Files::WriteResult copied = SaveFile(target, contents);
  if (!copied) ReportFailedSave(W("Не удалось сохранить файл ") + target + copied.ThroughLinkText());
}

std::string InstanceLockPath() {
  std::string shared = SharedDataFolderPath();
  std::string folder = shared.empty() ? StartupDataFolder() : shared;
  return folder + "/Glimmerwood.lock";
}

int GameMain(Platform::WindowSystem& windowSystem) {
  StartupSettings& settings = GetStartupSettings();
  ReadSettingsFile("settings.ini", settings);
  ChooseDataFolder(settings);
  // The log opens before the store is copied, so that the copy's reports reach it.
  Log().Open(Engine::Store().GetDataFolder() + "/Log/log.htm", false);
  CopyShippedGameInfo(settings);

  Platform::InstanceLock lock;
  const bool anotherInstance = !lock.Acquire(InstanceLockPath());
  Engine::Gui().SetTextVariable("PlayerName", "");
  Engine::Store().LoadGameInfo();
  const bool fullScreen = Engine::Store().isFullScreen();
  if (anotherInstance) {
    // The running game brings its window to the front; this start ends.
    Platform::InstanceLock::NotifyHolder(InstanceLockPath());
    return 0;
  }

  const std::string displayError = windowSystem.DisplayError();
  if (!displayError.empty()) {
    // No window can ever be made: a failure, said where a terminal or a test run sees it.
    Log().WriteError("Display", displayError, HtmlLog::Echo::kAlways);
    return kStartFailedStatus;
  }
  std::string version;
  if (!windowSystem.CheckOpenGl(version)) {
    // No window can be made either: a failure, said as the display's is, and in a box for a
    // player who started the game without a terminal.
    ReportStartFailure("OpenGL Version:", "Required OpenGL 2.1 or latest");
    return kStartFailedStatus;
  }
  Application application(windowSystem, fullScreen);
  application.Run();
  application.Shutdown();
  return 0;
}

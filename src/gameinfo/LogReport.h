#pragma once
#include <string>
#include <vector>

// Starts outside programs (the archiver, the page opener) from an argument vector, never
// through a shell, without waiting for them.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // True when the program was found and started.
  virtual bool Start(const std::vector<std::string>& arguments) = 0;
};

// fork + execvp, detached; the program's output goes to /dev/null.
class PosixProcessLauncher : public ProcessLauncher {
 public:
  bool Start(const std::vector<std::string>& arguments) override;
};

ProcessLauncher& DefaultProcessLauncher();

namespace LogReport {

// The user's documents folder: $XDG_DOCUMENTS_DIR, else the XDG user-dirs entry, else
// $HOME/Documents, else $HOME (empty when nothing is known).
std::string DocumentsFolder();

// Only plain http(s) addresses are opened: scheme http or https (any case), a host, no
// blanks or control characters.
bool IsWebAddress(const std::string& address);

// "7z a <archive> <data>/Log <data>/GameInfo.xml [savedGame]".
std::vector<std::string> ArchiveCommand(const std::string& archive, const std::string& dataFolder,
                                        const std::string& savedGame);

}  // namespace LogReport

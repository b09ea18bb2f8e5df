/*
 * Starts outside programs detached from the game, and builds the documents folder, the address
 * check and the archiver command used for a log report. Start forks twice: the intermediate child
 * forks the program's process and exits at once, and the parent reaps it and then reads a
 * close-on-exec pipe that only a failed exec writes to. DocumentsFolder tries the environment,
 * then the XDG user-dirs file, then the usual folders. IsWebAddress and ArchiveCommand depend only
 * on their arguments.
 */
#include "gameinfo/LogReport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/Files.h"

namespace {

// Runs in the child after fork: only async-signal-safe calls.
[[noreturn]] void ExecDetached(char* const* argv, int statusPipe) {
  setsid();
  int devNull = open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
  }
  execvp(argv[0], argv);
  int error = errno;
  ssize_t ignored = write(statusPipe, &error, sizeof error);
  (void)ignored;
  // This exit status is never waited for here; Start learns of the failure only from the errno
  // written to the pipe.
  _exit(127);
}

}  // namespace

bool PosixProcessLauncher::Start(const std::vector<std::string>& arguments) {
  // An empty argument list or an empty program name fails before anything is forked.
  if (arguments.empty() || arguments[0].empty()) return false;
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The grandchild reports a failed exec through a pipe that closes on a good one.
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return false;
  }
  if (child == 0) {
    // The intermediate child exits at once so the program never leaves a zombie behind.
    close(pipeFds[0]);
    pid_t grandchild = fork();
    if (grandchild == 0) ExecDetached(argv.data(), pipeFds[1]);
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(pipeFds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  // The parent has closed its own write end, so this read waits only until the grandchild either
  // execs, giving got 0, or writes its errno, giving sizeof(int); a read error gives -1 and also
  // fails Start.
  while ((got = read(pipeFds[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(pipeFds[0]);
  // Exit status 0 from the intermediate child means the second fork succeeded; status 1 or death
  // by a signal fails Start.
  const bool forked = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return forked && got == 0;
}

ProcessLauncher& DefaultProcessLauncher() {
  static PosixProcessLauncher launcher;
  return launcher;
}

namespace LogReport {
namespace {

// XDG_DOCUMENTS_DIR="$HOME/Documents" in the user-dirs file.
std::string DocumentsFromUserDirs(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string file =
      (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(in, line)) {
    // Only the first XDG_DOCUMENTS_DIR line counts. A missing closing quote, or a value that is
    // not absolute after a leading $HOME is expanded, gives "". For example, "$HOME/Docs" with
    // home /home/u becomes /home/u/Docs.
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    size_t end = value.find('"');
    if (end == std::string::npos) return "";
    value.resize(end);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    return value.empty() || value[0] != '/' ? "" : value;
  }
  return "";
}

}  // namespace

std::string DocumentsFolder() {
  const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
  if (documents && *documents == '/') return documents;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return "";
  std::string fromUserDirs = DocumentsFromUserDirs(home);
  if (!fromUserDirs.empty()) return fromUserDirs;
  std::string standard = std::string(home) + "/Documents";
  // When nothing else is known and ~/Documents does not exist, the home folder itself is returned.
  return Files::FolderExists(standard) ? standard : home;
}

bool IsWebAddress(const std::string& address) {
  std::string lower;
  for (char c : address) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t hostStart;
  if (lower.compare(0, 7, "http://") == 0)
    hostStart = 7;
  else if (lower.compare(0, 8, "https://") == 0)
    hostStart = 8;
  else
    return false;
  if (hostStart >= address.size() || address[hostStart] == '/') return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 127) return false;
  return true;
}

std::vector<std::string> ArchiveCommand(const std::string& archive, const std::string& dataFolder,
                                        const std::string& savedGame) {
  std::vector<std::string> command = {"7z", "a", archive, dataFolder + "/Log",
                                      dataFolder + "/GameInfo.xml"};
  if (!savedGame.empty()) command.push_back(savedGame);
  return command;
}

}  // namespace LogReport

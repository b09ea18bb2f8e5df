#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Files {
namespace {

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

// The entry of folder whose name equals name ignoring case, or name itself; false when the
// folder cannot be opened.
bool MatchEntry(const std::string& folder, const std::string& name, std::string& found) {
  found = name;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return true;
}

std::string JoinComponents(const std::vector<std::string>& parts, bool absolute) {
  std::string joined = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += '/';
    joined += parts[i];
  }
  return joined;
}

// Each component matched case-insensitively against what is on disk; ".." stays as it is.
// Below a folder that cannot be opened nothing can match: the rest stays as given.
std::string MatchComponents(const std::vector<std::string>& parts, bool absolute) {
  std::string resolved = absolute ? "/" : "";
  bool looking = true;
  for (const std::string& part : parts) {
    std::string name = part;
    if (looking && part != "..") looking = MatchEntry(resolved, part, name);
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    resolved += name;
  }
  return resolved;
}

// Whether the names of a path being resolved are symbolic links, looked at on disk only when
// asked (for a "../" after one) and at most once per name: the resolver pushes and pops names
// as it keeps and takes them back, and a name is looked at only after every name before it,
// along the path the system walks (each name as spelt, else matched ignoring case). A name
// below one that does not exist is missing too, without a look.
class LinkLookup {
 public:
  explicit LinkLookup(bool absolute)
      : rootLength_(absolute ? 1 : 0), walked_(absolute ? "/" : "") {}

  void Push(const std::string& name) { names_.push_back({name, kMissing, 0}); }

  void Pop() {
    names_.pop_back();
    if (looked_ > names_.size()) {
      looked_ = names_.size();
      walked_.resize(looked_ == 0 ? rootLength_ : names_[looked_ - 1].walkedLength);
    }
  }

  bool LastIsLink() {
    while (looked_ < names_.size()) LookAt(looked_++);
    return !names_.empty() && names_.back().state == kLink;
  }

 private:
  enum State { kMissing, kLink, kPresent };
  struct Name {
    std::string name;
    State state;
    size_t walkedLength;  // of walked_ up to and with this name
  };

  void LookAt(size_t index) {
    Name& entry = names_[index];
    const bool parentMissing = index > 0 && names_[index - 1].state == kMissing;
    const size_t parentLength = walked_.size();
    if (!walked_.empty() && walked_.back() != '/') walked_ += '/';
    const size_t nameStart = walked_.size();
    walked_ += entry.name;
    entry.state = parentMissing ? kMissing : StateOf(walked_);
    std::string matched;
    if (entry.state == kMissing && !parentMissing &&
        MatchEntry(walked_.substr(0, parentLength), entry.name, matched) && matched != entry.name) {
      walked_.resize(nameStart);
      walked_ += matched;
      entry.state = StateOf(walked_);
    }
    entry.walkedLength = walked_.size();
  }

  static State StateOf(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return kMissing;
    return S_ISLNK(info.st_mode) ? kLink : kPresent;
  }

  const size_t rootLength_;
  std::vector<Name> names_;
  size_t looked_ = 0;  // names_[0, looked_) have their state, and walked_ is their path
  std::string walked_;
};

}  // namespace

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string NormaliseSeparators(const std::string& path) {
  std::string out = path;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string ResolvePath(const std::string& windowsPath) {
  std::string path = NormaliseSeparators(windowsPath);
  // Drop "./" segments and doubled separators, and let "../" take back the component before
  // it, as Windows reads a name: one file has one resolved name however it is spelt (the key
  // its loaders share it by). A component that is a symbolic link keeps its "../", which the
  // system reads from the link's target, so the name still reaches the file the system
  // reaches. A leading "/" stays; "../" at the start of a relative path stays, at the root
  // of an absolute one it goes.
  const bool absolute = !path.empty() && path[0] == '/';
  // The system refuses a longer name whatever it holds; its reader reports it.
  if (path.size() >= PATH_MAX) return path;
  std::vector<std::string> kept;
  LinkLookup links(absolute);
  for (const std::string& part : SplitComponents(path)) {
    if (part.empty() || part == ".") continue;
    if (part == ".." && !kept.empty() && kept.back() != ".." && !links.LastIsLink()) {
      kept.pop_back();
      links.Pop();
      continue;
    }
    if (part == ".." && absolute && kept.empty()) continue;
    kept.push_back(part);
    links.Push(part);
  }
  if (kept.empty()) return absolute ? "/" : ".";
  const std::string cleaned = JoinComponents(kept, absolute);
  if (PathExists(cleaned)) return cleaned;
  return MatchComponents(kept, absolute);
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool SetCurrentFolder(const std::string& path) { return chdir(ResolvePath(path).c_str()) == 0; }

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolderPath(const std::string& windowsPath) {
  std::string path = NormaliseSeparators(windowsPath);
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  }
  if (!path.empty()) mkdir(path.c_str(), 0755);
  return FolderExists(path);
}

std::string RemoveTrailingSlash(const std::string& path) {
  if (!path.empty() && (path.back() == '/' || path.back() == '\\'))
    return path.substr(0, path.size() - 1);
  return path;
}

std::string XdgDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share";
  return "";
}

ReadResult ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes) {
  contents.clear();
  // Opened without waiting: a FIFO would otherwise hold the open until a writer comes.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return {errno == ENOENT || errno == ENOTDIR ? ReadResult::kMissing : ReadResult::kFailed};
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return {ReadResult::kNotRegular};
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    close(fd);
    return {ReadResult::kTooLarge};
  }
  // A regular file is read blocking: a FUSE file system may answer a non-blocking read
  // with EAGAIN.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return {ReadResult::kFailed};
  }
  contents.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  ReadResult result{ReadResult::kRead};
  // A file that grows while it is read is held to the same limit.
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = ReadResult::kFailed;
      break;
    }
    if (contents.size() + static_cast<size_t>(n) > maxBytes) {
      result.status = ReadResult::kTooLarge;
      break;
    }
    contents.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (!result) contents.clear();
  return result;
}

long long FileSize(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  return static_cast<long long>(info.st_size);
}

std::string TooLargeText() {
  return "the file is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MB";
}

std::string NotRegularText() { return "not a regular file (a FIFO, a device or a folder)"; }

namespace {

// The folder a path names its file in.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder's entries durable: after a rename, the name points at the new file even
// through a power cut. A file system that cannot sync folders leaves the save as written.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The name that a symbolic link at path (or a chain of them, each relative to its own folder)
// finally gives, which need not exist; path itself when it is no link. False for a chain that
// never ends.
bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info;
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::vector<char> buffer(4096);
    ssize_t length;
    while ((length = readlink(target.c_str(), buffer.data(), buffer.size())) ==
           static_cast<ssize_t>(buffer.size()))
      buffer.resize(buffer.size() * 2);
    if (length <= 0) return false;
    const std::string link(buffer.data(), static_cast<size_t>(length));
    target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
  }
  return false;
}

// Where a save to path writes. A link is followed only to a regular file, or to a missing name
// in an existing folder (created, as a shell's redirection does): a device, a FIFO, a socket
// or a folder at its end is never written or replaced, and neither is a name in no folder;
// the link itself is replaced then, and result.linkNotFollowed says where it led. False, with
// the reason in result, when where the link leads cannot be told.
bool ChooseTarget(const std::string& path, WriteResult& result) {
  std::string end;
  if (!FollowLinks(path, end)) {
    result.throughLink = true;
    result.refusingFolder = FolderOf(path);
    result.reason = std::strerror(ELOOP);
    return false;
  }
  result.target = end;
  result.throughLink = end != path;
  if (!result.throughLink) return true;
  struct stat info;
  if (lstat(end.c_str(), &info) == 0) {
    if (S_ISREG(info.st_mode)) return true;
  } else if (errno == ENOENT || errno == ENOTDIR) {
    if (FolderExists(FolderOf(end))) return true;
  } else {
    result.refusingFolder = FolderOf(end);
    result.reason = std::strerror(errno);
    return false;
  }
  result.linkNotFollowed = end;
  result.target = path;
  result.throughLink = false;
  return true;
}

// Writes contents to a new file of its own at temp, synced; 0, or the errno of the step that
// failed.
int WriteNewFile(const std::string& temp, const std::string& contents) {
  // Whatever holds the name (a stray one of a killed save, a FIFO, a link) is replaced, never
  // opened: O_EXCL makes a new regular file.
  unlink(temp.c_str());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  const char* data = contents.data();
  size_t left = contents.size();
  int failure = 0;
  while (left > 0 && failure == 0) {
    const ssize_t written = write(fd, data, left);
    if (written < 0) {
      if (errno != EINTR) failure = errno;
      continue;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  return failure;
}

}  // namespace

std::string WriteResult::ThroughLinkText() const {
  if (written || !throughLink) return std::string();
  if (target.empty()) return " (" + reason + ")";
  return " (a link to " + target + ": the folder " + refusingFolder + " refused the file: " +
         reason + ")";
}

WriteResult WriteFileAtomically(const std::string& path, const std::string& contents) {
  // A store kept elsewhere through a link (a synchronised folder, a dotfile manager) is saved
  // there, and the link stays.
  WriteResult result;
  if (!ChooseTarget(path, result)) return result;
  const std::string temp = result.target + kSavingSuffix;
  int failure = WriteNewFile(temp, contents);
  if (failure == 0 && rename(temp.c_str(), result.target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    result.refusingFolder = FolderOf(result.target);
    result.reason = std::strerror(failure);
    unlink(temp.c_str());
    return result;
  }
  SyncFolder(FolderOf(result.target));
  result.written = true;
  return result;
}

bool MoveAside(const std::string& path, std::string& aside) {
  aside = path + ".broken";
  for (int n = 1; FileExists(aside) && n < 100; ++n) aside = path + ".broken" + std::to_string(n);
  return std::rename(path.c_str(), aside.c_str()) == 0;
}

std::string SanitiseFileName(const std::string& name) {
  // One to one: "%" always starts an escape, so an escaped character can never be mistaken
  // for a name that holds the escape's text.
  static const char kHex[] = "0123456789ABCDEF";
  auto escape = [](unsigned char c) {
    return std::string{kFileNameEscape, kHex[c >> 4], kHex[c & 0xF]};
  };
  auto replaced = [](unsigned char c) {
    return c < 32 || c == 127 || c == kFileNameEscape || c == '/' || c == '\\' || c == ':' ||
           c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
  };
  // Dots in a run of two or more, and a name that is one dot, could walk out of the folder.
  const bool onlyDots = name.find_first_not_of('.') == std::string::npos;
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool dotRun = c == '.' && (onlyDots || (i > 0 && name[i - 1] == '.') ||
                                     (i + 1 < name.size() && name[i + 1] == '.'));
    out += replaced(c) || dotRun ? escape(c) : std::string(1, static_cast<char>(c));
  }
  // The empty name: the escape character alone, which no other name gives.
  return out.empty() ? std::string(1, kFileNameEscape) : out;
}

}  // namespace Files

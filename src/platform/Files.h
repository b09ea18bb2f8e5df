#pragma once
#include <cstddef>
#include <string>

// Files and folders. Names in data and scripts are Windows style ("textures\\a.png",
// ".\\meshes\\page.ase"); every file the program opens goes through ResolvePath.
namespace Files {

// Maps "\\" to "/", drops "./" segments, lets "../" take back the component before it
// ("a\\..\\b" is "b", whether "a" exists or not) unless that component is a symbolic link
// (the system goes on from the link's target, and so does the result) and, when the exact
// path does not exist, matches each component case-insensitively against what is on disk.
// The result is usable as is, and one file's spellings that differ only in these resolve
// alike (loaders share a picture by it). The disk is looked at only for a "../", once for
// each name before it, and a name below one that does not exist is no link; a path longer
// than the system takes comes back with its separators mapped only, for its reader to
// refuse: any path resolves in time linear in its length.
std::string ResolvePath(const std::string& windowsPath);

// Windows-style separators to "/" only, no disk access.
std::string NormaliseSeparators(const std::string& path);

std::string CurrentFolder();
bool SetCurrentFolder(const std::string& path);

// A regular file, a folder, anything at all (links followed).
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
bool PathExists(const std::string& path);

// Makes every folder along the path; existing ones cost nothing. True when the whole path
// is a folder afterwards.
bool CreateFolderPath(const std::string& path);

// The path without a last "/" or "\\" (an empty path stays empty).
std::string RemoveTrailingSlash(const std::string& path);

// $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is known.
std::string XdgDataHome();

// The largest file a reader of outside data takes whole: anything bigger is refused before
// memory is spent on it.
constexpr size_t kMaxDataFileBytes = size_t(64) << 20;

// What a whole-file read gave; true only when the contents were read.
struct ReadResult {
  enum Outcome { kRead, kMissing, kTooLarge, kNotRegular, kFailed };
  Outcome status = kFailed;
  explicit operator bool() const { return status == kRead; }
  bool TooLarge() const { return status == kTooLarge; }
  bool NotRegular() const { return status == kNotRegular; }
};

// Reads the whole file into contents; a file above maxBytes is refused (contents empty),
// and so is anything that is not a regular file (a FIFO, a device, a folder), which is
// never waited on.
ReadResult ReadWholeFile(const std::string& path, std::string& contents,
                         size_t maxBytes = kMaxDataFileBytes);
// The size of a file, or -1 when it cannot be examined.
long long FileSize(const std::string& path);
// The text a reader adds to its error report for a refused file.
std::string TooLargeText();
std::string NotRegularText();

// The name a save writes its new contents to before the rename, beside the file it replaces:
// one that only this program makes, so that a user's own "<file>.tmp" is never touched, and
// the same at every save, so that one left by a killed save is cleared by the next.
constexpr const char* kSavingSuffix = ".glimmerwood-saving.tmp";

// What a save did.
struct WriteResult {
  bool written = false;
  // The file that was replaced (or was to be): path itself, or the regular file, or the new
  // name in an existing folder, that a symbolic link at path leads to (throughLink). Empty
  // for a chain of links that never ends.
  std::string target;
  bool throughLink = false;
  // A link at path that led to no regular file (a device, a FIFO, a socket, a folder, a name
  // in no folder): where it led. The link itself is what the save replaces.
  std::string linkNotFollowed;
  // Why a save failed: the folder that refused the new file, and the system's reason.
  std::string refusingFolder;
  std::string reason;
  explicit operator bool() const { return written; }
  // For a failed save through a link, the words a failure line adds after the link's name:
  // where the link led, which folder refused and why; empty otherwise.
  std::string ThroughLinkText() const;
};

// Writes through a temporary file in the same folder renamed over the target, so a crash
// mid-write never destroys the previous file; the file and then its folder are synced, so
// that after a power cut the folder names the new file. A symbolic link at path (or a chain
// of them) is followed to a regular file, or to a missing name in an existing folder, which
// is written (the temporary file beside it) while the link stays; a link to anything else is
// never written through: the link itself is replaced. Nothing is written (the old file kept)
// on any failure.
WriteResult WriteFileAtomically(const std::string& path, const std::string& contents);

// Renames a file that could not be read out of the way, to path + ".broken" (or with a
// number after it when that exists), so that the next write does not destroy it. aside
// receives the name tried; false when the rename failed.
bool MoveAside(const std::string& path, std::string& aside);

// A player name as a file-name part, one to one (distinct names never share a file):
// ordinary names map to themselves; the escape character "%", separators, control
// characters, characters that are not portable in file names and the dots of ".." become
// "%" and two hexadecimal digits; the empty name becomes "%".
constexpr char kFileNameEscape = '%';
std::string SanitiseFileName(const std::string& name);

}  // namespace Files

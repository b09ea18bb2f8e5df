#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/TempFolderTestSupport.h"

// Every fsync of this test program, recorded while a test asks for it and then made for
// real: what was synced and, for a folder, the names it held at that moment.
struct SyncRecord {
  std::string path;
  bool folder = false;
  std::vector<std::string> entries;
};
bool g_recordSyncs = false;
std::vector<SyncRecord> g_syncs;

extern "C" int fsync(int fd) {
  if (g_recordSyncs) {
    SyncRecord record;
    char target[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    if (readlink(link.c_str(), target, sizeof target - 1) > 0) record.path = target;
    struct stat info;
    record.folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    if (record.folder) {
      for (const auto& entry : std::filesystem::directory_iterator(record.path))
        record.entries.push_back(entry.path().filename().string());
      std::sort(record.entries.begin(), record.entries.end());
    }
    g_syncs.push_back(record);
  }
  using Fsync = int (*)(int);
  static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

// While a test asks for it, every read of a regular file opened non-blocking answers EAGAIN,
// as some FUSE file systems do.
bool g_nonBlockingReadsFail = false;

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  if (g_nonBlockingReadsFail) {
    struct stat info;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      errno = EAGAIN;
      return -1;
    }
  }
  using Read = ssize_t (*)(int, void*, size_t);
  static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
  return real(fd, buffer, size);
}

// While a test asks for it, the looks at the disk that resolving a name makes are counted.
bool g_countDiskLooks = false;
int g_lstats = 0;
int g_opendirs = 0;

extern "C" int lstat(const char* path, struct stat* info) {
  if (g_countDiskLooks) ++g_lstats;
  using Lstat = int (*)(const char*, struct stat*);
  static const Lstat real = reinterpret_cast<Lstat>(dlsym(RTLD_NEXT, "lstat"));
  return real(path, info);
}

extern "C" DIR* opendir(const char* path) {
  if (g_countDiskLooks) ++g_opendirs;
  using Opendir = DIR* (*)(const char*);
  static const Opendir real = reinterpret_cast<Opendir>(dlsym(RTLD_NEXT, "opendir"));
  return real(path);
}

namespace {

TEST(Files, ResolvesWindowsPathsCaseInsensitively) {
  const temp_test::TempFolder tempFolder("files");
  const std::string root = tempFolder.Path();
  ASSERT_TRUE(Files::CreateFolderPath(root + "/Textures/Local"));
  ASSERT_TRUE(Files::WriteFileAtomically(root + "/Textures/Local/Cur_Normal.png", "x"));
  EXPECT_EQ(Files::ResolvePath(root + "\\textures\\.\\local\\cur_normal.png"),
            root + "/Textures/Local/Cur_Normal.png");
  // A path that does not exist keeps its unmatched components as given.
  EXPECT_EQ(Files::ResolvePath(root + "\\textures\\missing.png"), root + "/Textures/missing.png");
}

TEST(Files, EverySpellingOfAFileResolvesToOneName) {
  const temp_test::TempFolder tempFolder("files");
  const std::string root = tempFolder.Path();
  ASSERT_TRUE(Files::CreateFolderPath(root + "/Textures/Local"));
  ASSERT_TRUE(Files::WriteFileAtomically(root + "/Textures/Local/Cur_Normal.png", "x"));
  // "..\\" takes back the component before it, whether that one exists or not.
  for (const char* spelling : {"/Textures/Local/Cur_Normal.png",
                               "\\textures\\local\\..\\local\\CUR_normal.png",
                               "\\Textures\\..\\Textures\\.\\Local\\\\Cur_Normal.png",
                               "/missing/../Textures/Local/Cur_Normal.png",
                               "\\a\\b\\..\\..\\textures\\x\\..\\local\\cur_normal.png"})
    EXPECT_EQ(root + "/Textures/Local/Cur_Normal.png", Files::ResolvePath(root + spelling))
        << spelling;
  // What has no component left to take back stays: at the start of a relative name; at the
  // root of an absolute one, ".." is the root.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"no_such_a\\..\\no_such_b.png", "no_such_b.png"},
      {"..\\no_such_b.png", "../no_such_b.png"},
      {"no_such_a\\..\\..\\..\\no_such_b.png", "../../no_such_b.png"},
      {".\\no_such_a\\..", "."},
      {"/../..", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, Files::ResolvePath(c.in)) << c.in;
}

TEST(Files, ANameThroughALinkReachesTheFileTheSystemReaches) {
  // "link/.." is the folder above the link's target, not the folder that holds the link: a
  // data folder or a current folder spelt so must not lose what lies there.
  const temp_test::TempFolder tempFolder("files");
  const std::string root = tempFolder.Path();
  ASSERT_TRUE(Files::CreateFolderPath(root + "/deep/a"));
  ASSERT_TRUE(Files::CreateFolderPath(root + "/deep/pics"));
  ASSERT_TRUE(Files::WriteFileAtomically(root + "/deep/pics/x.png", "x"));
  ASSERT_EQ(symlink((root + "/deep/a").c_str(), (root + "/link").c_str()), 0);
  ASSERT_EQ(symlink("deep/a", (root + "/relative").c_str()), 0);
  const std::filesystem::path file = root + "/deep/pics/x.png";
  for (const char* spelling : {"/link/../pics/x.png", "\\LINK\\..\\Pics\\X.png",
                               "/relative/./../pics/x.png", "/link/../a/../pics/x.png",
                               "/link/../../deep/pics/x.png"}) {
    std::error_code error;
    EXPECT_TRUE(std::filesystem::equivalent(Files::ResolvePath(root + spelling), file, error))
        << spelling << " gives " << Files::ResolvePath(root + spelling);
  }
  // The current folder of "settings.ini" line 1.
  const std::string saved = Files::CurrentFolder();
  ASSERT_TRUE(Files::SetCurrentFolder(root + "/link/../pics"));
  const std::string reached = Files::CurrentFolder();
  ASSERT_TRUE(Files::SetCurrentFolder(saved));
  std::error_code error;
  EXPECT_TRUE(std::filesystem::equivalent(reached, root + "/deep/pics", error)) << reached;
}

TEST(Files, ResolvingLooksAtEachNameOnceAndNotBelowAMissingOne) {
  // A long spelling (a fuzzed attribute, say) must not cost a look at the disk per name for
  // every "..": k names down and k back up, below a folder that exists.
  const temp_test::TempFolder tempFolder("files");
  const std::string root = tempFolder.Path();
  ASSERT_TRUE(Files::CreateFolderPath(root + "/Deep/Pics"));
  ASSERT_TRUE(Files::WriteFileAtomically(root + "/Deep/Pics/x.png", "x"));
  const int names = static_cast<int>(std::count(root.begin(), root.end(), '/')) + 3;
  const struct {
    const char* why;
    std::string down;  // each name once
  } cases[] = {
      {"names that do not exist", "\\deep\\no_such"},
      {"names that exist", "\\deep\\pics\\..\\Pics\\..\\PICS"},
  };
  for (const auto& c : cases) {
    const int k = 500;
    std::string spelling = root + c.down;
    for (int i = 0; i < k; ++i) spelling += "\\n";
    for (int i = 0; i < k; ++i) spelling += "\\..";
    spelling += "\\..\\..\\deep\\pics\\X.PNG";
    ASSERT_LT(spelling.size(), 4096u);
    g_lstats = g_opendirs = 0;
    g_countDiskLooks = true;
    const std::string resolved = Files::ResolvePath(spelling);
    g_countDiskLooks = false;
    EXPECT_EQ(resolved, root + "/Deep/Pics/x.png") << c.why;
    EXPECT_LE(g_lstats, 2 * names + 4) << c.why;
    EXPECT_LE(g_opendirs, 2 * names + 4) << c.why;
  }
  // Longer than the system takes: no look at all, and the name comes back for its reader to
  // refuse.
  std::string tooLong = root;
  while (tooLong.size() < 5000) tooLong += "\\a\\..";
  g_lstats = g_opendirs = 0;
  g_countDiskLooks = true;
  const std::string refused = Files::ResolvePath(tooLong + "\\deep\\pics\\x.png");
  g_countDiskLooks = false;
  EXPECT_TRUE(refused == Files::NormaliseSeparators(tooLong + "\\deep\\pics\\x.png"))
      << "resolved to " << refused.size() << " characters";
  EXPECT_EQ(g_lstats + g_opendirs, 0);
  std::string contents;
  EXPECT_FALSE(Files::ReadWholeFile(refused, contents));
}

TEST(Files, AtomicWriteReplacesAndKeepsOldFileOnFailure) {
  const temp_test::TempFolder tempFolder("files");
  const std::string root = tempFolder.Path();
  std::string path = root + "/GameInfo.xml";
  ASSERT_TRUE(Files::WriteFileAtomically(path, "old"));
  ASSERT_TRUE(Files::WriteFileAtomically(path, "new"));
  std::string contents;
  ASSERT_TRUE(Files::ReadWholeFile(path, contents));
  EXPECT_EQ(contents, "new");
  EXPECT_FALSE(Files::WriteFileAtomically(root + "/no/such/folder/file", "x"));
  EXPECT_FALSE(Files::FileExists(path + Files::kSavingSuffix));
}

TEST(Files, AtomicWriteSyncsTheFileAndThenItsFolderAfterTheRename) {
  const temp_test::TempFolder tempFolder("files");
  const std::string root = std::filesystem::canonical(tempFolder.Path()).string();
  ASSERT_TRUE(Files::WriteFileAtomically(root + "/GameInfo.xml", "old"));
  g_syncs.clear();
  g_recordSyncs = true;
  const bool written = static_cast<bool>(Files::WriteFileAtomically(root + "/GameInfo.xml", "new"));
  g_recordSyncs = false;
  ASSERT_TRUE(written);
  ASSERT_EQ(g_syncs.size(), 2u);
  EXPECT_EQ(g_syncs[0].path, root + "/GameInfo.xml" + Files::kSavingSuffix);
  EXPECT_FALSE(g_syncs[0].folder);
  // The folder is synced once it names the new file and no longer the temporary one.
  EXPECT_EQ(g_syncs[1].path, root);
  EXPECT_TRUE(g_syncs[1].folder);
  EXPECT_EQ(g_syncs[1].entries, std::vector<std::string>{"GameInfo.xml"});
}

TEST(Files, AtomicWriteNeverOpensWhatHasTheTemporaryName) {
  // A link there would have the save written through it (and a FIFO would hold the open).
  const temp_test::TempFolder tempFolder("files");
  const std::string path = tempFolder.Path() + "/GameInfo.xml";
  const std::string other = tempFolder.Path() + "/other.txt";
  ASSERT_TRUE(Files::WriteFileAtomically(other, "keep"));
  ASSERT_EQ(symlink(other.c_str(), (path + Files::kSavingSuffix).c_str()), 0);
  ASSERT_TRUE(Files::WriteFileAtomically(path, "new"));
  std::string contents;
  ASSERT_TRUE(Files::ReadWholeFile(other, contents));
  EXPECT_EQ(contents, "keep");
  struct stat info;
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  ASSERT_TRUE(Files::ReadWholeFile(path, contents));
  EXPECT_EQ(contents, "new");
}

TEST(Files, AtomicWriteThroughALinkWritesItsTargetAndTheLinkStays) {
  // A store kept in a synchronised folder through a link: the save reaches that folder.
  const temp_test::TempFolder tempFolder("files");
  const std::string data = tempFolder.Path() + "/data";
  const std::string sync = tempFolder.Path() + "/sync";
  ASSERT_TRUE(Files::CreateFolderPath(data));
  ASSERT_TRUE(Files::CreateFolderPath(sync));
  ASSERT_TRUE(Files::WriteFileAtomically(sync + "/other.txt", "keep"));
  const struct {
    const char* name;                  // in data
    std::vector<std::string> links;    // the chain from the name on, each in the folder of
                                       // the one before
    const char* target;                // in sync
    bool existed;
  } cases[] = {
      {"GameInfo.xml", {"../sync/GameInfo.xml"}, "GameInfo.xml", true},
      {"Ann_state.bin", {sync + "/hop", "Ann_state.bin"}, "Ann_state.bin", true},  // a chain
      {"Bob_state.bin", {"../sync/Bob_state.bin"}, "Bob_state.bin", false},        // dangling
  };
  for (const auto& c : cases) {
    const std::string name = data + "/" + c.name, target = sync + "/" + c.target;
    if (c.existed) {
      ASSERT_TRUE(Files::WriteFileAtomically(target, "old"));
    }
    std::string from = name;
    for (const std::string& link : c.links) {
      ASSERT_EQ(symlink(link.c_str(), from.c_str()), 0) << from;
      from = link[0] == '/' ? link : from.substr(0, from.rfind('/') + 1) + link;
    }
    // What holds the temporary name beside the target is replaced, never written through.
    ASSERT_EQ(symlink((sync + "/other.txt").c_str(), (target + Files::kSavingSuffix).c_str()), 0);
    ASSERT_TRUE(Files::WriteFileAtomically(name, "new")) << c.name;
    struct stat info;
    ASSERT_EQ(lstat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << c.name << " is no longer a link";
    std::string contents;
    EXPECT_TRUE(Files::ReadWholeFile(target, contents)) << c.name;
    EXPECT_EQ(contents, "new") << c.name;
    ASSERT_TRUE(Files::ReadWholeFile(sync + "/other.txt", contents));
    EXPECT_EQ(contents, "keep") << c.name;
    EXPECT_FALSE(Files::PathExists(target + Files::kSavingSuffix)) << c.name;
    EXPECT_FALSE(Files::PathExists(name + Files::kSavingSuffix)) << c.name;
  }
  // A chain that never ends is no file to write: the save fails and the links stay.
  ASSERT_EQ(symlink("b", (data + "/a").c_str()), 0);
  ASSERT_EQ(symlink("a", (data + "/b").c_str()), 0);
  EXPECT_FALSE(Files::WriteFileAtomically(data + "/a", "new"));
  struct stat info;
  ASSERT_EQ(lstat((data + "/a").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(Files, AtomicWriteFollowsALinkOnlyToARegularFile) {
  // A device, a FIFO or a folder at the end of a link is never written or replaced (run as
  // root, a store linked to a device would replace the device): the link itself is.
  const temp_test::TempFolder tempFolder("files");
  const std::string data = tempFolder.Path() + "/data";
  const std::string elsewhere = tempFolder.Path() + "/elsewhere";
  ASSERT_TRUE(Files::CreateFolderPath(data));
  ASSERT_TRUE(Files::CreateFolderPath(elsewhere + "/folder"));
  ASSERT_TRUE(Files::WriteFileAtomically(elsewhere + "/folder/inside", "keep"));
  ASSERT_EQ(mkfifo((elsewhere + "/fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink((elsewhere + "/fifo").c_str(), (elsewhere + "/hop").c_str()), 0);
  const bool deviceMade = mknod((elsewhere + "/device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  const struct {
    const char* name;  // in data, a link to...
    std::string to;    // ...this, which...
    std::string end;   // ...ends at this
    mode_t kind;       // of this kind (0: missing), and stays so
  } cases[] = {
      {"GameInfo.xml", elsewhere + "/fifo", elsewhere + "/fifo", S_IFIFO},
      {"Ann_state.bin", "../elsewhere/folder", elsewhere + "/folder", S_IFDIR},
      {"Bob_state.bin", elsewhere + "/no_such/Bob_state.bin",
       elsewhere + "/no_such/Bob_state.bin", 0},
      {"Cid_state.bin", elsewhere + "/hop", elsewhere + "/fifo", S_IFIFO},  // a chain
      {"Dan_state.bin", elsewhere + "/device", elsewhere + "/device", S_IFCHR},
  };
  for (const auto& c : cases) {
    if (c.kind == S_IFCHR && !deviceMade) {
      std::cout << "[ skipped  ] no device node can be made here\n";
      continue;
    }
    const std::string name = data + "/" + c.name;
    ASSERT_EQ(symlink(c.to.c_str(), name.c_str()), 0) << c.name;
    const Files::WriteResult saved = Files::WriteFileAtomically(name, "new");
    ASSERT_TRUE(saved) << c.name << ": " << saved.reason;
    EXPECT_EQ(saved.target, name) << c.name;
    const std::string led = saved.linkNotFollowed;
    EXPECT_EQ(std::filesystem::path(led).lexically_normal(), std::filesystem::path(c.end))
        << c.name;
    struct stat info;
    ASSERT_EQ(lstat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name << " is not the saved file";
    std::string contents;
    EXPECT_TRUE(Files::ReadWholeFile(name, contents));
    EXPECT_EQ(contents, "new") << c.name;
    if (c.kind == 0) {
      EXPECT_FALSE(Files::PathExists(elsewhere + "/no_such")) << c.name;
    } else {
      ASSERT_EQ(lstat(c.end.c_str(), &info), 0) << c.name;
      EXPECT_EQ(info.st_mode & S_IFMT, c.kind) << c.name << ": the end was replaced";
      EXPECT_FALSE(Files::PathExists(c.end + Files::kSavingSuffix)) << c.name;
    }
  }
  std::string contents;
  ASSERT_TRUE(Files::ReadWholeFile(elsewhere + "/folder/inside", contents));
  EXPECT_EQ(contents, "keep");
}

TEST(Files, ASaveKeepsAUsersTmpFileAndClearsItsOwnStrayOne) {
  // In a synchronised folder, "<file>.tmp" may be the user's own; a save killed halfway
  // leaves the game's temporary file, which the next save clears.
  const temp_test::TempFolder tempFolder("files");
  const std::string sync = tempFolder.Path() + "/sync";
  ASSERT_TRUE(Files::CreateFolderPath(sync));
  const std::string target = sync + "/GameInfo.xml", link = tempFolder.Path() + "/GameInfo.xml";
  ASSERT_TRUE(Files::WriteFileAtomically(target, "old"));
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  for (const std::string& path : {link, target}) {
    ASSERT_TRUE(Files::WriteFileAtomically(target + ".tmp", "mine"));
    ASSERT_TRUE(Files::WriteFileAtomically(target + Files::kSavingSuffix, "half"));
    ASSERT_TRUE(Files::WriteFileAtomically(path, "new"));
    std::string contents;
    ASSERT_TRUE(Files::ReadWholeFile(target + ".tmp", contents));
    EXPECT_EQ(contents, "mine") << path;
    EXPECT_FALSE(Files::PathExists(target + Files::kSavingSuffix)) << path;
    ASSERT_TRUE(Files::ReadWholeFile(target, contents));
    EXPECT_EQ(contents, "new") << path;
  }
}

TEST(Files, AFailedSaveThroughALinkNamesTheFolderThatRefused) {
  const temp_test::TempFolder tempFolder("files");
  const std::string sync = tempFolder.Path() + "/sync";
  const std::string target = sync + "/GameInfo.xml", link = tempFolder.Path() + "/GameInfo.xml";
  ASSERT_TRUE(Files::CreateFolderPath(sync));
  ASSERT_TRUE(Files::WriteFileAtomically(target, "old"));
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  // The new file cannot be made there (a folder in the way; permissions do not hold a root).
  ASSERT_TRUE(Files::CreateFolderPath(target + Files::kSavingSuffix + "/x"));
  const Files::WriteResult saved = Files::WriteFileAtomically(link, "new");
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.refusingFolder, sync);
  EXPECT_NE(saved.ThroughLinkText().find(target), std::string::npos) << saved.ThroughLinkText();
  EXPECT_NE(saved.ThroughLinkText().find("the folder " + sync + " refused"), std::string::npos)
      << saved.ThroughLinkText();
  std::string contents;
  ASSERT_TRUE(Files::ReadWholeFile(target, contents));
  EXPECT_EQ(contents, "old");
  // A save that fails in its own folder says nothing more than its name.
  EXPECT_EQ(Files::WriteFileAtomically(target, "new").ThroughLinkText(), "");
}

TEST(Files, WholeFileReadsTakeOnlyRegularFiles) {
  const temp_test::TempFolder tempFolder("files");
  const std::string folder = tempFolder.Path() + "/GameInfo.xml";
  ASSERT_TRUE(Files::CreateFolderPath(folder));
  for (const std::string& path : {folder, std::string("/dev/null")}) {
    std::string contents = "old";
    const Files::ReadResult read = Files::ReadWholeFile(path, contents);
    EXPECT_FALSE(read) << path;
    EXPECT_TRUE(read.NotRegular()) << path;
    EXPECT_TRUE(contents.empty()) << path;
  }
}

TEST(Files, WholeFileReadsOfARegularFileWaitForTheirData) {
  // A file system that answers EAGAIN to a non-blocking read: the store still reads.
  const temp_test::TempFolder tempFolder("files");
  const std::string path = tempFolder.Path() + "/GameInfo.xml";
  ASSERT_TRUE(Files::WriteFileAtomically(path, "<root/>"));
  std::string contents;
  g_nonBlockingReadsFail = true;
  const Files::ReadResult read = Files::ReadWholeFile(path, contents);
  g_nonBlockingReadsFail = false;
  EXPECT_TRUE(read);
  EXPECT_EQ(contents, "<root/>");
}

TEST(Files, SanitisesPlayerNames) {
  const struct { const char* in; const char* out; } cases[] = {
      {"Anna", "Anna"}, {"Анна", "Анна"}, {"a_b", "a_b"}, {"Mr. X", "Mr. X"},
      {".hidden", ".hidden"},
      {"../etc", "%2E%2E%2Fetc"}, {"a/b\\c", "a%2Fb%5Cc"}, {"C:x", "C%3Ax"},
      {"tab\there", "tab%09here"}, {"100%", "100%25"}, {"", "%"}, {".", "%2E"},
      {"a...b", "a%2E%2E%2Eb"},
  };
  for (const auto& c : cases) EXPECT_EQ(Files::SanitiseFileName(c.in), c.out) << c.in;
}

TEST(Files, DistinctPlayerNamesNeverShareAFileName) {
  // Names that an escaping or a replacing scheme easily folds together.
  const std::vector<std::string> names = {
      "a/b", "a_b", "a%2Fb", "a%b", "a%25b", "a\\b", "a:b", "a?b", "a*b", "..", ".", "",
      "%", "%2E", "%2E%2E", "_", "__", "a..b", "a.b", "a.%2Eb", std::string("a\0b", 3),
      "a\x7F", "a\x01", "a\x1F"};
  std::set<std::string> files;
  for (const std::string& name : names) {
    const std::string file = Files::SanitiseFileName(name);
    EXPECT_TRUE(files.insert(file).second) << "\"" << name << "\" shares " << file;
    EXPECT_EQ(std::string::npos, file.find_first_of("/\\:*?\"<>|")) << file;
    EXPECT_EQ(std::string::npos, file.find("..")) << file;
    EXPECT_NE(".", file);
  }
}

TEST(Cp1251, RoundTripsCyrillicAndDropsUnmappable) {
  std::string bytes = W("Ошибка! ёЁ №");
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCE);
  EXPECT_EQ(Cp1251::ToUtf8(bytes), "Ошибка! ёЁ №");
  EXPECT_EQ(Cp1251::FromUtf8("a\xE2\x98\x83z"), "az");  // a snowman has no byte
}

}  // namespace

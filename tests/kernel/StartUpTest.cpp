/*
 * Tests start-up. This covers parsing settings.ini lines, choosing between the current folder and
 * a shared data folder under XDG_DATA_HOME, copying the shipped GameInfo.xml into the shared
 * folder, and whole GameMain runs against headless or SDL window systems. The StartUpFolder
 * fixture makes a temporary game folder current, points XDG_DATA_HOME at a temporary home and
 * routes message boxes to a recorder. TearDown undoes each of these and resets the global startup
 * settings. Runs that could block, such as reading a FIFO, happen in a watched child process whose
 * exit status shows whether the start finished. Logs are read back as HTML text and searched for
 * their lines.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/StartUp.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/InstanceLock.h"
#include "platform/Cp1251.h"
#include "platform/MessageBox.h"
#include "platform/SdlWindowSystem.h"
#include "platform/TempFolderTestSupport.h"
#include "support/StandardErrorCapture.h"
#include "support/WatchedChild.h"

namespace {

// The search resumes one character past each match, so overlapping matches count: "aaa" holds "aa"
// twice.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// An environment variable set (or unset, for null) while the object lives.
class ScopedEnvironment {
 public:
  // Records whether the variable existed and its old value, so the destructor can restore either
  // state.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

// A display number no X server listens on.
std::string ClosedDisplay() {
  // Takes the first number from 2999 upward that has neither the socket under /tmp/.X11-unix nor
  // the lock file in /tmp that a local X server on that number creates.
  for (int number = 2999;; ++number) {
    const std::string n = std::to_string(number);
    if (!Files::PathExists("/tmp/.X11-unix/X" + n) && !Files::PathExists("/tmp/.X" + n + "-lock"))
      return ":" + n;
  }
}

// A temporary folder that is the current folder and the home of the shared data folder
// while the test runs.
class StartUpFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tempFolder_.Path();
    game_ = root_ + "/game";
    home_ = root_ + "/xdg";
    Files::CreateFolderPath(game_);
    // Saved before switching, because a path line in settings.ini moves the current folder and
    // TearDown has to return to the saved one.
    savedFolder_ = Files::CurrentFolder();
    Files::SetCurrentFolder(game_);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    savedXdg_ = xdg ? xdg : "";
    hadXdg_ = xdg != nullptr;
    // The shared data folder is built below XDG_DATA_HOME, so pointing it at home_ keeps every
    // test out of the real home.
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    Platform::SetMessageBoxes(&boxes_);
    ResetShownErrorReports();
  }
  void TearDown() override {
    Platform::SetMessageBoxes(nullptr);
    Files::SetCurrentFolder(savedFolder_);
    if (hadXdg_) setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    // Reset to defaults, since tests change fields of the global settings.
    GetStartupSettings() = StartupSettings();
  }
  void Write(const std::string& name, const std::string& contents) {
    ASSERT_TRUE(Files::WriteFileAtomically(game_ + "/" + name, contents));
  }
  std::string Read(const std::string& path) {
    std::string contents;
    Files::ReadWholeFile(path, contents);
    return contents;
  }

  temp_test::TempFolder tempFolder_{"start"};
  std::string root_, game_, home_, savedFolder_, savedXdg_;
  bool hadXdg_ = false;
  Platform::RecordedMessageBoxes boxes_;
};

TEST(ParseSettingsLine, AcceptsKeyEqualsValue) {
  const struct {
    const char* line;
    bool accepted;
    const char* key;
    const char* value;
  } cases[] = {
      {"path=C:\\Games", true, "path", "C:\\Games"},
      {"path = C:\\Games", true, "path", "C:\\Games"},
      {"key =  = 3", true, "key", "3"},          // blanks and further "=" are skipped
      {"value=abc  ", true, "value", "abc  "},    // trailing blanks stay
      {"  [x] = 1", true, "x", "1"},              // the key is the first run of key characters
      {"a_1 junk = v w", true, "a_1", "v w"},     // anything may stand before the "="
      {"path", false, "", ""},                    // the key runs to the end of the line
      {"path ", false, "", ""},                   // no "="
      {"path =", false, "", ""},                  // nothing after it
      {"path =  ==  ", false, "", ""},            // only blanks and "=" after it
      {"", false, "", ""},
      {"= 1", false, "", ""},                     // "1" is the key, and it ends the line
  };
  for (const auto& c : cases) {
    // Seeded with "unchanged", and only accepted lines have their outputs compared.
    std::string key = "unchanged", value = "unchanged";
    bool accepted = ParseSettingsLine(c.line, key, value);
    EXPECT_EQ(accepted, c.accepted) << c.line;
    if (accepted) {
      EXPECT_EQ(key, c.key) << c.line;
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

TEST_F(StartUpFolder, ReadsTheLinesByPosition) {
  Files::CreateFolderPath(game_ + "/moved");
  const struct {
    const char* contents;
    const char* folder;  // the current folder afterwards, below game_
    int splashes;
    bool jpegPairs, shared;
    // The limit a case expects when it leaves fps unset.
    int frameRateLimit = 60;
  } cases[] = {
      {"path=" "%GAME%/moved\nx=1\nsplash=2\njpeg=true\nshared=1\n", "/moved", 2, true, true},
      {"folder=%GAME%/moved\nx=1\nsplash=3\r\njpeg=1\r\nshared=true\r\n", "", 3, true, true},
      {"path=%GAME%/moved\r\n", "/moved", 0, false, false},  // carriage return dropped
      {"\n\nsplash=abc\njpeg=yes\nshared=0\n", "", 0, false, false},
      {"\n\nsplash=7\n", "", 3, false, false},   // the count stays within 0..3
      {"\n\nsplash=-2\n", "", 0, false, false},
      {"\n\n3\n1\n1\n", "", 0, false, false},    // lines without a key are not accepted
      {"\n\n\n\n\nshared=1\n", "", 0, false, false},  // line 6 only takes "fps"
      {"\n\n\n\n\nfps=144\n", "", 0, false, false, 144},
      {"\n\n\n\n\nfps=0\n", "", 0, false, false, 0},    // no limit
      {"\n\n\n\n\nfps=30\n", "", 0, false, false, 30},  // lowered for a slow machine
      {"\n\n\n\n\nfps=5\n", "", 0, false, false, 60},   // too low to read as motion
      {"\nshared=1\nsplash=1", "", 1, false, false},  // line 2 is ignored; no final newline
  };
  for (const auto& c : cases) {
    // Each case starts from game_, because a path line moves the current folder.
    Files::SetCurrentFolder(game_);
    std::string contents = c.contents;
    size_t at = contents.find("%GAME%");
    // %GAME% becomes the absolute game folder, which is only known once the test runs.
    if (at != std::string::npos) contents.replace(at, 6, game_);
    Write("settings.ini", contents);
    StartupSettings settings;
    ReadSettingsFile("settings.ini", settings);
    EXPECT_EQ(Files::CurrentFolder(), game_ + c.folder) << c.contents;
    EXPECT_EQ(settings.splashPictureCount, c.splashes) << c.contents;
    EXPECT_EQ(settings.jpegPairImages, c.jpegPairs) << c.contents;
    EXPECT_EQ(settings.sharedDataFolderWanted, c.shared) << c.contents;
    EXPECT_EQ(settings.frameRateLimit, c.frameRateLimit) << c.contents;
  }
  Files::SetCurrentFolder(game_);
  StartupSettings defaults;
  // A missing file leaves every default in place.
  ReadSettingsFile("missing.ini", defaults);
  EXPECT_EQ(defaults.splashPictureCount, 0);
  EXPECT_FALSE(defaults.sharedDataFolderWanted);
}

// Without the flag, the current folder is used and Log/CommonLog is made there, with nothing
// created below home_. With the flag, the path below home_ is stored in the settings and returned
// by StartupDataFolder. That folder and both log folders exist as folders with the others-write
// bit 0002 clear.
TEST_F(StartUpFolder, DataFolderIsTheCurrentOneUnlessTheSharedOneIsWanted) {
  StartupSettings local;
  ChooseDataFolder(local);
  EXPECT_TRUE(local.sharedDataFolderPath.empty());
  EXPECT_TRUE(Files::FolderExists(game_ + "/Log/CommonLog"));
  EXPECT_FALSE(Files::FolderExists(home_ + "/Quillmoor Studios"));

  StartupSettings& shared = GetStartupSettings();
  shared.sharedDataFolderWanted = true;
  ChooseDataFolder(shared);
  const std::string expected = home_ + "/Quillmoor Studios/Glimmerwood";
  EXPECT_EQ(shared.sharedDataFolderPath, expected);
  EXPECT_EQ(StartupDataFolder(), expected);
  for (const char* folder : {"", "/Log", "/Log/CommonLog"}) {
    struct stat st {};
    ASSERT_EQ(stat((expected + folder).c_str(), &st), 0) << folder;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0002, 0u) << "never writable by everyone: " << folder;
  }
}

// A copy happens only when the shared folder is in use, only from a shipped file that exists and
// parses, and never over an existing copy. A missing or broken shipped file adds one box and
// writes nothing, and the local-folder case neither copies nor reports.
TEST_F(StartUpFolder, ShippedGameInfoIsCopiedOnlyWhenAbsentAndSound) {
  StartupSettings settings;
  settings.sharedDataFolderWanted = true;
  ChooseDataFolder(settings);
  const std::string target = settings.sharedDataFolderPath + "/GameInfo.xml";

  CopyShippedGameInfo(settings);  // nothing shipped: reported, nothing written
  EXPECT_FALSE(Files::FileExists(target));
  EXPECT_EQ(boxes_.boxes.size(), 1u);

  Write("GameInfo.xml", "<GameInfo><Players");  // broken
  CopyShippedGameInfo(settings);
  EXPECT_FALSE(Files::FileExists(target));
  EXPECT_EQ(boxes_.boxes.size(), 2u);

  const std::string shipped = "<GameInfo version=\"1\"><Players/></GameInfo>";
  Write("GameInfo.xml", shipped);
  CopyShippedGameInfo(settings);
  EXPECT_EQ(Read(target), shipped);

  Write("GameInfo.xml", "<GameInfo version=\"2\"/>");
  CopyShippedGameInfo(settings);  // the player's copy is never replaced
  EXPECT_EQ(Read(target), shipped);

  StartupSettings local;  // data in the current folder: no copy at all
  CopyShippedGameInfo(local);
  EXPECT_EQ(boxes_.boxes.size(), 2u);
}

TEST_F(StartUpFolder, ASecondInstanceEndsAtOnceWithZero) {
  Write("settings.ini", "path=.\nx=1\nsplash=0\njpeg=0\nshared=0\n");
  Platform::InstanceLock other;
  // Holding the instance lock in the test makes GameMain find another instance already running. It
  // returns 0 without making a window, and the log holds only the header.
  ASSERT_TRUE(other.Acquire(InstanceLockPath()));
  Platform::HeadlessWindowSystem system;
  EXPECT_EQ(GameMain(system), 0);
  EXPECT_EQ(system.windowsMade, 0);
  std::string log = Read(game_ + "/Log/log.htm");
  EXPECT_EQ(log.find(HtmlLog::Header()), 0u);
  EXPECT_EQ(log.find("Application start!"), std::string::npos);
}

// With glAvailable false, GameMain returns kStartFailedStatus before making a window and reports
// once as a box, once on standard error and once in the log. The "Version: :" check makes sure the
// caption's own colon isn't doubled in the log line.
TEST_F(StartUpFolder, WithoutOpenGl21TheStartSaysSoAndFails) {
  Platform::HeadlessWindowSystem system;
  system.glAvailable = false;
  test_support::StandardErrorCapture standardError(root_);
  EXPECT_EQ(GameMain(system), kStartFailedStatus);
  EXPECT_EQ(system.windowsMade, 0);
  // A box for a player who started the game without a terminal, the line for one who did.
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].caption, "OpenGL Version:");
  EXPECT_EQ(boxes_.boxes[0].text, "Required OpenGL 2.1 or latest");
  EXPECT_EQ(standardError.Text(), "OpenGL Version : Required OpenGL 2.1 or latest\n");
  const std::string log = Read(game_ + "/Log/log.htm");
  EXPECT_NE(log.find("OpenGL Version : </B></Font><Font Size = 1 Color = Black Face = Verdana>"
                     "Required OpenGL 2.1 or latest"),
            std::string::npos);
  EXPECT_EQ(log.find("Version: :"), std::string::npos);
}

// DISPLAY names a display with no server, while WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset;
// each is restored when its guard leaves scope. The failure must appear on standard error and in
// the log under the Display caption.
TEST_F(StartUpFolder, WithoutADisplayTheStartSaysSoAndFails) {
  const std::string closed = ClosedDisplay();
  const ScopedEnvironment display("DISPLAY", closed.c_str());
  const ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  const ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
  Platform::SdlWindowSystem system(0);  // no wait for a server that may still be starting
  ASSERT_FALSE(system.Ready());
  test_support::StandardErrorCapture standardError(root_);
  EXPECT_NE(GameMain(system), 0);
  const std::string said = "Can't open the display \"" + closed + "\"";
  EXPECT_NE(standardError.Text().find(said), std::string::npos) << standardError.Text();
  const std::string log = Read(game_ + "/Log/log.htm");
  EXPECT_NE(log.find("Display : </B></Font><Font Size = 1 Color = Black Face = Verdana>" + said),
            std::string::npos);
  // Not the OpenGL report: OpenGL was never asked.
  EXPECT_EQ(log.find("OpenGL"), std::string::npos);
  for (const auto& box : boxes_.boxes) EXPECT_NE(box.caption, "OpenGL Version:");
}

// A store that is a FIFO, whether directly or through a symlink, must not block the start, so
// GameMain runs in a watched child where a hang shows up as a nonzero status. Either way the store
// ends up a regular file holding the shipped copy, and the log says once that it was not a regular
// file. For the link it also says once that the link was replaced, and the FIFO itself stays in
// place.
TEST_F(StartUpFolder, AStoreThatIsNoRegularFileIsReportedAndTheStartGoesOn) {
  Write("settings.ini", "path=.\nx=1\nsplash=0\njpeg=0\nshared=1\n");
  Write("KeyMap.xml", "<KeyMap/>");
  const std::string shipped = "<root><GameInfo/><Players/></root>";
  Write("GameInfo.xml", shipped);
  const std::string shared = home_ + "/Quillmoor Studios/Glimmerwood";
  const std::string store = shared + "/GameInfo.xml";
  const std::string elsewhere = root_ + "/elsewhere";
  ASSERT_TRUE(Files::CreateFolderPath(elsewhere));
  // A FIFO: an open for reading waits for a writer that never comes. Reached through a link,
  // it stays a FIFO: the link is what the shipped store replaces.
  for (const bool throughLink : {false, true}) {
    const std::string fifo = throughLink ? elsewhere + "/fifo" : store;
    ASSERT_TRUE(Files::CreateFolderPath(shared));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    if (throughLink) ASSERT_EQ(symlink(fifo.c_str(), store.c_str()), 0);
    const int status = test_support::RunWatchedChild([] {
      Platform::HeadlessWindowSystem system;
      // A queued Close event lets the run end instead of waiting for input.
      system.events.Push(Platform::Event::Of(Platform::Event::Type::Close));
      return GameMain(system);
    });
    EXPECT_EQ(status, 0) << "the start hung";
    // Gone on as without a store: the shipped one copied in its place.
    struct stat info;
    ASSERT_EQ(lstat(store.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << throughLink;
    EXPECT_EQ(Read(store), shipped);
    const std::string log = Read(shared + "/Log/log.htm");
    EXPECT_EQ(Count(log, store + ": not a regular file"), 1u);
    EXPECT_NE(log.find("Application shutdown!"), std::string::npos);
    const std::string replaced = store + " was a link to " + fifo + ", which is no regular file";
    EXPECT_EQ(Count(log, replaced), throughLink ? 1u : 0u) << log;
    if (throughLink) {
      ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
      EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
    // Removed so the next pass can create its FIFO afresh, because mkfifo fails on a path that
    // already exists.
    std::filesystem::remove_all(shared);
  }
}

// A full run with shared=1 writes its log into the shared folder with start, system information
// and shutdown in that order. It makes one window, copies GameInfo.xml into that folder and shows
// no box.
TEST_F(StartUpFolder, ARunStartsRunsAndShutsDownInTheDataFolder) {
  Write("settings.ini", "path=.\nx=1\nsplash=0\njpeg=0\nshared=1\n");
  Write("KeyMap.xml", "<KeyMap/>");
  Write("GameInfo.xml", "<GameInfo/>");
  Platform::HeadlessWindowSystem system;
  system.events.Push(Platform::Event::Of(Platform::Event::Type::Close));
  EXPECT_EQ(GameMain(system), 0);
  EXPECT_EQ(system.windowsMade, 1);
  std::string log = Read(home_ + "/Quillmoor Studios/Glimmerwood/Log/log.htm");
  size_t start = log.find("Application start!");
  size_t info = log.find("System information");
  size_t end = log.find("Application shutdown!");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(info, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_LT(start, info);
  EXPECT_LT(info, end);
  EXPECT_NE(log.find("Memory: 1048576K total, 524288K free"), std::string::npos);
  EXPECT_TRUE(Files::FileExists(home_ + "/Quillmoor Studios/Glimmerwood/GameInfo.xml"));
  EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace

/*
 * Tests SendLogReport against a recording process launcher. When the switch is on, the report
 * archives the log folder, the game info file and any saved game of the active player into a zip
 * in the documents folder, then opens the report address. The fixture points XDG_DOCUMENTS_DIR at
 * a temporary folder and installs the launcher before LoadGameInfo. A table of cases checks which
 * switch values turn the report on, which addresses are opened, and what happens when the archiver
 * fails to start. The last test checks that the POSIX launcher reports whether a program really
 * started.
 */
#include "GameInfoFixture.h"
#include "gameinfo/LogReport.h"

namespace {

// Keeps each argument list instead of running it; Start returns succeed, so a test can make the
// archiver fail to start.
struct RecordingLauncher : ProcessLauncher {
  std::vector<std::vector<std::string>> started;
  bool succeed = true;
  bool Start(const std::vector<std::string>& arguments) override {
    started.push_back(arguments);
    return succeed;
  }
};

class LogReportTest : public GameInfoTest {
 protected:
  void SetUp() override {
    GameInfoTest::SetUp();
    documents_ = folder_ + "/My Documents";
    ASSERT_TRUE(Files::CreateFolderPath(documents_));
    setenv("XDG_DOCUMENTS_DIR", documents_.c_str(), 1);
    info_.SetProcessLauncher(&launcher_);
    info_.LoadGameInfo();
  }
  void TearDown() override {
    // Removed so that later tests do not see the temporary documents folder.
    unsetenv("XDG_DOCUMENTS_DIR");
    GameInfoTest::TearDown();
  }
  std::string documents_;
  RecordingLauncher launcher_;
};

TEST_F(LogReportTest, PacksLogsStoreAndSavedGameWithoutAShell) {
  info_.Settings().setString("NeedZipLog", "1");
  info_.Settings().setString("ZipReportTo", "https://example.org/report?a=1");
  // The name holds shell metacharacters, and the expected saved-game path below carries it
  // unchanged as one argument.
  info_.AddNewPlayer("Ann Lee; rm -rf ~");
  Write(Files::SanitiseFileName("Ann Lee; rm -rf ~") + "_state.bin", "saved");
  ASSERT_TRUE(Files::CreateFolderPath(documents_ + "/Glimmerwood"));
  ASSERT_TRUE(Files::WriteFileAtomically(documents_ + "/Glimmerwood/log.zip", "old"));

  // Expected: the stale log.zip is deleted, then two launches: the archiver with "a", the output
  // path and the three inputs, then the opener with the address.
  info_.SendLogReport();
  EXPECT_FALSE(Files::FileExists(documents_ + "/Glimmerwood/log.zip"));  // old one deleted
  ASSERT_EQ(launcher_.started.size(), 2u);
  EXPECT_EQ(launcher_.started[0],
            (std::vector<std::string>{"7z", "a", documents_ + "/Glimmerwood/log.zip",
                                      folder_ + "/Log", folder_ + "/GameInfo.xml",
                                      folder_ + "/Ann Lee; rm -rf ~_state.bin"}));
  EXPECT_EQ(launcher_.started[1],
            (std::vector<std::string>{"xdg-open", "https://example.org/report?a=1"}));
}

// Only "true" and "1" turn the report on. An empty address, a non-http scheme, a space or a
// leading dash leaves only the archiver launch, while an upper-case "HTTP" scheme is opened. An
// archiver that fails to start stops the address from being opened.
TEST_F(LogReportTest, SwitchAddressAndFailedStart) {
  const struct {
    const char* needZipLog;  // null: absent
    const char* address;
    bool archiverStarts;
    size_t launches;
  } cases[] = {
      {nullptr, "http://a.example", true, 0}, {"false", "http://a.example", true, 0},
      {"yes", "http://a.example", true, 0},   {"true", "", true, 1},
      {"true", "javascript:alert(1)", true, 1}, {"true", "file:///etc/passwd", true, 1},
      {"true", "http://a.example/x y", true, 1}, {"true", "-http://a.example", true, 1},
      {"true", "HTTP://a.example", true, 2},  {"1", "http://a.example", false, 1},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that an earlier NeedZipLog does not carry over.
    info_.Settings().Clear();
    if (c.needZipLog) info_.Settings().setString("NeedZipLog", c.needZipLog);
    info_.Settings().setString("ZipReportTo", c.address);
    launcher_.started.clear();
    launcher_.succeed = c.archiverStarts;
    info_.SendLogReport();
    EXPECT_EQ(launcher_.started.size(), c.launches)
        << (c.needZipLog ? c.needZipLog : "(absent)") << " " << c.address;
  }
}

// With no saved game the archiver gets 5 arguments: program, "a", output, log folder and info
// file.
TEST_F(LogReportTest, WithoutSavedGameThreePathsFollow) {
  info_.Settings().setBool("NeedZipLog", true);
  info_.AddNewPlayer("NoSave");
  info_.SendLogReport();
  ASSERT_EQ(launcher_.started.size(), 1u);
  EXPECT_EQ(launcher_.started[0].size(), 5u);
}

TEST(ProcessLauncher, ReportsWhetherTheProgramStarted) {
  PosixProcessLauncher launcher;
  EXPECT_TRUE(launcher.Start({"true"}));
  EXPECT_FALSE(launcher.Start({"glimmerwood-no-such-program"}));
  EXPECT_FALSE(launcher.Start({}));
}

}  // namespace

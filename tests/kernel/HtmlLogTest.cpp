/*
 * Tests HtmlLog, the HTML log file, and the error reports that pair message boxes with lines in
 * that log. Golden strings fix the exact header, time stamp, line and tail markup. The file tests
 * walk a log through each run: Open writes the header, then lines follow, and Close or the
 * destructor writes the tail once. They also cover folding repeated errors into counts, the size
 * limit on one run, moving a large old log aside, and sending lines to standard error when the
 * file cannot take them. A fake clock makes every stamp the same, and temporary folders hold the
 * files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/TempFolderTestSupport.h"
#include "support/StandardErrorCapture.h"

namespace {

// The exact text Header returns and Open writes at the start of every run.
const char* const kHeader =
    "<Title>Log File</Title>"
    "<Meta Http-Equiv = \"Content-Type\" Content = \"text/html; charset=windows-1251\">"
    "<Html> <Body BgColor = Cornsilk>"
    "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>";
// The stamp that March5 produces and that begins every timed line.
const char* const kStamp =
    "<B><Font Size = 1 Color = DarkGreen Face = Verdana><05.03.2009 - 07:04:09> </Font></B>";
// The closing markup a run ends with, written once by Close or by the destructor.
const char* const kTail = "</Font> </P> </Body> </Html>";

Platform::LocalTime March5() {
  Platform::LocalTime t;
  t.year = 2009;
  t.month = 3;
  t.day = 5;
  t.hour = 7;
  t.minute = 4;
  t.second = 9;
  return t;
}

std::string Read(const std::string& path) {
  std::string contents;
  // The success flag is ignored; a read that fails still shows up as a mismatch against the
  // expected text.
  Files::ReadWholeFile(path, contents);
  return contents;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Searching again one past each match counts overlapping matches too: "aa" occurs twice in
  // "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The clock of a test's log: every line carries the same stamp.
class FixedClock {
 public:
  // The fake clock is installed for the object's lifetime, and the destructor puts the real clock
  // back even when an ASSERT leaves the test early.
  FixedClock() {
    clock_.now = March5();
    Platform::SetClock(&clock_);
  }
  ~FixedClock() { Platform::SetClock(nullptr); }

 private:
  Platform::FakeClock clock_;
};

TEST(HtmlLog, GoldenFragments) {
  EXPECT_EQ(HtmlLog::Header(), kHeader);
  EXPECT_EQ(HtmlLog::Stamp(March5()), kStamp);
  Platform::LocalTime late = March5();
  // kStamp already shows one-digit fields padded with a zero; this stamp checks fields that
  // already have two digits.
  late.day = 13, late.month = 12, late.year = 2026, late.hour = 23, late.minute = 59;
  late.second = 10;
  EXPECT_EQ(HtmlLog::Stamp(late),
            "<B><Font Size = 1 Color = DarkGreen Face = Verdana><13.12.2026 - 23:59:10> </Font></B>");
  EXPECT_EQ(HtmlLog::NormalLine(March5(), "Application start!", "Green"),
            std::string(kStamp) +
                "<Font Size = 1 Color = Green Face = Verdana>Application start!</Font><BR>");
  EXPECT_EQ(HtmlLog::ErrorLine(March5(), "ERROR", "Can't load KeyMap.xml!"),
            std::string(kStamp) +
                "<B><Font Size = 1 Color = Red Face = Verdana>ERROR : </B></Font>"
                "<Font Size = 1 Color = Black Face = Verdana>Can't load KeyMap.xml!</Font><BR>");
  EXPECT_EQ(HtmlLog::PlainLine("OS: Linux"),
            "<Font Size = 1 Color = Black Face = Verdana>OS: Linux</Font><BR>");
  EXPECT_EQ(HtmlLog::Tail(), kTail);
}

TEST(HtmlLog, EscapesMarkupInTextsAndPlaces) {
  EXPECT_EQ(HtmlLog::PlainLine("a<b>&c"),
            "<Font Size = 1 Color = Black Face = Verdana>a&lt;b&gt;&amp;c</Font><BR>");
  // The place is escaped as well as the text.
  EXPECT_NE(HtmlLog::ErrorLine(March5(), "<x>", "t").find("&lt;x&gt; : "), std::string::npos);
  // Code page 1251 bytes pass unchanged.
  EXPECT_EQ(HtmlLog::Escape(W("Ошибка!")), W("Ошибка!"));
}

TEST(HtmlLog, FileGrowsFromStartToStartAndGetsItsTailOnce) {
  Platform::FakeClock clock;
  clock.now = March5();
  Platform::SetClock(&clock);
  const temp_test::TempFolder tempFolder("log");
  const std::string path = tempFolder.Path() + "/log.htm";
  {
    HtmlLog log;
    // false appends to an existing file; the truncating Open further below passes true.
    log.Open(path, false);
    log.Write("one", "Black");
    log.Close();
    // A second Close writes nothing more, so the tail appears once.
    log.Close();
  }
  {
    HtmlLog log;
    log.Open(path, false);
    log.WritePlain("two");
  }  // the destructor writes the tail of a log that was not closed
  Platform::SetClock(nullptr);
  // Each run adds its own header and tail, so the file holds two complete runs one after the
  // other.
  std::string expected = std::string(kHeader) + HtmlLog::NormalLine(March5(), "one", "Black") +
                         kTail + kHeader + HtmlLog::PlainLine("two") + kTail;
  EXPECT_EQ(Read(path), expected);

  HtmlLog truncating;
  truncating.Open(path, true);
  // Truncating throws away both earlier runs; the new run has only its header so far.
  EXPECT_EQ(Read(path), kHeader);
}

TEST(HtmlLog, UnopenablePathWritesNothingAndGoesOn) {
  const temp_test::TempFolder tempFolder("log");
  const std::string folder = tempFolder.Path();
  HtmlLog log;
  {
    test_support::StandardErrorCapture standardError(folder);
    // The folder does not exist and Open does not create it, so no file is opened.
    log.Open(folder + "/no/such/folder/log.htm", false);
    log.Write("lost", "Black");
    log.WriteError("ERROR", "lost");
    log.Close();
    // With no file, each line goes to standard error as bare text; an error line is written as
    // "place : text".
    EXPECT_EQ(standardError.Text(), "lost\nERROR : lost\n");  // not lost after all
  }
  EXPECT_FALSE(Files::FileExists(folder + "/no/such/folder/log.htm"));
  // A long path is no problem: the path is not held in a fixed buffer.
  std::string deep = folder + "/" + std::string(200, 'a') + "/" + std::string(200, 'b');
  ASSERT_TRUE(Files::CreateFolderPath(deep));
  // The same log object can be opened again after an Open that failed.
  log.Open(deep + "/log.htm", false);
  // Print writes a normal line in black, the same line Write(text, "Black") writes.
  log.Print("kept");
  EXPECT_NE(Read(deep + "/log.htm").find(">kept<"), std::string::npos);
}

TEST(HtmlLog, RepeatedErrorsAreCountedInOneLine) {
  Platform::FakeClock clock;
  clock.now = March5();
  Platform::SetClock(&clock);
  const temp_test::TempFolder tempFolder("log");
  const std::string path = tempFolder.Path() + "/log.htm";
  HtmlLog log;
  log.Open(path, false);
  // The first of the 1000 identical errors is written; the other 999 are only counted until a
  // different error ends the run.
  for (int frame = 0; frame < 1000; ++frame) {
    log.WriteError("Bind", "no texture");
    if (frame == 10) log.Print("between");  // another kind of line does not end the run
  }
  log.WriteError("Sound", "no sample");
  log.WriteError("Sound", "no sample");
  // The place is part of what makes an error the same, so this one starts a new run even though
  // its text matches.
  log.WriteError("Bind", "no sample");  // same text at another place is another error
  log.WriteError("Bind", "no sample");
  // Close writes the count still pending for the last run, using the singular "1 more time".
  log.Close();
  Platform::SetClock(nullptr);
  const std::string expected =
      std::string(kHeader) + HtmlLog::ErrorLine(March5(), "Bind", "no texture") +
      HtmlLog::NormalLine(March5(), "between", "Black") +
      HtmlLog::ErrorLine(March5(), "Bind", "no texture (repeated 999 more times)") +
      HtmlLog::ErrorLine(March5(), "Sound", "no sample") +
      HtmlLog::ErrorLine(March5(), "Sound", "no sample (repeated 1 more time)") +
      HtmlLog::ErrorLine(March5(), "Bind", "no sample") +
      HtmlLog::ErrorLine(March5(), "Bind", "no sample (repeated 1 more time)") + kTail;
  EXPECT_EQ(Read(path), expected);
}

TEST(HtmlLog, ErrorsTakenInTurnAreCountedLikeOneRepeated) {
  // Two broken pictures drawn every frame: each frame reports both.
  const FixedClock clock;
  const temp_test::TempFolder tempFolder("log");
  const std::string path = tempFolder.Path() + "/log.htm";
  HtmlLog log;
  log.Open(path, false);
  for (int frame = 0; frame < 1000; ++frame) {
    log.WriteError("Bind", "a.png");
    // a.png and b.png are both remembered, so each keeps its own count; both counts are written,
    // in first-seen order, when the Sound error arrives.
    log.WriteError("Bind", "b.png");
  }
  log.WriteError("Sound", "no sample");
  log.Close();
  const auto line = [](const char* place, const char* text) {
    return HtmlLog::ErrorLine(March5(), place, text);
  };
  EXPECT_EQ(Read(path), std::string(kHeader) + line("Bind", "a.png") + line("Bind", "b.png") +
                            line("Bind", "a.png (repeated 999 more times)") +
                            line("Bind", "b.png (repeated 999 more times)") +
                            line("Sound", "no sample") + kTail);

  // Only the last few are remembered: one that came before as many others is written again.
  log.Open(path, true);
  // Writes kRecentErrors + 1 distinct errors, 0 through kRecentErrors, so "0" is no longer among
  // the remembered ones.
  for (size_t i = 0; i <= HtmlLog::kRecentErrors; ++i) log.WriteError("Bind", std::to_string(i));
  log.WriteError("Bind", "0");
  // The last one written is still remembered, so it is counted rather than written again, and its
  // count is written at Close.
  log.WriteError("Bind", std::to_string(HtmlLog::kRecentErrors));
  log.Close();
  const std::string text = Read(path);
  EXPECT_EQ(Count(text, "Face = Verdana>0</Font>"), 2u);
  EXPECT_EQ(Count(text, "Face = Verdana>" + std::to_string(HtmlLog::kRecentErrors) +
                            " (repeated 1 more time)</Font>"),
            1u);
}

TEST(HtmlLog, ARunPastItsLimitKeepsOnlyErrorsCountedByKind) {
  const FixedClock clock;
  const temp_test::TempFolder tempFolder("log");
  const std::string path = tempFolder.Path() + "/log.htm";
  HtmlLog log;
  log.Open(path, false);
  const std::string line(1000, 'x');
  // About twice kRunLimitBytes of 1000-byte lines, so the run passes its limit well before the
  // errors below.
  for (long long i = 0; i < 2 * HtmlLog::kRunLimitBytes / 1000; ++i) log.Print(line);
  log.WriteError("Bind", "a.png");
  log.WriteError("Sound", "no sample");
  log.WriteError("Bind", "a.png");
  log.WriteError("Bind", "b.png");
  for (size_t i = 0; i < HtmlLog::kKindsPastLimit; ++i)
    log.WriteError("Bind", "more " + std::to_string(i));
  log.Print("a later line");
  log.Close();

  const std::string text = Read(path);
  // The file may pass the limit by less than 64 KiB; the rest of the lines are dropped.
  EXPECT_LT(static_cast<long long>(text.size()), HtmlLog::kRunLimitBytes + 65536);
  EXPECT_EQ(Count(text, HtmlLog::LimitText()), 1u);
  // Once the limit is reached, lines that are not errors are no longer written.
  EXPECT_EQ(text.find("a later line"), std::string::npos);
  // The line that says so, each error once, and at the end the count of each one's repeats
  // and of the errors beyond the kinds written.
  const std::string limitLine = HtmlLog::ErrorLine(March5(), "Log", HtmlLog::LimitText());
  const size_t at = text.find(limitLine);
  ASSERT_NE(at, std::string::npos);
  std::string expected = limitLine + HtmlLog::ErrorLine(March5(), "Bind", "a.png") +
                         HtmlLog::ErrorLine(March5(), "Sound", "no sample") +
                         HtmlLog::ErrorLine(March5(), "Bind", "b.png");
  // With K as kKindsPastLimit, a.png, Sound and b.png plus K - 3 "more" errors make the K kinds
  // that get written; the last 3 "more" errors are only counted, which UnwrittenText(3) reports.
  for (size_t i = 0; i + 3 < HtmlLog::kKindsPastLimit; ++i)
    expected += HtmlLog::ErrorLine(March5(), "Bind", "more " + std::to_string(i));
  // Repeat counts for kinds already written after the limit come at the end, just before the line
  // for the unwritten kinds.
  expected += HtmlLog::ErrorLine(March5(), "Bind", "a.png (repeated 1 more time)") +
              HtmlLog::ErrorLine(March5(), "Log", HtmlLog::UnwrittenText(3)) + kTail;
  EXPECT_EQ(text.substr(at), expected);
}

TEST(HtmlLog, LinesTheFileCannotTakeGoToStandardError) {
  const temp_test::TempFolder tempFolder("log");
  const std::string folder = tempFolder.Path();
  // A folder of the log's name, and a FIFO, which nothing may wait on.
  ASSERT_TRUE(Files::CreateFolderPath(folder + "/a/log.htm"));
  ASSERT_TRUE(Files::CreateFolderPath(folder + "/b"));
  ASSERT_EQ(mkfifo((folder + "/b/log.htm").c_str(), 0644), 0);
  // Both paths must give the same standard error text, so the FIFO is treated like a path that
  // cannot be opened.
  for (const std::string& path : {folder + "/a/log.htm", folder + "/b/log.htm"}) {
    test_support::StandardErrorCapture standardError(folder);
    HtmlLog log;
    log.Open(path, false);
    log.Write("Application start!", "Green");
    log.WriteError("ERROR", W("Файл не найден"));
    // The repeat is not echoed right away; it reaches standard error only later, as the counted
    // line.
    log.WriteError("ERROR", W("Файл не найден"));
    log.WritePlain("OS: Linux");
    // Said every time, and only once each, though the log cannot take it.
    log.WriteError("Save", "failed", HtmlLog::Echo::kAlways);
    log.WriteError("Save", "failed", HtmlLog::Echo::kAlways);
    // kNever keeps this line off standard error even though the file cannot take it.
    log.WriteError("Box", "said by the box", HtmlLog::Echo::kNever);
    log.Close();
    EXPECT_EQ(standardError.Text(),
              "Application start!\nERROR : Файл не найден\nOS: Linux\nSave : failed\n"
              "ERROR : Файл не найден (repeated 1 more time)\nSave : failed\n")
        << path;
  }
}

TEST(HtmlLog, ALogPastOneMegabyteIsMovedAsideAtStart) {
  const temp_test::TempFolder tempFolder("log");
  const std::string folder = tempFolder.Path();
  const std::string path = folder + "/log.htm", old = folder + "/log.old.htm";
  const struct {
    long long bytes;
    bool movedAside;
  } cases[] = {{HtmlLog::kMoveAsideBytes, false}, {HtmlLog::kMoveAsideBytes + 1, true}};
  for (const auto& c : cases) {
    // An older file is put in place first, so the test shows the move replacing it.
    ASSERT_TRUE(Files::WriteFileAtomically(old, "older"));
    const std::string earlier(size_t(c.bytes), 'x');
    ASSERT_TRUE(Files::WriteFileAtomically(path, earlier));
    HtmlLog log;
    log.Open(path, false);
    if (c.movedAside) {
      EXPECT_EQ(Read(path), kHeader);
      EXPECT_EQ(Read(old), earlier);  // an older one is replaced
    } else {
      EXPECT_EQ(Read(path), earlier + kHeader);
      EXPECT_EQ(Read(old), "older");
    }
  }
}

TEST(ErrorReport, ShowsABoxOnceAndCountsItsRepeatsInTheLog) {
  const temp_test::TempFolder tempFolder("log");
  const std::string path = tempFolder.Path() + "/log.htm";
  // Log() is the log every error report writes to; opening the empty path at the end stops it from
  // writing into the temporary file.
  Log().Open(path, false);
  Platform::RecordedMessageBoxes boxes;
  Platform::SetMessageBoxes(&boxes);
  // Forgets the reports already shown, so a box shown by an earlier test cannot hide this test's
  // first box.
  ResetShownErrorReports();
  ReportError("Caption", "same text");
  // The same caption and text shows no second box, and the log counts it as a repeat instead.
  ReportError("Caption", "same text");
  ShowError("other");
  LogError("no box");
  Platform::SetMessageBoxes(nullptr);
  // One box from ReportError and one from ShowError; LogError writes only to the log.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  // ShowError uses the same caption as the other error reports.
  EXPECT_EQ(boxes.boxes[1].caption, W("Ошибка!"));
  std::string log = Read(path);
  EXPECT_NE(log.find("Caption : </B></Font><Font Size = 1 Color = Black Face = Verdana>same "
                     "text (repeated 1 more time)"),
            std::string::npos);
  EXPECT_NE(log.find(W("Ошибка!") + " : </B></Font><Font Size = 1 Color = Black Face = Verdana>other"),
            std::string::npos);
  EXPECT_NE(log.find("ERROR : </B></Font><Font Size = 1 Color = Black Face = Verdana>no box"),
            std::string::npos);
  Log().Open("", false);
}

// A box of the program's window system, which also says itself on standard error.
struct SpeakingBoxes : Platform::RecordedMessageBoxes {
  // Prints the box itself, as some window systems do; SaysOnStandardError tells the reports this
  // has happened.
  void ShowError(const std::string& caption, const std::string& text) override {
    RecordedMessageBoxes::ShowError(caption, text);
    std::fprintf(stderr, "box %s\n", text.c_str());
  }
  bool SaysOnStandardError() const override { return true; }
};

// What reports said on standard error and in a fresh log with boxes in force.
struct Said {
  std::string standardError, log;
};
// Opens a fresh log, installs the boxes, forgets the boxes already shown, and captures standard
// error while the reports run. Closing the log before reading it ensures the tail has been
// written.
template <class Reports>
Said SayWith(Platform::MessageBoxes* boxes, Reports reports) {
  const temp_test::TempFolder tempFolder("log");
  const std::string path = tempFolder.Path() + "/log.htm";
  Log().Open(path, false);
  Platform::SetMessageBoxes(boxes);
  ResetShownErrorReports();
  Said said;
  {
    test_support::StandardErrorCapture standardError(tempFolder.Path());
    reports();
    said.standardError = standardError.Text();
  }
  Platform::SetMessageBoxes(nullptr);
  Log().Close();
  said.log = Read(path);
  Log().Open("", false);
  return said;
}

TEST(ErrorReport, AFailedSaveIsNeverSilent) {
  // Standard error carries UTF-8 while the caption is in code page 1251, so the expected text is
  // converted first.
  const std::string said = Cp1251::ToUtf8(W("Ошибка!"));
  Platform::RecordedMessageBoxes silent;  // an unattended run's
  SpeakingBoxes speaking;
  const struct {
    Platform::RecordedMessageBoxes* boxes;
    std::string standardError;  // each failed save once
  } cases[] = {
      {&silent,
       said + " : GameInfo.xml\n" + said + " : GameInfo.xml\n" + said + " : Anna_state.bin\n"},
      {&speaking, "box GameInfo.xml\n" + said + " : GameInfo.xml\n" + said + " : Anna_state.bin\n"},
  };
  for (const auto& c : cases) {
    const Said said = SayWith(c.boxes, [] {
      ReportFailedSave("GameInfo.xml");
      ReportFailedSave("GameInfo.xml");  // the next cross-fade's save
      ReportFailedSave("Anna_state.bin");
    });
    EXPECT_EQ(said.standardError, c.standardError);
    // One box a run, with the caption of the other error reports.
    ASSERT_EQ(c.boxes->boxes.size(), 1u);
    EXPECT_EQ(c.boxes->boxes[0].caption, W("Ошибка!"));
    // The one box shows the file that failed first; later failures do not show it again.
    EXPECT_EQ(c.boxes->boxes[0].text, "GameInfo.xml");
    // The second GameInfo.xml failure is folded into a repeat count in the log.
    for (const char* text :
         {">GameInfo.xml<", ">GameInfo.xml (repeated 1 more time)<", ">Anna_state.bin<"})
      EXPECT_EQ(Count(said.log, text), 1u) << text;
  }
  ResetShownErrorReports();
}

// A failure that keeps the program from starting reaches standard error once, whether or not
// its box says it there, and its caption's colon is not doubled there nor in the log.
TEST(ErrorReport, AStartFailureIsSaidOnStandardErrorOnce) {
  // The program's boxes, which say themselves as the window system's do.
  struct SdlLikeBoxes : Platform::RecordedMessageBoxes {
    void ShowError(const std::string& caption, const std::string& text) override {
      RecordedMessageBoxes::ShowError(caption, text);
      std::fprintf(stderr, "%s\n", Platform::ErrorBoxLine(caption, text).c_str());
    }
    bool SaysOnStandardError() const override { return true; }
  };
  Platform::RecordedMessageBoxes silent;  // an unattended run's
  SdlLikeBoxes speaking;
  const struct {
    Platform::RecordedMessageBoxes* boxes;
    const char* standardError;
  } cases[] = {
      {&silent, "OpenGL Version : Required OpenGL 2.1 or latest\n"},
      {&speaking, "OpenGL Version: Required OpenGL 2.1 or latest\n"},
  };
  for (const auto& c : cases) {
    const Said said = SayWith(
        c.boxes, [] { ReportStartFailure("OpenGL Version:", "Required OpenGL 2.1 or latest"); });
    EXPECT_EQ(said.standardError, c.standardError);
    ASSERT_EQ(c.boxes->boxes.size(), 1u);
    // The box gets the caption as passed, colon included.
    EXPECT_EQ(c.boxes->boxes[0].caption, "OpenGL Version:");
    // The log uses the trimmed caption and its usual " : " separator, so the colon is not doubled
    // there either.
    EXPECT_EQ(Count(said.log, "OpenGL Version : </B></Font><Font Size = 1 Color = Black Face = "
                              "Verdana>Required OpenGL 2.1 or latest<"),
              1u);
  }
  ResetShownErrorReports();
}

}  // namespace

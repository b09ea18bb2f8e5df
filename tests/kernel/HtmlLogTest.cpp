#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/TempFolderTestSupport.h"

namespace {

const char* const kHeader =
    "<Title>Log File</Title>"
    "<Meta Http-Equiv = \"Content-Type\" Content = \"text/html; charset=windows-1251\">"
    "<Html> <Body BgColor = Cornsilk>"
    "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>";
const char* const kStamp =
    "<B><Font Size = 1 Color = DarkGreen Face = Verdana><05.03.2009 - 07:04:09> </Font></B>";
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
  Files::ReadWholeFile(path, contents);
  return contents;
}

TEST(HtmlLog, GoldenFragments) {
  EXPECT_EQ(HtmlLog::Header(), kHeader);
  EXPECT_EQ(HtmlLog::Stamp(March5()), kStamp);
  Platform::LocalTime late = March5();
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
    log.Open(path, false);
    log.Write("one", "Black");
    log.Close();
    log.Close();
  }
  {
    HtmlLog log;
    log.Open(path, false);
    log.WritePlain("two");
  }  // the destructor writes the tail of a log that was not closed
  Platform::SetClock(nullptr);
  std::string expected = std::string(kHeader) + HtmlLog::NormalLine(March5(), "one", "Black") +
                         kTail + kHeader + HtmlLog::PlainLine("two") + kTail;
  EXPECT_EQ(Read(path), expected);

  HtmlLog truncating;
  truncating.Open(path, true);
  EXPECT_EQ(Read(path), kHeader);
}

TEST(HtmlLog, UnopenablePathWritesNothingAndGoesOn) {
  const temp_test::TempFolder tempFolder("log");
  const std::string folder = tempFolder.Path();
  HtmlLog log;
  log.Open(folder + "/no/such/folder/log.htm", false);
  log.Write("lost", "Black");
  log.WriteError("ERROR", "lost");
  log.Close();
  EXPECT_FALSE(Files::FileExists(folder + "/no/such/folder/log.htm"));
  // A long path is no problem: the path is not held in a fixed buffer.
  std::string deep = folder + "/" + std::string(200, 'a') + "/" + std::string(200, 'b');
  ASSERT_TRUE(Files::CreateFolderPath(deep));
  log.Open(deep + "/log.htm", false);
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
  for (int frame = 0; frame < 1000; ++frame) {
    log.WriteError("Bind", "no texture");
    if (frame == 10) log.Print("between");  // another kind of line does not end the run
  }
  log.WriteError("Sound", "no sample");
  log.WriteError("Sound", "no sample");
  log.WriteError("Bind", "no sample");  // same text at another place is another error
  log.WriteError("Bind", "no sample");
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

TEST(HtmlLog, ALogPastOneMegabyteIsMovedAsideAtStart) {
  const temp_test::TempFolder tempFolder("log");
  const std::string folder = tempFolder.Path();
  const std::string path = folder + "/log.htm", old = folder + "/log.old.htm";
  const struct {
    long long bytes;
    bool movedAside;
  } cases[] = {{HtmlLog::kMoveAsideBytes, false}, {HtmlLog::kMoveAsideBytes + 1, true}};
  for (const auto& c : cases) {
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
  Log().Open(path, false);
  Platform::RecordedMessageBoxes boxes;
  Platform::SetMessageBoxes(&boxes);
  ResetShownErrorReports();
  ReportError("Caption", "same text");
  ReportError("Caption", "same text");
  ShowError("other");
  LogError("no box");
  Platform::SetMessageBoxes(nullptr);
  ASSERT_EQ(boxes.boxes.size(), 2u);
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

}  // namespace

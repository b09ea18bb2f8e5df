// Outside data that used to crash, hang or exhaust the loaders: oversized files, documents
// nested too deep, and numbers outside the range their use allows.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>

#include "kernel/ErrorReport.h"
#include "kernel/Xml.h"
#include "kernel/XmlNesting.h"
#include "kernel/XmlNumbers.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/TempFolderTestSupport.h"
#include "support/WatchedChild.h"

namespace {

std::string Nested(int depth, const std::string& open = "<a>", const std::string& close = "</a>") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

class XmlLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = tempFolder_.Path();
    ResetShownErrorReports();
    ResetBoundedNumberLog();
    Boxes().clear();
  }
  std::string Write(const std::string& name, const std::string& contents) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  static std::vector<Platform::RecordedMessageBoxes::Box>& Boxes() {
    return Platform::DefaultRecordedMessageBoxes().boxes;
  }
  temp_test::TempFolder tempFolder_{"xmllimits"};
  std::string folder_;
};

TEST_F(XmlLimits, AFileThatIsNoRegularFileIsReportedNeverWaitedOn) {
  // A FIFO: an open for reading waits for a writer that never comes.
  const std::string fifo = folder_ + "/GameInfo.xml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const int status = test_support::RunWatchedChild([&] {
    TiXmlDocument document;
    if (LoadXmlFile(document, fifo)) return 1;
    const bool reported = Boxes().size() == 1 && Boxes()[0].caption == "XML" &&
                          Boxes()[0].text == fifo + ": " + Files::NotRegularText() + ", not read";
    return reported ? 0 : 2;
  });
  EXPECT_EQ(status, 0) << (status < 0 ? "the read hung" : "not reported as it should be");
}

TEST_F(XmlLimits, ANameLongerThanTheSystemTakesGetsTheLoadersError) {
  // However it would resolve, the system refuses such a name: so does the loader, at once.
  Write("GameInfo.xml", "<root/>");
  std::string name = folder_;
  while (name.size() < 5000) name += "\\a\\..";
  TiXmlDocument document;
  EXPECT_FALSE(LoadXmlFile(document, name + "\\GameInfo.xml"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, W("Файл не найден"));
}

TEST_F(XmlLimits, WholeFileReadsRefuseFilesAboveTheLimit) {
  const std::string path = Write("big.bin", std::string(2048, 'x'));
  std::string contents = "old";
  const Files::ReadResult small = Files::ReadWholeFile(path, contents, 1024);
  EXPECT_FALSE(small);
  EXPECT_TRUE(small.TooLarge());
  EXPECT_TRUE(contents.empty());
  EXPECT_TRUE(Files::ReadWholeFile(path, contents, 2048));
  EXPECT_EQ(2048u, contents.size());
  EXPECT_EQ(Files::ReadResult::kMissing, Files::ReadWholeFile(folder_ + "/none", contents).status);

  // A sparse file past 64 MB costs no disk and is refused before anything is read; the
  // XML loader reports it with its parse-error caption.
  const std::string huge = folder_ + "/huge.xml";
  { std::ofstream(huge) << "<a/>"; }
  ASSERT_EQ(0, truncate(huge.c_str(), (long long)Files::kMaxDataFileBytes + 1));
  EXPECT_TRUE(Files::ReadWholeFile(huge, contents).TooLarge());
  TiXmlDocument document;
  EXPECT_FALSE(LoadXmlFile(document, huge));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("XML", Boxes()[0].caption);
}

TEST_F(XmlLimits, DocumentsNestedTooDeepAreRefusedBeforeParsing) {
  TiXmlDocument document;
  // 50,000 levels overflowed the parser's stack.
  EXPECT_FALSE(LoadXmlFile(document, Write("deep.xml", Nested(50000))));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("XML", Boxes()[0].caption);
  EXPECT_TRUE(LoadXmlFile(document, Write("fine.xml", Nested(kMaxXmlNesting))));
  EXPECT_EQ(1u, Boxes().size());
}

TEST_F(XmlLimits, NestingIsCountedAsTheParserReadsTheText) {
  struct Case {
    std::string text;
    int depth;
  } cases[] = {
      {"<a><b/><c x='1'>text</c></a>", 2},
      {Nested(3), 3},
      {Nested(3, "<_x>", "</_x>"), 3},
      // Quoted values, comments and CDATA hide what looks like tags.
      {"<a x=\"</a></a><b>\"><c/></a>", 1},
      {"<a><!-- <b><b><b> --><![CDATA[<c><c>]]></a>", 1},
      // An end tag inside a quoted declaration value closes nothing.
      {"<a><?xml version=\"</a></a>\"?><b><c></c></b></a>", 3},
      // Unquoted values end at "/" like the parser's do.
      {"<a x=y/><b><c></c></b>", 2},
      // Unclosed tags all count; "<" before a non-name is no element.
      {"<a><b><c>", 3},
      {"< a><1b><a>", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.depth, XmlNestingDepth(c.text)) << c.text;
  EXPECT_EQ(kMaxXmlNesting + 1, XmlNestingDepth(Nested(100000)));  // stops past the limit
}

TEST_F(XmlLimits, BoundedNumbersTakeTheirFallbackOutsideTheRange) {
  struct Case {
    const char* text;
    int intValue;      // in -100 .. 100, fallback 7
    float floatValue;  // in 0.01 .. 100, fallback 1
  } cases[] = {
      {"12", 12, 12.0f},         {" -100", -100, 1.0f}, {"2.9", 2, 2.9f},
      {"nan", 7, 1.0f},          {"inf", 7, 1.0f},                {"-inf", 7, 1.0f},
      {"1e30", 7, 1.0f},         {"2147483647", 7, 1.0f},         {"-2147483648", 7, 1.0f},
      {"abc", 7, 1.0f},          {"", 7, 1.0f},                   {"1e2", 100, 100.0f},
      {"0.001", 0, 1.0f},
  };
  for (const Case& c : cases) {
    TiXmlElement element("e");
    element.SetAttribute("v", c.text);
    EXPECT_EQ(c.intValue, BoundedIntAttribute(&element, "v", -100, 100, 7)) << c.text;
    EXPECT_FLOAT_EQ(c.floatValue, BoundedFloatAttribute(&element, "v", 0.01f, 100.0f, 1.0f))
        << c.text;
  }
  TiXmlElement none("e");
  EXPECT_EQ(7, BoundedIntAttribute(&none, "v", 0, 10, 7));
  EXPECT_EQ(7, BoundedIntAttribute(nullptr, "v", 0, 10, 7));

  const int saturated[][2] = {{0, 0}, {-5, -5}};
  for (const auto& s : saturated) EXPECT_EQ(s[1], SaturateToInt(s[0]));
  EXPECT_EQ(2147483647, SaturateToInt(1e30));
  EXPECT_EQ(-2147483647 - 1, SaturateToInt(-1e30));
  EXPECT_EQ(0, SaturateToInt(std::nan("")));
}

TEST_F(XmlLimits, PointsAndRectanglesStayOnTheScreenScale) {
  const char* extremes[] = {"nan", "inf", "1e30", "2147483647", "-2147483648"};
  for (const char* value : extremes) {
    TiXmlElement element("position");
    element.SetAttribute("x", value);
    element.SetAttribute("y", "12");
    element.SetAttribute("width", value);
    const Point p = ReadPoint(&element);
    EXPECT_EQ(0, p.x) << value;
    EXPECT_EQ(12, p.y) << value;
    EXPECT_EQ(0, ReadRectAttributes(&element).width) << value;
  }
}

}  // namespace

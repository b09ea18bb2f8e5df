/*
 * Tests LoadXmlFile together with the attribute readers and the string conversions built on
 * TinyXML. The loader reports each failure in a recorded message box, so the fixture clears the
 * box list before every test and each test checks the count and the text of the boxes. The
 * attribute readers leave their output untouched when the text is missing or unusable, and the
 * number conversions stay in the C locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/ErrorReport.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/MessageBox.h"
#include "platform/TempFolderTestSupport.h"

namespace {

// Each test gets a fresh temporary folder and starts with no recorded boxes, so box counts begin
// at zero.
class LoadXmlFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = tempFolder_.Path();
    ResetShownErrorReports();
    Boxes().clear();
  }
  std::string Write(const std::string& name, const std::string& contents) {
    const std::string path = folder_ + "/" + name;
    // Binary mode writes the bytes exactly as given, including the CP1251 text.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  static std::vector<Platform::RecordedMessageBoxes::Box>& Boxes() {
    return Platform::DefaultRecordedMessageBoxes().boxes;
  }
  temp_test::TempFolder tempFolder_{"xml"};
  std::string folder_;
};

TEST_F(LoadXmlFileTest, MissingFileReportsItsName) {
  TiXmlDocument document;
  const std::string path = folder_ + "/KeyMap.xml";
  EXPECT_FALSE(LoadXmlFile(document, path));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, W("Файл не найден"));
  EXPECT_EQ(Boxes()[0].text, W("Файл ") + path + W(" не найден!"));
}

// An empty file fails, but unlike a missing or malformed one it shows no box.
TEST_F(LoadXmlFileTest, EmptyFileFailsSilently) {
  TiXmlDocument document;
  EXPECT_FALSE(LoadXmlFile(document, Write("empty.xml", "")));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoadXmlFileTest, MalformedFileReportsAParseError) {
  TiXmlDocument document;
  const std::string path = Write("broken.xml", "<a><b></a>");
  EXPECT_FALSE(LoadXmlFile(document, path));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "XML");
  // The box text is CP1251 bytes made with W, so the comparison is byte for byte.
  EXPECT_EQ(Boxes()[0].text, path + W(": Ошибка при разборе XML-файла"));
}

TEST_F(LoadXmlFileTest, LongLinesAndCp1251TextSurviveIntact) {
  const std::string longValue(5000, 'x');
  const std::string russian = W("Привет");
  TiXmlDocument document;
  ASSERT_TRUE(LoadXmlFile(document, Write("long.xml", "<root v=\"" + longValue + "\" t=\"" +
                                                          russian + "\"/>\n")));
  const TiXmlElement* root = document.RootElement();
  ASSERT_NE(root, nullptr);
  // This overload loads from the name the document was constructed with.
  TiXmlDocument named(folder_ + "/long.xml");  // the name given at construction
  EXPECT_TRUE(LoadXmlFile(named));
  EXPECT_EQ(root->Attribute("v"), longValue);
  EXPECT_EQ(root->Attribute("t"), russian);
}

// Returns a copy because the document that owns the parsed root is destroyed on return. The text
// must parse to a root element.
TiXmlElement Element(const std::string& xml) {
  TiXmlDocument document;
  document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  return *document.RootElement();
}

TEST(XmlAttributes, ReadersChangeTheOutputOnlyForUsableText) {
  // " 42px" reads as 42: leading spaces and trailing non-digits are ignored.
  const TiXmlElement e = Element(R"(<e i=" 42px" f="2.5" word="abc" b1="1" bT="TRUE" s=""/>)");
  int i = -1;
  EXPECT_TRUE(ReadIntAttribute(&e, "i", i));
  EXPECT_EQ(i, 42);
  i = -1;
  EXPECT_FALSE(ReadIntAttribute(&e, "word", i));
  EXPECT_FALSE(ReadIntAttribute(&e, "missing", i));
  EXPECT_FALSE(ReadIntAttribute(nullptr, "i", i));
  // None of the failed reads changed i: a wrong word, a missing attribute and a null element all
  // leave it at -1.
  EXPECT_EQ(i, -1);

  float f = -1;
  EXPECT_TRUE(ReadFloatAttribute(&e, "f", f));
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_FALSE(ReadFloatAttribute(&e, "word", f));
  EXPECT_FLOAT_EQ(f, 2.5f);

  bool b = false;
  EXPECT_TRUE(ReadBoolAttribute(&e, "b1", b));
  EXPECT_TRUE(b);
  // "TRUE" is present, so the read succeeds, yet it yields false because only exact "true" or "1"
  // count as true.
  EXPECT_TRUE(ReadBoolAttribute(&e, "bT", b));
  EXPECT_FALSE(b);
  b = true;
  EXPECT_FALSE(ReadBoolAttribute(&e, "missing", b));
  EXPECT_TRUE(b);

  std::string s = "old";
  // An empty attribute is still present, so it overwrites "old" with the empty string.
  EXPECT_TRUE(ReadStringAttribute(&e, "s", s));
  EXPECT_EQ(s, "");
}

TEST(XmlAttributes, ValueFormsFallBackOnlyForMissingOrUnusableText) {
  const TiXmlElement e = Element(R"(<e f=" 2.5" word="abc" b1="1" bT="TRUE"/>)");
  EXPECT_FLOAT_EQ(FloatAttributeOr(&e, "f", 7.0f), 2.5f);
  EXPECT_FLOAT_EQ(FloatAttributeOr(&e, "word", 7.0f), 7.0f);
  EXPECT_FLOAT_EQ(FloatAttributeOr(&e, "missing", 7.0f), 7.0f);
  EXPECT_FLOAT_EQ(FloatAttributeOr(nullptr, "f", 7.0f), 7.0f);
  EXPECT_TRUE(BoolAttributeOr(&e, "b1", false));
  EXPECT_FALSE(BoolAttributeOr(&e, "bT", true));
  EXPECT_TRUE(BoolAttributeOr(&e, "missing", true));
}

TEST(XmlAttributes, WholeValueReadersFillDefaults) {
  const TiXmlElement onlyRed = Element(R"(<c r="0"/>)");
  const TiXmlElement mixed = Element(R"(<c r="300" g="x" b="-1" a="7"/>)");
  const TiXmlElement rect = Element(R"(<r x="1" y="-2" width="w" height="4"/>)");
  const TiXmlElement point = Element(R"(<p y="9"/>)");
  // Missing channels default to 255, while a present "0" gives 0.
  EXPECT_EQ(ReadColorAttributes(&onlyRed), Color(0, 255, 255, 255));
  // Red 300 wraps to 44, the unusable "x" keeps 255, and blue -1 ends at 255.
  EXPECT_EQ(ReadColorAttributes(&mixed), Color(44, 255, 255, 7));
  // An unusable width reads as 0, as does the missing x of the point below.
  EXPECT_EQ(ReadRectAttributes(&rect), Rect(1, -2, 0, 4));
  EXPECT_EQ(ReadPoint(&point), Point(0, 9));
}

TEST(XmlConversions, NumbersUseTheCLocaleWhateverTheProcessLocale) {
  // A locale with a decimal comma, when the machine has one, must not change the formats.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // If this locale is not installed, setlocale fails and the checks run in the current locale.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_FLOAT_EQ(StringToFloat("1.5"), 1.5f);
  EXPECT_EQ(FloatToString(1.5f), "1.5");
  std::setlocale(LC_NUMERIC, previous.c_str());

  const struct { const char* text; int value; } ints[] = {
      {"12", 12}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647}};
  for (const auto& c : ints) EXPECT_EQ(StringToInt(c.text), c.value) << c.text;

  const struct { float value; const char* text; } floats[] = {
      {0.f, "0"}, {2.5f, "2.5"}, {0.1f, "0.1"}, {1234567.f, "1.23457e+06"}, {-3.f, "-3"}};
  for (const auto& c : floats) EXPECT_EQ(FloatToString(c.value), c.text);

  // The minimum is spelt -2147483647 - 1 because 2147483648 does not fit in an int literal.
  EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(UIntToString(4294967295u), "4294967295");
  EXPECT_EQ(WordToString(65535), "65535");
  EXPECT_TRUE(StringToBool("true"));
  EXPECT_TRUE(StringToBool("1"));
  // Only an exact match counts: a different case or a trailing space gives false.
  EXPECT_FALSE(StringToBool("True"));
  EXPECT_FALSE(StringToBool("1 "));
}

TEST(XmlConversions, SplitStringMakesNoEmptyPieces) {
  using Pieces = std::vector<std::string>;
  // The delimiters are a set of characters, so " ," splits at a space or at a comma.
  const struct { const char* text; const char* delimiters; Pieces pieces; } cases[] = {
      {"a;;b;c", ";", {"a", "b", "c"}},
      {";a;b", ";", {"a", "b"}},
      {"a;b;", ";", {"a", "b"}},
      {"a;b;;", ";", {"a", "b"}},
      {";;;", ";", {}},
      {"", ";", {}},
      {"a b,c", " ,", {"a", "b", "c"}},
      {"abc", ";", {"abc"}},
  };
  for (const auto& c : cases) {
    // The output is pre-filled with "kept" to show that SplitString appends its pieces rather than
    // clearing.
    Pieces out = {"kept"};
    SplitString(c.text, c.delimiters, out);
    Pieces expected = {"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected) << c.text;
  }
}

}  // namespace

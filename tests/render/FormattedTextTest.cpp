/*
 * Tests how a paragraph's markup is split into runs, how `FormattedText` lays paragraphs out into
 * rows with widths and heights, how it wraps, when it redoes layout, how colours apply, and how it
 * is read from XML. The helpers flatten runs and rows into strings, so a table of cases compares
 * one value per case. Layout tests create a `LayoutFontsScope` first and set reference values
 * through its variables. The measures below are what every width and height in the expectations is
 * built from.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "TextTestSupport.h"

using namespace text_test;

namespace {

// In the "small" font a letter measures 7, "." "," "!" "?" measure 4, a blank 5; lines are
// 10 high ("big": 20).

struct RunView {
  // Only the run fields the markup table compares; `Describe` turns a list of them into one
  // string.
  std::string text;
  std::string font;
  bool isReference;
  bool hasColour;
};

std::vector<RunView> Runs(const TextParagraph& paragraph) {
  std::vector<RunView> views;
  for (const TextRun& run : paragraph.runs)
    views.push_back({run.text, run.font, run.isReference, run.hasColour});
  return views;
}

// Each run becomes "[text", then " font=..." only when a font was set, " ref", " colour", and "]";
// a reference run "x" in font big with a colour gives "[x font=big ref colour]", and no runs give
// an empty string.
std::string Describe(const std::vector<RunView>& runs) {
  std::string out;
  for (const RunView& run : runs) {
    out += "[" + run.text;
    if (!run.font.empty()) out += " font=" + run.font;
    if (run.isReference) out += " ref";
    if (run.hasColour) out += " colour";
    out += "]";
  }
  return out;
}

// Uses `GetRowText` for each row in order; a text with no rows gives an empty list.
std::vector<std::string> RowTexts(const FormattedText& text) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < text.rows.size(); ++i) rows.push_back(text.GetRowText(int(i)));
  return rows;
}

// A parse error is reported together with the source text, and the text is still built from the
// root element.
FormattedText FromXml(const char* xml) {
  TiXmlDocument document;
  document.Parse(xml);
  EXPECT_FALSE(document.Error()) << xml;
  return FormattedText(*document.RootElement());
}

// One "small" paragraph with both factors 1, wrapping only when a positive width is given, laid
// out with force so every row is built.
FormattedText OneParagraph(const std::string& source, int wrapWidth = 0) {
  FormattedText text;
  text.paragraphs.emplace_back(source, "small", 1.0f, 1.0f, Color(), wrapWidth > 0);
  text.paragraphs.back().wrapWidth = wrapWidth;
  text.Layout(true);
  return text;
}

}  // namespace

TEST(TextParagraphTest, MarkupTable) {
  const struct {
    std::string source;
    std::string runs;
  } cases[] = {
      {"One   two", "[One][two]"},
      {"  lead and trail  ", "[lead][and][trail]"},
      {"Hi #Name#!", "[Hi][Name ref][!]"},
      {"ab#cd", "[ab#][cd]"},  // a "#" inside a word ends it, no reference
      {"{span font=\"big\"}two words{/spn} end", "[two words font=big][end]"},
      {"a {text color=\"255,0,0,128\"}red{/txt} b", "[a][red colour][b]"},
      {"{span  font=\"big\"  color=\"1 2 3 4\"}#x#{/spn}", "[x font=big ref colour]"},
      {"ab{span}cd{/spn}", "[ab][cd]"},
      {"{span size=3 font=\"big\"}x{/spn}", "[x font=big]"},  // unknown attribute passed over
      {"a {span font=\"big\"}never closed", "[a]"},
      {"a {span font=\"big\"", "[a]"},
      {"a {span font=\"big", "[a]"},
      {"a {span color=\"1", "[a]"},
      {"ab{", "[ab]"},
      {"{span}x{/s", "[x]"},
      {"{", ""},
      {"tail #", "[tail][ ref]"},
  };
  // No default font is given, so a font shows only where a span set one. The cases show that
  // closing tags are not matched by name ({/spn}, {/txt}), and that text after an unclosed or
  // cut-off span is dropped.
  for (const auto& c : cases) {
    TextParagraph paragraph(c.source, "", 1.0f, 1.0f, Color(), false);
    EXPECT_EQ(c.runs, Describe(Runs(paragraph))) << c.source;
  }
}

TEST(TextParagraphTest, SpanColourIsReadNumberByNumber) {
  // Blank-separated numbers are read as red, green, blue, alpha; the markup table's comma form is
  // checked only for having a colour.
  TextParagraph paragraph("{text color=\"255 0 0 128\"}red{/txt}", "", 1, 1, Color(), false);
  ASSERT_EQ(1u, paragraph.runs.size());
  EXPECT_EQ(Color(255, 0, 0, 128), paragraph.runs[0].colour);
}

TEST(FormattedTextTest, LayoutPutsBlanksBackExceptBeforePunctuation) {
  LayoutFontsScope scope;
  scope.variables.values["Name"] = "Ann";
  // The three blanks after "Hi" collapse into one, and the reference takes its variable's value
  // "Ann" at layout time.
  FormattedText text = OneParagraph("Hi   #Name#!");
  ASSERT_EQ(1u, text.rows.size());
  EXPECT_EQ("Hi Ann!", text.GetRowText(0));
  EXPECT_EQ("Hi ", text.rows[0].runs[0].text);
  EXPECT_EQ("Ann", text.rows[0].runs[1].text);
  // The row width counts a blank before "!" although none is drawn.
  EXPECT_EQ(14 + 5 + 21 + 5 + 4, text.rows[0].width);
  EXPECT_EQ(49, text.width);
  EXPECT_EQ(10, text.height);
  EXPECT_EQ("small", text.GetRowFont(0));
  // Asking for a row past the last one gives an empty string.
  EXPECT_EQ("", text.GetRowText(1));
}

TEST(FormattedTextTest, RowHeightFollowsTallestFontAndScale) {
  LayoutFontsScope scope;
  FormattedText text;
  text.paragraphs.emplace_back("a {span font=\"big\"}b{/spn}", "small", 1.5f, 2.0f, Color(),
                               false);
  text.paragraphs.emplace_back("c", "small", 1.0f, 0.5f, Color(), false);
  // The first row is as tall as its tallest font, 20 * 1.5 = 30. The total weighs each row by its
  // paragraph's second factor, 30 * 2 + 10 * 0.5 = 65, and that factor also scales the width, (7 +
  // 5 + 7) * 2 = 38.
  EXPECT_FLOAT_EQ(30 * 2.0f + 10 * 0.5f, text.Layout(true));
  EXPECT_EQ(30, text.rows[0].height);
  EXPECT_EQ(65, text.height);
  EXPECT_EQ((7 + 5 + 7) * 2, text.width);
}

TEST(FormattedTextTest, WrappingTable) {
  LayoutFontsScope scope;
  const struct {
    const char* source;
    int wrapWidth;
    std::vector<std::string> rows;
  } cases[] = {
      // Two words measure 14 + 14 = 28: reaching the width exactly breaks the row.
      {"ab ab ab", 28, {"ab", "ab", "ab"}},
      {"ab ab ab", 29, {"ab ab", "ab"}},
      // "ab" alone would still fit after "ab ab" (33 + 14 < 50) but "ab!" does not:
      // the word moves down with its punctuation.
      {"ab ab ab !", 50, {"ab ab", "ab!"}},
      {"ab ab ab !", 52, {"ab ab ab!"}},
      // A word wider than the row stands alone on its row.
      {"abcdefgh ab", 20, {"abcdefgh", "ab"}},
      {"", 20, {}},
  };
  for (const auto& c : cases) {
    FormattedText text = OneParagraph(c.source, c.wrapWidth);
    // The empty source gives no rows at all, not one empty row.
    EXPECT_EQ(c.rows, RowTexts(text)) << c.source << " / " << c.wrapWidth;
  }
}

TEST(FormattedTextTest, LayoutWithoutForceOnlyRedoesTextsWithReferences) {
  LayoutFontsScope scope;
  scope.variables.values["Who"] = "ab";
  FormattedText plain = OneParagraph("plain words");
  FormattedText withReference = OneParagraph("hello #Who#");
  // A hand change to a laid-out run shows whether a later layout rebuilt the row.
  plain.rows[0].runs[0].text = "changed";
  scope.variables.values["Who"] = "abcd";

  // Without force, a text with no reference keeps its rows as they are, so the changed run
  // survives and the height is still one row of 10.
  EXPECT_FLOAT_EQ(10.0f, plain.Layout(false));
  EXPECT_EQ("changed", plain.rows[0].runs[0].text);
  withReference.Layout(false);
  EXPECT_EQ("hello abcd", withReference.GetRowText(0));
  // The reference is redone with the new value: "hello" 35 + blank 5 + "abcd" 28 = 68.
  EXPECT_EQ(35 + 5 + 28, withReference.width);
}

TEST(FormattedTextTest, SetColorLeavesRunsWithTheirOwnColour) {
  LayoutFontsScope scope;
  FormattedText text = OneParagraph("a {text color=\"255 0 0 128\"}red{/txt} b");
  // The new colour goes to the row, while the run that had its own colour keeps red.
  text.SetColor(Color(1, 2, 3, 4));
  ASSERT_EQ(3u, text.rows[0].runs.size());
  EXPECT_EQ(Color(1, 2, 3, 4), text.rows[0].colour);
  EXPECT_FALSE(text.rows[0].runs[0].hasColour);
  EXPECT_TRUE(text.rows[0].runs[1].hasColour);
  EXPECT_EQ(Color(255, 0, 0, 128), text.rows[0].runs[1].colour);
}

TEST(FormattedTextTest, ReadsXmlForms) {
  LayoutFontsScope scope;
  FormattedText strings = FromXml(
      "<t height=\"2\">"
      "<string>one</string>"
      "<ToLeftOrientShift x=\"1\"/>"
      "<string font=\"big\" color=\"10 20 30\" scale=\"0.5\" height=\"1.5\">two</string>"
      "<formatedText text=\"ab ab ab\" formateWidth=\"29\"/>"
      "<formatedText text=\"no width\"/>"
      "</t>");
  // Only three paragraphs come out: the two strings and the `formatedText` with a width. Neither
  // `ToLeftOrientShift` nor the `formatedText` without a width adds one.
  ASSERT_EQ(3u, strings.paragraphs.size());
  EXPECT_EQ("text", strings.paragraphs[0].font);
  EXPECT_FLOAT_EQ(2.0f, strings.paragraphs[0].heightFactor);
  EXPECT_EQ("big", strings.paragraphs[1].font);
  EXPECT_EQ(Color(10, 20, 30, 255), strings.paragraphs[1].colour);
  EXPECT_FLOAT_EQ(0.5f, strings.paragraphs[1].scale);
  // The element's height 1.5 is multiplied by the root's height 2, giving 3.
  EXPECT_FLOAT_EQ(3.0f, strings.paragraphs[1].heightFactor);
  EXPECT_EQ("Interface18", strings.paragraphs[2].font);
  EXPECT_TRUE(strings.paragraphs[2].wrap);
  EXPECT_EQ(29, strings.paragraphs[2].wrapWidth);
  EXPECT_EQ(Color(255, 255, 255, 255), strings.paragraphs[0].colour);

  // A `text` element splits at the line feed into two rows, and the `string` after it is ignored.
  FormattedText whole = FromXml(
      "<t><text text=\"first&#10;second line\" font=\"small\" color=\"bad\"/>"
      "<string>ignored</string></t>");
  EXPECT_EQ((std::vector<std::string>{"first", "second line"}), RowTexts(whole));
  // An unreadable colour leaves the default white with full alpha.
  EXPECT_EQ(Color(255, 255, 255, 255), whole.rows[0].colour);
  // Two "small" rows of 10 each.
  EXPECT_EQ(20, whole.height);

  // Elements the reader does not know give no rows and zero size.
  FormattedText empty = FromXml("<t><other/></t>");
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_EQ(0, empty.width);
  EXPECT_EQ(0, empty.height);
}

/*
 * Follows bitmap fonts from text to measurement. ParseFontDescription reads a header of metrics
 * and a counted list of glyph lines, and ScaleFontDescription resizes the result. MakeDeviceFont
 * turns a description into per-byte texture coordinates and widths for a given texture size.
 * FontMap keeps fonts by name for drawing, measuring and glyph boxes. Text variables installed
 * through SetTextVariables are expanded while measuring, so a test that installs a stub removes it
 * again before the stub goes out of scope.
 */
#include <gtest/gtest.h>

#include "TextTestSupport.h"

using namespace text_test;

namespace {

// Every header field the parser expects before numChars, shared by the tests below.
const char* const kHeader =
    "ascent = 12\n"
    "descent = 3\n"
    "height = 16\n"
    "xOffset = 2\n"
    "yOffset = 1\n";

}  // namespace

TEST(FontDescriptionTest, ReadsHeaderAndGlyphLines) {
  // The first glyph line ends in CRLF and must read like any other. The second breaks off
  // mid-pattern. Character 288 lies past the byte range.
  const std::string text = std::string(kHeader) +
                           "numChars = 3\n"
                           "char = 65; A = 1; B = 9; C = 2; x = 10; y = 20;\r\n"
                           "char = 66; A = -1; B = 7; oops\n"
                           "char = 288; A = 0; B = 0; C = 0; x = 0; y = 0;\n";
  FontDescription description;
  std::string error;
  ASSERT_TRUE(ParseFontDescription(text, description, error)) << error;
  EXPECT_EQ(12, description.ascent);
  EXPECT_EQ(3, description.descent);
  EXPECT_EQ(16, description.height);
  EXPECT_EQ(2, description.xOffset);
  EXPECT_EQ(1, description.yOffset);
  ASSERT_EQ(3u, description.glyphs.size());

  const Glyph& a = description.glyphs[0];
  EXPECT_EQ(65, a.character);
  EXPECT_EQ(1, a.A);
  EXPECT_EQ(9, a.B);
  EXPECT_EQ(2, a.C);
  EXPECT_EQ(10, a.x);
  EXPECT_EQ(20, a.y);
  // cellWidth is B plus twice xOffset: 9 + 2 x 2 = 13.
  EXPECT_EQ(9 + 2 * 2, a.cellWidth);

  // A line that does not match the pattern leaves the whole glyph zero.
  const Glyph& broken = description.glyphs[1];
  EXPECT_EQ(0, broken.character);
  EXPECT_EQ(0, broken.A);
  EXPECT_EQ(0, broken.B);
  // Even the zeroed glyph takes its cell width from the header: 0 + 2 x 2 = 4.
  EXPECT_EQ(4, broken.cellWidth);

  // Character 288 (0x120) is byte 32.
  DeviceFont font = MakeDeviceFont(description, 64, 64, -100, 2.0f);
  // The arguments after the description are texture width, texture height, space size and track,
  // as the coordinate test below shows. Byte 66 is absent because its broken line left character
  // 0.
  EXPECT_TRUE(font.Has(32));
  EXPECT_TRUE(font.Has(65));
  EXPECT_FALSE(font.Has(66));
}

TEST(FontDescriptionTest, RejectsMissingOrMalformedHeaders) {
  struct Case {
    const char* name;
    std::string text;
  };
  // A count must be present and lie in a sane range: -1 and 100000000 both fail, as does any
  // misspelt header name.
  const Case cases[] = {
      {"empty", ""},
      {"no numChars", kHeader},
      {"misspelt header", "ascent = 1\ndescnt = 2\nheight = 3\nxOffset = 0\nyOffset = 0\n"
                          "numChars = 0\n"},
      {"negative count", std::string(kHeader) + "numChars = -1\n"},
      {"absurd count", std::string(kHeader) + "numChars = 100000000\n"},
  };
  // Each case must fail and leave a message in error.
  for (const Case& c : cases) {
    FontDescription description;
    std::string error;
    EXPECT_FALSE(ParseFontDescription(c.text, description, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(FontDescriptionTest, MissingGlyphLinesStayZero) {
  FontDescription description;
  std::string error;
  ASSERT_TRUE(ParseFontDescription(std::string(kHeader) +
                                       "numChars = 2\nchar = 65; A = 1; B = 2; C = 3; x = 4; y = 5;",
                                   description, error));
  // Glyph storage follows numChars even when fewer lines follow, and the last line needs no
  // newline.
  ASSERT_EQ(2u, description.glyphs.size());
  EXPECT_EQ(65, description.glyphs[0].character);
  EXPECT_EQ(0, description.glyphs[1].character);
  // 0 + 2 x 2, as for the broken line above.
  EXPECT_EQ(4, description.glyphs[1].cellWidth);
}

TEST(FontDescriptionTest, ScaleMovesPictureCoordinatesButNotSpacing) {
  FontDescription description = SmallDescription();
  description.glyphs.resize(1);
  description.glyphs[0] = MakeGlyph('a', 3, 5, 1, 11, 7);
  description.glyphs[0].cellWidth = 7;
  // Scaling by 1.5 multiplies picture coordinates, cell width and header metrics such as height
  // and xOffset, then truncates: x goes 11 -> 16.5 -> 16, cellWidth 7 -> 10.5 -> 10 and height 10
  // -> 15. A, B and C keep their values.
  ScaleFontDescription(description, 1.5f);
  const Glyph& g = description.glyphs[0];
  EXPECT_EQ(16, g.x);  // 16.5 truncated
  EXPECT_EQ(10, g.y);  // 10.5
  EXPECT_EQ(10, g.cellWidth);
  EXPECT_EQ(3, g.A);
  EXPECT_EQ(5, g.B);
  EXPECT_EQ(1, g.C);
  EXPECT_EQ(15, description.height);
  EXPECT_EQ(1, description.xOffset);  // 1.5
  EXPECT_EQ(2, description.descent);
}

TEST(DeviceFontTest, SpaceSizeTable) {
  // height 10: the fallback is 10 / 4 = 2
  const struct {
    int given, expected;
  } cases[] = {{-100, 2}, {-50, 2}, {-49, -49}, {0, 0}, {7, 7}};
  // Only values of -50 or below are replaced by the fallback; -49, 0 and 7 are kept as given.
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, SmallFont(c.given).spaceSize) << "spaceSize " << c.given;
}

TEST(DeviceFontTest, CellTextureCoordinates) {
  FontDescription description;
  description.height = 16;
  description.descent = 3;
  description.xOffset = 2;
  description.yOffset = 1;
  Glyph g = MakeGlyph(0xC0, 0, 12, 0, 32, 10);  // a Cyrillic capital
  g.cellWidth = 16;
  description.glyphs.push_back(g);
  // A later glyph for the same byte replaces the earlier one.
  Glyph later = g;
  later.x = 48;
  description.glyphs.push_back(later);
  // Texture of 64 x 128, space size 5, track 1.5.
  const DeviceFont font = MakeDeviceFont(description, 64, 128, 5, 1.5f);
  // The later glyph's x of 48 wins, so u runs from 48 / 64 to (48 + cellWidth 16) / 64 = 1.
  EXPECT_FLOAT_EQ(48.0f / 64, font.uLeft[0xC0]);
  EXPECT_FLOAT_EQ(64.0f / 64, font.uRight[0xC0]);
  EXPECT_FLOAT_EQ(1.0f - 15.0f / 128, font.vBottom[0xC0]);
  // vTop lies one line height above vBottom in texture space, 16 / 128.
  EXPECT_FLOAT_EQ(1.0f - 15.0f / 128 + 16.0f / 128, font.vTop[0xC0]);
  EXPECT_EQ(16, font.cellWidth[0xC0]);
  EXPECT_EQ(16, font.lineHeight);
  EXPECT_EQ(5, font.spaceSize);
  EXPECT_FLOAT_EQ(1.5f, font.track);
}

TEST(DeviceFontTest, GlyphQuadsAndWidths) {
  FontMap fonts;
  fonts.Register("small", SmallFont());
  // FindOrInsert returns the stored font by reference.
  const DeviceFont& font = fonts.FindOrInsert("small");

  // "ab c": a at 0 (A - xOffset = 0), advance 7; b at 7; blank +5; c at 19; pen 26.
  std::vector<float> starts;
  // Byte 1 has no glyph, so it gets no quad and adds nothing to the pen here.
  const float pen = ForEachGlyphQuad(font, "ab c\x01", [&](unsigned char, float x0, float x1) {
    starts.push_back(x0);
    EXPECT_FLOAT_EQ(x0 + 6, x1);  // cell: B + 2 x xOffset
  });
  EXPECT_EQ((std::vector<float>{0, 7, 19}), starts);
  EXPECT_FLOAT_EQ(26.0f, pen);

  // Measuring counts every byte, even one without a glyph: A + B + C - xOffset + track,
  // here 0 - 1 + 2.
  EXPECT_EQ(26, fonts.FontTextWidth("ab c", "small"));
  EXPECT_EQ(26 + 1, fonts.FontTextWidth("ab c\x01", "small"));
  EXPECT_EQ(5, fonts.SpaceWidth("small"));
  // Measuring under an unknown name answers 0 but leaves an entry behind, as Contains shows.
  EXPECT_EQ(0, fonts.FontTextWidth("abc", "never registered"));
  EXPECT_TRUE(fonts.Contains("never registered"));
  // A name looked up before its font was loaded still takes the font; the first real
  // registration wins after that.
  EXPECT_TRUE(fonts.Register("never registered", SmallFont()));
  // 21 = 3 x 7, the width of "abc" in the small font.
  EXPECT_EQ(21, fonts.FontTextWidth("abc", "never registered"));
  EXPECT_FALSE(fonts.Register("never registered", SmallFont(3, 5.0f)));
}

TEST(DeviceFontTest, VariableSpansMeasureAsTheirText) {
  FontMap fonts;
  fonts.Register("small", SmallFont());
  StubTextVariables variables;
  variables.values["Card"] = "xyz";
  variables.values["Two words"] = "ab";
  variables.values["Loop"] = "a#Loop#";
  // The stub must stay alive while it is installed; it is uninstalled at the end of the test.
  SetTextVariables(&variables);
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"A#Card#B", 7 + 21 + 7},
      {"#Two words#", 5 + 14},  // the blank inside still counts
      {"#Nothing#", 0},        // not a variable: empty
      {"a##bc", 7},            // "##" opens a span that never closes
      {"#Loop#", 7 * 8},       // a variable naming itself stops nesting
  };
  // In "a##bc" only the a counts, because the span that "##" opens swallows the rest. "#Loop#"
  // measures as 7 x 8 = 56, eight copies of a, before the expansion stops.
  for (const auto& c : cases) EXPECT_EQ(c.width, fonts.FontTextWidth(c.text, "small")) << c.text;
  // Cleared so later tests do not read through a pointer to this test's stub.
  SetTextVariables(nullptr);
}

TEST(DeviceFontTest, GlyphBoxesAdvanceByTwoAndAppend) {
  FontMap fonts;
  fonts.Register("small", SmallFont(3, 5.0f));
  std::vector<GlyphBox> boxes = {{-1, -1, -1, -1}};
  // GlyphBoxes appends to the vector it is given. The sentinel box stays first, and the blank gets
  // no box, so only a and b add one each.
  fonts.GlyphBoxes("a b", "small", boxes);
  ASSERT_EQ(3u, boxes.size());
  EXPECT_FLOAT_EQ(-1, boxes[0].x0);
  // a at 0 to 6, then pos = 0 + 4 + 1 + 2 = 7, blank + 3 (no track) = 10.
  EXPECT_FLOAT_EQ(0, boxes[1].x0);
  EXPECT_FLOAT_EQ(6, boxes[1].x1);
  EXPECT_FLOAT_EQ(0, boxes[1].y0);
  EXPECT_FLOAT_EQ(10, boxes[1].y1);
  EXPECT_FLOAT_EQ(10, boxes[2].x0);
}

TEST(DeviceFontTest, FirstFontRegisteredUnderANameStays) {
  FontMap fonts;
  EXPECT_TRUE(fonts.Register("f", SmallFont(3)));
  EXPECT_FALSE(fonts.Register("f", SmallFont(9)));
  // The second registration is refused, so the first font's space size of 3 stays.
  EXPECT_EQ(3, fonts.FindOrInsert("f").spaceSize);
}

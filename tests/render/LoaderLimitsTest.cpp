// Files that crashed, hung or exhausted the render loaders, and numbers at the extremes:
// each is refused with its report, or held to the range its use allows.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>

#include "RenderTestSupport.h"
#include "TextTestSupport.h"
#include "kernel/XmlNumbers.h"
#include "platform/Files.h"
#include "render/Animation.h"
#include "render/FormattedText.h"
#include "render/ImageFiles.h"
#include "render/PointCloud.h"

namespace {

using namespace render_test;
using namespace text_test;

const char* const kExtremes[] = {"nan", "inf", "-inf", "1e30", "2147483647", "-2147483648"};

std::unique_ptr<TiXmlDocument> Parse(const std::string& xml) {
  auto document = std::make_unique<TiXmlDocument>();
  document->Parse(xml.c_str());
  return document;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Counts the variables a measurement looks up; past a thousand it finds none, so that a
// measurement without a budget ends soon too (and fails the count).
class CountingTextVariables : public StubTextVariables {
 public:
  bool FindTextVariable(const std::string& name, std::string& text) const override {
    return ++lookups <= 1000 && StubTextVariables::FindTextVariable(name, text);
  }
  mutable long lookups = 0;
};

TEST(TextVariableBudget, ANameThatRepeatsItselfMeasuresQuickly) {
  FontMap fonts;
  fonts.Register("small", SmallFont());
  CountingTextVariables variables;
  std::string name;
  for (int i = 0; i < 10; ++i) name += "#PlayerName#";
  variables.values["PlayerName"] = name;  // 10^8 expansions within the nesting limit
  SetTextVariables(&variables);
  const int width = fonts.FontTextWidth("Hello #PlayerName#", "small");
  SetTextVariables(nullptr);
  EXPECT_GT(width, 0);
  // The budget of expanded text (64 KiB, 120 bytes a time) allows some 550 expansions.
  EXPECT_LE(variables.lookups, 600);
}

TEST(FontDescriptionLimits, MetricsBeyondAPictureSideCountAsMalformed) {
  const std::string header =
      "ascent = 12\ndescent = 3\nheight = 16\nxOffset = XOFF\nyOffset = 1\nnumChars = 2\n";
  const std::string glyphs =
      "char = 65; A = 1; B = BB; C = 2; x = 10; y = 20;\n"
      "char = 66; A = 1; B = 5; C = 2; x = 30; y = 20;\n";
  for (const char* value : {"2147483647", "-2147483648", "5000"}) {
    FontDescription description;
    std::string error;
    EXPECT_FALSE(ParseFontDescription(
        Replace(Replace(header, "XOFF", value), "BB", "5") + glyphs, description, error))
        << value;
    ASSERT_TRUE(ParseFontDescription(
        Replace(Replace(header, "XOFF", "2"), "BB", value) + glyphs, description, error))
        << value << ": " << error;
    EXPECT_EQ(0, description.glyphs[0].B) << value;  // left empty
    EXPECT_EQ(4, description.glyphs[0].cellWidth) << value;
    EXPECT_EQ(5, description.glyphs[1].B);
  }
  // Scaled sizes saturate instead of overflowing.
  FontDescription big = SmallDescription();
  ScaleFontDescription(big, 1e30f);
  EXPECT_EQ(2147483647, big.height);
}

std::string LimitsCloudBytes(int32_t radius, int32_t x, int32_t y) {
  std::string out;
  for (int32_t v : {radius, int32_t(1), x, y})
    for (int i = 0; i < 4; ++i) out.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
  return out;
}

TEST(PointCloudLimits, RadiiAndPointsBeyondTheScreenScaleAreRefused) {
  const struct {
    int32_t radius, x, y;
    bool good;
  } cases[] = {
      {4, 10, -20, true},          {10000, -10000, 10000, true}, {2147483647, 0, 0, false},
      {-1, 0, 0, false},           {4, -2147483647 - 1, 0, false}, {4, 0, 10001, false},
  };
  for (const auto& c : cases) {
    ParticlePointCloud cloud;
    EXPECT_EQ(c.good, cloud.Parse(LimitsCloudBytes(c.radius, c.x, c.y))) << c.radius << " " << c.x;
  }
}

class PictureLimits : public RecordingDevice {
 protected:
  void SetUp() override {
    RecordingDevice::SetUp();
    folder = tempFolder.Path() + "/";
  }
  temp_test::TempFolder tempFolder{"render"};
  std::string folder;
};

TEST_F(PictureLimits, APngTextChunkClaimingGigabytesIsRefused) {
  // Signature, a 1 x 1 header, then a text chunk whose length says 2 GiB: 50 bytes.
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += std::string("\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89", 25);
  png += std::string("\x7f\xff\xff\xf0zTXtkey\0\0xx\0\0", 17);
  ASSERT_EQ(50u, png.size());
  WriteBytes(folder + "claim.png", png);
  ImageInfo image;
  EXPECT_FALSE(ReadPngFile(image, folder + "claim.png"));
  EXPECT_FALSE(image.IsLoaded());
}

TEST_F(PictureLimits, AJpegLargerThanThePictureLimitIsRefusedBeforeDecoding) {
  WriteJpeg(folder + "wide.jpg", Flat(16, 16, 1, 2, 3), false);
  std::string bytes;
  ASSERT_TRUE(Files::ReadWholeFile(folder + "wide.jpg", bytes));
  // The frame header (FF C0, length, precision, height, width) says 60000 x 60000.
  const size_t sof = bytes.find("\xff\xc0");
  ASSERT_NE(std::string::npos, sof);
  bytes[sof + 5] = char(0xEA), bytes[sof + 6] = char(0x60);
  bytes[sof + 7] = char(0xEA), bytes[sof + 8] = char(0x60);
  WriteBytes(folder + "wide.jpg", bytes);
  ImageInfo image;
  EXPECT_FALSE(ReadJpegFile(image, folder + "wide.jpg"));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_NE(std::string::npos, Boxes()[0].text.find("too large"));
  ImageInfo sizeOnly;
  EXPECT_FALSE(ReadImageInfo(sizeOnly, folder + "wide.jpg"));
}

TEST_F(PictureLimits, AnimationCountsAreBoundedWhenRead) {
  // Every key of a frame animation is a texture: two billion are refused, not made.
  for (const char* keys : {"2000000000", "1e30", "nan", "-1", "1025"}) {
    auto document = Parse(std::string("<animation path=\"p\" prefix=\"f\" format=\"png\" keys=\"") +
                          keys + "\"/>");
    EXPECT_EQ(nullptr, CreateFrameAnimationFromElement(document->RootElement())) << keys;
  }
  auto extreme = Parse(
      "<animation path=\"p\" prefix=\"f\" format=\"png\" keys=\"3\" start=\"2147483647\" "
      "step=\"2147483647\"/>");
  auto frames = CreateFrameAnimationFromElement(extreme->RootElement());
  ASSERT_NE(nullptr, frames);
  EXPECT_EQ(3u, frames->frames.size());
  EXPECT_EQ("pf02.png", frames->FrameFileName(2));  // start and step fell back to 0 and 1

  // A sprite sheet of two billion frames falls back to no frames and makes nothing.
  ResourceManager resources;
  WriteBytes(folder + "sheet.tga", TgaFile(Flat(64, 32, 1, 2, 3), 32));
  for (const char* value : kExtremes) {
    auto sheet = Parse(std::string("<animation id=\"a\" texture=\"") + folder +
                       "sheet.tga\"><frames width=\"16\" height=\"16\" count=\"" + value +
                       "\"/><playback fps=\"10\"/></animation>");
    EXPECT_EQ(nullptr, CreateSpriteAnimationFromElement(sheet->RootElement(), resources)) << value;
  }
}

TEST(FormattedTextLimits, ExtremeScalesAndHeightsFallBackToOne) {
  LayoutFontsScope scope;
  for (const char* value : kExtremes) {
    auto document = Parse(std::string("<t><string font=\"small\" scale=\"") + value +
                          "\" height=\"" + value + "\">abc</string></t>");
    FormattedText text = FormattedText::CreateFromXml(*document->RootElement());
    ASSERT_EQ(1u, text.paragraphs.size());
    EXPECT_FLOAT_EQ(1.0f, text.paragraphs[0].scale) << value;
    EXPECT_FLOAT_EQ(1.0f, text.paragraphs[0].heightFactor) << value;
    EXPECT_EQ(10, text.height) << value;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>

#include "RenderTestSupport.h"
#include "TextTestSupport.h"
#include "kernel/ErrorReport.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "render/TexturePageWriter.h"

using namespace text_test;

namespace {

// Page bytes of a blank page made with colour 0xFF102030.
const uint8_t kPage[4] = {0x10, 0x20, 0x30, 0xFF};
// Glyph picture colours: "a" opaque, "b" half transparent, the rest of the picture clear.
const uint8_t kOpaque[4] = {200, 100, 50, 255};
const uint8_t kHalf[4] = {10, 20, 30, 128};

// A 16 x 8 glyph picture with a pixel copy: glyph "a" is the opaque 2 x 4 cell at (0, 0),
// glyph "b" the half-transparent cell at (4, 0). Both have A 1, B 2, C 0; track 1, blank 3,
// height 4, no margins.
class PageWriterTest : public render_test::RecordingDevice {
 protected:
  void SetUp() override {
    RecordingDevice::SetUp();
    device.ClearFonts();

    FontDescription description;
    description.height = 4;
    for (int c : {'a', 'b'}) {
      Glyph glyph = MakeGlyph(c, 1, 2, 0, c == 'a' ? 0 : 4, 8);  // y 8: picture row 0
      glyph.cellWidth = 2;
      description.glyphs.push_back(glyph);
    }
    auto texture = std::make_shared<Texture>();
    ImageInfo& image = texture->image;
    image.width = 16;
    image.height = 8;
    image.bytesPerPixel = 4;
    image.pixels = new uint8_t[16 * 8 * 4]();
    image.ownsPixels = true;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 2; ++x) {
        std::copy(kOpaque, kOpaque + 4, image.pixels + (y * 16 + x) * 4);
        std::copy(kHalf, kHalf + 4, image.pixels + (y * 16 + x + 4) * 4);
      }
    DeviceFont font = MakeDeviceFont(description, 16, 8, 3, 1.0f);
    font.glyphTexture = texture;
    device.fontMap.Register("ink", font);
    font.glyphTexture = std::make_shared<Texture>();  // no pixel copy
    device.fontMap.Register("screen only", font);
  }
  void TearDown() override {
    device.ClearFonts();
    RecordingDevice::TearDown();
  }

  static std::string Pixel(const TexturePageWriter& page, int x, int y) {
    const uint8_t* p = &page.Pixels()[size_t(y * page.Width() + x) * 4];
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
           "," + std::to_string(p[3]);
  }
  static std::string Bytes(const uint8_t* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
           "," + std::to_string(p[3]);
  }
  // The columns of row y that differ from the blank page, as a string of '#' and '.'.
  static std::string Row(const TexturePageWriter& page, int y) {
    std::string row;
    for (int x = 0; x < page.Width(); ++x)
      row += Pixel(page, x, y) == Bytes(kPage) ? '.' : '#';
    return row;
  }

};

}  // namespace

TEST_F(PageWriterTest, BlankPageTakesTheColourBytes) {
  TexturePageWriter page(8, 8, 0xFF102030);
  EXPECT_EQ(Bytes(kPage), Pixel(page, 7, 7));
}

TEST_F(PageWriterTest, BlendTable) {
  const struct {
    int srcX;
    std::string expected;
  } cases[] = {
      {0, "200,100,50,255"},  // alpha 255 replaces the colour, keeps the page's alpha
      {2, Bytes(kPage)},      // alpha 0 leaves the page alone
      // alpha 128: g x 128 / 255 + p x 127 / 255, each quotient truncated
      {4, std::to_string(10 * 128 / 255 + 0x10 * 127 / 255) + "," +
              std::to_string(20 * 128 / 255 + 0x20 * 127 / 255) + "," +
              std::to_string(30 * 128 / 255 + 0x30 * 127 / 255) + ",255"},
  };
  for (const auto& c : cases) {
    TexturePageWriter page(8, 8, 0xFF102030);
    page.SetFont("ink");
    page.BlitGlyph(c.srcX, 0, 1, 1, 3, 3);
    EXPECT_EQ(c.expected, Pixel(page, 3, 3)) << c.srcX;
  }
}

TEST_F(PageWriterTest, ClippingTable) {
  const struct {
    int srcX, srcY, w, h, dstX, dstY;
    std::string row0;
  } cases[] = {
      {0, 0, 2, 1, -1, 0, "#......."},   // left column lost
      {0, 0, 2, 1, 7, 0, ".......#"},    // cut at the right edge
      {-1, 0, 2, 1, 3, 0, "....#..."},   // only the column inside the picture
      {-2, 0, 2, 1, 3, 0, "........"},   // wholly left of the picture
      {16, 0, 2, 1, 3, 0, "........"},   // wholly right of it
      {0, -1, 2, 2, 0, -1, "##......"},  // one row above the page, one inside
      {0, 0, 2, 1, 8, 0, "........"},    // wholly right of the page
      {0, 0, 2, 1, 2, 9, "........"},    // above the page
  };
  for (const auto& c : cases) {
    TexturePageWriter page(8, 2, 0xFF102030);
    page.SetFont("ink");
    page.BlitGlyph(c.srcX, c.srcY, c.w, c.h, c.dstX, c.dstY);
    EXPECT_EQ(c.row0, Row(page, 0)) << c.srcX << " " << c.dstX << " " << c.dstY;
  }
}

TEST_F(PageWriterTest, DrawStringPlacesGlyphsLikeTheDevice) {
  const struct {
    const char* text;
    int x, align;
    bool centre;
    int y;
    std::string row;
  } cases[] = {
      // "a" sits at x + A = x + 1 and advances B + C + track = 3, so "aa" measures 8.
      {"aa", 0, 0, false, 2, ".##..##........."},
      {"a a", 0, 0, false, 2, ".##......##....."},  // the blank adds 3 + 1
      {"aa", 8, 1, false, 2, ".##..##........."},   // right edge at x
      {"aa", 8, 2, false, 2, ".....##..##....."},   // centred on x
      {"aa", 0, 0, true, 4, ".##..##........."},    // half the height lower
      {"a\x01" "a", 0, 0, false, 2, ".##..##........."},  // no glyph: no advance
  };
  for (const auto& c : cases) {
    TexturePageWriter page(16, 8, 0xFF102030);
    page.SetFont("ink");
    page.DrawString(c.x, c.y, c.text, c.align, c.centre);
    EXPECT_EQ(c.row, Row(page, 2)) << c.text << " " << c.align;
    EXPECT_EQ(c.row, Row(page, 5)) << c.text << " " << c.align;
    EXPECT_EQ(std::string(16, '.'), Row(page, 6)) << c.text << " " << c.align;
  }
}

TEST_F(PageWriterTest, FontWithoutPixelsIsReportedAndDrawsNothing) {
  TexturePageWriter page(16, 8, 0xFF102030);
  page.DrawString(0, 0, "aa", 0, false);  // no font yet
  page.SetFont("screen only");
  page.DrawString(0, 0, "aa", 0, false);
  page.SetFont("unknown");
  page.DrawString(0, 0, "aa", 0, false);
  EXPECT_EQ(std::string(16, '.'), Row(page, 0));
  EXPECT_EQ(2u, Platform::DefaultRecordedMessageBoxes().boxes.size());
}

TEST_F(PageWriterTest, DrawSpansPlacesEachLetterOnItsOwn) {
  TexturePageWriter page(16, 8, 0xFF102030);
  const std::vector<FontSpan> spans = {FontSpan{0, 0, 'a', "ink"}, FontSpan{8, 0, 'a' + 0x100, "ink"},
           FontSpan{4, 0, ' ', "ink"}, FontSpan{12, 0, 'a', "screen only"}};
  page.DrawSpans(1, 1, spans);
  EXPECT_EQ("..##......##....", Row(page, 1));
  EXPECT_EQ("screen only", page.FontName());
}

TEST_F(PageWriterTest, DrawTextSkipsInvisibleRunsButAdvances) {
  FormattedText text;
  text.paragraphs.emplace_back("a {span color=\"0 0 0 0\"}a{/spn} a", "ink", 1.0f, 1.0f,
                               Color(), false);
  text.Layout(true);
  ASSERT_EQ(1u, text.rows.size());
  ASSERT_EQ(20, text.rows[0].width);  // three letters and two blanks, 4 each
  TexturePageWriter page(32, 8, 0xFF102030);
  page.DrawText(16, 6, text);
  // The row starts at 16 - 10; "a " advances 8, the hidden run too.
  EXPECT_EQ(std::string(7, '.') + "##" + std::string(14, '.') + "##" + std::string(7, '.'),
            Row(page, 2));
}

TEST_F(PageWriterTest, CommitPadsAndUploads) {
  TexturePageWriter page(5, 3, 0xFF102030);
  std::unique_ptr<Texture2D> texture = page.Commit();
  ASSERT_TRUE(texture);
  EXPECT_EQ(8, texture->paddedWidth);
  EXPECT_EQ(4, texture->paddedHeight);
  EXPECT_EQ(5, texture->imageWidth);
  EXPECT_TRUE(texture->IsUploaded());
  ASSERT_EQ(1u, recorder->uploads.size());
  const auto& upload = recorder->uploads[0];
  EXPECT_EQ(8, upload.width);
  EXPECT_EQ(4, upload.height);
  EXPECT_EQ(Bytes(kPage), Bytes(&upload.pixels[(2 * 8 + 4) * 4]));
  const uint8_t clear[4] = {0, 0, 0, 0};
  EXPECT_EQ(Bytes(clear), Bytes(&upload.pixels[(2 * 8 + 5) * 4]));
  EXPECT_EQ(Bytes(clear), Bytes(&upload.pixels[(3 * 8) * 4]));
  texture->Release();
}

TEST_F(PageWriterTest, PagePixelsSurviveLaterPictureLoads) {
  const std::string before = Files::CurrentFolder();
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  TexturePageWriter page("font\\text.png");
  ASSERT_GT(page.Width(), 0);
  const std::vector<uint8_t> loaded = page.Pixels();
  Texture2D other("font\\Windsor72.png", false, 1);  // overwrites the image scratch buffer
  Files::SetCurrentFolder(before);
  EXPECT_TRUE(loaded == page.Pixels());
  EXPECT_EQ(page.Width() * page.Height() * 4, static_cast<int>(page.Pixels().size()));
}

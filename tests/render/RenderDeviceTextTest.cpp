/*
 * Tests the render device's text path over a recording back end: binding fonts, building glyph
 * quads, aligning and scaling strings, measuring widths that include variable spans, drawing
 * formatted text and wrapping lines. The fixture clears the font map and registers the small font
 * before each test. After each test it clears fonts, colour and text variables again, so no test
 * sees another's fonts. Drawn() flushes the device and then drains the recorder, so each call
 * returns only the vertices emitted since the previous call. The two fixture-less tests load
 * bitmap fonts from a description: one that is missing and one from the game folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "RenderTestSupport.h"
#include "TextTestSupport.h"
#include "kernel/ErrorReport.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

using namespace text_test;

namespace {

// The device over a recording back end, with the "small" font of TextTestSupport.h
// registered on an uploaded 64 x 32 glyph texture.
class DeviceTextTest : public render_test::RecordingDevice {
 protected:
  void SetUp() override {
    RecordingDevice::SetUp();
    // Cleared first so fonts registered by an earlier test, such as "raw", do not stay in the
    // shared device's map.
    device.ClearFonts();
    glyphs = RegisterSmallFont(device, "small");
  }
  void TearDown() override {
    device.ClearFonts();
    device.SetWhite();
    // WidthsMeasureVariableSpans points the text variables at a local object, so the pointer is
    // dropped before that object is gone.
    SetTextVariables(nullptr);
    RecordingDevice::TearDown();
  }

  // Every vertex drawn since the last call, in screen space.
  std::vector<DrawVertex> Drawn() {
    // Flushed first so quads still buffered in the device reach the recorder before they are
    // copied.
    device.Flush();
    std::vector<DrawVertex> all;
    for (const auto& draw : recorder->draws)
      all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
    // Clearing the records makes the next call return only newer draws.
    recorder->ClearRecords();
    return all;
  }

  static float MinX(const std::vector<DrawVertex>& v) {
    // On an empty vector the sentinel itself is returned.
    float m = 1e9f;
    for (const DrawVertex& d : v) m = std::min(m, d.x);
    return m;
  }
  static float MaxX(const std::vector<DrawVertex>& v) {
    float m = -1e9f;
    for (const DrawVertex& d : v) m = std::max(m, d.x);
    return m;
  }
  static float MinY(const std::vector<DrawVertex>& v) {
    float m = 1e9f;
    for (const DrawVertex& d : v) m = std::min(m, d.y);
    return m;
  }

  std::shared_ptr<Texture> glyphs;
};

}  // namespace

TEST_F(DeviceTextTest, FillStringBufferBuildsOneQuadPerDrawnGlyph) {
  device.BindFont("small");
  EXPECT_EQ(glyphs->deviceTexture, recorder->boundTexture);
  device.SetColorWord(0x80112233);
  device.FillStringBuffer("ab c");
  // Four characters but three quads, because the blank draws nothing; the width is 7 + 7 + 5 + 7 =
  // 26.
  ASSERT_EQ(3, device.glyphCount);
  EXPECT_EQ(26, device.textWidth);
  const DeviceFont& font = *device.boundFont;
  // Glyph "c" after the blank: x 19 .. 25, 0 .. 10 high, lower-left, lower-right, upper-left,
  // upper-right.
  const DrawVertex* c = &device.textVertices[8];
  // The third quad starts at vertex 8 (four per glyph); its left edge 19 is the advance of "a",
  // "b" and the blank (7 + 7 + 5), and it is one narrower than its 7 advance.
  const float xs[4] = {19, 25, 19, 25}, ys[4] = {0, 0, 10, 10};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(xs[i], c[i].x);
    EXPECT_FLOAT_EQ(ys[i], c[i].y);
    EXPECT_EQ(0x80112233u, c[i].colour);
  }
  // The texture coordinates come from the font's tables indexed by character: lower-left takes
  // uLeft and vBottom, upper-right takes uRight and vTop.
  EXPECT_FLOAT_EQ(font.uLeft['c'], c[0].u);
  EXPECT_FLOAT_EQ(font.uRight['c'], c[3].u);
  EXPECT_FLOAT_EQ(font.vBottom['c'], c[0].v);
  EXPECT_FLOAT_EQ(font.vTop['c'], c[3].v);
}

TEST_F(DeviceTextTest, DrawStringAlignsAndScales) {
  // "ab" fills 0 .. 13 and is 14 wide; the line is 10 high.
  const struct {
    int align;
    float scale;
    bool centre;
    float left, right, bottom;
  } cases[] = {
      {0, 1.0f, false, 100, 113, 50},
      {1, 1.0f, false, 86, 99, 50},
      {2, 1.0f, false, 93, 106, 50},
      {2, 2.0f, false, 86, 112, 50},  // the doubled line is centred on x
      {1, 2.0f, false, 72, 98, 50},
      {7, 2.0f, true, 100, 126, 45},  // an unknown align leaves the left edge at x
  };
  device.BindFont("small");
  for (const auto& c : cases) {
    // Empties the recorder of anything left from the previous case.
    Drawn();
    device.DrawString(100, 50, "ab", c.scale, c.align, c.centre);
    const std::vector<DrawVertex> v = Drawn();
    // Two glyphs of four vertices each.
    ASSERT_EQ(8u, v.size()) << c.align << " " << c.scale;
    EXPECT_FLOAT_EQ(c.left, MinX(v)) << c.align << " " << c.scale;
    EXPECT_FLOAT_EQ(c.right, MaxX(v)) << c.align << " " << c.scale;
    EXPECT_FLOAT_EQ(c.bottom, MinY(v)) << c.align << " " << c.scale;
  }
  // Scaling must leave the world matrix stack as deep as it found it.
  EXPECT_EQ(0u, device.StackDepth(RenderDevice::kWorld));
}

TEST_F(DeviceTextTest, TransparentColourDrawsNothing) {
  device.BindFont("small");
  // The top byte is alpha, as the formatted-text colours below show, and a zero alpha skips
  // drawing.
  device.SetColorWord(0x00FFFFFF);
  device.DrawString(0, 0, "abc", 1.0f, 0, false);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(DeviceTextTest, LongLinesAreDrawnWholeAndOnlyLogged) {
  device.BindFont("small");
  const std::string line(150, 'a');
  device.DrawString(0, 0, line, 1.0f, 0, false);
  // All 150 glyphs are drawn and the width is 150 x 7 = 1050; no message box is shown.
  EXPECT_EQ(150u * 4, Drawn().size());
  EXPECT_EQ(150 * 7, device.textWidth);
  EXPECT_TRUE(Platform::DefaultRecordedMessageBoxes().boxes.empty());
}

TEST_F(DeviceTextTest, UnknownFontIsReportedAndMeasuresNothing) {
  device.BindFont("nowhere");
  auto& boxes = Platform::DefaultRecordedMessageBoxes().boxes;
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(W("Ошибка BindFont"), boxes[0].caption);
  EXPECT_EQ(W("Не загружен шрифт nowhere"), boxes[0].text);
  // An unknown font leaves nothing bound, so measuring gives 0 and drawing emits no vertices.
  EXPECT_EQ(0, device.GetTextWidth("abc"));
  device.DrawString(0, 0, "abc", 1.0f, 0, false);
  EXPECT_TRUE(Drawn().empty());

  // BindFontAlpha reports under its own caption.
  device.BindFontAlpha("nowhere either");
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(W("Ошибка BindFontAlpha"), boxes[1].caption);
}

TEST_F(DeviceTextTest, GlyphTextureIsUploadedOnDemandAndAFailureReportedOnce) {
  // A glyph texture released (or never uploaded) comes back from its kept pixel copy.
  std::vector<uint8_t> pixels(64 * 32 * 4, 0x7F);
  // The texture is pointed at a local buffer it does not own; it is reset to null at the end so it
  // holds no pointer into the vector.
  glyphs->image.pixels = pixels.data();
  glyphs->image.ownsPixels = false;
  glyphs->Release();
  device.BindFontAlpha("small");
  EXPECT_TRUE(glyphs->IsUploaded());
  EXPECT_EQ(glyphs->deviceTexture, recorder->boundTexture);
  glyphs->image.pixels = nullptr;

  // One that has nothing to upload from is reported once, and the font still measures.
  DeviceFont font = SmallFont();
  // A bare Texture has neither pixels nor anything to upload from.
  font.glyphTexture = std::make_shared<Texture>();
  device.fontMap.Register("raw", font);
  // Three binds, as over three frames, still produce only one box.
  for (int frame = 0; frame < 3; ++frame) device.BindFont("raw");
  auto& boxes = Platform::DefaultRecordedMessageBoxes().boxes;
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(W("Ошибка BindFont"), boxes[0].caption);
  EXPECT_EQ(W("Не вызван Upload шрифта raw"), boxes[0].text);
  // Widths come from the font's tables, so measuring works without an uploaded picture.
  EXPECT_EQ(14, device.GetTextWidth("ab"));
}

TEST_F(DeviceTextTest, WidthsMeasureVariableSpans) {
  StubTextVariables variables;
  variables.values["Card"] = "xyz";
  SetTextVariables(&variables);
  device.BindFont("small");
  // "#Card#" is replaced by "xyz" (3 x 7 = 21), and "A" and "B" add 7 each.
  EXPECT_EQ(7 + 21 + 7, device.GetTextWidth("A#Card#B"));
  EXPECT_EQ(7 + 21 + 7, device.GetFontTextWidth("A#Card#B", "small"));
  EXPECT_EQ(5, device.GetSpaceWidth("small"));
}

TEST_F(DeviceTextTest, DrawFormattedTextCentresRowsAndColoursRuns) {
  FormattedText text;
  text.paragraphs.emplace_back("ab {text color=\"255 0 0 128\"}cd{/txt}", "small", 1.0f, 1.0f,
                               Color(0, 0, 255, 255), false);
  text.paragraphs.emplace_back("ab", "small", 1.0f, 2.0f, Color(), false);
  text.Layout(true);
  ASSERT_EQ(2u, text.rows.size());
  ASSERT_EQ(14 + 5 + 14, text.rows[0].width);

  device.SetColorWord(0xFF00FF00);
  device.DrawFormattedText(Point(200, 300), text);
  const std::vector<DrawVertex> v = Drawn();
  // The glyphs a, b, c, d, a, b give six quads; the blank emits none.
  ASSERT_EQ(6u * 4, v.size());
  // Row 1: x from 200 - 33 / 2 = 184, top at 300 - 10; the first run "ab " advances 19.
  EXPECT_FLOAT_EQ(184, v[0].x);
  EXPECT_FLOAT_EQ(290, v[0].y);
  // The paragraph colour Color(0, 0, 255, 255) becomes the ARGB word 0xFF0000FF, ignoring the
  // green set just before.
  EXPECT_EQ(0xFF0000FFu, v[0].colour);
  EXPECT_FLOAT_EQ(184 + 19, v[8].x);
  // The tagged run's "255 0 0 128" gives alpha 0x80 and red 0xFF.
  EXPECT_EQ(0x80FF0000u, v[8].colour);
  // Row 2, scale 2: 20 lower, centred with its unscaled width 14.
  EXPECT_FLOAT_EQ(193, v[16].x);
  EXPECT_FLOAT_EQ(270, v[16].y);
  EXPECT_FLOAT_EQ(193 + 14, v[20].x);
  // The device colour ends white, not the green set before the call.
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
}

TEST_F(DeviceTextTest, WrapTextSplitsAtBlanks) {
  std::vector<std::string> lines;
  // At 30, "ab ab" (14 + 5 + 14 = 33) does not fit, so each "ab" stands alone; "abcdefgh" is wider
  // than 30 but has no blank, so it stays whole.
  device.WrapText("ab ab ab abcdefgh", "small", 30, lines);
  EXPECT_EQ((std::vector<std::string>{"ab", "ab", "ab", "abcdefgh"}), lines);
  lines.clear();
  // At 34 the 33-wide "ab ab" fits, and adding " ab" would not.
  device.WrapText("ab ab ab", "small", 34, lines);
  EXPECT_EQ((std::vector<std::string>{"ab ab", "ab"}), lines);
}

TEST(BitmapFontTest, MissingDescriptionIsReportedAndRegistersNothing) {
  // Without a fixture, the boxes and shown reports are reset here so the count below starts at
  // zero.
  Platform::DefaultRecordedMessageBoxes().boxes.clear();
  ResetShownErrorReports();
  BitmapFont font("no such font", false, 1.0f);
  EXPECT_FALSE(font.IsLoaded());
  ASSERT_EQ(1u, Platform::DefaultRecordedMessageBoxes().boxes.size());
  GetRenderDevice().RegisterFont(font);
  // Registering a font that did not load adds no entry.
  EXPECT_FALSE(GetRenderDevice().fontMap.Contains("no such font"));
}

TEST(BitmapFontTest, LoadsAGeneratedFont) {
  const std::string before = Files::CurrentFolder();
  // The font description is found relative to the game folder; the old folder is restored once
  // loading and upload are done.
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  RenderDevice& device = GetRenderDevice();
  device.SetBackend(std::make_unique<RecordingRenderBackend>());
  ASSERT_TRUE(device.CreateDevice(nullptr, true));
  device.ClearFonts();

  BitmapFont font("Interface18", true, 1.0f);
  ASSERT_TRUE(font.IsLoaded());
  ASSERT_TRUE(font.glyphTexture);
  // The picture is decoded when first drawn or printed; texturePrint keeps a copy then.
  EXPECT_FALSE(font.glyphTexture->IsUploaded());
  EXPECT_EQ(nullptr, font.glyphTexture->image.pixels);
  EXPECT_TRUE(font.glyphTexture->LoadPixelCopy());
  EXPECT_NE(nullptr, font.glyphTexture->image.pixels);
  EXPECT_TRUE(font.glyphTexture->UploadOnDemand());
  Files::SetCurrentFolder(before);
  EXPECT_GT(font.pictureWidth, 0);
  // A negative space size is replaced on registration by a quarter of the height, as checked
  // below.
  font.spaceSize = -100;
  device.RegisterFont(font);
  ASSERT_TRUE(device.fontMap.Contains("Interface18"));
  const DeviceFont& registered = device.fontMap.FindOrInsert("Interface18");
  EXPECT_TRUE(registered.Has('A'));
  EXPECT_TRUE(registered.Has(0xC0));  // Cyrillic capital A
  EXPECT_TRUE(registered.Has(0xFF));
  EXPECT_EQ(registered.height / 4, registered.spaceSize);
  EXPECT_GT(device.GetFontTextWidth(W("Привет"), "Interface18"), 30);
  device.ClearFonts();
  // Detaches the back end this test attached, leaving the shared device as the fixtures expect.
  device.SetBackend(nullptr);
}

TEST_F(DeviceTextTest, FontHeightIsTheBoundFontsAndZeroWithoutOne) {
  EXPECT_EQ(0, device.GetFontHeight());
  device.BindFont("small");
  EXPECT_EQ(10, device.GetFontHeight());
  device.BindFont("nowhere");  // reported; an unknown font measures nothing
  // An unknown font unbinds the previous one, so the height falls back to 0.
  EXPECT_EQ(0, device.GetFontHeight());
}

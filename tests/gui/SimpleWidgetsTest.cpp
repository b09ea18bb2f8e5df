// The edit box, the text, the solid rectangle and the panel.
#include <png.h>

#include <algorithm>

#include "GuiTestSupport.h"
#include "render/RenderTestSupport.h"
#include "render/TextTestSupport.h"
#include "render/Texture.h"

namespace gui_test {
namespace {

// The GUI over a recording device with the "small" font of the text tests.
class SimpleWidgetsTest : public GuiFixture {
 protected:
  // Each test gets a recording device and the "small" font of the text tests, extended with a '|'
  // glyph of cell width 3 that the edit box draws as its cursor.
  void SetUp() override {
    GuiFixture::SetUp();
    auto backend = std::make_unique<RecordingRenderBackend>();
    recorder = backend.get();
    device.SetBackend(std::move(backend));
    ASSERT_TRUE(device.CreateDevice(nullptr, true));
    device.ClearFonts();
    device.SetWhite();
    glyphs = std::make_shared<Texture>();
    glyphs->image.width = 64;
    glyphs->image.height = 32;
    glyphs->image.bytesPerPixel = 4;
    // Every byte 0xFF, so every glyph samples opaque white.
    std::vector<uint8_t> pixels(64 * 32 * 4, 0xFF);
    device.UploadTextureFrom(*glyphs, pixels.data());
    // The small font with a cursor glyph.
    FontDescription description = text_test::SmallDescription();
    Glyph bar = text_test::MakeGlyph('|', 1, 1, 1);
    bar.cellWidth = 3;
    description.glyphs.push_back(bar);
    DeviceFont font = MakeDeviceFont(description, 64, 32, 3, 2.0f);
    font.glyphTexture = glyphs;
    device.fontMap.Register("small", font);
  }
  void TearDown() override {
    // The Panel test installs a finder that captures locals, so it is cleared before the next
    // test.
    SetGuiTextureFinder(nullptr);
    device.ClearFonts();
    device.SetBackend(nullptr);
    GuiFixture::TearDown();
  }
  // Collects every vertex drawn since the last call and clears the records; each glyph or
  // rectangle gives four vertices.
  std::vector<DrawVertex> Drawn() {
    device.Flush();
    std::vector<DrawVertex> all;
    for (const auto& draw : recorder->draws)
      all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
    recorder->ClearRecords();
    return all;
  }
  template <class W>
  std::unique_ptr<W> Make(const std::string& xml) {
    // The one document is reused, so it is cleared before each parse.
    document.Clear();
    document.Parse(xml.c_str());
    std::unique_ptr<Widget> widget = WidgetFactory::Create(*document.RootElement());
    // Yields null when the factory built a widget of another type, which the tests check with
    // ASSERT_NE.
    return std::unique_ptr<W>(dynamic_cast<W*>(widget.release()));
  }
  static void Type(Widget& w, std::initializer_list<int> codes) {
    // Each code is sent as a KeyPress message carrying its decimal text.
    for (int code : codes) w.AcceptMessage(Message("KeyPress", IntToString(code)));
  }

  TiXmlDocument document;
  RenderDevice& device = GetRenderDevice();
  RecordingRenderBackend* recorder = nullptr;
  std::shared_ptr<Texture> glyphs;
};

TEST_F(SimpleWidgetsTest, EditBoxTypesWithinItsLimitAndPostsOkOnEnter) {
  auto edit = Make<EditBox>(R"(<EditBox name="e" limit="3"><position x="10" y="100"/></EditBox>)");
  ASSERT_NE(nullptr, edit);
  EXPECT_TRUE(edit->freeze);
  // The XML y of 100 becomes 500 in widget coordinates, as the panel's 100 does too.
  EXPECT_EQ(Point(10, 500), Point(edit->x, edit->y));
  Type(*edit, {'a', 'b', 'c', 'd'});
  EXPECT_EQ("abc", edit->value);
  // Code 8 deletes the last character: "abc" becomes "ab".
  Type(*edit, {8});
  EXPECT_EQ("ab", edit->value);
  // None of these codes, tab included, enters the value.
  Type(*edit, {224, 45, -65, 189, '\t'});
  EXPECT_EQ("ab", edit->value);
  Type(*edit, {'Z', '7'});  // one more fits, the next does not
  EXPECT_EQ("abZ", edit->value);
  // Enter keeps the value and posts one immediate Ok message with "press".
  Type(*edit, {13});
  EXPECT_EQ("abZ", edit->value);
  ASSERT_EQ(1u, Core::GetMessageManager().Immediate().size());
  EXPECT_TRUE(Core::GetMessageManager().Immediate().front().is("Ok", "press"));

  // A "Text" query is answered with a message named after the box and holding its value; any other
  // query gets an empty name.
  const Message answer = edit->QueryState(Message("Text"));
  EXPECT_TRUE(answer.is("e", "abZ"));
  EXPECT_EQ("", edit->QueryState(Message("Other")).getName());
  edit->AcceptMessage(Message("Clear"));
  EXPECT_EQ("", edit->value);
  Type(*edit, {8, ' ', '0'});  // backspace on empty is harmless
  EXPECT_EQ(" 0", edit->value);
}

TEST_F(SimpleWidgetsTest, EditBoxCursorBlinksFromInvisibleAfterAKey) {
  auto edit = Make<EditBox>(R"(<EditBox name="e"><font name="small"/></EditBox>)");
  edit->Update(1.0f);
  Type(*edit, {'a'});
  // A key resets the blink time to 0 even after a full second of updates.
  EXPECT_FLOAT_EQ(0.0f, edit->blinkTime);
  Drawn();
  edit->Draw();
  // Only the value's glyph: the cursor is fully transparent right after the key.
  EXPECT_EQ(4u, Drawn().size());
  edit->Update(0.3f);
  edit->Draw();
  // After 0.3 seconds the cursor is visible, so a second quad appears: 8 vertices.
  EXPECT_EQ(8u, Drawn().size());
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
}

TEST_F(SimpleWidgetsTest, TextAlignsAndSwitchesBetweenPlainAndFormatted) {
  WriteFile(folder + "/t.xml", R"(<TextResources><string id="Plain">ab</string>
      <text id="Rich"><string font="small">abc</string></text></TextResources>)");
  Core::GetGUIManager().LoadText(folder + "/t.xml");

  auto right = Make<Text>(R"(<Text name="t"><position x="700" y="100"/><text>ab</text>
      <font name="small"/><align>Right</align></Text>)");
  // A text never takes a mouse press.
  EXPECT_FALSE(right->MouseDown(Point(700, 500)));
  Drawn();
  right->Draw();
  std::vector<DrawVertex> v = Drawn();
  ASSERT_EQ(8u, v.size());
  float maxX = -1e9f;
  for (const DrawVertex& d : v) maxX = std::max(maxX, d.x);
  // Right alignment puts the glyphs' right edge at the x of 700, at most 2 pixels short of it.
  EXPECT_LE(maxX, 700.0f);
  EXPECT_GE(maxX, 698.0f);

  // A leading "@" picks the formatted text resource; the plain "#" form picks a string.
  auto rich = Make<Text>(R"(<Text name="r"><text>@Rich</text><font name="small"/></Text>)");
  EXPECT_TRUE(rich->formatted);
  rich->color = Color(10, 20, 30, 255);
  rich->Draw();
  v = Drawn();
  ASSERT_EQ(12u, v.size());  // three glyphs of the formatted text
  // The widget's colour overrides the colour of the formatted glyphs.
  EXPECT_EQ(Color(10, 20, 30, 255).Argb(), v[0].colour);

  rich->AcceptMessage(Message("SetString", "#Plain"));
  EXPECT_FALSE(rich->formatted);
  EXPECT_EQ("ab", rich->text);
  rich->AcceptMessage(Message("SetText", "Rich"));
  EXPECT_TRUE(rich->formatted);
  // An unknown id drops the formatted text and leaves no formatted pointer.
  rich->AcceptMessage(Message("SetText", "Missing"));
  EXPECT_FALSE(rich->formatted);
  EXPECT_EQ(nullptr, rich->formattedText);

  auto fromId = Make<Text>(R"(<Text name="i"><text>#Plain</text><align>Odd</align></Text>)");
  EXPECT_EQ("ab", fromId->text);
  // An unknown align value gives 0, and with no font element the font is "ButtonActive".
  EXPECT_EQ(0, fromId->align);
  EXPECT_EQ("ButtonActive", fromId->font);
}

TEST_F(SimpleWidgetsTest, SolidRectDarkensItsRectangleAndLetsClicksThrough) {
  auto veil = Make<SolidRect>(R"(<SolidRect name="v"><color r="0" g="0" b="0" a="128"/>
      <rectangle x="0" y="0" width="800" height="600"/></SolidRect>)");
  // The hit rectangle comes straight from the rectangle element.
  EXPECT_EQ(IntRect(0, 0, 800, 600), veil->hitRect);
  // The veil covers the screen yet never takes a press, so clicks pass to what lies below.
  EXPECT_FALSE(veil->MouseDown(Point(400, 300)));
  EXPECT_FALSE(veil->pressed);
  veil->Draw();
  std::vector<DrawVertex> v = Drawn();
  ASSERT_EQ(4u, v.size());
  // One black quad with alpha 128 gives the ARGB word 0x80000000.
  EXPECT_EQ(0x80000000u, v[0].colour);
  float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const DrawVertex& d : v) {
    minX = std::min(minX, d.x), maxX = std::max(maxX, d.x), maxY = std::max(maxY, d.y);
  }
  EXPECT_EQ(0.0f, minX);
  EXPECT_EQ(800.0f, maxX);
  EXPECT_EQ(600.0f, maxY);
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
}

// A 16 x 8 picture: the left half opaque, the right half transparent.
std::string WriteHalfPicture(const std::string& folder) {
  render_test::Picture p;
  p.width = 16, p.height = 8;
  p.bgra.assign(16 * 8 * 4, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) p.At(x, y)[3] = 255, p.At(x, y)[2] = 200;
  const std::string path = folder + "/half.png";
  render_test::WritePng(path, p, PNG_COLOR_TYPE_RGBA);
  return path;
}

TEST_F(SimpleWidgetsTest, PanelIsGrabbedOnlyOnOpaquePixelsAndStaysOnScreen) {
  const std::string path = WriteHalfPicture(folder);
  std::unique_ptr<Texture2D> resource;
  // Answers only for "Half", the id the panel's "#Half" name asks for, and keeps the texture alive
  // in the test.
  SetGuiTextureFinder([&](const std::string& id, bool) -> Texture2D* {
    if (id != "Half") return nullptr;
    resource = std::make_unique<Texture2D>(path, true, 1);
    return resource.get();
  });
  auto panel = Make<Panel>(R"(<Panel name="p"><position x="100" y="100"/>
      <texture name="#Half"/></Panel>)");
  ASSERT_NE(nullptr, panel->texture);
  // The hit rectangle takes the picture's 16 x 8 size at the flipped position (100,500).
  EXPECT_EQ(IntRect(100, 500, 16, 8), panel->hitRect);
  EXPECT_FALSE(panel->hoverCursor);
  // 12 pixels into the panel falls in the transparent right half, so the press is refused; 3
  // pixels in is opaque and grabs.
  EXPECT_FALSE(panel->MouseDown(Point(112, 504)));  // transparent half
  EXPECT_TRUE(panel->MouseDown(Point(103, 504)));
  panel->MouseMove(Point(2000, 2000));
  // The drag stops where the panel still fits: 800-16 = 784 and 600-8 = 592.
  EXPECT_EQ(Point(784, 592), Point(panel->x, panel->y));
  panel->MouseUp(Point(2000, 2000));

  auto frozen = Make<Panel>(R"(<Panel name="f" freeze="true"><texture name="#Half"/></Panel>)");
  EXPECT_TRUE(frozen->MouseDown(Point(3, 3)));
  frozen->MouseMove(Point(300, 300));
  // A frozen panel takes the press but does not move.
  EXPECT_EQ(Point(0, 0), Point(frozen->x, frozen->y));
}

TEST_F(SimpleWidgetsTest, PanelInputMaskDecidesTheHits) {
  // Mask: only the leftmost 4 columns above the threshold.
  render_test::Picture mask;
  mask.width = 16, mask.height = 8;
  mask.bgra.assign(16 * 8 * 4, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) mask.At(x, y)[0] = x < 4 ? 255 : 100;
  render_test::WritePng(folder + "/mask.png", mask, PNG_COLOR_TYPE_GRAY);
  const std::string picture = WriteHalfPicture(folder);
  auto panel = Make<Panel>("<Panel name=\"p\"><input_mask><texture name=\"" + folder +
                           "/mask.png\"/></input_mask><texture name=\"" + picture +
                           "\"/></Panel>");
  ASSERT_NE(nullptr, panel->hitImage);
  EXPECT_TRUE(panel->MouseDown(Point(2, 2)));
  panel->MouseUp(Point(2, 2));
  // At x 6 the picture is opaque, but the mask's 100 there does not count as a hit.
  EXPECT_FALSE(panel->MouseDown(Point(6, 2)));  // opaque picture, but masked out

  // An empty input_mask and no texture leave both images unset, and drawing produces no vertices.
  auto noMask = Make<Panel>(R"(<Panel name="n"><input_mask/></Panel>)");
  EXPECT_EQ(nullptr, noMask->hitImage);
  EXPECT_EQ(nullptr, noMask->texture);
  noMask->Draw();
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(SimpleWidgetsTest, AttachedEffectsDrawInsideTheWidgetsTransform) {
  Widget w("w", IntRect(120, 80, 10, 10));
  // An unknown effect name is reported, yet an effect is still returned and attached.
  ParticleEffect* effect = w.AddEffect("NoSuchEffectHere");  // reported, stays attached
  EXPECT_NE(nullptr, effect);
  EXPECT_EQ(1, w.effects.Count());
  device.SetColorWord(0x80FF0000);
  // DrawTree must leave the matrix stack empty and restore white, whatever colour was set before
  // it.
  w.DrawTree();
  EXPECT_EQ(0u, device.StackDepth(RenderDevice::kWorld));
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
  // Ends the attached effect before the widget goes out of scope.
  w.effects.FinishAll();
}

}  // namespace
}  // namespace gui_test

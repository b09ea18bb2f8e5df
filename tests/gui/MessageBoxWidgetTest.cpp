// The message box: its text from "Messages.xml", its two buttons and its tiled frame.
#include <unistd.h>

#include "ControlTestSupport.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/MessageBoxWidget.h"

namespace gui_test {
namespace {

// Tests write Messages.xml and buttons.xml into the fixture folder, then switch the working
// directory there. The widget reads those files by their bare names.
class MessageBoxWidgetTest : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    previousFolder = cwd;
    ASSERT_EQ(0, chdir(folder.c_str()));
    tiles = AddTexture("message_tile_texture", 128, 128);
  }
  void TearDown() override {
    // Returns to the earlier directory, so later tests resolve their paths as before.
    if (!previousFolder.empty()) chdir(previousFolder.c_str());
    ControlsFixture::TearDown();
  }
  std::string previousFolder;
  Texture2D* tiles = nullptr;
};

// Only the "Hello" entry is read. The 120-wide frame is three 40-pixel tiles each way.
TEST_F(MessageBoxWidgetTest, ShowsItsMessageFramedWithItsButtons) {
  WriteFile(folder + "/Messages.xml", R"(<Messages>
      <Message name="Other"><Text><string font="small">zz</string></Text></Message>
      <Message name="Hello"><Text><string font="small">abc</string></Text></Message></Messages>)");
  WriteFile(folder + "/buttons.xml", R"(<Buttons>
      <CheckBox name="MessageBoxBtn1"><position x="110" y="480"/></CheckBox>
      <OldButton name="MessageBoxBtn2"><rectangle width="40" height="20"/></OldButton></Buttons>)");
  MessageBoxWidget box("Hello");
  ASSERT_NE(nullptr, box.message);
  EXPECT_EQ("abc", box.message->GetRowText(0));
  EXPECT_EQ(IntRect(100, 100, 120, 120), box.hitRect);  // three tiles hold the short text
  ASSERT_NE(nullptr, box.checkButton);
  EXPECT_TRUE(box.checkButton->state);
  ASSERT_NE(nullptr, box.closeButton);
  EXPECT_EQ(2u, box.children.size());

  box.Draw();
  size_t tileQuads = 0, glyphQuads = 0;
  float minU = 1, maxU = 0;
  for (const auto& d : Draws()) {
    if (d.texture == tiles->deviceTexture) {
      tileQuads += d.vertices.size() / 4;
      for (const DrawVertex& v : d.vertices) minU = std::min(minU, v.u), maxU = std::max(maxU, v.u);
    }
    if (d.texture == glyphs->deviceTexture) glyphQuads += d.vertices.size() / 4;
  }
  // 3 × 3 tiles give 9 quads. Each tile spans 40/128 = 0.3125 of the texture, so three of them
  // reach 0.9375. Three glyph quads spell "abc".
  EXPECT_EQ(9u, tileQuads);
  EXPECT_FLOAT_EQ(0.0f, minU);
  EXPECT_FLOAT_EQ(3 * 0.3125f, maxU);
  EXPECT_EQ(3u, glyphQuads);
  EXPECT_TRUE(Boxes().empty());
}

// Both files are missing, so a box reports each one. The 3 × 3 frame is still drawn.
TEST_F(MessageBoxWidgetTest, WithoutItsFilesItIsAnEmptyFrame) {
  MessageBoxWidget box("Hello");
  EXPECT_EQ(nullptr, box.message);
  EXPECT_EQ(nullptr, box.checkButton);
  EXPECT_TRUE(box.children.empty());
  EXPECT_EQ(2u, Boxes().size());  // both files reported missing
  box.Draw();
  EXPECT_EQ(9u, Vertices().size() / 4);
}

}  // namespace
}  // namespace gui_test

// The fonts the generator writes into the game folder: every id the engine draws with is
// there, readable, covers printable ASCII and the Cyrillic letters, and every glyph cell lies
// inside its picture.
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "render/BitmapFont.h"
#include "render/ImageFiles.h"

TEST(GeneratedFontsTest, EveryFontIdIsCompleteAndInsideItsPicture) {
  const char* const ids[] = {"text",        "Interface18",    "ButtonNormal",
                             "ButtonPress", "ButtonActive",   "ButtonNormalBW",
                             "Windsor72",   "Windsor_Elongated_25_0", "Windsor14",
                             "Windsor18",   "Windsor30",      "Windsor30Scores",
                             "AntiquaBold14", "arial"};
  const std::string folder = std::string(GLIMMER_GAME_DIR) + "/font/";
  for (const char* id : ids) {
    std::string contents;
    ASSERT_TRUE(Files::ReadWholeFile(folder + id + ".txt", contents)) << id;
    FontDescription description;
    std::string error;
    ASSERT_TRUE(ParseFontDescription(contents, description, error)) << id << ": " << error;
    ImageInfo picture;
    ASSERT_TRUE(ReadImageInfo(picture, folder + id + ".png")) << id;

    bool has[256] = {};
    for (const Glyph& glyph : description.glyphs) {
      ASSERT_GE(glyph.character, 0) << id;
      ASSERT_LT(glyph.character, 256) << id;
      has[glyph.character] = true;
      // The cell spans picture rows (from the top) bottom - height .. bottom.
      const int bottom = glyph.y + description.descent + 2 * description.yOffset;
      EXPECT_GE(glyph.x, 0) << id << " " << glyph.character;
      EXPECT_LE(glyph.x + glyph.cellWidth, picture.width) << id << " " << glyph.character;
      EXPECT_GE(bottom - description.height, 0) << id << " " << glyph.character;
      EXPECT_LE(bottom, picture.height) << id << " " << glyph.character;
      EXPECT_EQ(glyph.B + 2 * description.xOffset, glyph.cellWidth) << id;
    }
    for (int c = 0x20; c <= 0x7E; ++c) EXPECT_TRUE(has[c]) << id << " lacks " << c;
    for (int c = 0xC0; c <= 0xFF; ++c) EXPECT_TRUE(has[c]) << id << " lacks " << c;
  }
}

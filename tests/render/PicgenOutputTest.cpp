// The build draws the game's pictures into the game folder; these checks read them back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/PngFileSupport.h"

namespace {

const std::string kGameDir = GLIMMER_GAME_DIR;

struct Size {
    int width = 0, height = 0;
};

uint32_t BigEndian(const unsigned char* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

// Width and height from a PNG's IHDR or a JPEG's frame header; zero when unreadable.
Size ReadSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    if (data.size() >= 24 && data[0] == 0x89 && data[1] == 'P')
        return {static_cast<int>(BigEndian(&data[16], 4)), static_cast<int>(BigEndian(&data[20], 4))};
    for (size_t i = 2; i + 9 < data.size() && data[0] == 0xFF && data[1] == 0xD8;) {
        if (data[i] != 0xFF) break;
        const unsigned marker = data[i + 1];
        if (marker >= 0xC0 && marker <= 0xC2)
            return {static_cast<int>(BigEndian(&data[i + 7], 2)),
                    static_cast<int>(BigEndian(&data[i + 5], 2))};
        i += 2 + BigEndian(&data[i + 2], 2);
    }
    return {};
}

using png_file::Pixels;
using png_file::ReadPng;

TEST(PicgenOutput, PicturesTheScreensNameExistWithTheirLayoutSizes) {
    struct Expected {
        const char* path;
        int width, height;
    };
    const Expected pictures[] = {
        // The cursor's hot spot offsets and the twin cursor assume 64 x 64.
        {"textures/cur_normal.png", 64, 64},
        {"textures/cur_active.png", 64, 64},
        {"textures/cur_press.png", 64, 64},
        // Frame pieces are fractions of a 256 x 256 texture.
        {"textures/gui/RamkaDialog.png", 256, 256},
        // Full-screen pictures, the shine over the name (a power of two so its texture
        // coordinates reach the picture's edges), and the bar inside its panel.
        {"textures/Local/LoadScreen/LoadScreen.jpg", 800, 600},
        {"textures/Local/LoadScreen/LoadScreen2.png", 800, 600},
        {"textures/Local/LoadScreen/LoadName.png", 512, 256},
        {"textures/Local/LoadScreen/LoadPanel.png", 364, 44},
        {"textures/Local/LoadScreen/LoadProgressFill.png", 344, 24},
        {"textures/Local/LoadScreen/LoadProgressEmpty.png", 344, 24},
        {"../screenbranding/loading.jpg", 800, 600},
        {"../screenbranding/splash2.jpg", 800, 600},
        {"../screenbranding/splash3.jpg", 800, 600},
        {"textures/menu/mainmenu_bg.jpg", 800, 600},
        {"icon.png", 64, 64},
    };
    for (const Expected& e : pictures) {
        const Size size = ReadSize(kGameDir + "/" + e.path);
        EXPECT_EQ(size.width, e.width) << e.path;
        EXPECT_EQ(size.height, e.height) << e.path;
    }
}

TEST(PicgenOutput, EveryDialogButtonHasItsThreeLooksOfOneSize) {
    for (const char* prefix : {"ContinueSavedGame", "StartNewGame", "Cancel", "HintContinue",
                               "HintDontShowAgain", "Ok", "Yes", "No"}) {
        const Size normal = ReadSize(kGameDir + "/textures/gui/" + prefix + "Normal.png");
        EXPECT_GT(normal.width, 0) << prefix;
        for (const char* look : {"Active", "Pressed"}) {
            const Size other = ReadSize(kGameDir + "/textures/gui/" + prefix + look + ".png");
            EXPECT_EQ(other.width, normal.width) << prefix << look;
            EXPECT_EQ(other.height, normal.height) << prefix << look;
        }
    }
}

TEST(PicgenOutput, CursorPicturesPutTheirTipOnTheHotSpot) {
    // The game draws a cursor picture 20 pixels left of and 18 above the pointer.
    for (const char* name : {"cur_normal.png", "cur_active.png", "cur_press.png"}) {
        const Pixels cursor = ReadPng(kGameDir + "/textures/" + name);
        ASSERT_EQ(cursor.width, 64) << name;
        EXPECT_GE(cursor.At(20, 19)[3], 128) << name;
    }
    const Pixels arrow = ReadPng(kGameDir + "/textures/cur_normal.png");
    EXPECT_EQ(arrow.At(18, 16)[3], 0) << "nothing stands above and left of the arrow's tip";
}

TEST(PicgenOutput, DialogFrameAtlasStretchesWithoutSeams) {
    const Pixels atlas = ReadPng(kGameDir + "/textures/gui/RamkaDialog.png");
    ASSERT_EQ(atlas.width, 256);
    ASSERT_EQ(atlas.height, 256);
    auto same = [](const uint8_t* a, const uint8_t* b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
    };
    // The centre cell (u 0.25..0.5, v 0.5..0.75) is stretched both ways: one colour, opaque.
    const uint8_t* centre = atlas.At(64, 64);
    EXPECT_EQ(centre[3], 255);
    for (int y = 64; y < 128; ++y)
        for (int x = 64; x < 128; ++x) ASSERT_TRUE(same(atlas.At(x, y), centre)) << x << "," << y;
    // Top and bottom edge cells are stretched along x, the side cells along y.
    for (int y = 0; y < 192; ++y) {
        if (y >= 64 && y < 128) continue;
        for (int x = 65; x < 128; ++x) ASSERT_TRUE(same(atlas.At(x, y), atlas.At(64, y))) << x << "," << y;
    }
    for (int x = 0; x < 64; ++x)
        for (int y = 65; y < 128; ++y) ASSERT_TRUE(same(atlas.At(x, y), atlas.At(x, 64))) << x << "," << y;
    for (int x = 128; x < 192; ++x)
        for (int y = 65; y < 96; ++y) ASSERT_TRUE(same(atlas.At(x, y), atlas.At(x, 64))) << x << "," << y;
    // The popup's cells (25..155 x 186..251 from the top) stretch the same way.
    for (int y = 186; y < 251; ++y)
        for (int x = 62; x < 128; ++x) ASSERT_TRUE(same(atlas.At(x, y), atlas.At(61, y))) << x << "," << y;
    for (int x = 25; x < 155; ++x)
        for (int y = 211; y < 229; ++y) ASSERT_TRUE(same(atlas.At(x, y), atlas.At(x, 210))) << x << "," << y;
    // Rows 186..191 belong to both the dialog's bottom cells and the popup's top cells.
    for (int y = 186; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(atlas.At(x, y)[3], 0) << x << "," << y;
}

}  // namespace

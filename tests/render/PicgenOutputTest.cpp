// The build draws the game's pictures into the game folder; these checks read them back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "render/ImageFiles.h"
#include "support/PngFileSupport.h"

namespace {

const std::string kPicgenGameDir = GLIMMER_GAME_DIR;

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
        const Size size = ReadSize(kPicgenGameDir + "/" + e.path);
        EXPECT_EQ(size.width, e.width) << e.path;
        EXPECT_EQ(size.height, e.height) << e.path;
    }
}

TEST(PicgenOutput, EveryDialogButtonHasItsThreeLooksOfOneSize) {
    for (const char* prefix : {"ContinueSavedGame", "StartNewGame", "Cancel", "HintContinue",
                               "HintDontShowAgain", "Ok", "Yes", "No"}) {
        const Size normal = ReadSize(kPicgenGameDir + "/textures/gui/" + prefix + "Normal.png");
        EXPECT_GT(normal.width, 0) << prefix;
        for (const char* look : {"Active", "Pressed"}) {
            const Size other = ReadSize(kPicgenGameDir + "/textures/gui/" + prefix + look + ".png");
            EXPECT_EQ(other.width, normal.width) << prefix << look;
            EXPECT_EQ(other.height, normal.height) << prefix << look;
        }
    }
}

TEST(PicgenOutput, CursorPicturesPutTheirTipOnTheHotSpot) {
    // The game draws a cursor picture 20 pixels left of and 18 above the pointer.
    for (const char* name : {"cur_normal.png", "cur_active.png", "cur_press.png"}) {
        const Pixels cursor = ReadPng(kPicgenGameDir + "/textures/" + name);
        ASSERT_EQ(cursor.width, 64) << name;
        EXPECT_GE(cursor.At(20, 19)[3], 128) << name;
    }
    const Pixels arrow = ReadPng(kPicgenGameDir + "/textures/cur_normal.png");
    EXPECT_EQ(arrow.At(18, 16)[3], 0) << "nothing stands above and left of the arrow's tip";
}

TEST(PicgenOutput, DialogFrameAtlasStretchesWithoutSeams) {
    const Pixels atlas = ReadPng(kPicgenGameDir + "/textures/gui/RamkaDialog.png");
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

TEST(PicgenOutput, TheBookMenuShowsItsStartButtonThroughAWindowOfTheBackground) {
    // "1_LevelStart" of "BooksLayer" is drawn by its layer before the menu, which lays its
    // background over it: the button's place (338, 262 from the top, 124 x 36) must be
    // clear there, and only where every look of the button is opaque.
    const Pixels background = ReadPng(kPicgenGameDir + "/textures/Books/bookBG1.png");
    ASSERT_EQ(background.width, 800);
    ASSERT_EQ(background.height, 600);
    constexpr int kLeft = 338, kTop = 262, kWidth = 124, kHeight = 36;
    for (const char* look : {"Normal", "Active", "Pressed"}) {
        const Pixels button =
            ReadPng(kPicgenGameDir + "/textures/Books/BooksPlay" + std::string(look) + ".png");
        ASSERT_EQ(button.width, kWidth) << look;
        ASSERT_EQ(button.height, kHeight) << look;
        int clear = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (background.At(kLeft + x, kTop + y)[3] == 255) continue;
                ++clear;
                ASSERT_EQ(button.At(x, y)[3], 255) << look << ": the screen shows beside the button at " << x << "," << y;
            }
        EXPECT_GT(clear, kWidth * kHeight / 2) << "the button hardly shows";
        EXPECT_EQ(button.At(kWidth / 2, kHeight / 2)[3], 255) << look;
    }
    // Around the window the background is whole.
    for (int x = kLeft - 8; x < kLeft + kWidth + 8; ++x) {
        EXPECT_EQ(background.At(x, kTop - 8)[3], 255) << x;
        EXPECT_EQ(background.At(x, kTop + kHeight + 4)[3], 255) << x;
    }
    // The shade over books not yet reached leaves the start button and the back button right
    // below it bright: its picture is white there. The game reads it as it reads the screen,
    // rows from the bottom.
    ImageInfo mask;
    ASSERT_TRUE(ReadJpegFile(mask, kPicgenGameDir + "/textures/Books/DarkMask.jpg"));
    ASSERT_EQ(mask.width, 1024);  // BGRA in the scratch buffer
    auto shade = [&](int x, int yFromTop) {
        const uint8_t* p = ImageScratch().Data() + (static_cast<size_t>(600 - yFromTop) * mask.width + x) * 4;
        return std::min({p[0], p[1], p[2]});
    };
    for (int yFromTop : {kTop + 4, kTop + kHeight / 2, kTop + 42 + kHeight / 2, kTop + 42 + kHeight - 4})
        for (int x : {kLeft + 20, kLeft + kWidth / 2, kLeft + kWidth - 20}) EXPECT_GE(shade(x, yFromTop), 240) << x << "," << yFromTop;
    EXPECT_LE(shade(600, 450), 100) << "the shade is gone elsewhere too";
}

}  // namespace

// picgen: draws every picture of the game folder. Usage:
//   picgen <game folder> [--sheet <contact sheet.png>]
// Pictures go below the game folder; paths beginning with "../" land beside it.

#include "Canvas.h"
#include "Pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace picgen;

struct PictureEntry {
    const char* path;  // relative to the game folder, '/' separated; .png or .jpg
    int width;
    int height;
    void (*draw)(Canvas&);
};

// Resource ids of the lists map to these files; sizes are what the screens lay out against.
const PictureEntry kPictures[] = {
    {"textures/cur_normal.png", 64, 64, DrawCursorNormal},
    {"textures/cur_active.png", 64, 64, DrawCursorActive},
    {"textures/cur_press.png", 64, 64, DrawCursorPressed},

    {"textures/Local/LoadScreen/LoadScreen.jpg", 800, 600, DrawLoadScreen},
    {"textures/Local/LoadScreen/LoadScreen2.png", 800, 600, DrawClickToStartScreen},
    {"textures/Local/LoadScreen/LoadLabel.png", 360, 256, DrawLoadLabel},
    {"textures/Local/LoadScreen/LoadName.png", 512, 256, DrawLoadName},
    {"textures/Local/LoadScreen/LoadPanel.png", 364, 44, DrawLoadPanel},
    {"textures/Local/LoadScreen/LoadProgressFill.png", 344, 24, DrawLoadFill},
    {"textures/Local/LoadScreen/LoadProgressEmpty.png", 344, 24, DrawLoadEmpty},
    {"../screenbranding/loading.jpg", 800, 600, DrawStudioSplash},
    {"../screenbranding/splash2.jpg", 800, 600, DrawTitleSplash},
    {"../screenbranding/splash3.jpg", 800, 600, DrawSoundSplash},
    {"textures/menu/mainmenu_bg.jpg", 800, 600, DrawMenuBackground},
    {"icon.png", 64, 64, DrawIcon},

    {"textures/gui/button_normal.png", 200, 48, [](Canvas& c) { DrawButton(c, Look::Normal); }},
    {"textures/gui/button_active.png", 200, 48, [](Canvas& c) { DrawButton(c, Look::Active); }},
    {"textures/gui/button_pressed.png", 200, 48, [](Canvas& c) { DrawButton(c, Look::Pressed); }},
    {"textures/gui/button_inactive.png", 200, 48, [](Canvas& c) { DrawButton(c, Look::Inactive); }},
    {"textures/gui/scroll_up_normal.png", 40, 40, [](Canvas& c) { DrawScrollButton(c, Look::Normal, true); }},
    {"textures/gui/scroll_up_active.png", 40, 40, [](Canvas& c) { DrawScrollButton(c, Look::Active, true); }},
    {"textures/gui/scroll_up_pressed.png", 40, 40, [](Canvas& c) { DrawScrollButton(c, Look::Pressed, true); }},
    {"textures/gui/scroll_up_inactive.png", 40, 40, [](Canvas& c) { DrawScrollButton(c, Look::Inactive, true); }},
    {"textures/gui/scroll_down_normal.png", 40, 40, [](Canvas& c) { DrawScrollButton(c, Look::Normal, false); }},
    {"textures/gui/scroll_down_active.png", 40, 40, [](Canvas& c) { DrawScrollButton(c, Look::Active, false); }},
    {"textures/gui/scroll_down_pressed.png", 40, 40, [](Canvas& c) { DrawScrollButton(c, Look::Pressed, false); }},
    {"textures/gui/scroll_down_inactive.png", 40, 40, [](Canvas& c) { DrawScrollButton(c, Look::Inactive, false); }},
    {"textures/gui/check_off.png", 40, 40, DrawCheckBoxOff},
    {"textures/gui/check_on.png", 40, 40, DrawCheckBoxOn},
    {"textures/gui/slider_track.png", 240, 20, DrawSliderTrack},
    {"textures/gui/slider_fill.png", 240, 20, DrawSliderFill},
    {"textures/gui/slider_knob.png", 32, 32, DrawSliderKnob},
    {"textures/gui/round_core.png", 128, 128, DrawRoundCore},
    {"textures/gui/round_core2.png", 128, 128, DrawRoundCoreFilled},
    {"textures/gui/round_shadow_normal.png", 128, 128, [](Canvas& c) { DrawRoundShading(c, false); }},
    {"textures/gui/round_shadow_pressed.png", 128, 128, [](Canvas& c) { DrawRoundShading(c, true); }},
    {"textures/gui/round_board.png", 256, 256, DrawRoundBoard},
    {"textures/gui/round_text.png", 128, 64, [](Canvas& c) { DrawRoundCaption(c, false); }},
    {"textures/gui/round_text_shadow.png", 128, 64, [](Canvas& c) { DrawRoundCaption(c, true); }},
    {"textures/gui/edit_field.png", 300, 40, DrawEditField},
    {"textures/gui/panel.png", 512, 384, DrawPanel},

    {"textures/gui/RamkaDialog.png", 256, 256, DrawDialogFrameAtlas},
    {"textures/gui/ContinueSavedGamePanel.png", 420, 340, DrawContinuePanel},
    {"textures/gui/ContinueSavedGameNormal.png", 220, 38, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Continue", 19); }},
    {"textures/gui/ContinueSavedGameActive.png", 220, 38, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Continue", 19); }},
    {"textures/gui/ContinueSavedGamePressed.png", 220, 38, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Continue", 19); }},
    {"textures/gui/StartNewGameNormal.png", 220, 38, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "New Game", 19); }},
    {"textures/gui/StartNewGameActive.png", 220, 38, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "New Game", 19); }},
    {"textures/gui/StartNewGamePressed.png", 220, 38, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "New Game", 19); }},
    {"textures/gui/CancelNormal.png", 220, 38, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Cancel", 19); }},
    {"textures/gui/CancelActive.png", 220, 38, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Cancel", 19); }},
    {"textures/gui/CancelPressed.png", 220, 38, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Cancel", 19); }},
    {"textures/gui/HintContinueNormal.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Continue", 16); }},
    {"textures/gui/HintContinueActive.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Continue", 16); }},
    {"textures/gui/HintContinuePressed.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Continue", 16); }},
    {"textures/gui/HintDontShowAgainNormal.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Don't show again", 13); }},
    {"textures/gui/HintDontShowAgainActive.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Don't show again", 13); }},
    {"textures/gui/HintDontShowAgainPressed.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Don't show again", 13); }},
    {"textures/gui/OkNormal.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "OK", 17); }},
    {"textures/gui/OkActive.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "OK", 17); }},
    {"textures/gui/OkPressed.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "OK", 17); }},
    {"textures/gui/YesNormal.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Yes", 17); }},
    {"textures/gui/YesActive.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Yes", 17); }},
    {"textures/gui/YesPressed.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Yes", 17); }},
    {"textures/gui/NoNormal.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "No", 17); }},
    {"textures/gui/NoActive.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "No", 17); }},
    {"textures/gui/NoPressed.png", 118, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "No", 17); }},
};

bool EndsWith(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Writes one picture; the folder is made when missing.
bool Write(const Canvas& canvas, const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::string name = file.string();
    return EndsWith(name, ".jpg") ? canvas.SaveJpeg(name, 92) : canvas.SavePng(name);
}

// All pictures on one checkered sheet, to look at them side by side.
void WriteSheet(const std::vector<std::unique_ptr<Canvas>>& pictures, const std::string& file) {
    const int cell = 200, columns = 8;
    const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
    Canvas sheet(cell * columns, cell * rows);
    cairo_t* cr = sheet.Context();
    for (int y = 0; y < sheet.Height(); y += 10)
        for (int x = 0; x < sheet.Width(); x += 10) {
            const double v = ((x + y) / 10) % 2 ? 0.42 : 0.5;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x, y, 10, 10);
            cairo_fill(cr);
        }
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Canvas& p = *pictures[i];
        const double scale = std::min(1.0, (cell - 8.0) / std::max(p.Width(), p.Height()));
        cairo_save(cr);
        cairo_translate(cr, (i % columns) * cell + (cell - p.Width() * scale) / 2,
                        (i / columns) * cell + (cell - p.Height() * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, p.Surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    sheet.SavePng(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: picgen <game folder> [--sheet <file.png>]\n");
        return 2;
    }
    const std::filesystem::path gameDir = argv[1];
    std::string sheet;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--sheet") == 0) sheet = argv[i + 1];

    std::vector<std::unique_ptr<Canvas>> drawn;
    int failures = 0;
    for (const PictureEntry& entry : kPictures) {
        auto canvas = std::make_unique<Canvas>(entry.width, entry.height);
        entry.draw(*canvas);
        const std::filesystem::path file = (gameDir / entry.path).lexically_normal();
        if (!Write(*canvas, file)) {
            std::fprintf(stderr, "picgen: cannot write %s\n", file.string().c_str());
            ++failures;
        }
        if (!sheet.empty()) drawn.push_back(std::move(canvas));
    }
    if (!sheet.empty()) WriteSheet(drawn, sheet);
    return failures == 0 ? 0 : 1;
}

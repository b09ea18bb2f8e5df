// picgen: draws every picture of the game folder. Usage:
//   picgen <game folder> [--sheet <contact sheet.png>] [--preview <load screen.png>]
//          [--png <folder for PNG copies of every picture>] [--only <path prefix>] [--times]
//          [--field-preview <four small levels drawn from the field's pictures.png>]
// Pictures go below the game folder; paths beginning with "../" land beside it. The pictures
// are drawn on as many threads as the machine has cores; the time taken is printed (--times:
// per picture). --only draws only the pictures whose path begins with the prefix.

#include "Canvas.h"
#include "FieldPictures.h"
#include "Pictures.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace picgen;

// Resource ids of the lists map to these files; sizes are what the screens lay out against.
const std::vector<PictureEntry> kScreenPictures = {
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
    {"textures/Presentation/Cursor.png", 64, 64, DrawPresentationCursor},
    {"textures/Presentation/Image3.jpg", 800, 600, DrawPresentationImage},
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
    // The differences level's hint ball and its menu button.
    {"textures/gui/BonusHintCore.png", 64, 64, DrawRoundCore},
    {"textures/gui/BonusHintCore2.png", 64, 64, DrawRoundCoreFilled},
    {"textures/gui/BonusHintShadow.png", 64, 64, [](Canvas& c) { DrawRoundShading(c, false); }},
    {"textures/gui/BonusHintShadowPressed.png", 64, 64, [](Canvas& c) { DrawRoundShading(c, true); }},
    {"textures/gui/BonusHintText.png", 64, 32, [](Canvas& c) { DrawRoundCaption(c, false, "Hint", 20); }},
    {"textures/gui/BonusHintTextShadow.png", 64, 32, [](Canvas& c) { DrawRoundCaption(c, true, "Hint", 20); }},
    // The book menu's start and back buttons (its continue button is the bubble's).
    {"textures/Books/BooksPlayNormal.png", kBooksButtonWidth, kBooksButtonHeight, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Play", 17); }},
    {"textures/Books/BooksPlayActive.png", kBooksButtonWidth, kBooksButtonHeight, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Play", 17); }},
    {"textures/Books/BooksPlayPressed.png", kBooksButtonWidth, kBooksButtonHeight, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Play", 17); }},
    {"textures/Books/BooksBackNormal.png", kBooksButtonWidth, kBooksButtonHeight, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Back", 17); }},
    {"textures/Books/BooksBackActive.png", kBooksButtonWidth, kBooksButtonHeight, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Back", 17); }},
    {"textures/Books/BooksBackPressed.png", kBooksButtonWidth, kBooksButtonHeight, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Back", 17); }},
    // The open book's continue button while it takes no press (its other looks are the hint
    // box's).
    {"textures/Books/BooksContinueInactive.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Inactive, "Continue", 16); }},
    {"textures/gui/BonusMenuNormal.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Menu", 17); }},
    {"textures/gui/BonusMenuActive.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Menu", 17); }},
    {"textures/gui/BonusMenuPressed.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Menu", 17); }},
    {"textures/gui/edit_field.png", 300, 40, DrawEditField},
    {"textures/gui/panel.png", 512, 384, DrawPanel},
    {"textures/gui/panel_small.png", 400, 260, DrawPanel},
    {"textures/gui/panel_tall.png", 360, 440, DrawPanel},
    {"textures/gui/panel_wide.png", 640, 420, DrawPanel},
    {"textures/gui/message_tile.png", 128, 128, DrawMessageTiles},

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
    {"textures/gui/HintContinueNormal.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Continue", 16); }},
    {"textures/gui/HintContinueActive.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Continue", 16); }},
    {"textures/gui/HintContinuePressed.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Continue", 16); }},
    {"textures/gui/HintDontShowAgainNormal.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Don't show again", 12.5); }},
    {"textures/gui/HintDontShowAgainActive.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Don't show again", 12.5); }},
    {"textures/gui/HintDontShowAgainPressed.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Don't show again", 12.5); }},
    {"textures/gui/OkNormal.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "OK", 17); }},
    {"textures/gui/OkActive.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "OK", 17); }},
    {"textures/gui/OkPressed.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "OK", 17); }},
    {"textures/gui/YesNormal.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Yes", 17); }},
    {"textures/gui/YesActive.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Yes", 17); }},
    {"textures/gui/YesPressed.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Yes", 17); }},
    {"textures/gui/NoNormal.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "No", 17); }},
    {"textures/gui/NoActive.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "No", 17); }},
    {"textures/gui/NoPressed.png", 124, 36, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "No", 17); }},
    // The small in-game menu button of the match-3 level's bottom panel.
    {"textures/gui/GameMenuNormal.png", 46, 26, [](Canvas& c) { DrawCaptionButton(c, Look::Normal, "Menu", 12); }},
    {"textures/gui/GameMenuActive.png", 46, 26, [](Canvas& c) { DrawCaptionButton(c, Look::Active, "Menu", 12); }},
    {"textures/gui/GameMenuPressed.png", 46, 26, [](Canvas& c) { DrawCaptionButton(c, Look::Pressed, "Menu", 12); }},

    // The fairy: bone pictures per view (0 to her right, 1 facing us, 2 to her left) with
    // the joints the skeleton files give, then wings and shadow.
    {"textures/Faerie/Head0.png", 32, 32, [](Canvas& c) { DrawFaerieHead(c, 0); }},
    {"textures/Faerie/Head1.png", 32, 32, [](Canvas& c) { DrawFaerieHead(c, 1); }},
    {"textures/Faerie/Head2.png", 32, 32, [](Canvas& c) { DrawFaerieHead(c, 2); }},
    {"textures/Faerie/Body0.png", 32, 32, [](Canvas& c) { DrawFaerieBody(c, 0); }},
    {"textures/Faerie/Body1.png", 32, 32, [](Canvas& c) { DrawFaerieBody(c, 1); }},
    {"textures/Faerie/Body2.png", 32, 32, [](Canvas& c) { DrawFaerieBody(c, 2); }},
    {"textures/Faerie/Skirt0.png", 32, 32, [](Canvas& c) { DrawFaerieSkirt(c, 0); }},
    {"textures/Faerie/Skirt1.png", 32, 32, [](Canvas& c) { DrawFaerieSkirt(c, 1); }},
    {"textures/Faerie/Skirt2.png", 32, 32, [](Canvas& c) { DrawFaerieSkirt(c, 2); }},
    {"textures/Faerie/Thigh0.png", 16, 32, [](Canvas& c) { DrawFaerieThigh(c, 0); }},
    {"textures/Faerie/Thigh1.png", 16, 32, [](Canvas& c) { DrawFaerieThigh(c, 1); }},
    {"textures/Faerie/Thigh2.png", 16, 32, [](Canvas& c) { DrawFaerieThigh(c, 2); }},
    {"textures/Faerie/Shin0.png", 16, 32, [](Canvas& c) { DrawFaerieShin(c, 0); }},
    {"textures/Faerie/Shin1.png", 16, 32, [](Canvas& c) { DrawFaerieShin(c, 1); }},
    {"textures/Faerie/Shin2.png", 16, 32, [](Canvas& c) { DrawFaerieShin(c, 2); }},
    {"textures/Faerie/UpperArm.png", 32, 16, DrawFaerieUpperArm},
    {"textures/Faerie/HandGrip.png", 32, 16, DrawFaerieHandGrip},
    {"textures/Faerie/HandRelaxed.png", 32, 16, DrawFaerieHandRelaxed},
    {"textures/Faerie/HandOpen.png", 32, 16, DrawFaerieHandOpen},
    {"textures/Faerie/HandPoint.png", 32, 16, DrawFaerieHandPoint},
    {"textures/Faerie/Wand.png", 32, 16, DrawFaerieWand},
    {"textures/Faerie/shadow.png", 64, 16, DrawFaerieShadow},
    {"textures/Faerie/wing.png", 128, 128, [](Canvas& c) { DrawFaerieWing(c, true, false); }},
    {"textures/Faerie/wingblur.png", 128, 128, [](Canvas& c) { DrawFaerieWingBlur(c, true); }},
    {"textures/Faerie/wing_nomove.png", 128, 128, [](Canvas& c) { DrawFaerieWing(c, true, true); }},
    {"textures/Faerie/wing2.png", 64, 64, [](Canvas& c) { DrawFaerieWing(c, false, false); }},
    {"textures/Faerie/wingblur2.png", 64, 64, [](Canvas& c) { DrawFaerieWingBlur(c, false); }},
    {"textures/Faerie/wing2_nomove.png", 64, 64, [](Canvas& c) { DrawFaerieWing(c, false, true); }},
};

// True when text ends with tail exactly. The size check keeps compare's start position from
// underflowing when text is shorter than tail. It is case-sensitive, so "a.JPG" does not match
// ".jpg".
bool EndsWith(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Writes one picture; the folder is made when missing.
bool Write(const Canvas& canvas, const std::filesystem::path& file) {
    // The error from create_directories is set aside: when the folder cannot be made, the save
    // below fails and its false reports the problem.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::string name = file.string();
    // The extension picks the format: a path ending ".jpg" is saved as a JPEG at quality 92, and
    // any other path as a PNG.
    return EndsWith(name, ".jpg") ? canvas.SaveJpeg(name, 92) : canvas.SavePng(name);
}

// All pictures on one checkered sheet, to look at them side by side; each is painted into
// its own cell as soon as it is drawn.
class ContactSheet {
public:
    // Rows are the count divided by 12, rounded up; for example, 25 pictures give 3 rows and a
    // 1920 x 480 sheet. The background is then checkered in 8-pixel squares of two greys, so the
    // transparent parts of the pictures stand out.
    explicit ContactSheet(size_t count)
        : sheet_(kCell * kColumns, kCell * static_cast<int>((count + kColumns - 1) / kColumns)) {
        cairo_t* cr = sheet_.Context();
        for (int y = 0; y < sheet_.Height(); y += 8)
            for (int x = 0; x < sheet_.Width(); x += 8) {
                // Squares alternate by the parity of (x + y) / 8: (0,0) is 0.5, (8,0) is 0.42, and
                // (8,8) is 0.5 again.
                const double v = ((x + y) / 8) % 2 ? 0.42 : 0.5;
                cairo_set_source_rgb(cr, v, v, v);
                cairo_rectangle(cr, x, y, 8, 8);
                cairo_fill(cr);
            }
    }
    // Worker threads call this at the same time, and all of them draw through the sheet's single
    // cairo context, so the lock covers each whole save/translate/paint/restore sequence.
    void Add(size_t cell, const Canvas& p) {
        std::lock_guard<std::mutex> lock(mutex_);
        cairo_t* cr = sheet_.Context();
        // Fits the longer side into the cell less a 3-pixel margin on each side, but never
        // enlarges past 2x. An 800 x 600 picture scales by 154/800 = 0.1925 to 154 x 115.5. A 64 x
        // 64 cursor would scale by 2.4, is capped at 2, and comes out 128 x 128.
        const double scale = std::min(2.0, (kCell - 6.0) / std::max(p.Width(), p.Height()));
        cairo_save(cr);
        // Cells fill rows left to right, 12 to a row. The offset centres the scaled picture: the
        // 128 x 128 cursor sits 16 pixels in from its cell's corner, and the 154 x 115.5 picture
        // sits 3 in and 22.25 down.
        cairo_translate(cr, (cell % kColumns) * kCell + (kCell - p.Width() * scale) / 2,
                        (cell / kColumns) * kCell + (kCell - p.Height() * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, p.Surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    bool Save(const std::string& file) const { return sheet_.SavePng(file); }

private:
    // kCell is the side of each square cell in sheet pixels, and kColumns is the number of cells
    // per row.
    static constexpr int kCell = 160, kColumns = 12;
    Canvas sheet_;
    std::mutex mutex_;
};

// One piece of the frame atlas: a rectangle given from the lower left with the screen's
// y upward around (ox, oy), textured by a u and a v range (v = 0 at the picture's bottom).
void AtlasPiece(cairo_t* cr, const Canvas& atlas, double ox, double oy, double x, double y,
                double w, double h, double u0, double u1, double v0, double v1) {
    // Empty pieces are skipped, which also keeps sx and sy below from dividing by zero.
    if (w <= 0 || h <= 0) return;
    // The atlas is taken as square: its width stands for both sides in the u and v scaling.
    const double size = atlas.Width();
    // Converts from y-up around (ox, oy) to cairo's y-down: the piece's top edge lies y + h above
    // the origin.
    const double left = ox + x, top = oy - (y + h);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(atlas.Surface());
    cairo_matrix_t m;
    // The matrix maps user space to atlas pixels. At left it gives size*u0 and at left+w size*u1;
    // at top it gives size*(1-v1) and at top+h size*(1-v0), so v grows upward. For example, size
    // 256 with u 0.25..0.5 over w 300 gives sx = 64/300, stretching 64 atlas pixels across 300.
    // When u0 > u1, sx is negative and the piece is mirrored.
    const double sx = size * (u1 - u0) / w, sy = size * (v1 - v0) / h;
    cairo_matrix_init(&m, sx, 0, 0, sy, size * u0 - left * sx, size * (1 - v1) - top * sy);
    cairo_pattern_set_matrix(p, &m);
    // PAD repeats the edge pixels beyond the sampled range, so bilinear filtering at the piece's
    // border does not blend in transparent black outside the atlas.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, left, top, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The speech bubble (both tails) and the popup box assembled from the atlas as the frames
// cut it, to check that the pieces meet without seams.
void DialogPreview(cairo_t* cr, const Canvas& atlas) {
    // W and H are the bubble's inner width and height. Each bubble is framed by 64-pixel corners
    // and edges, with a 128 x 96 tail piece at the bottom on the tail side.
    const double W = 300, H = 90;
    for (int tailLeft = 0; tailLeft < 2; ++tailLeft) {
        // The two bubbles sit side by side, with origins at x 60 and 620; y = 960 is their bottom
        // edge in preview pixels.
        const double ox = 60 + tailLeft * 560, oy = 960;
        auto piece = [&](double x, double y, double w, double h, double u0, double u1, double v0,
                         double v1) {
            // Swapping u mirrors every piece horizontally for the left-tailed bubble; the
            // positions below are mirrored by hand to match.
            if (tailLeft) std::swap(u0, u1);
            AtlasPiece(cr, atlas, ox, oy, x, y, w, h, u0, u1, v0, v1);
        };
        const double l = 0, b = 0;
        if (!tailLeft) {
            // The tail fills the lower-right corner and reaches 32 pixels higher than a corner.
            // The right edge above it therefore starts at b + 96 and is H - 32 tall; with H = 90
            // that is 58, meeting the top-right corner at b + H + 64 = 154.
            piece(l + W + 64, b, 128, 96, 0.5, 1.0, 0.25, 0.625);
            piece(l, b, 64, 64, 0, 0.25, 0.25, 0.5);
            piece(l + W + 64, b + H + 64, 64, 64, 0.5, 0.75, 0.75, 1.0);
            piece(l, b + H + 64, 64, 64, 0, 0.25, 0.75, 1.0);
            piece(l + 64, b, W, 64, 0.25, 0.5, 0.25, 0.5);
            piece(l + 64, b + H + 64, W, 64, 0.25, 0.5, 0.75, 1.0);
            piece(l, b + 64, 64, H, 0, 0.25, 0.5, 0.75);
            if (H > 32) piece(l + W + 64, b + 96, 64, H - 32, 0.5, 0.75, 0.625, 0.75);
            // The centre fill comes last: W x H, taken from the atlas range u 0.25..0.5, v
            // 0.5..0.75.
            piece(l + 64, b + 64, W, H, 0.25, 0.5, 0.5, 0.75);
        } else {
            // Mirror image: the tail at x 0 shifts the top-left corner, both long edges and the
            // centre 64 pixels further right than in the other bubble. The plain corners and left
            // edge go to the far right at l + W + 128.
            piece(l, b, 128, 96, 0.5, 1.0, 0.25, 0.625);
            piece(l + W + 128, b, 64, 64, 0, 0.25, 0.25, 0.5);
            piece(l + 64, b + H + 64, 64, 64, 0.5, 0.75, 0.75, 1.0);
            piece(l + W + 128, b + H + 64, 64, 64, 0, 0.25, 0.75, 1.0);
            piece(l + 128, b, W, 64, 0.25, 0.5, 0.25, 0.5);
            piece(l + 128, b + H + 64, W, 64, 0.25, 0.5, 0.75, 1.0);
            piece(l + W + 128, b + 64, 64, H, 0, 0.25, 0.5, 0.75);
            if (H > 32) piece(l + 64, b + 96, 64, H - 32, 0.5, 0.75, 0.625, 0.75);
            piece(l + 128, b + 64, W, H, 0.25, 0.5, 0.5, 0.75);
        }
    }
    // The popup box, W x H = 200 x 50.
    const double pw = 200, ph = 50, ox = 1180, oy = 900, k = 1.0 / 256;
    // Popup pieces are given in atlas pixels (k is one 256th). The columns, 36, pw - 9 and 27
    // wide, take u 25..61, 61..128 and 128..155. The rows, 22, ph and 24 tall, take v 5..27,
    // 27..46 and 46..70. With pw 200, the middle column stretches 67 atlas pixels to 191, and the
    // box comes to 254 x 96.
    AtlasPiece(cr, atlas, ox, oy, 0, 0, 36, 22, 25 * k, 61 * k, 5 * k, 27 * k);
    AtlasPiece(cr, atlas, ox, oy, pw + 27, 0, 27, 22, 128 * k, 155 * k, 5 * k, 27 * k);
    AtlasPiece(cr, atlas, ox, oy, 0, 22 + ph, 36, 24, 25 * k, 61 * k, 46 * k, 70 * k);
    AtlasPiece(cr, atlas, ox, oy, pw + 27, 22 + ph, 27, 24, 128 * k, 155 * k, 46 * k, 70 * k);
    AtlasPiece(cr, atlas, ox, oy, 36, 0, pw - 9, 22, 61 * k, 128 * k, 5 * k, 27 * k);
    AtlasPiece(cr, atlas, ox, oy, 36, 22 + ph, pw - 9, 24, 61 * k, 128 * k, 46 * k, 70 * k);
    AtlasPiece(cr, atlas, ox, oy, 0, 22, 36, ph, 25 * k, 61 * k, 27 * k, 46 * k);
    AtlasPiece(cr, atlas, ox, oy, pw + 27, 22, 27, ph, 128 * k, 155 * k, 27 * k, 46 * k);
    AtlasPiece(cr, atlas, ox, oy, 36, 22, pw - 9, ph, 61 * k, 128 * k, 27 * k, 46 * k);
}

// The load screen as the game lays it out (bar at 60 %) beside the click-to-start picture
// with the shine half over the name: a check that the pieces meet where they should.
void WritePreview(const std::vector<PictureEntry>& entries,
                  const std::vector<std::unique_ptr<Canvas>>& pictures, const std::string& file) {
    // Searches the drawn pictures linearly by path. A picture that was not drawn, for example one
    // left out by --only, ends the program with status 1, since the preview cannot be built
    // without it.
    auto find = [&](const std::string& path) -> const Canvas& {
        for (size_t i = 0; i < pictures.size(); ++i)
            if (entries[i].path == path && pictures[i]) return *pictures[i];
        std::fprintf(stderr, "picgen: no picture %s\n", path.c_str());
        std::exit(1);
    };
    const std::string dir = "textures/Local/LoadScreen/";
    // Paints a picture with its top-left at (x, y), at the given alpha. A width below zero shows
    // the whole picture; any other width clips it to that many pixels from the left.
    auto at = [&](cairo_t* cr, const std::string& name, double x, double y, double alpha = 1,
                  double width = -1) {
        const Canvas& p = find(name.c_str());
        cairo_save(cr);
        cairo_rectangle(cr, x, y, width < 0 ? p.Width() : width, p.Height());
        cairo_clip(cr);
        cairo_set_source_surface(cr, p.Surface(), x, y);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    };
    // The load screen fills the top left and the click-to-start picture sits right of it. The
    // dialog previews go below them around y 960, and the menu controls from y 1000.
    Canvas preview(1600, 1600);
    cairo_t* cr = preview.Context();
    // This grey-green shows through wherever no picture is placed.
    cairo_set_source_rgb(cr, 0.25, 0.3, 0.25);
    cairo_paint(cr);
    at(cr, dir + "LoadScreen.jpg", 0, 0);
    // Game positions count from the bottom, so top = 600 - bottom - height: the 24-pixel bar whose
    // bottom is 129 up lands at y 447.
    at(cr, dir + "LoadProgressEmpty.png", 228, 600 - 129 - 24);
    // Clipping the fill to 344 * 0.6 = 206.4 pixels shows the bar at 60 %.
    at(cr, dir + "LoadProgressFill.png", 228, 600 - 129 - 24, 1, 344 * 0.6);
    at(cr, dir + "LoadPanel.png", 218, 600 - 119 - 44);
    at(cr, dir + "LoadScreen2.png", 800, 0);
    at(cr, dir + "LoadLabel.png", 800 + 218, 600 - 168 - 256);
    // ADD brightens what lies below instead of covering it. The 256 width shows the left half of
    // the 512-wide name picture, at half strength. The normal OVER operator is restored right
    // after, so later pictures cover as usual.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    at(cr, dir + "LoadName.png", 800 + 398 - 256, 600 - 341 - 128, 0.5, 256);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    DialogPreview(cr, find("textures/gui/RamkaDialog.png"));

    // Controls over the menu background, placed as layer files would place them.
    const std::string gui = "textures/gui/";
    // The menu background sits at y 1000, and the controls below are placed over it.
    at(cr, "textures/menu/mainmenu_bg.jpg", 0, 1000);
    at(cr, gui + "panel.png", 144, 1108);
    const char* looks[] = {"normal", "active", "pressed", "inactive"};
    for (int i = 0; i < 4; ++i) {
        // The buttons form a 2 x 2 grid, 230 apart across and 60 down. The scroll-up buttons form
        // one row, 50 apart.
        at(cr, gui + "button_" + looks[i] + ".png", 180 + (i % 2) * 230, 1140 + (i / 2) * 60);
        at(cr, gui + "scroll_up_" + looks[i] + ".png", 190 + i * 50, 1270);
    }
    at(cr, gui + "check_off.png", 420, 1270);
    at(cr, gui + "check_off.png", 470, 1270);
    // check_on is painted over a second check_off, to see the on look drawn over the off one.
    at(cr, gui + "check_on.png", 470, 1270);
    at(cr, gui + "edit_field.png", 190, 1330);
    at(cr, gui + "slider_track.png", 190, 1400);
    // The fill is clipped to 150 of the track's 240 pixels. The 32-pixel knob is centred on the
    // fill's end (150 - 16) and on the 20-pixel track (1400 - 6).
    at(cr, gui + "slider_fill.png", 190, 1400, 1, 150);
    at(cr, gui + "slider_knob.png", 190 + 150 - 16, 1400 - 6);
    // A round button: board, core, half-filled second core, shading and caption.
    const double bx = 1250, by = 1060;
    // The 256-pixel board sits 64 pixels up and left of the 128-pixel core, so both share a
    // centre.
    at(cr, gui + "round_board.png", bx - 64, by - 64);
    at(cr, gui + "round_core.png", bx, by);
    const Canvas& core2 = find((gui + "round_core2.png").c_str());
    cairo_save(cr);
    // Only the lower half of the second core is shown, from by + 64 to by + 128, so the button
    // looks half filled.
    cairo_rectangle(cr, bx, by + 64, 128, 64);
    cairo_clip(cr);
    cairo_set_source_surface(cr, core2.Surface(), bx, by);
    cairo_paint(cr);
    cairo_restore(cr);
    // The 64-pixel-tall caption at by + 32 is centred vertically on the 128-pixel core.
    at(cr, gui + "round_text.png", bx, by + 32);
    at(cr, gui + "round_shadow_normal.png", bx, by);
    at(cr, gui + "ContinueSavedGamePanel.png", 820, 1240);
    // The three buttons sit 43 pixels apart down the panel, each in a different look.
    at(cr, gui + "ContinueSavedGameNormal.png", 920, 1240 + 181);
    at(cr, gui + "StartNewGameActive.png", 920, 1240 + 224);
    at(cr, gui + "CancelPressed.png", 920, 1240 + 267);
    preview.SavePng(file);
}

}  // namespace

int main(int argc, char** argv) {
    // Without a game folder, the program prints its usage and exits with 2 before anything is
    // drawn.
    if (argc < 2) {
        std::fprintf(stderr, "usage: picgen <game folder> [--sheet <file.png>]\n");
        return 2;
    }
    // The clock starts before the options are read, so the printed time covers the whole run.
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path gameDir = argv[1];
    std::string sheetFile, preview, pngCopies, only, fieldPreview;
    bool times = false;
    // Each option that takes a value reads the argument after it; that value is then also checked
    // as an option on the next turn. --times needs no value, so it is checked before the break
    // that stops at the last argument.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--times") == 0) times = true;
        if (i + 1 >= argc) break;
        if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
        if (std::strcmp(argv[i], "--sheet") == 0) sheetFile = argv[i + 1];
        if (std::strcmp(argv[i], "--preview") == 0) preview = argv[i + 1];
        if (std::strcmp(argv[i], "--field-preview") == 0) fieldPreview = argv[i + 1];
        if (std::strcmp(argv[i], "--png") == 0) pngCopies = argv[i + 1];
    }

    std::vector<PictureEntry> entries;
    // The tables are joined in this order, which fixes the order of the sheet's cells. The prefix
    // compare keeps every entry when only is empty; otherwise it keeps only paths that start with
    // it, so "textures/gui/" keeps just the gui pictures.
    for (const auto& table : {kScreenPictures, FieldPictures(), DecorationPictures(), MenuPictures(), BookPictures(gameDir.string()), StoryPictures()})
        for (const PictureEntry& entry : table)
            if (entry.path.compare(0, only.size(), only) == 0) entries.push_back(entry);
    std::vector<size_t> sheetCell(entries.size());
    size_t onSheet = 0;
    // Cells are counted only over pictures shown on the sheet, so they stay dense: entries that
    // are on, off, on get cells 0, unused, 1. The sheet is then sized for onSheet cells.
    for (size_t i = 0; i < entries.size(); ++i) sheetCell[i] = entries[i].onSheet ? onSheet++ : 0;
    std::unique_ptr<ContactSheet> sheet;
    if (!sheetFile.empty()) sheet = std::make_unique<ContactSheet>(onSheet);

    // Every picture is drawn from its own fixed seeds, so the order the threads take them in
    // changes nothing in the files.
    std::vector<std::unique_ptr<Canvas>> kept(entries.size());
    // next hands out entry indices to all threads; failures counts the files that could not be
    // written, across threads.
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    auto work = [&] {
        // Each post-increment of the atomic yields a distinct index, so every entry is drawn
        // exactly once, whichever thread takes it. A thread stops once the index it takes is past
        // the end.
        for (size_t i; (i = next++) < entries.size();) {
            const PictureEntry& entry = entries[i];
            auto canvas = std::make_unique<Canvas>(entry.width, entry.height);
            const auto t0 = std::chrono::steady_clock::now();
            entry.draw(*canvas);
            if (times)
                std::fprintf(stderr, "%8.1f ms %s\n",
                             std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - t0).count(),
                             entry.path.c_str());
            // lexically_normal folds "../" against the game folder, so
            // "../screenbranding/loading.jpg" is written beside the folder rather than inside it.
            const std::filesystem::path file = (gameDir / entry.path).lexically_normal();
            if (!Write(*canvas, file)) {
                std::fprintf(stderr, "picgen: cannot write %s\n", file.string().c_str());
                ++failures;
            }
            if (!pngCopies.empty()) {
                // Every picture as a PNG in one folder, for viewers that read PNG only.
                std::string flat = entry.path;
                // Slashes become underscores, and ".png" is appended whatever the extension:
                // "textures/gui/panel.png" becomes "textures_gui_panel.png.png".
                std::replace(flat.begin(), flat.end(), '/', '_');
                Write(*canvas, std::filesystem::path(pngCopies) / (flat + ".png"));
            }
            // Add takes the sheet's lock. Each kept slot belongs to a single index, so storing
            // into kept needs no lock.
            if (sheet && entry.onSheet) sheet->Add(sheetCell[i], *canvas);
            // Pictures are kept only for the preview; otherwise each canvas is freed at the end of
            // its turn.
            if (!preview.empty()) kept[i] = std::move(canvas);
        }
    };
    // hardware_concurrency may report 0, so the count is at least 1 and at most 8. The calling
    // thread works too, so the pool holds one thread fewer.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    // After the joins all drawing has finished, so the sheet and the kept pictures are read
    // without locking.
    if (sheet && !sheet->Save(sheetFile)) ++failures;
    if (!preview.empty()) WritePreview(entries, kept, preview);
    if (!fieldPreview.empty()) {
        // The field preview is drawn here directly, outside the entry tables, so --only does not
        // filter it.
        Canvas field(kFieldPreviewWidth, kFieldPreviewHeight);
        DrawFieldPreviews(field);
        if (!field.SavePng(fieldPreview)) ++failures;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("picgen: %zu pictures in %.1f s on %u threads\n", entries.size(), seconds, threads);
    // The exit status is 1 when any game picture, the sheet or the field preview could not be
    // written.
    return failures == 0 ? 0 : 1;
}

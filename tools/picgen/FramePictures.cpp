#include "Paint.h"
#include "Pictures.h"

#include <cmath>

namespace picgen {

namespace {

constexpr Rgb kBubbleBody = Hex(0x1B1548);

// The dialog frame is cut into nine pieces that are stretched along their edges, so
// everything along an edge stays constant and the rounded corners sit inside the 64-pixel
// corner cells. The tail hangs off the lower right corner, inside its 128 x 96 cell.
constexpr double kBoxLeft = 12, kBoxTop = 12, kBoxRight = 180, kBoxBottom = 180;
constexpr double kBoxRadius = 40;

void BubbleBox(cairo_t* cr) {
    RoundedRect(cr, kBoxLeft, kBoxTop, kBoxRight - kBoxLeft, kBoxBottom - kBoxTop, kBoxRadius);
}

void BubbleTail(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 176, 112);
    cairo_curve_to(cr, 196, 140, 218, 164, 246, 176);
    cairo_curve_to(cr, 214, 178, 184, 176, 150, 176);
    cairo_close_path(cr);
}

void BubbleShape(cairo_t* cr) {
    cairo_new_path(cr);
    BubbleBox(cr);
    BubbleTail(cr);
}

// Where the small popup box lives in the same picture: 25..155 x 186..251 (from the top).
constexpr double kPopLeft = 28, kPopTop = 196, kPopRight = 152, kPopBottom = 247;

void CornerOrnament(cairo_t* cr, double cx, double cy) {
    Star(cr, cx, cy, 9, 2.6, 4);
    cairo_set_source_rgba(cr, 0.15, 0.08, 0.02, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke_preserve(cr);
    FillGold(cr, cy - 9, cy + 9, 1.1);
    cairo_new_path(cr);
}

void DrawDialogPieces(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    Glow(canvas,
         [](cairo_t* g) {
             BubbleShape(g);
             SetColour(g, palette::kGlowWarm);
             cairo_set_line_width(g, 6);
             cairo_stroke_preserve(g);
             cairo_fill(g);
         },
         6, 0.45);
    // A wide gold stroke under an opaque body leaves the outer half of the stroke as a
    // clean rim around box and tail together.
    BubbleShape(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 12);
    cairo_set_source_rgb(cr, 0.16, 0.08, 0.02);
    cairo_stroke(cr);
    BubbleShape(cr);
    cairo_set_line_width(cr, 9);
    cairo_pattern_t* gold = GoldPattern(kBoxTop - 4, kBoxTop + 14, 1.0);
    cairo_set_source(cr, gold);
    cairo_stroke(cr);
    cairo_pattern_destroy(gold);
    BubbleShape(cr);
    SetColour(cr, kBubbleBody);
    cairo_fill(cr);
    // A fine dark line just inside the rim of the box (not across the tail's root).
    cairo_save(cr);
    BubbleShape(cr);
    cairo_clip(cr);
    RoundedRect(cr, kBoxLeft + 6.5, kBoxTop + 6.5, kBoxRight - kBoxLeft - 13,
                kBoxBottom - kBoxTop - 13, kBoxRadius - 6);
    SetColour(cr, palette::kLilac, 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    BubbleTail(cr);
    SetColour(cr, kBubbleBody);
    cairo_fill(cr);
    // Ornaments in the three corner cells that are never stretched.
    CornerOrnament(cr, kBoxLeft + 10, kBoxTop + 10);
    CornerOrnament(cr, kBoxRight - 10, kBoxTop + 10);
    CornerOrnament(cr, kBoxLeft + 10, kBoxBottom - 10);
}

void DrawPopupPieces(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = kPopRight - kPopLeft, h = kPopBottom - kPopTop;
    RoundedRect(cr, kPopLeft, kPopTop, w, h, 11);
    cairo_set_source_rgb(cr, 0.16, 0.08, 0.02);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold = GoldPattern(kPopTop, kPopTop + 12, 1.0);
    cairo_set_source(cr, gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    cairo_pattern_destroy(gold);
    SetColour(cr, kBubbleBody);
    cairo_fill(cr);
}

}  // namespace

void DrawDialogFrameAtlas(Canvas& canvas) {
    DrawDialogPieces(canvas);
    // Rows 186..191 are shared by the bottom of the dialog cells and the top of the popup
    // cells: both leave them empty.
    cairo_t* cr = canvas.Context();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 0, 186, canvas.Width(), canvas.Height() - 186);
    cairo_fill(cr);
    cairo_restore(cr);
    DrawPopupPieces(canvas);
}

void DrawContinuePanel(Canvas& canvas) {
    const double w = canvas.Width(), h = canvas.Height();
    GoldRimmedPanel(canvas, 8, 14, w - 16, h - 22, 28, 5, Hex(0x2A1E64), Hex(0x0E0B32), 1.0, 0.4);
    cairo_t* cr = canvas.Context();
    RoundedRect(cr, 22.5, 28.5, w - 45, h - 51, 18);
    SetColour(cr, palette::kGold, 0.4);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Light(cr, w / 2, 60, w * 0.45, palette::kLilac, 0.2);
    // A gold flourish between the question and the level lines.
    const double y = 92;
    cairo_move_to(cr, w / 2 - 120, y);
    cairo_curve_to(cr, w / 2 - 60, y - 6, w / 2 - 30, y + 6, w / 2 - 12, y);
    cairo_move_to(cr, w / 2 + 120, y);
    cairo_curve_to(cr, w / 2 + 60, y - 6, w / 2 + 30, y + 6, w / 2 + 12, y);
    SetColour(cr, palette::kGold, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Star(cr, w / 2, y, 7, 2, 4);
    FillGold(cr, y - 7, y + 7);
    cairo_new_path(cr);
    for (double x : {30.0, w - 30})
        for (double yy : {36.0, h - 30}) {
            Star(cr, x, yy, 10, 3, 4);
            FillGold(cr, yy - 10, yy + 10);
            cairo_new_path(cr);
        }
    // A jewel set into the top of the rim.
    cairo_arc(cr, w / 2, 16, 15, 0, 6.2832);
    cairo_set_source_rgb(cr, 0.16, 0.08, 0.02);
    cairo_fill_preserve(cr);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, 16, 13.5, 0, 6.2832);
    FillGold(cr, 2, 30);
    cairo_new_path(cr);
    Gem(cr, 5, w / 2, 16, 20);
}

void DrawCaptionButton(Canvas& canvas, Look look, const char* caption, double fontSize) {
    DrawButtonBody(canvas, look, canvas.Width() > 160);
    cairo_t* cr = canvas.Context();
    const double cx = canvas.Width() / 2.0;
    const double cy = canvas.Height() / 2.0 + (look == Look::Pressed ? 1 : 0);
    if (look == Look::Active) {
        Glow(canvas,
             [&](cairo_t* g) {
                 SetFont(g, Face::Bold, fontSize);
                 TextPath(g, caption, cx, cy);
                 SetColour(g, palette::kGlowWarm);
                 cairo_fill(g);
             },
             5, 0.45);
    }
    SetFont(cr, Face::Bold, fontSize);
    cairo_new_path(cr);
    TextPath(cr, caption, cx + 0.8, cy + 1.2);
    cairo_set_source_rgba(cr, 0.02, 0.0, 0.08, 0.85);
    cairo_fill(cr);
    TextPath(cr, caption, cx, cy);
    // An inactive caption is a dull grey, so the button reads as one that takes no press.
    const Rgb ink = look == Look::Active     ? Hex(0xFFF8DC)
                    : look == Look::Pressed  ? Hex(0xE8C878)
                    : look == Look::Inactive ? Hex(0x7E7A88)
                                             : Hex(0xF6DFA0);
    SetColour(cr, ink);
    cairo_fill(cr);
}

}  // namespace picgen

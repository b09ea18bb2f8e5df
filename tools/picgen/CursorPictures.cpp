#include "Paint.h"
#include "Pictures.h"

#include <cmath>

namespace picgen {

namespace {

// The pointer's hot spot inside the picture: the game draws the picture 20 pixels left of
// and 18 pixels above the pointer.
constexpr double kTipX = 20, kTipY = 18;

void ArrowPath(cairo_t* cr) {
    static const double points[][2] = {{0, 0},   {0, 31},  {7.5, 24.5}, {12.5, 35.5},
                                       {18, 33}, {13, 22.5}, {22.5, 22.5}};
    cairo_new_path(cr);
    for (const auto& p : points) cairo_line_to(cr, kTipX + p[0], kTipY + p[1]);
    cairo_close_path(cr);
}

void DropShadow(Canvas& canvas, const DrawFn& shape) {
    Glow(canvas,
         [&](cairo_t* g) {
             cairo_translate(g, 2, 3);
             shape(g);
             cairo_set_source_rgb(g, 0.02, 0.0, 0.06);
             cairo_fill(g);
         },
         3, 0.7, false);
}

// A wand from the lower right to a star whose centre is the hot spot.
void Wand(Canvas& canvas, double starSize, double turn, double brightness) {
    cairo_t* cr = canvas.Context();
    const double angle = 0.86 + turn;  // direction from the star down the handle
    const double ex = kTipX + 44 * std::cos(angle), ey = kTipY + 44 * std::sin(angle);
    const double sx = kTipX + 8 * std::cos(angle), sy = kTipY + 8 * std::sin(angle);
    auto handle = [&](cairo_t* g) {
        cairo_new_path(g);
        cairo_move_to(g, sx, sy);
        cairo_line_to(g, ex, ey);
        cairo_set_line_width(g, 5.5);
        cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
    };
    DropShadow(canvas, [&](cairo_t* g) {
        handle(g);
        cairo_stroke_preserve(g);
        cairo_new_path(g);
        Star(g, kTipX, kTipY, starSize, starSize * 0.45, 5);
    });
    // Handle: dark violet wood with gold bands and a gold cap.
    handle(cr);
    cairo_set_source_rgb(cr, 0.08, 0.04, 0.15);
    cairo_stroke(cr);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, ex, ey);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, palette::kViolet);
    cairo_stroke(cr);
    for (double t : {0.25, 0.7, 0.97}) {
        const double bx = sx + (ex - sx) * t, by = sy + (ey - sy) * t;
        cairo_arc(cr, bx, by, t > 0.9 ? 3.4 : 3.0, 0, 6.2832);
        FillGold(cr, by - 3, by + 3);
        cairo_new_path(cr);
    }
    // The star: a warm glow, gold body, light core.
    Light(cr, kTipX, kTipY, starSize * 2.2, palette::kGlowWarm, 0.55 * brightness);
    Star(cr, kTipX, kTipY, starSize, starSize * 0.45, 5);
    cairo_set_source_rgb(cr, 0.25, 0.13, 0.02);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    FillGold(cr, kTipY - starSize, kTipY + starSize, 0.9 + 0.15 * brightness);
    cairo_new_path(cr);
    Light(cr, kTipX, kTipY, starSize * 0.7, {1, 1, 0.9}, 0.8 * brightness);
}

}  // namespace

void DrawCursorNormal(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    DropShadow(canvas, ArrowPath);
    ArrowPath(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.16, 0.08, 0.02);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    FillGold(cr, kTipY, kTipY + 36);
    cairo_new_path(cr);
    // A light edge down the left side of the arrow.
    cairo_move_to(cr, kTipX + 1.5, kTipY + 4);
    cairo_line_to(cr, kTipX + 1.5, kTipY + 27);
    SetColour(cr, palette::kGoldLight, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Twinkle(cr, kTipX + 17, kTipY + 9, 5, palette::kGlowWarm, 0.8);
}

void DrawCursorActive(Canvas& canvas) { Wand(canvas, 10, 0.0, 0.8); }

void DrawCursorPressed(Canvas& canvas) {
    Wand(canvas, 8.5, 0.12, 1.3);
    cairo_t* cr = canvas.Context();
    // A ring of sparks thrown off by the press.
    for (int i = 0; i < 6; ++i) {
        const double a = -0.4 + i * 1.05;
        Twinkle(cr, kTipX + 14 * std::cos(a), kTipY + 14 * std::sin(a), 3.2, palette::kGlowWarm, 0.9);
    }
}

}  // namespace picgen

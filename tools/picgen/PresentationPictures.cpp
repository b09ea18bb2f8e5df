// The presentation's pictures: the pointing hand its steps press with, and the fairy among
// the four books.
#include "Paint.h"
#include "Pictures.h"

#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979;

// The books' leather, in the order earth, fire, air, water.
const Rgb kBookLeather[4] = {Hex(0x2F5A2A), Hex(0x7A2418), Hex(0x5C7FA8), Hex(0x1E3E78)};

// The index finger, straight up from the knuckles, with its tip at (tipX, tipY).
void HandPath(cairo_t* cr, double tipX, double tipY) {
    cairo_new_path(cr);
    cairo_move_to(cr, tipX - 4.5, tipY + 5);
    cairo_arc(cr, tipX, tipY + 5, 4.5, kPi, 2 * kPi);  // the fingertip
    cairo_line_to(cr, tipX + 4.5, tipY + 22);
    // Three curled fingers and the back of the hand.
    for (int i = 0; i < 3; ++i) {
        const double x = tipX + 4.5 + i * 7.0;
        cairo_curve_to(cr, x + 1, tipY + 18, x + 8, tipY + 18, x + 8, tipY + 24);
    }
    cairo_line_to(cr, tipX + 26, tipY + 40);
    cairo_curve_to(cr, tipX + 24, tipY + 50, tipX + 4, tipY + 52, tipX - 2, tipY + 44);
    // The thumb along the left.
    cairo_curve_to(cr, tipX - 10, tipY + 36, tipX - 14, tipY + 28, tipX - 9, tipY + 26);
    cairo_curve_to(cr, tipX - 6, tipY + 25, tipX - 5, tipY + 28, tipX - 4.5, tipY + 30);
    cairo_close_path(cr);
}

// A closed book standing slightly turned: a leather cover with a gold frame and emblem.
void StandingBook(Canvas& canvas, int realm, double cx, double baseY, double w, double h,
                  double turn) {
    cairo_t* cr = canvas.Context();
    cairo_save(cr);
    cairo_translate(cr, cx, baseY);
    cairo_rotate(cr, turn);
    const double x = -w / 2, y = -h;
    Light(cr, 0, -h / 2, h * 0.9, palette::kGlowWarm, 0.25);
    // The pages' edge on the right, then the cover.
    RoundedRect(cr, x + w - 4, y + 5, 12, h - 10, 3);
    SetColour(cr, Hex(0xEFE2C0));
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h, 6);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
    const Rgb leather = kBookLeather[realm];
    const Rgb deep = Mix(leather, Hex(0x000000), 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0, leather.r, leather.g, leather.b);
    cairo_pattern_add_color_stop_rgb(p, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RoundedRect(cr, x + 8, y + 8, w - 16, h - 16, 4);
    cairo_set_line_width(cr, 3);
    SetGoldSource(cr, y, 0);
    cairo_stroke(cr);
    cairo_arc(cr, 0, y + h * 0.42, w * 0.22, 0, 2 * kPi);
    FillGold(cr, y + h * 0.3, y + h * 0.55);
    cairo_new_path(cr);
    Star(cr, 0, y + h * 0.42, w * 0.13, w * 0.06, 5);
    SetColour(cr, deep);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The fairy: a glowing figure with four gossamer wings and a wand star.
void Fairy(Canvas& canvas, double cx, double cy) {
    cairo_t* cr = canvas.Context();
    Light(cr, cx, cy, 150, palette::kGlowWarm, 0.45);
    Light(cr, cx, cy, 60, palette::kMoon, 0.5);
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, cx + side * 34, cy - 22, 36, 18, side * -0.6);
        SetColour(cr, palette::kMist, 0.35);
        cairo_fill_preserve(cr);
        SetColour(cr, palette::kMoon, 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Ellipse(cr, cx + side * 26, cy + 12, 24, 12, side * 0.5);
        SetColour(cr, palette::kLilac, 0.35);
        cairo_fill_preserve(cr);
        SetColour(cr, palette::kMoon, 0.6);
        cairo_stroke(cr);
    }
    // Gown, head and hair.
    cairo_move_to(cr, cx, cy - 20);
    cairo_curve_to(cr, cx + 14, cy, cx + 22, cy + 40, cx + 18, cy + 58);
    cairo_line_to(cr, cx - 18, cy + 58);
    cairo_curve_to(cr, cx - 22, cy + 40, cx - 14, cy, cx, cy - 20);
    cairo_close_path(cr);
    SetColour(cr, palette::kLilac);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - 34, 12, 0, 2 * kPi);
    SetColour(cr, Hex(0xF6D9C4));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - 38, 13, kPi, 2 * kPi);
    SetColour(cr, palette::kGold);
    cairo_fill(cr);
    // The wand raised to the right.
    cairo_move_to(cr, cx + 10, cy - 4);
    cairo_line_to(cr, cx + 46, cy - 52);
    cairo_set_line_width(cr, 3);
    SetGoldSource(cr, cy - 52, cy);
    cairo_stroke(cr);
    Light(cr, cx + 46, cy - 52, 30, palette::kGlowWarm, 0.8);
    Star(cr, cx + 46, cy - 52, 10, 4, 5);
    FillGold(cr, cy - 62, cy - 42, 1.2);
    cairo_new_path(cr);
}

}  // namespace

void DrawPresentationCursor(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    // The fingertip touches the picture's top edge near its left (the presentation draws the
    // picture with its top-left corner on the pointer's point); the hand leans right so that
    // the thumb stays inside.
    const double tipX = 5, tipY = 1, lean = -0.45;
    auto place = [&](cairo_t* g) {
        cairo_translate(g, tipX, tipY);
        cairo_rotate(g, lean);
        HandPath(g, 0, 0);
    };
    Glow(canvas, [&](cairo_t* g) {
        cairo_translate(g, 2, 3);
        place(g);
        cairo_set_source_rgb(g, 0.02, 0.0, 0.06);
        cairo_fill(g);
    }, 3, 0.6, false);
    cairo_save(cr);
    place(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.2, 0.1, 0.02);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    FillGold(cr, 0, 52);
    cairo_new_path(cr);
    cairo_restore(cr);
    Twinkle(cr, tipX + 1, tipY + 4, 5, palette::kGlowWarm, 0.8);
}

void DrawPresentationImage(Canvas& canvas) {
    NightForest(canvas, 91, 1.1);
    cairo_t* cr = canvas.Context();
    Light(cr, 400, 330, 320, palette::kLilac, 0.3);
    // The four books in a half circle, the fairy hovering in their middle.
    const double places[4][3] = {{150, 520, -0.12}, {300, 470, -0.05}, {500, 470, 0.05},
                                 {650, 520, 0.12}};
    for (int realm = 0; realm < 4; ++realm)
        StandingBook(canvas, realm, places[realm][0], places[realm][1], 120, 160,
                     places[realm][2]);
    Fairy(canvas, 400, 260);
    Fireflies(cr, 60, 80, 740, 420, 24, 7);
}

}  // namespace picgen

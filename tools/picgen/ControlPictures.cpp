/*
 * Draws the control pictures: gold-rimmed buttons and scroll buttons, check box, slider, a layered
 * round widget, caption, edit field, message-box tiles and panel, each on a Canvas whose size the
 * caller chooses. Layout comes from the canvas's Width() and Height() or, in several pictures,
 * from fixed pixel coordinates. StyleOf turns a Look into the colours, rim brightness and glow
 * that the button and scroll button hand to GoldRimmedPanel. Some pictures are overlays drawn only
 * with what sits on top, such as the check mark laid over the empty box and the round widget's
 * shading and caption.
 */
#include "Paint.h"
#include "Pictures.h"

#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Body colours, rim brightness and glow of each look of a control.
struct LookStyle {
    // Ends of the body gradient handed to GoldRimmedPanel.
    Rgb top, bottom;
    // Also used as the gold brightness of ornaments and arrows, so they dim with the rim.
    double rim;
    // Zero for Normal and Inactive.
    double glow;
};

// Normal breaks out of the switch to the shared return, which also covers any value the switch
// does not list.
LookStyle StyleOf(Look look) {
    switch (look) {
    case Look::Active: return {Hex(0x6446B4), Hex(0x2C1C6C), 1.12, 0.55};
    case Look::Pressed: return {Hex(0x160E3C), Hex(0x3C2A7C), 0.85, 0.3};
    case Look::Inactive: return {Hex(0x3A3848), Hex(0x1E1C28), 0.45, 0.0};
    case Look::Normal: break;
    }
    return {Hex(0x3E2C80), Hex(0x18104A), 0.92, 0.0};
}

// A small four-pointed gold ornament.
void Ornament(cairo_t* cr, double cx, double cy, double size, double brightness) {
    // A four-pointed star with inner radius 0.3 of the outer; the outline stroke keeps the path so
    // the gold fill covers the same shape, with its gradient spanning the star's full height.
    Star(cr, cx, cy, size, size * 0.3, 4);
    cairo_set_source_rgba(cr, 0.15, 0.08, 0.02, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke_preserve(cr);
    FillGold(cr, cy - size, cy + size, brightness);
    // Clears the path so the next drawing starts fresh.
    cairo_new_path(cr);
}

void PressedInnerShadow(Canvas& canvas, double x, double y, double w, double h, double r) {
    cairo_t* cr = canvas.Context();
    cairo_save(cr);
    RoundedRect(cr, x, y, w, h, r);
    // The clip keeps the shadow inside the rounded body; save and restore drop it again.
    cairo_clip(cr);
    // The gradient runs from the top edge to half the height, so with h = 40 the darkening fades
    // out 20 px below y.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.02, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.02, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Arrow(cairo_t* cr, double cx, double cy, double size, bool up, double brightness) {
    // d flips the shape: for up it is -1, so with size 10 the tip sits 5.5 above cy, the outer
    // corners 3.5 below and the notch 1 below.
    const double d = up ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + d * size * 0.55);
    cairo_line_to(cr, cx + size * 0.6, cy - d * size * 0.35);
    cairo_line_to(cr, cx, cy - d * size * 0.1);
    cairo_line_to(cr, cx - size * 0.6, cy - d * size * 0.35);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.12, 0.06, 0.01, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    FillGold(cr, cy - size * 0.5, cy + size * 0.5, brightness);
    cairo_new_path(cr);
}

void Orb(cairo_t* cr, double cx, double cy, double r, Rgb light, Rgb base, Rgb dark) {
    // The light centre sits 0.35 r left of and 0.4 r above the middle, giving an upper-left
    // highlight that spreads to the dark rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void DrawButton(Canvas& canvas, Look look) { DrawButtonBody(canvas, look, true); }

void DrawButtonBody(Canvas& canvas, Look look, bool ornaments) {
    const LookStyle s = StyleOf(look);
    // A 4-px margin on every side; the radius h/2 makes a pill, so a 200 x 48 canvas gives a 192 x
    // 40 body with corners of radius 20.
    const double x = 4, y = 4, w = canvas.Width() - 8, h = canvas.Height() - 8;
    GoldRimmedPanel(canvas, x, y, w, h, h / 2, 3, s.top, s.bottom, s.rim, s.glow);
    // Inset by 3 on each side with the radius reduced by the same 3, so its curves run parallel to
    // the body's.
    if (look == Look::Pressed) PressedInnerShadow(canvas, x + 3, y + 3, w - 6, h - 6, h / 2 - 3);
    cairo_t* cr = canvas.Context();
    if (look == Look::Active) Light(cr, x + w / 2, y + h * 0.55, w * 0.45, palette::kLilac, 0.35);
    if (!ornaments) return;
    // Ornaments sit 17 px in from each end on the vertical centre line.
    Ornament(cr, x + 17, y + h / 2, 6, s.rim);
    Ornament(cr, x + w - 17, y + h / 2, 6, s.rim);
}

void DrawScrollButton(Canvas& canvas, Look look, bool up) {
    const LookStyle s = StyleOf(look);
    // Only Width() is read, so the picture is laid out as a square of that width: a 30-px canvas
    // gives a 24-px panel with radius 12 and an arrow of size 12.
    const double size = canvas.Width() - 6;
    GoldRimmedPanel(canvas, 3, 3, size, size, size / 2, 2.5, s.top, s.bottom, s.rim, s.glow);
    const double c = canvas.Width() / 2.0;
    // A pressed button shows its arrow one pixel lower.
    const double shift = look == Look::Pressed ? 1 : 0;
    Arrow(canvas.Context(), c, c + shift, size * 0.5, up, s.rim);
}

void DrawCheckBoxOff(Canvas& canvas) {
    // A 5-px margin and a fixed corner radius of 7.
    GoldRimmedPanel(canvas, 5, 5, canvas.Width() - 10, canvas.Height() - 10, 7, 2.5, Hex(0x0E0A2A),
                    Hex(0x2A1E5E), 0.95, 0.0);
}

void DrawCheckBoxOn(Canvas& canvas) {
    // Only the mark: it is laid over the empty box.
    auto tick = [](cairo_t* g) {
        cairo_new_path(g);
        cairo_move_to(g, 10, 20);
        cairo_line_to(g, 17, 28);
        cairo_curve_to(g, 21, 19, 26, 12, 34, 6);
        cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(g, CAIRO_LINE_JOIN_ROUND);
    };
    Glow(canvas,
         [&](cairo_t* g) {
             tick(g);
             cairo_set_line_width(g, 8);
             SetColour(g, palette::kGlowWarm);
             cairo_stroke(g);
         },
         5, 0.7);
    cairo_t* cr = canvas.Context();
    // Rebuilt before each stroke because cairo_stroke consumes the path.
    tick(cr);
    cairo_set_line_width(cr, 6.5);
    cairo_set_source_rgb(cr, 0.18, 0.09, 0.02);
    cairo_stroke(cr);
    tick(cr);
    // The 4-px gold stroke over the 6.5-px dark one leaves a 1.25-px dark edge on each side.
    cairo_set_line_width(cr, 4);
    // The gold gradient spans the mark's height, y 6 to 28.
    cairo_pattern_t* gold = GoldPattern(6, 28, 1.1);
    cairo_set_source(cr, gold);
    cairo_stroke(cr);
    cairo_pattern_destroy(gold);
    Twinkle(cr, 33, 7, 5, palette::kGlowWarm, 0.9);
}

void DrawSliderTrack(Canvas& canvas) {
    const double w = canvas.Width(), h = canvas.Height();
    // A 1-px margin with the radius half the inner height, making a capsule.
    GoldRimmedPanel(canvas, 1, 1, w - 2, h - 2, (h - 2) / 2, 2.5, Hex(0x06051A), Hex(0x1E1650),
                    0.9, 0.0);
}

void DrawSliderFill(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    // Liquid light inside the track's groove, brightest towards the knob.
    RoundedRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
    // The colour runs across the whole canvas width, from violet at the left to warm gold at the
    // right.
    FillLinear(cr, 0, 0, w, 0,
               {{0, {0.45, 0.22, 0.62}}, {0.5, {0.85, 0.5, 0.4}}, {1, {1.0, 0.82, 0.42}}});
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 4, 0, h - 4);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 0.9, 0.55);
    cairo_pattern_add_color_stop_rgba(sheen, 0.45, 1, 1, 0.9, 0.05);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 0.2, 0.05, 0.1, 0.3);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    // A fixed seed; the 14 twinkles stay 10 px from the ends and 7 px from the top and bottom.
    Dice dice(5);
    for (int i = 0; i < 14; ++i)
        Twinkle(cr, dice.Range(10, w - 10), dice.Range(7, h - 7), dice.Range(1.5, 3), {1, 1, 0.9},
                dice.Range(0.4, 0.9));
}

void DrawSliderKnob(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    // r leaves a 2-px margin around the knob.
    const double c = canvas.Width() / 2.0, r = c - 2;
    Glow(canvas,
         [&](cairo_t* g) {
             // The shadow disc is offset one pixel right and two down from the knob.
             cairo_arc(g, c + 1, c + 2, r, 0, 2 * kPi);
             cairo_set_source_rgb(g, 0, 0, 0.05);
             cairo_fill(g);
         },
         2, 0.7, false);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.2, 0.1, 0.02);
    cairo_fill(cr);
    // The gold disc, 1 px smaller than the dark one, leaves a 1-px dark rim.
    cairo_arc(cr, c, c, r - 1, 0, 2 * kPi);
    FillGold(cr, c - r, c + r);
    cairo_new_path(cr);
    // A violet orb of 0.55 r forms the knob's jewel.
    Orb(cr, c, c, r * 0.55, Hex(0xF2E6FF), palette::kLilac, palette::kViolet);
    Twinkle(cr, c - r * 0.2, c - r * 0.22, r * 0.3, {1, 1, 1}, 0.9);
}

void DrawRoundCore(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    // A 4-px margin around the ball.
    const double c = canvas.Width() / 2.0, r = c - 4;
    Orb(cr, c, c, r, Hex(0x6A5AD8), Hex(0x2A1C78), Hex(0x0A0626));
    // Stars caught inside the glass.
    Dice dice(31);
    for (int i = 0; i < 22; ++i) {
        // Distances are capped at 0.85 r so the stars stay inside the glass; taking the square
        // root of Unit() spreads the points evenly over the disc's area when Unit() is uniform on
        // 0 to 1.
        const double a = dice.Range(0, 2 * kPi), d = std::sqrt(dice.Unit()) * r * 0.85;
        const double x = c + d * std::cos(a), y = c + d * std::sin(a);
        if (dice.Unit() < 0.25)
            Twinkle(cr, x, y, dice.Range(2.5, 5), palette::kMoon, 0.8);
        else {
            SetColour(cr, palette::kMoon, dice.Range(0.3, 0.8));
            cairo_arc(cr, x, y, dice.Range(0.5, 1.2), 0, 2 * kPi);
            cairo_fill(cr);
        }
    }
    Light(cr, c, c + r * 0.35, r * 0.9, palette::kLilac, 0.3);
}

void DrawRoundCoreFilled(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    // Uses the same centre and radius as DrawRoundCore, so both cores fill the same circle.
    const double c = canvas.Width() / 2.0, r = c - 4;
    Orb(cr, c, c, r, Hex(0xFFF2B0), Hex(0xE89A2A), Hex(0x5A2A06));
    Light(cr, c, c + r * 0.3, r, palette::kGlowWarm, 0.5);
    Dice dice(37);
    for (int i = 0; i < 16; ++i) {
        const double a = dice.Range(0, 2 * kPi), d = std::sqrt(dice.Unit()) * r * 0.8;
        Twinkle(cr, c + d * std::cos(a), c + d * std::sin(a), dice.Range(2, 4.5), {1, 1, 0.85}, 0.8);
    }
}

void DrawRoundShading(Canvas& canvas, bool pressed) {
    cairo_t* cr = canvas.Context();
    const double c = canvas.Width() / 2.0, r = c - 4;
    // Darkening towards the lower edge gives the ball its depth.
    cairo_pattern_t* depth = cairo_pattern_create_radial(c - r * 0.2, c - r * 0.3, r * 0.3, c, c, r);
    // Pressed raises the darkness at every stop, for example 0.5 to 0.65 at the rim.
    cairo_pattern_add_color_stop_rgba(depth, 0, 0, 0, 0.05, pressed ? 0.25 : 0.0);
    cairo_pattern_add_color_stop_rgba(depth, 0.75, 0, 0, 0.05, pressed ? 0.35 : 0.1);
    cairo_pattern_add_color_stop_rgba(depth, 1, 0, 0, 0.05, pressed ? 0.65 : 0.5);
    cairo_set_source(cr, depth);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(depth);
    // Glossy window reflection across the top.
    cairo_save(cr);
    // The translate and scale turn the unit circle drawn below into an ellipse with half-axes 0.68
    // r and 0.36 r, centred 0.48 r above the ball's centre.
    cairo_translate(cr, c, c - r * 0.48);
    cairo_scale(cr, r * 0.68, r * 0.36);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, -1, 0, 1);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, pressed ? 0.32 : 0.6);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, gloss);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    // The gold setting around the ball.
    cairo_arc(cr, c, c, r - 1.5, 0, 2 * kPi);
    // A 7-px dark stroke under a 5-px gold one leaves a 1-px dark edge on each side of the ring.
    cairo_set_line_width(cr, 7);
    cairo_set_source_rgb(cr, 0.18, 0.09, 0.02);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    cairo_pattern_t* gold = GoldPattern(c - r, c + r, pressed ? 0.8 : 1.0);
    cairo_set_source(cr, gold);
    cairo_stroke(cr);
    cairo_pattern_destroy(gold);
    // Eight studs set 45 degrees apart on the ring, each a dark 3.2-px disc with a pale 1.8-px
    // highlight shifted 0.6 px up and left.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        cairo_arc(cr, c + (r - 1.5) * std::cos(a), c + (r - 1.5) * std::sin(a), 3.2, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.2, 0.1, 0.02);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1.0, 0.93, 0.7);
        cairo_new_path(cr);
        cairo_arc(cr, c + (r - 1.5) * std::cos(a) - 0.6, c + (r - 1.5) * std::sin(a) - 0.6, 1.8, 0,
                  2 * kPi);
        cairo_fill(cr);
    }
}

void DrawRoundBoard(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double c = canvas.Width() / 2.0;
    // The leaves use fixed pixel sizes reaching 108 px from the centre, so a canvas narrower than
    // 216 px crops them.
    Light(cr, c, c, c, palette::kLilac, 0.5);
    // A wreath of gold leaves and rays around the ball's seat.
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        // Each leaf is built in a rotated frame; the path is kept in device space, so it survives
        // the restore and the 16 leaves collect into one path that is stroked and filled together.
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 70, -9);
        cairo_curve_to(cr, 86, -12, 100, -4, 108, 0);
        cairo_curve_to(cr, 100, 4, 86, 12, 70, 9);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0.16, 0.08, 0.02);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    // The gold gradient spans the leaves' full reach, c - 108 to c + 108.
    FillGold(cr, c - 108, c + 108, 0.9);
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        // The half step places each ornament midway between two leaves, 80 px out.
        const double a = (i + 0.5) * kPi / 8;
        Ornament(cr, c + 80 * std::cos(a), c + 80 * std::sin(a), 7, 1.0);
    }
    // A dark seat of radius 68, just inside the leaves' inner ends at 70.
    cairo_arc(cr, c, c, 68, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.05, 0.03, 0.12);
    cairo_fill(cr);
}

void DrawRoundCaption(Canvas& canvas, bool shadow, const char* caption, double size) {
    const double cx = canvas.Width() / 2.0, cy = canvas.Height() / 2.0;
    // The caption and its shadow are separate pictures: shadow true draws only the dark offset
    // copy.
    if (!shadow) {
        // Pale gold letters with a dark rim read over both the blue and the gold core.
        Glow(canvas,
             [&](cairo_t* g) {
                 SetFont(g, Face::Bold, size);
                 TextPath(g, caption, cx, cy);
                 SetColour(g, palette::kGlowWarm);
                 cairo_fill(g);
             },
             6, 0.6);
        cairo_t* cr = canvas.Context();
        SetFont(cr, Face::Bold, size);
        cairo_new_path(cr);
        TextPath(cr, caption, cx, cy);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroking at 4 px before the fill leaves 2 px of dark outline outside the letters.
        cairo_set_line_width(cr, 4);
        cairo_set_source_rgb(cr, 0.12, 0.05, 0.16);
        cairo_stroke_preserve(cr);
        // The ink gradient spans a fixed 14 px above and below the centre, whatever the font size.
        cairo_pattern_t* ink = cairo_pattern_create_linear(0, cy - 14, 0, cy + 14);
        cairo_pattern_add_color_stop_rgb(ink, 0, 1.0, 1.0, 0.94);
        cairo_pattern_add_color_stop_rgb(ink, 1, 1.0, 0.84, 0.5);
        cairo_set_source(cr, ink);
        cairo_fill(cr);
        cairo_pattern_destroy(ink);
        return;
    }
    Glow(canvas,
         [&](cairo_t* g) {
             SetFont(g, Face::Bold, size);
             // The shadow is offset 1 px right and 2 px down, and its 5-px stroke under the fill
             // thickens the letters.
             TextPath(g, caption, cx + 1, cy + 2);
             cairo_set_line_width(g, 5);
             cairo_set_source_rgb(g, 0.02, 0.0, 0.06);
             cairo_stroke_preserve(g);
             cairo_fill(g);
         },
         4, 0.85, false);
}

void DrawEditField(Canvas& canvas) {
    const double w = canvas.Width(), h = canvas.Height();
    GoldRimmedPanel(canvas, 2, 2, w - 4, h - 4, 9, 2, Hex(0x07061C), Hex(0x1C1550), 0.8, 0.0);
    // The inner shadow sits 2 px inside the panel, with its radius reduced from 9 to 7 to match.
    PressedInnerShadow(canvas, 4, 4, w - 8, h - 8, 7);
}

void DrawMessageTiles(Canvas& canvas) {
    // Nine 40-pixel tiles (corners, edges, middle) of a box; edges and middle repeat, so
    // they stay constant along their run and the corners hold all the rounding.
    // Flat colours only: a gradient would show a band at every repeat.
    cairo_t* cr = canvas.Context();
    // Fixed pixel coordinates for a 120-px picture: the box runs from 3 to 117, and its corner
    // radius 16 ends at 19 px, inside the first 40-px tile.
    RoundedRect(cr, 3, 3, 114, 114, 16);
    SetColour(cr, Hex(0x221A58));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgb(cr, 0.16, 0.08, 0.02);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetColour(cr, palette::kGold);
    cairo_stroke(cr);
    RoundedRect(cr, 7.5, 7.5, 105, 105, 12);
    SetColour(cr, palette::kGoldLight, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void DrawPanel(Canvas& canvas) {
    const double w = canvas.Width(), h = canvas.Height();
    // An 8-px margin and a corner radius of 26.
    GoldRimmedPanel(canvas, 8, 8, w - 16, h - 16, 26, 5, Hex(0x2A1E64), Hex(0x0C0A2C), 1.0, 0.35);
    cairo_t* cr = canvas.Context();
    // A fine inner line and starry corners.
    RoundedRect(cr, 22.5, 22.5, w - 45, h - 45, 16);
    SetColour(cr, palette::kGold, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Light(cr, w / 2, h * 0.15, w * 0.4, palette::kLilac, 0.18);
    // One ornament near each corner, 24 px in from both edges.
    for (double x : {24.0, w - 24})
        for (double y : {24.0, h - 24}) Ornament(cr, x, y, 11, 1.05);
    // A fixed seed; the 40 faint dots stay 30 px from every edge.
    Dice dice(9);
    for (int i = 0; i < 40; ++i) {
        SetColour(cr, palette::kMoon, dice.Range(0.05, 0.3));
        cairo_arc(cr, dice.Range(30, w - 30), dice.Range(30, h - 30), dice.Range(0.5, 1.3), 0, 2 * kPi);
        cairo_fill(cr);
    }
}

}  // namespace picgen

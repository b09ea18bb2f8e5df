/*
 * Paints the title screen's pictures: the load screen with its label, shining name, bar frame,
 * fill and empty track, the splash screens, the menu background and the icon. The full load screen
 * and the separate label draw the same logo through TitleLogo, and the label subtracts its own
 * top-left corner from the screen position so both logos fall on the same screen pixels. TitleSize
 * measures the name once and caches the result, so the logo and the shining name share one letter
 * size. Most screens start from NightForest with a fixed seed, so each picture comes out the same
 * on every run.
 */
#include "Paint.h"
#include "Pictures.h"

#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The name that is measured, drawn in the logo and drawn in the shine; TitleSize refits the letter
// size whenever this text changes.
constexpr const char* kTitle = "Glimmerwood";

// Load screen layout, in picture pixels from the top-left of the 800 x 600 screen. The
// screen places the label's lower-left corner at (218, 168) and centres the shine over the
// name at (398, 341), both counted from the bottom.
constexpr double kTitleX = 398, kTitleY = 600 - 341;
// The screen counts from the bottom, so 600 - 168 = 432 is the label's lower edge counted from the
// top, and subtracting the label's 256-pixel height gives a top of 176; kTitleY works out to 600 -
// 341 = 259.
constexpr double kLabelLeft = 218, kLabelTop = 600 - 168 - 256;
// The name's width at scale 1, and the span of the flourish under it (half of this to each side of
// the centre).
constexpr double kTitleWidth = 300;

// The letter size at which the name is kTitleWidth wide, so that its flourish and
// sparkles fit inside the 360-pixel label.
double TitleSize() {
    // Zero means not yet measured; the first call measures and every later call returns the cached
    // value.
    static double size = 0;
    if (size == 0) {
        // A 1 x 1 canvas serves only to get a cairo context with a font on it.
        Canvas probe(1, 1);
        SetFont(probe.Context(), Face::Bold, 100);
        cairo_text_extents_t e;
        cairo_text_extents(probe.Context(), kTitle, &e);
        // Text width grows in proportion to font size, so one measurement at size 100 gives the
        // fitting size: a name 450 wide at 100 gives 100 * 300 / 450 = 66.7.
        size = 100 * kTitleWidth / e.width;
    }
    return size;
}

// The game's name with its crown of sparkles and a flourish, centred on (cx, cy).
void TitleLogo(Canvas& canvas, double cx, double cy, double scale, double glow) {
    cairo_t* cr = canvas.Context();
    // The scale enlarges both the letters and the flourish, so 1.45 on the title splash makes the
    // name 435 wide.
    const double size = TitleSize() * scale;
    GoldText(canvas, kTitle, Face::Bold, size, cx, cy, glow, 1.05);
    // Flourish under the letters, with a gem at its heart.
    const double y = cy + size * 0.62;
    // At scale 1 this is 150. Each curve runs from the name's outer edge inward and stops 0.3 *
    // size short of the centre, which leaves a gap for the gem.
    const double half = kTitleWidth * scale * 0.5;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half, y);
    cairo_curve_to(cr, cx - half * 0.6, y + size * 0.12, cx - half * 0.3, y - size * 0.1, cx - size * 0.3, y);
    cairo_move_to(cr, cx + half, y);
    cairo_curve_to(cr, cx + half * 0.6, y + size * 0.12, cx + half * 0.3, y - size * 0.1, cx + size * 0.3, y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The dark stroke is drawn first and left in place, then a narrower gold stroke follows the
    // same path, which gives gold lines with a dark rim. The floors keep small logos readable: at
    // size 40, 0.045 * 40 = 1.8 and 0.028 * 40 = 1.12.
    cairo_set_line_width(cr, std::max(1.5, size * 0.045));
    cairo_set_source_rgba(cr, 0.16, 0.08, 0.02, 0.8);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, size * 0.028));
    SetColour(cr, palette::kGold);
    cairo_stroke(cr);
    // The gem of kind 3 sits at the flourish's centre, between the two curves' inner ends.
    Gem(cr, 3, cx, y, size * 0.42);
    // The sparkles are placed from the name's ends (half) and its height, so they follow the
    // logo's scale.
    Twinkle(cr, cx - half - size * 0.1, cy - size * 0.45, size * 0.24, palette::kGlowWarm, 0.9);
    Twinkle(cr, cx + half + size * 0.05, cy - size * 0.35, size * 0.17, palette::kGlowWarm, 0.8);
    Twinkle(cr, cx - half * 0.42, cy - size * 0.6, size * 0.14, palette::kMoon, 0.9);
}

// A dark shadow offset by (1, 1.5) at 80% of alpha goes down first, then the pale text; alpha
// fades both together.
void Subtitle(Canvas& canvas, const char* text, double cx, double cy, double size, double alpha) {
    cairo_t* cr = canvas.Context();
    SetFont(cr, Face::Italic, size);
    // TextPath adds to the current path, so any leftover path is cleared first.
    cairo_new_path(cr);
    TextPath(cr, text, cx + 1, cy + 1.5);
    cairo_set_source_rgba(cr, 0.02, 0.0, 0.06, 0.8 * alpha);
    cairo_fill(cr);
    TextPath(cr, text, cx, cy);
    SetColour(cr, Hex(0xE8DCF8), alpha);
    cairo_fill(cr);
}

// A soft bright halo where the title stands, so the letters float on light.
void TitleHalo(cairo_t* cr, double strength) {
    cairo_save(cr);
    cairo_translate(cr, kTitleX, kTitleY);
    // The horizontal stretch about the title's centre turns the round light into an ellipse 286
    // wide (110 * 2.6) and 110 tall, matching the name's long shape.
    cairo_scale(cr, 2.6, 1.0);
    Light(cr, 0, 0, 110, palette::kLilac, 0.35 * strength);
    cairo_restore(cr);
}

void DarkFloorForBar(cairo_t* cr) {
    // The vertical ramp is clear at y 400 and y 520 and densest (alpha 0.45) at 60%, which is y
    // 472. The darkened rectangle spans x 150..650, so the band has no hard top or bottom edge.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 400, 0, 520);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.02, 0.0, 0.08, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.02, 0.0, 0.08, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.0, 0.08, 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 150, 400, 500, 120);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The capsule (radius h / 2) first gets a left-to-right ramp from violet to gold, then a
// top-to-bottom sheen over it: pale at the top, nearly clear in the middle, shaded at the bottom.
void LiquidLight(cairo_t* cr, double x, double y, double w, double h, uint32_t seed) {
    RoundedRect(cr, x, y, w, h, h / 2);
    FillLinear(cr, x, 0, x + w, 0,
               {{0, {0.42, 0.2, 0.7}}, {0.55, {0.88, 0.52, 0.45}}, {1, {1.0, 0.86, 0.45}}});
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 0.9, 0.6);
    cairo_pattern_add_color_stop_rgba(sheen, 0.45, 1, 1, 0.9, 0.05);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 0.25, 0.05, 0.15, 0.35);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    // The fixed seed gives the same sparkles on every run. One sparkle per 14 pixels of width, so
    // a fill 140 wide gets 10, kept 6 pixels from the ends and 4 from the top and bottom.
    Dice dice(seed);
    for (int i = 0; i < static_cast<int>(w / 14); ++i)
        Twinkle(cr, dice.Range(x + 6, x + w - 6), dice.Range(y + 4, y + h - 4), dice.Range(1.5, 3.2),
                {1, 1, 0.9}, dice.Range(0.4, 0.9));
}

}  // namespace

// Seed 11 is also used by the click-to-start screen, so both screens show the same trees; only
// this one has the logo and the darkened band.
void DrawLoadScreen(Canvas& canvas) {
    NightForest(canvas, 11, 1.0);
    cairo_t* cr = canvas.Context();
    TitleHalo(cr, 0.8);
    TitleLogo(canvas, kTitleX, kTitleY, 1.0, 0.7);
    DarkFloorForBar(cr);
}

void DrawClickToStartScreen(Canvas& canvas) {
    // The same forest, awake: brighter mist, more fireflies and a light on the title.
    NightForest(canvas, 11, 1.6);
    cairo_t* cr = canvas.Context();
    // Only the halo is drawn here and no logo, at 1.4 times its strength instead of the load
    // screen's 0.8.
    TitleHalo(cr, 1.4);
    Fireflies(cr, 120, 140, 680, 560, 30, 91);
    Light(cr, 400, 560, 260, palette::kGlowWarm, 0.12);
}

void DrawLoadLabel(Canvas& canvas) {
    // Subtracting the label's top-left corner turns the screen's title point into label
    // coordinates, (398 - 218, 259 - 176) = (180, 83), so the logo lines up with the one on the
    // load screen.
    TitleLogo(canvas, kTitleX - kLabelLeft, kTitleY - kLabelTop, 1.0, 0.85);
    Subtitle(canvas, "a tale of gems and fairy light", kTitleX - kLabelLeft, 178, 19, 0.95);
}

void DrawLoadName(Canvas& canvas) {
    // Drawn only through the sweeping shine, added onto the label: bright letters and halo.
    const double cx = canvas.Width() / 2.0, cy = canvas.Height() / 2.0;
    // In the glow pass the letters are stroked 10 wide as well as filled, which fattens them so
    // the glow spreads past their outlines. The sharp letters are then drawn over it.
    Glow(canvas,
         [&](cairo_t* g) {
             // The same letter size as the logo at scale 1, so the shine's letters fall over the
             // label's letters.
             SetFont(g, Face::Bold, TitleSize());
             TextPath(g, kTitle, cx, cy);
             SetColour(g, palette::kGlowWarm);
             cairo_set_line_width(g, 10);
             cairo_stroke_preserve(g);
             cairo_fill(g);
         },
         14, 0.8);
    cairo_t* cr = canvas.Context();
    SetFont(cr, Face::Bold, TitleSize());
    cairo_new_path(cr);
    TextPath(cr, kTitle, cx, cy);
    cairo_set_source_rgba(cr, 1.0, 0.97, 0.85, 0.9);
    cairo_fill(cr);
}

void DrawLoadPanel(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    // A gold frame whose window (10..354 x 10..34) lies exactly over the bar.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    RoundedRect(cr, 10, 10, w - 20, h - 20, (h - 20) / 2);
    cairo_set_source_rgb(cr, 0.16, 0.08, 0.02);
    cairo_fill(cr);
    // The gold ring (3 to 9) lies inside the dark ring (2 to 10), leaving a one-pixel dark rim on
    // each side of the gold.
    RoundedRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    RoundedRect(cr, 9, 9, w - 18, h - 18, (h - 18) / 2);
    FillGold(cr, 3, h - 3);
    cairo_new_path(cr);
    // A half-pixel offset puts the one-pixel line on whole pixels along the window's edge.
    RoundedRect(cr, 10.5, 10.5, w - 21, h - 21, (h - 21) / 2);
    cairo_set_source_rgba(cr, 0.1, 0.04, 0.0, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A four-pointed star caps each end of the frame, centred 12 pixels in from the side.
    for (double x : {12.0, w - 12}) {
        Star(cr, x, h / 2, 9, 2.5, 4);
        cairo_set_source_rgb(cr, 0.16, 0.08, 0.02);
        cairo_set_line_width(cr, 1);
        cairo_stroke_preserve(cr);
        FillGold(cr, h / 2 - 9, h / 2 + 9, 1.15);
        cairo_new_path(cr);
    }
}

void DrawLoadFill(Canvas& canvas) {
    LiquidLight(canvas.Context(), 0, 0, canvas.Width(), canvas.Height(), 17);
}

// Same capsule shape as LiquidLight's fill, so the fill drawn over the track covers it exactly.
void DrawLoadEmpty(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    RoundedRect(cr, 0, 0, w, h, h / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.02, 0.01, 0.07);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.08, 0.28);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void DrawStudioSplash(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    SetColour(cr, palette::kNightDeep);
    cairo_paint(cr);
    Light(cr, w / 2, h * 0.42, 360, palette::kIndigo, 0.9);
    Stars(cr, w, h, 140, 5);
    // A crescent moon with a quill laid across it.
    const double mx = w / 2, my = h * 0.38, r = 92;
    Light(cr, mx, my, r * 2.4, palette::kGlowWarm, 0.25);
    cairo_new_path(cr);
    // The second circle is moved up and to the right and is smaller (0.86 r). Under even-odd,
    // clipping to the two circles keeps only the area inside exactly one of them; the full disc
    // filled gold through that clip leaves a crescent on the lower-left side.
    cairo_arc(cr, mx, my, r, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, mx + r * 0.42, my - r * 0.18, r * 0.86, 0, 2 * kPi);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_arc(cr, mx, my, r, 0, 2 * kPi);
    FillGold(cr, my - r, my + r, 1.05);
    cairo_restore(cr);
    // The even-odd rule was set before cairo_save, so the restore left it in place; it is reset by
    // hand so the feather fills normally.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    // Quill: a long feather from lower left to upper right.
    cairo_save(cr);
    // The path is built in a rotated frame and the frame is restored before filling or stroking,
    // so the gradient below uses plain screen coordinates. The same translate and rotate are
    // repeated for the shaft and the barbs so all three line up.
    cairo_translate(cr, mx + 10, my + 4);
    cairo_rotate(cr, -0.9);
    cairo_move_to(cr, -125, 0);
    cairo_curve_to(cr, -60, -26, 60, -34, 120, -4);
    cairo_curve_to(cr, 60, 14, -40, 20, -125, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    // The ramp runs from lower left (lilac) to upper right (near white), along the feather as the
    // -0.9 rotation tilts it upward to the right.
    cairo_pattern_t* feather = cairo_pattern_create_linear(mx - 100, my + 100, mx + 100, my - 100);
    cairo_pattern_add_color_stop_rgb(feather, 0, 0.5, 0.42, 0.85);
    cairo_pattern_add_color_stop_rgb(feather, 1, 0.95, 0.93, 1.0);
    cairo_set_source(cr, feather);
    cairo_fill(cr);
    cairo_pattern_destroy(feather);
    cairo_save(cr);
    cairo_translate(cr, mx + 10, my + 4);
    cairo_rotate(cr, -0.9);
    // The shaft starts at -150, past the vane's end at -125, so the bare quill tip sticks out at
    // the lower left.
    cairo_move_to(cr, -150, 2);
    cairo_curve_to(cr, -40, -6, 50, -10, 118, -4);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.3, 0.2, 0.55, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Fine barbs slanting away from the shaft.
    cairo_save(cr);
    cairo_translate(cr, mx + 10, my + 4);
    cairo_rotate(cr, -0.9);
    // t takes 23 values, from -100 to 98 in steps of 9. The reach follows a sine arch over the
    // vane: about 5.7 at t = -100, 18 near t = -2, and about 3.6 at t = 98. Barbs above the shaft
    // are longer than those below (full reach against 0.6).
    for (double t = -100; t < 105; t += 9) {
        const double shaft = -3;
        const double reach = 18 * std::sin((t + 125) / 245.0 * kPi);
        cairo_move_to(cr, t, shaft - 2);
        cairo_line_to(cr, t + reach * 0.6, shaft - 2 - reach);
        cairo_move_to(cr, t, shaft + 1);
        cairo_line_to(cr, t + reach * 0.5, shaft + 1 + reach * 0.6);
    }
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.35, 0.25, 0.65, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    GoldText(canvas, "Quillmoor Studios", Face::Display, 54, w / 2, h * 0.7, 0.6);
    Subtitle(canvas, "presents", w / 2, h * 0.79, 22, 0.85);
}

void DrawTitleSplash(Canvas& canvas) {
    NightForest(canvas, 23, 1.3);
    cairo_t* cr = canvas.Context();
    cairo_save(cr);
    // The same stretched-light trick as TitleHalo, but centred on the splash's own title point
    // (400, 280) and stretched 2.4 times.
    cairo_translate(cr, 400, 280);
    cairo_scale(cr, 2.4, 1.0);
    Light(cr, 0, 0, 140, palette::kLilac, 0.45);
    cairo_restore(cr);
    TitleLogo(canvas, 400, 270, 1.45, 0.9);
    Subtitle(canvas, "a tale of gems and fairy light", 400, 370, 26, 0.95);
}

void DrawSoundSplash(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    SetColour(cr, palette::kNightDeep);
    cairo_paint(cr);
    Light(cr, w / 2, h * 0.4, 380, palette::kViolet, 0.8);
    Stars(cr, w, h, 160, 8);
    // The six gems of the forest in a ring around a fairy light.
    const double cx = w / 2, cy = h * 0.4;
    Light(cr, cx, cy, 150, palette::kGlowWarm, 0.55);
    Twinkle(cr, cx, cy, 34, palette::kGlowWarm, 1.0);
    for (int i = 0; i < 6; ++i) {
        // The angle starts at -π/2, straight up, and steps 60°; i picks both the colour and the
        // gem kind. For i = 1, a = -π/6 gives a gem at (cx + 130, cy - 75) on the 150-pixel ring.
        const double a = -kPi / 2 + i * kPi / 3;
        const double gx = cx + 150 * std::cos(a), gy = cy + 150 * std::sin(a);
        Light(cr, gx, gy, 100, GemColour(i), 0.6);
        Gem(cr, i, gx, gy, 80);
    }
    Subtitle(canvas, "Match the gems. Wake the forest.", w / 2, h * 0.8, 34, 1.0);
    Subtitle(canvas, "Best enjoyed with sound on", w / 2, h * 0.88, 20, 0.7);
}

void DrawMenuBackground(Canvas& canvas) {
    NightForest(canvas, 47, 1.2);
    cairo_t* cr = canvas.Context();
    // A glade of light in the middle where the menu stands.
    cairo_save(cr);
    // Stretched 1.5 times horizontally, the 230-radius light becomes a glade 690 wide and 460 tall
    // around the menu.
    cairo_translate(cr, 400, 330);
    cairo_scale(cr, 1.5, 1.0);
    Light(cr, 0, 0, 230, palette::kLilac, 0.3);
    cairo_restore(cr);
}

void DrawIcon(Canvas& canvas) {
    // Only the width is read, so the icon assumes a square canvas. Every size is a fraction of it,
    // so the same code serves any icon size.
    const double s = canvas.Width();
    GoldRimmedPanel(canvas, 2, 2, s - 4, s - 4, s * 0.22, s * 0.05, Hex(0x3A2880), Hex(0x0E0A30), 1.0, 0.0);
    cairo_t* cr = canvas.Context();
    Light(cr, s / 2, s / 2, s * 0.45, palette::kLilac, 0.5);
    Gem(cr, 3, s / 2, s / 2 + s * 0.02, s * 0.72);
    Twinkle(cr, s * 0.78, s * 0.22, s * 0.1, palette::kGlowWarm, 0.9);
}

}  // namespace picgen

// The story's pictures: the cut-scenes' backdrops (500 x 340, one per scene), their props
// and characters, the lantern's and the flag's frames, the carved frame around the scene
// window, and the final screen's dusk sky, town, clouds and frame.
//
// Canvas coordinates run from the top-left; the game places these pictures from the
// bottom-left, so a point (x, y) of the game is canvas (x, height - y).
#include "Paint.h"
#include "Pictures.h"

#include <cmath>
#include <string>

namespace picgen {

namespace {

// Paints every cut-scene and final-screen picture with cairo onto a Canvas, and StoryPictures
// lists each one with its file path, its pixel size and the function that draws it. The Draw
// functions compose scenes from a few local helpers (Gradient, Hills, SoftCloud, Houses, Tower)
// and from shared painting helpers. Each helper that scatters shapes builds its own Dice from a
// seed constant passed in by its caller. Within each function, later fills cover earlier ones, so
// the order of calls sets the layering. The lantern and the flag are each drawn by one function
// taking a frame number 0..5.
constexpr double kPi = 3.14159265358979323846;

// Paints the whole canvas with a vertical gradient whose stop offsets run from 0 at the top to 1
// at y = h. cairo_set_source takes its own reference to the pattern, so destroying it right after
// the paint is fine.
void Gradient(cairo_t* cr, double h, std::initializer_list<std::pair<double, Rgb>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgb(p, s.first, s.second.r, s.second.g, s.second.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Rolling hills along baseY, filled down to the bottom.
void Hills(cairo_t* cr, double w, double h, double baseY, double amplitude, Rgb colour,
           uint32_t seed) {
    // Two random phases shift the two sine waves, so each seed gives a different ridge. The
    // weights 0.6 and 0.4 sum to 1, so the ridge stays within baseY ± amplitude. For example,
    // DrawBackFire passes baseY 278.8 and amplitude 14, giving a ridge between 264.8 and 292.8.
    Dice dice(seed);
    const double p1 = dice.Range(0, 6), p2 = dice.Range(0, 6);
    // The path starts at the bottom-left corner and samples the ridge every 4 px. It then drops to
    // the bottom-right corner, so the fill covers everything below the ridge even when w is not a
    // multiple of 4.
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 4)
        cairo_line_to(cr, x, baseY - amplitude * (0.6 * std::sin(x / w * 5 + p1) +
                                                  0.4 * std::sin(x / w * 11 + p2)));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
}

void SoftCloud(cairo_t* cr, double cx, double cy, double w, double h, Rgb colour, double alpha,
               uint32_t seed) {
    // Nine overlapping radial blobs make one cloud. Each blob is offset by up to ±0.38 w
    // horizontally and by −0.2 h to +0.15 h vertically, with a radius of 0.22 to 0.34 w.
    Dice dice(seed);
    for (int i = 0; i < 9; ++i) {
        const double x = cx + dice.Range(-0.38, 0.38) * w;
        const double y = cy + dice.Range(-0.2, 0.15) * h;
        const double r = dice.Range(0.22, 0.34) * w;
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
        // Each blob holds full alpha at its centre, falls to 60% of it at 0.6 of the radius and
        // reaches zero at the rim.
        cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, alpha);
        cairo_pattern_add_color_stop_rgba(p, 0.6, colour.r, colour.g, colour.b, alpha * 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
        // The source is set before the scale below, so its gradient stays circular in unscaled
        // space, and only the arc's outline is squashed into an ellipse.
        cairo_set_source(cr, p);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The squash is applied about the blob's own centre. For DrawCloud's 200 x 80 canvas, w =
        // 160 and h = 64, so each blob is 64 / 160 × 1.6 = 0.64 times as tall as it is wide.
        cairo_scale(cr, 1.0, h / w * 1.6);
        cairo_translate(cr, -x, -y);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        // The restore comes before the fill because the path was already recorded in device space,
        // so the fill still uses the squashed outline.
        cairo_restore(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// A row of houses with steep roofs and lit windows, standing on groundY.
void Houses(cairo_t* cr, double x0, double x1, double groundY, double scale, Rgb wall, Rgb roof,
            uint32_t seed) {
    // Every dice call below draws from this one Dice, so adding or reordering a call changes every
    // later house for the same seed.
    Dice dice(seed);
    // Houses are placed left to right starting at x0. The last one starts before x1 but may reach
    // past it.
    for (double x = x0; x < x1;) {
        // Each house gets a random width of 34..58 and a wall height of 30..60, both multiplied by
        // scale.
        const double w = dice.Range(34, 58) * scale, hw = dice.Range(30, 60) * scale;
        const double top = groundY - hw;
        cairo_rectangle(cr, x, top, w, hw);
        SetColour(cr, wall);
        cairo_fill(cr);
        // The roof overhangs the wall by 4 × scale on each side, and its peak sits 22..40 × scale
        // above the wall top.
        cairo_move_to(cr, x - 4 * scale, top);
        cairo_line_to(cr, x + w / 2, top - dice.Range(22, 40) * scale);
        cairo_line_to(cr, x + w + 4 * scale, top);
        cairo_close_path(cr);
        SetColour(cr, roof);
        cairo_fill(cr);
        // There are two window slots, at 22% and 62% of the wall width and 30% of the way down it.
        // A slot stays dark whenever dice.Unit() comes out below 0.35.
        for (int k = 0; k < 2; ++k) {
            if (dice.Unit() < 0.35) continue;
            const double wx = x + w * (0.22 + 0.4 * k), wy = top + hw * 0.3;
            Light(cr, wx + 4 * scale, wy + 5 * scale, 12 * scale, palette::kGlowWarm, 0.35);
            cairo_rectangle(cr, wx, wy, 8 * scale, 10 * scale);
            SetColour(cr, palette::kGlowWarm, 0.95);
            cairo_fill(cr);
        }
        // Consecutive houses are separated by a random gap of 2..10 × scale.
        x += w + dice.Range(2, 10) * scale;
    }
}

// Draws a tower whose body is centred on cx and rises h above groundY.
void Tower(cairo_t* cr, double cx, double groundY, double w, double h, Rgb body, Rgb roof) {
    cairo_rectangle(cr, cx - w / 2, groundY - h, w, h);
    SetColour(cr, body);
    cairo_fill(cr);
    // The roof reaches 0.65 w to each side, wider than the body, and its peak is 1.3 w above the
    // body's top.
    cairo_move_to(cr, cx - w * 0.65, groundY - h);
    cairo_line_to(cr, cx, groundY - h - w * 1.3);
    cairo_line_to(cr, cx + w * 0.65, groundY - h);
    cairo_close_path(cr);
    SetColour(cr, roof);
    cairo_fill(cr);
    // Three lit windows sit at 25%, 50% and 75% of the height. For DrawBackDawn's tower (groundY
    // 262, h 110) they fall at y 234.5, 207 and 179.5.
    for (int k = 0; k < 3; ++k) {
        const double wy = groundY - h * (0.25 + 0.25 * k);
        Light(cr, cx, wy, w * 0.5, palette::kGlowWarm, 0.3);
        RoundedRect(cr, cx - w * 0.12, wy - w * 0.18, w * 0.24, w * 0.34, w * 0.1);
        SetColour(cr, palette::kGlowWarm);
        cairo_fill(cr);
    }
}

// ---------------------------------------------------------------- backdrops (500 x 340)

void DrawBackProlog(Canvas& c) { NightForest(c, 301, 1.0); }

void DrawBackFire(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // The gradient stops run from the top of the sky down to the ground at the bottom.
    Gradient(cr, h, {{0, Hex(0x12061E)}, {0.5, Hex(0x4A1228)}, {0.75, Hex(0xA8401E)}, {1, Hex(0x2A0A10)}});
    // Stars are scattered only over the top 40% of the canvas.
    Stars(cr, w, h * 0.4, 60, 17);
    // A mountain breathing fire, and lava running down.
    cairo_move_to(cr, 90, h * 0.8);
    // The mountain is a trapezoid with a flat crater from x 230 to 280 at y 110. Its feet are at x
    // 90 and 430 on y = 0.8 h, which is 272.
    cairo_line_to(cr, 230, 110);
    cairo_line_to(cr, 280, 110);
    cairo_line_to(cr, 430, h * 0.8);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x220A16));
    cairo_fill(cr);
    // The glow is centred on the crater's midpoint, x 255.
    Light(cr, 255, 110, 90, palette::kEmber, 0.7);
    // Three lava streams start just below the crater, with line widths 4, 3 and 2 px. They end
    // near the foot, spread from x 220 to 300.
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, 245 + 8 * k, 112);
        cairo_curve_to(cr, 235 + 20 * k, 170, 260 - 15 * k, 200, 220 + 40 * k, h * 0.78);
        cairo_set_line_width(cr, 4 - k);
        SetColour(cr, palette::kEmber, 0.8);
        cairo_stroke(cr);
    }
    // The foreground hills are drawn after the mountain so they hide its feet.
    Hills(cr, w, h, h * 0.82, 14, Hex(0x1A0810), 5);
    Mist(cr, w, h * 0.8, 20, palette::kEmber, 0.25);
}

void DrawBackAir(Canvas& c) {
    cairo_t* cr = c.Context();
    const double h = c.Height();
    Gradient(cr, h, {{0, Hex(0x1B2A6E)}, {0.55, Hex(0x6A78C8)}, {1, Hex(0xC8B6E8)}});
    // In canvas coordinates these clouds sit low (y 250 and 280) and high (y 90).
    SoftCloud(cr, 110, 250, 220, 60, palette::kMoon, 0.55, 3);
    SoftCloud(cr, 390, 280, 240, 60, palette::kMoon, 0.5, 4);
    SoftCloud(cr, 300, 90, 200, 50, palette::kMoon, 0.35, 5);
    // Floating islands with slender towers.
    for (int k = 0; k < 2; ++k) {
        // The first island is centred at (130, 200) at full size. The second is at (360, 170) at
        // 0.8 scale.
        const double cx = k == 0 ? 130 : 360, cy = k == 0 ? 200 : 170, s = k == 0 ? 1.0 : 0.8;
        cairo_move_to(cr, cx - 70 * s, cy);
        // The curve bulges downward from the flat top at cy, forming the island's underside.
        cairo_curve_to(cr, cx - 40 * s, cy + 60 * s, cx + 40 * s, cy + 60 * s, cx + 70 * s, cy);
        cairo_close_path(cr);
        SetColour(cr, Hex(0x3A3470));
        cairo_fill(cr);
        // The tower's ground line is the island's top edge, cy.
        Tower(cr, cx, cy, 22 * s, 70 * s, Hex(0x463E88), Hex(0x2A2458));
    }
}

void DrawBackWater(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // The shore line is at 0.55 × 340 = 187. The sky, the stars and the tree line all end there,
    // and the water fills everything below it.
    const double shore = h * 0.55;
    NightSky(cr, h, shore, 380, 70, 26);
    Stars(cr, w, shore, 80, 23);
    TreeLine(cr, w, shore, 50, Hex(0x120E34), 24, 0.9);
    // The lake: dark water with the moon's path and ripples.
    cairo_rectangle(cr, 0, shore, w, h - shore);
    cairo_pattern_t* water = cairo_pattern_create_linear(0, shore, 0, h);
    cairo_pattern_add_color_stop_rgb(water, 0, 0.10, 0.12, 0.32);
    cairo_pattern_add_color_stop_rgb(water, 1, 0.03, 0.03, 0.12);
    cairo_set_source(cr, water);
    cairo_fill(cr);
    // The moon's path is drawn as 14 strokes centred on x 380, the x passed to NightSky. Each
    // stroke is 11 px lower and 3 px longer on each side than the one above, and its alpha drops
    // by 0.03. The last stroke lies at y 187 + 8 + 143 = 338 with alpha 0.11, inside the 340 px
    // canvas.
    for (int k = 0; k < 14; ++k) {
        const double y = shore + 8 + k * 11, half = 10 + k * 3;
        cairo_move_to(cr, 380 - half, y);
        cairo_line_to(cr, 380 + half, y);
        cairo_set_line_width(cr, 2);
        SetColour(cr, palette::kMoon, 0.5 - k * 0.03);
        cairo_stroke(cr);
    }
    Mist(cr, w, shore + 6, 16, palette::kMist, 0.25);
}

void DrawBackDawn(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    Gradient(cr, h, {{0, Hex(0x2A2466)}, {0.45, Hex(0xB0609A)}, {0.7, Hex(0xF4B070)}, {1, Hex(0x3A2440)}});
    // A warm glow behind the tower, at (250, 230).
    Light(cr, 250, 230, 140, palette::kGlowWarm, 0.6);
    SoftCloud(cr, 120, 90, 200, 40, Hex(0xF6C6D8), 0.45, 8);
    SoftCloud(cr, 400, 120, 180, 36, Hex(0xF6C6D8), 0.4, 9);
    // The far hills' ridge runs between y 238 and 262. The houses and the tower stand on y 262, so
    // the ridge shows behind them.
    Hills(cr, w, h, 250, 12, Hex(0x3C2450), 11);
    Houses(cr, 20, 480, 262, 0.9, Hex(0x2A1A3A), Hex(0x4A2038), 12);
    Tower(cr, 250, 262, 26, 110, Hex(0x2E1E40), Hex(0x4A2038));
    // The near hills are drawn last and cover the foot of the houses and the tower.
    Hills(cr, w, h, 300, 8, Hex(0x1E1228), 13);
}

// ---------------------------------------------------------------- props

void DrawCloud(Canvas& c) {
    SoftCloud(c.Context(), c.Width() / 2.0, c.Height() / 2.0, c.Width() * 0.8, c.Height() * 0.8,
              palette::kMoon, 0.8, 41);
}

void DrawBook(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    Light(cr, w / 2, h / 2, w / 2, palette::kGlowWarm, 0.5);
    // side 0 draws the left page (s = −1) and side 1 the mirrored right page (s = +1). Both pages
    // start at the spine, x = w/2.
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        cairo_move_to(cr, w / 2, h * 0.3);
        cairo_curve_to(cr, w / 2 + s * w * 0.2, h * 0.2, w / 2 + s * w * 0.35, h * 0.25,
                       w / 2 + s * w * 0.42, h * 0.28);
        cairo_line_to(cr, w / 2 + s * w * 0.42, h * 0.78);
        cairo_curve_to(cr, w / 2 + s * w * 0.3, h * 0.74, w / 2 + s * w * 0.15, h * 0.76,
                       w / 2, h * 0.84);
        cairo_close_path(cr);
        SetColour(cr, palette::kGoldLight);
        // fill_preserve keeps the page outline so that the same path can be stroked with the
        // darker gold.
        cairo_fill_preserve(cr);
        SetColour(cr, palette::kGoldDeep);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Four text lines per page run from near the spine to near the outer edge. Each ends 0.02
        // h higher at the outer end, so the lines slope slightly upward toward the edge.
        for (int k = 0; k < 4; ++k) {
            cairo_move_to(cr, w / 2 + s * w * 0.08, h * (0.38 + 0.1 * k));
            cairo_line_to(cr, w / 2 + s * w * 0.36, h * (0.36 + 0.1 * k));
            SetColour(cr, palette::kGoldDark, 0.5);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    }
}

void DrawKey(Canvas& c) {
    cairo_t* cr = c.Context();
    const double h = c.Height();
    // The outer arc runs clockwise and the inner arc counter-clockwise, so under cairo's default
    // nonzero fill rule the inner disc cancels and only the ring is filled.
    cairo_arc(cr, h / 2, h / 2, h * 0.36, 0, 2 * kPi);
    cairo_arc_negative(cr, h / 2, h / 2, h * 0.18, 2 * kPi, 0);
    FillGold(cr, 0, h);
    // Starts a fresh path, so no part of the ring's path is included in the shaft fill.
    cairo_new_path(cr);
    // The shaft runs from 0.85 h to 0.1 h short of the right edge. For the 96 x 40 key that is x
    // 34 to 92, and the two teeth start at x 76 and 62.
    cairo_rectangle(cr, h * 0.85, h * 0.42, c.Width() - h * 0.95, h * 0.16);
    cairo_rectangle(cr, c.Width() - h * 0.5, h * 0.5, h * 0.14, h * 0.32);
    cairo_rectangle(cr, c.Width() - h * 0.85, h * 0.5, h * 0.14, h * 0.26);
    FillGold(cr, 0, h);
}

void DrawTowerProp(Canvas& c) {
    // On the 80 x 200 canvas the body is 40 wide and 124 tall, and the roof peak lands at y 200 −
    // 124 − 52 = 24.
    Tower(c.Context(), c.Width() / 2.0, c.Height(), c.Width() * 0.5, c.Height() * 0.62,
          Hex(0x3A2E6A), Hex(0x241A48));
}

void DrawBird(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // The wings are four curves: the two upper edges meet at the body's centre, (0.5 w, 0.55 h),
    // and the two lower edges return to the left tip.
    cairo_move_to(cr, w * 0.05, h * 0.3);
    cairo_curve_to(cr, w * 0.25, h * 0.1, w * 0.4, h * 0.4, w * 0.5, h * 0.55);
    cairo_curve_to(cr, w * 0.6, h * 0.4, w * 0.75, h * 0.1, w * 0.95, h * 0.3);
    cairo_curve_to(cr, w * 0.75, h * 0.3, w * 0.6, h * 0.6, w * 0.5, h * 0.8);
    cairo_curve_to(cr, w * 0.4, h * 0.6, w * 0.25, h * 0.3, w * 0.05, h * 0.3);
    SetColour(cr, Hex(0x1A1440));
    cairo_fill(cr);
    // The head turned to the right, so mirroring shows.
    cairo_arc(cr, w * 0.62, h * 0.62, h * 0.1, 0, 2 * kPi);
    SetColour(cr, Hex(0x1A1440));
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.68, h * 0.6);
    cairo_line_to(cr, w * 0.8, h * 0.64);
    cairo_line_to(cr, w * 0.68, h * 0.68);
    // The beak is a small triangle pointing right from the head.
    SetColour(cr, palette::kGold);
    cairo_fill(cr);
}

void DrawSalamander(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    Light(cr, w / 2, h / 2, w / 2, palette::kEmber, 0.35);
    cairo_move_to(cr, w * 0.05, h * 0.6);
    cairo_curve_to(cr, w * 0.2, h * 0.3, w * 0.35, h * 0.75, w * 0.5, h * 0.5);
    cairo_curve_to(cr, w * 0.65, h * 0.3, w * 0.8, h * 0.35, w * 0.95, h * 0.45);
    cairo_curve_to(cr, w * 0.85, h * 0.65, w * 0.65, h * 0.7, w * 0.5, h * 0.68);
    cairo_curve_to(cr, w * 0.35, h * 0.9, w * 0.2, h * 0.6, w * 0.05, h * 0.6);
    // The body gradient runs horizontally, from dark red on the left to orange at the right, where
    // the eye sits.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.6, 0.1, 0.05);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.6, 0.15);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, w * 0.88, h * 0.44, h * 0.05, 0, 2 * kPi);
    SetColour(cr, palette::kGoldLight);
    cairo_fill(cr);
}

void DrawBoat(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    cairo_move_to(cr, w * 0.05, h * 0.7);
    // The hull is the area between its flat top at 0.7 h and a curve that dips to nearly the
    // bottom of the canvas.
    cairo_curve_to(cr, w * 0.3, h * 0.98, w * 0.7, h * 0.98, w * 0.95, h * 0.7);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x3A2418));
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.48, h * 0.1, w * 0.03, h * 0.62);
    SetColour(cr, Hex(0x2A1A10));
    cairo_fill(cr);
    // The sail bulges out to the right of the mast.
    cairo_move_to(cr, w * 0.52, h * 0.12);
    cairo_curve_to(cr, w * 0.75, h * 0.3, w * 0.78, h * 0.5, w * 0.52, h * 0.64);
    cairo_close_path(cr);
    SetColour(cr, palette::kMoon, 0.9);
    cairo_fill(cr);
    // The lamp's glow is drawn last, so it lies over the hull.
    Light(cr, w * 0.3, h * 0.6, h * 0.25, palette::kGlowWarm, 0.6);
}

// A mossy tree stump, a seat for the fairy.
void DrawStump(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // The trunk flares from its cut top at 0.22 h to a full-width base at the bottom edge.
    cairo_move_to(cr, w * 0.08, h);
    cairo_curve_to(cr, w * 0.2, h * 0.8, w * 0.2, h * 0.4, w * 0.22, h * 0.22);
    cairo_line_to(cr, w * 0.78, h * 0.22);
    cairo_curve_to(cr, w * 0.8, h * 0.4, w * 0.8, h * 0.8, w * 0.92, h);
    cairo_close_path(cr);
    cairo_pattern_t* bark = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(bark, 0, 0.16, 0.10, 0.14);
    cairo_pattern_add_color_stop_rgb(bark, 0.5, 0.30, 0.20, 0.24);
    cairo_pattern_add_color_stop_rgb(bark, 1, 0.12, 0.08, 0.12);
    cairo_set_source(cr, bark);
    cairo_fill(cr);
    cairo_pattern_destroy(bark);
    // The cut top is drawn as a pale ellipse with a darker inner ellipse inside it.
    Ellipse(cr, w / 2, h * 0.22, w * 0.28, h * 0.1);
    SetColour(cr, Hex(0x8A6A5A));
    cairo_fill(cr);
    Ellipse(cr, w / 2, h * 0.22, w * 0.16, h * 0.05);
    SetColour(cr, Hex(0x6A4E44));
    cairo_fill(cr);
    Ellipse(cr, w * 0.3, h * 0.3, w * 0.12, h * 0.06);
    SetColour(cr, Hex(0x3E6A48), 0.8);
    cairo_fill(cr);
    // The mushrooms sit at the stump's right foot.
    GlowingMushrooms(cr, w * 0.82, h * 0.98, 0.5, 61);
}

void DrawGlow(Canvas& c) {
    // The radius is half the width, so the light fades out at the canvas edge.
    Light(c.Context(), c.Width() / 2.0, c.Height() / 2.0, c.Width() / 2.0, palette::kGlowWarm, 1.0);
}

// A lantern on a post; its flame leans and swells through the frames.
void DrawLanternFrame(Canvas& c, int frame) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // frame 0..5 maps to one full turn, so the frame after 5 would repeat frame 0 and the six
    // frames loop without a jump.
    const double t = frame / 6.0 * 2 * kPi;
    // The lean swings ±3 px once per loop. The swell, between 0.82 and 1.18, runs at twice that
    // rate and is offset by 1 radian; at frame 0 it is about 1.15.
    const double lean = 3 * std::sin(t), swell = 1.0 + 0.18 * std::sin(2 * t + 1);
    Light(cr, w / 2, h * 0.42, w * 0.5 * swell, palette::kEmber, 0.45);
    // The flame's tip rises 16 × swell above 0.42 h, and its base is at 0.52 h.
    cairo_move_to(cr, w / 2, h * 0.42 - 16 * swell);
    cairo_curve_to(cr, w / 2 + lean + 8, h * 0.42, w / 2 + 6, h * 0.5, w / 2, h * 0.52);
    cairo_curve_to(cr, w / 2 - 6, h * 0.5, w / 2 + lean - 8, h * 0.42, w / 2, h * 0.42 - 16 * swell);
    SetColour(cr, palette::kGlowWarm);
    cairo_fill(cr);
    // The cage and the cap.
    cairo_rectangle(cr, w * 0.25, h * 0.25, w * 0.5, h * 0.32);
    // The gold source is spread over the cage's own height, 0.25 h to 0.57 h.
    SetGoldSource(cr, h * 0.25, h * 0.57, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.18, h * 0.25);
    cairo_line_to(cr, w * 0.5, h * 0.12);
    cairo_line_to(cr, w * 0.82, h * 0.25);
    cairo_close_path(cr);
    FillGold(cr, h * 0.12, h * 0.25, 0.8);
    // Starts a fresh path so the post below is not filled together with the cap.
    cairo_new_path(cr);
    // The post runs from the bottom of the cage to the bottom of the canvas.
    cairo_rectangle(cr, w * 0.46, h * 0.57, w * 0.08, h * 0.43);
    SetColour(cr, Hex(0x2A1A30));
    cairo_fill(cr);
}

// A pennant on a pole waving through the frames.
void DrawFlagFrame(Canvas& c, int frame) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // One full turn of the phase per six frames, as in DrawLanternFrame.
    const double phase = frame / 6.0 * 2 * kPi;
    // The pole is the strip x 4..8, so the pennant starts at x 8.
    cairo_rectangle(cr, 4, 4, 4, h - 4);
    FillGold(cr, 0, h, 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 8);
    for (double x = 8; x <= w - 4; x += 2)
        cairo_line_to(cr, x, 8 + 5 * std::sin(x / 14.0 - phase) * (x - 8) / w);
    const double tip = 8 + 14 + 5 * std::sin((w - 4) / 14.0 - phase);
    cairo_line_to(cr, w - 4, tip);
    // The bottom edge starts 28 px below the top edge at the pole and closes in by 14 px toward
    // the tip, while carrying the same wave.
    for (double x = w - 4; x >= 8; x -= 2)
        cairo_line_to(cr, x, 8 + 28 - 14 * (x - 8) / w + 5 * std::sin(x / 14.0 - phase) * (x - 8) / w);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.2, 0.75);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.55, 1.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// ---------------------------------------------------------------- the scene window's frame

void DrawMultFrame(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // The window: x 150..650, 28..368 from the top.
    constexpr double wx = 150, wy = 28, ww = 500, wh = 340;
    NightForest(c, 77, 0.5);
    cairo_rectangle(cr, 0, 0, w, h);
    // Darkens the forest behind the frame.
    SetColour(cr, palette::kNightDeep, 0.55);
    cairo_fill(cr);
    Stars(cr, w, h, 120, 78);
    // A carved gold moulding around the window, with gems at the corners.
    for (int ring = 0; ring < 3; ++ring) {
        const double m = 6 + ring * 7;
        RoundedRect(cr, wx - m, wy - m, ww + 2 * m, wh + 2 * m, 6 + ring * 3);
        SetGoldSource(cr, wy - m, wy + wh + m, 1.0 - ring * 0.25);
        cairo_set_line_width(cr, ring == 0 ? 4 : 3);
        cairo_stroke(cr);
    }
    Glow(c, [&](cairo_t* g) {
        RoundedRect(g, wx - 8, wy - 8, ww + 16, wh + 16, 8);
        SetColour(g, palette::kGlowWarm, 0.8);
        cairo_set_line_width(g, 4);
        cairo_stroke(g);
    }, 8, 0.5);
    // The gems sit 13 px outside each corner, in the middle of the moulding.
    const double cx[2] = {wx - 13, wx + ww + 13}, cy[2] = {wy - 13, wy + wh + 13};
    int kind = 0;
    // The nesting visits left-top, left-bottom, right-top and right-bottom, giving gem kinds 0, 1,
    // 2 and 3.
    for (double gx : cx)
        for (double gy : cy) Gem(cr, kind++ % 6, gx, gy, 22);
    // A plaque below the window for the book's line.
    GoldRimmedPanel(c, 250, 400, 300, 70, 16, 3, palette::kIndigo, palette::kNight, 0.9, 0.4);
    for (int side = 0; side < 2; ++side) {
        // Each twinkle's x mirrors the other's across the 800 px width: 800 − 90 = 710 and 800 −
        // 60 = 740.
        Twinkle(cr, side == 0 ? 90 : 710, 470, 18, palette::kGoldLight, 0.8);
        Twinkle(cr, side == 0 ? 60 : 740, 120, 12, palette::kMist, 0.7);
    }
    // Clear the window last: the scene shows through.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, wx, wy, ww, wh);
    cairo_fill(cr);
    // Restoring OVER makes later drawing on this context blend normally instead of erasing.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// ---------------------------------------------------------------- final screen

void DrawDuskSky(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // The gradient stops run from night at the top, through a warm band, to dark at the horizon.
    Gradient(cr, h, {{0, Hex(0x1A1850)}, {0.3, Hex(0x58348A)}, {0.55, Hex(0xC06A8A)},
                     {0.72, Hex(0xF2A868)}, {1, Hex(0x4A2A48)}});
    Stars(cr, w, h * 0.25, 50, 91);
    // Game y 521 becomes canvas y 600 − 521 = 79, using the bottom-left rule given at the head of
    // the file.
    Light(cr, 395, 600 - 521, 120, palette::kGlowWarm, 0.35);
}

// The town across the left 515 pixels; a chimney at (154, 272) from the bottom and a
// garden wall on which the fairy sits at (40, 111).
void DrawFinalTown(Canvas& c) {
    cairo_t* cr = c.Context();
    const double h = c.Height();
    // On the 600 px canvas the far hills' ridge lies between y 340 and 360. The houses and towers
    // stand lower, on y 365, and are drawn over it.
    Hills(cr, 515, h, h - 250, 10, Hex(0x3A2456), 31);
    Houses(cr, 10, 500, h - 235, 1.1, Hex(0x2E1E44), Hex(0x48203A), 32);
    Tower(cr, 300, h - 235, 34, 150, Hex(0x2A1C40), Hex(0x421C36));
    Tower(cr, 430, h - 235, 26, 110, Hex(0x2A1C40), Hex(0x421C36));
    // The house with the smoking chimney.
    cairo_rectangle(cr, 110, h - 250, 90, 70);
    SetColour(cr, Hex(0x24183A));
    cairo_fill(cr);
    cairo_move_to(cr, 100, h - 250);
    cairo_line_to(cr, 155, h - 290);
    cairo_line_to(cr, 210, h - 250);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x3E1A32));
    cairo_fill(cr);
    // The chimney spans x 145..163, centred on x 154. Its cap, at y 308..314, is 3 px wider on
    // each side.
    cairo_rectangle(cr, 145, h - 290, 18, 30);
    SetColour(cr, Hex(0x30203A));
    cairo_fill(cr);
    cairo_rectangle(cr, 142, h - 278 - 14, 24, 6);
    SetColour(cr, Hex(0x1E1428));
    cairo_fill(cr);
    // Foreground: a dark slope and the garden wall.
    Hills(cr, 515, h, h - 150, 12, Hex(0x1C1230), 33);
    // Her seat is about 34 px above her position.
    constexpr double seat = 111 + 34;
    // The wall's top is 145 px above the bottom, at canvas y 455, and it reaches past the bottom
    // edge.
    cairo_rectangle(cr, 0, h - seat, 130, h);
    SetColour(cr, Hex(0x2A2038));
    cairo_fill(cr);
    // Five capping stones, 24 px wide on a 26 px pitch, at x 1, 27, 53, 79 and 105.
    for (double x = 0; x < 130; x += 26) {
        cairo_rectangle(cr, x + 1, h - seat + 1, 24, 12);
        SetColour(cr, Hex(0x3A2E4A));
        cairo_fill(cr);
    }
    // The fireflies stay within x 20..480 and canvas y 400..580.
    Fireflies(cr, 20, h - 200, 480, h - 20, 14, 34);
}

void DrawFinalCloud(Canvas& c, uint32_t seed) {
    // The seed is passed through, so each caller's seed gives a differently shaped cloud.
    SoftCloud(c.Context(), c.Width() / 2.0, c.Height() / 2.0, c.Width() * 0.8, c.Height() * 0.75,
              Hex(0xFFE0E8), 0.9, seed);
}

void DrawFinalFrame(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // A gold border round the screen and a carved post between the picture and the panel.
    for (int ring = 0; ring < 2; ++ring) {
        const double m = 4 + ring * 7;
        RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, 10);
        SetGoldSource(cr, 0, h, 1.0 - 0.3 * ring);
        cairo_set_line_width(cr, ring == 0 ? 8 : 3);
        cairo_stroke(cr);
    }
    // The post spans x 509..521 and is centred on x 515, the right edge of the town picture.
    cairo_rectangle(cr, 509, 10, 12, h - 20);
    FillGold(cr, 0, h, 0.8);
    // Clears the post's path so the gems start from an empty path.
    cairo_new_path(cr);
    // Gems top and bottom of the post, plus one at the top-left and one at the bottom-right
    // corner.
    Gem(cr, 3, 515, 14, 18);
    Gem(cr, 0, 515, h - 14, 18);
    Gem(cr, 2, 14, 14, 16);
    Gem(cr, 4, w - 14, h - 14, 16);
}

}  // namespace

std::vector<PictureEntry> StoryPictures() {
    // Each entry holds a path, a width and height in pixels, and the function that draws it.
    const std::string m = "textures/Mult/", f = "textures/Final/";
    std::vector<PictureEntry> pictures = {
        {m + "MultBackground.png", 800, 600, DrawMultFrame},
        {m + "BackProlog.jpg", 500, 340, DrawBackProlog},
        {m + "BackFire.jpg", 500, 340, DrawBackFire},
        {m + "BackAir.jpg", 500, 340, DrawBackAir},
        {m + "BackWater.jpg", 500, 340, DrawBackWater},
        {m + "BackDawn.jpg", 500, 340, DrawBackDawn},
        {m + "Cloud.png", 200, 80, DrawCloud},
        {m + "Book.png", 120, 90, DrawBook},
        {m + "Key.png", 96, 40, DrawKey},
        {m + "Tower.png", 80, 200, DrawTowerProp},
        {m + "Bird.png", 72, 44, DrawBird},
        {m + "Salamander.png", 128, 56, DrawSalamander},
        {m + "Boat.png", 140, 96, DrawBoat},
        {m + "Glow.png", 128, 128, DrawGlow},
        {m + "Stump.png", 120, 64, DrawStump},
        {f + "FinalScreenSky.jpg", 800, 600, DrawDuskSky},
        {f + "FinalScreenTown.png", 800, 600, DrawFinalTown},
        {f + "FinalScreenCloud1.png", 200, 80, [](Canvas& c) { DrawFinalCloud(c, 51); }},
        {f + "FinalScreenCloud2.png", 160, 64, [](Canvas& c) { DrawFinalCloud(c, 52); }},
        {f + "FinalScreenRamka.png", 800, 600, DrawFinalFrame},
    };
    // Adds six lantern frames and six flag frames, named 00 to 05. Only frame 0 of each sets the
    // trailing field to true.
    for (int k = 0; k < 6; ++k) {
        const std::string n = "0" + std::to_string(k);
        pictures.push_back({m + "Lantern" + n + ".png", 48, 80,
                            [k](Canvas& c) { DrawLanternFrame(c, k); }, k == 0});
        pictures.push_back({m + "Flag" + n + ".png", 96, 64,
                            [k](Canvas& c) { DrawFlagFrame(c, k); }, k == 0});
    }
    return pictures;
}

}  // namespace picgen

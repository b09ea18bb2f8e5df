// The energy receivers of the four books, their pulsing glyphs, the tree and the waterfall
// of a full receiver, the guide arrow, and the fish of the deep-water styles.
#include "FieldPictures.h"
#include "Tileable.h"

#include <algorithm>
#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The element colours of the books: gold-green Earth, orange Fire, pale cyan Air, blue Water.
const Rgb kBookGlow[4] = {Hex(0xB8F070), Hex(0xFF9A3A), Hex(0xC8F4FF), Hex(0x58B8FF)};
// Paired with kBookGlow by book index. kBookGlow gives the outer colour of each emblem, this table
// its bright inner one.
const Rgb kBookCore[4] = {Hex(0xF4FFD0), Hex(0xFFE8A0), Hex(0xFFFFFF), Hex(0xD8F4FF)};

// Adds a closed leaf outline and does not fill it. The outline runs from (x, y) along angle to a
// tip length away, about 0.35 length wide on each side. Because cairo stores the path in device
// space, restoring the matrix keeps the rotated shape, and several leaves can gather into one path
// before a single fill.
void Leaf(cairo_t* cr, double x, double y, double length, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -length * 0.35, length * 0.75, -length * 0.3, length, 0);
    cairo_curve_to(cr, length * 0.75, length * 0.3, length * 0.3, length * 0.35, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Adds a flame outline with its tip height above base and its bottom 0.08 height below base; the
// caller fills it. The right bulge reaches 0.75 width and the left 0.7, so the flame leans
// slightly.
void FlamePath(cairo_t* cr, double cx, double base, double height, double width) {
    cairo_move_to(cr, cx, base - height);
    cairo_curve_to(cr, cx + width * 0.2, base - height * 0.6, cx + width * 0.75, base - height * 0.45,
                   cx + width * 0.45, base - height * 0.05);
    cairo_curve_to(cr, cx + width * 0.3, base + height * 0.08, cx - width * 0.3, base + height * 0.08,
                   cx - width * 0.45, base - height * 0.05);
    cairo_curve_to(cr, cx - width * 0.7, base - height * 0.4, cx - width * 0.1, base - height * 0.55,
                   cx, base - height);
    cairo_close_path(cr);
}

}  // namespace

// book indexes the four-entry colour tables, so it must be 0 to 3; 3 takes the default Water
// branch. s is half of size, and a glow of 0 skips the halo. Example: size 26 and glow 0.4 give s
// 13 and a halo of radius 19.5 at strength 0.28.
void ElementEmblem(cairo_t* cr, int book, double cx, double cy, double size, double glow) {
    const Rgb colour = kBookGlow[book], core = kBookCore[book];
    const double s = size / 2;
    if (glow > 0) Light(cr, cx, cy, s * 1.5, colour, 0.7 * glow);
    // Keeps the round caps and joins, and any transform, from reaching the caller's context;
    // paired with the restore at the end.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (book) {
    case 0: {  // Earth: a sprout of three leaves on a mound
        cairo_move_to(cr, cx, cy + s * 0.8);
        cairo_curve_to(cr, cx - s * 0.05, cy + s * 0.3, cx + s * 0.05, cy, cx, cy - s * 0.2);
        SetColour(cr, core);
        cairo_set_line_width(cr, s * 0.12);
        cairo_stroke(cr);
        // The three leaves gather into one path and are filled together by the next fill.
        Leaf(cr, cx, cy - s * 0.15, s * 0.75, -kPi / 2 - 0.2);
        Leaf(cr, cx, cy + s * 0.1, s * 0.7, -0.55);
        Leaf(cr, cx, cy + s * 0.2, s * 0.7, kPi + 0.55);
        SetColour(cr, Mix(colour, core, 0.4));
        cairo_fill(cr);
        // The arc from 1.15π to 1.85π is the upper part of a circle centred 1.15 s below the
        // emblem's centre, so it curves over as a mound whose top is at cy + 0.6 s.
        cairo_arc(cr, cx, cy + s * 1.15, s * 0.55, kPi * 1.15, kPi * 1.85);
        SetColour(cr, colour);
        cairo_set_line_width(cr, s * 0.1);
        cairo_stroke(cr);
        break;
    }
    case 1:  // Fire: a flame with its bright heart
        FlamePath(cr, cx, cy + s * 0.8, s * 1.7, s * 1.2);
        SetColour(cr, colour);
        cairo_fill(cr);
        FlamePath(cr, cx, cy + s * 0.8, s * 1.0, s * 0.7);
        SetColour(cr, core);
        cairo_fill(cr);
        break;
    case 2:  // Air: a spiral of wind with two streaks
        // The radius grows from 0.1 s to 0.1 + 0.3 × 2.6 = 0.88 s over 1.3 turns, and y is negated
        // because the canvas counts y downward. The first line_to, with no current point, starts
        // the path.
        for (double a = 0; a < 2.6 * kPi; a += 0.1) {
            const double r = s * (0.1 + 0.3 * a / kPi);
            cairo_line_to(cr, cx + r * std::cos(a), cy - r * std::sin(a));
        }
        SetColour(cr, core);
        cairo_set_line_width(cr, s * 0.13);
        cairo_stroke(cr);
        // Two streaks, at 0.45 s and 0.75 s below the centre; the lower one is shorter, from −0.6
        // s to 0.3 s rather than −0.9 s to 0.5 s.
        for (int k = 0; k < 2; ++k) {
            const double y = cy + s * (0.45 + 0.3 * k);
            cairo_move_to(cr, cx - s * (0.9 - 0.3 * k), y);
            cairo_line_to(cr, cx + s * (0.5 - 0.2 * k), y);
        }
        SetColour(cr, colour);
        cairo_set_line_width(cr, s * 0.1);
        cairo_stroke(cr);
        break;
    default: {  // Water: a drop with a wave inside
        cairo_move_to(cr, cx, cy - s * 0.95);
        cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.4, cx + s * 0.7, cy - s * 0.05, cx + s * 0.68, cy + s * 0.35);
        cairo_curve_to(cr, cx + s * 0.65, cy + s * 0.8, cx - s * 0.65, cy + s * 0.8, cx - s * 0.68, cy + s * 0.35);
        cairo_curve_to(cr, cx - s * 0.7, cy - s * 0.05, cx - s * 0.3, cy - s * 0.4, cx, cy - s * 0.95);
        cairo_close_path(cr);
        SetColour(cr, colour);
        cairo_fill(cr);
        cairo_move_to(cr, cx - s * 0.45, cy + s * 0.35);
        cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.1, cx, cy + s * 0.6, cx + s * 0.45, cy + s * 0.3);
        SetColour(cr, core);
        cairo_set_line_width(cr, s * 0.12);
        cairo_stroke(cr);
        // A white highlight on the drop's upper left, drawn last so it sits over the wave.
        Light(cr, cx - s * 0.25, cy - s * 0.1, s * 0.25, {1, 1, 1}, 0.8);
        break;
    }
    }
    cairo_restore(cr);
}

namespace {

// The four receivers, each over 3 x 3 cells (132 pixels), centred on (c, c) of its square.
void StoneBasin(Canvas& canvas, double ox, double oy) {
    // c = 66 is the middle of the receiver's 132-pixel square, three cells of 44.
    cairo_t* cr = canvas.Context();
    const double c = 66;
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    // A shallow basin of mossy stones holding a pool of glowing water.
    cairo_save(cr);
    cairo_translate(cr, c, c + 10);
    // Squashing y by 0.62 turns the circles into ellipses. The rim of radius 56 becomes about 35
    // tall, and the pool sits inside it.
    cairo_scale(cr, 1, 0.62);
    cairo_pattern_t* rim = cairo_pattern_create_radial(-14, -20, 6, 0, 0, 60);
    cairo_pattern_add_color_stop_rgb(rim, 0, 0.62, 0.62, 0.58);
    cairo_pattern_add_color_stop_rgb(rim, 1, 0.2, 0.22, 0.2);
    cairo_set_source(cr, rim);
    cairo_arc(cr, 0, 0, 56, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    cairo_pattern_t* pool = cairo_pattern_create_radial(0, -4, 2, 0, 0, 40);
    cairo_pattern_add_color_stop_rgb(pool, 0, 0.7, 0.95, 0.5);
    cairo_pattern_add_color_stop_rgb(pool, 1, 0.1, 0.3, 0.12);
    cairo_set_source(cr, pool);
    cairo_arc(cr, 0, 0, 40, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(pool);
    cairo_restore(cr);
    // A fixed seed draws the same stones every run. The rim stones sit on an ellipse of 50 by 31
    // (31 ≈ 50 × 0.62) so they follow the squashed rim. Each stone makes two draws, radius then
    // moss offset, so changing the order moves every later stone.
    Dice dice(91);
    for (int i = 0; i < 14; ++i) {
        const double a = 2 * kPi * i / 14;
        const double x = c + 50 * std::cos(a), y = c + 10 + 31 * std::sin(a), r = dice.Range(7, 11);
        cairo_pattern_t* s = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.5, 1, x, y, r);
        cairo_pattern_add_color_stop_rgb(s, 0, 0.82, 0.82, 0.78);
        cairo_pattern_add_color_stop_rgb(s, 1, 0.3, 0.3, 0.32);
        cairo_set_source(cr, s);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
        Light(cr, x + dice.Range(-4, 4), y - r * 0.5, r * 0.8, Hex(0x5C9A3A), 0.8);
    }
    cairo_restore(cr);
}

void IronBrazier(Canvas& canvas, double ox, double oy) {
    cairo_t* cr = canvas.Context();
    const double c = 66;
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    // Three legs, a bowl of black iron bands and embers glowing inside.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Hex(0x2A2630));
    cairo_set_line_width(cr, 6);
    // The legs are drawn before the bowl, which covers their tops. All three go into one path and
    // one stroke.
    for (int side : {-1, 0, 1}) {
        cairo_move_to(cr, c + side * 24, c + 14);
        cairo_line_to(cr, c + side * 40, c + 58);
    }
    cairo_stroke(cr);
    // The orange glow is laid before the bowl, so only its spill beyond the bowl's edge stays
    // visible.
    Light(cr, c, c + 2, 60, Hex(0xFF7A20), 0.55);
    cairo_save(cr);
    cairo_translate(cr, c, c + 6);
    cairo_move_to(cr, -52, -10);
    cairo_curve_to(cr, -48, 26, 48, 26, 52, -10);
    cairo_close_path(cr);
    cairo_pattern_t* bowl = cairo_pattern_create_linear(0, -10, 0, 24);
    cairo_pattern_add_color_stop_rgb(bowl, 0, 0.42, 0.38, 0.44);
    cairo_pattern_add_color_stop_rgb(bowl, 1, 0.1, 0.09, 0.12);
    cairo_set_source(cr, bowl);
    cairo_fill(cr);
    cairo_pattern_destroy(bowl);
    // The coal ellipse at local y −36 scales to about −10, the bowl's top edge. Its radius of 50
    // becomes 14 tall.
    cairo_scale(cr, 1, 0.28);
    cairo_pattern_t* coals = cairo_pattern_create_radial(0, -36, 2, 0, -36, 50);
    cairo_pattern_add_color_stop_rgb(coals, 0, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(coals, 0.5, 1, 0.45, 0.1);
    cairo_pattern_add_color_stop_rgb(coals, 1, 0.4, 0.05, 0.02);
    cairo_set_source(cr, coals);
    cairo_arc(cr, 0, -36, 50, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(coals);
    cairo_restore(cr);
    // Gold rivets along the rim.
    for (int i = -4; i <= 4; ++i) {
        // Nine rivets, 11.5 pixels apart (a span of ±46), along the bowl's top at c − 4, sagging
        // 0.3 pixels per step from the middle.
        cairo_arc(cr, c + i * 11.5, c - 3.5 + std::fabs(i) * 0.3, 2, 0, 2 * kPi);
        SetColour(cr, palette::kGold);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void CloudCrystal(Canvas& canvas, double ox, double oy) {
    cairo_t* cr = canvas.Context();
    const double c = 66;
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    // A crystal cluster standing on a small cloud.
    for (int i = 0; i < 7; ++i) {
        // Seven cloud puffs from c − 42 to c + 42 are drawn before the crystals, so the crystals
        // stand on them.
        const double x = c - 42 + i * 14, y = c + 30 + 5 * std::sin(i * 1.7);
        Light(cr, x, y, 22, Hex(0xE8E4FF), 0.75);
    }
    // Three crystals, the middle one tallest at 66, all based at c + 26.
    const double heights[3] = {46, 66, 40}, offsets[3] = {-20, 0, 19}, widths[3] = {13, 17, 12};
    for (int k = 0; k < 3; ++k) {
        const double x = c + offsets[k], base = c + 26, h = heights[k], w = widths[k];
        // A pentagon with a pointed tip; the shoulders sit 1.2 w below the tip and the sides drop
        // straight to the base.
        cairo_move_to(cr, x, base - h);
        cairo_line_to(cr, x + w, base - h + w * 1.2);
        cairo_line_to(cr, x + w, base);
        cairo_line_to(cr, x - w, base);
        cairo_line_to(cr, x - w, base - h + w * 1.2);
        cairo_close_path(cr);
        FillLinear(cr, x - w, 0, x + w, 0,
                   {{0, {0.85, 0.95, 1}, 0.95}, {0.5, {0.55, 0.75, 1}, 0.85},
                    {1, {0.35, 0.4, 0.8}, 0.9}});
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_move_to(cr, x, base - h);
        cairo_line_to(cr, x, base);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 5; ++i) {
        // Front puffs at c + 36 are drawn after the crystals so they hide the crystal bases.
        const double x = c - 34 + i * 17, y = c + 36 + 3 * std::cos(i * 2.1);
        Light(cr, x, y, 18, {1, 1, 1}, 0.6);
    }
    Twinkle(cr, c - 6, c - 26, 8, {1, 1, 1}, 0.9);
    cairo_restore(cr);
}

void ShellFountain(Canvas& canvas, double ox, double oy) {
    cairo_t* cr = canvas.Context();
    const double c = 66;
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    // An open scallop shell with a pearl of light, water brimming over its lip.
    cairo_save(cr);
    // The fan pivot is at c + 34. Angles π to 2π lie above the pivot on a y-down canvas, so the
    // nine wedges of radius 58 open upward.
    cairo_translate(cr, c, c + 34);
    const int ribs = 9;
    for (int i = 0; i < ribs; ++i) {
        const double a0 = kPi + kPi * i / ribs, a1 = kPi + kPi * (i + 1) / ribs;
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, 58, a0, a1);
        cairo_close_path(cr);
        // t swings with sin(1.3 i), so neighbouring ribs alternate lighter and darker shades.
        const double t = 0.5 + 0.5 * std::sin(i * 1.3);
        cairo_set_source_rgb(cr, 0.95 - 0.15 * t, 0.82 - 0.12 * t, 0.78 - 0.1 * t);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.45, 0.3, 0.35, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The blue glow is laid before the pearl, so it shows as a halo around it.
    Light(cr, c, c + 8, 30, Hex(0x7AD0FF), 0.9);
    cairo_pattern_t* pearl = cairo_pattern_create_radial(c - 4, c + 4, 1, c, c + 8, 11);
    cairo_pattern_add_color_stop_rgb(pearl, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(pearl, 1, 0.6, 0.75, 0.9);
    cairo_set_source(cr, pearl);
    cairo_arc(cr, c, c + 8, 11, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(pearl);
    // Water spilling over the lip.
    for (int side = -1; side <= 1; side += 2) {
        // side −1 and 1 mirror the spill on the left and right lips.
        cairo_move_to(cr, c + side * 50, c + 8);
        cairo_curve_to(cr, c + side * 60, c + 14, c + side * 60, c + 30, c + side * 57, c + 44);
        cairo_set_source_rgba(cr, 0.7, 0.9, 1, 0.7);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

void DrawReceivers(Canvas& canvas) {
    // Cells (0, 0), (3, 0), (0, 3), (3, 3) of 44 pixels: Earth, Fire, Air and Water.
    StoneBasin(canvas, 0, 0);
    // Each receiver fills a 132-pixel square, so the four take the top-left 264 by 264 of the
    // canvas.
    IronBrazier(canvas, 132, 0);
    CloudCrystal(canvas, 0, 132);
    ShellFountain(canvas, 132, 132);
}

void DrawReceiverSymbols(Canvas& canvas) {
    // Frame m (40 a book) at (52 (m mod 19), 52 (m div 19)) counted from the bottom left: the
    // book's glyph, breathing once over its 40 frames.
    cairo_t* cr = canvas.Context();
    // There are 160 frames, 19 to a row. Example: m 45 is book 1 at phase 5/40, column 7, row 2,
    // centred at x 390, y = Height − 130. The pulse is 0 at phase 0 and 1 at phase 0.5.
    for (int m = 0; m < 160; ++m) {
        const int book = m / 40;
        const double phase = (m % 40) / 40.0;
        const double pulse = 0.5 - 0.5 * std::cos(2 * kPi * phase);
        const double x = 52 * (m % 19) + 26, y = canvas.Height() - 52 * (m / 19) - 26;
        cairo_save(cr);
        cairo_rectangle(cr, x - 26, y - 26, 52, 52);
        // The clip keeps each glyph's glow inside its own 52-pixel cell.
        cairo_clip(cr);
        ElementEmblem(cr, book, x, y, 26 + 6 * pulse, 0.4 + 0.6 * pulse);
        cairo_restore(cr);
    }
}

namespace {

// The receiver's centre on the tree pictures: 107 from the left, 11 above the bottom.
constexpr double kTreeX = 107, kTreeY = 189;

void Branch(cairo_t* cr, double x, double y, double angle, double length, double width, int depth,
            Dice& dice, std::vector<std::pair<double, double>>& tips) {
    // The angle is counted from +x with y flipped, so π/2 points straight up the picture.
    const double ex = x + length * std::cos(angle), ey = y - length * std::sin(angle);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, ex, ey);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Each call strokes its own segment. At depth 0 it records the end as a tip, so a tree of
    // depth n has 2^n tips.
    if (depth == 0) {
        tips.push_back({ex, ey});
        return;
    }
    for (int k = 0; k < 2; ++k) {
        // One child turns left and one right, each by 0.35 to 0.6 radians. Draws go spread then
        // length, depth-first, so the order of draws fixes the tree's shape.
        const double spread = (k == 0 ? -1 : 1) * dice.Range(0.35, 0.6);
        Branch(cr, ex, ey, angle + spread, length * dice.Range(0.62, 0.78), width * 0.66, depth - 1,
               dice, tips);
    }
}

}  // namespace

void DrawTreeGlow(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    // A wide glow over the crown, 80 above the anchor, and a smaller, paler one at the trunk's
    // foot.
    Light(cr, kTreeX, kTreeY - 80, 110, Hex(0x8CFF70), 0.55);
    Light(cr, kTreeX, kTreeY - 10, 50, Hex(0xD8FFB0), 0.6);
}

void DrawTree(Canvas& canvas, int stage) {
    // A tree rising from the Earth receiver in five stages; each stage covers the one before.
    cairo_t* cr = canvas.Context();
    // Fixed seeds give the same picture every run. Leaves draw from their own Dice (901), so leaf
    // choices do not shift the branch draws.
    Dice dice(900);
    std::vector<std::pair<double, double>> tips;
    // grow runs from 0.2 to 1. The trunk is 40 long and 5.2 wide at stage 1, and 56 long and 10
    // wide at stage 5; each level narrows by 0.66.
    const double grow = stage / 5.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Hex(0x5A3E28));
    Branch(cr, kTreeX, kTreeY, kPi / 2, 36 + 20 * grow, 4 + 6 * grow, stage, dice, tips);
    Dice leaves(901);
    for (const auto& t : tips) {
        const double r = 6 + 6 * grow;
        Light(cr, t.first, t.second, r * 2.2, Hex(0x9CFF7A), 0.5);
        for (int k = 0; k < 3; ++k) {
            Leaf(cr, t.first, t.second, r * 1.3, leaves.Range(0, 2 * kPi));
            SetColour(cr, Mix(Hex(0x3CA040), Hex(0xB8F070), leaves.Unit()));
            cairo_fill(cr);
        }
    }
    // At stage 5 there are 32 tips, and every third one (i = 0, 3, …, 30) gets a twinkle: 11 in
    // all.
    if (stage == 5)
        for (size_t i = 0; i < tips.size(); i += 3)
            Twinkle(cr, tips[i].first, tips[i].second - 6, 7, Hex(0xF4FFD0), 0.9);
}

void DrawWaterfall(Canvas& canvas) {
    // Water falling from above into the Water receiver (the receiver's centre is 253 pixels
    // from the top), in streaks that the drawing reveals from the top down.
    PeriodicNoise noise(950);
    // On a 146 by 512 canvas, across is 0 at x 73 and 1 at either edge.
    const double w = canvas.Width(), h = canvas.Height();
    PaintPixels(canvas, [&](double x, double y) {
        const double across = std::fabs(x - w / 2) / (w / 2);
        // The stream widens from 0.62 at the top to 0.74 at the bottom, and its edge fades over a
        // band 0.15 wide.
        const double width = 0.62 + 0.12 * (y / h);
        const double body = 1 - Smooth(width - 0.15, width, across);
        // Noise is sampled with y squeezed to 0.15, so the streaks stretch into long vertical
        // lines.
        const double streak = 0.5 + 0.5 * noise.Fractal(x / w, y / h * 0.15, 8, 3);
        // The falling body fades out between y 280 and 340 and is gone below 340. The mist then
        // takes over: a band centred at y 262 about 30 pixels tall, strongest in the middle half.
        // At (73, 262) the mist is 1, so the alpha is at least 0.8.
        const double fadeOut = 1 - Smooth(280, 340, y);
        const double mist = std::exp(-std::pow((y - 262) / 30, 2)) * (1 - Smooth(0.5, 1.0, across));
        const double a = std::max(body * (0.35 + 0.55 * streak) * fadeOut, mist * 0.8);
        const Rgb c = Mix(Hex(0x6AC8FF), {1, 1, 1}, streak * 0.6 + mist * 0.4);
        return Rgba{c.r, c.g, c.b, a};
    });
}

void DrawGuideArrow(Canvas& canvas) {
    // Left half: a gold arrow pointing up; right half: its soft shadow.
    auto arrow = [](cairo_t* g, double ox) {
        // The arrow spans x 24 to 104 and y 10 to 112 of a 128-wide half; ox 128 moves it to the
        // right half.
        cairo_move_to(g, ox + 64, 10);
        cairo_line_to(g, ox + 104, 58);
        cairo_line_to(g, ox + 78, 58);
        cairo_line_to(g, ox + 78, 112);
        cairo_line_to(g, ox + 50, 112);
        cairo_line_to(g, ox + 50, 58);
        cairo_line_to(g, ox + 24, 58);
        cairo_close_path(g);
    };
    // The black shadow glow goes to the right half, then a warm glow around the stroked left
    // arrow. Both come before the gold fill so the fill sits on top.
    Glow(canvas, [&](cairo_t* g) { arrow(g, 128); cairo_set_source_rgb(g, 0, 0, 0); cairo_fill(g); }, 6,
         0.7, false);
    Glow(canvas, [&](cairo_t* g) { arrow(g, 0); SetColour(g, palette::kGlowWarm); cairo_set_line_width(g, 6); cairo_stroke(g); },
         5, 0.7);
    cairo_t* cr = canvas.Context();
    arrow(cr, 0);
    FillGold(cr, 10, 112);
    SetColour(cr, Hex(0x3A1E04), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void DrawFish(Canvas& canvas, int kind, int frame) {
    // Light fish facing right (the depth tints them blue); the tail swings through a cycle
    // of sixteen frames. kind 0 striped, 1 with long fanned fins, 2 flat and triangular.
    cairo_t* cr = canvas.Context();
    // Swing follows one sine period over 16 frames, so frame 15 leads back into frame 0. At frame
    // 4 the swing is 1 and the tail turns 0.35 radians.
    const double swing = std::sin(2 * kPi * frame / 16.0);
    const double cx = 52, cy = 32;
    // Kind 2 is shorter and much taller. Its body spans x 18 to 78 and y 10 to 54; kinds 0 and 1
    // span x 14 to 82 and y 19 to 45 of the 96 by 64 frame.
    const double length = kind == 2 ? 30 : 34, height = kind == 2 ? 22 : 13;
    // Tail.
    cairo_save(cr);
    // The tail pivot sits 6 pixels inside the body's left end, at x 24 for kinds 0 and 1, so the
    // body covers the joint.
    cairo_translate(cr, cx - length + 6, cy);
    cairo_rotate(cr, swing * 0.35);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -8, -4, -14, -12, -18, -14);
    cairo_curve_to(cr, -15, -4, -15, 4, -18, 14);
    cairo_curve_to(cr, -14, 12, -8, 4, 0, 0);
    cairo_set_source_rgba(cr, 0.85, 0.87, 0.92, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    // Fins.
    const double finSwing = std::sin(2 * kPi * frame / 16.0 + 1.0);
    if (kind == 1) {
        // Five rays above the body, and their mirror image below through the negated angle, go
        // into one path with one stroke.
        for (int k = 0; k < 5; ++k) {
            const double a = -kPi / 2 - 0.9 + k * 0.25 + finSwing * 0.08;
            cairo_move_to(cr, cx - 8 + k * 4, cy - 6);
            cairo_line_to(cr, cx - 8 + k * 4 + 28 * std::cos(a), cy - 6 + 26 * std::sin(a));
            cairo_move_to(cr, cx - 8 + k * 4, cy + 6);
            cairo_line_to(cr, cx - 8 + k * 4 + 28 * std::cos(-a), cy + 6 + 26 * std::sin(-a));
        }
        cairo_set_source_rgba(cr, 0.95, 0.95, 1, 0.55);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, cx - 10, cy - height + 2);
        cairo_curve_to(cr, cx - 4, cy - height - 8 - 2 * finSwing, cx + 6, cy - height - 6, cx + 10, cy - height + 4);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.85, 0.87, 0.92, 0.8);
        cairo_fill(cr);
    }
    // Body.
    cairo_save(cr);
    // The body ellipse is built in scaled space and the matrix is restored before the gradient is
    // set, so the gradient runs in plain pixels from cy − height to cy + height.
    cairo_translate(cr, cx - 4, cy);
    cairo_scale(cr, length, height);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, cy - height, 0, cy + height);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.8, 0.82, 0.88);
    cairo_pattern_add_color_stop_rgb(body, 0.45, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.72, 0.74, 0.8);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    if (kind == 0) {
        // Stripes.
        cairo_save(cr);
        // The same ellipse is rebuilt as a clip so the three stripes, at x 30, 45 and 60, stay
        // inside the body; the clip is reset after them.
        cairo_translate(cr, cx - 4, cy);
        cairo_scale(cr, length, height);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_clip(cr);
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(cr, cx - 22 + k * 15, cy - height, 5, height * 2);
            cairo_set_source_rgba(cr, 0.45, 0.47, 0.55, 0.8);
            cairo_fill(cr);
        }
        cairo_reset_clip(cr);
    }
    // Eye.
    cairo_arc(cr, cx + length - 14, cy - height * 0.25, 3, 0, 2 * kPi);
    // The eye sits 14 in from the body's right end, a quarter of the height above the midline,
    // with a white glint up and to its left.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    cairo_fill(cr);
    cairo_arc(cr, cx + length - 15, cy - height * 0.25 - 1, 1, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

}  // namespace picgen

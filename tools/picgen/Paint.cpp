/*
 * Draws every shared picture element with cairo: colour helpers, path shapes such as rounded
 * rectangles, ellipses and stars, gold and gradient fills, blurred glows, gold lettering, the
 * layered night-forest backdrop, cut gems and gold-rimmed panels. Path helpers only add to the
 * current path and leave filling to the caller, while fill helpers either keep the path (the
 * *_preserve ones) or consume it. Scene functions paint back to front onto one context, and each
 * draws its random layout from its own seeded Dice, so a given seed always yields the same
 * picture. Glow, GoldText and GoldRimmedPanel take a Canvas instead of a context because they need
 * a same-sized scratch surface to blur.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace picgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Linear blend with no clamping: t = 0 gives a, t = 1 gives b, t = 0.25 lands a quarter of the way
// to b, and t outside 0..1 extrapolates past the ends.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double Dice::Unit() {
    // Linear congruential step; the multiply and add wrap modulo 2^32 through unsigned overflow.
    state_ = state_ * 1664525u + 1013904223u;
    // Keeps the top 24 bits, since the low bits of a power-of-two congruential generator repeat
    // quickly, and divides by 2^24 so the result is at most 1 - 2^-24 and never reaches 1.
    return (state_ >> 8) / 16777216.0;
}

double Dice::Range(double low, double high) { return low + (high - low) * Unit(); }

void SetColour(cairo_t* cr, Rgb colour, double alpha) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side. With w = 100, h = 30 and r = 20, r becomes 15 and
    // the short ends turn into full semicircles.
    r = std::min({r, w / 2, h / 2});
    // Starts a fresh sub-path so the first arc is not joined by a line to any existing current
    // point.
    cairo_new_sub_path(cr);
    // The corners are walked clockwise on screen (y grows downward), starting at the top-right.
    // Each arc ends where the next one begins, so the straight sides come from cairo's connecting
    // lines.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double turn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    // The unit circle below is built under this scale, so it becomes the ellipse. The path
    // survives cairo_restore because cairo keeps the path outside the saved state, while a later
    // stroke uses the caller's own matrix and line width.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double turn) {
    cairo_new_sub_path(cr);
    // Places 2 * points vertices pi / points apart, alternating outer and inner radii, with the
    // first outer tip straight up. For points = 4 that gives eight vertices every 45 degrees. The
    // first line_to after the new sub-path acts as a move_to.
    for (int i = 0; i < points * 2; ++i) {
        const double a = turn - kPi / 2 + i * kPi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Vertical gradient: x is ignored, and the bands run from y0 to y1. The caller owns the returned
// pattern and must destroy it. Brightness scales every channel of every stop.
cairo_pattern_t* GoldPattern(double y0, double y1, double brightness) {
    using namespace palette;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    auto stop = [&](double at, Rgb c) {
        cairo_pattern_add_color_stop_rgb(p, at, c.r * brightness, c.g * brightness,
                                         c.b * brightness);
    };
    stop(0.0, kGoldLight);
    stop(0.3, kGold);
    // The dip to the deep shade just past the middle, followed by a climb back to bright gold,
    // gives the polished-metal band across the letters and rims.
    stop(0.52, kGoldDeep);
    stop(0.62, Mix(kGoldDeep, kGold, 0.4));
    stop(0.85, kGold);
    stop(1.0, Mix(kGoldDark, kGoldDeep, 0.5));
    return p;
}

void SetGoldSource(cairo_t* cr, double y0, double y1, double brightness) {
    cairo_pattern_t* p = GoldPattern(y0, y1, brightness);
    cairo_set_source(cr, p);
    // Safe to release straight away because cairo_set_source holds its own reference to the
    // pattern.
    cairo_pattern_destroy(p);
}

void FillGold(cairo_t* cr, double y0, double y1, double brightness) {
    cairo_pattern_t* p = GoldPattern(y0, y1, brightness);
    cairo_set_source(cr, p);
    // Keeps the path so callers can stroke the same outline afterwards.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

namespace {

// Takes ownership of p: adds the stops in the order given, fills while keeping the path, then
// releases the pattern.
void FillWith(cairo_t* cr, cairo_pattern_t* p, std::initializer_list<GradientStop> stops) {
    for (const GradientStop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, s.colour.r, s.colour.g, s.colour.b, s.alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<GradientStop> stops) {
    FillWith(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void FillRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                std::initializer_list<GradientStop> stops) {
    FillWith(cr, cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops);
}

void Glow(Canvas& target, const DrawFn& shape, int radius, double alpha, bool additive) {
    // The scratch canvas matches the target's size, so its pixels map one to one onto the target
    // when painted at 0, 0.
    Canvas scratch(target.Width(), target.Height());
    shape(scratch.Context());
    scratch.Blur(radius);
    cairo_t* cr = target.Context();
    cairo_save(cr);
    // Paints the scratch in device space, so any translation or scale on the target does not shift
    // the halo away from where the shape was drawn.
    cairo_identity_matrix(cr);
    // This clears the target's current path even after the restore, since the path is not part of
    // the saved state. Callers therefore run Glow before building their own path.
    cairo_new_path(cr);
    // ADD sums the halo onto the pixels beneath, so overlapping glows brighten. OVER composites it
    // normally.
    cairo_set_operator(cr, additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, scratch.Surface(), 0, 0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void Light(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    // Falloff steps: full alpha at the centre, 45% at a quarter of the radius, 10% at 60%, and
    // nothing at the edge, giving a bright core with a long soft tail.
    cairo_pattern_add_color_stop_rgba(p, 0.0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.25, colour.r, colour.g, colour.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0.6, colour.r, colour.g, colour.b, alpha * 0.1);
    cairo_pattern_add_color_stop_rgba(p, 1.0, colour.r, colour.g, colour.b, 0.0);
    cairo_set_source(cr, p);
    // Discards any path already under construction, so the fill below covers only this disc.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Twinkle(cairo_t* cr, double cx, double cy, double size, Rgb colour, double alpha) {
    // The halo reaches 1.2 times the star size at 60% of the given alpha. The star itself is drawn
    // 60% of the way toward white, so it reads as a hot core.
    Light(cr, cx, cy, size * 1.2, colour, alpha * 0.6);
    SetColour(cr, Mix(colour, {1, 1, 1}, 0.6), alpha);
    Star(cr, cx, cy, size, size * 0.12, 4);
    cairo_fill(cr);
    // A second, smaller four-point star turned by 45 degrees fills the gaps between the first
    // star's rays, making eight rays in all.
    Star(cr, cx, cy, size * 0.45, size * 0.08, 4, kPi / 4);
    cairo_fill(cr);
}

void SetFont(cairo_t* cr, Face face, double size) {
    // Only Display switches family. Italic also sets bold weight, so Italic looks like Bold but
    // slanted.
    const char* family = face == Face::Display ? "Linux Libertine Display O" : "Linux Libertine O";
    cairo_select_font_face(cr, family,
                           face == Face::Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           face == Face::Bold || face == Face::Italic ? CAIRO_FONT_WEIGHT_BOLD
                                                                      : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void TextPath(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    // Measures with whatever font is set on cr, so SetFont must come first.
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the ink, not the advance box. With width 100, x_bearing 2 and cx 200, the origin is
    // at 148 and the ink spans 150 to 250. With height 30, y_bearing -25 and cy 100, the baseline
    // is at 110 and the ink spans 85 to 115.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
}

void GoldText(Canvas& canvas, const std::string& text, Face face, double size, double cx,
              double cy, double glowAlpha, double brightness) {
    cairo_t* cr = canvas.Context();
    // The glow is drawn first because Glow clears the target path; the lettering is built
    // afterwards.
    if (glowAlpha > 0) {
        Glow(canvas,
             [&](cairo_t* g) {
                 SetFont(g, face, size);
                 TextPath(g, text, cx, cy);
                 SetColour(g, palette::kGlowWarm);
                 // Stroking and then filling fattens the letters on the scratch canvas, so the
                 // halo spreads beyond the thin strokes.
                 cairo_set_line_width(g, size * 0.12);
                 cairo_stroke_preserve(g);
                 cairo_fill(g);
             },
             std::max(3, static_cast<int>(size * 0.22)), glowAlpha);
    }
    cairo_save(cr);
    SetFont(cr, face, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The gold gradient spans exactly the letters' ink height, so its bright and dark bands land
    // on the glyphs whatever the font size.
    const double top = cy - e.height / 2;
    const double bottom = cy + e.height / 2;
    // A dark rim first so that the letters read on light and dark alike.
    cairo_new_path(cr);
    TextPath(cr, text, cx, cy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Hex(0x2A1606), 0.85);
    cairo_set_line_width(cr, std::max(1.5, size * 0.07));
    // The stroke is centred on the outline. Filling gold next covers its inner half, leaving only
    // the outer half as a dark edge.
    cairo_stroke_preserve(cr);
    FillGold(cr, top, bottom, brightness);
    cairo_set_line_width(cr, std::max(0.6, size * 0.012));
    SetColour(cr, palette::kGoldLight, 0.55);
    // A thin light line along the same outline highlights the edge of the gold.
    cairo_stroke(cr);
    // Restores font, line width and join, so none of them leak to the caller.
    cairo_restore(cr);
}

void NightSky(cairo_t* cr, double h, double horizon, double moonX, double moonY,
              double moonRadius) {
    using namespace palette;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    auto stop = [&](double at, Rgb c) { cairo_pattern_add_color_stop_rgb(sky, at, c.r, c.g, c.b); };
    stop(0.0, kNightDeep);
    // Stop offsets are fractions of the height, so horizon must lie within 0..h to keep them
    // rising within 0..1. With h = 600 and horizon = 372, the stops fall at 0.31, 0.527 and 0.62,
    // and the sky darkens again below the horizon.
    stop(horizon / h * 0.5, kNight);
    stop(horizon / h * 0.85, kIndigo);
    stop(horizon / h, Mix(kViolet, kLilac, 0.25));
    stop(1.0, kNightDeep);
    cairo_set_source(cr, sky);
    // Paints the whole surface, ignoring any path or clip-free area, so this is the first layer.
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // A radius of zero or less draws sky only.
    if (moonRadius <= 0) return;
    Light(cr, moonX, moonY, moonRadius * 9, kLilac, 0.35);
    Light(cr, moonX, moonY, moonRadius * 3.2, kMoon, 0.35);
    // The focal circle sits up and to the left of the disc's centre, which puts the brightest
    // point of the moon off-centre.
    cairo_pattern_t* disc = cairo_pattern_create_radial(moonX - moonRadius * 0.3,
                                                        moonY - moonRadius * 0.3, 0, moonX, moonY,
                                                        moonRadius);
    cairo_pattern_add_color_stop_rgb(disc, 0, 1.0, 1.0, 0.97);
    cairo_pattern_add_color_stop_rgb(disc, 0.8, 0.88, 0.89, 1.0);
    cairo_pattern_add_color_stop_rgb(disc, 1, 0.74, 0.76, 0.95);
    cairo_set_source(cr, disc);
    cairo_arc(cr, moonX, moonY, moonRadius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    // A few soft seas on the face.
    Dice dice(77);
    for (int i = 0; i < 6; ++i) {
        const double a = dice.Range(0, 2 * kPi), d = dice.Range(0.1, 0.6) * moonRadius;
        Light(cr, moonX + d * std::cos(a), moonY + d * std::sin(a), moonRadius * dice.Range(0.2, 0.45),
              Hex(0x8A8EC0), 0.35);
    }
}

void Stars(cairo_t* cr, double w, double h, int count, uint32_t seed) {
    Dice dice(seed);
    for (int i = 0; i < count; ++i) {
        const double x = dice.Unit() * w;
        // Raising to the power 1.6 crowds stars toward the top: a draw of 0.5 lands at about a
        // third of h instead of half.
        const double y = std::pow(dice.Unit(), 1.6) * h;
        const double size = dice.Range(0.4, 1.3);
        // Stars fade with depth, keeping only 40% of their drawn alpha at the bottom of the band.
        const double alpha = dice.Range(0.35, 1.0) * (1.0 - 0.6 * y / h);
        const Rgb tint = Mix(palette::kMoon, dice.Unit() < 0.3 ? palette::kGlowWarm : palette::kMist,
                             dice.Unit() * 0.5);
        // About 6% of stars become twinkles at five times their dot size.
        if (dice.Unit() < 0.06) {
            Twinkle(cr, x, y, size * 5, tint, alpha);
        } else {
            SetColour(cr, tint, alpha);
            cairo_arc(cr, x, y, size, 0, 2 * kPi);
            cairo_fill(cr);
        }
    }
}

namespace {

void PineShape(cairo_t* cr, double x, double base, double height, double width, Dice& dice) {
    // Four to six tiers, since Unit() * 3 truncates to 0, 1 or 2.
    const int tiers = 4 + static_cast<int>(dice.Unit() * 3);
    for (int t = 0; t < tiers; ++t) {
        const double f0 = static_cast<double>(t) / tiers;
        const double f1 = static_cast<double>(t + 1) / tiers;
        const double top = base - height + height * f0 * 0.85;
        // Each tier reaches 0.08 of the height below the next tier's top, so the tiers overlap.
        // With 4 tiers, height 100 and base 500, tier 0 spans 400 to 429.25 while tier 1 starts at
        // 421.25.
        const double bottom = base - height + height * (f1 * 0.85 + 0.08);
        // The tiers widen downward: the top tier is 44% of the full width and the bottom tier is
        // the full width.
        const double half = width * (0.25 + 0.75 * f1) * 0.5;
        cairo_move_to(cr, x, top);
        cairo_curve_to(cr, x - half * 0.3, top + (bottom - top) * 0.5, x - half * 0.8,
                       bottom - 2, x - half, bottom + 2);
        cairo_curve_to(cr, x - half * 0.5, bottom - 3, x + half * 0.5, bottom - 3, x + half,
                       bottom + 2);
        cairo_curve_to(cr, x + half * 0.8, bottom - 2, x + half * 0.3, top + (bottom - top) * 0.5,
                       x, top);
        // Every tier is its own closed sub-path, and all of them are filled later with one colour,
        // so overlaps cause no seams.
        cairo_close_path(cr);
    }
    cairo_rectangle(cr, x - width * 0.05, base - height * 0.15, width * 0.1, height * 0.2);
}

void RoundTreeShape(cairo_t* cr, double x, double base, double height, double width,
                    Dice& dice) {
    cairo_rectangle(cr, x - width * 0.06, base - height * 0.5, width * 0.12, height * 0.55);
    for (int i = 0; i < 7; ++i) {
        // Each tree takes seven random circles, three draws apiece, so changing the count shifts
        // every later tree in the line.
        const double cx = x + dice.Range(-0.3, 0.3) * width;
        const double cy = base - height * dice.Range(0.5, 0.85);
        const double r = width * dice.Range(0.2, 0.32);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    }
}

}  // namespace

void TreeLine(cairo_t* cr, double w, double baseY, double height, Rgb colour, uint32_t seed,
              double density) {
    Dice dice(seed);
    cairo_new_path(cr);
    // Starts and ends 30 px beyond the picture so trees run off both edges. Dividing the step by
    // density widens the gaps when density is below 1; density 0.6 turns a 14 to 34 px step into
    // about 23 to 57 px.
    for (double x = -30; x < w + 30; x += dice.Range(14, 34) / density) {
        const double th = height * dice.Range(0.55, 1.0);
        const double tw = th * dice.Range(0.32, 0.45);
        const double base = baseY + dice.Range(-4, 6);
        // About 22% of the trees are round and drawn a little shorter and wider. The rest are
        // pines.
        if (dice.Unit() < 0.22)
            RoundTreeShape(cr, x, base, th * 0.8, tw * 1.4, dice);
        else
            PineShape(cr, x, base, th, tw, dice);
    }
    // The ground under the trees, with a gently rolling top.
    cairo_move_to(cr, -5, baseY + 4);
    for (double x = 0; x <= w + 40; x += 40)
        cairo_line_to(cr, x, baseY + 2 + 4 * std::sin(x * 0.013 + seed));
    // Drops the ground far below the picture so it hides everything beneath the tree bases.
    cairo_line_to(cr, w + 40, 10000);
    cairo_line_to(cr, -5, 10000);
    cairo_close_path(cr);
    SetColour(cr, colour);
    // Trees and ground form one path, filled once, so the whole line is a single flat silhouette.
    cairo_fill(cr);
}

void Mist(cairo_t* cr, double w, double y, double thickness, Rgb colour, double alpha) {
    // The band is 2 * thickness tall, fully clear at both edges and at alpha only along y.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - thickness, 0, y + thickness);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, y - thickness, w, thickness * 2);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Fireflies(cairo_t* cr, double x0, double y0, double x1, double y1, int count,
               uint32_t seed) {
    Dice dice(seed);
    for (int i = 0; i < count; ++i) {
        const double x = dice.Range(x0, x1), y = dice.Range(y0, y1);
        // Halo radius ranges over 5 to 13 px. The core below is 12% of that radius and 0.2 more
        // opaque, capped at 1.
        const double r = dice.Range(5, 13);
        const double a = dice.Range(0.35, 0.8);
        Light(cr, x, y, r, palette::kGlowWarm, a);
        SetColour(cr, palette::kGoldLight, std::min(1.0, a + 0.2));
        cairo_arc(cr, x, y, r * 0.12, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

namespace {

// A tapering limb from (x0, y0) to (x1, y1), bowed sideways by bend.
void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double w0, double w1,
          double bend) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::hypot(dx, dy);
    // Unit normal to the segment. Both sides of the limb are offset along it by half the local
    // width.
    const double nx = -dy / len, ny = dx / len;
    // The bend pushes the midpoint sideways along the normal. A positive bend bows toward the
    // normal's side.
    const double mx = (x0 + x1) / 2 + nx * bend, my = (y0 + y1) / 2 + ny * bend;
    const double wm = (w0 + w1) / 2;
    cairo_move_to(cr, x0 + nx * w0 / 2, y0 + ny * w0 / 2);
    // Both control points sit at the bowed midpoint, giving each side a single smooth curve that
    // tapers from w0 to w1.
    cairo_curve_to(cr, mx + nx * wm / 2, my + ny * wm / 2, mx + nx * wm / 2, my + ny * wm / 2,
                   x1 + nx * w1 / 2, y1 + ny * w1 / 2);
    cairo_line_to(cr, x1 - nx * w1 / 2, y1 - ny * w1 / 2);
    cairo_curve_to(cr, mx - nx * wm / 2, my - ny * wm / 2, mx - nx * wm / 2, my - ny * wm / 2,
                   x0 - nx * w0 / 2, y0 - ny * w0 / 2);
    cairo_close_path(cr);
}

void OneFramingTree(cairo_t* cr, double w, double h, double side, Dice& dice) {
    // side = -1 for the left edge, +1 for the right; the tree leans into the picture.
    auto X = [&](double fromEdge) { return side < 0 ? fromEdge : w - fromEdge; };
    // Every length is given for a picture 600 px tall and scaled by s, so the tree keeps its
    // proportions at any height.
    const double s = h / 600.0;
    cairo_new_path(cr);
    // The trunk runs from below the bottom edge to above the top, so neither end shows.
    Limb(cr, X(40 * s), h + 20, X(70 * s), -20, 90 * s, 46 * s, side * 18 * s);
    // Roots spreading on the ground.
    Limb(cr, X(40 * s), h - 10 * s, X(150 * s), h + 5, 40 * s, 6 * s, side * -8 * s);
    Limb(cr, X(60 * s), h - 30 * s, X(-20 * s), h + 10, 30 * s, 6 * s, side * 6 * s);
    // Branches reaching into the sky.
    for (int i = 0; i < 4; ++i) {
        // Branches sprout only in the upper 5% to 45% of the height and reach 120 to 260 px
        // (scaled) into the picture.
        const double y = h * dice.Range(0.05, 0.45);
        const double reach = dice.Range(120, 260) * s;
        Limb(cr, X(65 * s), y, X(65 * s + reach), y - dice.Range(20, 90) * s, 22 * s, 3 * s,
             side * dice.Range(-25, 10) * s);
    }
    // Heavy leaves against the top corner.
    for (int i = 0; i < 16; ++i) {
        // Leaf clumps may start slightly beyond the edge and above the top, so the canopy covers
        // the corner.
        const double cx = X(dice.Range(-20, 230) * s);
        const double cy = dice.Range(-40, 80) * s;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, dice.Range(25, 55) * s, 0, 2 * kPi);
    }
}

}  // namespace

void FramingTrees(cairo_t* cr, double w, double h, uint32_t seed) {
    for (int s = 0; s < 2; ++s) {
        const double side = s == 0 ? -1.0 : 1.0;
        // Both generators share one seed, so the rim pass and the body pass draw the same tree.
        Dice rimDice(seed + s), bodyDice(seed + s);
        // Moonlight catching the inner rim, then the dark body over it.
        cairo_new_path(cr);
        cairo_save(cr);
        // Shifts the rim copy 2.5 px toward the picture's centre. The path keeps that shift after
        // the restore because cairo stores it in device coordinates.
        cairo_translate(cr, -side * 2.5, 1);
        OneFramingTree(cr, w, h, side, rimDice);
        cairo_restore(cr);
        SetColour(cr, palette::kLilac, 0.3);
        cairo_fill(cr);
        // The dark body covers the rim copy except for a thin lilac sliver along the inner edge.
        OneFramingTree(cr, w, h, side, bodyDice);
        SetColour(cr, Hex(0x05040F));
        cairo_fill(cr);
    }
}

void GlowingMushrooms(cairo_t* cr, double x, double groundY, double scale, uint32_t seed) {
    Dice dice(seed);
    for (int i = 0; i < 4; ++i) {
        const double cx = x + dice.Range(-30, 30) * scale;
        const double size = dice.Range(0.5, 1.0) * scale;
        // Stem height and cap size scale together, with each mushroom's random size between half
        // and full scale.
        const double stem = 18 * size, capW = 16 * size, capH = 10 * size;
        const Rgb glow = dice.Unit() < 0.5 ? Hex(0x7FD8FF) : Hex(0xB58CFF);
        // The glow is centred where the cap meets the stem.
        Light(cr, cx, groundY - stem, capW * 3.5, glow, 0.4);
        SetColour(cr, Hex(0xCFD6F0), 0.85);
        RoundedRect(cr, cx - 2.5 * size, groundY - stem, 5 * size, stem, 2 * size);
        cairo_fill(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, groundY - stem - capH, 0, groundY - stem);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.98, 1.0);
        cairo_pattern_add_color_stop_rgb(p, 1, glow.r, glow.g, glow.b);
        cairo_set_source(cr, p);
        cairo_save(cr);
        cairo_translate(cr, cx, groundY - stem + 1);
        cairo_scale(cr, capW, capH);
        // Under this scale, the arc from pi to 2 * pi is the upper half of an ellipse (y grows
        // downward), and close_path flattens its base.
        cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
        cairo_close_path(cr);
        cairo_restore(cr);
        // Fills after the restore, so the gradient is read in the unscaled coordinates it was
        // built in.
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void NightForest(Canvas& canvas, uint32_t seed, double brightness) {
    using namespace palette;
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    // Horizon sits at 62% of the height. The three tree lines below step down from it, each
    // taller, darker and sparser than the one before.
    const double horizon = h * 0.62;
    NightSky(cr, h, horizon, w * 0.74, h * 0.2, h * 0.065);
    // Star count scales with area: an 800 by 600 picture gets 266.
    Stars(cr, w, horizon, static_cast<int>(w * h / 1800), seed);
    // Each layer gets its own offset seed, so the layers differ from one another but repeat for a
    // given seed.
    TreeLine(cr, w, horizon + h * 0.02, h * 0.2, Mix(kViolet, kIndigo, 0.45), seed + 1, 1.0);
    Mist(cr, w, horizon + h * 0.03, h * 0.05, kLilac, 0.22 * brightness);
    TreeLine(cr, w, horizon + h * 0.1, h * 0.28, Mix(kIndigo, kNight, 0.5), seed + 2, 0.8);
    Mist(cr, w, horizon + h * 0.13, h * 0.06, kMist, 0.14 * brightness);
    TreeLine(cr, w, horizon + h * 0.22, h * 0.36, Hex(0x0B0923), seed + 3, 0.6);
    Fireflies(cr, w * 0.12, horizon - h * 0.2, w * 0.88, h * 0.95,
              static_cast<int>(26 * brightness), seed + 4);
    FramingTrees(cr, w, h, seed + 5);
    GlowingMushrooms(cr, w * 0.12, h * 0.985, h / 600.0 * 1.3, seed + 6);
    GlowingMushrooms(cr, w * 0.9, h * 0.99, h / 600.0 * 1.1, seed + 7);
    // A soft vignette keeps the eye in the middle.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.35, w / 2, h * 0.45,
                                                     w * 0.75);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.01, 0.0, 0.04, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

namespace {

struct GemCut {
    GemHue hue;
    // Must not be empty, since DrawCut indexes it modulo its size.
    std::vector<std::pair<double, double>> outline;  // unit coordinates, clockwise
    // The table is drawn as the outline scaled by this factor.
    double table;                                    // inner facet scale
};

std::vector<std::pair<double, double>> Polygon(int n, double turn, double sx, double sy) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) {
        // Angles grow with i. With y pointing down this runs clockwise on screen, and turn = -pi /
        // 2 puts the first vertex at the top.
        const double a = turn + 2 * kPi * i / n;
        pts.push_back({sx * std::cos(a), sy * std::sin(a)});
    }
    return pts;
}

// The six cuts of the menu screens' gems.
GemCut CutFor(int kind) {
    GemCut cut;
    switch (kind) {
    case 0:  // ruby, round brilliant
        cut = {{Hex(0x5E0012), Hex(0xE0203A), Hex(0xFF9AA8)}, Polygon(12, 0, 0.5, 0.5), 0.55};
        break;
    case 1:  // amber, hexagon
        cut = {{Hex(0x6A2A00), Hex(0xF47A12), Hex(0xFFD08A)}, Polygon(6, 0, 0.5, 0.47), 0.55};
        break;
    case 2:  // citrine, triangle
        cut = {{Hex(0x6B5200), Hex(0xF5D21C), Hex(0xFFF7A8)}, Polygon(3, -kPi / 2, 0.56, 0.56), 0.5};
        // Shifts the triangle down, balancing its extent: it spans -0.56 to 0.28 before the shift
        // and -0.48 to 0.36 after.
        for (auto& p : cut.outline) p.second += 0.08;
        break;
    case 3:  // emerald, step-cut square with clipped corners
        cut = {{Hex(0x003D1C), Hex(0x1FB85A), Hex(0xA8FFC8)}, Polygon(8, kPi / 8, 0.5, 0.5), 0.6};
        break;
    case 4:  // sapphire, lozenge
        cut = {{Hex(0x001A5C), Hex(0x2A6BF0), Hex(0xA8C8FF)}, Polygon(4, -kPi / 2, 0.4, 0.52), 0.5};
        break;
    // Every kind other than 0 to 4, including negative values, gets this cut.
    default:  // amethyst, shield
        cut = {{Hex(0x2E0650), Hex(0xB04AE8), Hex(0xEBC2FF)},
               {{0, -0.48}, {0.44, -0.3}, {0.38, 0.18}, {0, 0.5}, {-0.38, 0.18}, {-0.44, -0.3}},
               0.55};
        break;
    }
    return cut;
}

// The outline of a chip shape, filling about the unit square.
std::vector<std::pair<double, double>> ShapeOutline(GemShape shape) {
    switch (shape) {
    case GemShape::Round: return Polygon(16, kPi / 16, 0.5, 0.5);
    case GemShape::Square: {
        // A step-cut square: corners clipped at a slant.
        const double a = 0.46, c = 0.14;
        // Eight points clockwise from the top edge, with each corner cut 0.14 along both sides.
        return {{-a + c, -a}, {a - c, -a}, {a, -a + c}, {a, a - c},
                {a - c, a},   {-a + c, a}, {-a, a - c}, {-a, -a + c}};
    }
    case GemShape::Triangle: {
        auto pts = Polygon(3, -kPi / 2, 0.6, 0.6);
        // Moves the triangle's span from -0.6..0.3 to -0.5..0.4.
        for (auto& p : pts) p.second += 0.1;
        return pts;
    }
    case GemShape::Lozenge: return Polygon(4, -kPi / 2, 0.4, 0.53);
    // Hexagon and any other value fall through to the six-sided outline.
    default: return Polygon(6, 0, 0.52, 0.48);
    }
}

void DrawCut(cairo_t* cr, const GemCut& cut, double cx, double cy, double size) {
    const size_t n = cut.outline.size();
    auto outer = [&](size_t i) {
        // Wrapping the index with % n lets outer(n) return vertex 0, which closes the last facet.
        return std::make_pair(cx + cut.outline[i % n].first * size, cy + cut.outline[i % n].second * size);
    };
    auto inner = [&](size_t i) {
        return std::make_pair(cx + cut.outline[i % n].first * size * cut.table,
                              cy + cut.outline[i % n].second * size * cut.table - size * 0.04);
    };
    const GemHue& hue = cut.hue;
    // Crown facets, lit from the upper left.
    for (size_t i = 0; i < n; ++i) {
        const auto a = outer(i), b = outer(i + 1), c = inner(i + 1), d = inner(i);
        const double mx = (a.first + b.first) / 2 - cx, my = (a.second + b.second) / 2 - cy;
        // Cosine between the edge's outward direction and the upper-left: 1 for an edge facing
        // up-left, -1 for one facing down-right. The tiny term avoids dividing by zero when a
        // midpoint sits at the centre.
        const double facing = (-mx - my) / (std::hypot(mx, my) * std::sqrt(2.0) + 1e-9);
        const double t = 0.5 + 0.5 * facing;
        // Shadowed facets blend dark to base. Lit facets go at most 70% of the way to light (t = 1
        // gives 0.7), keeping the brightest shade for the table. Facing 0 gives exactly base.
        const Rgb shade = t < 0.5 ? Mix(hue.dark, hue.base, t * 2) : Mix(hue.base, hue.light, (t - 0.5) * 1.4);
        cairo_move_to(cr, a.first, a.second);
        cairo_line_to(cr, b.first, b.second);
        cairo_line_to(cr, c.first, c.second);
        cairo_line_to(cr, d.first, d.second);
        cairo_close_path(cr);
        SetColour(cr, shade);
        cairo_fill_preserve(cr);
        SetColour(cr, hue.dark, 0.35);
        cairo_set_line_width(cr, std::max(0.5, size * 0.008));
        cairo_stroke(cr);
    }
    // The table: a bright window with a soft gradient.
    for (size_t i = 0; i < n; ++i) cairo_line_to(cr, inner(i).first, inner(i).second);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - size * 0.3, cy - size * 0.3, cx + size * 0.3,
                                                     cy + size * 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, hue.light.r, hue.light.g, hue.light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, hue.base.r, hue.base.g, hue.base.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Rim and sparkle.
    for (size_t i = 0; i < n; ++i) cairo_line_to(cr, outer(i).first, outer(i).second);
    cairo_close_path(cr);
    SetColour(cr, hue.dark, 0.9);
    cairo_set_line_width(cr, std::max(1.0, size * 0.025));
    cairo_stroke(cr);
    // The sparkle sits on the upper-left of the table, matching the direction of the light.
    Twinkle(cr, cx - size * 0.14, cy - size * 0.16, size * 0.16, {1, 1, 1}, 0.9);
}

}  // namespace

// Builds the whole cut just to read its main shade.
Rgb GemColour(int kind) { return CutFor(kind).hue.base; }

void Gem(cairo_t* cr, int kind, double cx, double cy, double size) {
    DrawCut(cr, CutFor(kind), cx, cy, size);
}

GemHue HueOf(int hue) {
    static const GemHue kHues[6] = {
        {Hex(0x5A0614), Hex(0xE2283F), Hex(0xFFA0AE)},  // ruby
        {Hex(0x6A3300), Hex(0xF69E24), Hex(0xFFE2A0)},  // amber
        {Hex(0x00401E), Hex(0x28BE60), Hex(0xB0FFCC)},  // emerald
        {Hex(0x081E66), Hex(0x3470F0), Hex(0xB4CEFF)},  // sapphire
        {Hex(0x32085A), Hex(0xB254E8), Hex(0xEECAFF)},  // amethyst
        {Hex(0x7C7082), Hex(0xEEE4D4), Hex(0xFFFFFF)},  // pearl
    };
    // Wraps any integer into 0..5, negatives included: -1 becomes 5, which is pearl.
    return kHues[((hue % 6) + 6) % 6];
}

void CutGem(cairo_t* cr, GemShape shape, const GemHue& hue, double cx, double cy, double size) {
    // The square gets the widest table and the triangle the narrowest.
    const double table = shape == GemShape::Triangle ? 0.5 : shape == GemShape::Square ? 0.62 : 0.56;
    DrawCut(cr, {hue, ShapeOutline(shape), table}, cx, cy, size);
}

void GemShapePath(cairo_t* cr, GemShape shape, double cx, double cy, double size) {
    // The first line_to starts the path only if there is no current point. Otherwise it joins from
    // that point, so callers begin with an empty path.
    for (const auto& p : ShapeOutline(shape)) cairo_line_to(cr, cx + p.first * size, cy + p.second * size);
    cairo_close_path(cr);
}

void GoldRimmedPanel(Canvas& canvas, double x, double y, double w, double h, double radius,
                     double rim, Rgb top, Rgb bottom, double rimBrightness, double glowAlpha) {
    cairo_t* cr = canvas.Context();
    if (glowAlpha > 0) {
        Glow(canvas,
             [&](cairo_t* g) {
                 RoundedRect(g, x, y, w, h, radius);
                 SetColour(g, palette::kGlowWarm);
                 // A rim stroked 1.5 times wider and blurred by 2.5 rims makes the halo. The blur
                 // radius truncates to an integer.
                 cairo_set_line_width(g, rim * 1.5);
                 cairo_stroke(g);
             },
             static_cast<int>(rim * 2.5), glowAlpha);
    }
    // Body: deep glass with a sheen in its upper half.
    cairo_new_path(cr);
    RoundedRect(cr, x, y, w, h, radius);
    // FillLinear keeps the path, so the clip below uses the panel's own outline.
    FillLinear(cr, 0, y, 0, y + h, {{0, top}, {1, bottom}});
    cairo_save(cr);
    // cairo_clip consumes the path. It keeps the sheen inside the body and is undone by the
    // restore.
    cairo_clip(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, y, 0, y + h * 0.55);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, sheen);
    // The sheen covers the upper half, inset by the rim, and fades out by 55% of the height.
    RoundedRect(cr, x + rim, y + rim, w - 2 * rim, h * 0.5, radius * 0.7);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
    // Rim: gold band with a dark inner line and a light outer line for the bevel.
    const double inset = rim / 2;
    cairo_new_path(cr);
    // A stroke of width rim centred rim / 2 in covers exactly the outer rim-wide band. Shrinking
    // the radius by the inset keeps the corners concentric, but never below 1.
    RoundedRect(cr, x + inset, y + inset, w - rim, h - rim, std::max(1.0, radius - inset));
    cairo_pattern_t* gold = GoldPattern(y, y + h, rimBrightness);
    cairo_set_source(cr, gold);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(gold);
    // The half-pixel offsets centre the 1 px lines on pixel centres when the coordinates are whole
    // numbers, keeping them crisp.
    RoundedRect(cr, x + rim + 0.5, y + rim + 0.5, w - 2 * rim - 1, h - 2 * rim - 1,
                std::max(1.0, radius - rim));
    SetColour(cr, Hex(0x1A0E04), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
    // The outer highlight dims with the rim's brightness, matching the dimmed gold.
    SetColour(cr, palette::kGoldLight, 0.5 * rimBrightness);
    cairo_stroke(cr);
}

}  // namespace picgen

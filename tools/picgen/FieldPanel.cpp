// The frame of the match-3 screen: the bottom panel and thin rims, the map and close buttons,
// the test-tube timer, the bonus slots, the overview map and the ghost mouse of the first
// level's demonstration.
#include "FieldLayout.h"
#include "FieldPictures.h"
#include "Tileable.h"

#include <algorithm>
#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Dark wood grain on a rectangle.
void Wood(Canvas& canvas, double x, double y, double w, double h, uint32_t seed) {
    PeriodicNoise noise(seed);
    Canvas wood(static_cast<int>(w), static_cast<int>(h));
    PaintPixels(wood, [&](double px, double py) {
        const double n = noise.Fractal(px / w, py / h * 4, 8, 3);
        const double grain = 0.5 + 0.5 * std::sin((py / 3.2 + n * 3) * 2 * kPi / 3);
        const Rgb c = Mix(Hex(0x1E1026), Hex(0x3A2232), 0.35 + 0.4 * grain + 0.2 * n);
        return Rgba{c.r, c.g, c.b, 1};
    });
    cairo_t* cr = canvas.Context();
    cairo_set_source_surface(cr, wood.Surface(), x, y);
    cairo_paint(cr);
}

// A polished gold band along a rectangle's edge.
void GoldBand(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    FillGold(cr, y, y + h);
    cairo_new_path(cr);
}

}  // namespace

void DrawPanelBand(Canvas& canvas) {
    // Gold-framed dark wood along the bottom of the screen; the bonus slots, the map button,
    // the level texts and the score sit on it.
    const double w = canvas.Width(), h = canvas.Height();
    Wood(canvas, 0, 0, w, h, 5000);
    cairo_t* cr = canvas.Context();
    GoldBand(cr, 0, 0, w, 4);
    GoldBand(cr, 0, h - 2, w, 2);
    // Recessed panels behind the texts and the score.
    for (const auto& box : {std::array<double, 2>{64, 200}, std::array<double, 2>{600, 170}}) {
        RoundedRect(cr, box[0], 8, box[1], h - 13, 5);
        SetColour(cr, Hex(0x0A0614), 0.55);
        cairo_fill_preserve(cr);
        SetColour(cr, palette::kGoldDeep, 0.9);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Small gold studs and carved stars between them.
    for (double x = 20; x < w; x += 40) {
        if ((x > 60 && x < 270) || (x > 595 && x < 775)) continue;
        Star(cr, x, h * 0.55, 4, 1.4, 4);
        SetColour(cr, palette::kGold, 0.55);
        cairo_fill(cr);
    }
}

void DrawPanelRim(Canvas& canvas, bool vertical) {
    // A thin gold rim, polished across its width.
    const double w = canvas.Width(), h = canvas.Height();
    cairo_t* cr = canvas.Context();
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(0, 0, w, 0) : GoldPattern(0, h);
    if (vertical) {
        using namespace palette;
        cairo_pattern_add_color_stop_rgb(p, 0, kGoldDark.r, kGoldDark.g, kGoldDark.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, kGoldLight.r, kGoldLight.g, kGoldLight.b);
        cairo_pattern_add_color_stop_rgb(p, 1, kGoldDeep.r, kGoldDeep.g, kGoldDeep.b);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

double LookBrightness(ButtonLook look) {
    return look == ButtonLook::Active ? 1.2 : look == ButtonLook::Pressed ? 0.8 : 1.0;
}

}  // namespace

void DrawMapButton(Canvas& canvas, ButtonLook look) {
    // A rolled parchment map with a red seal.
    cairo_t* cr = canvas.Context();
    const double b = LookBrightness(look), shift = look == ButtonLook::Pressed ? 1 : 0;
    if (look == ButtonLook::Active)
        Glow(canvas, [](cairo_t* g) { RoundedRect(g, 6, 6, 36, 24, 6); SetColour(g, palette::kGlowWarm); cairo_fill(g); }, 5, 0.8);
    cairo_save(cr);
    cairo_translate(cr, shift, shift);
    RoundedRect(cr, 7, 9, 34, 20, 3);
    cairo_pattern_t* paper = cairo_pattern_create_linear(0, 9, 0, 29);
    cairo_pattern_add_color_stop_rgb(paper, 0, 0.96 * b, 0.88 * b, 0.66 * b);
    cairo_pattern_add_color_stop_rgb(paper, 1, 0.72 * b, 0.58 * b, 0.36 * b);
    cairo_set_source(cr, paper);
    cairo_fill(cr);
    cairo_pattern_destroy(paper);
    for (double x : {7.0, 41.0}) {
        cairo_save(cr);
        cairo_translate(cr, x, 19);
        cairo_scale(cr, 3.5, 11.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.85 * b, 0.72 * b, 0.48 * b);
        cairo_fill(cr);
    }
    // A dotted route and an X.
    SetColour(cr, Hex(0x6A3A1A), 0.9);
    cairo_set_line_width(cr, 1.2);
    const double dash[] = {2, 2};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 13, 24);
    cairo_curve_to(cr, 18, 14, 25, 24, 31, 15);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_move_to(cr, 30, 12); cairo_line_to(cr, 35, 17);
    cairo_move_to(cr, 35, 12); cairo_line_to(cr, 30, 17);
    SetColour(cr, Hex(0xB0201A));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    RoundedRect(cr, 7, 9, 34, 20, 3);
    SetColour(cr, palette::kGoldDeep, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawCloseButton(Canvas& canvas, ButtonLook look) {
    cairo_t* cr = canvas.Context();
    const double b = LookBrightness(look), shift = look == ButtonLook::Pressed ? 1 : 0;
    if (look == ButtonLook::Active)
        Glow(canvas, [](cairo_t* g) { cairo_arc(g, 20, 20, 15, 0, 2 * kPi); SetColour(g, palette::kGlowWarm); cairo_fill(g); }, 4, 0.8);
    cairo_translate(cr, shift, shift);
    cairo_arc(cr, 20, 20, 15, 0, 2 * kPi);
    FillRadial(cr, 16, 15, 2, 20, 20, 15, {{0, {0.45, 0.25, 0.55}}, {1, {0.12, 0.06, 0.2}}});
    cairo_set_line_width(cr, 2.5);
    SetGoldSource(cr, 5, 35, b);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 14, 14); cairo_line_to(cr, 26, 26);
    cairo_move_to(cr, 26, 14); cairo_line_to(cr, 14, 26);
    cairo_set_line_width(cr, 3.2);
    cairo_set_source_rgb(cr, std::min(1.0, 1.0 * b), std::min(1.0, 0.92 * b), std::min(1.0, 0.7 * b));
    cairo_stroke(cr);
}

// The test tube at the right edge, 25 pixels wide: glass (behind the liquid), frame (drawn
// last), violet liquid, its surface and the red warning glow, which the drawing colours.
void DrawTubeGlass(Canvas& canvas) {
    const double w = canvas.Width(), h = canvas.Height();
    cairo_t* cr = canvas.Context();
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(glass, 0, 0.08, 0.05, 0.18, 0.95);
    cairo_pattern_add_color_stop_rgba(glass, 0.5, 0.16, 0.12, 0.32, 0.85);
    cairo_pattern_add_color_stop_rgba(glass, 1, 0.06, 0.04, 0.14, 0.95);
    cairo_set_source(cr, glass);
    RoundedRect(cr, 2, 30, w - 4, h - 32, 10);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    // Measuring marks.
    for (double y = 60; y < h - 20; y += 26.35) {
        cairo_rectangle(cr, 3, y, 5, 1);
        SetColour(cr, palette::kGoldLight, 0.35);
        cairo_fill(cr);
    }
}

void DrawTubeFrame(Canvas& canvas) {
    const double w = canvas.Width(), h = canvas.Height();
    cairo_t* cr = canvas.Context();
    // Glass rim highlights; the inside stays clear so the liquid shows.
    cairo_rectangle(cr, 4, 34, 3, h - 44);
    cairo_pattern_t* shine = cairo_pattern_create_linear(4, 0, 7, 0);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shine, 0.5, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    RoundedRect(cr, 1.5, 28, w - 3, h - 29.5, 10);
    SetColour(cr, {0.85, 0.9, 1}, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Gold bands holding the tube, and a gold cap on top.
    for (double y : {44.0, h * 0.5, h - 40.0}) {
        cairo_rectangle(cr, 0, y, w, 5);
        FillGold(cr, y, y + 5);
        cairo_new_path(cr);
    }
    RoundedRect(cr, 0, 0, w, 30, 4);
    FillGold(cr, 0, 30);
    cairo_new_path(cr);
    Star(cr, w / 2, 15, 7, 2.4, 4);
    SetColour(cr, palette::kGoldLight);
    cairo_fill(cr);
}

void DrawTubeLiquid(Canvas& canvas) {
    const double w = canvas.Width(), h = canvas.Height();
    PeriodicNoise noise(5100);
    PaintPixels(canvas, [&](double x, double y) {
        const double across = std::fabs(x - w / 2) / (w / 2);
        if (across > 0.86) return Rgba{0, 0, 0, 0};
        const double n = 0.5 + 0.5 * noise.Fractal(x / w, y / h, 2, 3);
        const Rgb c = Mix(Mix(Hex(0x5A1E9A), Hex(0xB070FF), 1 - across * across), Hex(0xE0C0FF), n * 0.25);
        return Rgba{c.r, c.g, c.b, 0.9};
    });
}

void DrawTubeSurface(Canvas& canvas) {
    // The liquid's surface: a bright curved meniscus over violet.
    const double w = canvas.Width(), h = canvas.Height();
    PaintPixels(canvas, [&](double x, double y) {
        const double across = (x - w / 2) / (w / 2);
        const double top = h * 0.3 + h * 0.25 * across * across;
        if (y < top) return Rgba{0, 0, 0, 0};
        const double edge = std::exp(-std::pow((y - top) / 2.0, 2));
        const Rgb c = Mix(Hex(0x8A48D8), {1, 1, 1}, edge * 0.8);
        return Rgba{c.r, c.g, c.b, 0.92 * (1 - Smooth(0.8, 1.0, std::fabs(across)))};
    });
}

void DrawTubeWarning(Canvas& canvas) {
    // Four bands of 16 rows (v 0 at the bottom): the lower end, unused, the stretched middle,
    // the upper end. White, so the drawing makes it red.
    const double w = canvas.Width();
    PaintPixels(canvas, [&](double x, double y) {
        const double across = std::fabs(x - w / 2) / (w / 2);
        const double side = std::exp(-across * across * 2.5);
        double along = 1;
        if (y < 16) along = Smooth(0, 16, y);            // upper end
        else if (y >= 48) along = 1 - Smooth(48, 64, y);  // lower end
        return Rgba{1, 1, 1, side * along * 0.9};
    });
}

namespace {

void BonusGlyph(cairo_t* cr, int bonus, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (bonus) {
    case 0: {  // spade
        cairo_move_to(cr, cx, cy - s * 0.05);
        cairo_line_to(cr, cx, cy + s * 0.45);
        cairo_set_line_width(cr, s * 0.1);
        SetColour(cr, Hex(0x8A5A30));
        cairo_stroke(cr);
        cairo_move_to(cr, cx - s * 0.14, cy + s * 0.45);
        cairo_line_to(cr, cx + s * 0.14, cy + s * 0.45);
        cairo_set_line_width(cr, s * 0.08);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy - s * 0.48);
        cairo_curve_to(cr, cx + s * 0.24, cy - s * 0.35, cx + s * 0.26, cy - s * 0.12, cx + s * 0.2, cy);
        cairo_line_to(cr, cx - s * 0.2, cy);
        cairo_curve_to(cr, cx - s * 0.26, cy - s * 0.12, cx - s * 0.24, cy - s * 0.35, cx, cy - s * 0.48);
        cairo_close_path(cr);
        cairo_pattern_t* steel = cairo_pattern_create_linear(cx - s * 0.2, 0, cx + s * 0.2, 0);
        cairo_pattern_add_color_stop_rgb(steel, 0, 0.95, 0.95, 1);
        cairo_pattern_add_color_stop_rgb(steel, 1, 0.5, 0.52, 0.6);
        cairo_set_source(cr, steel);
        cairo_fill(cr);
        cairo_pattern_destroy(steel);
        break;
    }
    case 1: {  // bomb
        cairo_pattern_t* ball = cairo_pattern_create_radial(cx - s * 0.12, cy - s * 0.02, s * 0.03, cx, cy + s * 0.08, s * 0.34);
        cairo_pattern_add_color_stop_rgb(ball, 0, 0.55, 0.5, 0.65);
        cairo_pattern_add_color_stop_rgb(ball, 1, 0.08, 0.06, 0.12);
        cairo_set_source(cr, ball);
        cairo_arc(cr, cx, cy + s * 0.08, s * 0.32, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(ball);
        cairo_move_to(cr, cx + s * 0.15, cy - s * 0.2);
        cairo_curve_to(cr, cx + s * 0.22, cy - s * 0.34, cx + s * 0.32, cy - s * 0.32, cx + s * 0.34, cy - s * 0.42);
        SetColour(cr, Hex(0xC8A070));
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
        Twinkle(cr, cx + s * 0.35, cy - s * 0.44, s * 0.16, Hex(0xFFD060), 1.0);
        break;
    }
    case 2: {  // swap: two curved arrows chasing each other
        for (int k = 0; k < 2; ++k) {
            const double a0 = k * kPi + 0.3, a1 = k * kPi + kPi - 0.3;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, s * 0.3, a0, a1);
            SetColour(cr, k ? Hex(0x7FE8FF) : Hex(0xFFD46A));
            cairo_set_line_width(cr, s * 0.09);
            cairo_stroke(cr);
            const double hx = cx + s * 0.3 * std::cos(a1), hy = cy + s * 0.3 * std::sin(a1);
            const double t = a1 + kPi / 2;
            cairo_move_to(cr, hx + s * 0.16 * std::cos(t), hy + s * 0.16 * std::sin(t));
            cairo_line_to(cr, hx + s * 0.12 * std::cos(t - 2.2), hy + s * 0.12 * std::sin(t - 2.2));
            cairo_line_to(cr, hx + s * 0.12 * std::cos(t + 2.2), hy + s * 0.12 * std::sin(t + 2.2));
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        break;
    }
    default: {  // reshuffle: a swirl of three small gems
        for (int k = 0; k < 3; ++k) {
            const double a = -kPi / 2 + k * 2 * kPi / 3;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, s * 0.3, a + 0.4, a + 1.7);
            SetColour(cr, Hex(0xEEE4FF), 0.9);
            cairo_set_line_width(cr, s * 0.05);
            cairo_stroke(cr);
            CutGem(cr, static_cast<GemShape>(k * 2 % 5), HueOf(k * 2), cx + s * 0.3 * std::cos(a),
                   cy + s * 0.3 * std::sin(a), s * 0.3);
        }
        break;
    }
    }
    cairo_restore(cr);
}

}  // namespace

void DrawBonusFrame(Canvas& canvas, int) {
    // The slot's gold frame, drawn behind the icon (72 pixels, the icon's 64 in its middle).
    cairo_t* cr = canvas.Context();
    Glow(canvas, [](cairo_t* g) { cairo_arc(g, 36, 36, 32, 0, 2 * kPi); SetColour(g, palette::kGlowWarm); cairo_set_line_width(g, 4); cairo_stroke(g); }, 4, 0.5);
    cairo_arc(cr, 36, 36, 31, 0, 2 * kPi);
    SetColour(cr, Hex(0x0C0818), 0.85);
    cairo_fill(cr);
    cairo_arc(cr, 36, 36, 32, 0, 2 * kPi);
    cairo_set_line_width(cr, 5);
    SetGoldSource(cr, 4, 68);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        Star(cr, 36 + 32 * std::cos(a), 36 + 32 * std::sin(a), 3.2, 1.1, 4);
        SetColour(cr, palette::kGoldLight);
        cairo_fill(cr);
    }
}

void DrawBonusIcon(Canvas& canvas, int bonus) {
    // The icon on a coloured disc; the slot fills it from the bottom as it charges.
    static const Rgb kDisc[4] = {Hex(0x4A7A2A), Hex(0x8A2A1A), Hex(0x2A5A8A), Hex(0x5A2A8A)};
    cairo_t* cr = canvas.Context();
    cairo_arc(cr, 32, 32, 28, 0, 2 * kPi);
    cairo_pattern_t* disc = cairo_pattern_create_radial(26, 24, 3, 32, 32, 28);
    cairo_pattern_add_color_stop_rgb(disc, 0, Mix(kDisc[bonus], {1, 1, 1}, 0.35).r,
                                     Mix(kDisc[bonus], {1, 1, 1}, 0.35).g, Mix(kDisc[bonus], {1, 1, 1}, 0.35).b);
    cairo_pattern_add_color_stop_rgb(disc, 1, kDisc[bonus].r * 0.5, kDisc[bonus].g * 0.5, kDisc[bonus].b * 0.5);
    cairo_set_source(cr, disc);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    BonusGlyph(cr, bonus, 32, 32, 50);
}

void DrawBonusOverlay(Canvas& canvas, int) {
    // The glow laid over a slot the pointer is on.
    cairo_t* cr = canvas.Context();
    cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 14, 32, 32, 32);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.75, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.9, 0.6, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.88, 1, 0.97, 0.85, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.6, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    Twinkle(cr, 18, 16, 7, {1, 1, 1}, 0.9);
}

void DrawBonusCursor(Canvas& canvas, int bonus) {
    // The bonus in hand, following the pointer.
    cairo_t* cr = canvas.Context();
    Light(cr, 24, 24, 24, palette::kGlowWarm, 0.5);
    BonusGlyph(cr, bonus, 24, 24, 40);
}

void DrawMap(Canvas& canvas) {
    // A parchment map: title strip along the top (the level's name is written there), a
    // place for the book's symbol at the upper left, and an open middle where the field's
    // cells are laid out.
    const double w = canvas.Width(), h = canvas.Height();
    PeriodicNoise noise(5200);
    PaintPixels(canvas, [&](double x, double y) {
        const double n = 0.5 + 0.5 * noise.Fractal(x / w, y / h, 4, 5);
        const double edge = std::min({x, y, w - x, h - y});
        const double burn = 1 - Smooth(6, 40, edge);
        Rgb c = Mix(Hex(0xF0DDB0), Hex(0xC8A874), n * 0.6);
        c = Mix(c, Hex(0x6A4420), burn * 0.7);
        return Rgba{c.r, c.g, c.b, edge < 3 ? edge / 3 : 1.0};
    });
    cairo_t* cr = canvas.Context();
    RoundedRect(cr, 14, 14, w - 28, h - 28, 8);
    SetColour(cr, Hex(0x6A4420), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 20, 20, w - 40, h - 40, 6);
    SetColour(cr, Hex(0x6A4420), 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The title strip and a compass rose.
    cairo_move_to(cr, 150, 62);
    cairo_line_to(cr, w - 80, 62);
    SetColour(cr, Hex(0x6A4420), 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const double rx = w - 52, ry = h - 52;
    for (int i = 0; i < 4; ++i) {
        Star(cr, rx, ry, i % 2 ? 14 : 24, 4, 4, i * kPi / 8);
        SetColour(cr, Hex(0x6A4420), i % 2 ? 0.35 : 0.6);
        cairo_fill(cr);
    }
}

void DrawMapEarth(Canvas& canvas) {
    // The land of the field on the map: green-brown, tiling.
    PeriodicNoise noise(5300);
    const double w = canvas.Width(), h = canvas.Height();
    PaintPixels(canvas, [&](double x, double y) {
        const double n = 0.5 + 0.5 * noise.Fractal(x / w, y / h, 4, 5);
        const Rgb c = Mix(Hex(0xA89A5A), Hex(0x6E7A40), n);
        return Rgba{c.r, c.g, c.b, 1};
    });
}

void DrawMapBorder(Canvas& canvas) {
    // 32-pixel tiles, eight a row, each painted for the code of existing cells around its
    // corner that names it alone: an inked coast along the land's edge.
    PaintCornerTiles(
        canvas, field::kMapTile, field::kMapTilesPerRow, 32,
        [](int tile) { return field::MaskOfTile(field::kMapTilesByCode, tile); },
        [](int code, double x, double y) {
            // Distance from the land (the quadrants of existing cells), outward positive.
            const double d = field::QuadrantDistance(code, x, y);
            if (std::fabs(d) < 2.2) return Rgba{0.35, 0.2, 0.08, 1 - Smooth(1.2, 2.2, std::fabs(d))};
            if (d > 0) return Rgba{0.2, 0.4, 0.6, 0.35 * (1 - Smooth(2, 9, d))};
            return Rgba{0, 0, 0, 0};
        });
}

void DrawMapSymbols(Canvas& canvas) {
    // Book b in the quarter (b mod 2, b div 2) counted from the bottom left.
    cairo_t* cr = canvas.Context();
    for (int b = 0; b < 4; ++b) {
        const double cx = 64 + 128 * (b % 2), cy = 256 - 64 - 128 * (b / 2);
        cairo_arc(cr, cx, cy, 54, 0, 2 * kPi);
        SetColour(cr, Hex(0x1A1030), 0.85);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        SetGoldSource(cr, cy - 54, cy + 54);
        cairo_stroke(cr);
        ElementEmblem(cr, b, cx, cy, 66, 0.8);
    }
}

void DrawMapImages(Canvas& canvas) {
    // Top half: the four receivers (64 pixels each, in the books' order); bottom left: the
    // arrow that points from the energy source.
    Canvas receivers(512, 512);
    DrawReceivers(receivers);
    cairo_t* cr = canvas.Context();
    const int cells[4][2] = {{0, 0}, {132, 0}, {0, 132}, {132, 132}};
    for (int b = 0; b < 4; ++b) {
        cairo_save(cr);
        cairo_rectangle(cr, 64 * b, 0, 64, 64);
        cairo_clip(cr);
        cairo_translate(cr, 64 * b, 0);
        cairo_scale(cr, 64.0 / 132, 64.0 / 132);
        cairo_set_source_surface(cr, receivers.Surface(), -cells[b][0], -cells[b][1]);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_move_to(cr, 58, 96);
    cairo_line_to(cr, 38, 78);
    cairo_line_to(cr, 38, 89);
    cairo_line_to(cr, 8, 89);
    cairo_line_to(cr, 8, 103);
    cairo_line_to(cr, 38, 103);
    cairo_line_to(cr, 38, 114);
    cairo_close_path(cr);
    FillGold(cr, 78, 114);
    SetColour(cr, Hex(0x3A1E04));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void DrawDemoMouse(Canvas& canvas) {
    // Four 32-pixel frames: idle, left button pressed, right button pressed, both.
    cairo_t* cr = canvas.Context();
    for (int f = 0; f < 4; ++f) {
        const double x = 32 * f + 16;
        RoundedRect(cr, x - 10, 3, 20, 27, 10);
        cairo_pattern_t* body = cairo_pattern_create_linear(x - 10, 0, x + 10, 0);
        cairo_pattern_add_color_stop_rgba(body, 0, 0.95, 0.95, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(body, 1, 0.65, 0.65, 0.78, 0.9);
        cairo_set_source(cr, body);
        cairo_fill(cr);
        cairo_pattern_destroy(body);
        for (int side = 0; side < 2; ++side) {
            const bool pressed = (f == 1 && side == 0) || (f == 2 && side == 1) || f == 3;
            cairo_rectangle(cr, side ? x + 0.5 : x - 9, 4, 8.5, 10);
            if (pressed)
                SetColour(cr, palette::kGold, 0.95);
            else
                SetColour(cr, {1, 1, 1}, 0.35);
            cairo_fill(cr);
        }
        cairo_move_to(cr, x, 3);
        cairo_line_to(cr, x, 14);
        SetColour(cr, Hex(0x303048), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        RoundedRect(cr, x - 10, 3, 20, 27, 10);
        cairo_stroke(cr);
    }
}

}  // namespace picgen

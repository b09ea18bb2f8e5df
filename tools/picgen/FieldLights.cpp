// Lights of the match-3 field: particle pictures, the chain arrows and ribbon, the comet
// tail, the praise captions and the statistics divider.
#include "FieldPictures.h"
#include "Tileable.h"

#include <algorithm>
#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A radial glow filling the picture: colour over black for the JPEG particles (drawn added),
// or white on transparent for the PNG ones (tinted by their vertex colour).
void RadialGlow(Canvas& canvas, Rgb colour, const std::vector<std::pair<double, double>>& stops,
                bool overBlack) {
    cairo_t* cr = canvas.Context();
    const double c = canvas.Width() / 2.0;
    if (overBlack) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.first, colour.r, colour.g, colour.b, s.second);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void DrawCoin(Canvas& canvas) {
    // A soft round gold glow on black (also stretched into a streak by the title screen).
    RadialGlow(canvas, Hex(0xFFD070), {{0, 1}, {0.18, 0.9}, {0.45, 0.35}, {0.75, 0.08}, {1, 0}}, true);
    Light(canvas.Context(), 32, 32, 9, Hex(0xFFFBE8), 0.9);
}

void DrawRingFlash(Canvas& canvas) {
    // A thin bright ring on black, drawn added around a long chain's last chip.
    cairo_t* cr = canvas.Context();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    Glow(canvas, [](cairo_t* g) { cairo_arc(g, 64, 64, 52, 0, 2 * kPi); cairo_set_source_rgb(g, 0.6, 0.85, 1); cairo_set_line_width(g, 6); cairo_stroke(g); },
         5, 1.0);
    cairo_arc(cr, 64, 64, 52, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.95, 0.98, 1);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

void DrawRay(Canvas& canvas) {
    // A soft streak of light, white, tinted by the drawing.
    cairo_t* cr = canvas.Context();
    cairo_save(cr);
    cairo_translate(cr, 32, 8);
    cairo_scale(cr, 32, 7);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void DrawGlowDot(Canvas& canvas) {
    RadialGlow(canvas, Hex(0xFFF4D8), {{0, 1}, {0.2, 0.85}, {0.5, 0.25}, {1, 0}}, false);
}

void DrawEnergyParticle(Canvas& canvas) {
    // Soft white glow, coloured by the energy's colour table.
    RadialGlow(canvas, {1, 1, 1}, {{0, 1}, {0.3, 0.7}, {0.65, 0.2}, {1, 0}}, false);
}

void DrawLightBall(Canvas& canvas) {
    RadialGlow(canvas, Hex(0xFFF0C0), {{0, 1}, {0.15, 1}, {0.35, 0.55}, {0.7, 0.12}, {1, 0}}, false);
    Twinkle(canvas.Context(), 32, 32, 14, {1, 1, 1}, 0.8);
}

void DrawBonusSparkle(Canvas& canvas) {
    RadialGlow(canvas, Hex(0xFFE8A0), {{0, 0.9}, {0.3, 0.35}, {1, 0}}, false);
    Twinkle(canvas.Context(), 32, 32, 28, Hex(0xFFF6D8), 1.0);
}

void DrawTubeBubble(Canvas& canvas) {
    // A bubble of the test tube: a thin bright rim with a highlight, drawn added.
    cairo_t* cr = canvas.Context();
    cairo_pattern_t* body = cairo_pattern_create_radial(32, 32, 14, 32, 32, 30);
    cairo_pattern_add_color_stop_rgba(body, 0, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(body, 0.8, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(body, 0.93, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(body, 1, 1, 1, 1, 0);
    cairo_set_source(cr, body);
    cairo_arc(cr, 32, 32, 30, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    Light(cr, 22, 21, 9, {1, 1, 1}, 0.9);
}

void DrawChainArrows(Canvas& canvas) {
    // Direction a (0 right, 1 up, 2 left, 3 down) in column a: the top row is a white rim
    // and glow, the row under it the arrow's body, which the chain tints with its gem colour.
    cairo_t* cr = canvas.Context();
    for (int row = 0; row < 2; ++row)
        for (int a = 0; a < 4; ++a) {
            const double cx = 44 * a + 22, cy = 44 * row + 22;
            auto arrow = [&](cairo_t* g, double grow) {
                cairo_translate(g, cx, cy);
                cairo_rotate(g, -a * kPi / 2);
                cairo_move_to(g, 13 + grow, 0);
                cairo_line_to(g, 1, -11 - grow);
                cairo_line_to(g, 1, -5 - grow * 0.5);
                cairo_line_to(g, -12 - grow, -5 - grow * 0.5);
                cairo_line_to(g, -12 - grow, 5 + grow * 0.5);
                cairo_line_to(g, 1, 5 + grow * 0.5);
                cairo_line_to(g, 1, 11 + grow);
                cairo_close_path(g);
            };
            if (row == 0) {
                Canvas tile(44, 44);
                Glow(tile, [&](cairo_t* g) { cairo_translate(g, -44 * a, -44 * row); arrow(g, 1.5); cairo_set_source_rgb(g, 1, 1, 1); cairo_fill(g); },
                     3, 0.8);
                cairo_save(cr);
                cairo_set_source_surface(cr, tile.Surface(), 44 * a, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                cairo_save(cr);
                arrow(cr, 1.5);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_fill(cr);
                cairo_restore(cr);
            } else {
                cairo_save(cr);
                arrow(cr, 0);
                cairo_pattern_t* p = cairo_pattern_create_linear(0, -11, 0, 11);
                cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
                cairo_pattern_add_color_stop_rgb(p, 0.5, 0.85, 0.85, 0.85);
                cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.62, 0.62);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
                cairo_restore(cr);
            }
        }
}

void DrawRibbon(Canvas& canvas) {
    // A glowing streak along u (scrolled along the chain), seamless where it wraps.
    PeriodicNoise noise(4100);
    const double w = canvas.Width(), h = canvas.Height();
    PaintPixels(canvas, [&](double x, double y) {
        const double across = std::fabs(y / h - 0.5) * 2;
        const double flicker = 0.5 + 0.5 * noise.Fractal(x / w, y / h, 4, 3);
        const double core = std::exp(-across * across * 18);
        const double halo = std::exp(-across * across * 4) * (0.4 + 0.4 * flicker);
        const Rgb c = Mix(Hex(0xFFD890), {1, 1, 1}, core);
        return Rgba{c.r, c.g, c.b, std::min(1.0, core + halo)};
    });
}

void DrawCometTail(Canvas& canvas) {
    // Sixteen frames, 55 pixels apart: a comet head with its tail trailing to the left,
    // flickering from frame to frame.
    cairo_t* cr = canvas.Context();
    for (int f = 0; f < 16; ++f) {
        const double x0 = 55 * f, flicker = 0.8 + 0.2 * std::sin(f * 2 * kPi / 16);
        cairo_save(cr);
        cairo_rectangle(cr, x0, 0, 55, 64);
        cairo_clip(cr);
        cairo_pattern_t* tail = cairo_pattern_create_linear(x0, 0, x0 + 46, 0);
        cairo_pattern_add_color_stop_rgba(tail, 0, 1, 0.9, 0.6, 0);
        cairo_pattern_add_color_stop_rgba(tail, 1, 1, 0.95, 0.8, 0.7 * flicker);
        cairo_set_source(cr, tail);
        cairo_move_to(cr, x0 + 2, 32);
        cairo_curve_to(cr, x0 + 20, 28 - 3 * std::sin(f), x0 + 36, 24, x0 + 46, 26);
        cairo_line_to(cr, x0 + 46, 38);
        cairo_curve_to(cr, x0 + 36, 40, x0 + 20, 36 + 3 * std::sin(f), x0 + 2, 32);
        cairo_fill(cr);
        cairo_pattern_destroy(tail);
        Light(cr, x0 + 44, 32, 11 * flicker, Hex(0xFFF2C8), 1.0);
        cairo_restore(cr);
    }
}

void DrawPraise(Canvas& canvas) {
    // Eight captions of 256 x 64, stacked from the top: the first four for long chains, the
    // last four for the longest.
    const char* const words[8] = {"Good!", "Great!", "Nice!", "Well done!",
                                  "Superb!", "Amazing!", "Fantastic!", "Magnificent!"};
    for (int i = 0; i < 8; ++i) {
        Canvas tile(256, 64);
        const double size = std::string(words[i]).size() > 9 ? 34 : 40;
        GoldText(tile, words[i], Face::Display, size, 128, 33, 0.9, i >= 4 ? 1.1 : 1.0);
        if (i >= 4) Twinkle(tile.Context(), 214, 16, 9, {1, 1, 1}, 0.9);
        cairo_t* cr = canvas.Context();
        cairo_set_source_surface(cr, tile.Surface(), 0, 64 * i);
        cairo_paint(cr);
    }
}

void DrawStatDivider(Canvas& canvas) {
    // A gold rule with a gem in its middle, fading at both ends.
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width();
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 0.84, 0.45, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0.3, 1, 0.86, 0.5, 1);
    cairo_pattern_add_color_stop_rgba(fade, 0.7, 1, 0.86, 0.5, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 0.84, 0.45, 0);
    cairo_set_source(cr, fade);
    cairo_rectangle(cr, 0, 7, w, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    Star(cr, w / 2, 8, 7.5, 2.5, 4);
    SetColour(cr, palette::kGoldLight);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, w / 2 + side * 16, 8, 2, 0, 2 * kPi);
        SetColour(cr, palette::kGold);
        cairo_fill(cr);
    }
}

}  // namespace picgen

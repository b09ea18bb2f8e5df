// The field styles: open ground, earth of three depths, the rim of the field and the cut rim
// of the earth (light, so the style's colours tint them), the night backdrops, the decals
// around the rim, and the animated water caustics and energy light.
#include "FieldLayout.h"
#include "FieldPictures.h"
#include "Tileable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
enum Element { kWater = 0, kAir = 1, kGround = 2, kFire = 3 };

// Light grain that repeats every cell, so rims drawn by neighbouring corners meet.
double CellGrain(const PeriodicNoise& noise, double x, double y) {
    return noise.Fractal(x / field::kCell, y / field::kCell, 4, 3);
}

}  // namespace

void DrawStrataAtlas(Canvas& canvas) {
    // Each piece paints the rim of the earth as a function of the distance to its edge: a
    // light cut face on the earth side, a thin dark line under it, and a shadow thrown onto
    // the lower ground. Pieces of neighbouring corners therefore join.
    PeriodicNoise noise(61);
    const double size = canvas.Width();
    std::vector<Rgba> pixels(static_cast<size_t>(canvas.Width()) * canvas.Height(), {0, 0, 0, 0});
    for (int mask = 1; mask < 15; ++mask) {
        const field::StrataPiece& piece = field::kStrataPieces[mask];
        if (piece.width == 0) continue;
        const int left = static_cast<int>(std::lround(piece.u0 * size));
        const int top = static_cast<int>(std::lround((1 - piece.v1) * size));
        for (int ty = 0; ty < piece.height; ++ty)
            for (int tx = 0; tx < piece.width; ++tx) {
                const double x = piece.x + tx + 0.5 - 44, y = piece.y + piece.height - ty - 0.5 - 44;
                const double d = field::QuadrantDistance(mask, x, y);
                const double grain = CellGrain(noise, x + 44, y + 44);
                Rgba c{0, 0, 0, 0};
                if (d < 0) {
                    const double face = 1 - Smooth(4.5, 7.5, -d);
                    const double line = Smooth(6.0, 7.5, -d) * (1 - Smooth(8.5, 10.5, -d));
                    const double shade = 0.82 + 0.18 * std::clamp(grain * 2 + 0.5, 0.0, 1.0) - 0.1 * Smooth(0, 5, -d);
                    c = {shade, shade, shade, face * 0.95};
                    if (line > 0) c = {0.18, 0.14, 0.12, std::max(c.a, line * 0.55)};
                } else {
                    c = {0.05, 0.04, 0.06, 0.6 * (1 - Smooth(0, 9, d))};
                }
                pixels[static_cast<size_t>(top + ty) * canvas.Width() + left + tx] = c;
            }
    }
    PaintPixels(canvas, [&](double x, double y) {
        return pixels[static_cast<size_t>(y) * canvas.Width() + static_cast<size_t>(x)];
    });
    // The lower half is free: clods of earth, for the sixteen pieces thrown when earth
    // breaks (the whole picture is cut into a 4 x 4 grid then).
    cairo_t* cr = canvas.Context();
    Dice dice(78);
    for (int i = 0; i < 8; ++i)
        Clod(cr, 32 + 64 * (i % 4), i < 4 ? 163 : 223, dice.Range(18, 23), dice, true);
}

namespace {

// A few round pebbles scattered over a tiling picture.
void Pebbles(cairo_t* cr, double w, double h, int count, uint32_t seed, double light,
             double minR, double maxR) {
    Dice dice(seed);
    for (int i = 0; i < count; ++i) {
        const double x = dice.Unit() * w, y = dice.Unit() * h, r = dice.Range(minR, maxR);
        const double squash = dice.Range(0.6, 0.9), turn = dice.Range(0, kPi);
        Wrapped(cr, w, h, [&] {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, turn);
            cairo_scale(cr, 1, squash);
            cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.35, -r * 0.4, r * 0.1, 0, 0, r);
            cairo_pattern_add_color_stop_rgba(p, 0, light, light, light, 0.9);
            cairo_pattern_add_color_stop_rgba(p, 0.8, light * 0.7, light * 0.7, light * 0.7, 0.85);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.15, 0.15, 0.15, 0.4);
            cairo_set_source(cr, p);
            cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            cairo_restore(cr);
        });
    }
}

// Thin curling roots across a tiling picture.
void Roots(cairo_t* cr, double w, double h, int count, uint32_t seed, Rgb colour, double alpha) {
    Dice dice(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        const double x = dice.Unit() * w, y = dice.Unit() * h;
        const double a = dice.Range(0, 2 * kPi), len = dice.Range(30, 80), width = dice.Range(0.8, 2.2);
        const double bend1 = dice.Range(-20, 20), bend2 = dice.Range(-20, 20);
        Wrapped(cr, w, h, [&] {
            const double ex = x + len * std::cos(a), ey = y + len * std::sin(a);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + len * 0.33 * std::cos(a) + bend1, y + len * 0.33 * std::sin(a) - bend1,
                           x + len * 0.66 * std::cos(a) + bend2, y + len * 0.66 * std::sin(a) + bend2, ex, ey);
            SetColour(cr, colour, alpha);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        });
    }
}

// A grey-scale tiling base from fractal noise: value = base + spread * noise.
void NoiseBase(Canvas& canvas, uint32_t seed, int cells, double base, double spread, Rgb tint) {
    PeriodicNoise noise(seed);
    const double w = canvas.Width(), h = canvas.Height();
    PaintPixels(canvas, [&](double x, double y) {
        const double v = base + spread * noise.Fractal(x / w, y / h, cells, 5, 0.55);
        return Rgba{v * tint.r, v * tint.g, v * tint.b, 1};
    });
}

const Rgb kElementTint[4] = {Hex(0xEAF6FA), Hex(0xF2EEFF), Hex(0xF6F2E6), Hex(0xFFF0E6)};

}  // namespace

void DrawFloor(Canvas& canvas, int element) {
    // Open ground under the chips: calm and light, the ground colour gives it its hue.
    NoiseBase(canvas, 100 + element, 4, 0.8, 0.22, kElementTint[element]);
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    switch (element) {
    case kWater: {
        // Ripples of sand.
        PeriodicNoise noise(140);
        Canvas ripples(256, 256);
        PaintPixels(ripples, [&](double x, double y) {
            const double n = noise.Fractal(x / w, y / h, 2, 2);
            const double r = std::sin((y / h * 10 + n * 1.6) * 2 * kPi);
            return Rgba{1, 1, 1, std::max(0.0, r) * 0.14};
        });
        cairo_set_source_surface(cr, ripples.Surface(), 0, 0);
        cairo_paint(cr);
        Pebbles(cr, w, h, 10, 141, 0.95, 1.5, 3.5);
        break;
    }
    case kAir:
        Pebbles(cr, w, h, 6, 142, 1.0, 4, 9);
        break;
    case kGround:
        Pebbles(cr, w, h, 14, 143, 0.9, 1.5, 4);
        Roots(cr, w, h, 5, 144, Hex(0x403020), 0.18);
        break;
    default:
        Pebbles(cr, w, h, 12, 145, 0.8, 2, 5);
        break;
    }
}

void DrawWall(Canvas& canvas, int element, int depth) {
    // Earth of growing depth: denser, rougher and darker layers.
    const double base = 0.86 - 0.08 * depth;
    NoiseBase(canvas, 200 + element * 10 + depth, 3 + depth, base, 0.3, kElementTint[element]);
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    const uint32_t seed = 300 + element * 10 + depth;
    // Layers running across, the way earth settles.
    PeriodicNoise noise(seed);
    Canvas layers(256, 256);
    PaintPixels(layers, [&](double x, double y) {
        const double n = noise.Fractal(x / w, y / h, 2, 3);
        const double band = std::sin((y / h * (3 + depth) + n * 1.6) * 2 * kPi);
        return Rgba{0.1, 0.08, 0.06, Smooth(0.75, 1.0, band) * 0.12};
    });
    cairo_set_source_surface(cr, layers.Surface(), 0, 0);
    cairo_paint(cr);
    Pebbles(cr, w, h, 8 + 6 * depth, seed + 1, element == kFire ? 0.6 : 0.85, 2, 3 + 2 * depth);
    if (element == kGround || element == kWater)
        Roots(cr, w, h, 3 + 2 * depth, seed + 2, element == kGround ? Hex(0xFFF0D0) : Hex(0xE0FFF8), 0.35);
    if (element == kFire) Roots(cr, w, h, 4 + 2 * depth, seed + 2, Hex(0xFFE0A0), 0.45);
    if (element == kAir) {
        Dice dice(seed + 3);
        for (int i = 0; i < 5 + depth * 2; ++i) {
            const double x = dice.Unit() * w, y = dice.Unit() * h, r = dice.Range(6, 14);
            Wrapped(cr, w, h, [&] { Light(cr, x, y, r, {1, 1, 1}, 0.3); });
        }
    }
}

void PaintCornerTiles(Canvas& atlas, int tile, int perRow, int tileCount,
                      const std::function<int(int tile)>& maskOfTile,
                      const std::function<Rgba(int mask, double x, double y)>& shade) {
    std::vector<Rgba> pixels(static_cast<size_t>(atlas.Width()) * atlas.Height(), {0, 0, 0, 0});
    const double half = tile / 2.0;
    for (int t = 0; t < tileCount; ++t) {
        const int mask = maskOfTile(t);
        if (mask < 0) continue;
        const int left = (t % perRow) * tile, top = (t / perRow) * tile;
        for (int ty = 0; ty < tile; ++ty)
            for (int tx = 0; tx < tile; ++tx)
                pixels[static_cast<size_t>(top + ty) * atlas.Width() + left + tx] =
                    shade(mask, tx + 0.5 - half, half - (ty + 0.5));
    }
    PaintPixels(atlas, [&](double x, double y) {
        return pixels[static_cast<size_t>(y) * atlas.Width() + static_cast<size_t>(x)];
    });
}

void DrawEdgeAtlas(Canvas& canvas, int element) {
    // Tile t, drawn centred on a corner, is painted for the corner mask that names it alone
    // (a set bit: a slot without open ground). The rim is a function of the distance to the
    // open ground: a lip of light on the outer side and a soft shade just inside.
    PeriodicNoise noise(80 + element);
    const double lip = element == kAir ? 9 : element == kWater ? 7 : 6;
    PaintCornerTiles(
        canvas, field::kCell, field::kEdgeTilesPerRow, 33,
        [](int tile) { return field::MaskOfTile(field::kEdgeTilesByMask, tile); },
        [&](int mask, double x, double y) {
            // Distance outward from the open ground (whose quadrants are the clear bits).
            const double d = field::QuadrantDistance(15 & ~mask, x, y);
            const double grain = CellGrain(noise, x + 22, y + 22);
            const double edge = lip * (1 + 0.35 * grain);
            if (d <= 0) return Rgba{0.02, 0.02, 0.05, 0.55 * (1 - Smooth(0, 8, -d))};
            const double body = 1 - Smooth(edge - 1.5, edge + 1.5, d);
            const double light = 0.75 + 0.25 * (1 - Smooth(0, edge, d)) + 0.15 * grain;
            // A dark outer line closes the lip.
            const double outline = Smooth(edge - 2.5, edge, d) * (1 - Smooth(edge + 0.5, edge + 3, d));
            if (outline > 0) return Rgba{0.08, 0.06, 0.1, std::max(body, outline * 0.8)};
            return Rgba{light, light, light, body};
        });
}

namespace {

// Soft round puffs of cloud on a tiling picture.
void CloudPuffs(cairo_t* cr, double w, double h, int count, uint32_t seed, Rgb colour, double alpha) {
    Dice dice(seed);
    for (int i = 0; i < count; ++i) {
        const double x = dice.Unit() * w, y = dice.Unit() * h, r = dice.Range(18, 40);
        const int puffs = 4 + static_cast<int>(dice.Unit() * 4);
        std::vector<std::array<double, 3>> parts;
        for (int k = 0; k < puffs; ++k)
            parts.push_back({dice.Range(-r, r), dice.Range(-r * 0.3, r * 0.3), r * dice.Range(0.4, 0.8)});
        Wrapped(cr, w, h, [&] {
            for (const auto& p : parts) Light(cr, x + p[0], y + p[1], p[2] * 1.6, colour, alpha);
        });
    }
}

}  // namespace

void DrawBackdrop(Canvas& canvas, int style) {
    // Night backdrops behind the field, tiled across the view: deep water for styles 0 to 3,
    // clouds for 4 to 7 (the Air styles scroll three layers of it), roots and stones for 8 to
    // 11, embers and ash for 12 to 15.
    const int element = style / 4, variant = style % 4;
    const uint32_t seed = 1000 + style * 7;
    const double w = canvas.Width(), h = canvas.Height();
    PeriodicNoise noise(seed);
    cairo_t* cr = canvas.Context();
    switch (element) {
    case kWater: {
        const Rgb deep = Mix(Hex(0x041A3A), Hex(0x0A1E4A), variant / 3.0), light = Hex(0x1C5C8C);
        PaintPixels(canvas, [&](double x, double y) {
            const double n = 0.5 + 0.5 * noise.Fractal(x / w, y / h, 3, 5, 0.6);
            const Rgb c = Mix(deep, light, n * n);
            return Rgba{c.r, c.g, c.b, 1};
        });
        Dice dice(seed);
        for (int i = 0; i < 40; ++i) {
            const double x = dice.Unit() * w, y = dice.Unit() * h, r = dice.Range(0.6, 1.8);
            const double a = dice.Range(0.2, 0.6);
            Wrapped(cr, w, h, [&] { Light(cr, x, y, r * 3, Hex(0xA8E0FF), a); });
        }
        break;
    }
    case kAir: {
        const Rgb sky = Mix(Hex(0x140F3C), Hex(0x1E1650), variant / 3.0);
        PaintPixels(canvas, [&](double x, double y) {
            const double n = noise.Fractal(x / w, y / h, 2, 6, 0.55);
            const double cloud = Smooth(-0.05, 0.45, n);
            const Rgb c = Mix(sky, Mix(Hex(0x6A5CA8), Hex(0xB8B0E8), cloud), cloud * 0.85);
            return Rgba{c.r, c.g, c.b, 1};
        });
        Wrapped(cr, w, h, [&] { Stars(cr, w, h, 40, seed + 1); });
        CloudPuffs(cr, w, h, 4, seed + 2, Hex(0xC8C0F0), 0.18);
        break;
    }
    case kGround: {
        const Rgb dark = Mix(Hex(0x120C1C), Hex(0x1A1020), variant / 3.0);
        PaintPixels(canvas, [&](double x, double y) {
            const double n = 0.5 + 0.5 * noise.Fractal(x / w, y / h, 4, 5, 0.6);
            const Rgb c = Mix(dark, Hex(0x3A2A3A), n * n * 0.8);
            return Rgba{c.r, c.g, c.b, 1};
        });
        Roots(cr, w, h, 10, seed + 1, Hex(0x06040A), 0.85);
        Roots(cr, w, h, 6, seed + 2, Hex(0x5A4A5E), 0.4);
        Pebbles(cr, w, h, 10, seed + 3, 0.35, 4, 11);
        Fireflies(cr, 0, 0, w, h, 5, seed + 4);
        break;
    }
    default: {
        const Rgb ash = Mix(Hex(0x1C0C10), Hex(0x241012), variant / 3.0);
        PaintPixels(canvas, [&](double x, double y) {
            const double n = noise.Fractal(x / w, y / h, 3, 5, 0.6);
            const double veins = std::pow(1 - std::fabs(noise.Fractal(x / w + 0.3, y / h, 4, 3)), 24);
            Rgb c = Mix(ash, Hex(0x3C2A2A), 0.3 + 0.3 * n);
            c = Mix(c, Hex(0xC8461A), veins * 0.3);
            return Rgba{c.r, c.g, c.b, 1};
        });
        Dice dice(seed);
        for (int i = 0; i < 30; ++i) {
            const double x = dice.Unit() * w, y = dice.Unit() * h, r = dice.Range(1, 3);
            const Rgb ember = Mix(Hex(0xFF7A20), Hex(0xFFD060), dice.Unit());
            Wrapped(cr, w, h, [&] { Light(cr, x, y, r * 3, ember, 0.8); });
        }
        break;
    }
    }
}

void DrawCausticFrame(Canvas& canvas, int set, int frame) {
    // Light focused by waves on the sea floor: a network of bright lines over deep blue,
    // seamless across the picture and over the 32 frames of its loop.
    PeriodicNoise noise(2000 + set);
    const double w = canvas.Width(), h = canvas.Height();
    const double z = frame / 32.0;
    const int cells = set % 2 ? 4 : 3;
    PaintPixels(canvas, [&](double x, double y) {
        const double u = x / w, v = y / h;
        // Warp the sampling point with a slower noise, then take thin ridges of the result.
        const double wx = noise.Fractal(u, v, z, 2, 2, 2) * 0.12, wy = noise.Fractal(u + 0.5, v, z, 2, 2, 2) * 0.12;
        const double n1 = noise.At((u + wx) * cells, (v + wy) * cells, z * 4, cells, cells, 4);
        const double n2 = noise.At((u - wy) * cells * 2 + 3.1, (v + wx) * cells * 2, z * 4 + 1.7, cells * 2, cells * 2, 4);
        const double ridge = std::pow(1 - std::fabs(n1), 10) + 0.55 * std::pow(1 - std::fabs(n2), 14);
        const double l = std::min(1.0, ridge);
        const Rgb c = Mix(Hex(0x062A5A), Hex(0xC8F4FF), l);
        return Rgba{c.r, c.g, c.b, 1};
    });
}

void DrawEnergyFrame(Canvas& canvas, int book, int frame) {
    // Bright flowing light, laid over the cells that hold energy: gold (Earth), orange-red
    // (Fire), pale cyan (Air), blue (Water). Seamless in space and over its 32 frames.
    static const Rgb kDeep[4] = {Hex(0x7A4A08), Hex(0x8A1A04), Hex(0x3A7A9A), Hex(0x0A2A8A)};
    static const Rgb kBright[4] = {Hex(0xFFE27A), Hex(0xFF9A2A), Hex(0xD8FAFF), Hex(0x4AB8FF)};
    static const Rgb kHot[4] = {Hex(0xFFFBE0), Hex(0xFFF0A0), Hex(0xFFFFFF), Hex(0xC8FFFF)};
    PeriodicNoise noise(3000 + book);
    const double w = canvas.Width(), h = canvas.Height(), z = frame / 32.0;
    PaintPixels(canvas, [&](double x, double y) {
        const double u = x / w, v = y / h;
        const double warp = noise.Fractal(u, v, z, 2, 2, 3) * 0.25;
        const double n = noise.Fractal(u + warp, v - warp, z, 3, 4, 4, 0.55);
        const double flow = 0.5 + 0.5 * n;
        const double streak = std::pow(1 - std::fabs(noise.At((u + warp) * 4, (v + warp) * 4, z * 4 + 5, 4, 4, 4)), 8);
        Rgb c = Mix(kDeep[book], kBright[book], Smooth(0.2, 0.75, flow));
        c = Mix(c, kHot[book], std::min(1.0, streak * 0.8 + Smooth(0.7, 0.95, flow) * 0.6));
        return Rgba{c.r, c.g, c.b, 1};
    });
}

}  // namespace picgen

/*
 * Provides procedural painting helpers for scene textures, built on Cairo. Hash feeds both the
 * smooth value noise behind MottledFill and the index-and-seed random numbers that place, size and
 * tint shapes, so the same arguments always paint the same picture. Shapes are built as paths and
 * then filled. BlobPath, SmoothLoop and SmoothCurve turn point lists into Catmull-Rom Bézier
 * paths, and Taper builds tapering strokes on them that GrassTuft and Fern reuse. Rock, StoneBlock
 * and Plank copy their outline before a fill or clip consumes it, so they can shade and rim the
 * shape again. ShadowArt and AddLight paint onto a whole canvas rather than onto a path.
 */
#include "SceneArt.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ispygen {

namespace {

using picgen::FillLinear;
using picgen::FillRadial;

// Mixes a 2-D integer position and a seed into 32 bits using multiply and xor-shift rounds. It is
// a pure function, so equal inputs always give equal outputs.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Value noise: each integer lattice point gets a fixed value in [0, 1] from its hash, and points
// in between are blended from the four surrounding corners.
double Lattice(double x, double y, uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    auto corner = [&](int cx, int cy) { return (Hash(cx, cy, seed) & 0xFFFF) / 65535.0; };
    // The smoothstep weight 3t² - 2t³ flattens the blend at each cell edge. At fx = 0.5 the weight
    // is 0.5; at 0.25 it is 0.156.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = corner(x0, y0) * (1 - sx) + corner(x0 + 1, y0) * sx;
    const double bottom = corner(x0, y0 + 1) * (1 - sx) + corner(x0 + 1, y0 + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Draws one Catmull-Rom span from p1 to p2 as a cubic Bézier with control points p1 + (p2 - p0)/6
// and p2 - (p3 - p1)/6, so the curve passes through the input points. It starts from the current
// point, so the span joins p1 only when the path is already there.
void CatmullSegment(cairo_t* cr, const std::pair<double, double>& p0, const std::pair<double, double>& p1,
                    const std::pair<double, double>& p2, const std::pair<double, double>& p3) {
    cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                   p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6,
                   p2.first, p2.second);
}

}  // namespace

// Sums four octaves, each at twice the frequency and half the weight of the one before (1, 0.5,
// 0.25, 0.125), each with its seed offset by 101. Dividing by the total weight of 1.875 keeps the
// result in [0, 1]. cell is the size, in user units, of the coarsest lattice cell.
double Noise(double x, double y, double cell, uint32_t seed) {
    double sum = 0, weight = 0, amplitude = 1, scale = 1.0 / cell;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * Lattice(x * scale, y * scale, seed + octave * 101);
        weight += amplitude;
        amplitude *= 0.5;
        scale *= 2.0;
    }
    return sum / weight;
}

// Uses the low 24 bits of Hash(i, 17, seed), giving values in [0, 1) in steps of 1/16777216. i is
// the index along a sequence, and seed picks the sequence.
double Random01(uint32_t i, uint32_t seed) { return (Hash(int(i), 17, seed) & 0xFFFFFF) / double(0x1000000); }

// Maps Random01 onto [low, high); for example, RandomRange(3, 5, 0, 600) is 600 times Random01(3,
// 5).
double RandomRange(uint32_t i, uint32_t seed, double low, double high) {
    return low + (high - low) * Random01(i, seed);
}

void MottledFill(cairo_t* cr, Rgb dark, Rgb light, double cell, uint32_t seed, double alpha) {
    double x0, y0, x1, y1;
    // The texture covers the path's bounding box, rounded out to whole pixels and at least 1 x 1.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    const int left = int(std::floor(x0)), top = int(std::floor(y0));
    const int w = std::max(1, int(std::ceil(x1)) - left), h = std::max(1, int(std::ceil(y1)) - top);
    cairo_surface_t* texture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    uint8_t* data = cairo_image_surface_get_data(texture);
    const int stride = cairo_image_surface_get_stride(texture);
    // The user-space corner may be transformed: sample the noise in device-free user units.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Stretches the contrast about 0.5 by a factor of 2.2 and clamps the result. Noise 0.6
            // becomes 0.72 and 0.3 becomes 0.06, and values above about 0.73 or below about 0.27
            // saturate.
            const double n = std::clamp((Noise(left + x, top + y, cell, seed) - 0.5) * 2.2 + 0.5, 0.0, 1.0);
            // Pixels are written fully opaque, so the colour needs no premultiply before storing.
            const Rgb c = picgen::Mix(dark, light, n);
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) =
                0xFF000000u | uint32_t(c.r * 255) << 16 | uint32_t(c.g * 255) << 8 | uint32_t(c.b * 255);
        }
    cairo_surface_mark_dirty(texture);
    cairo_save(cr);
    cairo_set_source_surface(cr, texture, left, top);
    // Clipping limits the texture to the shape and consumes the path. Callers that still need the
    // outline keep a copy, as Rock and StoneBlock do.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(texture);
}

// Fills the current path with a vertical gradient that spans the path's own height, with the top
// colour at its highest point.
void GradientFill(cairo_t* cr, Rgb top, Rgb bottom, double alpha) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    FillLinear(cr, 0, y0, 0, y1, {{0, top, alpha}, {1, bottom, alpha}});
}

void ShadeFromAbove(cairo_t* cr, double light, double dark) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    // A cool highlight fades out over the top 35 percent of the path's height, and a dark tint
    // fades in from 55 percent to full strength at the bottom; the band in between is left
    // untouched. light and dark give the alphas at the two ends.
    FillLinear(cr, 0, y0, 0, y1,
               {{0.0, {0.85, 0.88, 1.0}, light}, {0.35, {0.85, 0.88, 1.0}, 0.0},
                {0.55, {0.0, 0.0, 0.05}, 0.0}, {1.0, {0.0, 0.0, 0.05}, dark}});
}

void BlobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double lumpiness,
              uint32_t seed, int points) {
    Points ring;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * kPi * i / points;
        // Each point's radius is scaled by a factor in [1 - lumpiness, 1 + lumpiness). With Rock's
        // 0.16, the edge moves between 84 and 116 percent of the ellipse.
        const double r = 1.0 + lumpiness * (Random01(i, seed) - 0.5) * 2.0;
        ring.push_back({cx + std::cos(a) * rx * r, cy + std::sin(a) * ry * r});
    }
    SmoothLoop(cr, ring);
}

// Draws a closed Catmull-Rom loop through every point, with indices wrapping so the last span
// joins back to the first. p must hold at least one point.
void SmoothLoop(cairo_t* cr, const Points& p) {
    const size_t n = p.size();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 0; i < n; ++i)
        CatmullSegment(cr, p[(i + n - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n]);
    cairo_close_path(cr);
}

// Draws an open curve through every point. The first and last points stand in for their own
// missing neighbours, so the end tangents follow the adjacent span.
void SmoothCurve(cairo_t* cr, const Points& p) {
    const size_t n = p.size();
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 0; i + 1 < n; ++i)
        CatmullSegment(cr, p[i == 0 ? 0 : i - 1], p[i], p[i + 1], p[std::min(n - 1, i + 2)]);
}

void Rock(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb base, uint32_t seed) {
    BlobPath(cr, cx, cy, rx, ry, 0.16, seed, 9);
    // The outline is copied because MottledFill's clip consumes the path. The copy is appended
    // again for the shading and for the rim, then freed at the end.
    cairo_path_t* outline = cairo_copy_path(cr);
    MottledFill(cr, picgen::Mix(base, {0, 0, 0}, 0.35), picgen::Mix(base, {1, 1, 1}, 0.12),
                std::max(4.0, rx * 0.35), seed);
    cairo_append_path(cr, outline);
    ShadeFromAbove(cr, 0.35, 0.55);
    cairo_new_path(cr);
    // Cracks.
    picgen::SetColour(cr, picgen::Mix(base, {0, 0, 0}, 0.6), 0.6);
    cairo_set_line_width(cr, std::max(0.8, rx * 0.03));
    // Draws two cracks, each starting 30 percent of the way out from the centre in a random
    // direction. Each crack's two further points lie at 0.35 and 0.6 of the radii, angled 0.6 rad
    // and -0.2 rad off that direction. Both cracks are stroked together.
    for (int i = 0; i < 2; ++i) {
        const double a = RandomRange(i, seed + 3, 0, 2 * kPi);
        const double sx = cx + std::cos(a) * rx * 0.3, sy = cy + std::sin(a) * ry * 0.3;
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + std::cos(a + 0.6) * rx * 0.35, sy + std::sin(a + 0.6) * ry * 0.35);
        cairo_line_to(cr, sx + std::cos(a - 0.2) * rx * 0.6, sy + std::sin(a - 0.2) * ry * 0.6);
    }
    cairo_stroke(cr);
    // A dark rim keeps it apart from what lies behind.
    cairo_append_path(cr, outline);
    picgen::SetColour(cr, picgen::Mix(base, {0, 0, 0}, 0.7), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_path_destroy(outline);
}

void MossCap(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb moss, uint32_t seed) {
    cairo_save(cr);
    // The clip keeps the moss inside the blob, and the restore at the end removes it again.
    BlobPath(cr, cx, cy, rx, ry, 0.1, seed, 10);
    cairo_clip(cr);
    Points edge;
    const int n = 14;
    // The moss polygon reaches 1.5 y radii above the centre, beyond the blob. Its wavy lower edge
    // lies about 0.15 y radius above the centre and swings by up to 0.35 y radius, scaled by a
    // random factor at each point. Only the part inside the clip is filled.
    edge.push_back({cx - rx * 1.2, cy - ry * 1.5});
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        edge.push_back({cx - rx * 1.1 + 2.2 * rx * t,
                        cy - ry * 0.15 + ry * 0.35 * std::sin(t * 9 + seed) * Random01(i, seed)});
    }
    edge.push_back({cx + rx * 1.2, cy - ry * 1.5});
    cairo_move_to(cr, edge[0].first, edge[0].second);
    for (const auto& p : edge) cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
    MottledFill(cr, picgen::Mix(moss, {0, 0, 0}, 0.45), picgen::Mix(moss, {1, 1, 0.8}, 0.2), 5, seed + 9);
    cairo_restore(cr);
}

void StoneBlock(cairo_t* cr, double x, double y, double w, double h, Rgb base, uint32_t seed) {
    // Each corner is chipped in by up to 12 percent of the shorter side, drawn from Random01
    // indices 1 to 5, which makes the block an irregular quadrilateral.
    const double c = std::min(w, h) * 0.12;
    Points p = {{x + c * Random01(1, seed), y},
                {x + w - c * Random01(2, seed), y + c * Random01(3, seed) * 0.5},
                {x + w, y + h - c * Random01(4, seed)},
                {x + c * Random01(5, seed) * 0.7, y + h}};
    cairo_move_to(cr, p[0].first, p[0].second);
    for (const auto& q : p) cairo_line_to(cr, q.first, q.second);
    cairo_close_path(cr);
    cairo_path_t* outline = cairo_copy_path(cr);
    MottledFill(cr, picgen::Mix(base, {0, 0, 0}, 0.3), picgen::Mix(base, {1, 1, 1}, 0.1),
                std::max(5.0, w * 0.2), seed);
    cairo_append_path(cr, outline);
    ShadeFromAbove(cr, 0.3, 0.4);
    picgen::SetColour(cr, picgen::Mix(base, {0, 0, 0}, 0.65), 0.85);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_path_destroy(outline);
}

void Plank(cairo_t* cr, double x, double y, double w, double h, Rgb base, uint32_t seed) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    picgen::SetColour(cr, base);
    cairo_fill(cr);
    // Grain runs along the longer side. The number of lines is the short side divided by 3, so a
    // 20-pixel-high board gets 6 lines and one under 3 pixels gets none.
    const bool across = w >= h;
    const int lines = int((across ? h : w) / 3);
    for (int i = 0; i < lines; ++i) {
        // Line i sits at a random spot inside its own band, from i/lines to (i + 1)/lines, so each
        // band gets exactly one line.
        const double t = (i + Random01(i, seed)) / lines;
        picgen::SetColour(cr, picgen::Mix(base, {0, 0, 0}, 0.25 + 0.25 * Random01(i + 50, seed)), 0.5);
        cairo_set_line_width(cr, 0.8);
        if (across) {
            const double yy = y + t * h;
            cairo_move_to(cr, x, yy);
            cairo_curve_to(cr, x + w * 0.3, yy + 1.5 * Random01(i + 9, seed), x + w * 0.7,
                           yy - 1.5 * Random01(i + 19, seed), x + w, yy);
        } else {
            const double xx = x + t * w;
            cairo_move_to(cr, xx, y);
            cairo_curve_to(cr, xx + 1.5 * Random01(i + 9, seed), y + h * 0.3,
                           xx - 1.5 * Random01(i + 19, seed), y + h * 0.7, xx, y + h);
        }
        cairo_stroke(cr);
    }
    // The restore lifts the grain clip before the shading and the rim use the copied outline.
    cairo_restore(cr);
    cairo_append_path(cr, outline);
    ShadeFromAbove(cr, 0.2, 0.35);
    picgen::SetColour(cr, picgen::Mix(base, {0, 0, 0}, 0.6), 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_path_destroy(outline);
}

void Taper(cairo_t* cr, const Points& pts, double w0, double w1, Rgb colour, double alpha) {
    // Both edges of the stroke, offset along the normals.
    Points left, right;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        // The direction at each point comes from its two neighbours, or from the point itself and
        // its one neighbour at the ends. len is kept above 1e-6 so repeated points never divide by
        // zero.
        const auto& a = pts[i == 0 ? 0 : i - 1];
        const auto& b = pts[i + 1 < n ? i + 1 : n - 1];
        double dx = b.first - a.first, dy = b.second - a.second;
        const double len = std::max(1e-6, std::hypot(dx, dy));
        dx /= len, dy /= len;
        // The half-width runs linearly from w0/2 at the first point to w1/2 at the last.
        const double w = (w0 + (w1 - w0) * double(i) / double(n - 1)) * 0.5;
        left.push_back({pts[i].first - dy * w, pts[i].second + dx * w});
        right.push_back({pts[i].first + dy * w, pts[i].second - dx * w});
    }
    // The outline runs out along the left edge, then back along the reversed right edge, and
    // closes across the start.
    SmoothCurve(cr, left);
    std::reverse(right.begin(), right.end());
    for (size_t i = 0; i + 1 < right.size(); ++i)
        CatmullSegment(cr, right[i == 0 ? 0 : i - 1], right[i], right[i + 1], right[std::min(n - 1, i + 2)]);
    if (right.size() == 1) cairo_line_to(cr, right[0].first, right[0].second);
    cairo_close_path(cr);
    picgen::SetColour(cr, colour, alpha);
    cairo_fill(cr);
}

void Leaf(cairo_t* cr, double x, double y, double length, double width, double angle, Rgb colour,
          double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The leaf is drawn in its own frame, rotated by angle about (x, y): a lens from the origin to
    // (length, 0), bulging by width to each side.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -width, length * 0.7, -width * 0.8, length, 0);
    cairo_curve_to(cr, length * 0.7, width * 0.8, length * 0.3, width, 0, 0);
    cairo_close_path(cr);
    // The gradient runs across the leaf, lighter on its negative-y side and darker on the other.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -width, 0, width);
    const Rgb lit = picgen::Mix(colour, {1, 1, 0.9}, 0.25), dark = picgen::Mix(colour, {0, 0, 0}, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, lit.r, lit.g, lit.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    picgen::SetColour(cr, picgen::Mix(colour, {0, 0, 0}, 0.5), alpha * 0.7);
    cairo_set_line_width(cr, std::max(0.5, width * 0.12));
    // The midrib runs along the leaf's axis and stops at 90 percent of its length.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, length * 0.9, 0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void GrassTuft(cairo_t* cr, double x, double baseY, double height, Rgb colour, uint32_t seed, int blades) {
    for (int i = 0; i < blades; ++i) {
        // spread runs evenly from -(blades - 1)/(2 blades) to +(blades - 1)/(2 blades), so with 5
        // blades it goes from -0.4 to 0.4. It sets both the blade's base offset and its lean, so
        // the outer blades fan out.
        const double spread = (i - (blades - 1) / 2.0) / std::max(1, blades);
        const double h = height * RandomRange(i, seed, 0.55, 1.0);
        const double lean = spread * 1.2 + RandomRange(i + 40, seed, -0.25, 0.25);
        const double bx = x + spread * height * 0.5;
        Points blade = {{bx, baseY},
                        {bx + lean * h * 0.3, baseY - h * 0.5},
                        {bx + lean * h * 0.75, baseY - h}};
        // Each blade tapers from 9 percent of the tuft height down to 0.3 and is darkened by up to
        // 30 percent.
        Taper(cr, blade, height * 0.09, 0.3, picgen::Mix(colour, {0, 0, 0}, 0.3 * Random01(i + 80, seed)));
    }
}

void Fern(cairo_t* cr, double x, double y, double length, double angle, Rgb colour, uint32_t seed) {
    const int leaves = 12;
    Points stem;
    // Point i lies length × t from the base in direction angle + 0.6t, so the stem bends by 0.6
    // rad along its length.
    for (int i = 0; i <= leaves; ++i) {
        const double t = double(i) / leaves;
        const double a = angle + t * 0.6;
        stem.push_back({x + std::cos(a) * length * t, y + std::sin(a) * length * t});
    }
    Taper(cr, stem, length * 0.03, 0.5, picgen::Mix(colour, {0, 0, 0}, 0.3));
    // Pairs of leaflets sit 1.1 rad to either side of the stem at points 1 to 11. They shrink from
    // about 0.26 to 0.09 of the length toward the tip.
    for (int i = 1; i < leaves; ++i) {
        const double t = double(i) / leaves;
        const double a = angle + t * 0.6;
        const double size = length * 0.28 * (1.0 - t * 0.75);
        const Rgb c = picgen::Mix(colour, {0, 0, 0}, 0.15 * Random01(i, seed));
        Leaf(cr, stem[i].first, stem[i].second, size, size * 0.28, a - 1.1, c);
        Leaf(cr, stem[i].first, stem[i].second, size, size * 0.28, a + 1.1, c);
    }
}

void Mushroom(cairo_t* cr, double x, double groundY, double size, Rgb cap, bool glow) {
    // The glow is painted first so the stalk and cap lie over it.
    if (glow) {
        picgen::Light(cr, x, groundY - size * 0.9, size * 2.2, cap, 0.45);
    }
    // Stalk.
    cairo_move_to(cr, x - size * 0.16, groundY);
    cairo_curve_to(cr, x - size * 0.2, groundY - size * 0.5, x - size * 0.12, groundY - size * 0.8,
                   x - size * 0.1, groundY - size * 0.85);
    cairo_line_to(cr, x + size * 0.1, groundY - size * 0.85);
    cairo_curve_to(cr, x + size * 0.12, groundY - size * 0.8, x + size * 0.2, groundY - size * 0.5,
                   x + size * 0.16, groundY);
    cairo_close_path(cr);
    GradientFill(cr, {0.9, 0.88, 0.8}, {0.45, 0.42, 0.5});
    cairo_new_path(cr);
    // Cap.
    cairo_move_to(cr, x - size * 0.55, groundY - size * 0.8);
    cairo_curve_to(cr, x - size * 0.5, groundY - size * 1.35, x + size * 0.5, groundY - size * 1.35,
                   x + size * 0.55, groundY - size * 0.8);
    cairo_curve_to(cr, x + size * 0.2, groundY - size * 0.72, x - size * 0.2, groundY - size * 0.72,
                   x - size * 0.55, groundY - size * 0.8);
    cairo_close_path(cr);
    GradientFill(cr, picgen::Mix(cap, {1, 1, 1}, glow ? 0.45 : 0.2), picgen::Mix(cap, {0, 0, 0}, 0.35));
    cairo_new_path(cr);
    // Three spots sit across the cap, with the middle one 0.05 size lower. They are brighter on
    // glowing mushrooms.
    for (int i = 0; i < 3; ++i) {
        picgen::SetColour(cr, {1, 1, 0.95}, glow ? 0.9 : 0.6);
        cairo_arc(cr, x + size * (-0.25 + 0.25 * i), groundY - size * (1.05 - 0.05 * (i % 2)),
                  size * 0.06, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

void Pebbles(cairo_t* cr, double x0, double x1, double y0, double y1, int count, Rgb base,
             uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        // Position, radius and shade use index offsets 0, 500, 900 and 1300 under one seed, so
        // each pebble's values come from separate draws.
        const double x = RandomRange(i, seed, x0, x1), y = RandomRange(i + 500, seed, y0, y1);
        const double r = RandomRange(i + 900, seed, 2.0, 5.5);
        const Rgb c = picgen::Mix(base, {0, 0, 0}, 0.4 * Random01(i + 1300, seed));
        // seed + i gives each pebble its own outline.
        BlobPath(cr, x, y, r * 1.3, r, 0.2, seed + i, 7);
        GradientFill(cr, picgen::Mix(c, {1, 1, 1}, 0.25), picgen::Mix(c, {0, 0, 0}, 0.4));
        cairo_new_path(cr);
    }
}

void Cloud(cairo_t* cr, double cx, double cy, double w, double h, Rgb lit, Rgb shade, uint32_t seed) {
    const int puffs = 9;
    cairo_new_path(cr);
    for (int i = 0; i < puffs; ++i) {
        // Nine circles are spaced evenly across the width. The sin(t π) bulge makes the middle
        // circles larger and raised, so the cloud humps in the centre.
        const double t = (i + 0.5) / puffs;
        const double px = cx - w / 2 + w * t;
        const double bulge = std::sin(t * kPi);
        const double r = h * (0.35 + 0.4 * bulge) * RandomRange(i, seed, 0.8, 1.15);
        cairo_new_sub_path(cr);
        cairo_arc(cr, px, cy - bulge * h * 0.25 + r * 0.2, r, 0, 2 * kPi);
    }
    // The winding rule unites the overlapping circles, all drawn the same way round, into one
    // filled shape.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - h, 0, cy + h * 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(p, 1, shade.r, shade.g, shade.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Ripples(cairo_t* cr, double x0, double x1, double y0, double y1, Rgb light, uint32_t seed, int count) {
    for (int i = 0; i < count; ++i) {
        const double y = RandomRange(i, seed, y0, y1);
        // depth runs from 0 at y0 to 1 at y1, with the span kept at least 1 to avoid dividing by
        // zero. Lower ripples are longer and thicker: at depth 1 they are 1.5 times the 10 to 40
        // base length and 2 pixels wide.
        const double depth = (y - y0) / std::max(1.0, y1 - y0);
        const double len = RandomRange(i + 100, seed, 10, 40) * (0.5 + depth);
        // Keeps each ripple's start at or below x1 - len, so the ripple ends by x1 whenever the
        // range allows.
        const double x = RandomRange(i + 200, seed, x0, x1 - len);
        picgen::SetColour(cr, light, RandomRange(i + 300, seed, 0.15, 0.5));
        cairo_set_line_width(cr, 0.8 + depth * 1.2);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - 1.5, x + len * 0.7, y + 1.5, x + len, y);
        cairo_stroke(cr);
    }
}

void ShadowArt(picgen::Canvas& canvas, double darkness) {
    cairo_t* cr = canvas.Context();
    // Paints everything white first, so the area outside the ellipse stays white, which leaves a
    // multiplied screen unchanged.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const double w = canvas.Width(), h = canvas.Height();
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Scaling by half the width and half the height turns the unit circle into an ellipse that
    // fills the canvas.
    cairo_scale(cr, w / 2, h / 2);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    // The grey at the centre is 1 - darkness. With darkness 0.4 it is 0.6 at the centre, 0.74 at
    // 55 percent of the radius and white at the edge, with blue slightly higher at the first two
    // stops.
    const double g = 1.0 - darkness;
    cairo_pattern_add_color_stop_rgb(p, 0.0, g, g, g * 1.05);
    cairo_pattern_add_color_stop_rgb(p, 0.55, g + darkness * 0.35, g + darkness * 0.35, g + darkness * 0.37);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 1, 1, 1);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void AddLight(picgen::Canvas& canvas, double cx, double cy, double radius, Rgb colour, double alpha) {
    cairo_t* cr = canvas.Context();
    cairo_save(cr);
    // The ADD operator sums the light onto the canvas, so it can only raise the colour values
    // already there.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    picgen::Light(cr, cx, cy, radius, colour, alpha);
    cairo_restore(cr);
}

}  // namespace ispygen

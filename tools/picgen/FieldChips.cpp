// The chips and what lies on them: the gem atlas and its glints, the cell bonuses, the stone
// and the rubbish, ice, cracks and the flying pieces.
#include "FieldLayout.h"
#include "FieldPictures.h"
#include "Tileable.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCell = field::kCell;

// Shape and hue for each of the 20 chip kinds. The shape is kind % 5, and the hue index is (kind %
// 5 + kind / 5) % 6. Within a row of five kinds every shape gets a different hue, and each later
// row shifts a shape's hue by one. For example, kinds 0, 5, 10 and 15 all have shape 0, with hues
// 0, 1, 2 and 3, and kind 17 gets (2 + 3) % 6 = 5.
GemShape ShapeOfKind(int kind) { return static_cast<GemShape>(kind % 5); }
int HueOfKind(int kind) { return (kind % 5 + kind / 5) % 6; }
constexpr double kGemSize = 39.0;

// A soft dark shadow under a shape drawn by path, cast down and to the right.
void SoftShadow(Canvas& tile, const std::function<void(cairo_t*)>& path, double dx, double dy,
                double alpha, int blur) {
    // Moves the path by dx, dy inside the Glow callback and fills it opaque black, so Glow alone
    // decides the blur and the strength of the shadow.
    Glow(tile,
         [&](cairo_t* g) {
             cairo_translate(g, dx, dy);
             path(g);
             cairo_set_source_rgba(g, 0, 0, 0, 1);
             cairo_fill(g);
         },
         blur, alpha, false);
}

// The shadow goes down first, offset 1 right and 1.5 down, so the cut gem drawn afterwards at the
// tile centre covers all of it but the lower right fringe.
void ChipTile(Canvas& tile, int kind) {
    const GemShape shape = ShapeOfKind(kind);
    const double c = kCell / 2.0;
    SoftShadow(tile, [&](cairo_t* g) { GemShapePath(g, shape, c, c, kGemSize); }, 1.0, 1.5, 0.55, 2);
    CutGem(tile.Context(), shape, HueOf(HueOfKind(kind)), c, c, kGemSize);
}

}  // namespace

void DrawChipAtlas(Canvas& canvas) {
    // One tile per chip kind, five to a row, with the kind as the tile index. The same kind
    // numbering drives DrawChipGlints, so a glint row matches a chip here.
    DrawTiles(canvas, kCell, kCell, 5, 20, ChipTile);
}

void DrawChipGlints(Canvas& canvas) {
    // Row = chip kind, column = frame: a band of light sweeps over the gem from the upper
    // left, and a star flares where it crosses the table. Drawn added to the chip.
    cairo_t* atlas = canvas.Context();
    // Each of the 20 × 20 frames is drawn in its own scratch tile, then copied into the atlas at
    // (44 × frame, 44 × kind).
    for (int kind = 0; kind < 20; ++kind) {
        const GemShape shape = ShapeOfKind(kind);
        const Rgb tint = Mix(HueOf(HueOfKind(kind)).light, {1, 1, 1}, 0.6);
        for (int frame = 0; frame < 20; ++frame) {
            Canvas tile(kCell, kCell);
            cairo_t* cr = tile.Context();
            // t runs from 0 on frame 0 to exactly 1 on frame 19.
            const double c = kCell / 2.0, t = frame / 19.0;
            // The clip to the gem outline keeps the sheen and the band inside the gem. The restore
            // below drops it again, so the flare star may reach past the gem edge.
            cairo_save(cr);
            GemShapePath(cr, shape, c, c, kGemSize);
            cairo_clip(cr);
            // A faint sheen over the whole gem while it is hovered.
            SetColour(cr, tint, 0.12);
            cairo_paint(cr);
            // The band runs along the other diagonal, from beyond the upper left corner to
            // beyond the lower right one.
            const double along = (t * 0.9 - 0.45) * kCell;
            // 0.7071 is cos 45°, so the band centre slides along the upper-left to lower-right
            // diagonal. The rotation then lays the band's length across that path.
            cairo_translate(cr, c + along * 0.7071, c + along * 0.7071);
            cairo_rotate(cr, -kPi / 4);
            // The gradient runs across the band's 24-pixel thickness. It is transparent at both
            // edges and near white in the middle. The 80-pixel long rectangle reaches past the gem
            // corners at every offset.
            cairo_pattern_t* band = cairo_pattern_create_linear(0, -12, 0, 12);
            cairo_pattern_add_color_stop_rgba(band, 0.0, tint.r, tint.g, tint.b, 0.0);
            cairo_pattern_add_color_stop_rgba(band, 0.3, tint.r, tint.g, tint.b, 0.5);
            cairo_pattern_add_color_stop_rgba(band, 0.5, 1, 1, 1, 0.95);
            cairo_pattern_add_color_stop_rgba(band, 0.7, tint.r, tint.g, tint.b, 0.5);
            cairo_pattern_add_color_stop_rgba(band, 1.0, tint.r, tint.g, tint.b, 0.0);
            cairo_set_source(cr, band);
            cairo_rectangle(cr, -40, -12, 80, 24);
            cairo_fill(cr);
            cairo_pattern_destroy(band);
            cairo_restore(cr);
            // The flare rises and falls around the middle of the sweep.
            const double flare = std::max(0.0, 1.0 - std::fabs(t - 0.5) * 3.2);
            if (flare > 0)
                Twinkle(cr, c - 4, c - 5, 5 + 9 * flare, {1, 1, 1}, flare);
            // Only the 42-pixel window inside the cell is read.
            cairo_save(atlas);
            // A one-pixel border of each 44-pixel cell is clipped off and stays empty, and the
            // 42-pixel window keeps its place in the cell because the tile is painted at the
            // cell's own origin.
            cairo_rectangle(atlas, 1 + 44 * frame, 44 * kind + 1, 42, 42);
            cairo_clip(atlas);
            cairo_set_source_surface(atlas, tile.Surface(), 44 * frame, 44 * kind);
            cairo_paint(atlas);
            cairo_restore(atlas);
        }
    }
}

namespace {

// Colours of the rune discs: gold for the cross and the eight-way burst, cyan for the lines.
const Rgb kRuneGold = Hex(0xFFD46A);
const Rgb kRuneCyan = Hex(0x7FE8FF);

void RuneDisc(Canvas& tile, Rgb colour, int points) {
    cairo_t* cr = tile.Context();
    const double c = kCell / 2.0;
    Glow(tile, [&](cairo_t* g) { cairo_arc(g, c, c, 15, 0, 2 * kPi); SetColour(g, colour); cairo_fill(g); },
         4, 0.7);
    // The light centre of the gradient is offset up and left of the disc centre, which reads as a
    // lit upper left side.
    cairo_pattern_t* disc = cairo_pattern_create_radial(c - 4, c - 5, 1, c, c, 16);
    cairo_pattern_add_color_stop_rgb(disc, 0, 0.22, 0.16, 0.42);
    cairo_pattern_add_color_stop_rgb(disc, 1, 0.05, 0.03, 0.14);
    cairo_set_source(cr, disc);
    cairo_arc(cr, c, c, 15, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    // A ring of runes: short strokes between two circles.
    SetColour(cr, colour, 0.95);
    cairo_set_line_width(cr, 1.6);
    cairo_arc(cr, c, c, 14.2, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.9);
    cairo_arc(cr, c, c, 10.5, 0, 2 * kPi);
    cairo_stroke(cr);
    // The strokes are spaced π / points apart and offset by half a step, so none of them falls on
    // an axis. For points = 4 there are 8 strokes at 22.5°, 67.5°, and so on. They all build one
    // path, stroked once at width 0.9.
    for (int i = 0; i < points * 2; ++i) {
        const double a = i * kPi / points + kPi / (2 * points);
        cairo_move_to(cr, c + 11.3 * std::cos(a), c + 11.3 * std::sin(a));
        // Each stroke's outer end is turned by 0.12 radians, which slants the rune marks the same
        // way all round.
        cairo_line_to(cr, c + 13.4 * std::cos(a + 0.12), c + 13.4 * std::sin(a + 0.12));
    }
    cairo_stroke(cr);
}

// The glowing sign on top of a disc: which way the bonus strikes.
void RuneCap(Canvas& tile, Rgb colour, int kind) {
    const double c = kCell / 2.0;
    // Builds and paints the sign on any context, so the glow pass and the sharp pass draw the same
    // shape. Kinds 0 to 2 are stroked; any other kind gives the filled star.
    auto sign = [&](cairo_t* g) {
        cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(g, 2.6);
        switch (kind) {
        case 0:  // cross
            cairo_move_to(g, c - 7, c); cairo_line_to(g, c + 7, c);
            cairo_move_to(g, c, c - 7); cairo_line_to(g, c, c + 7);
            break;
        case 1:  // horizontal line
            cairo_move_to(g, c - 8, c); cairo_line_to(g, c + 8, c);
            break;
        case 2:  // vertical line
            cairo_move_to(g, c, c - 8); cairo_line_to(g, c, c + 8);
            break;
        default:  // an eight-pointed star
            // The star case fills instead of stroking and returns early, so it skips the shared
            // stroke below.
            cairo_stroke(g);
            Star(g, c, c, 8.5, 3.2, 8);
            cairo_fill(g);
            return;
        }
        cairo_stroke(g);
    };
    // A glow in the plain colour goes first, then the same sign on top in the colour mixed with
    // white by 0.7. A small centre dot of radius 2.2 finishes it.
    Glow(tile, [&](cairo_t* g) { SetColour(g, colour); sign(g); }, 3, 1.0);
    cairo_t* cr = tile.Context();
    SetColour(cr, Mix(colour, {1, 1, 1}, 0.7));
    sign(cr);
    cairo_arc(cr, c, c, 2.2, 0, 2 * kPi);
    cairo_fill(cr);
}

// A gold arrowhead pointing along angle (radians, 0 = right, y down), at the tile centre.
void RuneArrow(Canvas& tile, double angle, double size, Rgb colour) {
    const double c = kCell / 2.0;
    // Works in arrow space with the tip on +x. The tip is at 0.55 × size, the back barbs at −0.35
    // × size, ±0.45 × size, and the notch at −0.1 × size. With size 15 the tip is 8.25 pixels from
    // the centre.
    auto head = [&](cairo_t* g) {
        cairo_translate(g, c, c);
        cairo_rotate(g, angle);
        cairo_move_to(g, size * 0.55, 0);
        cairo_line_to(g, -size * 0.35, -size * 0.45);
        cairo_line_to(g, -size * 0.1, 0);
        cairo_line_to(g, -size * 0.35, size * 0.45);
        cairo_close_path(g);
    };
    Glow(tile, [&](cairo_t* g) { head(g); SetColour(g, colour); cairo_fill(g); }, 3, 0.9);
    cairo_t* cr = tile.Context();
    // The save and restore keep head's translate and rotate from staying on the tile context after
    // the arrow.
    cairo_save(cr);
    head(cr);
    // The gradient runs along the arrow's axis, from a darker, warmer tint of the colour at the
    // back to near white at the tip.
    FillLinear(cr, -size * 0.3, 0, size * 0.5, 0,
               {{0, {colour.r * 0.8, colour.g * 0.7, colour.b * 0.6}}, {1, {1, 1, 0.95}}});
    SetColour(cr, Hex(0x3A1E04), 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A cyan flame tongue licking along angle.
void RuneFlame(Canvas& tile, double angle, Rgb colour) {
    const double c = kCell / 2.0;
    // The tongue runs from x = −9 at its root to its tip at x = 13. The scale comes after the
    // translate, so a smaller tongue shrinks toward the tile centre.
    auto tongue = [&](cairo_t* g, double scale) {
        cairo_translate(g, c, c);
        cairo_rotate(g, angle);
        cairo_scale(g, scale, scale);
        cairo_move_to(g, -9, -6);
        cairo_curve_to(g, -2, -7, 5, -4, 13, 0);
        cairo_curve_to(g, 5, 4, -2, 7, -9, 6);
        cairo_curve_to(g, -6, 2, -6, -2, -9, -6);
        cairo_close_path(g);
    };
    Glow(tile, [&](cairo_t* g) { tongue(g, 1.0); SetColour(g, colour); cairo_fill(g); }, 4, 1.0);
    cairo_t* cr = tile.Context();
    // Each tongue gets its own save and restore. Without them the second call would translate and
    // rotate again on top of the first, and the white core would leave the tile centre.
    cairo_save(cr);
    tongue(cr, 1.0);
    SetColour(cr, colour, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    // The white core at 0.55 scale sits inside the coloured tongue as its hottest part.
    tongue(cr, 0.55);
    SetColour(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A clod of earth with roots and pebbles: the rubbish chip.
void RubbishClod(Canvas& tile) {
    cairo_t* cr = tile.Context();
    const double c = kCell / 2.0;
    // A fixed seed, so the roots and pebbles have the same layout each time this Dice sequence is
    // drawn.
    Dice dice(303);
    auto clod = [&](cairo_t* g) {
        // Fourteen points at radius 15, with wobble terms of at most ±2.5 and ±1.5, so between
        // about 11 and 19. The outline is squashed to 0.85 in height and lowered by 2. The first
        // cairo_line_to on an empty path acts as a move_to.
        for (int i = 0; i < 14; ++i) {
            const double a = 2 * kPi * i / 14;
            const double r = 15 + 2.5 * std::sin(a * 3 + 1) + 1.5 * std::cos(a * 5);
            cairo_line_to(g, c + r * std::cos(a), c + 2 + r * 0.85 * std::sin(a));
        }
        cairo_close_path(g);
    };
    // The same clod path goes first into the shadow, offset 1 right and 2 down, then is filled on
    // the tile.
    SoftShadow(tile, clod, 1, 2, 0.6, 2);
    clod(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(c - 5, c - 4, 2, c, c + 2, 18);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.52, 0.38, 0.24);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.14, 0.08);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Roots curling over it.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Four pale root curves, each with its start point, control points and width drawn from the
    // dice.
    for (int i = 0; i < 4; ++i) {
        const double x0 = c + dice.Range(-12, 12), y0 = c + dice.Range(-10, 12);
        SetColour(cr, Hex(0xD8B888), 0.85);
        cairo_set_line_width(cr, dice.Range(0.8, 1.6));
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0 + dice.Range(-8, 8), y0 + dice.Range(-8, 8), x0 + dice.Range(-10, 10),
                       y0 + dice.Range(-8, 8), x0 + dice.Range(-12, 12), y0 + dice.Range(-6, 6));
        cairo_stroke(cr);
    }
    // Pebbles.
    for (int i = 0; i < 5; ++i) {
        const double x = c + dice.Range(-10, 10), y = c + dice.Range(-8, 10), r = dice.Range(2, 3.8);
        // The gradient's small light centre sits 0.4 × r up and left of each pebble's centre.
        cairo_pattern_t* s = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, 0.3, x, y, r);
        cairo_pattern_add_color_stop_rgb(s, 0, 0.85, 0.83, 0.8);
        cairo_pattern_add_color_stop_rgb(s, 1, 0.38, 0.36, 0.38);
        cairo_set_source(cr, s);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
    }
}

// A rounded grey boulder with moss and a moonlit top.
void Boulder(cairo_t* cr, double cx, double cy, double radius, uint32_t seed) {
    Dice dice(seed);
    std::vector<std::pair<double, double>> outline;
    // Eighteen points at 0.9 + 0.1 sin(3a + jitter) ± 0.04 of the radius, that is 0.76 to 1.04 of
    // it. The outline is squashed to 0.88 in height.
    for (int i = 0; i < 18; ++i) {
        const double a = 2 * kPi * i / 18;
        const double r = radius * (0.9 + 0.1 * std::sin(a * 3 + dice.Range(0, 1)) + dice.Range(-0.04, 0.04));
        outline.push_back({cx + r * std::cos(a), cy + r * 0.88 * std::sin(a)});
    }
    // The outline is stored once and replayed for the fill, the clip and the rim stroke. Drawing
    // it from the dice again would give three different shapes.
    auto path = [&] {
        for (const auto& p : outline) cairo_line_to(cr, p.first, p.second);
        cairo_close_path(cr);
    };
    path();
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4,
                                                        radius * 0.1, cx, cy, radius * 1.1);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.78, 0.78, 0.82);
    cairo_pattern_add_color_stop_rgb(body, 0.55, 0.47, 0.47, 0.52);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.2, 0.2, 0.25);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // The clip keeps the cracks and the moss inside the boulder's outline.
    cairo_save(cr);
    path();
    cairo_clip(cr);
    // Cracks and moss.
    SetColour(cr, Hex(0x2A2A34), 0.6);
    cairo_set_line_width(cr, 1.0);
    // Three cracks of three segments each, every segment stepping 1 to 5 pixels downward.
    for (int i = 0; i < 3; ++i) {
        double x = cx + dice.Range(-radius * 0.5, radius * 0.5), y = cy + dice.Range(-radius * 0.3, radius * 0.5);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 3; ++k) {
            x += dice.Range(-5, 5);
            y += dice.Range(1, 5);
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    // Angles from 0.1π to 0.9π have a positive sine, and y runs down, so the moss spots sit on the
    // lower part of the rim.
    for (int i = 0; i < 6; ++i) {
        const double a = dice.Range(kPi * 0.1, kPi * 0.9);
        Light(cr, cx + radius * 0.8 * std::cos(a), cy + radius * 0.75 * std::sin(a), radius * 0.35,
              Hex(0x4E7A3A), 0.7);
    }
    cairo_restore(cr);
    // The dark rim is stroked after the restore, so it lies over the moss and is not cut by the
    // clip.
    path();
    SetColour(cr, Hex(0x14141C), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

}  // namespace

void DrawSquareExterns(Canvas& canvas) {
    // Five 44-pixel tiles a row; the stone is read with a margin of 4 pixels, so it is drawn
    // over 52 pixels into the unused tiles around it.
    DrawTiles(canvas, kCell, kCell, 5, 35, [](Canvas& tile, int n) {
        // y runs down, so straight up is −π/2.
        const double up = -kPi / 2, right = 0, left = kPi, down = kPi / 2;
        switch (n) {
        case field::kRubbishTile: RubbishClod(tile); break;
        case 5: RuneDisc(tile, kRuneGold, 4); break;
        case 15: RuneDisc(tile, kRuneCyan, 3); break;
        case 20: RuneDisc(tile, kRuneCyan, 3); break;
        case 25: RuneDisc(tile, Mix(kRuneGold, {1, 1, 1}, 0.35), 8); break;
        case 6: RuneCap(tile, kRuneGold, 0); break;
        case 16: RuneCap(tile, kRuneCyan, 1); break;
        case 21: RuneCap(tile, kRuneCyan, 2); break;
        case 26: RuneCap(tile, Mix(kRuneGold, {1, 1, 1}, 0.35), 3); break;
        case 7: RuneArrow(tile, up, 15, kRuneGold); break;
        case 8: RuneArrow(tile, right, 15, kRuneGold); break;
        case 9: RuneArrow(tile, left, 15, kRuneGold); break;
        case 10: RuneArrow(tile, down, 15, kRuneGold); break;
        case 17: RuneFlame(tile, right, kRuneCyan); break;
        case 18: RuneFlame(tile, left, kRuneCyan); break;
        case 22: RuneFlame(tile, up, kRuneCyan); break;
        case 23: RuneFlame(tile, down, kRuneCyan); break;
        default:
            // Tiles 27 to 34 are eight smaller, paler arrows. Each one turns a further 45°
            // clockwise from up: 29 points right, 31 down and 33 left.
            if (n >= 27 && n <= 34)
                RuneArrow(tile, up + (n - 27) * kPi / 4, 12, Mix(kRuneGold, {1, 1, 1}, 0.35));
            break;
        }
    });
    const int stone = field::kStoneTile;
    // The centre of the stone's tile, from its column (stone % 5) and row (stone / 5).
    const double cx = (stone % 5) * kCell + kCell / 2.0, cy = (stone / 5) * kCell + kCell / 2.0;
    // The 52-pixel scratch canvas holds the boulder, whose largest extent is 22 × 1.04 ≈ 23 pixels
    // around its centre at 26. Pasted at the tile centre minus 26, it spills 4 pixels into each
    // neighbouring tile.
    Canvas rock(52, 52);
    // The shadow's offset is built into the disc centre (27, 29), one right and three down from
    // the boulder's centre, rather than passed as dx, dy.
    SoftShadow(rock, [](cairo_t* g) { cairo_arc(g, 27, 29, 21, 0, 2 * kPi); }, 0, 0, 0.6, 2);
    Boulder(rock.Context(), 26, 26, 22, 41);
    cairo_t* cr = canvas.Context();
    cairo_set_source_surface(cr, rock.Surface(), cx - 26, cy - 26);
    cairo_paint(cr);
}

namespace {

// Cracks that grow from a point: each stage adds branches to the last.
struct Crack {
    // A polyline from the crack's start point, stroked at width.
    std::vector<std::pair<double, double>> points;
    double width;
};

std::vector<std::vector<Crack>> GrowCracks(uint32_t seed, double cx, double cy, double reach) {
    Dice dice(seed);
    // Three stages of 3, 5 and 9 cracks, with widths 1.6, 1.2 and 0.8.
    std::vector<std::vector<Crack>> stages(3);
    std::vector<std::pair<double, double>> tips;
    const int counts[3] = {3, 5, 9};
    for (int stage = 0; stage < 3; ++stage) {
        for (int i = 0; i < counts[stage]; ++i) {
            double x = cx, y = cy;
            // From the second stage on, a crack has a 60% chance of starting at a random point of
            // any crack grown so far instead of at the centre. Earlier cracks of the same stage
            // count too, because tips grows as it goes.
            if (stage > 0 && !tips.empty() && dice.Unit() < 0.6) {
                const auto& t = tips[static_cast<size_t>(dice.Unit() * tips.size())];
                x = t.first;
                y = t.second;
            }
            Crack crack;
            crack.width = 1.6 - 0.4 * stage;
            crack.points.push_back({x, y});
            double a = dice.Range(0, 2 * kPi);
            // Each crack has three to five segments.
            const int steps = 3 + static_cast<int>(dice.Unit() * 3);
            for (int s = 0; s < steps; ++s) {
                // The heading wanders by up to ±0.6 radians per segment. Each segment is 12% to
                // 24% of reach long, which is 2.3 to 4.6 pixels for a reach of 19. Points are
                // clamped to a square of half-side reach around the centre.
                a += dice.Range(-0.6, 0.6);
                const double len = reach * dice.Range(0.12, 0.24);
                x = std::clamp(x + len * std::cos(a), cx - reach, cx + reach);
                y = std::clamp(y + len * std::sin(a), cy - reach, cy + reach);
                crack.points.push_back({x, y});
                tips.push_back({x, y});
            }
            stages[stage].push_back(crack);
        }
    }
    return stages;
}

void DrawCracks(Canvas& tile, const std::vector<std::vector<Crack>>& stages, int upTo, Rgb colour,
                double glowAlpha) {
    // Stages 0 to upTo are all drawn, so each stage shows the cracks of the earlier ones too. upTo
    // must be below 3. Each crack is stroked on its own so that it keeps its width, and the next
    // cairo_line_to then starts a fresh path.
    auto strokes = [&](cairo_t* g, double widen) {
        cairo_set_line_join(g, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
        for (int s = 0; s <= upTo; ++s)
            for (const Crack& c : stages[s]) {
                for (const auto& p : c.points) cairo_line_to(g, p.first, p.second);
                cairo_set_line_width(g, c.width + widen);
                cairo_stroke(g);
            }
    };
    // The glow pass strokes every crack 1.5 wider than the sharp pass drawn over it.
    Glow(tile, [&](cairo_t* g) { SetColour(g, colour); strokes(g, 1.5); }, 2, glowAlpha, false);
    cairo_t* cr = tile.Context();
    SetColour(cr, colour, 0.95);
    strokes(cr, 0);
}

}  // namespace

void DrawIceAtlas(Canvas& canvas) {
    // Crack stage n of variant v at (44 n, 44 v).
    DrawTiles(canvas, kCell, kCell, 3, 12, [](Canvas& tile, int i) {
        // Three tiles a row: the column is the stage and the row is one of four variants, each
        // with its own seed from 500.
        const int stage = i % 3, variant = i / 3;
        // Variant 0 grows from (19, 26), 1 from (26, 26), 2 from (19, 19) and 3 from (26, 19), so
        // the four patterns do not start from the same point.
        const auto cracks = GrowCracks(500 + variant, 22 + (variant % 2 ? 4 : -3),
                                       22 + (variant / 2 ? -3 : 4), 19);
        DrawCracks(tile, cracks, stage, {1, 1, 1}, 0.5);
    });
    // The ice block: 52 x 52 at (172, 40); its middle 44 x 44 at (176, 44) is the picture of
    // a breaking ice chip.
    cairo_t* cr = canvas.Context();
    // The block lies right of the three columns of crack tiles.
    const double x = 172, y = 40, s = 52;
    cairo_save(cr);
    // The fill is inset 2 pixels from the 52-pixel square. The clip then keeps the streaks inside
    // that rounded shape.
    RoundedRect(cr, x + 2, y + 2, s - 4, s - 4, 9);
    FillLinear(cr, x, y, x + s, y + s,
               {{0, {0.86, 0.97, 1.0}, 0.62}, {0.5, {0.62, 0.86, 0.98}, 0.38},
                {1, {0.5, 0.76, 0.95}, 0.55}});
    cairo_clip(cr);
    // Sheen streaks and frost along the rim.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    // Three slanted streaks, 13 pixels apart. Each runs from an 8-pixel span at the top edge to a
    // span 12 pixels further left at the bottom edge.
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, x + 6 + k * 13, y + 2);
        cairo_line_to(cr, x + 14 + k * 13, y + 2);
        cairo_line_to(cr, x - 6 + k * 13, y + s - 2);
        cairo_line_to(cr, x - 14 + k * 13, y + s - 2);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // After the restore, the rim lines are no longer clipped: a bright line inset 3 and a faint
    // inner line inset 6.
    RoundedRect(cr, x + 3, y + 3, s - 6, s - 6, 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    RoundedRect(cr, x + 6, y + 6, s - 12, s - 12, 6);
    cairo_set_source_rgba(cr, 0.8, 0.95, 1, 0.45);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    Twinkle(cr, x + 12, y + 11, 6, {1, 1, 1}, 0.9);
}

void DrawWallCracks(Canvas& canvas) {
    // White cracks, tinted by the ground colour where they are drawn.
    DrawTiles(canvas, kCell, kCell, 3, 12, [](Canvas& tile, int i) {
        const int stage = i % 3, variant = i / 3;
        // The same scheme as the ice cracks, but with seeds from 700 and mirrored centre offsets,
        // giving starts at (25, 18), (18, 18), (25, 25) and (18, 25). The reach is a little
        // longer, 21.
        const auto cracks = GrowCracks(700 + variant, 22 + (variant % 2 ? -4 : 3),
                                       22 + (variant / 2 ? 3 : -4), 21);
        DrawCracks(tile, cracks, stage, {1, 1, 1}, 0.6);
    });
}

// The dice is taken by reference, so each clod carries on the caller's sequence and successive
// clods differ.
void Clod(cairo_t* cr, double cx, double cy, double radius, Dice& dice, bool light) {
    std::vector<std::pair<double, double>> outline;
    // Six to eight corners, each at 0.7 to 1.0 of radius, and each angle jittered by up to a fifth
    // of a step from even spacing.
    const int corners = 6 + static_cast<int>(dice.Unit() * 3);
    const double turn = dice.Range(0, 2 * kPi);
    for (int k = 0; k < corners; ++k) {
        const double a = turn + 2 * kPi * (k + dice.Range(-0.2, 0.2)) / corners;
        const double r = radius * dice.Range(0.7, 1.0);
        outline.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    for (const auto& p : outline) cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.35,
                                                     radius * 0.1, cx, cy, radius * 1.1);
    if (light) {
        // Light, so that the colour of the earth it came from tints it.
        cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.93, 0.88);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.47, 0.44);
    } else {
        cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.4, 0.26);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.14, 0.08);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, light ? Hex(0xFFFFFF) : Hex(0xD8B888), 0.7);
    // The root width grows with the clod at 0.07 of radius, but is never below 0.9.
    cairo_set_line_width(cr, std::max(0.9, radius * 0.07));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int r = 0; r < 2; ++r) {
        const double x = cx + dice.Range(-0.4, 0.4) * radius, y = cy + dice.Range(-0.4, 0.4) * radius;
        const double s = radius * 0.6;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + dice.Range(-s, s), y + dice.Range(-s, s), x + dice.Range(-s, s),
                       y + dice.Range(-s, s), x + dice.Range(-s, s), y + dice.Range(-s, s));
        cairo_stroke(cr);
    }
    for (int k = 0; k < 3; ++k) {
        const double x = cx + dice.Range(-0.5, 0.5) * radius, y = cy + dice.Range(-0.5, 0.5) * radius;
        // Three faint dark spots give the clod's surface some mottling.
        Light(cr, x, y, radius * 0.25, {0, 0, 0}, 0.25);
    }
}

void DrawPieces(Canvas& canvas, PieceKind kind, uint32_t seed) {
    // Sixteen pieces in a 4 x 4 grid of 32-pixel cells, each drawn at 32 pixels when it flies.
    Dice dice(seed);
    DrawTiles(canvas, 32, 32, 4, 16, [&](Canvas& tile, int) {
        cairo_t* cr = tile.Context();
        std::vector<std::pair<double, double>> outline;
        // Five to seven corners at radius 7 to 13 around (16, 16), so every outline stays inside
        // the 32-pixel tile. The outline is drawn from the dice for every kind, even rubbish and
        // earth, which do not use it.
        const int corners = 5 + static_cast<int>(dice.Unit() * 3);
        const double turn = dice.Range(0, 2 * kPi);
        for (int k = 0; k < corners; ++k) {
            const double a = turn + 2 * kPi * (k + dice.Range(-0.25, 0.25)) / corners;
            const double r = dice.Range(7, 13);
            outline.push_back({16 + r * std::cos(a), 16 + r * std::sin(a)});
        }
        auto path = [&](cairo_t* g) {
            for (const auto& p : outline) cairo_line_to(g, p.first, p.second);
            cairo_close_path(g);
        };
        switch (kind) {
        case PieceKind::Ice: {
            path(cr);
            FillLinear(cr, 6, 6, 26, 26,
                       {{0, {0.92, 0.99, 1}, 0.85}, {1, {0.55, 0.8, 0.95}, 0.55}});
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            break;
        }
        case PieceKind::Stone: {
            path(cr);
            FillRadial(cr, 12, 11, 1, 16, 16, 14, {{0, {0.75, 0.75, 0.8}}, {1, {0.3, 0.3, 0.36}}});
            SetColour(cr, Hex(0x18181E), 0.8);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            break;
        }
        case PieceKind::Rubbish:
        case PieceKind::Earth:
            // Rubbish and earth use a Clod of radius 9 to 13 instead of the outline. Only Earth
            // gets the light colouring.
            Clod(cr, 16, 16, dice.Range(9, 13), dice, kind == PieceKind::Earth);
            break;
        }
    });
}

}  // namespace picgen

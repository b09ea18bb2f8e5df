/*
 * Paints each collectable tool as a vector picture on the canvas it is given, in fixed coordinates
 * that stay within roughly 0 to 96 on each axis. Each Draw function builds a Cairo path for one
 * part, fills it (most often with MetalFill's banded sheen, otherwise GradientFill, FillRadial or
 * MottledFill), then has Rim stroke a dark outline round whatever path the fill left. Parts are
 * painted back to front, so later shapes cover the joins of earlier ones. Shine adds round-capped
 * highlights once the path is empty. Holes are made with CAIRO_OPERATOR_CLEAR or an even-odd fill,
 * and the operator and rule are set back to OVER and WINDING afterwards.
 */
#include "Tools.h"

#include "Paint.h"
#include "SceneArt.h"

#include <cmath>

namespace ispygen {

namespace {

using picgen::FillLinear;
using picgen::FillRadial;
using picgen::Hex;
using picgen::Mix;
using picgen::SetColour;

// A linear metal sheen across a box: light, main and dark bands.
void MetalFill(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb light, Rgb main, Rgb dark) {
    // The gradient runs from (x0, y0) to (x1, y1): main at 0 and 0.55, a light band at 0.3 and
    // dark at the far end. Callers pick two points across a part to set where the bands lie. For
    // example, (10, 50) to (62, 50) puts the light band near x 26.
    FillLinear(cr, x0, y0, x1, y1, {{0.0, main}, {0.3, light}, {0.55, main}, {1.0, dark}});
}

// A dark edge round the current path, so the tool reads on any ground (the path is consumed).
void Rim(cairo_t* cr, double width = 1.6, Rgb colour = Hex(0x1A1020)) {
    // Width and join are set on every call because the context keeps whatever the last caller
    // left. Round joins stop sharp corners, such as the key's teeth or the star's points, from
    // spiking out past the shape.
    SetColour(cr, colour, 0.9);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke clears the path, so the next part starts from an empty path.
    cairo_stroke(cr);
}

// Draws a near-white, round-capped line from (x0, y0) to (x1, y1). It strokes any path that is
// already current, so callers use it only after Rim has emptied the path.
void Shine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, double alpha = 0.7) {
    SetColour(cr, {1, 1, 0.95}, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// Light, main and dark triples for MetalFill's three-colour sheen.
const Rgb kGoldLight = Hex(0xFFF1B8), kGold = Hex(0xE2A93B), kGoldDark = Hex(0x7A4A12);
const Rgb kSteelLight = Hex(0xF2F5FF), kSteel = Hex(0x9AA4BC), kSteelDark = Hex(0x3A4058);
const Rgb kWood = Hex(0x8A5A32), kWoodDark = Hex(0x4A2C16);

// A rod from a to b of the given width, filled by the caller's sheen.
void RodPath(cairo_t* cr, double ax, double ay, double bx, double by, double width) {
    // (nx, ny) is the unit normal of a→b scaled to half the width, so the corners sit width/2
    // either side of each end. For a = (30, 30), b = (80, 80) and width 8, len ≈ 70.71 and (nx,
    // ny) ≈ (−2.83, 2.83). The ends must be different points, because the direction is divided by
    // their distance.
    const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    cairo_move_to(cr, ax + nx, ay + ny);
    cairo_line_to(cr, bx + nx, by + ny);
    cairo_line_to(cr, bx - nx, by - ny);
    cairo_line_to(cr, ax - nx, ay - ny);
    cairo_close_path(cr);
}

void WoodRod(cairo_t* cr, double ax, double ay, double bx, double by, double width) {
    RodPath(cr, ax, ay, bx, by, width);
    // RodPath's normal is worked out again so the sheen runs from one long edge (a + n) to the
    // other (a − n), which lays its bands along the rod. The light colour is the wood mixed 35%
    // toward a cream.
    const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    MetalFill(cr, ax + nx, ay + ny, ax - nx, ay - ny, Mix(kWood, {1, 0.9, 0.7}, 0.35), kWood, kWoodDark);
    // Rim consumes the rod's path, so the grain starts fresh.
    Rim(cr, 1.3);
    SetColour(cr, kWoodDark, 0.5);
    cairo_set_line_width(cr, 0.7);
    // Grain dashes fall at t = 0.15, 0.42 and 0.69, since 0.96 fails the bound. Each dash is 0.12
    // of the rod's length, set 0.3 of the half-width off the centre line. All three are stroked at
    // once.
    for (double t = 0.15; t < 0.95; t += 0.27) {
        cairo_move_to(cr, ax + dx * t + nx * 0.3, ay + dy * t + ny * 0.3);
        cairo_line_to(cr, ax + dx * (t + 0.12) + nx * 0.3, ay + dy * (t + 0.12) + ny * 0.3);
    }
    cairo_stroke(cr);
}

}  // namespace

// ---- Earth ----

void DrawLamp(Canvas& c) {
    // Parts go back to front: handle, foot, spout, belly, lid, knob. The belly's ellipse (x 18–66,
    // y 46–70) covers where the handle, foot and spout meet it.
    cairo_t* cr = c.Context();
    // Handle: a loop on the left.
    cairo_new_path(cr);
    // The outer arc of radius 10 runs from the bottom (0.5π) round the left to 1.6π, and the inner
    // arc of radius 5.5 comes back, closing a crescent 4.5 wide. The path is cleared first so the
    // arc cannot begin with a line from a leftover current point.
    cairo_arc(cr, 18, 54, 10, 0.5 * kPi, 1.6 * kPi);
    cairo_arc_negative(cr, 18, 54, 5.5, 1.6 * kPi, 0.5 * kPi);
    cairo_close_path(cr);
    MetalFill(cr, 8, 44, 28, 64, kGoldLight, kGold, kGoldDark);
    Rim(cr);
    // Foot.
    cairo_move_to(cr, 36, 66);
    cairo_line_to(cr, 52, 66);
    cairo_line_to(cr, 58, 76);
    cairo_line_to(cr, 30, 76);
    cairo_close_path(cr);
    MetalFill(cr, 30, 66, 58, 76, kGoldLight, kGold, kGoldDark);
    Rim(cr);
    // Spout: a long tapering neck to the right.
    cairo_move_to(cr, 58, 50);
    cairo_curve_to(cr, 70, 48, 78, 40, 88, 36);
    cairo_line_to(cr, 90, 41);
    cairo_curve_to(cr, 80, 46, 72, 58, 60, 62);
    cairo_close_path(cr);
    MetalFill(cr, 60, 36, 90, 62, kGoldLight, kGold, kGoldDark);
    Rim(cr);
    // Belly.
    picgen::Ellipse(cr, 42, 58, 24, 12);
    // The belly's sheen runs vertically from y 46 to 70, which puts the light band near y 53 on
    // its upper half.
    MetalFill(cr, 42, 46, 42, 70, kGoldLight, kGold, kGoldDark);
    Rim(cr);
    // Lid and knob.
    cairo_move_to(cr, 30, 49);
    cairo_curve_to(cr, 32, 38, 52, 38, 54, 49);
    cairo_close_path(cr);
    MetalFill(cr, 30, 38, 54, 49, kGoldLight, kGold, kGoldDark);
    Rim(cr);
    cairo_arc(cr, 42, 36, 4, 0, 2 * kPi);
    MetalFill(cr, 38, 32, 46, 40, kGoldLight, kGold, kGoldDark);
    Rim(cr, 1.2);
    // Garnets on the belly and a band.
    SetColour(cr, Hex(0xB01D3A));
    cairo_arc(cr, 42, 60, 3.2, 0, 2 * kPi);
    cairo_fill(cr);
    SetColour(cr, {1, 0.8, 0.85}, 0.8);
    cairo_arc(cr, 41, 59, 1.1, 0, 2 * kPi);
    cairo_fill(cr);
    SetColour(cr, kGoldDark, 0.7);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 20, 57);
    cairo_curve_to(cr, 30, 53, 54, 53, 64, 57);
    cairo_stroke(cr);
    Shine(cr, 28, 52, 36, 50, 2.2);
    Shine(cr, 66, 47, 78, 41, 1.4, 0.6);
    // A small flame at the spout.
    picgen::Light(cr, 89, 31, 9, Hex(0xFFB04A), 0.8);
    cairo_move_to(cr, 89, 35);
    cairo_curve_to(cr, 84, 31, 88, 26, 90, 20);
    cairo_curve_to(cr, 93, 26, 95, 31, 89, 35);
    cairo_close_path(cr);
    GradientFill(cr, Hex(0xFFF6C8), Hex(0xFF8A20));
    // GradientFill keeps the path, so it is cleared here instead of stroked: the flame gets no
    // outline and the context is left with no path.
    cairo_new_path(cr);
}

void DrawKey(Canvas& c) {
    cairo_t* cr = c.Context();
    // Shaft from the bow (upper left) to the bit (lower right).
    RodPath(cr, 30, 30, 80, 80, 8);
    // The sheen runs from (28, 34) to (34, 28), at right angles to the 45° shaft, so the bands lie
    // along its length.
    MetalFill(cr, 28, 34, 34, 28, kGoldLight, kGold, kGoldDark);
    Rim(cr);
    // Bit: two teeth off the shaft's end.
    cairo_move_to(cr, 66, 74);
    cairo_line_to(cr, 58, 82);
    cairo_line_to(cr, 64, 88);
    cairo_line_to(cr, 70, 82);
    cairo_line_to(cr, 73, 85);
    cairo_line_to(cr, 78, 80);
    cairo_close_path(cr);
    MetalFill(cr, 58, 74, 78, 88, kGoldLight, kGold, kGoldDark);
    Rim(cr);
    // A round cap at the shaft's far end, where the teeth join.
    cairo_arc(cr, 82, 82, 5, 0, 2 * kPi);
    MetalFill(cr, 77, 77, 87, 87, kGoldLight, kGold, kGoldDark);
    Rim(cr, 1.2);
    // Collar.
    RodPath(cr, 36, 36, 42, 42, 14);
    MetalFill(cr, 34, 42, 42, 34, kGoldLight, kGold, kGoldDark);
    Rim(cr, 1.2);
    // Bow: a trefoil ring.
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        // Three lobes of radius 10 are centred 9 from (24, 24), at 1.25π and 120° either side of
        // it. In Cairo's y-down frame 1.25π points up and left, away from the shaft. With the
        // central circle of radius 12 they form the trefoil.
        const double a = kPi * 1.25 + (i - 1) * 2.0 * kPi / 3.0;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 24 + std::cos(a) * 9, 24 + std::sin(a) * 9, 10, 0, 2 * kPi);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 24, 24, 12, 0, 2 * kPi);
    // All circles run the same way, so the winding rule merges their overlaps into one solid
    // shape; even-odd would punch the overlaps out.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    MetalFill(cr, 6, 6, 40, 40, kGoldLight, kGold, kGoldDark);
    Rim(cr);
    cairo_arc(cr, 24, 24, 6.5, 0, 2 * kPi);
    SetColour(cr, Hex(0x0C0A1A));
    // CLEAR erases the centre to transparency, so whatever lies beneath shows through the bow.
    // OVER is restored at once, because any later drawing would otherwise erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The fill consumed the hole's circle, so it is traced again for its rim.
    cairo_arc(cr, 24, 24, 6.5, 0, 2 * kPi);
    Rim(cr, 1.4);
    Shine(cr, 40, 44, 62, 66, 1.6);
    Shine(cr, 12, 20, 16, 14, 1.8);
}

void DrawAxe(Canvas& c) {
    cairo_t* cr = c.Context();
    // The handle comes first so the head and poll overlap its upper end.
    WoodRod(cr, 16, 88, 66, 12, 8);
    // Head: a bearded blade on the upper end.
    cairo_move_to(cr, 52, 20);
    cairo_line_to(cr, 64, 28);
    cairo_curve_to(cr, 74, 34, 86, 40, 92, 38);
    cairo_curve_to(cr, 94, 26, 90, 10, 80, 4);
    cairo_curve_to(cr, 76, 12, 70, 14, 62, 10);
    cairo_close_path(cr);
    // The sheen runs diagonally over the blade's box, from the upper left toward the beard.
    MetalFill(cr, 60, 8, 92, 40, kSteelLight, kSteel, kSteelDark);
    Rim(cr);
    // The poll behind the handle.
    cairo_move_to(cr, 56, 10);
    cairo_line_to(cr, 48, 14);
    cairo_line_to(cr, 52, 24);
    cairo_line_to(cr, 60, 20);
    cairo_close_path(cr);
    MetalFill(cr, 48, 10, 60, 24, kSteelLight, kSteel, kSteelDark);
    Rim(cr);
    // The edge gleams.
    SetColour(cr, {1, 1, 1}, 0.8);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 80, 7);
    cairo_curve_to(cr, 88, 14, 91, 26, 90, 36);
    cairo_stroke(cr);
    // Leather binding.
    for (int i = 0; i < 3; ++i) {
        // Three dark wraps near the lower end. Each is stepped by (−2.5, 3.6), close to the
        // handle's own slope, so they stack down it.
        RodPath(cr, 24 - i * 2.5, 78 + i * 3.6, 27 - i * 2.5, 80 + i * 3.6, 11);
        SetColour(cr, Hex(0x3A2418));
        cairo_fill(cr);
    }
}

void DrawWateringCan(Canvas& c) {
    cairo_t* cr = c.Context();
    const Rgb copperLight = Hex(0xFFD0A0), copper = Hex(0xC06A36), copperDark = Hex(0x5A2A14);
    // Spout from the lower body up to the right, with its rose.
    cairo_move_to(cr, 56, 68);
    cairo_line_to(cr, 84, 30);
    cairo_line_to(cr, 89, 34);
    cairo_line_to(cr, 62, 74);
    cairo_close_path(cr);
    MetalFill(cr, 56, 30, 89, 74, copperLight, copper, copperDark);
    Rim(cr);
    // The rose is a unit circle scaled to 7 by 4.5 and turned. Restoring before the fill keeps the
    // ellipse in the path, while Rim strokes at its normal width rather than a scaled one.
    cairo_save(cr);
    cairo_translate(cr, 87, 30);
    cairo_rotate(cr, -0.9);
    cairo_scale(cr, 7, 4.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    MetalFill(cr, 80, 24, 94, 36, copperLight, copper, copperDark);
    Rim(cr, 1.2);
    // Handle arching over the back.
    cairo_new_path(cr);
    // The outer radius 20 runs from π over the top to 1.95π, and the inner radius 15 comes back,
    // forming an arch over the body's left part.
    cairo_arc(cr, 30, 48, 20, kPi, 1.95 * kPi);
    cairo_arc_negative(cr, 30, 48, 15, 1.95 * kPi, kPi);
    cairo_close_path(cr);
    MetalFill(cr, 10, 28, 50, 48, copperLight, copper, copperDark);
    Rim(cr);
    // Body: a drum.
    cairo_move_to(cr, 12, 50);
    cairo_line_to(cr, 60, 50);
    cairo_line_to(cr, 62, 84);
    cairo_curve_to(cr, 50, 90, 22, 90, 10, 84);
    cairo_close_path(cr);
    // A horizontal sheen from x 10 to 62, with the light band near x 26, so the drum reads as
    // upright.
    MetalFill(cr, 10, 50, 62, 50, copperLight, copper, copperDark);
    Rim(cr);
    picgen::Ellipse(cr, 36, 50, 24, 5);
    // The light and dark colours are passed the other way round here. The bands reverse, so the
    // opening reads as a hollow rather than a bulge.
    MetalFill(cr, 12, 45, 60, 55, copperDark, copper, copperLight);
    Rim(cr, 1.2);
    // Bands and a gleam.
    SetColour(cr, copperDark, 0.6);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 11, 62);
    cairo_curve_to(cr, 25, 66, 47, 66, 61, 62);
    cairo_move_to(cr, 10, 76);
    cairo_curve_to(cr, 25, 80, 47, 80, 62, 76);
    cairo_stroke(cr);
    Shine(cr, 20, 56, 20, 80, 2.4, 0.55);
}

// ---- Fire ----

void DrawSteelAndFlint(Canvas& c) {
    cairo_t* cr = c.Context();
    // The flint: a pale, glassy knapped stone.
    cairo_move_to(cr, 22, 10);
    cairo_line_to(cr, 46, 6);
    cairo_line_to(cr, 58, 22);
    cairo_line_to(cr, 52, 40);
    cairo_line_to(cr, 30, 46);
    cairo_line_to(cr, 14, 30);
    cairo_close_path(cr);
    MetalFill(cr, 14, 6, 58, 46, Hex(0xF4EEE6), Hex(0xB8AEA8), Hex(0x5E5660));
    Rim(cr);
    // The three ridge lines form two sub-paths that share one stroke.
    SetColour(cr, {1, 1, 1}, 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 24, 14);
    cairo_line_to(cr, 36, 24);
    cairo_line_to(cr, 46, 10);
    cairo_move_to(cr, 36, 24);
    cairo_line_to(cr, 34, 40);
    cairo_stroke(cr);
    // The steel: a C-shaped striker with curled ends.
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 62);
    cairo_curve_to(cr, 6, 56, 8, 46, 18, 50);
    cairo_line_to(cr, 18, 56);
    cairo_curve_to(cr, 14, 54, 14, 60, 20, 62);
    cairo_line_to(cr, 76, 62);
    cairo_curve_to(cr, 82, 60, 82, 54, 78, 56);
    cairo_line_to(cr, 78, 50);
    cairo_curve_to(cr, 88, 46, 90, 56, 82, 62);
    cairo_curve_to(cr, 80, 74, 76, 80, 66, 82);
    cairo_line_to(cr, 30, 82);
    cairo_curve_to(cr, 20, 80, 16, 74, 14, 62);
    cairo_close_path(cr);
    // The steel's sheen runs vertically, from y 50 to 84.
    MetalFill(cr, 10, 50, 10, 84, kSteelLight, Hex(0x6C7288), Hex(0x23263A));
    Rim(cr);
    // The hollow of the grip.
    cairo_move_to(cr, 28, 68);
    cairo_line_to(cr, 68, 68);
    cairo_curve_to(cr, 70, 72, 66, 76, 62, 76);
    cairo_line_to(cr, 34, 76);
    cairo_curve_to(cr, 30, 76, 26, 72, 28, 68);
    cairo_close_path(cr);
    // The grip's hollow is erased to transparency. fill_preserve keeps its outline so Rim can edge
    // the hole, and OVER is restored before that stroke so the rim paints normally.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill_preserve(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Rim(cr, 1.2);
    Shine(cr, 24, 64, 70, 64, 1.4, 0.6);
    // Sparks between them.
    for (int i = 0; i < 5; ++i) {
        // Five sparks sit at x 56, 61, 66, 71 and 76, with y alternating between 46 and 40 and
        // sizes 4, 5, 6, 4, 5. They fill the gap above the steel, right of the flint.
        const double x = 56 + i * 5, y = 46 - (i % 2) * 6;
        picgen::Twinkle(cr, x, y, 4 + (i % 3), Hex(0xFFC060), 0.9);
    }
}

void DrawYataghan(Canvas& c) {
    cairo_t* cr = c.Context();
    // The blade curves forward from the hilt (lower left) to the point (upper right).
    cairo_move_to(cr, 30, 66);
    cairo_curve_to(cr, 48, 60, 60, 58, 70, 44);
    cairo_curve_to(cr, 78, 32, 84, 18, 92, 6);
    cairo_curve_to(cr, 90, 22, 86, 38, 78, 50);
    cairo_curve_to(cr, 68, 64, 52, 72, 36, 74);
    cairo_close_path(cr);
    // The sheen runs from (40, 50) to (60, 72), across the broad part of the blade near the hilt.
    MetalFill(cr, 40, 50, 60, 72, kSteelLight, kSteel, kSteelDark);
    Rim(cr);
    // A white line along the blade for its gleam.
    SetColour(cr, {1, 1, 1}, 0.75);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 38, 70);
    cairo_curve_to(cr, 54, 66, 70, 56, 84, 26);
    cairo_stroke(cr);
    // Guard.
    RodPath(cr, 26, 60, 36, 80, 7);
    MetalFill(cr, 24, 60, 38, 80, kGoldLight, kGold, kGoldDark);
    Rim(cr, 1.3);
    // Grip and the eared pommel.
    RodPath(cr, 30, 71, 12, 80, 9);
    MetalFill(cr, 12, 66, 30, 84, Hex(0xD8C8B0), Hex(0x8C7A62), Hex(0x3C3026));
    Rim(cr, 1.3);
    // Two lobes curling out at the grip's end.
    cairo_move_to(cr, 14, 74);
    cairo_curve_to(cr, 4, 66, 2, 74, 6, 80);
    cairo_curve_to(cr, 2, 86, 8, 94, 16, 86);
    cairo_close_path(cr);
    MetalFill(cr, 2, 66, 16, 94, Hex(0xE8DCC8), Hex(0xA8967C), Hex(0x4A3C2C));
    Rim(cr, 1.3);
    // A red stone set on the guard.
    SetColour(cr, Hex(0xC02030));
    cairo_arc(cr, 31, 70, 2.4, 0, 2 * kPi);
    cairo_fill(cr);
}

void DrawEgg(Canvas& c) {
    cairo_t* cr = c.Context();
    // The warm glow goes down first so the shell sits on it.
    picgen::Light(cr, 48, 50, 46, Hex(0xFF8A30), 0.35);
    // The shell is built in unit coordinates and scaled to 27 across and 37 tall about (48, 50),
    // so it spans x 21–75 and y 13–87. Control points at ±0.75 on top against ±0.6 below shape the
    // ends differently. Restoring before any fill keeps the shape without scaling later line
    // widths.
    cairo_save(cr);
    cairo_translate(cr, 48, 50);
    cairo_scale(cr, 27, 37);
    cairo_move_to(cr, 0, -1);
    cairo_curve_to(cr, 0.75, -1, 1, 0.1, 1, 0.3);
    cairo_curve_to(cr, 1, 0.8, 0.6, 1, 0, 1);
    cairo_curve_to(cr, -0.6, 1, -1, 0.8, -1, 0.3);
    cairo_curve_to(cr, -1, 0.1, -0.75, -1, 0, -1);
    cairo_close_path(cr);
    cairo_restore(cr);
    // The outline is copied because the clip below consumes the path and Rim needs it again. The
    // copy belongs to this function and is freed once it has been appended.
    cairo_path_t* egg = cairo_copy_path(cr);
    // The radial highlight centres at (38, 36), up and left of the egg's middle.
    FillRadial(cr, 38, 36, 2, 48, 52, 44,
               {{0, {1.0, 0.93, 0.6}}, {0.4, {0.95, 0.45, 0.12}}, {1, {0.42, 0.06, 0.06}}});
    // save/restore brackets the clip so it ends before the rim is drawn.
    cairo_save(cr);
    cairo_clip(cr);
    // Flame-shaped markings and gold speckles.
    for (int i = 0; i < 5; ++i) {
        // Five flame marks at x 26, 37, 48, 59 and 70 rise from y 88 to tips at 58 or 64 in turn.
        // They are gathered into one path, filled once and trimmed to the shell by the clip.
        const double x = 26 + i * 11;
        cairo_move_to(cr, x, 88);
        cairo_curve_to(cr, x - 6, 74, x + 6, 70, x + 1, 58 + (i % 2) * 6);
        cairo_curve_to(cr, x + 8, 68, x + 8, 80, x + 6, 88);
        cairo_close_path(cr);
    }
    SetColour(cr, Hex(0x7A1010), 0.55);
    cairo_fill(cr);
    for (int i = 0; i < 22; ++i) {
        SetColour(cr, Hex(0xFFE08A), 0.85);
        // x, y and radius come from seed 31 at indices i, i + 40 and i + 80. With i in 0..21 these
        // blocks never overlap, so the three values vary independently. The ranges are x 24–72, y
        // 18–80 and radius 0.8–2.
        cairo_arc(cr, RandomRange(i, 31, 24, 72), RandomRange(i + 40, 31, 18, 80), RandomRange(i + 80, 31, 0.8, 2.0),
                  0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_append_path(cr, egg);
    Rim(cr, 1.6, Hex(0x2A0808));
    cairo_path_destroy(egg);
    Shine(cr, 34, 30, 38, 24, 3.0, 0.5);
}

void DrawCrystal(Canvas& c) {
    cairo_t* cr = c.Context();
    picgen::Light(cr, 48, 52, 44, Hex(0xFF5030), 0.35);
    // Each prism stands on (x, y), w wide and h tall, leaning by tilt radians about its base.
    struct Prism {
        double x, y, w, h, tilt;
    };
    // Drawn in array order: the two outer prisms, then the tall centre one over them, then the
    // short one at x 60 in front.
    const Prism prisms[] = {{22, 80, 16, 46, -0.45}, {72, 82, 15, 40, 0.5}, {46, 88, 22, 72, 0.05},
                            {60, 88, 12, 34, 0.25}};
    for (const Prism& p : prisms) {
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_rotate(cr, p.tilt);
        // In the local frame the base is the origin, the tip is (0, −h) and the shoulders sit at
        // −h + 1.4 × half-width; for the first prism that is −46 + 11.2 = −34.8. The left face
        // takes the lighter gradient. The frame is only rotated, not scaled, so rim widths are
        // unchanged.
        const double w = p.w / 2;
        // Front facets.
        cairo_move_to(cr, -w, 0);
        cairo_line_to(cr, -w, -p.h + w * 1.4);
        cairo_line_to(cr, 0, -p.h);
        cairo_line_to(cr, 0, 0);
        cairo_close_path(cr);
        GradientFill(cr, Hex(0xFFB0A0), Hex(0xA01820));
        Rim(cr, 1.2, Hex(0x3A0610));
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -p.h);
        cairo_line_to(cr, w, -p.h + w * 1.4);
        cairo_line_to(cr, w, 0);
        cairo_close_path(cr);
        GradientFill(cr, Hex(0xFF6A50), Hex(0x600A18));
        Rim(cr, 1.2, Hex(0x3A0610));
        Shine(cr, -w * 0.5, -p.h * 0.2, -w * 0.5, -p.h * 0.7, 1.4, 0.6);
        cairo_restore(cr);
    }
    // A rocky foot.
    BlobPath(cr, 48, 88, 34, 7, 0.15, 5, 9);
    GradientFill(cr, Hex(0x7A6C70), Hex(0x2E2630));
    Rim(cr, 1.2);
}

// ---- Air ----

void DrawNest(Canvas& c) {
    cairo_t* cr = c.Context();
    // Eggs first; the rim of the nest is woven over them.
    for (int i = 0; i < 2; ++i) {
        // The eggs are centred at (38, 50) and (58, 48), turned −0.3 and 0.2 rad, and are 10 by 13
        // ellipses. The restore comes before the fill so rims are not scaled.
        cairo_save(cr);
        cairo_translate(cr, 38 + i * 20, 50 - i * 2);
        cairo_rotate(cr, -0.3 + i * 0.5);
        cairo_scale(cr, 10, 13);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        FillRadial(cr, 34 + i * 20, 44, 1, 38 + i * 20, 50, 14,
                   {{0, {0.9, 0.98, 1.0}}, {1, {0.45, 0.65, 0.8}}});
        Rim(cr, 1.2);
    }
    // The bowl.
    cairo_move_to(cr, 6, 54);
    cairo_curve_to(cr, 10, 86, 86, 86, 90, 54);
    cairo_curve_to(cr, 70, 64, 26, 64, 6, 54);
    cairo_close_path(cr);
    // MottledFill consumes the path, so the same bowl outline is traced again below for Rim.
    MottledFill(cr, Hex(0x3E2814), Hex(0xA8844E), 4, 12);
    cairo_move_to(cr, 6, 54);
    cairo_curve_to(cr, 10, 86, 86, 86, 90, 54);
    cairo_curve_to(cr, 70, 64, 26, 64, 6, 54);
    cairo_close_path(cr);
    Rim(cr, 1.4);
    // Woven twigs.
    for (int i = 0; i < 26; ++i) {
        // 26 twigs use seed 77, each value from its own index block (i, i + 30, … i + 150). Since
        // i stops at 25 the blocks never overlap. Twigs start in x 6–60 and y 56–80 and are 18–36
        // long, so one can reach x 96. Nothing clips them to the bowl.
        const double y = 56 + RandomRange(i, 77, 0, 24);
        const double x = RandomRange(i + 30, 77, 6, 60);
        const double len = RandomRange(i + 60, 77, 18, 36);
        Points twig = {{x, y}, {x + len * 0.5, y + RandomRange(i + 90, 77, -5, 5)}, {x + len, y + RandomRange(i + 120, 77, -6, 6)}};
        Taper(cr, twig, 2.2, 0.8, Mix(Hex(0x6A4622), Hex(0xD8B070), Random01(i + 150, 77)));
    }
    // A few twigs sticking out.
    Taper(cr, {{12, 56}, {4, 48}, {0, 44}}, 2.2, 0.6, Hex(0x7A5228));
    Taper(cr, {{80, 58}, {90, 50}, {95, 49}}, 2.2, 0.6, Hex(0x7A5228));
    Taper(cr, {{40, 80}, {30, 88}, {24, 92}}, 2.0, 0.6, Hex(0x5A3A1C));
}

void DrawPinion(Canvas& c) {
    cairo_t* cr = c.Context();
    const Rgb bronzeLight = Hex(0xFFE0A8), bronze = Hex(0xB07A36), bronzeDark = Hex(0x4A2E10);
    const int teeth = 12;
    const double cx = 48, cy = 48, outer = 44, inner = 36;
    cairo_new_path(cr);
    for (int i = 0; i < teeth; ++i) {
        // Each 30° step holds one tooth: up from radius 36 at 0, across the tip at radius 44 from
        // 0.18 to 0.48 of the step, and down at 0.66. The root circle then runs to the next step.
        // A tip therefore spans 9° and a tooth's base about 20°.
        const double a0 = 2 * kPi * i / teeth, step = 2 * kPi / teeth;
        const double pts[4][2] = {{a0, inner}, {a0 + step * 0.18, outer}, {a0 + step * 0.48, outer},
                                  {a0 + step * 0.66, inner}};
        for (const auto& p : pts) {
            const double x = cx + std::cos(p[0]) * p[1], y = cy + std::sin(p[0]) * p[1];
            // Only the very first point is a move_to, so all twelve teeth form one continuous
            // outline.
            if (i == 0 && &p == &pts[0])
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_arc(cr, cx, cy, inner, a0 + step * 0.66, a0 + step);
    }
    cairo_close_path(cr);
    // Spoked: four windows through the wheel.
    for (int i = 0; i < 4; ++i) {
        // Four windows sit at 45°, 135°, 225° and 315°, each a ring segment between radius 14 and
        // 28. The outer arc spans ±0.5 rad and the inner one ±0.45.
        const double a = kPi / 4 + i * kPi / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 28, a - 0.5, a + 0.5);
        cairo_arc_negative(cr, cx, cy, 14, a + 0.45, a - 0.45);
        cairo_close_path(cr);
    }
    // Even-odd turns the windows into holes whatever their direction. The rule is then set back to
    // winding for the hub.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    MetalFill(cr, 4, 4, 92, 92, bronzeLight, bronze, bronzeDark);
    Rim(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_arc(cr, cx, cy, 9, 0, 2 * kPi);
    MetalFill(cr, 39, 39, 57, 57, bronzeLight, bronze, bronzeDark);
    Rim(cr, 1.3);
    // The axle hole is painted near-black, not cleared.
    cairo_arc(cr, cx, cy, 3.5, 0, 2 * kPi);
    SetColour(cr, Hex(0x1A1008));
    cairo_fill(cr);
    SetColour(cr, {1, 1, 0.9}, 0.5);
    cairo_set_line_width(cr, 1.6);
    // A pale arc from 3.6 to 4.6 rad, over the upper left of the wheel.
    cairo_arc(cr, cx, cy, 32, 3.6, 4.6);
    cairo_stroke(cr);
}

void DrawSpade(Canvas& c) {
    cairo_t* cr = c.Context();
    // Handle with a T grip at the upper left, blade at the lower right.
    WoodRod(cr, 22, 22, 60, 60, 7);
    // The T grip crosses the handle's upper end at right angles, with both rods passing through
    // about (21, 21). It uses WoodRod's sheen colours but no grain.
    RodPath(cr, 12, 30, 30, 12, 7);
    MetalFill(cr, 12, 12, 30, 30, Mix(kWood, {1, 0.9, 0.7}, 0.35), kWood, kWoodDark);
    Rim(cr, 1.3);
    // Socket.
    RodPath(cr, 56, 56, 66, 66, 10);
    // The socket's sheen runs across the diagonal, from (56, 66) to (66, 56).
    MetalFill(cr, 56, 66, 66, 56, kSteelLight, kSteel, kSteelDark);
    Rim(cr, 1.3);
    // Blade.
    cairo_move_to(cr, 58, 72);
    cairo_curve_to(cr, 62, 62, 66, 60, 74, 56);
    cairo_line_to(cr, 92, 74);
    cairo_curve_to(cr, 92, 84, 86, 92, 76, 92);
    cairo_close_path(cr);
    MetalFill(cr, 58, 56, 92, 92, kSteelLight, kSteel, kSteelDark);
    Rim(cr);
    SetColour(cr, Hex(0x5A4636), 0.55);  // a little earth on it
    cairo_arc(cr, 80, 84, 5, 0, 2 * kPi);
    cairo_fill(cr);
    Shine(cr, 66, 68, 78, 64, 1.6, 0.6);
}

void DrawGlassStar(Canvas& c) {
    cairo_t* cr = c.Context();
    picgen::Light(cr, 48, 50, 46, Hex(0x9FD4FF), 0.4);
    const double cx = 48, cy = 50;
    // Ten vertices run from the top (−π/2) every 36°, alternating radius 44 for points and 19 for
    // notches.
    Points star;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 == 0 ? 44 : 19;
        star.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    // Each point is two facets, lighter on the side that faces the moon.
    for (int i = 0; i < 10; ++i) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, star[i].first, star[i].second);
        cairo_line_to(cr, star[(i + 1) % 10].first, star[(i + 1) % 10].second);
        cairo_close_path(cr);
        // Each facet is shaded by its first vertex's angle: lit = 0.5 + 0.5·cos(angle + 2.2),
        // which peaks at −2.2 rad, up and left. The top point gives cos(0.63) ≈ 0.81, so lit ≈
        // 0.90, and facets facing down and right go dark. Facets are filled one at a time because
        // each has its own colour.
        const double lit = 0.5 + 0.5 * std::cos(std::atan2(star[i].second - cy, star[i].first - cx) + 2.2);
        SetColour(cr, Mix(Hex(0x3A6EA8), Hex(0xE8F6FF), lit), 0.92);
        cairo_fill(cr);
    }
    // The outline revisits star[0] as a zero-length segment before closing, and Rim strokes it in
    // gold.
    cairo_move_to(cr, star[0].first, star[0].second);
    for (const auto& p : star) cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
    Rim(cr, 1.8, Hex(0xB48A3A));
    picgen::Twinkle(cr, 38, 34, 9, {1, 1, 1}, 0.9);
}

// ---- Water ----

void DrawPearl(Canvas& c) {
    cairo_t* cr = c.Context();
    // The open scallop under it.
    Points shell;
    const double sx = 48, sy = 92;
    // Fifteen points go from π to 2π, over the top in Cairo's frame, round the hinge at (48, 92).
    // The radius is 44, or 47 at odd i to scallop the edge, and heights are flattened to 0.72.
    for (int i = 0; i <= 14; ++i) {
        const double a = kPi + i * kPi / 14;
        const double r = 44 + (i % 2 == 0 ? 0 : 3);
        shell.push_back({sx + std::cos(a) * r, sy + std::sin(a) * r * 0.72});
    }
    cairo_move_to(cr, sx, sy);
    for (const auto& p : shell) cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
    GradientFill(cr, Hex(0xFFD8D0), Hex(0xB06070));
    Rim(cr, 1.5, Hex(0x4A1A28));
    SetColour(cr, Hex(0x8A3A4A), 0.6);
    cairo_set_line_width(cr, 1.2);
    // Seven ribs run from the hinge to the outer, odd points and are stroked together.
    for (int i = 1; i < 14; i += 2) {
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, shell[i].first, shell[i].second);
    }
    cairo_stroke(cr);
    // The pearl.
    cairo_arc(cr, 48, 44, 27, 0, 2 * kPi);
    FillRadial(cr, 38, 34, 2, 48, 44, 28,
               {{0, {1, 1, 1}}, {0.5, {0.9, 0.9, 0.95}}, {0.85, {0.7, 0.72, 0.85}},
                {1, {0.55, 0.5, 0.7}}});
    Rim(cr, 1.4, Hex(0x3A3050));
    // A pink lustre and the moon's gleam.
    picgen::Light(cr, 58, 54, 16, Hex(0xFFC0D8), 0.35);
    SetColour(cr, {1, 1, 1}, 0.95);
    cairo_arc(cr, 38, 33, 5, 0, 2 * kPi);
    cairo_fill(cr);
}

void DrawTrident(Canvas& c) {
    cairo_t* cr = c.Context();
    const Rgb light = Hex(0xE8FFF8), main = Hex(0x7CB8B0), dark = Hex(0x1E4A4C);
    // Shaft along the diagonal.
    RodPath(cr, 6, 90, 64, 32, 6);
    // The sheen runs from (4, 30) to (10, 36), at right angles to the shaft's (1, −1) slope, so
    // the bands lie along it.
    MetalFill(cr, 4, 30, 10, 36, light, main, dark);
    Rim(cr, 1.3);
    // Crossbar and prongs pointing to the upper right.
    cairo_save(cr);
    // The head is built in a frame at (66, 30) turned −π/4, so local −y points up and right along
    // the shaft. Nothing is scaled, so rim widths are unchanged.
    cairo_translate(cr, 66, 30);
    cairo_rotate(cr, -kPi / 4);
    cairo_move_to(cr, -16, 2);
    cairo_curve_to(cr, -16, -8, 16, -8, 16, 2);
    cairo_line_to(cr, 12, 4);
    cairo_curve_to(cr, 10, -2, -10, -2, -12, 4);
    cairo_close_path(cr);
    MetalFill(cr, -16, -8, 16, 4, light, main, dark);
    Rim(cr, 1.3);
    const double xs[3] = {-14, 0, 14};
    for (int i = 0; i < 3; ++i) {
        // Three prongs stand at x −14, 0 and 14. The middle one reaches −36 and the others −28,
        // each ending in a barbed point 12 wide whose sheen runs across it.
        const double x = xs[i], top = i == 1 ? -36 : -28;
        cairo_move_to(cr, x - 2.5, -4);
        cairo_line_to(cr, x - 2.5, top + 8);
        cairo_line_to(cr, x - 6, top + 10);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + 6, top + 10);
        cairo_line_to(cr, x + 2.5, top + 8);
        cairo_line_to(cr, x + 2.5, -4);
        cairo_close_path(cr);
        MetalFill(cr, x - 6, top, x + 6, top, light, main, dark);
        Rim(cr, 1.3);
    }
    cairo_restore(cr);
    // Gold bands on the shaft.
    for (double t : {0.35, 0.75}) {
        // Bands sit at 35% and 75% along the shaft; at t = 0.35 the centre is (26.3, 69.7). Each
        // is a short rod laid along the shaft, about 5.7 long and 10 wide across it.
        const double x = 6 + 58 * t, y = 90 - 58 * t;
        RodPath(cr, x - 2, y + 2, x + 2, y - 2, 10);
        MetalFill(cr, x - 5, y - 5, x + 5, y + 5, kGoldLight, kGold, kGoldDark);
        Rim(cr, 1.1);
    }
    Shine(cr, 14, 80, 40, 54, 1.2, 0.6);
}

void DrawRosette(Canvas& c) {
    cairo_t* cr = c.Context();
    const double cx = 48, cy = 48;
    cairo_arc(cr, cx, cy, 44, 0, 2 * kPi);
    MetalFill(cr, 4, 4, 92, 92, kGoldLight, kGold, kGoldDark);
    Rim(cr);
    cairo_arc(cr, cx, cy, 37, 0, 2 * kPi);
    GradientFill(cr, Hex(0x2A8A8C), Hex(0x0A2A3C));
    // GradientFill keeps the disc's path, so it is cleared before the rose and the disc gets no
    // outline.
    cairo_new_path(cr);
    // An eight-pointed sea rose.
    for (int i = 0; i < 16; ++i) {
        // Each triangle runs from the centre to (a, r) and then to (a + π/8, 0.9·r2). Even i put a
        // long tip (34) at their own angle and a short corner (12.6) after it. Odd i start short
        // (14) and end long (30.6) at the next even angle. So each of the eight long rays has a
        // light half from an even i and a darker half from the odd i before it.
        const double a = i * kPi / 8 - kPi / 2;
        const double r = i % 2 == 0 ? 34 : 14;
        const double a2 = a + kPi / 8;
        const double r2 = i % 2 == 0 ? 14 : 34;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        cairo_line_to(cr, cx + std::cos(a2) * r2 * 0.9, cy + std::sin(a2) * r2 * 0.9);
        cairo_close_path(cr);
        // The light halves alternate: i % 4 is 0 or 2, giving a mix of 0 for the upright and level
        // rays and 0.67 for the diagonals.
        SetColour(cr, i % 2 == 0 ? Mix(Hex(0x9CF0E8), Hex(0x40B8B0), (i % 4) / 3.0) : Hex(0x1C6A70));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, 8, 0, 2 * kPi);
    FillRadial(cr, cx - 3, cy - 3, 1, cx, cy, 9, {{0, {1, 1, 1}}, {1, {0.7, 0.7, 0.85}}});
    Rim(cr, 1.2);
    // Beads round the rim.
    for (int i = 0; i < 16; ++i) {
        // Sixteen beads at radius 40.5, between the blue disc's edge (37) and the gold rim (44).
        const double a = i * kPi / 8;
        cairo_arc(cr, cx + std::cos(a) * 40.5, cy + std::sin(a) * 40.5, 1.8, 0, 2 * kPi);
        SetColour(cr, kGoldLight, 0.9);
        cairo_fill(cr);
    }
}

void DrawShears(Canvas& c) {
    cairo_t* cr = c.Context();
    // Two blades crossing at the pivot, rings below.
    for (int side = 0; side < 2; ++side) {
        // Both halves are drawn in a frame at the pivot (48, 46), the second mirrored by scaling x
        // by −1. Each blade runs up and out from the pivot while its arm runs down the other side,
        // so the halves cross. A flip of magnitude 1 leaves rim widths unchanged.
        const double flip = side == 0 ? 1 : -1;
        cairo_save(cr);
        cairo_translate(cr, 48, 46);
        cairo_scale(cr, flip, 1);
        cairo_move_to(cr, -4, 4);
        cairo_line_to(cr, 22, -38);
        cairo_curve_to(cr, 26, -42, 28, -38, 26, -34);
        cairo_line_to(cr, 6, 8);
        cairo_close_path(cr);
        MetalFill(cr, -4, -42, 28, 8, kSteelLight, kSteel, kSteelDark);
        Rim(cr, 1.3);
        // Arm and ring.
        cairo_move_to(cr, 4, 2);
        cairo_line_to(cr, -12, 24);
        cairo_line_to(cr, -8, 27);
        cairo_line_to(cr, 8, 6);
        cairo_close_path(cr);
        MetalFill(cr, -12, 2, 8, 27, kGoldLight, kGold, kGoldDark);
        Rim(cr, 1.3);
        cairo_new_path(cr);
        cairo_arc(cr, -17, 34, 11, 0, 2 * kPi);
        cairo_arc_negative(cr, -17, 34, 6.5, 2 * kPi, 0);
        // The outer circle (radius 11) and inner circle (radius 6.5) share one path, and even-odd
        // leaves the middle open as the finger ring.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        MetalFill(cr, -28, 23, -6, 45, kGoldLight, kGold, kGoldDark);
        Rim(cr, 1.3);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_restore(cr);
    }
    // The rivet is drawn after both halves so it sits on top at the pivot.
    cairo_arc(cr, 48, 46, 4, 0, 2 * kPi);
    MetalFill(cr, 44, 42, 52, 50, kGoldLight, kGold, kGoldDark);
    Rim(cr, 1.2);
}

}  // namespace ispygen

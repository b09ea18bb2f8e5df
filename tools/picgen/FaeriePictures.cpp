// The fairy: her bone pictures, wings and shadow. Every bone picture is drawn in its bone's
// own frame (origin at the joint, y up, one unit a pixel); the joint's place on the picture
// is the "cx", "cy" pair of the skeleton files, so the sizes and joints here and there must
// agree (FaerieBoneFrames below). All sizes are powers of two: picture and texture coincide.
#include "Paint.h"
#include "Pictures.h"

#include <algorithm>
#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

namespace fairy {
constexpr Rgb kSkin = Hex(0xFBE2D4);
constexpr Rgb kSkinShade = Hex(0xE4B2A2);
constexpr Rgb kHair = Hex(0xF4C95A);
constexpr Rgb kHairLight = Hex(0xFFF0A6);
constexpr Rgb kHairShade = Hex(0xC48A2C);
constexpr Rgb kDress = Hex(0x8A4CCF);
constexpr Rgb kDressDeep = Hex(0x4E2585);
constexpr Rgb kRose = Hex(0xEA7DB9);
constexpr Rgb kRoseDeep = Hex(0xB0407E);
constexpr Rgb kInk = Hex(0x2E1740);
constexpr Rgb kEye = Hex(0x3A1C63);
constexpr Rgb kIris = Hex(0x7B58D6);
}  // namespace fairy

// Enters a bone's frame on a canvas whose joint lies (cx, cy) from the picture's centre.
void EnterBoneFrame(Canvas& canvas, double cx, double cy, bool mirrored = false) {
    cairo_t* cr = canvas.Context();
    cairo_translate(cr, canvas.Width() / 2.0 + cx, canvas.Height() / 2.0 - cy);
    cairo_scale(cr, mirrored ? -1 : 1, -1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// Light from the upper left of the bone frame: a gradient across (x0, y0)-(x1, y1) from a
// lit tint of the colour to a shaded one.
cairo_pattern_t* Lit(Rgb colour, double x0, double y1, double x1, double y0, double lit = 0.35,
                     double shade = 0.3) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y1, x1, y0);
    const Rgb light = Mix(colour, {1, 1, 1}, lit), dark = Mix(colour, {0, 0, 0.1}, shade);
    cairo_pattern_add_color_stop_rgb(p, 0.0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, dark.r, dark.g, dark.b);
    return p;
}

// Fills the current path with the pattern and gives it the soft dark outline.
void Ink(cairo_t* cr, cairo_pattern_t* fill, double width = 0.9, double alpha = 0.8) {
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    SetColour(cr, fairy::kInk, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void InkFlat(cairo_t* cr, Rgb colour, double width = 0.9, double alpha = 0.8) {
    SetColour(cr, colour);
    cairo_fill_preserve(cr);
    SetColour(cr, fairy::kInk, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A limb segment along +x from (x0) to (x1), half widths w0 and w1, round ends.
void LimbPath(cairo_t* cr, double x0, double x1, double w0, double w1) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, w0);
    cairo_curve_to(cr, (x0 + x1) / 2, w0 * 1.08, (x0 + x1) / 2, w1 * 1.1, x1, w1);
    cairo_arc_negative(cr, x1, 0, w1, kPi / 2, -kPi / 2);
    cairo_curve_to(cr, (x0 + x1) / 2, -w1 * 1.1, (x0 + x1) / 2, -w0 * 1.08, x0, -w0);
    cairo_arc_negative(cr, x0, 0, w0, -kPi / 2, kPi / 2);
    cairo_close_path(cr);
}

// The same along -y (legs hang from their joints).
void HangingLimbPath(cairo_t* cr, double y0, double y1, double w0, double w1, double bend) {
    cairo_new_path(cr);
    cairo_move_to(cr, -w0, y0);
    cairo_curve_to(cr, -w0 * 1.1 + bend, (2 * y0 + y1) / 3, -w1 * 1.05 + bend, (y0 + 2 * y1) / 3,
                   -w1, y1);
    cairo_arc(cr, 0, y1, w1, kPi, 2 * kPi);
    cairo_curve_to(cr, w1 * 1.05 + bend, (y0 + 2 * y1) / 3, w0 * 1.15 + bend, (2 * y0 + y1) / 3, w0,
                   y0);
    cairo_arc(cr, 0, y0, w0, 0, kPi);
    cairo_close_path(cr);
}

// ---- head -----------------------------------------------------------------------------------

// view 0 looks to the right of the screen, 1 at us; view 2 is view 0 mirrored.
void Head(Canvas& canvas, int view) {
    using namespace fairy;
    cairo_t* cr = canvas.Context();
    EnterBoneFrame(canvas, 0, -14, view == 2);
    const bool turned = view != 1;
    const double fx = turned ? 1.3 : 0.0;  // the face's centre line

    // Neck: outlined at its sides only, it grows out of the shoulders below.
    const double nx = fx * 0.3;
    cairo_new_path(cr);
    cairo_rectangle(cr, nx - 2.1, -1.0, 4.2, 8.0);
    cairo_pattern_t* neck = Lit(kSkin, -2, 6, 2, -1, 0.1, 0.25);
    cairo_set_source(cr, neck);
    cairo_fill(cr);
    cairo_pattern_destroy(neck);
    SetColour(cr, kInk, 0.55);
    cairo_set_line_width(cr, 0.7);
    for (double side : {-2.1, 2.1}) {
        cairo_move_to(cr, nx + side, 0.5);
        cairo_line_to(cr, nx + side, 6.5);
    }
    cairo_stroke(cr);

    // Hair behind the face, the bun on top (to the back when turned).
    const double backX = turned ? -2.6 : 0.0;
    cairo_new_path(cr);
    Ellipse(cr, backX, 14.6, 10.4, 11.0);
    if (turned) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -9.5, 10);
        cairo_curve_to(cr, -12.5, 5, -10.5, 1.0, -6.5, 2.5);
        cairo_curve_to(cr, -5.5, 5, -5.5, 8, -5.0, 10);
        cairo_close_path(cr);
    } else {
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, side * 8.6, 12);
            cairo_curve_to(cr, side * 10.8, 7, side * 9.6, 3.5, side * 7.6, 2.8);
            cairo_curve_to(cr, side * 6.8, 5.5, side * 6.6, 8.5, side * 6.2, 11);
            cairo_close_path(cr);
        }
    }
    Ink(cr, Lit(kHair, -11, 26, 9, 2, 0.25, 0.3));
    const double bunX = turned ? -7.0 : 0.0, bunY = turned ? 23.2 : 25.0;
    cairo_new_path(cr);
    Ellipse(cr, bunX, bunY, 5.2, 4.5);
    Ink(cr, Lit(kHair, bunX - 5, bunY + 5, bunX + 5, bunY - 5, 0.35, 0.3));
    // A strand wound round the bun.
    cairo_new_path(cr);
    cairo_arc(cr, bunX + 0.3, bunY - 0.3, 2.6, 0.4, 3.6);
    SetColour(cr, kHairShade, 0.8);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);

    // Pointed ears: both at the sides, or the near one when turned.
    auto ear = [&](double x, double side) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 14.2);
        cairo_curve_to(cr, x + side * 2.2, 15.8, x + side * 3.6, 17.6, x + side * 4.4, 18.6);
        cairo_curve_to(cr, x + side * 3.0, 14.5, x + side * 2.0, 11.6, x, 10.4);
        cairo_close_path(cr);
        Ink(cr, Lit(kSkin, x - 2, 18, x + 4, 10, 0.15, 0.25), 0.8, 0.7);
    };
    if (turned) {
        ear(-4.0, -1);
    } else {
        ear(-7.6, -1);
        ear(7.6, 1);
    }

    // Face: round cheeks to a small chin.
    cairo_new_path(cr);
    if (turned) {
        cairo_move_to(cr, -5.0, 15);
        cairo_curve_to(cr, -5.4, 21.5, 1.6, 23.5, 6.0, 21.0);
        cairo_curve_to(cr, 9.0, 19.2, 9.6, 15.5, 9.4, 12.8);
        cairo_curve_to(cr, 10.6, 11.4, 10.6, 10.4, 9.4, 9.9);  // the little nose
        cairo_curve_to(cr, 9.2, 7.0, 7.2, 4.2, 3.8, 3.8);
        cairo_curve_to(cr, -0.8, 3.6, -4.6, 8.0, -5.0, 15);
    } else {
        cairo_move_to(cr, -8.0, 13.8);
        cairo_curve_to(cr, -8.2, 21.8, 8.2, 21.8, 8.0, 13.8);
        cairo_curve_to(cr, 7.9, 8.6, 3.6, 4.0, 0.0, 3.8);
        cairo_curve_to(cr, -3.6, 4.0, -7.9, 8.6, -8.0, 13.8);
    }
    cairo_close_path(cr);
    Ink(cr, Lit(kSkin, -8, 22, 8, 4, 0.25, 0.18));

    // Cheeks.
    auto blush = [&](double x, double r) {
        cairo_pattern_t* p = cairo_pattern_create_radial(x, 8.6, 0, x, 8.6, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.96, 0.5, 0.6, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.96, 0.5, 0.6, 0.0);
        cairo_set_source(cr, p);
        cairo_new_path(cr);
        cairo_arc(cr, x, 8.6, r, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    if (turned) {
        blush(0.0, 2.4);
        blush(7.2, 1.4);
    } else {
        blush(-4.6, 2.2);
        blush(4.6, 2.2);
    }

    // Eyes: large and dark with a lilac iris and a glint; the far one narrower when turned.
    // Turned, the irises sit toward the side she looks to.
    const double gaze = turned ? 0.45 : 0.1;
    auto eye = [&](double x, double squeeze) {
        cairo_new_path(cr);
        Ellipse(cr, x, 11.4, 1.55 * squeeze, 2.05);
        SetColour(cr, kEye);
        cairo_fill(cr);
        cairo_new_path(cr);
        Ellipse(cr, x + gaze * squeeze, 10.9, 1.05 * squeeze, 1.2);
        SetColour(cr, kIris);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, x + (gaze - 0.6) * squeeze, 12.2, 0.6, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // Lashes: a short dark arc over the eye.
        cairo_new_path(cr);
        cairo_arc(cr, x, 11.3, 2.3 * std::max(squeeze, 0.8), 0.35 * kPi, 0.85 * kPi);
        SetColour(cr, kInk, 0.85);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    };
    if (turned) {
        eye(2.2, 1.0);
        eye(7.3, 0.62);
    } else {
        eye(-3.3, 1.0);
        eye(3.3, 1.0);
    }
    // A small smile.
    cairo_new_path(cr);
    const double mx = turned ? 5.0 : 0.0;
    cairo_arc_negative(cr, mx, 8.1, 1.5, -0.25 * kPi, -0.75 * kPi);
    SetColour(cr, Hex(0xB44C6E), 0.9);
    cairo_set_line_width(cr, 0.65);
    cairo_stroke(cr);

    // Fringe over the forehead, swept to the side she looks to.
    cairo_new_path(cr);
    if (turned) {
        cairo_move_to(cr, -7.5, 14);
        cairo_curve_to(cr, -8.0, 24.5, 5.0, 26.0, 9.6, 17.0);
        cairo_curve_to(cr, 8.2, 17.6, 6.6, 16.0, 5.8, 14.6);
        cairo_curve_to(cr, 4.8, 16.4, 3.0, 17.2, 1.0, 16.4);
        cairo_curve_to(cr, 0.0, 17.5, -2.0, 17.6, -3.5, 16.2);
        cairo_curve_to(cr, -4.5, 15.0, -5.8, 12.2, -7.5, 14);
    } else {
        cairo_move_to(cr, -8.6, 13);
        cairo_curve_to(cr, -9.6, 25.2, 9.6, 25.2, 8.6, 13);
        cairo_curve_to(cr, 7.6, 14.8, 6.2, 15.8, 4.4, 15.6);
        cairo_curve_to(cr, 3.2, 16.8, 1.2, 17.0, 0.0, 15.6);
        cairo_curve_to(cr, -1.4, 17.0, -3.4, 16.8, -4.6, 15.6);
        cairo_curve_to(cr, -6.4, 15.8, -7.6, 14.8, -8.6, 13);
    }
    cairo_close_path(cr);
    Ink(cr, Lit(kHair, -9, 25, 9, 13, 0.3, 0.25));
    // A shine on the hair, upper left.
    cairo_new_path(cr);
    cairo_arc(cr, backX - 2.5, 19.5, 5.2, 0.55 * kPi, 0.9 * kPi);
    SetColour(cr, kHairLight, 0.85);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);

    // A violet flower at the bun.
    const double flX = turned ? -2.0 : 4.4, flY = turned ? 26.2 : 26.6;
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5 + 0.3;
        cairo_new_path(cr);
        cairo_arc(cr, flX + 1.5 * std::cos(a), flY + 1.5 * std::sin(a), 1.2, 0, 2 * kPi);
        SetColour(cr, kDress);
        cairo_fill_preserve(cr);
        SetColour(cr, kInk, 0.5);
        cairo_set_line_width(cr, 0.4);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, flX, flY, 0.8, 0, 2 * kPi);
    SetColour(cr, palette::kGoldLight);
    cairo_fill(cr);
}

// ---- torso ----------------------------------------------------------------------------------

void Body(Canvas& canvas, int view) {
    using namespace fairy;
    cairo_t* cr = canvas.Context();
    EnterBoneFrame(canvas, 0, -12, view == 2);
    const bool turned = view != 1;

    // Shoulders and chest in skin, under the bodice; the shoulder joints sit at (+-7, 21).
    cairo_new_path(cr);
    cairo_move_to(cr, -2.3, 28);
    cairo_curve_to(cr, -2.4, 24.6, -4.0, 24.2, -6.6, 23.6);
    cairo_curve_to(cr, -9.4, 22.8, -9.6, 18.6, -7.4, 17.6);
    cairo_line_to(cr, -6.0, 12);
    cairo_line_to(cr, 6.0, 12);
    cairo_line_to(cr, 7.4, 17.6);
    cairo_curve_to(cr, 9.6, 18.6, 9.4, 22.8, 6.6, 23.6);
    cairo_curve_to(cr, 4.0, 24.2, 2.4, 24.6, 2.3, 28);
    cairo_close_path(cr);
    Ink(cr, Lit(kSkin, -8, 26, 8, 14, 0.2, 0.2));

    // Little puffed caps on both shoulders: the arm's own sleeve covers the near one, and
    // the far arm, drawn behind, still shows its cap.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        Ellipse(cr, side * 7.0, 20.6, 3.3, 3.0);
        Ink(cr, Lit(kRose, side * 7 - 3, 23.6, side * 7 + 3, 17.6, 0.35, 0.3), 0.8);
    }

    // The bodice: violet, narrow at the waist, a heart-shaped neckline.
    cairo_new_path(cr);
    if (turned) {
        cairo_move_to(cr, -4.4, -3);
        cairo_curve_to(cr, -5.0, 4, -6.2, 10, -6.0, 15.8);
        cairo_curve_to(cr, -3.0, 16.6, -0.2, 15.0, 1.4, 14.2);
        cairo_curve_to(cr, 3.0, 16.4, 5.6, 16.6, 6.8, 15.2);
        cairo_curve_to(cr, 7.8, 12.8, 6.6, 9.0, 4.9, 6.4);
        cairo_curve_to(cr, 4.2, 3.6, 4.6, 0, 4.8, -3);
    } else {
        cairo_move_to(cr, -4.8, -3);
        cairo_curve_to(cr, -5.2, 4, -6.8, 10, -6.4, 15.6);
        cairo_curve_to(cr, -4.2, 16.8, -1.2, 16.4, 0.0, 14.4);
        cairo_curve_to(cr, 1.2, 16.4, 4.2, 16.8, 6.4, 15.6);
        cairo_curve_to(cr, 6.8, 10, 5.2, 4, 4.8, -3);
    }
    cairo_close_path(cr);
    Ink(cr, Lit(kDress, -7, 16, 7, -3, 0.3, 0.35));
    // Gold lacing down the front.
    const double lx = turned ? 2.4 : 0.0;
    SetColour(cr, palette::kGold, 0.85);
    cairo_set_line_width(cr, 0.5);
    for (int i = 0; i < 4; ++i) {
        const double y = 3.4 + i * 2.6;
        cairo_move_to(cr, lx - 1.2, y);
        cairo_line_to(cr, lx + 1.2, y + 1.3);
        cairo_move_to(cr, lx + 1.2, y);
        cairo_line_to(cr, lx - 1.2, y + 1.3);
    }
    cairo_stroke(cr);

    // A rose sash round the waist, with a bow at the back when turned.
    cairo_new_path(cr);
    cairo_move_to(cr, -5.0, -1.0);
    cairo_curve_to(cr, -2, -0.2, 2, -0.2, 5.0, -1.0);
    cairo_line_to(cr, 5.0, 2.0);
    cairo_curve_to(cr, 2, 2.8, -2, 2.8, -5.0, 2.0);
    cairo_close_path(cr);
    Ink(cr, Lit(kRose, -5, 3, 5, -1, 0.3, 0.2), 0.7, 0.7);
    if (turned) {
        // Two loops, a knot and a short tail at her back.
        cairo_new_path(cr);
        cairo_move_to(cr, -5.6, 0.2);
        cairo_curve_to(cr, -7.0, -2.2, -8.4, -4.6, -7.0, -5.2);
        cairo_line_to(cr, -6.0, -2.4);
        cairo_close_path(cr);
        Ink(cr, Lit(kRose, -9, 0, -5, -5, 0.3, 0.25), 0.6, 0.7);
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            Ellipse(cr, -7.4, 0.7 + side * 1.5, 2.3, 1.3);
            Ink(cr, Lit(kRose, -10, 3, -5, -2, 0.35, 0.25), 0.6, 0.7);
        }
        cairo_new_path(cr);
        cairo_arc(cr, -5.6, 0.7, 1.1, 0, 2 * kPi);
        Ink(cr, Lit(kRose, -7, 2, -4, -1, 0.2, 0.3), 0.5, 0.7);
    }
}

// ---- skirt ----------------------------------------------------------------------------------

// A ring of petals from the waist to the hem; the back layer is darker and longer.
void Skirt(Canvas& canvas, int view) {
    using namespace fairy;
    cairo_t* cr = canvas.Context();
    EnterBoneFrame(canvas, 0, 10, view == 2);
    const bool turned = view != 1;
    const double tilt = turned ? 1.2 : 0.0;  // the hem dips to the back when turned

    auto layer = [&](double hem, double width, int petals, Rgb colour, double pointiness) {
        cairo_new_path(cr);
        cairo_move_to(cr, -5.2, 5.2);
        cairo_curve_to(cr, -7.5, 2, -width * 0.9, hem * 0.45, -width, hem - tilt);
        for (int i = 0; i < petals; ++i) {
            const double x0 = -width + 2 * width * i / petals;
            const double x1 = -width + 2 * width * (i + 1) / petals;
            const double yEdge0 = hem - tilt * (1 - 2.0 * i / petals);
            const double yEdge1 = hem - tilt * (1 - 2.0 * (i + 1) / petals);
            const double mid = (x0 + x1) / 2, low = std::min(yEdge0, yEdge1) - pointiness;
            cairo_curve_to(cr, x0 + 0.3, low, mid - 0.8, low - 0.6, mid, low - 0.4);
            cairo_curve_to(cr, mid + 0.8, low - 0.6, x1 - 0.3, low, x1, yEdge1);
        }
        cairo_curve_to(cr, width * 0.9, hem * 0.45, 7.5, 2, 5.2, 5.2);
        cairo_close_path(cr);
        Ink(cr, Lit(colour, -width, 6, width, hem - 3, 0.35, 0.3));
    };
    layer(-17.0, 14.0, 4, kDressDeep, 2.6);
    layer(-14.2, 12.2, 5, kRose, 1.8);
    // Soft folds.
    SetColour(cr, kRoseDeep, 0.45);
    cairo_set_line_width(cr, 0.6);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 1.6, 3.0);
        cairo_curve_to(cr, i * 2.6, -4, i * 4.0, -9, i * 4.6, -13.5);
    }
    cairo_stroke(cr);
    // A sprinkle of gold along the hem.
    SetColour(cr, palette::kGoldLight, 0.9);
    for (int i = 0; i < 5; ++i) {
        const double x = -9.8 + i * 4.9;
        cairo_new_path(cr);
        cairo_arc(cr, x, -14.2 - tilt * (x / 12.2), 0.55, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// ---- legs -----------------------------------------------------------------------------------

void Thigh(Canvas& canvas, int view) {
    using namespace fairy;
    cairo_t* cr = canvas.Context();
    EnterBoneFrame(canvas, 0, 10, view == 2);
    HangingLimbPath(cr, 0.5, -20.0, 2.5, 1.85, view == 1 ? 0.0 : 0.5);
    Ink(cr, Lit(kSkin, -3, 1, 3, -20, 0.2, 0.25));
}

// Shin and a rose slipper with a pointed toe: down at us, to the side when turned.
void Shin(Canvas& canvas, int view) {
    using namespace fairy;
    cairo_t* cr = canvas.Context();
    EnterBoneFrame(canvas, 0, 12, view == 2);
    const bool turned = view != 1;
    cairo_new_path(cr);
    cairo_move_to(cr, -1.8, 0.5);
    cairo_curve_to(cr, -2.5, -4, -1.7, -10, -1.1, -15.5);
    cairo_line_to(cr, 1.1, -15.5);
    cairo_curve_to(cr, 1.7 + (turned ? -0.3 : 0.0), -10, 2.6, -4, 1.8, 0.5);
    cairo_arc(cr, 0, 0.5, 1.8, 0, kPi);
    cairo_close_path(cr);
    Ink(cr, Lit(kSkin, -2, 0, 2, -16, 0.2, 0.25));

    cairo_new_path(cr);
    if (turned) {
        cairo_move_to(cr, -1.6, -14.6);
        cairo_curve_to(cr, -1.9, -18.5, -0.5, -21.0, 4.6, -22.6);
        cairo_curve_to(cr, 3.0, -19.6, 2.0, -17.0, 1.6, -14.6);
    } else {
        cairo_move_to(cr, -1.6, -14.6);
        cairo_curve_to(cr, -2.0, -18.5, -1.0, -21.0, 0.0, -24.0);
        cairo_curve_to(cr, 1.0, -21.0, 2.0, -18.5, 1.6, -14.6);
    }
    cairo_close_path(cr);
    Ink(cr, Lit(kRose, -2, -14, 4, -24, 0.3, 0.3), 0.8);
    // The slipper's little gold bead.
    cairo_new_path(cr);
    cairo_arc(cr, turned ? 0.6 : 0.0, -15.6, 0.7, 0, 2 * kPi);
    SetColour(cr, palette::kGoldLight);
    cairo_fill(cr);
}

// ---- arms -----------------------------------------------------------------------------------

// The upper arm along +x: a puffed rose sleeve at the shoulder, the elbow at (17, 0).
void UpperArm(Canvas& canvas) {
    using namespace fairy;
    cairo_t* cr = canvas.Context();
    EnterBoneFrame(canvas, -8, 0);
    LimbPath(cr, 2.0, 17.2, 1.55, 1.3);
    Ink(cr, Lit(kSkin, 0, 2, 18, -2, 0.2, 0.25));
    cairo_new_path(cr);
    Ellipse(cr, 1.4, 0, 4.6, 3.7);
    Ink(cr, Lit(kRose, -3, 4, 6, -4, 0.35, 0.3));
    SetColour(cr, kRoseDeep, 0.6);
    cairo_set_line_width(cr, 0.5);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, -1.6, i * 1.4);
        cairo_curve_to(cr, 1, i * 1.9, 3, i * 1.9, 5.4, i * 1.1);
    }
    cairo_stroke(cr);
    // A thin gold cuff under the sleeve.
    cairo_move_to(cr, 5.8, 1.5);
    cairo_line_to(cr, 5.8, -1.5);
    SetColour(cr, palette::kGold);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

enum class Hand { Grip, Relaxed, Open, Point };

// Forearm and hand along +x from the elbow; the hand's middle 16 px out.
void Forearm(Canvas& canvas, Hand hand) {
    using namespace fairy;
    cairo_t* cr = canvas.Context();
    EnterBoneFrame(canvas, -10, 0);
    // Fingers first, under the palm's outline.
    auto finger = [&](double x0, double y0, double x1, double y1, double w) {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_set_line_width(cr, w + 0.9);
        SetColour(cr, kInk, 0.7);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, w);
        SetColour(cr, kSkin);
        cairo_stroke(cr);
    };
    switch (hand) {
        case Hand::Open:
            finger(16.5, 1.3, 20.6, 2.4, 1.0);
            finger(16.8, 0.45, 21.4, 0.8, 1.0);
            finger(16.8, -0.45, 21.2, -0.8, 1.0);
            finger(16.5, -1.3, 20.2, -2.3, 0.95);
            finger(14.4, 1.6, 16.2, 3.6, 1.0);
            break;
        case Hand::Relaxed:
            finger(16.8, 0.8, 19.6, 0.2, 1.15);
            finger(16.8, -0.4, 19.4, -1.2, 1.15);
            finger(14.6, 1.6, 16.4, 2.5, 1.0);
            break;
        case Hand::Point:
            finger(16.6, 0.9, 21.6, 1.1, 1.05);
            break;
        case Hand::Grip:
            break;
    }
    LimbPath(cr, -0.8, 12.8, 1.35, 1.0);
    Ink(cr, Lit(kSkin, -1, 2, 13, -2, 0.2, 0.25));
    cairo_new_path(cr);
    if (hand == Hand::Grip || hand == Hand::Point)
        Ellipse(cr, 15.4, 0, 2.8, 2.3);
    else
        Ellipse(cr, 15.2, 0, 2.7, 1.9);
    Ink(cr, Lit(kSkin, 12, 2.5, 18, -2.5, 0.2, 0.25), 0.8);
    if (hand == Hand::Grip || hand == Hand::Point) {
        // The thumb over the grip and the line of the knuckles.
        cairo_new_path(cr);
        cairo_move_to(cr, 14.0, 1.4);
        cairo_curve_to(cr, 15.0, 2.2, 16.8, 1.9, 17.4, 1.0);
        SetColour(cr, kInk, 0.55);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
        cairo_move_to(cr, 17.2, -1.6);
        cairo_curve_to(cr, 17.9, -0.8, 17.9, 0.4, 17.4, 1.0);
        cairo_stroke(cr);
    }
    // A gold bangle at the wrist.
    cairo_new_path(cr);
    cairo_move_to(cr, 12.0, 1.35);
    cairo_line_to(cr, 12.0, -1.35);
    SetColour(cr, palette::kGold);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

// The wand along -x: the grip at the joint, a gold star whose centre is the tip (-21, 0).
void Wand(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    EnterBoneFrame(canvas, 12, 0);
    Light(cr, -21, 0, 7.5, palette::kGlowWarm, 0.55);
    cairo_new_path(cr);
    cairo_move_to(cr, 3.2, 0.95);
    cairo_line_to(cr, -17.0, 0.6);
    cairo_line_to(cr, -17.0, -0.6);
    cairo_line_to(cr, 3.2, -0.95);
    cairo_close_path(cr);
    cairo_pattern_t* shaft = cairo_pattern_create_linear(0, 1, 0, -1);
    cairo_pattern_add_color_stop_rgb(shaft, 0, 1.0, 0.95, 0.72);
    cairo_pattern_add_color_stop_rgb(shaft, 0.5, 0.94, 0.75, 0.35);
    cairo_pattern_add_color_stop_rgb(shaft, 1, 0.55, 0.36, 0.1);
    Ink(cr, shaft, 0.6, 0.7);
    cairo_new_path(cr);
    cairo_arc(cr, 3.6, 0, 1.3, 0, 2 * kPi);
    InkFlat(cr, palette::kGold, 0.5, 0.7);
    // The star, turned so that a point leads along -x.
    cairo_new_path(cr);
    Star(cr, -21, 0, 5.4, 2.4, 5, -kPi / 2);
    cairo_pattern_t* star = cairo_pattern_create_radial(-21.8, 0.8, 0.3, -21, 0, 5.4);
    cairo_pattern_add_color_stop_rgb(star, 0, 1.0, 1.0, 0.92);
    cairo_pattern_add_color_stop_rgb(star, 0.45, 1.0, 0.86, 0.45);
    cairo_pattern_add_color_stop_rgb(star, 1, 0.85, 0.58, 0.18);
    Ink(cr, star, 0.6, 0.75);
}

// ---- wings and shadow -----------------------------------------------------------------------

struct WingShape {
    double axis;    // degrees, counter-clockwise from +x
    double length;  // from the joint to the tip
    double width;   // widest half width
};

// A leaf-shaped wing from the joint along the axis; the trailing edge bulges more.
void WingPath(cairo_t* cr, const WingShape& w, double turn = 0.0) {
    const double a = (w.axis + turn) * kPi / 180;
    const double ux = std::cos(a), uy = std::sin(a), vx = -uy, vy = ux;
    auto at = [&](double u, double v, double& x, double& y) {
        x = u * ux + v * vx;
        y = u * uy + v * vy;
    };
    double x, y, x1, y1, x2, y2;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    at(w.length * 0.25, w.width * 0.95, x1, y1);
    at(w.length * 0.75, w.width * 1.25, x2, y2);
    at(w.length, 0, x, y);
    cairo_curve_to(cr, x1, y1, x2, y2, x, y);
    at(w.length * 0.9, -w.width * 0.75, x1, y1);
    at(w.length * 0.3, -w.width * 0.55, x2, y2);
    cairo_curve_to(cr, x1, y1, x2, y2, 0, 0);
    cairo_close_path(cr);
}

// Translucent pale blue-violet with gold veins; the still wing is a little clearer.
void Wing(Canvas& canvas, double cx, double cy, const WingShape& shape, bool still) {
    cairo_t* cr = canvas.Context();
    EnterBoneFrame(canvas, cx, cy);
    const double a = shape.axis * kPi / 180;
    const double tipX = shape.length * std::cos(a), tipY = shape.length * std::sin(a);
    WingPath(cr, shape);
    cairo_pattern_t* fill = cairo_pattern_create_radial(0, 0, 0, 0, 0, shape.length);
    const double k = still ? 1.15 : 1.0;
    cairo_pattern_add_color_stop_rgba(fill, 0.0, 0.78, 0.86, 1.0, 0.55 * k);
    cairo_pattern_add_color_stop_rgba(fill, 0.55, 0.74, 0.7, 1.0, 0.38 * k);
    cairo_pattern_add_color_stop_rgba(fill, 1.0, 0.93, 0.72, 0.98, 0.5 * k);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Veins fanning from the joint.
    SetColour(cr, palette::kGold, still ? 0.7 : 0.55);
    cairo_set_line_width(cr, 0.6);
    for (int i = -3; i <= 3; ++i) {
        const double b = a + i * 0.16;
        const double reach = shape.length * (1.0 - 0.06 * std::abs(i));
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, reach * 0.4 * std::cos(b - 0.05), reach * 0.4 * std::sin(b - 0.05),
                       reach * 0.8 * std::cos(b), reach * 0.8 * std::sin(b),
                       reach * 1.1 * std::cos(b + 0.04), reach * 1.1 * std::sin(b + 0.04));
    }
    cairo_stroke(cr);
    // A faint sheen near the tip.
    Light(cr, tipX * 0.7, tipY * 0.7, shape.length * 0.35, {1, 0.92, 1}, 0.35);
    cairo_restore(cr);
    // Pale rim.
    cairo_new_path(cr);
    WingPath(cr, shape);
    cairo_set_source_rgba(cr, 0.97, 0.93, 1.0, 0.9);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // Glints along the wing.
    Dice dice(static_cast<uint32_t>(shape.length * 100));
    for (int i = 0; i < 5; ++i) {
        const double u = dice.Range(0.35, 0.9), v = dice.Range(-0.4, 0.6) * shape.width;
        const double x = u * tipX - v * std::sin(a), y = u * tipY + v * std::cos(a);
        Twinkle(cr, x, y, dice.Range(1.2, 2.2), palette::kGoldLight, 0.8);
    }
}

// The flapping blur: the wing swept through a fan of angles and softened, for additive
// drawing, so it reads as a shimmer of motion beside the wing.
void WingBlur(Canvas& canvas, double cx, double cy, const WingShape& shape) {
    {
        cairo_t* cr = canvas.Context();
        cairo_save(cr);
        EnterBoneFrame(canvas, cx, cy);
        for (int i = -4; i <= 4; ++i) {
            WingPath(cr, shape, i * 4.0);
            cairo_set_source_rgba(cr, 0.72, 0.7, 1.0, 0.09);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    canvas.Blur(3);
}

constexpr WingShape kUpperWing = {106, 56, 19};
constexpr WingShape kLowerWing = {142, 38, 13};

void Shadow(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    cairo_save(cr);
    cairo_translate(cr, 32, 8);
    cairo_scale(cr, 29, 6.8);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 0.03, 0.0, 0.1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.03, 0.0, 0.1, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.03, 0.0, 0.1, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

}  // namespace

void DrawFaerieHead(Canvas& canvas, int view) { Head(canvas, view); }
void DrawFaerieBody(Canvas& canvas, int view) { Body(canvas, view); }
void DrawFaerieSkirt(Canvas& canvas, int view) { Skirt(canvas, view); }
void DrawFaerieThigh(Canvas& canvas, int view) { Thigh(canvas, view); }
void DrawFaerieShin(Canvas& canvas, int view) { Shin(canvas, view); }
void DrawFaerieUpperArm(Canvas& canvas) { UpperArm(canvas); }
void DrawFaerieHandGrip(Canvas& canvas) { Forearm(canvas, Hand::Grip); }
void DrawFaerieHandRelaxed(Canvas& canvas) { Forearm(canvas, Hand::Relaxed); }
void DrawFaerieHandOpen(Canvas& canvas) { Forearm(canvas, Hand::Open); }
void DrawFaerieHandPoint(Canvas& canvas) { Forearm(canvas, Hand::Point); }
void DrawFaerieWand(Canvas& canvas) { Wand(canvas); }
void DrawFaerieShadow(Canvas& canvas) { Shadow(canvas); }

// The wing joints sit at the anchors the fairy's drawing uses: (37, -57) on the 128 px
// upper wings and (25, -19) on the 64 px lower ones, from the picture's centre.
void DrawFaerieWing(Canvas& canvas, bool upper, bool still) {
    Wing(canvas, upper ? 37 : 25, upper ? -57 : -19, upper ? kUpperWing : kLowerWing, still);
}
void DrawFaerieWingBlur(Canvas& canvas, bool upper) {
    WingBlur(canvas, upper ? 37 : 25, upper ? -57 : -19, upper ? kUpperWing : kLowerWing);
}

}  // namespace picgen

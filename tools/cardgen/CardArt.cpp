/*
 * Paints the layers of a card picture with cairo, in the colours of one of four realm looks chosen
 * by LookOf. PaintCardBackground fills the whole card: an enamel margin, a sky inside the picture
 * area, and a gold frame around it. PaintLandscape, PaintLandmark, PaintCreature, PaintFlourish
 * and PaintProp draw over whatever is already there. Each of them saves the cairo state, clips to
 * the rounded picture area and restores the state on return, so no clip, transform, line cap or
 * operator carries over to the next call. Shapes are built as paths, filled with vertical
 * gradients and often edged by Rim, and scattered parts take their values from a Dice built from a
 * seed.
 */
#include "CardArt.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace cardgen {

using namespace picgen;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One look per realm, indexed 0 to 3 through LookOf. Each look holds nine colours, which the
// painters below read by field name (margin, sky, horizon, far, near, ground, accent and so on).
const RealmLook kLooks[4] = {
    // earth: moss and amber under a teal horizon
    {Hex(0x0A0B26), Hex(0x18244E), Hex(0x3F7470), Hex(0x254A44), Hex(0x193A2A), Hex(0x0F2617),
     Hex(0xFFC45E), Hex(0xFFF0B8), Hex(0x1C1430)},
    // fire: basalt under an ember sky
    {Hex(0x12061C), Hex(0x3C0F32), Hex(0xC8502C), Hex(0x4E1828), Hex(0x2E0D1A), Hex(0x1A070E),
     Hex(0xFF7A2A), Hex(0xFFD77A), Hex(0x240A1E)},
    // air: lilac clouds in a high blue night
    {Hex(0x0E1236), Hex(0x2E3A7A), Hex(0xB8A8EA), Hex(0x7076BA), Hex(0x9299D8), Hex(0xC6CAF2),
     Hex(0xBFE0FF), Hex(0xFFFFFF), Hex(0x1A1A44)},
    // water: teal sea under a navy night
    {Hex(0x04102A), Hex(0x0B2A54), Hex(0x2F92AA), Hex(0x0F4C70), Hex(0x0B3658), Hex(0x082642),
     Hex(0x6FF2E6), Hex(0xDCFFFA), Hex(0x0A1634)},
};

// Fills the current path with a vertical gradient from y0 to y1.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0) {
    // Two stops at the same alpha, so only the colour changes between y0 and y1. Both ends are
    // card coordinates, which lets a caller stretch the gradient past the shape it fills.
    FillLinear(cr, 0, y0, 0, y1, {{0, top, alpha}, {1, bottom, alpha}});
}

// A shape of many overlapping parts (a crown of leaves, a bank of clouds): the rim is drawn
// first and the fill over it, so only the outline of the whole shows.
void OutlinedFill(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, Rgb rim, double alpha) {
    // The stroke is 2 wide and straddles the path, so the fill that follows covers its inner half
    // and every rim line that falls inside another part. What is left is a 1-unit outline around
    // the union. Alpha applies to the rim only; the gradient is opaque.
    SetColour(cr, rim, alpha);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke_preserve(cr);
    // The pattern is made here, not through FillVertical, so the fill uses cairo_fill and consumes
    // the path. The caller starts the next shape on an empty path.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A thin light rim on the current path (moonlight on an edge), then the path is dropped.
void Rim(cairo_t* cr, Rgb colour, double alpha, double width) {
    // cairo_stroke uses up the path. Callers build a shape, fill it with FillVertical and call Rim
    // right after, so the rim strokes the same outline.
    SetColour(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A band of rolling hills whose top runs around y.
void HillBand(cairo_t* cr, double y, double amplitude, double wavelength, double phase) {
    // Only builds the path; the caller chooses the fill. The shape runs from the bottom-left
    // corner along the wavy top edge to the bottom-right corner.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kCardHeight);
    // Samples the top edge every 4 units. A second sine, 0.4 times as tall with angular step
    // 5.1/wavelength, breaks the regularity. The edge stays within 1.4 × amplitude of y: for y 248
    // and amplitude 8 it lies between 236.8 and 259.2.
    for (double x = 0; x <= kCardWidth; x += 4)
        cairo_line_to(cr, x,
                      y - amplitude * std::sin(x / wavelength * 2 * kPi + phase) -
                          amplitude * 0.4 * std::sin(x / wavelength * 5.1 + phase * 2));
    cairo_line_to(cr, kCardWidth, kCardHeight);
    cairo_close_path(cr);
}

// A jagged ridge above y. Each step of 14–30 units rises to a peak at its middle, 0.2–1.0 × height
// above y, and drops to a notch 0–0.25 × height above y at its end. Every value is a successive
// Range call on one Dice.
void Crag(cairo_t* cr, double y, double height, uint32_t seed) {
    Dice dice(seed);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kCardHeight);
    cairo_line_to(cr, 0, y);
    // The ridge runs 20 units past the right edge so the last peak is never cut short inside the
    // picture. The clip hides the overhang.
    for (double x = 0; x < kCardWidth + 20;) {
        const double step = dice.Range(14, 30);
        cairo_line_to(cr, x + step * 0.5, y - dice.Range(0.2, 1.0) * height);
        x += step;
        cairo_line_to(cr, x, y - dice.Range(0.0, 0.25) * height);
    }
    cairo_line_to(cr, kCardWidth + 20, kCardHeight);
    cairo_close_path(cr);
}

// A bank of round puffs along y over a solid body. Centres step puff × 0.8–1.3 apart and shift
// vertically by up to ±0.3 × puff. Radii are 0.7–1.1 × puff.
void CloudBank(cairo_t* cr, double y, double puff, uint32_t seed) {
    Dice dice(seed);
    cairo_new_path(cr);
    for (double x = -10; x < kCardWidth + 20; x += puff * dice.Range(0.8, 1.3)) {
        // A new sub-path per circle, so each arc starts without a joining line from the previous
        // puff.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y + dice.Range(-puff * 0.3, puff * 0.3), puff * dice.Range(0.7, 1.1), 0,
                  2 * kPi);
    }
    // The body runs from y to a full card height below it, past the bottom edge. Its left-to-right
    // direction matches the arcs, so under cairo's default winding rule the overlaps with the
    // puffs stay filled.
    cairo_rectangle(cr, -10, y, kCardWidth + 20, kCardHeight);
}

}  // namespace

const RealmLook& LookOf(int realm) {
    // Out-of-range realms take the nearest look: -1 gives look 0, 7 gives look 3.
    return kLooks[std::clamp(realm, 0, 3)];
}

void ClipToPicture(cairo_t* cr) {
    // The inner picture: inset by kMargin on every side with corner radius 8. cairo_clip
    // intersects with any clip already set and consumes the path, so callers wrap it in save and
    // restore.
    RoundedRect(cr, kMargin, kMargin, kCardWidth - 2 * kMargin, kCardHeight - 2 * kMargin, 8);
    cairo_clip(cr);
}

// Paints the full card. The margin shape goes first, then the sky and its lights inside the clip,
// then the gold frame outside the clip.
void PaintCardBackground(cairo_t* cr, int realm, uint32_t seed) {
    const RealmLook& look = LookOf(realm);
    // The card: a dark enamel margin with a warm edge.
    RoundedRect(cr, 0.5, 0.5, kCardWidth - 1, kCardHeight - 1, 14);
    // The margin shades from the look's margin colour, mixed 35 % towards violet at the top, down
    // to the plain margin colour at the bottom of the card.
    FillVertical(cr, 0, kCardHeight, Mix(look.margin, palette::kViolet, 0.35), look.margin);
    // Drops whatever path the fill left, so nothing of the card outline reaches the clip.
    cairo_new_path(cr);
    cairo_save(cr);
    ClipToPicture(cr);
    // A full-card rectangle; the clip trims it to the picture.
    cairo_rectangle(cr, 0, 0, kCardWidth, kCardHeight);
    // The gradient spans from the picture's top to 40 below the horizon, with skyMid at 55 %.
    // Below its end the horizon colour continues, because cairo pads linear gradients.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, kMargin, 0, kHorizon + 40);
    cairo_pattern_add_color_stop_rgb(sky, 0, look.skyTop.r, look.skyTop.g, look.skyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, look.skyMid.r, look.skyMid.g, look.skyMid.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, look.horizon.r, look.horizon.g, look.horizon.b);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Light(cr, kCardWidth * 0.5, kHorizon + 10, 150, look.horizon, 0.35);
    Stars(cr, kCardWidth, kHorizon - 20, 70, seed);
    // The clip is undone here, before the frame is drawn. The frame lies 2.5 outside the picture
    // and would be cut away inside the clip.
    cairo_restore(cr);
    // The gold line round the picture.
    RoundedRect(cr, kMargin - 2.5, kMargin - 2.5, kCardWidth - 2 * kMargin + 5,
                kCardHeight - 2 * kMargin + 5, 10);
    // The frame is stroked 1.6 wide on a rectangle 2.5 larger than the picture on each side. The
    // radius of 10 keeps it roughly parallel to the picture's corner of 8.
    SetGoldSource(cr, 0, kCardHeight, 0.95);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// Draws the realm's ground band from back to front: each layer builds a path, fills it and often
// rims it. The switch reads the raw realm while the look is clamped. Any value other than 0, 1 or
// 2, negatives included, takes the default scene: realm -1 gives the default scene in look 0.
void PaintLandscape(cairo_t* cr, int realm, uint32_t seed) {
    const RealmLook& look = LookOf(realm);
    cairo_save(cr);
    ClipToPicture(cr);
    switch (realm) {
        case 0:
            TreeLine(cr, kCardWidth, kHorizon + 8, 34, Mix(look.far, look.skyMid, 0.35), seed, 1.3);
            Mist(cr, kCardWidth, kHorizon + 12, 10, look.horizon, 0.35);
            // Far hills. The phase comes from the seed, so different seeds shift the waves. The
            // near band uses other factors so the two layers never line up.
            HillBand(cr, 248, 8, 160, seed * 0.7);
            // The gradient starts above the band's highest point (248 − 1.4 × 8 ≈ 237) and ends
            // below the picture's band, so the whole band is shaded.
            FillVertical(cr, 235, 300, look.far, look.near);
            Rim(cr, look.horizon, 0.5, 1.2);
            HillBand(cr, 290, 6, 120, seed * 1.3 + 1);
            FillVertical(cr, 280, kCardHeight, look.near, look.ground);
            Rim(cr, Mix(look.horizon, palette::kMoon, 0.3), 0.45, 1.0);
            break;
        case 1:
            Crag(cr, kHorizon + 10, 46, seed);
            FillVertical(cr, kHorizon - 40, kHorizon + 20, look.far, Mix(look.far, look.near, 0.5));
            Rim(cr, look.accent, 0.4, 1.0);
            HillBand(cr, 262, 7, 140, seed * 0.9);
            FillVertical(cr, 250, kCardHeight, look.near, look.ground);
            // Drops the path left by the hill fill before the cracks are gathered into one path.
            cairo_new_path(cr);
            {
                // Glowing cracks of lava across the ground.
                Dice dice(seed + 9);
                for (int i = 0; i < 3; ++i) {
                    // Three cracks, each starting in a box 20–210 across and 275–330 down. Each
                    // takes four steps of 4–12 units, going left for odd i and right for even i,
                    // with up to 2 units of rise or 3 of fall per step.
                    double x = dice.Range(20, 210), y = dice.Range(275, 330);
                    cairo_move_to(cr, x, y);
                    for (int k = 0; k < 4; ++k) {
                        x += dice.Range(4, 12) * (i % 2 ? -1 : 1);
                        y += dice.Range(-2, 3);
                        cairo_line_to(cr, x, y);
                    }
                }
                // The round cap stays set until the restore at the end of this function.
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                SetColour(cr, look.accent, 0.35);
                cairo_set_line_width(cr, 4);
                // The cracks are stroked twice on the same path: first 4 wide in dim accent, kept
                // for the second pass, then 1 wide in bright accentLight. The wide stroke shows as
                // a glow around the thin core.
                cairo_stroke_preserve(cr);
                SetColour(cr, look.accentLight, 0.7);
                cairo_set_line_width(cr, 1.0);
                cairo_stroke(cr);
            }
            break;
        case 2:
            // Three cloud banks with seeds seed, seed + 1 and seed + 2, each with its own puff
            // layout. The back bank is filled at 0.95 alpha with no rim. The two front banks get
            // the moonlit outline of OutlinedFill.
            CloudBank(cr, kHorizon + 6, 18, seed);
            FillVertical(cr, kHorizon - 20, kHorizon + 40, Mix(look.far, look.horizon, 0.3),
                         look.far, 0.95);
            // Clears the back bank's path so the next bank is built on an empty path.
            cairo_new_path(cr);
            CloudBank(cr, 262, 24, seed + 1);
            OutlinedFill(cr, 235, 300, Mix(look.near, palette::kMoon, 0.25), look.near,
                         palette::kMoon, 0.5);
            CloudBank(cr, 306, 26, seed + 2);
            OutlinedFill(cr, 280, kCardHeight, Mix(look.ground, palette::kMoon, 0.4), look.near,
                         palette::kMoon, 0.65);
            break;
        default: {
            // The water: a rectangle from the horizon down, trimmed by the clip.
            cairo_rectangle(cr, 0, kHorizon, kCardWidth, kCardHeight);
            FillVertical(cr, kHorizon, kCardHeight, look.far, look.ground);
            cairo_new_path(cr);
            // Moonlit ripples, denser towards the horizon.
            Dice dice(seed);
            // Row spacing is 3 + 0.08 × the distance below the horizon, so rows crowd near the
            // horizon. At 4 below it the next row comes 3.3 later; at 100 below, 11 later. Rows
            // stop at 300 whatever the horizon is.
            for (double y = kHorizon + 4; y < 300; y += 3 + (y - kHorizon) * 0.08) {
                for (int k = 0; k < 3; ++k) {
                    // The length grows with depth by the factor (depth + 20) / 60. At depth 4 a
                    // ripple is 3.2–12 long; at depth 100 it is 16–60. Each ripple is a shallow
                    // arch rising 1.5 units.
                    const double x = dice.Range(10, 220),
                                 len = dice.Range(8, 30) * (y - kHorizon + 20) / 60;
                    cairo_move_to(cr, x, y);
                    cairo_curve_to(cr, x + len * 0.3, y - 1.5, x + len * 0.7, y - 1.5, x + len, y);
                }
            }
            SetColour(cr, look.accentLight, 0.35);
            cairo_set_line_width(cr, 1.0);
            // All rows, three ripples each, are stroked once, in one colour and width.
            cairo_stroke(cr);
            Light(cr, kCardWidth * 0.5, kHorizon + 4, 90, look.accent, 0.18);
            // A shore of dark rocks in front.
            HillBand(cr, 318, 9, 110, seed * 0.5);
            FillVertical(cr, 300, kCardHeight, look.near, Hex(0x041326));
            Rim(cr, look.accent, 0.5, 1.2);
            break;
        }
    }
    cairo_restore(cr);
}

namespace {

// A lit window: a glow 1.6 × the larger side around its centre, then a rounded pane whose radius
// is 0.45 × the smaller side, which nearly makes it a pill.
void Window(cairo_t* cr, double x, double y, double w, double h, Rgb light) {
    Light(cr, x + w / 2, y + h / 2, std::max(w, h) * 1.6, light, 0.45);
    RoundedRect(cr, x, y, w, h, std::min(w, h) * 0.45);
    SetColour(cr, Mix(light, palette::kGoldLight, 0.4));
    cairo_fill(cr);
}

// A pointed roof: two mirrored curves from the base corners meet at the apex (cx, base − height).
// The curves steepen near the top so the tip narrows. It starts a new path, so any pending path is
// lost.
void ConeRoof(cairo_t* cr, double cx, double base, double half, double height, Rgb colour) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half, base);
    cairo_curve_to(cr, cx - half * 0.4, base - height * 0.4, cx - 1, base - height * 0.8, cx,
                   base - height);
    cairo_curve_to(cr, cx + 1, base - height * 0.8, cx + half * 0.4, base - height * 0.4, cx + half,
                   base);
    cairo_close_path(cr);
    FillVertical(cr, base - height, base, Mix(colour, palette::kMoon, 0.25), colour);
    Rim(cr, palette::kGold, 0.6, 1.0);
}

// A wall rectangle standing on base, topped by a roof 1.35 × as wide and 2.6 × half tall. The roof
// sits 1 unit lower than the wall top so no gap shows. For half 15 and height 70 on base −40, the
// wall top is at −110, the roof base at −109, and the apex at −109 − 39 = −148.
void Tower(cairo_t* cr, double cx, double base, double half, double height, Rgb wall, Rgb roof,
           Rgb light) {
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - half, base - height, 2 * half, height);
    FillVertical(cr, base - height, base, Mix(wall, palette::kMoon, 0.2), wall);
    Rim(cr, palette::kLilac, 0.35, 1.0);
    ConeRoof(cr, cx, base - height + 1, half * 1.35, half * 2.6, roof);
    // The window sits in the upper part of the wall: its top is 0.7 × height above the base, it is
    // centred on cx and it measures 0.6 × half by 0.9 × half.
    Window(cr, cx - half * 0.3, base - height * 0.7, half * 0.6, half * 0.9, light);
}

}  // namespace

// Draws a landmark whose foot is at (x, y) in card coordinates, scaled by s. Shapes are in local
// units with the base at 0 and heights negative, upwards. The clip is set before the transform, so
// it stays the card's picture area at any scale.
void PaintLandmark(cairo_t* cr, Landmark kind, int realm, double x, double y, double s) {
    const RealmLook& look = LookOf(realm);
    cairo_save(cr);
    ClipToPicture(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    // The landmarks' shadow colour: the look's near colour mixed 45 % towards deep night.
    const Rgb dark = Mix(look.near, palette::kNightDeep, 0.45);
    switch (kind) {
        case Landmark::Oak: {
            Light(cr, 0, -95, 95, look.accent, 0.18);
            // The trunk and both boughs go into one path and take one fill. The boughs are open
            // shapes that the fill closes on its own.
            cairo_move_to(cr, -16, 0);
            cairo_curve_to(cr, -8, -30, -10, -60, -5, -80);
            cairo_line_to(cr, 6, -80);
            cairo_curve_to(cr, 8, -55, 10, -30, 18, 0);
            cairo_close_path(cr);
            // Boughs.
            cairo_move_to(cr, -4, -70);
            cairo_curve_to(cr, -20, -85, -35, -90, -48, -100);
            cairo_line_to(cr, -44, -104);
            cairo_curve_to(cr, -30, -98, -15, -92, 2, -82);
            cairo_move_to(cr, 3, -72);
            cairo_curve_to(cr, 18, -88, 32, -95, 46, -104);
            cairo_line_to(cr, 49, -100);
            cairo_curve_to(cr, 35, -88, 22, -80, 6, -64);
            FillVertical(cr, -110, 0, Mix(dark, look.far, 0.3), dark);
            cairo_new_path(cr);
            // A fixed seed, not the caller's, so every oak has the same crown. The glow dots below
            // keep drawing from the same Dice after the 18 leaf clumps.
            Dice dice(41);
            for (int i = 0; i < 18; ++i) {
                // Each clump is placed at angle a and distance fraction d within an ellipse 55
                // wide and 32 tall around (0, −115). Clump sizes are 16–26 by 13–20.
                const double a = dice.Range(0, 2 * kPi), d = dice.Range(0, 1);
                Ellipse(cr, std::cos(a) * d * 55, -115 + std::sin(a) * d * 32, dice.Range(16, 26),
                        dice.Range(13, 20));
            }
            // The leaf clumps overlap, so OutlinedFill keeps only the crown's outer outline. Its
            // gradient spans −160 to −70, the crown's rough extent.
            OutlinedFill(cr, -160, -70, Mix(look.far, palette::kMoon, 0.18),
                         Mix(look.near, dark, 0.3), Mix(look.horizon, palette::kMoon, 0.4), 0.6);
            for (int i = 0; i < 9; ++i) {
                const double a = dice.Range(0, 2 * kPi), d = dice.Range(0.2, 0.9);
                Light(cr, std::cos(a) * d * 55, -115 + std::sin(a) * d * 30, 6, look.accent, 0.7);
            }
            break;
        }
        case Landmark::MushroomHouse: {
            cairo_move_to(cr, -22, 0);
            cairo_curve_to(cr, -18, -30, -20, -50, -16, -62);
            cairo_line_to(cr, 16, -62);
            cairo_curve_to(cr, 20, -50, 18, -30, 22, 0);
            cairo_close_path(cr);
            FillVertical(cr, -62, 0, Hex(0xE8E0CF), Hex(0x8E8294));
            Rim(cr, palette::kGoldDark, 0.6, 1.0);
            // The cap.
            cairo_move_to(cr, -56, -56);
            cairo_curve_to(cr, -52, -110, 52, -110, 56, -56);
            cairo_curve_to(cr, 30, -64, -30, -64, -56, -56);
            cairo_close_path(cr);
            FillVertical(cr, -100, -56, Hex(0xE2475A), Hex(0x7A1730));
            Rim(cr, palette::kGoldLight, 0.5, 1.0);
            // Five white spots on the cap as (x, y, radius). Each is filled on its own. The path
            // is empty after each fill, so each arc starts without a line from the last spot.
            for (auto [dx, dy, r] : {std::tuple{-30.0, -72.0, 6.0},
                                     {-6, -88, 7},
                                     {20, -76, 5},
                                     {38, -66, 4},
                                     {6, -70, 4}}) {
                cairo_arc(cr, dx, dy, r, 0, 2 * kPi);
                SetColour(cr, Hex(0xFFF4E6), 0.9);
                cairo_fill(cr);
            }
            RoundedRect(cr, -8, -24, 16, 24, 7);
            SetColour(cr, Hex(0x4A2A1A));
            cairo_fill(cr);
            Window(cr, 6, -46, 8, 8, look.accent);
            break;
        }
        case Landmark::Stones: {
            Light(cr, 0, -50, 80, look.accent, 0.2);
            // One standing stone: a dome between cx ± w/2 on the ground with its top shifted
            // sideways by lean. Each stone starts a new path and is filled and rimmed on its own.
            auto stone = [&](double cx, double w, double h, double lean) {
                cairo_new_path(cr);
                cairo_move_to(cr, cx - w / 2, 0);
                cairo_curve_to(cr, cx - w / 2 + lean, -h * 0.6, cx - w * 0.4 + lean, -h, cx + lean,
                               -h);
                cairo_curve_to(cr, cx + w * 0.4 + lean, -h, cx + w / 2 + lean, -h * 0.6, cx + w / 2,
                               0);
                cairo_close_path(cr);
                FillVertical(cr, -h, 0, Mix(look.far, palette::kMoon, 0.25), dark);
                Rim(cr, look.accentLight, 0.35, 1.0);
            };
            // The leaning outer pair first, then the taller inner pair (70 high, up to −70). The
            // lintel from −84 to −68 laps 2 units over the inner pair's tops.
            stone(-62, 22, 46, -2);
            stone(62, 22, 50, 2);
            stone(-30, 24, 70, 0);
            stone(30, 24, 70, 0);
            cairo_new_path(cr);
            RoundedRect(cr, -46, -84, 92, 16, 5);
            FillVertical(cr, -84, -68, Mix(look.far, palette::kMoon, 0.3), dark);
            Rim(cr, look.accentLight, 0.4, 1.0);
            // Runes that glow on the standing pair.
            for (double cx : {-30.0, 30.0}) {
                cairo_move_to(cr, cx - 4, -50);
                cairo_line_to(cr, cx, -58);
                cairo_line_to(cr, cx + 4, -50);
                cairo_move_to(cr, cx, -58);
                cairo_line_to(cr, cx, -40);
                SetColour(cr, look.accentLight, 0.9);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
                Light(cr, cx, -50, 14, look.accent, 0.5);
            }
            break;
        }
        case Landmark::Castle: {
            Light(cr, 0, -70, 110, look.accent, 0.16);
            // The curtain wall and its seven merlons, 15.5 apart from −50, go into one path so
            // they take one fill and one rim.
            cairo_rectangle(cr, -50, -50, 100, 50);
            for (int i = 0; i < 7; ++i) cairo_rectangle(cr, -50 + i * 15.5, -57, 8, 8);
            FillVertical(cr, -57, 0, Mix(dark, palette::kMoon, 0.2), dark);
            Rim(cr, palette::kLilac, 0.3, 1.0);
            // Two side towers on the ground and the keep standing on the wall top at −40. The
            // keep's roof tip is at −148, so the pennant's pole rises from −149.
            Tower(cr, -46, 0, 11, 86, dark, Mix(look.accent, palette::kNight, 0.35), look.accent);
            Tower(cr, 46, 0, 11, 80, dark, Mix(look.accent, palette::kNight, 0.35), look.accent);
            Tower(cr, 0, -40, 15, 70, dark, Mix(look.accent, palette::kNight, 0.2), look.accent);
            RoundedRect(cr, -9, -26, 18, 26, 9);
            SetColour(cr, Hex(0x120A08));
            cairo_fill(cr);
            Window(cr, -30, -38, 7, 10, look.accent);
            Window(cr, 23, -38, 7, 10, look.accent);
            // A pennant on the keep.
            cairo_move_to(cr, 0, -149);
            cairo_line_to(cr, 0, -168);
            SetColour(cr, palette::kGold);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_move_to(cr, 0, -168);
            cairo_curve_to(cr, 8, -166, 14, -163, 20, -164);
            cairo_curve_to(cr, 14, -160, 8, -158, 0, -160);
            SetColour(cr, look.accent);
            cairo_fill(cr);
            break;
        }
        case Landmark::Volcano: {
            // The cone's top is cut flat from −16 to 16 at −110, which leaves the crater that the
            // lava and glows below start from.
            cairo_move_to(cr, -100, 0);
            cairo_curve_to(cr, -60, -30, -30, -80, -16, -110);
            cairo_line_to(cr, 16, -110);
            cairo_curve_to(cr, 30, -80, 60, -30, 100, 0);
            cairo_close_path(cr);
            FillVertical(cr, -110, 0, Mix(look.far, look.accent, 0.25), dark);
            Rim(cr, look.accent, 0.5, 1.2);
            // Lava running down from the crater.
            cairo_move_to(cr, -6, -108);
            // Two lava runs as open curves on one path. They are stroked wide and dim, then narrow
            // and bright, for a glow like the fire realm's cracks.
            cairo_curve_to(cr, -12, -80, 4, -60, -8, -30);
            cairo_move_to(cr, 8, -108);
            cairo_curve_to(cr, 16, -85, 24, -60, 34, -34);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetColour(cr, look.accent, 0.45);
            cairo_set_line_width(cr, 6);
            cairo_stroke_preserve(cr);
            SetColour(cr, look.accentLight, 0.95);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            Light(cr, 0, -112, 60, look.accent, 0.6);
            Light(cr, 0, -112, 22, look.accentLight, 0.8);
            // Smoke.
            for (int i = 0; i < 5; ++i)
                Light(cr, -4 + i * 6, -130 - i * 14, 14 + i * 3, Hex(0x6A4A6A), 0.35);
            break;
        }
        case Landmark::Windmill: {
            cairo_move_to(cr, -20, 0);
            cairo_line_to(cr, -13, -80);
            cairo_line_to(cr, 13, -80);
            cairo_line_to(cr, 20, 0);
            cairo_close_path(cr);
            FillVertical(cr, -80, 0, Mix(palette::kMoon, look.far, 0.35), Mix(look.far, dark, 0.4));
            Rim(cr, palette::kGoldLight, 0.4, 1.0);
            ConeRoof(cr, 0, -79, 17, 22, Mix(look.accent, palette::kViolet, 0.6));
            RoundedRect(cr, -6, -20, 12, 20, 6);
            SetColour(cr, Hex(0x2A1A22));
            cairo_fill(cr);
            Window(cr, -4, -56, 8, 9, palette::kGlowWarm);
            // Four sails about the hub.
            for (int i = 0; i < 4; ++i) {
                cairo_save(cr);
                cairo_translate(cr, 0, -84);
                cairo_rotate(cr, kPi / 4 + i * kPi / 2 + 0.2);
                // The spar is filled while the frame is still rotated.
                cairo_rectangle(cr, 4, -1.2, 62, 2.4);
                SetColour(cr, Hex(0x3A2A30));
                cairo_fill(cr);
                // The sail's rectangle is added in the rotated frame. Cairo keeps a path in device
                // space, so it stays rotated after the restore. The gradient that fills it is then
                // set in the landmark's upright frame, from −150 to −20, and shades all four sails
                // from the same top-to-bottom light.
                cairo_rectangle(cr, 16, 1.5, 48, 11);
                cairo_restore(cr);
                FillVertical(cr, -150, -20, palette::kMoon,
                             Mix(palette::kLilac, palette::kMoon, 0.5), 0.9);
                Rim(cr, palette::kGoldDeep, 0.6, 0.8);
            }
            cairo_arc(cr, 0, -84, 4, 0, 2 * kPi);
            SetColour(cr, palette::kGold);
            cairo_fill(cr);
            break;
        }
        case Landmark::Island: {
            Light(cr, 0, -40, 90, look.accent, 0.22);
            // A floating island: a lens-shaped top edge from −62 to 62, and a body tapering to a
            // point at (−4, 36) below the base line.
            cairo_move_to(cr, -62, -40);
            cairo_curve_to(cr, -40, -30, -30, 10, -4, 36);
            cairo_curve_to(cr, 10, 10, 40, -20, 62, -40);
            cairo_curve_to(cr, 30, -48, -30, -48, -62, -40);
            cairo_close_path(cr);
            FillVertical(cr, -48, 36, Mix(look.far, palette::kMoon, 0.2), dark);
            Rim(cr, look.accentLight, 0.4, 1.0);
            // The grass cap repeats the top edge as a thin lens between −50 and −38.
            cairo_move_to(cr, -62, -40);
            cairo_curve_to(cr, -30, -50, 30, -50, 62, -40);
            cairo_curve_to(cr, 30, -38, -30, -38, -62, -40);
            SetColour(cr, Hex(0x6FCF8A));
            cairo_fill(cr);
            // A little tree and a waterfall.
            cairo_rectangle(cr, -22, -70, 4, 26);
            SetColour(cr, Hex(0x3A2430));
            cairo_fill(cr);
            Ellipse(cr, -20, -78, 16, 13);
            FillVertical(cr, -92, -64, Hex(0x9BE3A8), Hex(0x2E7A58));
            cairo_new_path(cr);
            cairo_move_to(cr, 30, -40);
            cairo_curve_to(cr, 34, -20, 30, 10, 32, 40);
            SetColour(cr, look.accentLight, 0.6);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            Light(cr, 32, 40, 12, look.accentLight, 0.5);
            break;
        }
        case Landmark::Lighthouse: {
            cairo_move_to(cr, -16, 0);
            cairo_line_to(cr, -10, -110);
            cairo_line_to(cr, 10, -110);
            cairo_line_to(cr, 16, 0);
            cairo_close_path(cr);
            FillVertical(cr, -110, 0, palette::kMoon, Mix(palette::kMoon, dark, 0.6));
            // cairo_clip takes the current path, so the stripes are cut to whatever outline is
            // still current after the fill. The restore below lifts that clip again before the
            // beams are drawn.
            cairo_save(cr);
            cairo_clip(cr);
            // Four stripes, 12 tall, starting at −100, −72, −44 and −16, each 28 apart.
            for (int i = 0; i < 4; ++i) cairo_rectangle(cr, -20, -100 + i * 28, 40, 12);
            SetColour(cr, Hex(0xC23A4A));
            cairo_fill(cr);
            cairo_restore(cr);
            cairo_new_path(cr);
            // Beams and the lamp.
            cairo_move_to(cr, 0, -122);
            cairo_line_to(cr, -100, -150);
            cairo_line_to(cr, -100, -120);
            cairo_close_path(cr);
            cairo_move_to(cr, 0, -122);
            cairo_line_to(cr, 100, -140);
            cairo_line_to(cr, 100, -112);
            cairo_close_path(cr);
            SetColour(cr, palette::kGlowWarm, 0.18);
            cairo_fill(cr);
            cairo_rectangle(cr, -9, -130, 18, 20);
            SetColour(cr, palette::kGoldLight);
            cairo_fill(cr);
            Light(cr, 0, -120, 30, palette::kGlowWarm, 0.8);
            ConeRoof(cr, 0, -129, 12, 16, Hex(0x2A1A3A));
            cairo_rectangle(cr, -14, -112, 28, 4);
            SetColour(cr, Hex(0x1A1020));
            cairo_fill(cr);
            break;
        }
    }
    cairo_restore(cr);
}

// Draws a creature standing at (x, y), scaled by s. Every shape is drawn facing right, with the
// head at positive x. facingLeft mirrors it by negating the x scale after the clip is set, so the
// clip is not mirrored.
void PaintCreature(cairo_t* cr, Creature kind, int realm, double x, double y, double s,
                   bool facingLeft) {
    const RealmLook& look = LookOf(realm);
    cairo_save(cr);
    ClipToPicture(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, facingLeft ? -s : s, s);
    cairo_new_path(cr);
    // The fur colour: the look's accent mixed halfway towards brown. Deer, owl and, through it,
    // the creatures that use it change hue with the realm.
    const Rgb fur = Mix(look.accent, Hex(0x7A4A2A), 0.5);
    // An eye: a glow of 3 × r, an iris of radius r, and a dark pupil of 0.35 × r set up and
    // towards the front by (0.25 r, −0.2 r). A mirrored creature's pupils are mirrored with it.
    auto eye = [&](double ex, double ey, double r, Rgb colour) {
        Light(cr, ex, ey, r * 3, colour, 0.5);
        cairo_arc(cr, ex, ey, r, 0, 2 * kPi);
        SetColour(cr, colour);
        cairo_fill(cr);
        cairo_arc(cr, ex + r * 0.25, ey - r * 0.2, r * 0.35, 0, 2 * kPi);
        SetColour(cr, Hex(0x100810));
        cairo_fill(cr);
    };
    switch (kind) {
        case Creature::Deer: {
            // The deer's head, neck, back and four legs form one closed outline, so a single fill
            // and rim draw the whole body.
            cairo_move_to(cr, -24, -30);
            cairo_curve_to(cr, -26, -42, 10, -44, 18, -36);
            cairo_line_to(cr, 24, -52);
            cairo_curve_to(cr, 26, -58, 36, -58, 38, -52);
            cairo_line_to(cr, 30, -44);
            cairo_curve_to(cr, 24, -34, 24, -28, 20, -22);
            cairo_line_to(cr, 20, 0);
            cairo_line_to(cr, 16, 0);
            cairo_line_to(cr, 14, -20);
            cairo_line_to(cr, -14, -20);
            cairo_line_to(cr, -16, 0);
            cairo_line_to(cr, -20, 0);
            cairo_line_to(cr, -22, -22);
            cairo_close_path(cr);
            FillVertical(cr, -58, 0, Mix(fur, palette::kGoldLight, 0.3),
                         Mix(fur, palette::kNight, 0.6));
            Rim(cr, palette::kGoldLight, 0.6, 1.0);
            // Antlers.
            cairo_move_to(cr, 28, -56);
            cairo_curve_to(cr, 24, -70, 18, -74, 14, -80);
            cairo_move_to(cr, 22, -68);
            cairo_line_to(cr, 14, -68);
            cairo_move_to(cr, 32, -56);
            cairo_curve_to(cr, 36, -70, 42, -74, 46, -80);
            cairo_move_to(cr, 38, -68);
            cairo_line_to(cr, 46, -66);
            SetColour(cr, palette::kGoldLight, 0.9);
            cairo_set_line_width(cr, 2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            eye(32, -52, 1.6, look.accentLight);
            break;
        }
        case Creature::Owl: {
            Ellipse(cr, 0, -22, 17, 23);
            FillVertical(cr, -46, 0, Mix(fur, palette::kMoon, 0.25),
                         Mix(fur, palette::kNight, 0.5));
            Rim(cr, palette::kGoldLight, 0.5, 1.0);
            cairo_move_to(cr, -14, -38);
            cairo_line_to(cr, -12, -50);
            cairo_line_to(cr, -5, -42);
            cairo_move_to(cr, 14, -38);
            cairo_line_to(cr, 12, -50);
            cairo_line_to(cr, 5, -42);
            SetColour(cr, Mix(fur, palette::kNight, 0.3));
            cairo_fill(cr);
            Ellipse(cr, 0, -14, 9, 11);
            SetColour(cr, Mix(fur, palette::kGoldLight, 0.5), 0.6);
            cairo_fill(cr);
            eye(-7, -32, 5, palette::kGold);
            eye(7, -32, 5, palette::kGold);
            cairo_move_to(cr, -2, -27);
            cairo_line_to(cr, 2, -27);
            cairo_line_to(cr, 0, -22);
            SetColour(cr, palette::kGoldDeep);
            cairo_fill(cr);
            break;
        }
        case Creature::Fox: {
            // The tail curve is left open. The fill closes it, and it shares one fill with the
            // body ellipse, the head and the four leg rectangles.
            cairo_move_to(cr, -22, -12);
            cairo_curve_to(cr, -44, -20, -52, -4, -40, 2);
            cairo_curve_to(cr, -34, -4, -28, -4, -20, -2);
            Ellipse(cr, -4, -12, 20, 11);
            cairo_move_to(cr, 10, -18);
            cairo_line_to(cr, 14, -36);
            cairo_line_to(cr, 20, -26);
            cairo_line_to(cr, 26, -36);
            cairo_line_to(cr, 28, -18);
            cairo_curve_to(cr, 34, -14, 36, -12, 36, -10);
            cairo_line_to(cr, 20, -8);
            cairo_close_path(cr);
            for (double lx : {-16.0, -10.0, 4.0, 10.0}) cairo_rectangle(cr, lx, -6, 3, 6);
            FillVertical(cr, -36, 0, Mix(look.accent, Hex(0xFF8A3A), 0.5), Hex(0x8A3A1A));
            Rim(cr, palette::kGoldLight, 0.55, 1.0);
            // The tail's white tip, placed at the tail's far end at (−44, −1).
            Ellipse(cr, -44, -1, 5, 3);
            SetColour(cr, Hex(0xFFF4E6));
            cairo_fill(cr);
            eye(24, -20, 1.6, palette::kGoldLight);
            break;
        }
        case Creature::Cat: {
            Ellipse(cr, 0, -16, 14, 17);
            cairo_arc(cr, 0, -38, 10, 0, 2 * kPi);
            cairo_move_to(cr, -9, -42);
            cairo_line_to(cr, -8, -54);
            cairo_line_to(cr, -2, -46);
            cairo_move_to(cr, 9, -42);
            cairo_line_to(cr, 8, -54);
            cairo_line_to(cr, 2, -46);
            // The cat's colours are fixed rather than taken from the look, so it is the same dark
            // cat in every realm.
            FillVertical(cr, -54, 0, Hex(0x3A3050), Hex(0x120E1E));
            Rim(cr, palette::kLilac, 0.6, 1.0);
            cairo_move_to(cr, 12, -4);
            cairo_curve_to(cr, 30, -2, 32, -20, 24, -30);
            SetColour(cr, Hex(0x241C34));
            cairo_set_line_width(cr, 4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            eye(-4, -39, 2.4, Hex(0x9BF06A));
            eye(4, -39, 2.4, Hex(0x9BF06A));
            break;
        }
        case Creature::Dragon: {
            Light(cr, 0, -20, 50, look.accent, 0.25);
            // Body, neck and head form one closed path. The two wings are added as closed
            // sub-paths, so all three take one gradient and one rim.
            cairo_move_to(cr, -40, -10);
            cairo_curve_to(cr, -20, -24, 10, -24, 22, -18);
            cairo_curve_to(cr, 30, -30, 36, -34, 44, -32);
            cairo_line_to(cr, 48, -26);
            cairo_curve_to(cr, 38, -24, 32, -16, 24, -8);
            cairo_curve_to(cr, 10, -2, -10, -4, -24, -6);
            cairo_curve_to(cr, -36, -6, -46, 0, -56, -4);
            cairo_close_path(cr);
            // Wings.
            cairo_move_to(cr, -8, -20);
            cairo_curve_to(cr, -20, -44, -30, -60, -46, -66);
            cairo_curve_to(cr, -36, -54, -32, -46, -30, -38);
            cairo_curve_to(cr, -24, -40, -18, -34, -14, -30);
            cairo_close_path(cr);
            cairo_move_to(cr, 6, -20);
            cairo_curve_to(cr, 10, -46, 20, -62, 34, -70);
            cairo_curve_to(cr, 28, -56, 26, -46, 26, -38);
            cairo_curve_to(cr, 20, -36, 16, -30, 14, -22);
            cairo_close_path(cr);
            FillVertical(cr, -70, 0, Mix(look.accent, Hex(0x2A9A6A), 0.4), Hex(0x1A2A30));
            Rim(cr, palette::kGoldLight, 0.55, 1.0);
            eye(40, -29, 1.6, look.accentLight);
            break;
        }
        case Creature::Bird: {
            Light(cr, 0, -10, 40, look.accent, 0.25);
            // The body ellipse is tilted by −0.15 radians. Two wings and a forked tail are added
            // to the same path before the one fill.
            Ellipse(cr, 0, -10, 14, 7, -0.15);
            cairo_move_to(cr, -6, -12);
            cairo_curve_to(cr, -14, -30, -30, -38, -44, -36);
            cairo_curve_to(cr, -30, -28, -22, -18, -12, -8);
            cairo_close_path(cr);
            cairo_move_to(cr, 4, -14);
            cairo_curve_to(cr, 10, -34, 24, -44, 40, -46);
            cairo_curve_to(cr, 28, -34, 20, -22, 10, -10);
            cairo_close_path(cr);
            cairo_move_to(cr, -12, -8);
            cairo_line_to(cr, -30, 2);
            cairo_line_to(cr, -26, -6);
            cairo_line_to(cr, -32, -10);
            cairo_close_path(cr);
            FillVertical(cr, -46, 2, Mix(look.accentLight, look.accent, 0.4),
                         Mix(look.accent, palette::kViolet, 0.5));
            Rim(cr, palette::kGoldLight, 0.5, 1.0);
            cairo_move_to(cr, 13, -13);
            cairo_line_to(cr, 20, -12);
            cairo_line_to(cr, 13, -9);
            SetColour(cr, palette::kGold);
            cairo_fill(cr);
            eye(9, -12, 1.3, Hex(0x100810));
            break;
        }
        case Creature::Butterfly: {
            Light(cr, 0, -20, 40, look.accent, 0.3);
            // Four wing ellipses tilted outwards, upper and lower on each side, mirrored through
            // side = −1 or 1. They take one fill so the gradient runs across all four.
            for (int side : {-1, 1}) {
                Ellipse(cr, side * 13, -28, 14, 11, side * 0.5);
                Ellipse(cr, side * 10, -12, 9, 8, -side * 0.4);
            }
            FillVertical(cr, -40, 0, Mix(look.accentLight, palette::kLilac, 0.3),
                         Mix(look.accent, palette::kViolet, 0.4));
            Rim(cr, palette::kGoldLight, 0.7, 1.0);
            for (int side : {-1, 1}) {
                cairo_arc(cr, side * 15, -29, 3.5, 0, 2 * kPi);
                SetColour(cr, palette::kGoldLight, 0.9);
                cairo_fill(cr);
            }
            Ellipse(cr, 0, -20, 2.5, 12);
            SetColour(cr, Hex(0x1A1020));
            cairo_fill(cr);
            cairo_move_to(cr, -1, -31);
            cairo_curve_to(cr, -3, -38, -6, -40, -8, -42);
            cairo_move_to(cr, 1, -31);
            cairo_curve_to(cr, 3, -38, 6, -40, 8, -42);
            SetColour(cr, Hex(0x1A1020));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            break;
        }
        case Creature::Fish: {
            // Leaping out of the water in an arc, with a splash below.
            Light(cr, 0, -20, 46, look.accent, 0.25);
            // The fish body, tail and fin are built in a frame raised 26 units and tilted −0.5
            // radians, which shows it mid-leap. The restore returns the droplets to the upright
            // frame.
            cairo_save(cr);
            cairo_translate(cr, 0, -26);
            cairo_rotate(cr, -0.5);
            Ellipse(cr, 0, 0, 22, 9);
            cairo_move_to(cr, -18, 0);
            cairo_line_to(cr, -34, -10);
            cairo_line_to(cr, -30, 0);
            cairo_line_to(cr, -34, 10);
            cairo_close_path(cr);
            cairo_move_to(cr, -4, -8);
            cairo_line_to(cr, 4, -16);
            cairo_line_to(cr, 8, -7);
            cairo_close_path(cr);
            FillVertical(cr, -16, 10, Mix(look.accentLight, look.accent, 0.3),
                         Mix(look.accent, palette::kNight, 0.5));
            Rim(cr, palette::kGoldLight, 0.6, 1.0);
            eye(14, -2, 1.8, Hex(0xFFF4E6));
            cairo_restore(cr);
            // Six droplets 7 apart from x −20. Their y alternates between 2 and −2, so they zigzag
            // along the water line.
            for (int i = 0; i < 6; ++i) {
                cairo_arc(cr, -20 + i * 7, 2 - (i % 2) * 4, 1.6, 0, 2 * kPi);
                SetColour(cr, look.accentLight, 0.85);
                cairo_fill(cr);
            }
            break;
        }
    }
    cairo_restore(cr);
}

// Adds one scattered decoration over the picture. Every random value comes from a Dice built from
// seed, except Fireflies, which takes seed directly.
void PaintFlourish(cairo_t* cr, Flourish kind, int realm, uint32_t seed) {
    const RealmLook& look = LookOf(realm);
    cairo_save(cr);
    ClipToPicture(cr);
    cairo_new_path(cr);
    Dice dice(seed);
    switch (kind) {
        case Flourish::Fireflies:
            Fireflies(cr, 30, 150, 206, 300, 14, seed);
            break;
        case Flourish::Lanterns:
            for (int i = 0; i < 5; ++i) {
                // Five lanterns about 38 apart across the sky, each shifted up to 8 sideways and
                // hung 50–130 down.
                const double x = 40 + i * 38 + dice.Range(-8, 8), y = 50 + dice.Range(0, 80);
                Light(cr, x, y, 22, palette::kEmber, 0.5);
                RoundedRect(cr, x - 5, y - 7, 10, 14, 3);
                FillVertical(cr, y - 7, y + 7, palette::kGoldLight, palette::kEmber);
                cairo_new_path(cr);
            }
            break;
        case Flourish::Moon: {
            const double x = 174, y = 62;
            Light(cr, x, y, 60, palette::kLilac, 0.35);
            // The crescent is drawn in its own group. A full disc is painted, then a disc of
            // radius 17 offset by (9, −6) is erased with CLEAR, leaving only a sliver.
            // cairo_pop_group restores the state saved by push_group, so the operator is back to
            // its earlier value before the group is painted.
            cairo_push_group(cr);
            cairo_arc(cr, x, y, 20, 0, 2 * kPi);
            SetColour(cr, Mix(palette::kMoon, palette::kGoldLight, 0.5));
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_arc(cr, x + 9, y - 6, 17, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
            Twinkle(cr, x - 34, y + 26, 6, palette::kMoon, 0.9);
            break;
        }
        case Flourish::Sparkles: {
            cairo_move_to(cr, 20, 200);
            cairo_curve_to(cr, 80, 120, 150, 180, 220, 60);
            SetColour(cr, look.accentLight, 0.25);
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            SetColour(cr, look.accentLight, 0.7);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            for (int i = 0; i < 9; ++i) {
                // The nine twinkles sit at t = 0, 1/8, …, 1 along the same cubic Bézier as the
                // stroked trail, in Bernstein form with control points (20,200), (80,120),
                // (150,180) and (220,60). At t = 0.5 this gives (116.25, 145). Each is then
                // shifted up to 6 units either way.
                const double t = i / 8.0;
                const double u = 1 - t;
                const double x =
                    u * u * u * 20 + 3 * u * u * t * 80 + 3 * u * t * t * 150 + t * t * t * 220;
                const double y =
                    u * u * u * 200 + 3 * u * u * t * 120 + 3 * u * t * t * 180 + t * t * t * 60;
                Twinkle(cr, x + dice.Range(-6, 6), y + dice.Range(-6, 6), dice.Range(3, 6),
                        look.accentLight, 0.9);
            }
            break;
        }
        case Flourish::Embers:
            for (int i = 0; i < 26; ++i) {
                const double x = dice.Range(20, 216), y = dice.Range(40, 240),
                             r = dice.Range(1, 2.2);
                Light(cr, x, y, r * 5, look.accent, 0.5);
                cairo_arc(cr, x, y, r, 0, 2 * kPi);
                SetColour(cr, look.accentLight, 0.95);
                cairo_fill(cr);
            }
            break;
        case Flourish::ShootingStar: {
            // The gradient runs along the streak itself, transparent at its tail (40, 40) and 0.9
            // opaque at its head (170, 100), where the large twinkle sits.
            cairo_pattern_t* p = cairo_pattern_create_linear(40, 40, 170, 100);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.9);
            cairo_move_to(cr, 40, 40);
            cairo_line_to(cr, 170, 100);
            cairo_set_source(cr, p);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_pattern_destroy(p);
            Twinkle(cr, 170, 100, 12, look.accentLight, 1.0);
            for (int i = 0; i < 5; ++i)
                Twinkle(cr, dice.Range(30, 210), dice.Range(30, 180), dice.Range(3, 5),
                        palette::kMoon, 0.8);
            break;
        }
        case Flourish::Aurora:
            for (int band = 0; band < 3; ++band) {
                cairo_new_path(cr);
                // Three ribbons with tops at 40, 62 and 84. The top edge waves 14 units and the
                // bottom edge, 40 lower, waves 10. The bottom edge is walked from right to left,
                // which closes each ribbon as one outline.
                const double y0 = 40 + band * 22;
                cairo_move_to(cr, 0, y0);
                for (double x = 0; x <= kCardWidth; x += 6)
                    cairo_line_to(cr, x, y0 + 14 * std::sin(x / 40.0 + band));
                cairo_line_to(cr, kCardWidth, y0 + 40);
                for (double x = kCardWidth; x >= 0; x -= 6)
                    cairo_line_to(cr, x, y0 + 40 + 10 * std::sin(x / 50.0 + band * 2));
                cairo_close_path(cr);
                // The middle ribbon takes the plain accent; the outer two mix it 60 % towards a
                // fixed colour.
                const Rgb c = band == 1 ? look.accent : Mix(look.accent, Hex(0x7AF0B0), 0.6);
                // The fade runs from y0 − 10 to y0 + 50, transparent at both ends and peaking at
                // 0.35 alpha at y0 + 14, near the top edge's midline. The ribbon's edges therefore
                // melt into the sky.
                cairo_pattern_t* p = cairo_pattern_create_linear(0, y0 - 10, 0, y0 + 50);
                cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.0);
                cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, 0.35);
                cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.0);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
            break;
        case Flourish::Bubbles:
            for (int i = 0; i < 12; ++i) {
                const double x = dice.Range(30, 206), y = dice.Range(150, 300),
                             r = dice.Range(2.5, 6);
                cairo_arc(cr, x, y, r, 0, 2 * kPi);
                SetColour(cr, look.accentLight, 0.15);
                // The body is kept after its faint fill so the same circle gets a thin outline.
                // The small highlight is then drawn up and to the left, at 0.35 × r off centre.
                cairo_fill_preserve(cr);
                SetColour(cr, look.accentLight, 0.7);
                cairo_set_line_width(cr, 0.9);
                cairo_stroke(cr);
                cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.25, 0, 2 * kPi);
                SetColour(cr, palette::kMoon, 0.9);
                cairo_fill(cr);
            }
            break;
    }
    cairo_restore(cr);
}

// Draws a small prop whose foot is at (x, y), with parts measured as fractions of size. It uses no
// realm look; the caller gives the colour, and the clip keeps the prop inside the picture.
void PaintProp(cairo_t* cr, Prop kind, double x, double y, double size, Rgb colour) {
    cairo_save(cr);
    ClipToPicture(cr);
    cairo_new_path(cr);
    const double s = size;
    switch (kind) {
        case Prop::Flower:
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x - 1, y - s * 0.3, x + 1, y - s * 0.5, x, y - s * 0.6);
            SetColour(cr, Hex(0x3A8A4A));
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            // Five petals 72 degrees apart around the flower head at y − 0.65 s, each offset 0.2 s
            // from its centre and turned by its own angle. All are filled together.
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * kPi / 5;
                Ellipse(cr, x + std::cos(a) * s * 0.2, y - s * 0.65 + std::sin(a) * s * 0.2,
                        s * 0.2, s * 0.13, a);
            }
            SetColour(cr, colour);
            cairo_fill(cr);
            cairo_arc(cr, x, y - s * 0.65, s * 0.1, 0, 2 * kPi);
            SetColour(cr, palette::kGoldLight);
            cairo_fill(cr);
            break;
        case Prop::Mushroom:
            cairo_rectangle(cr, x - s * 0.1, y - s * 0.45, s * 0.2, s * 0.45);
            SetColour(cr, Hex(0xE8E0D0));
            cairo_fill(cr);
            cairo_move_to(cr, x - s * 0.4, y - s * 0.42);
            cairo_curve_to(cr, x - s * 0.38, y - s * 0.85, x + s * 0.38, y - s * 0.85, x + s * 0.4,
                           y - s * 0.42);
            cairo_close_path(cr);
            FillVertical(cr, y - s * 0.8, y - s * 0.42, Mix(colour, palette::kMoon, 0.35), colour);
            // Drops the cap's path left by the fill, so the spot arcs begin on an empty path.
            cairo_new_path(cr);
            cairo_arc(cr, x - s * 0.12, y - s * 0.6, s * 0.06, 0, 2 * kPi);
            cairo_arc(cr, x + s * 0.15, y - s * 0.55, s * 0.05, 0, 2 * kPi);
            SetColour(cr, Hex(0xFFF4E6), 0.9);
            cairo_fill(cr);
            break;
        case Prop::Stone:
            Ellipse(cr, x, y - s * 0.22, s * 0.45, s * 0.25);
            FillVertical(cr, y - s * 0.5, y, Mix(colour, palette::kMoon, 0.3),
                         Mix(colour, palette::kNight, 0.5));
            Rim(cr, palette::kMoon, 0.3, 0.8);
            break;
        case Prop::Crystal:
            Light(cr, x, y - s * 0.4, s * 0.7, colour, 0.5);
            // Three prisms as (x offset, height, half-width), all in units of s. The middle one is
            // tallest. For s 20 it spans x ± 3.6, its shoulders are at y − 14 and its tip is at y
            // − 20. All three take one gradient from y − s down to y.
            for (auto [dx, h, w] :
                 {std::tuple{0.0, 1.0, 0.18}, {-0.2, 0.6, 0.13}, {0.2, 0.7, 0.13}}) {
                cairo_move_to(cr, x + dx * s - w * s, y);
                cairo_line_to(cr, x + dx * s - w * s, y - h * s * 0.7);
                cairo_line_to(cr, x + dx * s, y - h * s);
                cairo_line_to(cr, x + dx * s + w * s, y - h * s * 0.7);
                cairo_line_to(cr, x + dx * s + w * s, y);
                cairo_close_path(cr);
            }
            FillVertical(cr, y - s, y, Mix(colour, palette::kMoon, 0.6), colour);
            Rim(cr, palette::kMoon, 0.6, 0.8);
            break;
        case Prop::Twinkle:
            Twinkle(cr, x, y, s * 0.45, colour, 1.0);
            break;
        case Prop::Lantern:
            Light(cr, x, y, s * 0.8, colour, 0.5);
            RoundedRect(cr, x - s * 0.18, y - s * 0.25, s * 0.36, s * 0.5, s * 0.1);
            FillVertical(cr, y - s * 0.25, y + s * 0.25, palette::kGoldLight, colour);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y - s * 0.25);
            cairo_line_to(cr, x, y - s * 0.45);
            SetColour(cr, palette::kGoldDeep);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            break;
        case Prop::Bird:
            // A flying bird as one closed shape of four curves. The upper edge dips to the body at
            // (x, y) and the lower edge ends at y + 0.08 s.
            cairo_move_to(cr, x - s * 0.5, y - s * 0.1);
            cairo_curve_to(cr, x - s * 0.3, y - s * 0.35, x - s * 0.1, y - s * 0.2, x, y);
            cairo_curve_to(cr, x + s * 0.1, y - s * 0.2, x + s * 0.3, y - s * 0.35, x + s * 0.5,
                           y - s * 0.1);
            cairo_curve_to(cr, x + s * 0.3, y - s * 0.2, x + s * 0.1, y - s * 0.05, x,
                           y + s * 0.08);
            cairo_curve_to(cr, x - s * 0.1, y - s * 0.05, x - s * 0.3, y - s * 0.2, x - s * 0.5,
                           y - s * 0.1);
            SetColour(cr, colour);
            cairo_fill(cr);
            break;
        case Prop::Leaf:
            // A two-curve leaf with its stalk end at (x − 0.4 s, y). It has no rim, so the fill is
            // the whole leaf.
            cairo_move_to(cr, x - s * 0.4, y);
            cairo_curve_to(cr, x - s * 0.1, y - s * 0.4, x + s * 0.3, y - s * 0.3, x + s * 0.4,
                           y - s * 0.2);
            cairo_curve_to(cr, x + s * 0.2, y + s * 0.1, x - s * 0.1, y + s * 0.1, x - s * 0.4, y);
            FillVertical(cr, y - s * 0.4, y + s * 0.1, Mix(colour, palette::kMoon, 0.3), colour);
            break;
    }
    cairo_restore(cr);
}

}  // namespace cardgen

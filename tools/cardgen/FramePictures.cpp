/*
 * Lists the frame textures under kFolder as file paths, pixel sizes and paint callbacks, and holds
 * the routines that paint them in gold and in the realm's accent from LookOf. FramePictures adds
 * five fixed pictures, then a border and a card back for each realm, then six ornaments for each
 * realm; the callbacks paint only when a caller runs them. kOrnaments links two of these:
 * DrawTable cuts a transparent window where each ornament lies, and DrawOrnament paints a ground
 * large enough to fill that window from beneath.
 */
#include "FramePictures.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "CardArt.h"
#include "Paint.h"

namespace cardgen {

using namespace picgen;

namespace {

constexpr double kPi = 3.14159265358979323846;
const char* const kFolder = "textures/BonusLevels/Frame/";
// The realms in the order of their resource names: borders and backs are named by realm.
const char* const kRealmNames[4] = {"earth", "fire", "air", "water"};

// The realm's sign in gold: a sprouting leaf, a flame, a swirl of wind, a drop of water.
void EmblemPath(cairo_t* cr, int realm, double cx, double cy, double s) {
    switch (realm) {
        case 0:
            cairo_move_to(cr, cx, cy + s);
            cairo_curve_to(cr, cx - s * 0.9, cy + s * 0.2, cx - s * 0.6, cy - s * 0.7, cx, cy - s);
            cairo_curve_to(cr, cx + s * 0.6, cy - s * 0.7, cx + s * 0.9, cy + s * 0.2, cx, cy + s);
            break;
        case 1:
            cairo_move_to(cr, cx, cy + s);
            cairo_curve_to(cr, cx - s * 0.8, cy + s * 0.9, cx - s * 0.8, cy - s * 0.1, cx - s * 0.1,
                           cy - s);
            cairo_curve_to(cr, cx - s * 0.05, cy - s * 0.4, cx + s * 0.3, cy - s * 0.3,
                           cx + s * 0.35, cy - s * 0.6);
            cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.1, cx + s * 0.8, cy + s * 0.9, cx, cy + s);
            break;
        case 2:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, s * 0.95, 0, 2 * kPi);
            cairo_new_sub_path(cr);
            // This inner circle runs the opposite way and lies wholly inside the outer one (0.2 s
            // offset plus 0.6 s radius reaches 0.8 s, under 0.95 s). It is therefore a hole under
            // both the even-odd and the winding rule, leaving a ring that is thicker on the left.
            cairo_arc_negative(cr, cx + s * 0.2, cy, s * 0.6, 2 * kPi, 0);
            break;
        default:
            cairo_move_to(cr, cx, cy - s);
            cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.4, cx + s * 0.75, cy, cx + s * 0.75,
                           cy + s * 0.35);
            // With y downward, a sweep from 0 to π passes through π/2, the lowest point, so this
            // arc forms the round bottom of the drop.
            cairo_arc(cr, cx, cy + s * 0.35, s * 0.75, 0, kPi);
            cairo_curve_to(cr, cx - s * 0.75, cy, cx - s * 0.3, cy - s * 0.4, cx, cy - s);
            break;
    }
    cairo_close_path(cr);
}

void GoldEmblem(Canvas& c, int realm, double cx, double cy, double s) {
    const Rgb glow = LookOf(realm).accent;
    // The glow is painted first so the gold lies over it. Its radius grows with the emblem: s = 40
    // gives 26, and s = 13 gives 9.
    Glow(
        c,
        [&](cairo_t* g) {
            EmblemPath(g, realm, cx, cy, s);
            SetColour(g, glow);
            cairo_fill(g);
        },
        int(s * 0.6) + 2, 0.8);
    cairo_t* cr = c.Context();
    // The even-odd rule keeps the swirl's hole open. The rule is set back to winding at the end
    // because later shapes on this same context are filled with it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    EmblemPath(cr, realm, cx, cy, s);
    FillGold(cr, cy - s, cy + s);
    SetColour(cr, palette::kGoldDark, 0.8);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void RealmGem(cairo_t* cr, int realm, double cx, double cy, double r) {
    const Rgb c = LookOf(realm).accent;
    // A halo 2.6 times the gem's radius is laid down before the gem.
    Light(cr, cx, cy, r * 2.6, c, 0.6);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.35, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.35, c.g * 0.35, c.b * 0.35);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    // fill_preserve keeps the circle for the gold rim stroked below. Cairo holds its own reference
    // to the source, so destroying the pattern here does not change the fill.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetGoldSource(cr, cy - r, cy + r);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// A gold band along a rounded rectangle with a bevel.
void GoldBand(cairo_t* cr, double x, double y, double w, double h, double radius, double band) {
    // The inset is half the band, so a stroke band pixels wide covers exactly x to x + band on
    // each side.
    RoundedRect(cr, x + band / 2, y + band / 2, w - band, h - band, radius);
    SetGoldSource(cr, y, y + h);
    cairo_set_line_width(cr, band);
    cairo_stroke(cr);
    // A 1-pixel highlight on the band's outer edge, offset half a pixel so it falls on whole
    // pixels. Its radius grows by band / 2 to follow the outer curve of the thick stroke.
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius + band / 2);
    SetColour(cr, palette::kGoldLight, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A dark line on the inner edge, whose radius shrinks by band / 2 but stays at least 1. The
    // line width of 1 set above still applies.
    RoundedRect(cr, x + band - 0.5, y + band - 0.5, w - 2 * band + 1, h - 2 * band + 1,
                std::max(1.0, radius - band / 2));
    SetColour(cr, palette::kGoldDark, 0.9);
    cairo_stroke(cr);
}

// Frames a card: a band 10 pixels outside it and 4 over its margin, so that everything
// inside the margin (where the patches lie) stays free.
void DrawBorder(Canvas& c, int realm) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    Glow(
        c,
        [&](cairo_t* g) {
            RoundedRect(g, 6, 6, w - 12, h - 12, 16);
            SetColour(g, LookOf(realm).accent);
            cairo_set_line_width(g, 6);
            cairo_stroke(g);
        },
        6, 0.6);
    // The border is 256 x 370 around a 236 x 350 card, so the card starts 10 pixels in. The band
    // runs from 1 to 14, which reaches 4 pixels into the card's 9-pixel margin.
    GoldBand(cr, 1, 1, w - 2, h - 2, 14, 13);
    // Beads along the band, and the realm's gems at the middle of each side.
    for (double t = 0.12; t < 0.9; t += 0.76 / 6) {
        for (auto [x, y] : {std::pair{w * t, 7.5}, {w * t, h - 7.5}}) {
            cairo_arc(cr, x, y, 1.6, 0, 2 * kPi);
            SetColour(cr, palette::kGoldLight, 0.9);
            cairo_fill(cr);
        }
    }
    RealmGem(cr, realm, w / 2, 7.5, 6);
    RealmGem(cr, realm, w / 2, h - 7.5, 6);
    RealmGem(cr, realm, 7.5, h / 2, 5);
    RealmGem(cr, realm, w - 7.5, h / 2, 5);
}

void DrawMark(Canvas& c, bool found) {
    // HueOf's index picks the gem's colour. A found mark also gets a brighter halo, 0.5 against
    // 0.25.
    const GemHue hue = HueOf(found ? 2 : 0);
    cairo_t* cr = c.Context();
    const double m = c.Width() / 2.0;
    Light(cr, m, m, m, hue.light, found ? 0.5 : 0.25);
    // For the 24-pixel mark, m = 12 and the gem's radius is 9.6, which leaves the edge for the
    // halo.
    CutGem(cr, GemShape::Round, hue, m, m, m * 0.8);
}

void DrawPlate(Canvas& c) {
    GoldRimmedPanel(c, 4, 4, c.Width() - 8, c.Height() - 8, 22, 5, Hex(0x2A1E56), Hex(0x0E0A26),
                    0.9, 0.55);
}

void DrawCardBack(Canvas& c, int realm) {
    const RealmLook& look = LookOf(realm);
    const double w = c.Width(), h = c.Height();
    GoldRimmedPanel(c, 6, 6, w - 12, h - 12, 18, 6, Mix(look.skyMid, look.accent, 0.15),
                    look.skyTop, 1.0, 0.5);
    cairo_t* cr = c.Context();
    // A lattice of fine gold lines with a star at each crossing.
    cairo_save(cr);
    // The lattice is clipped to the inner panel, and the save and restore drop that clip before
    // the rim is stroked.
    RoundedRect(cr, 22, 22, w - 44, h - 44, 10);
    cairo_clip(cr);
    // d runs from -h to w + h so that both families of 45° lines cross the whole clipped area. All
    // the lines go into one path and are stroked in a single pass.
    for (double d = -h; d < w + h; d += 24) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d - h, h);
    }
    SetColour(cr, palette::kGold, 0.18);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Light(cr, w / 2, h / 2, w * 0.55, look.accent, 0.35);
    cairo_restore(cr);
    // The half-pixel offset puts the rim on the clip's edge and on whole pixels.
    RoundedRect(cr, 22.5, 22.5, w - 45, h - 45, 10);
    SetGoldSource(cr, 0, h, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The emblem in a gold ring.
    cairo_arc(cr, w / 2, h / 2, 62, 0, 2 * kPi);
    SetColour(cr, look.skyTop, 0.7);
    cairo_fill_preserve(cr);
    SetGoldSource(cr, h / 2 - 62, h / 2 + 62);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    GoldEmblem(c, realm, w / 2, h / 2, 40);
    for (auto [x, y] : {std::pair{40.0, 40.0}, {w - 40, 40.0}, {40.0, h - 40}, {w - 40, h - 40}})
        Twinkle(cr, x, y, 9, palette::kGoldLight, 0.9);
}

void DrawShadow(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // The shape leaves 10% on each side so the blur can fade out before the edge; for the
    // 256-pixel shadow the blur is int(15.36) = 15.
    RoundedRect(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.8, w * 0.08);
    SetColour(cr, Hex(0x000000), 0.75);
    cairo_fill(cr);
    c.Blur(int(w * 0.06));
}

// Where the ornaments lie on the screen (lower-left corner, y upward) and their sizes: the
// table keeps clear windows there.
struct OrnamentPlace {
    const char* piece;
    int x, y, w, h;
};
// FramePictures takes each ornament's picture size from these same widths and heights, so each
// ornament matches its window in DrawTable.
const OrnamentPlace kOrnaments[] = {
    {"TopLeft", 6, 524, 152, 72},      {"TopRight", 642, 528, 152, 68},
    {"BottomLeft", 26, 1, 152, 76},    {"BottomRight", 633, 0, 160, 76},
    {"BottomCenter", 260, 5, 280, 56}, {"Circle", 111, 221, 204, 204},
};

// A gold scroll: a line that ends in a curl at each end.
void Scroll(cairo_t* cr, double x0, double y0, double x1, double y1, double curl, double bow) {
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // (nx, ny) is the segment's unit normal. bow pushes the control points along it, and its sign
    // picks the side the line bends to.
    const double nx = -dy / len, ny = dx / len;
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + dx * 0.25 + nx * bow, y0 + dy * 0.25 + ny * bow, mx + nx * bow,
                   my + ny * bow, x1, y1);
    // The start curls with dir -1 and the end with dir 1, so the two curls turn away from each
    // other sideways. Their vertical direction follows the sign of bow, whatever the segment's
    // angle.
    for (auto [cx, cy, dir] : {std::tuple{x0, y0, -1.0}, {x1, y1, 1.0}}) {
        cairo_new_sub_path(cr);
        // 25 points along 1.7 π, with the radius shrinking from curl to 0.2 curl (1 - 24/30), make
        // a spiral. Since new_sub_path leaves no current point, the first line_to starts the curl
        // at the endpoint itself (a = 0).
        for (int i = 0; i <= 24; ++i) {
            const double a = i / 24.0 * 1.7 * kPi, r = curl * (1 - i / 30.0);
            cairo_line_to(cr, cx + dir * (std::sin(a) * r),
                          cy - nx * 0 + (1 - std::cos(a)) * r * (bow >= 0 ? 1 : -1));
        }
    }
}

void StrokeGold(Canvas& c, const std::function<void(cairo_t*)>& path, int realm, double width) {
    // path is called three times because each stroke consumes it: a wide accent glow, then a dark
    // underlay 1.5 pixels wider, then the gold. The glow's radius is int(2 width) + 2, which is 7
    // for a width of 2.5.
    Glow(
        c,
        [&](cairo_t* g) {
            path(g);
            SetColour(g, LookOf(realm).accent);
            cairo_set_line_width(g, width * 2.5);
            cairo_stroke(g);
        },
        int(width * 2) + 2, 0.55);
    cairo_t* cr = c.Context();
    path(cr);
    SetColour(cr, palette::kGoldDark);
    cairo_set_line_width(cr, width + 1.5);
    // Round caps stay set on this context for any later strokes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    path(cr);
    SetGoldSource(cr, 0, c.Height());
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The velvet behind an ornament: what its window in the table shows.
void OrnamentGround(cairo_t* cr, double w, double h, int realm, bool round) {
    const RealmLook& look = LookOf(realm);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::max(w, h) * 0.6);
    const Rgb inner = Mix(look.skyMid, look.accent, 0.25), outer = look.skyTop;
    cairo_pattern_add_color_stop_rgb(p, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(p, 1, outer.r, outer.g, outer.b);
    cairo_set_source(cr, p);
    if (round) {
        // The disc's radius, w / 2 - 2, is larger than the table's round window, w / 2 - 4.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * kPi);
        cairo_fill(cr);
    } else {
        // Non-round pieces fill the whole canvas, which is larger than the table's window, inset 4
        // pixels.
        cairo_paint(cr);
    }
    cairo_pattern_destroy(p);
}

void DrawOrnament(Canvas& c, const std::string& piece, int realm) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    OrnamentGround(cr, w, h, realm, piece == "Circle");
    if (piece == "Circle") {
        const double m = w / 2;
        Light(cr, m, m, m, LookOf(realm).accent, 0.45);
        StrokeGold(
            c,
            [&](cairo_t* g) {
                cairo_new_sub_path(g);
                cairo_arc(g, m, m, m - 12, 0, 2 * kPi);
            },
            realm, 4);
        StrokeGold(
            c,
            [&](cairo_t* g) {
                cairo_new_sub_path(g);
                cairo_arc(g, m, m, m - 22, 0, 2 * kPi);
            },
            realm, 1.5);
        // Eight gems, one every 45°, sit on the outer ring at m - 12.
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            RealmGem(cr, realm, m + std::cos(a) * (m - 12), m + std::sin(a) * (m - 12), 5);
        }
        return;
    }
    // Corner pieces reach along their two edges from the screen's corner; the centre piece
    // spreads both ways from a gem.
    const bool right = piece.find("Right") != std::string::npos;
    const bool top = piece.find("Top") != std::string::npos;
    cairo_save(cr);
    // The flips let every corner piece be drawn as the top-left one: a right piece is mirrored
    // across x, a bottom piece across y, and BottomRight across both.
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    if (!top) {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    // BottomCenter contains neither "Top" nor "Right", so the flips above are dropped and only the
    // y flip is redone. Its scrolls then sit 18 to 20 pixels above the bottom edge.
    if (piece == "BottomCenter") {
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
        StrokeGold(
            c,
            [&](cairo_t* g) {
                // The two scrolls start on either side of the centre and run outward. Their bows
                // have opposite signs, so the pair is symmetric.
                Scroll(g, w / 2 - 16, 18, 14, 20, 9, -10);
                Scroll(g, w / 2 + 16, 18, w - 14, 20, 9, 10);
            },
            realm, 2.5);
        cairo_restore(cr);
        // The emblem is drawn after restore, unflipped, so it stands upright 24 pixels above the
        // bottom.
        GoldEmblem(c, realm, w / 2, h - 24, 13);
        return;
    }
    StrokeGold(
        c,
        [&](cairo_t* g) {
            // One scroll runs along the top edge and one down the left edge, both in the flipped
            // space.
            Scroll(g, 20, 14, w - 14, 12, 8, 6);
            Scroll(g, 12, 20, 14, h - 10, 7, -6);
        },
        realm, 2.5);
    cairo_restore(cr);
    // The gem is placed in unflipped coordinates, so its corner is worked out from right and top
    // to match the mirrored scrolls.
    const double gx = right ? w - 18 : 18, gy = top ? 18 : h - 18;
    RealmGem(cr, realm, gx, gy, 8);
}

void DrawTable(Canvas& c) {
    NightForest(c, 909, 0.7);
    cairo_t* cr = c.Context();
    // A veil of violet so that the cards stand out.
    SetColour(cr, Hex(0x0A0620), 0.45);
    cairo_paint(cr);
    const double H = c.Height();
    // The slot of the marks between the cards.
    RoundedRect(cr, 378, H - 562, 44, 474, 14);
    SetColour(cr, Hex(0x07051A), 0.75);
    cairo_fill_preserve(cr);
    SetGoldSource(cr, H - 562, H - 88);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Windows where the ornaments beneath show through, with a thin gold rim.
    for (const OrnamentPlace& o : kOrnaments) {
        // The circle is cut twice, the second one 376 pixels to the right (x 111 and 487).
        for (int copy = 0; copy < (std::string(o.piece) == "Circle" ? 2 : 1); ++copy) {
            // top turns the lower-left, y-upward place into Cairo's y: TopLeft gives 600 - (524 +
            // 72) = 4.
            const double x = o.x + copy * 376, top = H - (o.y + o.h);
            cairo_new_path(cr);
            if (std::string(o.piece) == "Circle") {
                cairo_arc(cr, x + o.w / 2.0, top + o.h / 2.0, o.w / 2.0 - 4, 0, 2 * kPi);
            } else {
                RoundedRect(cr, x + 4, top + 4, o.w - 8, o.h - 8, 12);
            }
            cairo_save(cr);
            // CLEAR erases the table inside the window to transparency, so the ornament painted
            // beneath shows through. restore brings back the operator before the rim is stroked,
            // and fill_preserve keeps the shape for that stroke.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_fill_preserve(cr);
            cairo_restore(cr);
            SetColour(cr, palette::kGoldDeep, 0.6);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
}

}  // namespace

std::vector<FramePicture> FramePictures() {
    const std::string folder = kFolder;
    std::vector<FramePicture> pictures = {
        {folder + "bonusRed.png", 24, 24, [](Canvas& c) { DrawMark(c, false); }},
        {folder + "bonusGreen.png", 24, 24, [](Canvas& c) { DrawMark(c, true); }},
        {folder + "bonusShirt1.png", 296, 410, DrawPlate},
        {folder + "Shadow.png", 256, 256, DrawShadow},
        {folder + "cardsBG.png", 800, 600, DrawTable},
    };
    for (int realm = 0; realm < 4; ++realm) {
        const std::string name = kRealmNames[realm];
        pictures.push_back(
            {folder + name + "Border.png", 256, 370, [realm](Canvas& c) { DrawBorder(c, realm); }});
        pictures.push_back({folder + name + "BackShirt.png", 296, 410,
                            [realm](Canvas& c) { DrawCardBack(c, realm); }});
    }
    // The ornament sets are looked up in the order earth, water, air, fire by realm, so the
    // set named "water" frames the fire cards and "fire" the water cards: each set is painted
    // in the colours of the realm whose cards it frames.
    const char* const kOrnamentSets[4] = {"earth", "water", "air", "fire"};
    for (int realm = 0; realm < 4; ++realm)
        for (const OrnamentPlace& o : kOrnaments) {
            const std::string piece = o.piece;
            pictures.push_back({folder + kOrnamentSets[realm] + piece + ".png", o.w, o.h,
                                [piece, realm](Canvas& c) { DrawOrnament(c, piece, realm); }});
        }
    // 5 fixed pictures, 8 borders and backs and 24 ornaments: 37 in all.
    return pictures;
}

}  // namespace cardgen

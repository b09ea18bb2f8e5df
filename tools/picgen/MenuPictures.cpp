// The title screen: a study at night (wall, shelves, a tall window with moon and forest, a
// round portal about the emblem through which the book menu shows during the fly-in), the
// pieces drawn over it (emblem, lectern with its crystal, the mage's hand, the frame, the
// candle glows, the swaying curtains, banner and sleeve), the colour table of the light rays
// and the menu's buttons.
//
// Places are screen pixels from the top-left of the 800 x 600 screen; the game draws each
// picture with its lower-left corner at a point counted from the bottom, so a picture whose
// corner is at (x, y) covers screen rows 600 - y - height .. 600 - y.
#include "Paint.h"
#include "Pictures.h"

#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The portal about the emblem: centre and radii (the emblem picture covers it at rest).
constexpr double kPortalX = 400, kPortalY = 600 - 351, kPortalRx = 52, kPortalRy = 64;
// The tall window behind the lectern.
constexpr double kWindowX = 566, kWindowY = 44, kWindowW = 184, kWindowH = 290;
// Candle flames (the effects burn at the wicks).
struct Spot {
    double x, y;
};
constexpr Spot kWicks[3] = {{45, 600 - 382}, {192, 600 - 142}, {788, 600 - 173}};

void WoodPanelling(cairo_t* cr, double w, double h) {
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(wall, 0.0, 0.10, 0.06, 0.16);
    cairo_pattern_add_color_stop_rgb(wall, 0.6, 0.15, 0.09, 0.22);
    cairo_pattern_add_color_stop_rgb(wall, 1.0, 0.06, 0.04, 0.10);
    cairo_set_source(cr, wall);
    cairo_paint(cr);
    cairo_pattern_destroy(wall);
    // Boards with dark seams and a faint grain.
    Dice dice(71);
    for (double x = 0; x < w; x += 58) {
        cairo_rectangle(cr, x, 0, 2, h);
        cairo_set_source_rgba(cr, 0.02, 0.01, 0.04, 0.6);
        cairo_fill(cr);
        for (int k = 0; k < 5; ++k) {
            const double gx = x + dice.Range(8, 52);
            cairo_move_to(cr, gx, 0);
            cairo_curve_to(cr, gx + dice.Range(-6, 6), h * 0.3, gx + dice.Range(-6, 6), h * 0.7,
                           gx + dice.Range(-4, 4), h);
            cairo_set_line_width(cr, 1);
            cairo_set_source_rgba(cr, 0.30, 0.18, 0.36, 0.12);
            cairo_stroke(cr);
        }
    }
    // The floor: dark boards running into the room.
    cairo_rectangle(cr, 0, 500, w, h - 500);
    cairo_pattern_t* floor = cairo_pattern_create_linear(0, 500, 0, h);
    cairo_pattern_add_color_stop_rgb(floor, 0, 0.12, 0.07, 0.12);
    cairo_pattern_add_color_stop_rgb(floor, 1, 0.05, 0.03, 0.07);
    cairo_set_source(cr, floor);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 496, w, 6);
    SetGoldSource(cr, 496, 502, 0.45);
    cairo_fill(cr);
}

void Book(cairo_t* cr, double x, double y, double w, double h, Rgb colour) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* spine = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgb(spine, 0, colour.r * 0.5, colour.g * 0.5, colour.b * 0.5);
    cairo_pattern_add_color_stop_rgb(spine, 0.4, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(spine, 1, colour.r * 0.4, colour.g * 0.4, colour.b * 0.4);
    cairo_set_source(cr, spine);
    cairo_fill(cr);
    for (double band : {0.18, 0.82}) {
        cairo_rectangle(cr, x + 1, y + h * band, w - 2, 2);
        SetGoldSource(cr, y, y + h, 0.8);
        cairo_fill(cr);
    }
}

void Shelves(cairo_t* cr, double x0, double x1, const std::vector<double>& levels, uint32_t seed) {
    Dice dice(seed);
    const Rgb colours[] = {Hex(0x5A1E3A), Hex(0x1E3A6A), Hex(0x2E5A3A), Hex(0x6A4A1E),
                           Hex(0x3E2A6E), Hex(0x6E2A2A)};
    for (double level : levels) {
        for (double x = x0 + 4; x < x1 - 14;) {
            const double bw = dice.Range(9, 18), bh = dice.Range(34, 52);
            if (dice.Unit() < 0.12) {
                x += bw;  // a gap
                continue;
            }
            Book(cr, x, level - bh, bw, bh, colours[int(dice.Unit() * 6) % 6]);
            x += bw + 1;
        }
        cairo_rectangle(cr, x0, level, x1 - x0, 8);
        cairo_set_source_rgb(cr, 0.22, 0.12, 0.10);
        cairo_fill(cr);
        cairo_rectangle(cr, x0, level, x1 - x0, 2);
        SetGoldSource(cr, level, level + 2, 0.5);
        cairo_fill(cr);
    }
}

void Candle(cairo_t* cr, Spot wick, double height, double width) {
    Light(cr, wick.x, wick.y, 70, palette::kGlowWarm, 0.35);
    cairo_rectangle(cr, wick.x - width / 2, wick.y + 4, width, height);
    cairo_pattern_t* wax = cairo_pattern_create_linear(wick.x - width / 2, 0, wick.x + width / 2, 0);
    cairo_pattern_add_color_stop_rgb(wax, 0, 0.75, 0.66, 0.52);
    cairo_pattern_add_color_stop_rgb(wax, 0.35, 1.0, 0.95, 0.82);
    cairo_pattern_add_color_stop_rgb(wax, 1, 0.55, 0.45, 0.35);
    cairo_set_source(cr, wax);
    cairo_fill(cr);
    cairo_move_to(cr, wick.x, wick.y + 4);
    cairo_line_to(cr, wick.x, wick.y - 1);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgb(cr, 0.1, 0.07, 0.05);
    cairo_stroke(cr);
    // Its gold holder.
    Ellipse(cr, wick.x, wick.y + 4 + height, width * 1.3, 4);
    FillGold(cr, wick.y + height, wick.y + height + 8, 0.9);
    cairo_new_path(cr);
}

void NightWindow(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double x = kWindowX, y = kWindowY, w = kWindowW, h = kWindowH;
    auto arch = [&](double inset) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x + inset, y + h - inset);
        cairo_line_to(cr, x + inset, y + w / 2);
        cairo_arc(cr, x + w / 2, y + w / 2, w / 2 - inset, kPi, 2 * kPi);
        cairo_line_to(cr, x + w - inset, y + h - inset);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    cairo_new_path(cr);
    arch(8);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    NightSky(cr, h, h * 0.75, w * 0.62, h * 0.28, 26);
    Stars(cr, w, h * 0.7, 60, 12);
    TreeLine(cr, w, h * 0.86, h * 0.3, Hex(0x0C0A26), 5, 1.2);
    Mist(cr, w, h * 0.86, 24, palette::kMist, 0.25);
    TreeLine(cr, w, h, h * 0.22, Hex(0x05041A), 9, 1.6);
    cairo_restore(cr);
    // Mullions and the gold frame.
    cairo_rectangle(cr, x + w / 2 - 3, y + 10, 6, h - 14);
    cairo_rectangle(cr, x + 8, y + h * 0.55, w - 16, 5);
    cairo_set_source_rgb(cr, 0.14, 0.08, 0.12);
    cairo_fill(cr);
    cairo_new_path(cr);
    arch(0);
    arch(8);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillGold(cr, y, y + h, 0.7);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The sill.
    cairo_rectangle(cr, x - 14, y + h, w + 28, 12);
    FillGold(cr, y + h, y + h + 12, 0.6);
    cairo_new_path(cr);
}

// The carved ring round the portal (the portal itself is cut out afterwards).
void PortalRing(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    Light(cr, kPortalX, kPortalY, 150, palette::kLilac, 0.35);
    Ellipse(cr, kPortalX, kPortalY, kPortalRx + 16, kPortalRy + 16);
    FillGold(cr, kPortalY - kPortalRy - 16, kPortalY + kPortalRy + 16, 0.85);
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        Gem(cr, i % 6, kPortalX + (kPortalRx + 8) * std::cos(a), kPortalY + (kPortalRy + 8) * std::sin(a), 9);
    }
}

void CutPortal(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Ellipse(cr, kPortalX, kPortalY, kPortalRx, kPortalRy);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Behind the welcome line and the player's name (drawn at 59 and 39 from the bottom,
// centred on 498), clear of the window's pedestal on its right.
void NamePlaque(Canvas& canvas) {
    GoldRimmedPanel(canvas, 420, 506, 156, 64, 14, 3, Hex(0x2A1A50), Hex(0x0C0822), 0.9, 0.3);
}

// Stack of old books the fairy sits on.
void BookStack(cairo_t* cr) {
    const Rgb colours[] = {Hex(0x5A1E3A), Hex(0x1E3A6A), Hex(0x3E2A6E), Hex(0x6A4A1E)};
    // The fairy sits on it at (330, 92) from the bottom.
    double y = 500;
    for (int i = 0; i < 3; ++i) {
        const double w = 112 - i * 10, h = 15 - i;
        const double x = 336 - w / 2 + (i % 2 ? 5 : -4);
        y -= h;
        RoundedRect(cr, x, y, w, h, 3);
        SetColour(cr, colours[i]);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 4, y + h * 0.3, w - 8, h * 0.4);
        cairo_set_source_rgba(cr, 0.95, 0.9, 0.75, 0.75);
        cairo_fill(cr);
        cairo_rectangle(cr, x, y, w, 2);
        SetGoldSource(cr, y, y + 2, 0.8);
        cairo_fill(cr);
    }
}

}  // namespace

void DrawMainMenuBackground(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    WoodPanelling(cr, canvas.Width(), canvas.Height());
    Shelves(cr, 8, 250, {130, 210, 290, 370, 450}, 31);
    NightWindow(canvas);
    PortalRing(canvas);
    // The left candle on a sconce, the desk candle and the one on the window's side.
    cairo_rectangle(cr, 20, kWicks[0].y + 60, 50, 6);
    FillGold(cr, kWicks[0].y + 60, kWicks[0].y + 66, 0.8);
    cairo_new_path(cr);
    Candle(cr, kWicks[0], 56, 14);
    RoundedRect(cr, 120, kWicks[1].y + 66, 170, 18, 4);
    cairo_set_source_rgb(cr, 0.20, 0.11, 0.09);
    cairo_fill(cr);
    Candle(cr, kWicks[1], 62, 16);
    Candle(cr, kWicks[2], 70, 16);
    BookStack(cr);
    Fireflies(cr, 260, 20, 540, 480, 14, 8);
    CutPortal(cr);
}

void DrawCentreLogo(Canvas& canvas) {
    // 112 x 138, filling the portal: an enamel disc with the four realms' gems about a star.
    cairo_t* cr = canvas.Context();
    const double cx = 56, cy = 69;
    Ellipse(cr, cx, cy, 56, 69);
    cairo_pattern_t* disc = cairo_pattern_create_radial(cx, cy - 10, 4, cx, cy, 70);
    cairo_pattern_add_color_stop_rgb(disc, 0, 0.45, 0.30, 0.80);
    cairo_pattern_add_color_stop_rgb(disc, 0.7, 0.16, 0.10, 0.38);
    cairo_pattern_add_color_stop_rgb(disc, 1, 0.06, 0.04, 0.16);
    cairo_set_source(cr, disc);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    Ellipse(cr, cx, cy, 53, 66);
    cairo_set_line_width(cr, 3);
    SetGoldSource(cr, 0, 138);
    cairo_stroke(cr);
    Light(cr, cx, cy, 50, palette::kGlowWarm, 0.5);
    Star(cr, cx, cy, 30, 11, 8);
    FillGold(cr, cy - 30, cy + 30, 1.1);
    cairo_new_path(cr);
    const int realmGems[4] = {2, 0, 5, 3};  // earth, fire, air, water
    for (int i = 0; i < 4; ++i) {
        const double a = -kPi / 2 + i * kPi / 2;
        Gem(cr, realmGems[i], cx + 36 * std::cos(a), cy + 46 * std::sin(a), 20);
    }
    Twinkle(cr, cx + 6, cy - 8, 14, palette::kMoon, 0.9);
}

void DrawLectern(Canvas& canvas) {
    // 200 x 300 at (470, 1): a carved stand whose crystal (the realm bursts' place) is at
    // (600, 277) from the bottom, i.e. (130, 24) here.
    cairo_t* cr = canvas.Context();
    const double cx = 130;
    // Base, column and cup.
    RoundedRect(cr, cx - 38, 274, 76, 22, 8);
    FillGold(cr, 270, 296, 0.55);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 20, 272);
    cairo_curve_to(cr, cx - 8, 200, cx - 26, 120, cx - 12, 70);
    cairo_line_to(cr, cx + 12, 70);
    cairo_curve_to(cr, cx + 26, 120, cx + 8, 200, cx + 20, 272);
    cairo_close_path(cr);
    cairo_pattern_t* wood = cairo_pattern_create_linear(cx - 26, 0, cx + 26, 0);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.14, 0.07, 0.08);
    cairo_pattern_add_color_stop_rgb(wood, 0.45, 0.42, 0.24, 0.18);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.10, 0.05, 0.07);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    for (double band : {110.0, 170.0, 230.0}) {
        cairo_rectangle(cr, cx - 22, band, 44, 5);
        FillGold(cr, band, band + 5, 0.8);
        cairo_new_path(cr);
    }
    // The cup holding the crystal.
    cairo_move_to(cr, cx - 34, 44);
    cairo_curve_to(cr, cx - 30, 66, cx + 30, 66, cx + 34, 44);
    cairo_line_to(cr, cx + 14, 74);
    cairo_line_to(cr, cx - 14, 74);
    cairo_close_path(cr);
    FillGold(cr, 44, 74, 1.0);
    cairo_new_path(cr);
    // The crystal orb.
    Light(cr, cx, 24, 48, palette::kLilac, 0.55);
    cairo_arc(cr, cx, 24, 22, 0, 2 * kPi);
    cairo_pattern_t* orb = cairo_pattern_create_radial(cx - 7, 16, 2, cx, 24, 23);
    cairo_pattern_add_color_stop_rgba(orb, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(orb, 0.35, 0.65, 0.55, 1.0, 0.85);
    cairo_pattern_add_color_stop_rgba(orb, 1, 0.20, 0.10, 0.50, 0.9);
    cairo_set_source(cr, orb);
    cairo_fill(cr);
    cairo_pattern_destroy(orb);
    Twinkle(cr, cx - 8, 15, 9, palette::kMoon, 0.9);
}

void DrawMageHand(Canvas& canvas) {
    // 100 x 340 at (723, 172): the wrist at (32, 16) here is the point it sways about; the
    // hand leans left by the 20 degrees the game turns it back by.
    cairo_t* cr = canvas.Context();
    cairo_save(cr);
    cairo_translate(cr, 32, 16);
    cairo_rotate(cr, 20 * kPi / 180);
    // Palm and fingers hanging down, open in a casting gesture.
    cairo_move_to(cr, -13, 0);
    cairo_curve_to(cr, -18, 20, -16, 40, -10, 52);
    cairo_line_to(cr, 12, 52);
    cairo_curve_to(cr, 17, 36, 16, 18, 13, 0);
    cairo_close_path(cr);
    cairo_pattern_t* skin = cairo_pattern_create_linear(-16, 0, 16, 0);
    cairo_pattern_add_color_stop_rgb(skin, 0, 0.62, 0.48, 0.50);
    cairo_pattern_add_color_stop_rgb(skin, 0.5, 0.90, 0.76, 0.70);
    cairo_pattern_add_color_stop_rgb(skin, 1, 0.55, 0.40, 0.44);
    cairo_set_source(cr, skin);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.15, 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const double fingers[4][3] = {{-9, 50, 24}, {-3, 52, 30}, {3, 52, 28}, {9, 50, 22}};
    for (const auto& f : fingers) {
        RoundedRect(cr, f[0] - 3, f[1] - 4, 6, f[2], 3);
        cairo_set_source(cr, skin);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.15, 0.5);
        cairo_stroke(cr);
    }
    cairo_pattern_destroy(skin);
    // The thumb and a ring with a gem.
    RoundedRect(cr, 12, 12, 7, 26, 3.5);
    cairo_set_source_rgb(cr, 0.80, 0.64, 0.62);
    cairo_fill(cr);
    cairo_rectangle(cr, -4, 66, 8, 4);
    FillGold(cr, 66, 70);
    cairo_new_path(cr);
    Gem(cr, 3, 0, 66, 7);
    // A faint spell light in the palm.
    Light(cr, 0, 86, 22, palette::kMist, 0.45);
    // The cuff the sleeve ends in.
    RoundedRect(cr, -18, -10, 36, 14, 4);
    FillGold(cr, -10, 4, 0.9);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void DrawMenuFront(Canvas& canvas) {
    // A dark vignette at the edges and a thin gold frame; the middle stays clear.
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, h * 0.45, w / 2, h / 2, w * 0.62);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.02, 0.01, 0.06, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    cairo_rectangle(cr, 3, 3, w - 6, h - 6);
    cairo_set_line_width(cr, 3);
    SetGoldSource(cr, 0, h, 0.8);
    cairo_stroke(cr);
    for (double cx : {14.0, w - 14}) {
        for (double cy : {14.0, h - 14}) Twinkle(cr, cx, cy, 10, palette::kGlowWarm, 0.8);
    }
    // In front, not in the background: screens that borrow the study's background (the
    // credits) have no welcome line to put in it.
    NamePlaque(canvas);
}

// A warm glow centred on a wick at (x, y) of the picture.
void DrawCandleMask(Canvas& canvas, double x, double y) {
    cairo_t* cr = canvas.Context();
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, 120);
    cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.85, 0.55, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1.0, 0.75, 0.40, 0.22);
    cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.70, 0.30, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// A cloth hanging from its top edge, folds running down.
void DrawCurtain(Canvas& canvas, bool left) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_pattern_t* cloth = cairo_pattern_create_linear(0, 0, w, 0);
    for (int k = 0; k <= 8; ++k) {
        const double t = k / 8.0, fold = 0.5 + 0.5 * std::cos(t * 4 * kPi + (left ? 0 : 1));
        cairo_pattern_add_color_stop_rgb(cloth, t, 0.22 + 0.22 * fold, 0.08 + 0.08 * fold, 0.34 + 0.25 * fold);
    }
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h - (left ? 6 : 14));
    cairo_curve_to(cr, w * 0.6, h, w * 0.3, h - 14, 0, h - (left ? 12 : 4));
    cairo_close_path(cr);
    cairo_set_source(cr, cloth);
    cairo_fill(cr);
    cairo_pattern_destroy(cloth);
    cairo_rectangle(cr, 0, 0, w, 10);
    FillGold(cr, 0, 10, 0.9);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, h - 22, w, 4);
    SetGoldSource(cr, h - 22, h - 18, 0.6);
    cairo_fill(cr);
}

void DrawBanner(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_move_to(cr, 4, 8);
    cairo_line_to(cr, w - 4, 8);
    cairo_line_to(cr, w - 4, h - 4);
    cairo_line_to(cr, w / 2, h - 26);
    cairo_line_to(cr, 4, h - 4);
    cairo_close_path(cr);
    FillLinear(cr, 0, 0, w, 0,
               {{0, {0.20, 0.08, 0.36}}, {0.5, {0.40, 0.20, 0.62}}, {1, {0.18, 0.07, 0.32}}});
    cairo_set_line_width(cr, 3);
    SetGoldSource(cr, 0, h, 0.9);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 2, w, 8);
    FillGold(cr, 2, 10);
    cairo_new_path(cr);
    Star(cr, w / 2, h * 0.42, 22, 9, 6);
    FillGold(cr, h * 0.42 - 22, h * 0.42 + 22, 1.05);
    cairo_new_path(cr);
    Twinkle(cr, w / 2, h * 0.42, 12, palette::kGlowWarm, 0.8);
}

void DrawSleeve(Canvas& canvas) {
    // The mage's sleeve from the top-right corner down to the cuff of the hand.
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_move_to(cr, w, 0);
    cairo_line_to(cr, w * 0.15, 0);
    cairo_curve_to(cr, w * 0.05, h * 0.4, w * 0.1, h * 0.75, w * 0.2, h - 6);
    cairo_line_to(cr, w * 0.62, h - 2);
    cairo_curve_to(cr, w * 0.75, h * 0.6, w * 0.9, h * 0.3, w, h * 0.25);
    cairo_close_path(cr);
    cairo_pattern_t* cloth = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(cloth, 0, 0.12, 0.06, 0.28);
    cairo_pattern_add_color_stop_rgb(cloth, 0.4, 0.32, 0.18, 0.60);
    cairo_pattern_add_color_stop_rgb(cloth, 1, 0.10, 0.05, 0.22);
    cairo_set_source(cr, cloth);
    cairo_fill(cr);
    cairo_pattern_destroy(cloth);
    cairo_move_to(cr, w * 0.2, h - 8);
    cairo_line_to(cr, w * 0.62, h - 4);
    cairo_set_line_width(cr, 6);
    SetGoldSource(cr, h - 12, h, 0.9);
    cairo_stroke(cr);
}

void DrawRayColourTable(Canvas& canvas) {
    // 256 x 256: gold near the centre through rose to violet at the rim.
    cairo_t* cr = canvas.Context();
    cairo_pattern_t* g = cairo_pattern_create_radial(128, 128, 0, 128, 128, 128);
    cairo_pattern_add_color_stop_rgb(g, 0.0, 0.62, 0.52, 0.30);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 0.55, 0.36, 0.20);
    cairo_pattern_add_color_stop_rgb(g, 0.7, 0.42, 0.22, 0.40);
    cairo_pattern_add_color_stop_rgb(g, 1.0, 0.24, 0.14, 0.50);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// A round medallion button (talk: a speech bubble; profile: a portrait bust).
void DrawMedallion(Canvas& canvas, Look look, bool talk) {
    const double s = canvas.Width();
    const Rgb top = look == Look::Active ? Hex(0x5A3CA8) : Hex(0x3A2880);
    GoldRimmedPanel(canvas, 4, 4, s - 8, s - 8, (s - 8) / 2, 3, top, Hex(0x0E0A30),
                    look == Look::Pressed ? 0.8 : 1.0, look == Look::Active ? 0.6 : 0.3);
    cairo_t* cr = canvas.Context();
    const double c = s / 2 + (look == Look::Pressed ? 1 : 0);
    if (talk) {
        Ellipse(cr, c, c - 2, s * 0.24, s * 0.17);
        cairo_move_to(cr, c - s * 0.08, c + s * 0.12);
        cairo_line_to(cr, c - s * 0.16, c + s * 0.25);
        cairo_line_to(cr, c + s * 0.02, c + s * 0.13);
        FillGold(cr, c - s * 0.2, c + s * 0.25, 1.05);
        cairo_new_path(cr);
        for (int i = -1; i <= 1; ++i) {
            cairo_arc(cr, c + i * s * 0.1, c - 2, s * 0.03, 0, 2 * kPi);
            SetColour(cr, Hex(0x2A1A50));
            cairo_fill(cr);
        }
    } else {
        cairo_arc(cr, c, c - s * 0.08, s * 0.12, 0, 2 * kPi);
        FillGold(cr, c - s * 0.2, c + s * 0.05, 1.05);
        cairo_new_path(cr);
        cairo_arc(cr, c, c + s * 0.3, s * 0.22, kPi, 2 * kPi);
        FillGold(cr, c + s * 0.08, c + s * 0.3, 1.0);
        cairo_new_path(cr);
    }
}

std::vector<PictureEntry> MenuPictures() {
    std::vector<PictureEntry> pictures = {
        {"textures/menu/mainmenuBG.png", 800, 600, DrawMainMenuBackground},
        {"textures/menu/center_logo.png", 112, 138, DrawCentreLogo},
        {"textures/menu/pupitr.png", 200, 300, DrawLectern},
        {"textures/menu/MagLeftHand.png", 100, 340, DrawMageHand},
        {"textures/menu/menufront.png", 800, 600, DrawMenuFront},
        // Each glow is centred on its wick: the pictures stand at (0, 244), (68, 2), (670, 0).
        {"textures/menu/candle_mask1.png", 160, 280, [](Canvas& c) { DrawCandleMask(c, 45, 280 - 138); }},
        {"textures/menu/candle_mask2.png", 256, 280, [](Canvas& c) { DrawCandleMask(c, 124, 280 - 140); }},
        {"textures/menu/candle_mask3.png", 130, 346, [](Canvas& c) { DrawCandleMask(c, 118, 346 - 173); }},
        {"textures/menu/curtain_left.png", 64, 300, [](Canvas& c) { DrawCurtain(c, true); }},
        {"textures/menu/curtain_right.png", 64, 300, [](Canvas& c) { DrawCurtain(c, false); }},
        {"textures/menu/banner.png", 96, 150, DrawBanner},
        {"textures/menu/sleeve.png", 100, 120, DrawSleeve},
        {"textures/menu/menucentermask.jpg", 256, 256, DrawRayColourTable},
        {"textures/menu/talk_normal.png", 56, 56, [](Canvas& c) { DrawMedallion(c, Look::Normal, true); }},
        {"textures/menu/talk_active.png", 56, 56, [](Canvas& c) { DrawMedallion(c, Look::Active, true); }},
        {"textures/menu/talk_pressed.png", 56, 56, [](Canvas& c) { DrawMedallion(c, Look::Pressed, true); }},
        {"textures/menu/profile_normal.png", 48, 48, [](Canvas& c) { DrawMedallion(c, Look::Normal, false); }},
        {"textures/menu/profile_active.png", 48, 48, [](Canvas& c) { DrawMedallion(c, Look::Active, false); }},
        {"textures/menu/profile_pressed.png", 48, 48, [](Canvas& c) { DrawMedallion(c, Look::Pressed, false); }},
    };
    // The side screens the title screen opens.
    for (PictureEntry& entry : SidePictures()) pictures.push_back(std::move(entry));
    return pictures;
}

}  // namespace picgen

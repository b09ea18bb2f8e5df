// The book menu's pictures: the screen, the four leather books and their covers, straps,
// locks and clasps, the chapter icons and the progress marker, the bookmarks, the pages.
//
// Many pictures are laid against the book menu's drawing, which places them in game
// coordinates (y up). BookSpace maps a point of the book (relative to the centre of the
// flat book) into a picture whose lower-left corner the menu puts at (ox, oy).

#include "FieldPictures.h"
#include "Paint.h"
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
const char* const kRealms[4] = {"Earth", "Fire", "Air", "Water"};
// Leather and its light, per realm: moss, crimson, dusk blue, deep sea.
const Rgb kLeather[4] = {Hex(0x2C4A22), Hex(0x6C1A16), Hex(0x3A4F86), Hex(0x123F66)};
const Rgb kLeatherLight[4] = {Hex(0x5E8A3C), Hex(0xB2402A), Hex(0x7A8CD0), Hex(0x2E78A8)};
// Parchment tints of the pages, per realm.
const Rgb kParchment[4] = {Hex(0xEDE2C0), Hex(0xF2DDBE), Hex(0xE6E2D6), Hex(0xDEE4D8)};
const Rgb kInk = Hex(0x4A2A12);

// Book coordinates (y up, from the flat book's centre) inside a picture whose lower-left
// corner is drawn at (ox, oy).
struct BookSpace {
    double ox, oy, height;
    double X(double bx) const { return bx - ox; }
    double Y(double by) const { return height - (by - oy); }
};

void Fill(cairo_t* cr, Rgb c, double alpha = 1.0) {
    SetColour(cr, c, alpha);
    cairo_fill(cr);
}

// Leather: a soft gradient with a fine grain.
void Leather(cairo_t* cr, double x, double y, double w, double h, int realm, uint32_t seed) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x + w * 0.4, y + h * 0.35, 0, x + w * 0.5,
                                                     y + h * 0.5, std::max(w, h) * 0.75);
    const Rgb light = Mix(kLeather[realm], kLeatherLight[realm], 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    const Rgb dark = Mix(kLeather[realm], Hex(0x05030A), 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0.7, kLeather[realm].r, kLeather[realm].g, kLeather[realm].b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Dice dice(seed);
    const int grains = static_cast<int>(w * h / 18);
    for (int i = 0; i < grains; ++i) {
        const double gx = x + dice.Unit() * w, gy = y + dice.Unit() * h;
        const bool bright = dice.Unit() < 0.5;
        SetColour(cr, bright ? kLeatherLight[realm] : Hex(0x000000), bright ? 0.10 : 0.16);
        cairo_rectangle(cr, gx, gy, 1, 1);
        cairo_fill(cr);
    }
}

// A gold line along the current path, keeping nothing.
void GoldStroke(cairo_t* cr, double width, double y0, double y1, double brightness = 1.0) {
    cairo_set_line_width(cr, width);
    SetGoldSource(cr, y0, y1, brightness);
    cairo_stroke(cr);
}

// The front of a closed book over (x, y, w, h): leather, a double gold frame with corner
// fittings, the realm's emblem in a gold medallion and a few stars. lit draws only the gold
// parts, bright, for the light laid over a book under the pointer.
void CoverFront(Canvas& canvas, int realm, double x, double y, double w, double h, bool lit) {
    cairo_t* cr = canvas.Context();
    const double s = w / 150.0;  // the flat book is 150 wide
    if (!lit) Leather(cr, x, y, w, h, realm, 40 + realm);
    const double inset = 9 * s, inset2 = 14 * s;
    auto frame = [&](double in, double width) {
        RoundedRect(cr, x + in, y + in, w - 2 * in, h - 2 * in, 4 * s);
        if (lit) {
            cairo_set_line_width(cr, width * 1.6);
            SetColour(cr, palette::kGoldLight, 0.9);
            cairo_stroke(cr);
        } else {
            GoldStroke(cr, width, y, y + h);
        }
    };
    frame(inset, 2.2 * s);
    frame(inset2, 1.0 * s);
    // Corner fittings.
    for (int cx = 0; cx < 2; ++cx)
        for (int cy = 0; cy < 2; ++cy) {
            const double px = cx ? x + w : x, py = cy ? y + h : y;
            const double dx = cx ? -1 : 1, dy = cy ? -1 : 1;
            cairo_move_to(cr, px, py);
            cairo_line_to(cr, px + dx * 26 * s, py);
            cairo_curve_to(cr, px + dx * 18 * s, py + dy * 6 * s, px + dx * 6 * s, py + dy * 18 * s,
                           px, py + dy * 26 * s);
            cairo_close_path(cr);
            if (lit) {
                Fill(cr, palette::kGoldLight, 0.85);
            } else {
                FillGold(cr, py, py + dy * 26 * s);
                cairo_new_path(cr);
            }
            cairo_arc(cr, px + dx * 7 * s, py + dy * 7 * s, 2.2 * s, 0, 2 * kPi);
            Fill(cr, lit ? Hex(0xFFFFFF) : palette::kGoldDark, lit ? 0.9 : 1.0);
        }
    // The medallion.
    const double mx = x + w / 2, my = y + h * 0.44, r = 34 * s;
    if (lit) {
        Light(cr, mx, my, r * 2.2, palette::kGlowWarm, 0.55);
        cairo_arc(cr, mx, my, r, 0, 2 * kPi);
        cairo_set_line_width(cr, 5 * s);
        SetColour(cr, palette::kGoldLight, 0.95);
        cairo_stroke(cr);
        ElementEmblem(cr, realm, mx, my, r * 1.2, 1.0);
    } else {
        cairo_arc(cr, mx, my, r + 3 * s, 0, 2 * kPi);
        FillGold(cr, my - r, my + r);
        cairo_new_path(cr);
        cairo_arc(cr, mx, my, r - 1 * s, 0, 2 * kPi);
        cairo_pattern_t* p = cairo_pattern_create_radial(mx, my - r * 0.3, 0, mx, my, r);
        const Rgb deep = Mix(kLeather[realm], Hex(0x000000), 0.55);
        cairo_pattern_add_color_stop_rgb(p, 0, kLeather[realm].r, kLeather[realm].g, kLeather[realm].b);
        cairo_pattern_add_color_stop_rgb(p, 1, deep.r, deep.g, deep.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        ElementEmblem(cr, realm, mx, my, r * 1.2, 0.6);
    }
    // A gold band with stars under the medallion.
    const double by = y + h * 0.78;
    cairo_move_to(cr, x + w * 0.22, by);
    cairo_line_to(cr, x + w * 0.78, by);
    if (lit) {
        cairo_set_line_width(cr, 2 * s);
        SetColour(cr, palette::kGoldLight, 0.9);
        cairo_stroke(cr);
    } else {
        GoldStroke(cr, 1.4 * s, by - 2, by + 2);
    }
    for (int i = 0; i < 3; ++i) {
        Star(cr, x + w * (0.35 + 0.15 * i), by + 9 * s, 4.5 * s, 1.8 * s, 5);
        if (lit)
            Fill(cr, palette::kGoldLight, 0.9);
        else {
            FillGold(cr, by, by + 14 * s);
            cairo_new_path(cr);
        }
    }
}

void DrawFlatBook(Canvas& canvas, int realm) {
    CoverFront(canvas, realm, 0, 0, canvas.Width(), canvas.Height(), false);
    // A little depth: the board's edge darker on the right and at the bottom.
    cairo_t* cr = canvas.Context();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, canvas.Width(), 0);
    cairo_pattern_add_color_stop_rgba(p, 0.9, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0, 0, 0, 0.35);
    cairo_rectangle(cr, 0, 0, canvas.Width(), canvas.Height());
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void DrawFlatBookLight(Canvas& canvas, int realm) {
    cairo_t* cr = canvas.Context();
    // A sheen over the whole cover, then its gold lit up.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, canvas.Width(), canvas.Height());
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 0.95, 0.8, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 0.9, 0.7, 0.1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.95, 0.8, 0.0);
    cairo_rectangle(cr, 0, 0, canvas.Width(), canvas.Height());
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Canvas gold(canvas.Width(), canvas.Height());
    CoverFront(gold, realm, 0, 0, canvas.Width(), canvas.Height(), true);
    gold.Blur(2);
    cairo_set_source_surface(cr, gold.Surface(), 0, 0);
    cairo_paint(cr);
    CoverFront(canvas, realm, 0, 0, canvas.Width(), canvas.Height(), true);
}

// The cover texture of the open book (512 x 512): the outside over the cover's 354 x 481 at
// the bottom left, and in the right-hand column the lining, the board edge and the spine
// (the ranges the book meshes use).
void DrawCoverTexture(Canvas& canvas, int realm) {
    cairo_t* cr = canvas.Context();
    const double H = canvas.Height();
    CoverFront(canvas, realm, 0, H - 481, 354, 481, false);
    // Lining: v 8..248 -> rows 264..504 from the top; a marbled endpaper.
    const double lx = 360, lw = 152;
    cairo_rectangle(cr, lx, H - 252, lw, 248);
    Fill(cr, Mix(kParchment[realm], kLeatherLight[realm], 0.35));
    Dice dice(70 + realm);
    for (int i = 0; i < 60; ++i) {
        const double cx = lx + dice.Unit() * lw, cy = H - 252 + dice.Unit() * 248;
        cairo_arc(cr, cx, cy, dice.Range(3, 12), 0, 2 * kPi);
        SetColour(cr, kLeather[realm], 0.12);
        cairo_fill(cr);
    }
    // Board edge: v 264..280 -> rows 232..248; dark leather with a gold line.
    cairo_rectangle(cr, lx, H - 282, lw, 20);
    Fill(cr, Mix(kLeather[realm], Hex(0x000000), 0.3));
    cairo_move_to(cr, lx, H - 272);
    cairo_line_to(cr, lx + lw, H - 272);
    GoldStroke(cr, 1.5, H - 274, H - 270, 0.8);
    // Spine: v 296..504 -> rows 8..216; leather with gold bands across.
    Leather(cr, lx, 6, lw, 212, realm, 90 + realm);
    for (int i = 0; i < 5; ++i) {
        const double x = lx + 12 + i * 32;
        cairo_rectangle(cr, x, 6, 5, 212);
        FillGold(cr, 0, 212, 0.9);
        cairo_new_path(cr);
    }
}

// The ornament on the inside of the cover, by the spine above the page's middle (the card
// lies beside it): a vine of the realm.
void DrawOrnament(Canvas& canvas, int realm) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    const Rgb tint = Mix(kLeather[realm], kInk, 0.35);
    cairo_move_to(cr, w * 0.5, h - 4);
    for (double y = h - 4; y > 4; y -= 4) cairo_line_to(cr, w * 0.5 + std::sin(y / 22.0) * w * 0.18, y);
    cairo_set_line_width(cr, 2.2);
    SetColour(cr, tint, 0.85);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        const double y = h - 20 - i * (h - 36) / 7.0;
        const double x = w * 0.5 + std::sin(y / 22.0) * w * 0.18;
        const double side = (i % 2) ? 1 : -1;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, side * 0.7);
        switch (realm) {
        case 0:  // leaves
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, side * 6, -6, side * 12, -2, side * 14, 0);
            cairo_curve_to(cr, side * 10, 4, side * 4, 4, 0, 0);
            break;
        case 1:  // flame curls
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, side * 8, -4, side * 10, -12, side * 4, -16);
            cairo_curve_to(cr, side * 6, -8, side * 2, -4, 0, 0);
            break;
        case 2:  // feathers
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, side * 5, -3, side * 13, -4, side * 16, -1);
            cairo_curve_to(cr, side * 12, 2, side * 5, 2, 0, 0);
            break;
        default:  // waves
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, side * 4, -8, side * 12, -8, side * 14, -2);
            cairo_curve_to(cr, side * 10, -5, side * 6, -3, 0, 0);
            break;
        }
        Fill(cr, Mix(kLeatherLight[realm], tint, 0.4), 0.85);
        cairo_restore(cr);
    }
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, w * 0.5, 10 + i * (h - 20) / 2.0, 3, 0, 2 * kPi);
        FillGold(cr, 0, h, 0.8);
        cairo_new_path(cr);
    }
}

// Parchment over a rectangle: a warm sheet with darker edges and a few stains.
void Parchment(cairo_t* cr, double x, double y, double w, double h, Rgb tint, uint32_t seed) {
    cairo_rectangle(cr, x, y, w, h);
    Fill(cr, tint);
    Dice dice(seed);
    for (int i = 0; i < 40; ++i) {
        const double cx = x + dice.Unit() * w, cy = y + dice.Unit() * h;
        cairo_arc(cr, cx, cy, dice.Range(8, 40), 0, 2 * kPi);
        SetColour(cr, Hex(0x9A7A40), 0.035);
        cairo_fill(cr);
    }
    for (int i = 0; i < static_cast<int>(w * h / 30); ++i) {
        cairo_rectangle(cr, x + dice.Unit() * w, y + dice.Unit() * h, 1, 1);
        SetColour(cr, Hex(0x7A5A30), 0.08);
        cairo_fill(cr);
    }
    // Edges browned by age.
    for (int side = 0; side < 4; ++side) {
        const bool horizontal = side < 2;
        const double x0 = side == 3 ? x + w : x, y0 = side == 1 ? y + h : y;
        cairo_pattern_t* p = horizontal
            ? cairo_pattern_create_linear(0, y0, 0, y0 + (side == 0 ? 22 : -22))
            : cairo_pattern_create_linear(x0, 0, x0 + (side == 2 ? 22 : -22), 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.45, 0.3, 0.12, 0.28);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.45, 0.3, 0.12, 0.0);
        cairo_rectangle(cr, x, y, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// A thin double ink frame with dots at the corners.
void InkFrame(cairo_t* cr, double x, double y, double w, double h, Rgb ink) {
    for (int k = 0; k < 2; ++k) {
        const double in = k * 5;
        cairo_rectangle(cr, x + in, y + in, w - 2 * in, h - 2 * in);
        cairo_set_line_width(cr, k ? 0.8 : 1.6);
        SetColour(cr, ink, 0.55);
        cairo_stroke(cr);
    }
    for (int c = 0; c < 4; ++c) {
        cairo_arc(cr, c % 2 ? x + w : x, c / 2 ? y + h : y, 3, 0, 2 * kPi);
        SetColour(cr, ink, 0.6);
        cairo_fill(cr);
    }
}

// The right-hand page of a book (512 x 512): parchment over x 0..346 and the top 471 rows,
// the title and story written above by the page writer, the realm's vignette below.
void DrawRightPage(Canvas& canvas, int realm) {
    cairo_t* cr = canvas.Context();
    const double w = 347, h = 471;
    Parchment(cr, 0, 0, w, h, kParchment[realm], 200 + realm);
    InkFrame(cr, 16, 14, w - 32, h - 28, kInk);
    // A flourish over the title (title row at y 440 - its height from the bottom).
    cairo_move_to(cr, 90, 34);
    cairo_curve_to(cr, 130, 24, 150, 44, 180, 34);
    cairo_curve_to(cr, 210, 24, 230, 44, 270, 34);
    cairo_set_line_width(cr, 1.4);
    SetColour(cr, kInk, 0.6);
    cairo_stroke(cr);
    // Under the story line: a divider, then the vignette of the realm in an oval.
    cairo_move_to(cr, 70, 138);
    cairo_line_to(cr, 290, 138);
    cairo_set_line_width(cr, 0.9);
    SetColour(cr, kInk, 0.45);
    cairo_stroke(cr);
    const double cx = 180, cy = 280, rx = 118, ry = 118;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
    const Rgb top = Mix(kLeather[realm], palette::kNight, 0.5);
    const Rgb bottom = Mix(kLeatherLight[realm], kParchment[realm], 0.3);
    cairo_pattern_add_color_stop_rgba(sky, 0, top.r, top.g, top.b, 0.55);
    cairo_pattern_add_color_stop_rgba(sky, 1, bottom.r, bottom.g, bottom.b, 0.35);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    cairo_set_line_width(cr, 2);
    SetColour(cr, kInk, 0.55);
    cairo_stroke(cr);
    // Hills and a few stars inside the oval.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx - 2, ry - 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_clip(cr);
    Dice dice(300 + realm);
    for (int layer = 0; layer < 2; ++layer) {
        cairo_move_to(cr, cx - rx, cy + ry);
        for (double x = cx - rx; x <= cx + rx; x += 8)
            cairo_line_to(cr, x, cy + 30 + layer * 30 - 18 * std::sin(x / (30.0 + 12 * layer) + realm) -
                                     dice.Range(0, 6));
        cairo_line_to(cr, cx + rx, cy + ry);
        cairo_close_path(cr);
        Fill(cr, Mix(kLeather[realm], kInk, 0.3 + 0.3 * layer), 0.55 + 0.2 * layer);
    }
    for (int i = 0; i < 14; ++i)
        Twinkle(cr, cx + dice.Range(-rx * 0.8, rx * 0.8), cy + dice.Range(-ry * 0.85, -ry * 0.1),
                dice.Range(2, 5), palette::kGoldLight, 0.8);
    cairo_reset_clip(cr);
    ElementEmblem(cr, realm, cx, cy - 20, 70, 0.7);
}

// The inside of the cover: the left-hand page (347 x 471), with a frame where the chapter
// card lies (card 236 wide, 61 from the outer edge and 42 from the bottom).
void DrawLeftPage(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    Parchment(cr, 0, 0, w, h, Hex(0xE9DDBD), 510);
    InkFrame(cr, 14, 14, w - 28, h - 28, kInk);
    RoundedRect(cr, 56, h - 42 - 338, 246, 338, 8);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, kInk, 0.35);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        Star(cr, w / 2 - 30 + 30 * i, 24, 5, 2, 5);
        SetColour(cr, kInk, 0.5);
        cairo_fill(cr);
    }
}

void DrawPageEdges(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_rectangle(cr, 0, 0, w, h);
    Fill(cr, Hex(0xF1E6C8));
    // v 0..0.75 (rows 32..128): lines of paper.
    for (int i = 0; i < 24; ++i) {
        cairo_rectangle(cr, 0, 32 + i * 4, w, 1.5);
        SetColour(cr, Hex(0x9C8A66), i % 3 == 0 ? 0.55 : 0.3);
        cairo_fill(cr);
    }
}

// The shadow under every book: a soft dark rounded rectangle the size of the flat book.
void DrawBookShadow(Canvas& canvas) {
    Canvas shape(canvas.Width(), canvas.Height());
    cairo_t* s = shape.Context();
    RoundedRect(s, (canvas.Width() - 150) / 2.0, (canvas.Height() - 202) / 2.0, 150, 202, 6);
    SetColour(s, Hex(0x000000), 0.75);
    cairo_fill(s);
    shape.Blur(9);
    cairo_t* cr = canvas.Context();
    cairo_set_source_surface(cr, shape.Surface(), 0, 0);
    cairo_paint(cr);
}

void DrawBookLight(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double c = canvas.Width() / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// ---- Strap, clasp and lock, in book coordinates ----

// The strap's band runs from the lower left to the upper right across the cover.
constexpr double kStrapX0 = -62, kStrapY0 = -108, kStrapX1 = 62, kStrapY1 = 108;
constexpr double kStrapCut = 50;  // the two halves meet at this height

void StrapBand(cairo_t* cr, const BookSpace& at, double fromY, double toY) {
    const double dx = kStrapX1 - kStrapX0, dy = kStrapY1 - kStrapY0;
    auto point = [&](double y, double& x) { x = kStrapX0 + dx * (y - kStrapY0) / dy; };
    double x0, x1;
    point(fromY, x0);
    point(toY, x1);
    const double len = std::hypot(dx, dy), nx = -dy / len * 11, ny = dx / len * 11;
    cairo_move_to(cr, at.X(x0 + nx), at.Y(fromY + ny));
    cairo_line_to(cr, at.X(x1 + nx), at.Y(toY + ny));
    cairo_line_to(cr, at.X(x1 - nx), at.Y(toY - ny));
    cairo_line_to(cr, at.X(x0 - nx), at.Y(fromY - ny));
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(at.X(-nx), at.Y(-ny), at.X(nx), at.Y(ny));
    cairo_pattern_add_color_stop_rgb(p, 0, 0.22, 0.12, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.46, 0.28, 0.14);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.11, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Stitches along both edges.
    for (int side = -1; side <= 1; side += 2) {
        const double k = 0.72 * side;
        cairo_move_to(cr, at.X(x0 + nx * k), at.Y(fromY + ny * k));
        cairo_line_to(cr, at.X(x1 + nx * k), at.Y(toY + ny * k));
        const double dash[] = {4, 3};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, palette::kGold, 0.8);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// The clasp: a gold plate on the strap's middle, split along x + y = -12 into its two halves
// (half 0 below the line, 1 above; -1 both).
void Clasp(cairo_t* cr, const BookSpace& at, int half) {
    cairo_save(cr);
    if (half >= 0) {
        // The half-plane as a big polygon.
        const double far = 400;
        cairo_move_to(cr, at.X(-12 + far), at.Y(-far));
        cairo_line_to(cr, at.X(-12 - far), at.Y(far));
        if (half == 0) cairo_line_to(cr, at.X(-12 - far), at.Y(-far));
        else cairo_line_to(cr, at.X(-12 + far), at.Y(far));
        cairo_close_path(cr);
        cairo_clip(cr);
    }
    cairo_translate(cr, at.X(-2), at.Y(-10));
    cairo_rotate(cr, -std::atan2(kStrapY1 - kStrapY0, kStrapX1 - kStrapX0));
    cairo_save(cr);
    cairo_scale(cr, 25, 16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    FillGold(cr, -16, 16);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, palette::kGoldDark, 0.9);
    cairo_stroke(cr);
    cairo_rectangle(cr, -9, -6, 18, 12);
    SetColour(cr, Hex(0x2A1808), 0.85);
    cairo_fill(cr);
    cairo_rectangle(cr, -2, -8, 4, 16);
    FillGold(cr, -8, 8, 1.2);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// The padlock hanging from (44, -21): shackle, then body with its keyhole.
void Padlock(cairo_t* cr, const BookSpace& at, bool silhouette) {
    cairo_new_path(cr);
    cairo_arc_negative(cr, at.X(44), at.Y(-37), 13, kPi, 0);
    cairo_set_line_width(cr, 6);
    if (silhouette) {
        SetColour(cr, Hex(0x000000), 0.8);
        cairo_stroke(cr);
    } else {
        cairo_set_source_rgb(cr, 0.55, 0.56, 0.6);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgb(cr, 0.85, 0.86, 0.9);
        cairo_stroke(cr);
    }
    RoundedRect(cr, at.X(20), at.Y(-44), 48, 48, 9);
    if (silhouette) {
        Fill(cr, Hex(0x000000), 0.8);
        return;
    }
    FillGold(cr, at.Y(-44), at.Y(-92));
    cairo_set_line_width(cr, 2);
    SetColour(cr, palette::kGoldDark);
    cairo_stroke(cr);
    RoundedRect(cr, at.X(25), at.Y(-49), 38, 38, 6);
    cairo_set_line_width(cr, 1);
    SetColour(cr, palette::kGoldLight, 0.7);
    cairo_stroke(cr);
    cairo_arc(cr, at.X(44), at.Y(-62), 5, 0, 2 * kPi);
    cairo_move_to(cr, at.X(41), at.Y(-63));
    cairo_line_to(cr, at.X(47), at.Y(-63));
    cairo_line_to(cr, at.X(46), at.Y(-76));
    cairo_line_to(cr, at.X(42), at.Y(-76));
    cairo_close_path(cr);
    Fill(cr, Hex(0x1A0E04));
}

void DrawStrap(Canvas& canvas) {
    const BookSpace at{-77, -121, double(canvas.Height())};
    StrapBand(canvas.Context(), at, kStrapY0, kStrapY1);
    Clasp(canvas.Context(), at, -1);
}

void DrawStrapDown(Canvas& canvas) {
    StrapBand(canvas.Context(), BookSpace{-76, -121, double(canvas.Height())}, kStrapY0, kStrapCut);
}

void DrawStrapUp(Canvas& canvas) {
    StrapBand(canvas.Context(), BookSpace{8, 50, double(canvas.Height())}, kStrapCut, kStrapY1);
}

void DrawClaspHalf(Canvas& canvas, int half) {
    const BookSpace at = half == 0 ? BookSpace{-33, -33, double(canvas.Height())}
                                   : BookSpace{-10, -27, double(canvas.Height())};
    Clasp(canvas.Context(), at, half);
}

void DrawLockStuff(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const BookSpace at{25, -33, double(canvas.Height())};
    // A short bar from the clasp and the ring the lock's shackle goes through.
    cairo_rectangle(cr, at.X(25), at.Y(-14), 10, 6);
    FillGold(cr, at.Y(-14), at.Y(-20));
    cairo_new_path(cr);
    cairo_arc(cr, at.X(44), at.Y(-19), 8, 0, 2 * kPi);
    cairo_set_line_width(cr, 4);
    SetGoldSource(cr, at.Y(-11), at.Y(-27));
    cairo_stroke(cr);
}

void DrawLock(Canvas& canvas) {
    Padlock(canvas.Context(), BookSpace{17, -95, double(canvas.Height())}, false);
}

void DrawLockShadow(Canvas& canvas) {
    Canvas shape(canvas.Width(), canvas.Height());
    // The shadow picture is drawn 5 left and 5 lower than the lock: the same place here.
    Padlock(shape.Context(), BookSpace{17, -95, double(canvas.Height())}, true);
    shape.Blur(3);
    cairo_t* cr = canvas.Context();
    cairo_set_source_surface(cr, shape.Surface(), 0, 0);
    cairo_paint_with_alpha(cr, 0.7);
}

// 4 x 4 cells of 64: 0 upper right, 1 lower right, 2 lower left, 3 upper left quarter of the
// lock's body; 4..7 splinters.
void DrawLockPieces(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double quarterX[4] = {1, 1, 0, 0}, quarterY[4] = {0, 1, 1, 0};  // in the body, y down
    for (int cell = 0; cell < 4; ++cell) {
        cairo_save(cr);
        cairo_rectangle(cr, cell * 64 + 4, 4, 56, 56);
        cairo_clip(cr);
        // The body (96 x 96 here) placed so that this cell's quarter fills it.
        const double ox = cell * 64 + 8 - quarterX[cell] * 48, oy = 8 - quarterY[cell] * 48;
        RoundedRect(cr, ox, oy, 96, 96, 16);
        FillGold(cr, oy, oy + 96);
        cairo_set_line_width(cr, 3);
        SetColour(cr, palette::kGoldDark);
        cairo_stroke(cr);
        cairo_restore(cr);
        // Broken edges: a jagged dark line on the inner sides.
        cairo_move_to(cr, cell * 64 + 8, 32);
        for (int k = 0; k < 7; ++k) cairo_line_to(cr, cell * 64 + 8 + k * 8, 32 + (k % 2 ? 3 : -3));
        cairo_set_line_width(cr, 1);
        SetColour(cr, palette::kGoldDark, 0.5);
        cairo_stroke(cr);
    }
    Dice dice(880);
    for (int cell = 4; cell < 8; ++cell) {
        const double cx = (cell % 4) * 64 + 32, cy = 64 + 32;
        cairo_move_to(cr, cx + dice.Range(-22, -10), cy + dice.Range(-6, 6));
        cairo_line_to(cr, cx + dice.Range(-4, 4), cy - dice.Range(10, 20));
        cairo_line_to(cr, cx + dice.Range(12, 22), cy + dice.Range(-4, 4));
        cairo_line_to(cr, cx + dice.Range(-4, 4), cy + dice.Range(6, 14));
        cairo_close_path(cr);
        FillGold(cr, cy - 20, cy + 20, 0.9);
        cairo_set_line_width(cr, 1);
        SetColour(cr, palette::kGoldDark);
        cairo_stroke(cr);
    }
}

// ---- The progress marker: a medallion with a pointer and a ring of four quarters ----

// The ring's four arcs, leaving the axes free (the quarters are cut along them).
void MarkerRing(cairo_t* cr) {
    for (int q = 0; q < 4; ++q) {
        const double a0 = q * kPi / 2 + 0.2, a1 = (q + 1) * kPi / 2 - 0.2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 32, 32, 24, a0, a1);
        cairo_arc_negative(cr, 32, 32, 17, a1, a0);
        cairo_close_path(cr);
    }
}

void DrawMarkerBase(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    // The pointer below, then the groove of the ring and the medallion.
    cairo_move_to(cr, 25, 52);
    cairo_line_to(cr, 32, 63);
    cairo_line_to(cr, 39, 52);
    cairo_close_path(cr);
    FillGold(cr, 52, 63);
    cairo_new_path(cr);
    cairo_arc(cr, 32, 32, 27, 0, 2 * kPi);
    FillGold(cr, 5, 59, 0.9);
    cairo_new_path(cr);
    cairo_arc(cr, 32, 32, 25, 0, 2 * kPi);
    Fill(cr, Hex(0x1A1030));
    cairo_arc(cr, 32, 32, 15, 0, 2 * kPi);
    FillGold(cr, 17, 47);
    cairo_new_path(cr);
    cairo_arc(cr, 32, 32, 8, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(29, 29, 1, 32, 32, 8);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.8, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.2, 0.65);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void DrawMarkerRing(Canvas& canvas, bool on) {
    cairo_t* cr = canvas.Context();
    if (on) {
        Glow(canvas, [&](cairo_t* g) {
            MarkerRing(g);
            SetColour(g, palette::kGlowWarm);
            cairo_fill(g);
        }, 3, 0.9);
        MarkerRing(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 16, 32, 32, 25);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.98, 0.8);
        cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.78, 0.3);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        MarkerRing(cr);
        Fill(cr, Hex(0x3A2C52));
        MarkerRing(cr);
        cairo_set_line_width(cr, 0.8);
        SetColour(cr, palette::kGoldDeep, 0.7);
        cairo_stroke(cr);
    }
}

// ---- Chapter icons: 4 x 4 atlases of 64 x 64 cells, cell c at column c % 4, row c / 4 ----

void ForEachCell(Canvas& canvas, const std::function<void(cairo_t*, int, double, double)>& draw) {
    cairo_t* cr = canvas.Context();
    for (int c = 0; c < 16; ++c) {
        cairo_save(cr);
        cairo_rectangle(cr, (c % 4) * 64, (c / 4) * 64, 64, 64);
        cairo_clip(cr);
        draw(cr, c, (c % 4) * 64 + 32.0, (c / 4) * 64 + 32.0);
        cairo_restore(cr);
    }
}

void DrawIconGrounds(Canvas& canvas) {
    ForEachCell(canvas, [](cairo_t* cr, int c, double cx, double cy) {
        const int realm = c / 4;
        cairo_rectangle(cr, cx - 32, cy - 32, 64, 64);
        Fill(cr, Hex(0x120C28));
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - 6, cy - 8, 2, cx, cy, 26);
        const Rgb inner = Mix(kLeather[realm], palette::kViolet, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 0, inner.r, inner.g, inner.b);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.03, 0.1);
        cairo_arc(cr, cx, cy, 25, 0, 2 * kPi);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_arc(cr, cx, cy, 26, 0, 2 * kPi);
        GoldStroke(cr, 2, cy - 26, cy + 26, 0.75);
    });
}

// The emblem of chapter k of a realm: the realm's sign with k + 1 gold stars under it.
void DrawIconEmblems(Canvas& canvas) {
    ForEachCell(canvas, [](cairo_t* cr, int c, double cx, double cy) {
        const int realm = c / 4, chapter = c % 4;
        ElementEmblem(cr, realm, cx, cy - 4, 28, 0.8);
        for (int k = 0; k <= chapter; ++k) {
            Star(cr, cx + (k - chapter / 2.0) * 9, cy + 17, 3.6, 1.4, 5);
            FillGold(cr, cy + 13, cy + 21, 1.1);
            cairo_new_path(cr);
        }
    });
}

// The socket's rim over the background: its inner edge shaded, a gold ring; pressed, the
// shade is deeper and the ring glows warm.
void DrawIconShade(Canvas& canvas, bool pressed) {
    ForEachCell(canvas, [pressed](cairo_t* cr, int, double cx, double cy) {
        // Shade along the square's inner edge.
        for (int side = 0; side < 4; ++side) {
            const double x0 = cx - 32, y0 = cy - 32;
            cairo_pattern_t* p;
            if (side == 0) p = cairo_pattern_create_linear(0, y0, 0, y0 + 8);
            else if (side == 1) p = cairo_pattern_create_linear(x0, 0, x0 + 8, 0);
            else if (side == 2) p = cairo_pattern_create_linear(0, y0 + 64, 0, y0 + 56);
            else p = cairo_pattern_create_linear(x0 + 64, 0, x0 + 56, 0);
            const double a = (side < 2 ? 0.7 : 0.35) * (pressed ? 1.3 : 1.0);
            cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.02, std::min(a, 1.0));
            cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.02, 0);
            cairo_rectangle(cr, x0, y0, 64, 64);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        // The socket's own shade: darker toward its upper rim.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx + 4, cy + 6, 14, cx, cy, 27);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, pressed ? 0.75 : 0.45);
        cairo_arc(cr, cx, cy, 27, 0, 2 * kPi);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        if (pressed) Light(cr, cx, cy, 30, palette::kGlowWarm, 0.35);
        cairo_arc(cr, cx, cy, 28, 0, 2 * kPi);
        GoldStroke(cr, pressed ? 2.6 : 2.0, cy - 28, cy + 28, pressed ? 1.2 : 1.0);
    });
}

// ---- Bookmarks ----

void DrawBookmarkPaper(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    // A parchment tab, rounded at its outer (left) end.
    cairo_move_to(cr, w, 4);
    cairo_line_to(cr, 24, 4);
    cairo_curve_to(cr, 4, 4, 2, 20, 2, 40);
    cairo_line_to(cr, 2, h - 40);
    cairo_curve_to(cr, 2, h - 20, 4, h - 4, 24, h - 4);
    cairo_line_to(cr, w, h - 4);
    cairo_close_path(cr);
    FillLinear(cr, 0, 0, w, 0, {{0, {0.98, 0.93, 0.8}}, {1, {0.86, 0.78, 0.6}}});
    cairo_set_line_width(cr, 2.5);
    SetGoldSource(cr, 0, h);
    cairo_stroke(cr);
}

// Where the tab enters the page: its end darkens toward the page's edge.
void DrawBookmarkShadow(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_pattern_t* p = cairo_pattern_create_linear(w - 22, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void DrawBookmarkSuit(Canvas& canvas, int realm) {
    cairo_t* cr = canvas.Context();
    const double c = canvas.Width() / 2.0;
    cairo_arc(cr, c, c, c - 2, 0, 2 * kPi);
    FillGold(cr, 2, 2 * c - 2);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c - 5, 0, 2 * kPi);
    Fill(cr, Mix(kLeather[realm], Hex(0x000000), 0.3));
    ElementEmblem(cr, realm, c, c, c * 1.05, 0.6);
}

void DrawPocket(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    // A leather corner pocket: its fold runs from the lower left to the upper right.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, w, 0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h, w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.3, 0.16, 0.08);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.3, 0.14);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_move_to(cr, 6, h - 2);
    cairo_line_to(cr, w - 2, 4);
    GoldStroke(cr, 2.5, 0, h);
    cairo_move_to(cr, 22, h - 6);
    cairo_line_to(cr, w - 6, 14);
    const double dash[] = {3, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1);
    SetColour(cr, palette::kGold, 0.8);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// ---- The screen ----

std::string ReadGameFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The icons' rectangles (lower-left corners, y up) as "BooksIcons.xml" gives them.
std::vector<std::pair<int, int>> IconCorners(const std::string& gameDir) {
    const std::string s = ReadGameFile(gameDir + "/BooksIcons.xml");
    std::vector<std::pair<int, int>> corners;
    const std::regex position("<Position\\s+x=\"(-?[0-9]+)\"\\s+y=\"(-?[0-9]+)\"");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), position); it != std::sregex_iterator(); ++it)
        corners.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    return corners;
}

// A book menu button's top-left corner (y down) as "Layers/Books.xml" places it ("position"
// gives its lower edge from the top); (-1, -1) when the file has none.
std::pair<int, int> MenuButtonCorner(const std::string& gameDir, const std::string& name) {
    const std::string s = ReadGameFile(gameDir + "/Layers/Books.xml");
    const std::regex button("<Button\\s+name=\"" + name +
                            "\">\\s*<position\\s+x=\"(-?[0-9]+)\"\\s+y=\"(-?[0-9]+)\"");
    std::smatch m;
    if (!std::regex_search(s, m, button)) return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2]) - kBooksButtonHeight};
}

// The pill of a caption button's body (4 px inside its picture), grown by the margin.
void ButtonPill(cairo_t* cr, std::pair<int, int> corner, double margin, double yShift = 0) {
    const double x = corner.first + 4 - margin, y = corner.second + 4 - margin + yShift;
    const double w = kBooksButtonWidth - 8 + 2 * margin, h = kBooksButtonHeight - 8 + 2 * margin;
    RoundedRect(cr, x, y, w, h, h / 2);
}

// A night study in the forest seen from above: a dark velvet table with a gold star chart,
// soft pools of light where the books lie, inset sockets for the sixteen icons and a window
// for the start button (left transparent: the icons and the button are drawn under the
// background).
void DrawBackground(Canvas& canvas, const std::vector<std::pair<int, int>>& icons,
                    std::pair<int, int> levelStart) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 40, w / 2, h / 2, w * 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.2, 0.13, 0.36);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.03, 0.12);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Velvet: fine noise.
    Dice dice(1201);
    for (int i = 0; i < 26000; ++i) {
        cairo_rectangle(cr, dice.Unit() * w, dice.Unit() * h, 1, 1);
        SetColour(cr, dice.Unit() < 0.5 ? palette::kLilac : Hex(0x000000), 0.06);
        cairo_fill(cr);
    }
    // The star chart: constellations of gold dots and faint lines.
    for (int k = 0; k < 9; ++k) {
        double x = dice.Range(40, w - 40), y = dice.Range(40, h - 40);
        cairo_move_to(cr, x, y);
        for (int j = 0; j < 4; ++j) {
            x = std::clamp(x + dice.Range(-70, 70), 10.0, w - 10);
            y = std::clamp(y + dice.Range(-50, 50), 10.0, h - 10);
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 0.8);
        SetColour(cr, palette::kGold, 0.18);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 160; ++i)
        Twinkle(cr, dice.Unit() * w, dice.Unit() * h, dice.Range(1, 3.2), palette::kGoldLight,
                dice.Range(0.2, 0.6));
    // Pools of light under the books, at the quadrants' centres.
    for (int b = 0; b < 4; ++b) {
        const double cx = b == 0 || b == 3 ? 200 : 600, cy = b < 2 ? 150 : 450;
        Light(cr, cx, cy, 190, Mix(kLeatherLight[b], palette::kGlowWarm, 0.5), 0.22);
    }
    // Thin gold lines between the quadrants, broken by the ring in the middle.
    for (int k = 0; k < 2; ++k) {
        cairo_move_to(cr, k ? 0 : w / 2, k ? h / 2 : 0);
        cairo_line_to(cr, k ? w : w / 2, k ? h / 2 : h);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, palette::kGold, 0.25);
        cairo_stroke(cr);
    }
    // Sockets: a gold frame round each icon square, then the square cut out.
    for (const auto& icon : icons) {
        const double x = icon.first, y = h - icon.second - 64;
        RoundedRect(cr, x - 4, y - 4, 72, 72, 7);
        SetColour(cr, Hex(0x000000), 0.35);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        RoundedRect(cr, x - 2, y - 2, 68, 68, 5);
        GoldStroke(cr, 2.5, y - 2, y + 66, 0.9);
    }
    // The start button's window follows its pill-shaped body, a little inside it so that
    // no edge of the clear shows beside the button; a socket frames it.
    const bool start = levelStart.first >= 0;
    if (start) {
        ButtonPill(cr, levelStart, 4);
        SetColour(cr, Hex(0x000000), 0.35);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        ButtonPill(cr, levelStart, 2);
        GoldStroke(cr, 2.5, levelStart.second + 2, levelStart.second + kBooksButtonHeight - 2, 0.9);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const auto& icon : icons) {
        cairo_rectangle(cr, icon.first, h - icon.second - 64, 64, 64);
        cairo_fill(cr);
    }
    if (start) {
        ButtonPill(cr, levelStart, -1.5);
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Over the icons and ring: a gold frame round the screen and dark corners.
void DrawBooksFront(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, h * 0.45, w / 2, h / 2, w * 0.62);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.01, 0, 0.04, 0.5);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
    RoundedRect(cr, 4, 4, w - 8, h - 8, 10);
    GoldStroke(cr, 3, 0, h, 0.9);
    RoundedRect(cr, 9, 9, w - 18, h - 18, 7);
    GoldStroke(cr, 1, 0, h, 0.7);
    for (int c = 0; c < 4; ++c) {
        const double x = c % 2 ? w - 9 : 9, y = c / 2 ? h - 9 : 9;
        Star(cr, x, y, 9, 3, 4);
        FillGold(cr, y - 9, y + 9);
        cairo_new_path(cr);
    }
}

// The ring in the middle of the menu, with the four realms' signs toward their books.
void DrawCentreRing(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double c = canvas.Width() / 2.0;
    Glow(canvas, [&](cairo_t* g) {
        cairo_arc(g, c, c, 104, 0, 2 * kPi);
        cairo_set_line_width(g, 6);
        SetColour(g, palette::kGlowWarm);
        cairo_stroke(g);
    }, 6, 0.5);
    for (int k = 0; k < 2; ++k) {
        cairo_arc(cr, c, c, k ? 96 : 108, 0, 2 * kPi);
        GoldStroke(cr, k ? 1.2 : 3, c - 108, c + 108);
    }
    for (int i = 0; i < 48; ++i) {
        const double a = 2 * kPi * i / 48;
        const double r0 = 98, r1 = i % 4 == 0 ? 106 : 102;
        cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
        cairo_line_to(cr, c + r1 * std::cos(a), c + r1 * std::sin(a));
        cairo_set_line_width(cr, 1);
        SetColour(cr, palette::kGold, 0.8);
        cairo_stroke(cr);
    }
    // Books 0 upper left, 1 upper right, 2 lower right, 3 lower left (y down here).
    const double dirs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int b = 0; b < 4; ++b) {
        const double x = c + dirs[b][0] * 76, y = c + dirs[b][1] * 76;
        cairo_arc(cr, x, y, 14, 0, 2 * kPi);
        Fill(cr, Hex(0x140C2C), 0.9);
        cairo_arc(cr, x, y, 14, 0, 2 * kPi);
        GoldStroke(cr, 1.5, y - 14, y + 14);
        ElementEmblem(cr, b, x, y, 16, 0.5);
    }
}

// The darkness over books not yet reached (the menu multiplies the screen by it).
// The shade over the quadrants of books not yet reached (multiplied into the screen, the
// picture's part matching the screen's part, rows from the bottom): white, and so no
// shade, where the menu's buttons sit, which stay bright whatever is reached.
void DrawDarkMask(Canvas& canvas, const std::vector<std::pair<int, int>>& buttons) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_rectangle(cr, 0, 0, w, h);
    Fill(cr, Hex(0x2A1C48));
    Dice dice(1301);
    for (int i = 0; i < 90; ++i) {
        cairo_arc(cr, dice.Unit() * w, dice.Unit() * h, dice.Range(30, 120), 0, 2 * kPi);
        SetColour(cr, dice.Unit() < 0.5 ? Hex(0x140C26) : Hex(0x3C2A62), 0.18);
        cairo_fill(cr);
    }
    // The screen's row y (from the top) is the picture's row h - 600 + y.
    for (const auto& corner : buttons) {
        if (corner.first < 0) continue;
        for (int ring = 3; ring >= 0; --ring) {
            ButtonPill(cr, corner, 3 + 2 * ring, h - 600);
            SetColour(cr, Hex(0xFFFFFF), ring == 0 ? 1.0 : 0.3);
            cairo_fill(cr);
        }
    }
}

}  // namespace

// The small key the fairy carries in place of her wand (the wand's 32 x 16 picture, its
// joint at x 28). The skeleton draws it mirrored about the joint, so the bow painted at the
// left end shows beyond her hand and the bit, painted next to the joint, goes into the lock
// first while the key turns (the picture is cut back from its right end).
void DrawSmallKey(Canvas& canvas, int realm) {
    cairo_t* cr = canvas.Context();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const Rgb gold = palette::kGold, dark = palette::kGoldDark;
    // Shaft.
    cairo_rectangle(cr, 9, 6.8, 19, 2.4);
    FillLinear(cr, 0, 6.8, 0, 9.2, {{0, palette::kGoldLight}, {1, palette::kGoldDeep}});
    SetColour(cr, dark, 0.8);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    // Bit: two teeth below the shaft's end.
    cairo_move_to(cr, 21, 9);
    cairo_line_to(cr, 21, 13);
    cairo_line_to(cr, 23.5, 13);
    cairo_line_to(cr, 23.5, 11);
    cairo_line_to(cr, 25.5, 11);
    cairo_line_to(cr, 25.5, 13.5);
    cairo_line_to(cr, 28, 13.5);
    cairo_line_to(cr, 28, 9);
    cairo_close_path(cr);
    SetColour(cr, gold);
    cairo_fill_preserve(cr);
    SetColour(cr, dark, 0.8);
    cairo_stroke(cr);
    // Bow: a ring round a stone of the realm's colour.
    cairo_new_path(cr);
    cairo_arc(cr, 6, 8, 5, 0, 2 * kPi);
    cairo_arc_negative(cr, 6, 8, 2.6, 2 * kPi, 0);
    SetColour(cr, gold);
    cairo_fill_preserve(cr);
    SetColour(cr, dark, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, 6, 8, 2.4, 0, 2 * kPi);
    SetColour(cr, kLeatherLight[realm]);
    cairo_fill(cr);
    cairo_arc(cr, 5.3, 8.8, 0.8, 0, 2 * kPi);
    SetColour(cr, Hex(0xFFFFFF), 0.7);
    cairo_fill(cr);
}

std::vector<PictureEntry> BookPictures(const std::string& gameDir) {
    const std::string dir = "textures/Books/";
    std::vector<PictureEntry> pictures = {
        {dir + "bookBG1.png", 800, 600, [gameDir](Canvas& c) {
             DrawBackground(c, IconCorners(gameDir), MenuButtonCorner(gameDir, "1_LevelStart"));
         }},
        {dir + "booksFront.png", 800, 600, DrawBooksFront},
        {dir + "BooksCenterRing.png", 256, 256, DrawCentreRing},
        {dir + "DarkMask.jpg", 1024, 1024, [gameDir](Canvas& c) {
             DrawDarkMask(c, {MenuButtonCorner(gameDir, "1_LevelStart"), MenuButtonCorner(gameDir, "1_BackToMenu")});
         }},
        {dir + "bookLight.png", 256, 256, DrawBookLight},
        {dir + "bookStrap.png", 160, 240, DrawStrap},
        {dir + "StrapDown.png", 160, 180, DrawStrapDown},
        {dir + "StrapUp.png", 64, 80, DrawStrapUp},
        {dir + "SkobaDown.png", 40, 40, [](Canvas& c) { DrawClaspHalf(c, 0); }},
        {dir + "SkobaUp.png", 40, 40, [](Canvas& c) { DrawClaspHalf(c, 1); }},
        {dir + "bookLock.png", 56, 80, DrawLock},
        {dir + "bookLockShadow.png", 56, 80, DrawLockShadow},
        {dir + "bookLockStuff.png", 32, 32, DrawLockStuff},
        {dir + "LockPieces.png", 256, 256, DrawLockPieces},
        {dir + "InBookLayerProgress.png", 64, 64, DrawMarkerBase},
        {dir + "InBookLayerProgressOn.png", 64, 64, [](Canvas& c) { DrawMarkerRing(c, true); }},
        {dir + "InBookLayerProgressOff.png", 64, 64, [](Canvas& c) { DrawMarkerRing(c, false); }},
        {dir + "IconButtonSubstr.png", 256, 256, DrawIconGrounds},
        {dir + "IconButtonIcons.png", 256, 256, DrawIconEmblems},
        {dir + "IconButtonShadow.png", 256, 256, [](Canvas& c) { DrawIconShade(c, false); }},
        {dir + "IconButtonShadowPressed.png", 256, 256, [](Canvas& c) { DrawIconShade(c, true); }},
        {dir + "LeftPage.png", 347, 471, DrawLeftPage},
        {dir + "rightBottomPocket.png", 128, 64, DrawPocket},
        {dir + "bookmarkPaper.png", 93, 134, DrawBookmarkPaper},
        {dir + "bookmarkShadow.png", 68, 125, DrawBookmarkShadow},
        {dir + "BookShadow.png", 176, 228, DrawBookShadow},
        {dir + "BookPageEdges.png", 128, 128, DrawPageEdges},
    };
    for (int realm = 0; realm < 4; ++realm) {
        const std::string name = kRealms[realm];
        pictures.push_back({dir + "bookmarkSuit" + std::to_string(realm + 1) + ".png", 44, 44,
                            [realm](Canvas& c) { DrawBookmarkSuit(c, realm); }});
        pictures.push_back({dir + "Book" + name + ".png", 150, 202,
                            [realm](Canvas& c) { DrawFlatBook(c, realm); }});
        pictures.push_back({dir + "Book" + name + "Light.png", 150, 202,
                            [realm](Canvas& c) { DrawFlatBookLight(c, realm); }});
        pictures.push_back({dir + "BookCover" + name + ".png", 512, 512,
                            [realm](Canvas& c) { DrawCoverTexture(c, realm); }});
        pictures.push_back({dir + "BookOrnament" + name + ".png", 36, 200,
                            [realm](Canvas& c) { DrawOrnament(c, realm); }});
        pictures.push_back({dir + "Keys/" + name + "KeySmall.png", 32, 16,
                            [realm](Canvas& c) { DrawSmallKey(c, realm); }});
        pictures.push_back({dir + "Pages/right" + std::to_string(realm) + ".png", 512, 512,
                            [realm](Canvas& c) { DrawRightPage(c, realm); }});
    }
    return pictures;
}

}  // namespace picgen

// The decals around the rim of the field ("#LevelScope" + style), one sheet per style: decal
// e at (46 (e mod 5) + 1, 46 (e div 5) + 1), 44 pixels square, each drawn for a field that
// lies below it (the field turns it to the other sides). The kinds follow "scope.xml":
// 0 to 3 along an edge (2 the rarer, distinctive one), 5 to 7 in an inner corner with cells
// left and below, 10 to 12 at the tip of an outer corner (a cell at the lower left only),
// 15 to 17 in a hole inside the field, 20 and 21 in a notch open only above.
#include "FieldPictures.h"
#include "Tileable.h"

#include <algorithm>
#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
enum Element { kWater = 0, kAir = 1, kGround = 2, kFire = 3 };

// One small growth standing on the point (x, y) (y down, the field below), about size tall.
void Growth(cairo_t* cr, int element, double x, double y, double size, Dice& dice, double lean) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (element) {
    case kGround: {  // a tuft of grass
        const int blades = 4 + static_cast<int>(dice.Unit() * 3);
        for (int i = 0; i < blades; ++i) {
            const double bx = x + dice.Range(-3, 3), h = size * dice.Range(0.5, 1.0);
            const double tip = lean * size * 0.4 + dice.Range(-size * 0.35, size * 0.35);
            cairo_move_to(cr, bx - 1.2, y);
            cairo_curve_to(cr, bx, y - h * 0.5, bx + tip * 0.5, y - h * 0.8, bx + tip, y - h);
            cairo_curve_to(cr, bx + tip * 0.4, y - h * 0.7, bx + 1.2, y - h * 0.4, bx + 1.2, y);
            cairo_close_path(cr);
            SetColour(cr, Mix(Hex(0x2E6A2A), Hex(0x8ACB4A), dice.Unit()), 0.95);
            cairo_fill(cr);
        }
        break;
    }
    case kWater: {  // a strand of weed
        for (int i = 0; i < 2; ++i) {
            const double bx = x + dice.Range(-2, 2), h = size * dice.Range(0.6, 1.0);
            cairo_move_to(cr, bx, y);
            cairo_curve_to(cr, bx + 4 + lean * 3, y - h * 0.3, bx - 4 + lean * 3, y - h * 0.6,
                           bx + 2 + lean * 5, y - h);
            SetColour(cr, Mix(Hex(0x1E7A6A), Hex(0x6AD8B0), dice.Unit()), 0.9);
            cairo_set_line_width(cr, dice.Range(1.6, 2.6));
            cairo_stroke(cr);
        }
        break;
    }
    case kAir: {  // a wisp of cloud
        for (int i = 0; i < 3; ++i)
            Light(cr, x + dice.Range(-size * 0.4, size * 0.4), y - dice.Range(1, size * 0.35),
                  size * dice.Range(0.3, 0.45), Hex(0xE8E4FF), 0.55);
        break;
    }
    default: {  // charred stalks with embers
        for (int i = 0; i < 3; ++i) {
            const double bx = x + dice.Range(-3, 3), h = size * dice.Range(0.4, 0.8);
            cairo_move_to(cr, bx, y);
            cairo_line_to(cr, bx + lean * 3 + dice.Range(-3, 3), y - h);
            SetColour(cr, Hex(0x2A1A1A), 0.95);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        Light(cr, x + dice.Range(-3, 3), y - dice.Range(2, size * 0.6), dice.Range(2, 4),
              Hex(0xFF8A2A), 0.9);
        break;
    }
    }
    cairo_restore(cr);
}

// A pebble, a flower, a shell, a crystal or an ember stone: the larger, distinctive pieces.
void Feature(cairo_t* cr, int element, double x, double y, double size, Dice& dice) {
    cairo_save(cr);
    switch (element) {
    case kGround: {  // a glowing toadstool
        const Rgb glow = dice.Unit() < 0.5 ? Hex(0x7FD8FF) : Hex(0xB58CFF);
        Light(cr, x, y - size * 0.6, size * 0.9, glow, 0.45);
        RoundedRect(cr, x - size * 0.09, y - size * 0.6, size * 0.18, size * 0.6, size * 0.08);
        SetColour(cr, Hex(0xDCE0F0));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y - size * 0.55);
        cairo_scale(cr, size * 0.45, size * 0.3);
        cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
        cairo_close_path(cr);
        cairo_restore(cr);
        SetColour(cr, Mix(glow, {1, 1, 1}, 0.35));
        cairo_fill(cr);
        break;
    }
    case kWater: {  // a scallop shell
        cairo_translate(cr, x, y - size * 0.1);
        for (int i = 0; i < 7; ++i) {
            const double a0 = kPi + kPi * i / 7, a1 = kPi + kPi * (i + 1) / 7;
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, size * 0.5, a0, a1);
            cairo_close_path(cr);
            SetColour(cr, Mix(Hex(0xF4D8D0), Hex(0xD89A9A), (i % 2) * 0.5));
            cairo_fill(cr);
        }
        break;
    }
    case kAir: {  // a small crystal
        cairo_move_to(cr, x, y - size);
        cairo_line_to(cr, x + size * 0.22, y - size * 0.7);
        cairo_line_to(cr, x + size * 0.18, y);
        cairo_line_to(cr, x - size * 0.18, y);
        cairo_line_to(cr, x - size * 0.22, y - size * 0.7);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - size * 0.2, 0, x + size * 0.2, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.95, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.45, 0.5, 0.9, 0.9);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Twinkle(cr, x - size * 0.05, y - size * 0.8, size * 0.18, {1, 1, 1}, 0.9);
        break;
    }
    default: {  // a stone split by glowing lava
        cairo_save(cr);
        cairo_translate(cr, x, y - size * 0.25);
        cairo_scale(cr, size * 0.45, size * 0.3);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        SetColour(cr, Hex(0x2C2024));
        cairo_fill(cr);
        cairo_move_to(cr, x - size * 0.25, y - size * 0.3);
        cairo_line_to(cr, x, y - size * 0.2);
        cairo_line_to(cr, x + size * 0.2, y - size * 0.35);
        SetColour(cr, Hex(0xFF8A2A));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Light(cr, x, y - size * 0.25, size * 0.5, Hex(0xFF6A1A), 0.4);
        break;
    }
    }
    cairo_restore(cr);
}

// Growths along the bottom edge from x0 to x1.
void AlongBottom(cairo_t* cr, int element, double x0, double x1, int count, double size, Dice& dice) {
    for (int i = 0; i < count; ++i) {
        const double x = x0 + (x1 - x0) * (i + dice.Range(0.2, 0.8)) / count;
        Growth(cr, element, x, 44 + dice.Range(-1, 2), size * dice.Range(0.7, 1.0), dice, dice.Range(-1, 1));
    }
}

// Growths along the left edge (leaning right), from y0 down to y1.
void AlongLeft(cairo_t* cr, int element, double y0, double y1, int count, double size, Dice& dice) {
    for (int i = 0; i < count; ++i) {
        const double y = y0 + (y1 - y0) * (i + dice.Range(0.2, 0.8)) / count;
        cairo_save(cr);
        cairo_translate(cr, 0, y);
        cairo_rotate(cr, kPi / 2);
        Growth(cr, element, 0, 0, size * dice.Range(0.7, 1.0), dice, dice.Range(-1, 1));
        cairo_restore(cr);
    }
}

void AlongRight(cairo_t* cr, int element, double y0, double y1, int count, double size, Dice& dice) {
    for (int i = 0; i < count; ++i) {
        const double y = y0 + (y1 - y0) * (i + dice.Range(0.2, 0.8)) / count;
        cairo_save(cr);
        cairo_translate(cr, 44, y);
        cairo_rotate(cr, -kPi / 2);
        Growth(cr, element, 0, 0, size * dice.Range(0.7, 1.0), dice, dice.Range(-1, 1));
        cairo_restore(cr);
    }
}

void Decal(Canvas& tile, int element, int kind, uint32_t seed) {
    cairo_t* cr = tile.Context();
    Dice dice(seed);
    const double size = element == kAir ? 16 : 15;
    switch (kind) {
    case 0: AlongBottom(cr, element, 0, 44, 4, size, dice); break;
    case 1: AlongBottom(cr, element, 2, 42, 3, size * 1.2, dice); break;
    case 3: AlongBottom(cr, element, 0, 44, 5, size * 0.8, dice); break;
    case 2:
        AlongBottom(cr, element, 0, 44, 3, size * 0.8, dice);
        Feature(cr, element, 22 + dice.Range(-6, 6), 43, 22, dice);
        break;
    case 5: case 6:
        AlongBottom(cr, element, 6, 44, kind == 5 ? 3 : 4, size, dice);
        AlongLeft(cr, element, 0, 38, kind == 5 ? 3 : 4, size, dice);
        Growth(cr, element, 4, 42, size * 1.2, dice, 0.8);
        break;
    case 7:
        AlongBottom(cr, element, 14, 44, 2, size, dice);
        AlongLeft(cr, element, 0, 30, 2, size, dice);
        Feature(cr, element, 12, 41, 24, dice);
        break;
    case 10: case 11:
        Growth(cr, element, 4, 43, size * (kind == 10 ? 0.9 : 1.1), dice, 0.6);
        Growth(cr, element, 9, 44, size * 0.6, dice, 0.3);
        break;
    case 12:
        Feature(cr, element, 8, 43, 15, dice);
        break;
    case 15: case 16: case 17:
        // A hole in the field, ringed on all sides.
        AlongBottom(cr, element, 0, 44, 3, size * 0.8, dice);
        AlongLeft(cr, element, 0, 44, 2, size * 0.8, dice);
        AlongRight(cr, element, 0, 44, 2, size * 0.8, dice);
        cairo_save(cr);
        cairo_translate(cr, 44, 0);
        cairo_rotate(cr, kPi);
        AlongBottom(cr, element, 0, 44, 3, size * 0.8, dice);
        cairo_restore(cr);
        if (kind == 17) Feature(cr, element, 22, 32, 20, dice);
        else if (kind == 16) Growth(cr, element, 22, 30, size, dice, 0);
        break;
    case 20: case 21:
        AlongBottom(cr, element, 4, 40, kind == 20 ? 3 : 4, size, dice);
        AlongLeft(cr, element, 4, 40, 2, size * 0.9, dice);
        AlongRight(cr, element, 4, 40, 2, size * 0.9, dice);
        break;
    default: break;
    }
}

}  // namespace

void DrawScopeDecals(Canvas& canvas, int style) {
    const int element = style / 4;
    cairo_t* cr = canvas.Context();
    for (int e = 0; e < 25; ++e) {
        Canvas tile(44, 44);
        Decal(tile, element, e, 6000 + style * 31 + e);
        cairo_set_source_surface(cr, tile.Surface(), 46 * (e % 5) + 1, 46 * (e / 5) + 1);
        cairo_paint(cr);
    }
}

}  // namespace picgen

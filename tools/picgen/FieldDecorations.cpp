// The match-3 field's decorations (the levels' "Ryushki"): rocks, roots, mushrooms, coral
// and crystals, a cave mouth with its eyes, an owl in a hollow, a glowing turtle, a banner, a
// lantern and its light, a torch, a bush and its leaves, a lava pool and its flowing lava, a
// floating lily; and the level editor's active-tab highlight.
#include "FieldPictures.h"

#include "Pictures.h"

#include <cmath>

namespace picgen {

namespace {

using namespace palette;
constexpr double kPi = 3.14159265358979;

// Builds a closed, slightly lumpy ellipse path around (cx, cy) but does not draw it; the caller
// fills or strokes it. Each vertex's radius is scaled by a random 0.85 to 1.0. The loop runs
// points + 1 times, and i % points brings the last vertex back to angle 0 with a fresh radius, so
// it uses points + 1 dice draws; for points = 11 that is 12 vertices.
void Blob(cairo_t* cr, double cx, double cy, double rx, double ry, Dice& dice, int points) {
    for (int i = 0; i <= points; ++i) {
        const double a = 2 * kPi * (i % points) / points;
        const double r = 0.85 + 0.15 * dice.Unit();
        const double x = cx + std::cos(a) * rx * r, y = cy + std::sin(a) * ry * r;
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Sets a vertical linear gradient as the source, top colour at y0 and bottom colour at y1, in the
// user space current at the call. It does not draw. Cairo keeps its own reference to the pattern
// once set, so it can be destroyed here and still fill the next path.
void Shaded(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// A fixed seed gives the same rock outline on every run. The shadow glow is painted first so it
// lies under the rock, and fill_preserve keeps the outline path for the lilac stroke.
void Rock(Canvas& c) {
    cairo_t* cr = c.Context();
    Dice dice(301);
    const double w = c.Width(), h = c.Height();
    Light(cr, w / 2, h * 0.85, w * 0.45, kNightDeep, 0.5);
    Blob(cr, w / 2, h * 0.58, w * 0.44, h * 0.38, dice, 11);
    Shaded(cr, 0, h, Hex(0x6E6A9A), Hex(0x221C48));
    cairo_fill_preserve(cr);
    SetColour(cr, kLilac, 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Moss and a glowing speck of gold.
    SetColour(cr, Hex(0x3F8F6A), 0.8);
    Ellipse(cr, w * 0.4, h * 0.3, w * 0.18, h * 0.08);
    cairo_fill(cr);
    Twinkle(cr, w * 0.66, h * 0.42, 6, kGoldLight, 0.9);
}

// Seven root strokes hang from y = 2 to four pixels above the bottom. Each starts in the middle
// 60% of the width, and its end drifts up to 45 pixels either way.
void Roots(Canvas& c) {
    cairo_t* cr = c.Context();
    Dice dice(302);
    const double w = c.Width(), h = c.Height();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 7; ++i) {
        const double x0 = w * (0.2 + 0.6 * dice.Unit());
        cairo_move_to(cr, x0, 2);
        cairo_curve_to(cr, x0 + dice.Range(-30, 30), h * 0.4, x0 + dice.Range(-40, 40), h * 0.7,
                       x0 + dice.Range(-45, 45), h - 4);
        SetColour(cr, Mix(Hex(0x4A2E1A), kViolet, 0.3 * dice.Unit()));
        cairo_set_line_width(cr, dice.Range(3, 8));
        cairo_stroke(cr);
    }
    Fireflies(cr, 4, 4, w - 4, h - 4, 4, 302);
}

// Uses the shared mushroom cluster at 0.8 scale, standing four pixels above the bottom edge.
void Mushrooms(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    GlowingMushrooms(cr, w / 2, h - 4, 0.8, 303);
}

// Draws a recursive binary branching from the bottom centre, straight up. Angles open
// counterclockwise because y1 subtracts the sine. Depth runs from 0 to 4, so there are 1 + 2 + 4 +
// 8 + 16 = 31 strokes and 16 tip glows. Each level is 0.72 as long, and width falls from 8.4 at
// the trunk to 2 at the tips. For an 80-pixel height the trunk is 24 pixels long. Dice draws
// follow the depth-first order of the calls, so reordering the two recursive branch calls changes
// the shape.
void Coral(Canvas& c) {
    cairo_t* cr = c.Context();
    Dice dice(304);
    const double w = c.Width(), h = c.Height();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    std::function<void(double, double, double, double, int)> branch = [&](double x, double y, double a, double len, int depth) {
        const double x1 = x + std::cos(a) * len, y1 = y - std::sin(a) * len;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x1, y1);
        SetColour(cr, Mix(Hex(0xFF6F91), Hex(0xFFC2A8), depth / 4.0));
        cairo_set_line_width(cr, 2 + (4 - depth) * 1.6);
        cairo_stroke(cr);
        if (depth >= 4) {
            Light(cr, x1, y1, 5, Hex(0xFFD0E0), 0.8);
            return;
        }
        branch(x1, y1, a + dice.Range(0.2, 0.6), len * 0.72, depth + 1);
        branch(x1, y1, a - dice.Range(0.2, 0.6), len * 0.72, depth + 1);
    };
    branch(w / 2, h - 2, kPi / 2, h * 0.3, 0);
}

// Five spires stand at evenly spaced centres from 25% to 75% of the width, which for a width of 64
// is 16, 24, 32, 40 and 48. The gradient is set after translate and rotate, so it runs from tip to
// base along each tilted spire. Restoring after the stroke keeps the transform from leaking into
// the next spire.
void Crystals(Canvas& c) {
    cairo_t* cr = c.Context();
    Dice dice(305);
    const double w = c.Width(), h = c.Height();
    Light(cr, w / 2, h * 0.6, w * 0.5, kMist, 0.35);
    for (int i = 0; i < 5; ++i) {
        const double cx = w * (0.25 + 0.5 * i / 4.0), len = h * dice.Range(0.45, 0.85), half = w * 0.09;
        const double tilt = dice.Range(-0.35, 0.35);
        cairo_save(cr);
        cairo_translate(cr, cx, h - 4);
        cairo_rotate(cr, tilt);
        cairo_move_to(cr, -half, 0);
        cairo_line_to(cr, -half, -len * 0.8);
        cairo_line_to(cr, 0, -len);
        cairo_line_to(cr, half, -len * 0.8);
        cairo_line_to(cr, half, 0);
        cairo_close_path(cr);
        Shaded(cr, -len, 0, Hex(0xD8F0FF), Hex(0x5A48C8));
        cairo_fill_preserve(cr);
        SetColour(cr, kMoon, 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// A cave mouth in a rocky mound; its dark opening is centred where the eyes rest (128, 125
// from the top of the 256 x 256 picture).
void CaveMouth(Canvas& c) {
    cairo_t* cr = c.Context();
    Dice dice(306);
    // Draws the mound: a 16-point blob, shaded from light at y = 30 to dark at y = 250.
    Blob(cr, 128, 140, 120, 110, dice, 16);
    Shaded(cr, 30, 250, Hex(0x5C5690), Hex(0x1A1638));
    cairo_fill(cr);
    // Draws nine translucent, lighter patches scattered over the mound for texture.
    for (int i = 0; i < 9; ++i) {
        Blob(cr, dice.Range(40, 216), dice.Range(50, 230), dice.Range(10, 22), dice.Range(8, 16), dice, 8);
        SetColour(cr, Hex(0x7470A8), 0.35);
        cairo_fill(cr);
    }
    // Fills the opening with a radial gradient from near-black at its centre to a deep violet at
    // radius 64.
    Ellipse(cr, 128, 130, 62, 56);
    cairo_pattern_t* p = cairo_pattern_create_radial(128, 130, 10, 128, 130, 64);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.0, 0.0, 0.02);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.06, 0.04, 0.14);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Paints a moss patch on the upper left of the mound.
    SetColour(cr, Hex(0x3F8F6A), 0.7);
    Ellipse(cr, 90, 62, 30, 9);
    cairo_fill(cr);
}

// Two glowing eyes, drawn centred on the picture.
void GlowingEyes(Canvas& c, Rgb colour) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // Draws two eyes at w / 2 ± 0.2 w on the middle row; for a 64-pixel width the centres are at x
    // = 19.2 and 44.8. The pupil's width factor of 0.03 against its height factor of 0.17 makes it
    // a narrow vertical slit. The glow goes down first so the eye sits on top of it.
    for (int side = -1; side <= 1; side += 2) {
        const double cx = w / 2 + side * w * 0.2, cy = h / 2;
        Light(cr, cx, cy, h * 0.45, colour, 0.7);
        Ellipse(cr, cx, cy, w * 0.09, h * 0.22);
        SetColour(cr, kGoldLight);
        cairo_fill(cr);
        Ellipse(cr, cx, cy, w * 0.03, h * 0.17);
        SetColour(cr, kNightDeep);
        cairo_fill(cr);
    }
}

// A hollow in a tree trunk, its dark hole centred on the picture.
void OwlHollow(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // The trunk spans from 12% to 88% of the width over the full height, with corners rounded by
    // 20 pixels.
    RoundedRect(cr, w * 0.12, 0, w * 0.76, h, 20);
    Shaded(cr, 0, h, Hex(0x5A3A2A), Hex(0x2A1A14));
    cairo_fill(cr);
    Ellipse(cr, w / 2, h / 2, w * 0.3, h * 0.34);
    SetColour(cr, Hex(0x0A0612));
    cairo_fill(cr);
}

// The owl's face, its eye sockets on the picture's middle row.
void OwlFace(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    Ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.42);
    Shaded(cr, 0, h, Hex(0xB08A60), Hex(0x6A4A30));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, w / 2 + side * w * 0.2, h / 2, w * 0.17, h * 0.17);
        SetColour(cr, Hex(0xE8D8B8));
        cairo_fill(cr);
    }
    // Draws the beak, a small gold triangle below the eye sockets, from 62% to 74% of the height.
    cairo_move_to(cr, w / 2 - 4, h * 0.62);
    cairo_line_to(cr, w / 2 + 4, h * 0.62);
    cairo_line_to(cr, w / 2, h * 0.74);
    cairo_close_path(cr);
    SetColour(cr, kGoldDeep);
    cairo_fill(cr);
    // Ear tufts.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, w / 2 + side * w * 0.28, h * 0.16);
        cairo_line_to(cr, w / 2 + side * w * 0.42, h * 0.02);
        cairo_line_to(cr, w / 2 + side * w * 0.44, h * 0.26);
        cairo_close_path(cr);
        SetColour(cr, Hex(0x6A4A30));
        cairo_fill(cr);
    }
}

// A turtle of light seen from above, heading right (drawn additively).
void GlowTurtle(Canvas& c) {
    // Drawn in fixed coordinates for a 64 by 64 picture. Four flippers sit at the diagonals, each
    // rotated to its own angle, and the head sits at x = 48 on the right. The head reuses the
    // flipper colour set in the loop. The shell is drawn after the flippers to cover their roots,
    // and its three rings are stroked last.
    cairo_t* cr = c.Context();
    Light(cr, 32, 32, 30, Hex(0x66FFE0), 0.5);
    for (int i = 0; i < 4; ++i) {
        const double a = kPi / 4 + i * kPi / 2;
        Ellipse(cr, 32 + std::cos(a) * 15, 32 + std::sin(a) * 13, 7, 4, a);
        SetColour(cr, Hex(0x7AF0C8), 0.9);
        cairo_fill(cr);
    }
    Ellipse(cr, 48, 32, 6, 5);
    cairo_fill(cr);
    Ellipse(cr, 31, 32, 15, 12);
    SetColour(cr, Hex(0xC8FFF0));
    cairo_fill(cr);
    SetColour(cr, Hex(0x40B8A0), 0.8);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 3; ++i) {
        Ellipse(cr, 31, 32, 5 + i * 4, 4 + i * 3);
        cairo_stroke(cr);
    }
}

// A banner on its pole; the cloth fills the picture from the left edge.
void Banner(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // The cloth is a five-sided shape with a notch cut in from the right edge to x = w - 18 at
    // mid-height. fill_preserve keeps the path for the gold rim.
    cairo_move_to(cr, 0, 4);
    cairo_line_to(cr, w - 2, 4);
    cairo_line_to(cr, w - 18, h / 2);
    cairo_line_to(cr, w - 2, h - 4);
    cairo_line_to(cr, 0, h - 4);
    cairo_close_path(cr);
    Shaded(cr, 0, h, kViolet, kIndigo);
    cairo_fill_preserve(cr);
    SetGoldSource(cr, 0, h);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Star(cr, w * 0.4, h / 2, 14, 6, 5, -kPi / 2);
    FillGold(cr, h / 2 - 14, h / 2 + 14);
}

// Uses fixed y values for a 64-pixel height: the hook from 0 to 10, the glass from 10 to 50 and
// the base from 48 to 54. Only the width is read, and h is cast to void.
void Lantern(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    cairo_rectangle(cr, w / 2 - 2, 0, 4, 10);
    FillGold(cr, 0, 10, 0.7);
    RoundedRect(cr, w / 2 - 14, 10, 28, 40, 6);
    SetColour(cr, Hex(0xFFE8A0), 0.8);
    cairo_fill_preserve(cr);
    SetGoldSource(cr, 10, 50, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, w / 2 - 16, 48, 32, 6);
    FillGold(cr, 48, 54, 0.6);
    (void)h;
}

// The lantern's light: a warm glow over the lantern's glass.
void LanternLight(Canvas& c) {
    cairo_t* cr = c.Context();
    // y = 30 is the middle of Lantern's glass (10 + 40 / 2). A wide warm glow goes first, then a
    // small bright core on top.
    Light(cr, c.Width() / 2, 30, c.Width() * 0.5, kGlowWarm, 0.95);
    Light(cr, c.Width() / 2, 30, 10, kGoldLight, 1.0);
}

void Torch(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // The handle tapers from 6 pixels wide at the bottom to 12 pixels at 30% of the height. The
    // gold band sits at 22% and the ember glow at 18%.
    cairo_move_to(cr, w / 2 - 3, h);
    cairo_line_to(cr, w / 2 + 3, h);
    cairo_line_to(cr, w / 2 + 6, h * 0.3);
    cairo_line_to(cr, w / 2 - 6, h * 0.3);
    cairo_close_path(cr);
    Shaded(cr, h * 0.3, h, Hex(0x7A4A2A), Hex(0x3A2214));
    cairo_fill(cr);
    RoundedRect(cr, w / 2 - 9, h * 0.22, 18, 10, 3);
    FillGold(cr, h * 0.22, h * 0.22 + 10, 0.8);
    Light(cr, w / 2, h * 0.18, 10, kEmber, 0.8);
}

void Bush(Canvas& c) {
    cairo_t* cr = c.Context();
    Dice dice(307);
    const double w = c.Width(), h = c.Height();
    // Fourteen random leaf clumps fill the middle 60% of the width and the band from 35% to 85% of
    // the height. Later clumps cover earlier ones.
    for (int i = 0; i < 14; ++i) {
        Ellipse(cr, dice.Range(w * 0.2, w * 0.8), dice.Range(h * 0.35, h * 0.85), dice.Range(10, 18), dice.Range(8, 14));
        SetColour(cr, Mix(Hex(0x1E4A3A), Hex(0x3A7A5A), dice.Unit()));
        cairo_fill(cr);
    }
    Fireflies(cr, 6, 6, w - 6, h - 6, 3, 307);
}

void Leaf(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    // Two mirrored curves join at the top and bottom centre to form the leaf; a thin pale vein
    // follows.
    cairo_move_to(cr, w / 2, 2);
    cairo_curve_to(cr, w - 2, h * 0.3, w - 4, h * 0.7, w / 2, h - 2);
    cairo_curve_to(cr, 4, h * 0.7, 2, h * 0.3, w / 2, 2);
    Shaded(cr, 0, h, Hex(0x6ACB8A), Hex(0x2A6A4A));
    cairo_fill(cr);
    cairo_move_to(cr, w / 2, 4);
    cairo_line_to(cr, w / 2, h - 4);
    SetColour(cr, Hex(0xBFF0C8), 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A ring of dark rock with an open middle, where the lava streams show through.
void LavaPool(Canvas& c) {
    cairo_t* cr = c.Context();
    Dice dice(308);
    const double w = c.Width(), h = c.Height();
    // With the even-odd rule, the outer blob and the inner ellipse together fill only the ring
    // between them, leaving the middle transparent. The rule is not saved or restored, so it stays
    // set on this context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Blob(cr, w / 2, h / 2, w * 0.48, h * 0.46, dice, 14);
    Ellipse(cr, w / 2, h / 2, w * 0.36, h * 0.28);
    Shaded(cr, 0, h, Hex(0x4A3A4A), Hex(0x1A1018));
    cairo_fill(cr);
    Light(cr, w / 2, h / 2, w * 0.4, kEmber, 0.25);
}

// Flowing lava, seamless from left to right.
void LavaFlow(Canvas& c) {
    cairo_t* cr = c.Context();
    const int w = c.Width(), h = c.Height();
    // Each column is a one-pixel strip with its own vertical gradient: transparent at the top and
    // bottom, opaque hot colour in the middle. Glow uses whole-number frequencies 3 and 7 over t =
    // 2π x / w, so it repeats every w pixels and the last column meets the first. Glow stays
    // between 0 and 1. At x = 0 it is 0.5 + 0.25 sin 1, about 0.71.
    for (int x = 0; x < w; ++x) {
        const double t = 2 * kPi * x / w;
        const double glow = 0.5 + 0.25 * std::sin(3 * t) + 0.25 * std::sin(7 * t + 1);
        cairo_rectangle(cr, x, 0, 1, h);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        const Rgb hot = Mix(Hex(0xFF4A10), Hex(0xFFE060), glow);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 0.1, 0.02, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, hot.r, hot.g, hot.b, 1.0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.1, 0.02, 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void Lily(Canvas& c) {
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    Ellipse(cr, w / 2, h * 0.7, w * 0.46, h * 0.26);
    SetColour(cr, Hex(0x2E7A5A));
    cairo_fill(cr);
    // Six petals fan across the upper half-turn from 0.15π to 0.85π in steps of 0.14π. Each petal
    // is rotated to its angle, and its colour moves from pink toward kMoon as i rises.
    for (int i = 0; i < 6; ++i) {
        const double a = kPi * (0.15 + 0.7 * i / 5.0);
        Ellipse(cr, w / 2 + std::cos(a) * 9, h * 0.5 - std::sin(a) * 6, 8, 4, -a);
        SetColour(cr, Mix(Hex(0xFFD8F0), kMoon, i / 5.0));
        cairo_fill(cr);
    }
    Light(cr, w / 2, h * 0.45, 6, kGoldLight, 0.9);
}

// The palette's pulsing highlight over the chosen tab.
void EditorTabHighlight(Canvas& c) {
    cairo_t* cr = c.Context();
    // Drawn as a plain translucent gold plate, inset two pixels on every side.
    RoundedRect(cr, 2, 2, c.Width() - 4, c.Height() - 4, 6);
    SetColour(cr, kGoldLight, 0.8);
    cairo_fill(cr);
}

// The editors' small buttons: a dark violet plate with a gold rim, lighter when the pointer
// is over it, pressed in when down (look 0, 1, 2).
void EditorPlate(Canvas& c, int look) {
    // Look 1 takes the lighter kLilac top and a full-strength gold rim. Look 2 swaps the gradient
    // ends so the dark kNight is at the top, which makes the plate look pressed. For example, look
    // 2 gives top = kViolet and bottom = kNight, then shades from kNight down to kViolet. Look 0
    // shades from kViolet to kIndigo.
    cairo_t* cr = c.Context();
    const double w = c.Width(), h = c.Height();
    RoundedRect(cr, 1, 1, w - 2, h - 2, 5);
    const Rgb top = look == 1 ? kLilac : kViolet;
    const Rgb bottom = look == 2 ? kNight : kIndigo;
    Shaded(cr, 0, h, look == 2 ? bottom : top, look == 2 ? top : bottom);
    cairo_fill_preserve(cr);
    SetGoldSource(cr, 0, h, look == 1 ? 1.0 : 0.75);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

// Each entry gives a path, a width, a height and the function that draws into a canvas of that
// size. Most functions scale from the canvas size. CaveMouth, GlowTurtle, Lantern and LanternLight
// use fixed coordinates, so they match only the sizes listed here. GlowingEyes and EditorPlate
// serve several entries through lambdas that fix the colour or look.
std::vector<PictureEntry> DecorationPictures() {
    const std::string r = "textures/field/ryushki/";
    return {
        {r + "Rock.png", 64, 48, Rock},
        {r + "Roots.png", 96, 64, Roots},
        {r + "Mushrooms.png", 64, 64, Mushrooms},
        {r + "Coral.png", 64, 80, Coral},
        {r + "Crystals.png", 64, 80, Crystals},
        {r + "CaveMouth.png", 256, 256, CaveMouth},
        {r + "CaveEyes.png", 64, 32, [](Canvas& c) { GlowingEyes(c, palette::kEmber); }},
        {r + "OwlHollow.png", 128, 128, OwlHollow},
        {r + "OwlFace.png", 64, 64, OwlFace},
        {r + "OwlEyes.png", 64, 32, [](Canvas& c) { GlowingEyes(c, palette::kGold); }},
        {r + "GlowTurtle.png", 64, 64, GlowTurtle},
        {r + "Banner.png", 128, 64, Banner},
        {r + "Lantern.png", 64, 64, Lantern},
        {r + "LanternLight.png", 64, 64, LanternLight},
        {r + "Torch.png", 32, 64, Torch},
        {r + "Bush.png", 96, 64, Bush},
        {r + "Leaf.png", 32, 32, Leaf},
        {r + "LavaPool.png", 128, 64, LavaPool},
        {r + "LavaFlow.png", 128, 32, LavaFlow},
        {r + "Lily.png", 64, 32, Lily},
        {"textures/editor/EditorButtonActive.png", 32, 32, EditorTabHighlight},
        {"textures/editor/EditorButton.png", 96, 24, [](Canvas& c) { EditorPlate(c, 0); }},
        {"textures/editor/EditorButtonHover.png", 96, 24, [](Canvas& c) { EditorPlate(c, 1); }},
        {"textures/editor/EditorButtonDown.png", 96, 24, [](Canvas& c) { EditorPlate(c, 2); }},
        {"textures/editor/EditorTab.png", 32, 32, [](Canvas& c) { EditorPlate(c, 0); }},
        {"textures/editor/EditorTabHover.png", 32, 32, [](Canvas& c) { EditorPlate(c, 1); }},
        {"textures/editor/EditorTabDown.png", 32, 32, [](Canvas& c) { EditorPlate(c, 2); }},
    };
}

}  // namespace picgen

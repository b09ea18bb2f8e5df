// The side screens of the title screen: the help pages' pictures and demonstration pieces,
// the credits' light and the water under the high-score table.

#include "Paint.h"
#include "Pictures.h"
#include "Tileable.h"

#include <cmath>

namespace picgen {
namespace {

// One full turn in radians, used to close the arcs.
constexpr double kTau = 6.283185307179586;

// Fills the whole canvas, inset 3 pixels. It is used as a picture on its own (HelpBack2,
// HelpBack3) and as the base of the page miniatures.
void DarkPanel(Canvas& canvas) {
    GoldRimmedPanel(canvas, 3, 3, canvas.Width() - 6, canvas.Height() - 6, 18, 3, Hex(0x2A1E66),
                    Hex(0x0C0A2C), 0.9, 0.35);
}

// A soft light of the given colour filling the canvas, with a bright core.
void SoftLight(Canvas& canvas, Rgb colour, double core) {
    cairo_t* cr = canvas.Context();
    // Only the width is read, so the canvas must be square. On 64 pixels the light's radius of 32
    // reaches the edges, and a core of 0.25 gives a 8-pixel bright centre.
    const double s = canvas.Width() / 2.0;
    Light(cr, s, s, s, colour, 1.0);
    Light(cr, s, s, s * core, palette::kMoon, 0.9);
}

// A small round gem light: lit when drawn, the screen fades it out.
void GemLight(Canvas& canvas, Rgb colour) {
    cairo_t* cr = canvas.Context();
    // The glass disc has radius 0.45 * s, and its radial highlight starts offset up and to the
    // left by 0.15 * s. On 32 pixels: s = 16, the disc's radius is 7.2 and the highlight sits at
    // (13.6, 13.6). The stops run from white through the colour to 40% of it.
    const double s = canvas.Width() / 2.0;
    Light(cr, s, s, s, colour, 0.7);
    cairo_arc(cr, s, s, s * 0.45, 0, kTau);
    FillRadial(cr, s - s * 0.15, s - s * 0.15, 1, s, s, s * 0.45,
               {{0, {1, 1, 1}}, {0.5, colour},
                {1, {colour.r * 0.4, colour.g * 0.4, colour.b * 0.4}}});
    cairo_set_line_width(cr, 1.5);
    SetGoldSource(cr, s - s * 0.45, s + s * 0.45, 0.9);
    cairo_stroke(cr);
}

// A right-pointing closed outline with a shaft 0.6 * head thick and a head 1.4 * head tall and
// head long; for head 12 that is a shaft 7.2 thick and a head 16.8 tall. x0 must be left of x1 -
// head for the shaft to have length.
void Arrow(cairo_t* cr, double x0, double y, double x1, double head) {
    cairo_move_to(cr, x0, y - head * 0.3);
    cairo_line_to(cr, x1 - head, y - head * 0.3);
    cairo_line_to(cr, x1 - head, y - head * 0.7);
    cairo_line_to(cr, x1, y);
    cairo_line_to(cr, x1 - head, y + head * 0.7);
    cairo_line_to(cr, x1 - head, y + head * 0.3);
    cairo_line_to(cr, x0, y + head * 0.3);
    cairo_close_path(cr);
}

void DrawHelpArrow(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double h = canvas.Height();
    // The glow pass fills the same arrow in warm light, then the sharp gold arrow is drawn over
    // it.
    Glow(canvas, [&](cairo_t* g) { Arrow(g, 22, h / 2, 44, 12); SetColour(g, palette::kGlowWarm); cairo_fill(g); }, 4, 0.8);
    Arrow(cr, 22, h / 2, 44, 12);
    FillGold(cr, h / 2 - 8, h / 2 + 8, 1.1);
    cairo_new_path(cr);
}

void DrawHelpDirect(Canvas& canvas) {
    // A gold arrow pointing left, at the bonus pictures.
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_save(cr);
    // Mirroring about the vertical centre line turns Arrow's right-pointing shape to the left.
    // Vertical positions do not change, so the gold ramp's y bounds need no mirroring. The lambda
    // sets the same mirror on the context it is given.
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
    Glow(canvas, [&](cairo_t* g) {
        cairo_save(g); cairo_translate(g, w, 0); cairo_scale(g, -1, 1);
        Arrow(g, 6, h / 2, w - 6, 26); SetColour(g, palette::kGlowWarm); cairo_fill(g); cairo_restore(g);
    }, 5, 0.7);
    Arrow(cr, 6, h / 2, w - 6, 26);
    FillGold(cr, h / 2 - 20, h / 2 + 20, 1.1);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void DrawHelpBook(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    // Pages' edge, then the cover.
    RoundedRect(cr, 14, 10, w - 20, h - 18, 8);
    SetColour(cr, Hex(0xF1E4C0));
    cairo_fill(cr);
    RoundedRect(cr, 6, 4, w - 22, h - 14, 10);
    FillLinear(cr, 0, 0, w, h, {{0, {0.42, 0.18, 0.52}}, {1, {0.16, 0.06, 0.30}}});
    cairo_set_line_width(cr, 4);
    SetGoldSource(cr, 0, h);
    cairo_stroke(cr);
    RoundedRect(cr, 20, 16, w - 50, h - 38, 6);
    cairo_set_line_width(cr, 2);
    SetGoldSource(cr, 0, h, 0.8);
    cairo_stroke(cr);
    Star(cr, w / 2 - 8, h / 2 - 4, 26, 10, 8);
    FillGold(cr, h / 2 - 30, h / 2 + 22, 1.1);
    cairo_new_path(cr);
}

void DrawHelpShadow(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    // The blur after the fill softens the edges. The 196 x 166 canvas gives the blurred rectangle
    // (16..188 x 6..156) room on every side.
    RoundedRect(cr, 16, 6, w - 24, h - 16, 14);
    SetColour(cr, Hex(0x000000), 0.55);
    cairo_fill(cr);
    canvas.Blur(6);
}

void DrawBigKey(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    // The glow covers the bow and shaft only, as one shape, before the parts are drawn sharply.
    Glow(canvas, [&](cairo_t* g) {
        cairo_arc(g, w / 2, 46, 34, 0, kTau);
        cairo_rectangle(g, w / 2 - 7, 70, 14, h - 90);
        SetColour(g, palette::kGlowWarm);
        cairo_fill(g);
    }, 8, 0.6);
    // Under even-odd the inner circle of radius 18 cuts a hole in the radius-34 bow; the gem drawn
    // last fills that hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, w / 2, 46, 34, 0, kTau);
    cairo_arc(cr, w / 2, 46, 18, 0, kTau);
    FillGold(cr, 10, 80, 1.05);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Shaft from y 76 to h - 20 (76..170 on the 190-tall picture), with two teeth to its right,
    // the lower one shorter.
    cairo_rectangle(cr, w / 2 - 7, 76, 14, h - 96);
    cairo_rectangle(cr, w / 2 + 7, h - 52, 22, 10);
    cairo_rectangle(cr, w / 2 + 7, h - 34, 16, 10);
    FillGold(cr, 76, h - 20, 0.95);
    cairo_new_path(cr);
    Gem(cr, 3, w / 2, 46, 18);
}

// Five small things to find: a key, a ring, a feather, a candle and a leaf.
void DrawFindable(Canvas& canvas, int kind) {
    cairo_t* cr = canvas.Context();
    const double s = canvas.Width(), c = s / 2;
    Light(cr, c, c, c, palette::kGlowWarm, 0.25);
    // Kinds 0 to 3 are the key, ring, feather and candle; every other value falls to the default
    // and draws the leaf.
    switch (kind) {
        case 0:
            // The ring with its hole (even-odd), the shaft and one tooth are filled as one gold
            // shape.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_arc(cr, c - 10, c, 9, 0, kTau);
            cairo_arc(cr, c - 10, c, 4, 0, kTau);
            cairo_rectangle(cr, c - 2, c - 2.5, 20, 5);
            cairo_rectangle(cr, c + 12, c + 2, 4, 6);
            FillGold(cr, c - 10, c + 10);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            break;
        case 1:
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_arc(cr, c, c + 4, 13, 0, kTau);
            cairo_arc(cr, c, c + 4, 9, 0, kTau);
            FillGold(cr, c - 10, c + 17);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_new_path(cr);
            Gem(cr, 0, c, c - 10, 12);
            break;
        case 2:
            cairo_move_to(cr, c - 14, c + 16);
            cairo_curve_to(cr, c - 10, c - 4, c + 4, c - 16, c + 16, c - 18);
            cairo_curve_to(cr, c + 10, c - 4, c, c + 10, c - 14, c + 16);
            SetColour(cr, Hex(0x9FD8FF));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.5);
            SetColour(cr, Hex(0x2C5A9A));
            cairo_stroke(cr);
            break;
        case 3:
            cairo_rectangle(cr, c - 5, c - 4, 10, 20);
            SetColour(cr, Hex(0xF4E8D0));
            cairo_fill(cr);
            Ellipse(cr, c, c - 10, 4, 7);
            SetColour(cr, palette::kEmber);
            cairo_fill(cr);
            Light(cr, c, c - 10, 12, palette::kGlowWarm, 0.6);
            break;
        default:
            Ellipse(cr, c, c, 8, 16, 0.7);
            SetColour(cr, Hex(0x5FBF4A));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.5);
            SetColour(cr, Hex(0x1F5A1A));
            cairo_stroke(cr);
            break;
    }
    // Clears what any branch may leave behind, so no path carries into later drawing.
    cairo_new_path(cr);
}

void DrawCursorPicture(Canvas& canvas) {
    // A magnifier whose handle points to the lower right; the glass's centre is the point.
    cairo_t* cr = canvas.Context();
    // The handle is drawn first so the glass covers its inner end; the glass is centred at (16,
    // 16) with radius 12.
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 24, 24);
    cairo_line_to(cr, 42, 42);
    SetGoldSource(cr, 20, 44, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, 16, 16, 12, 0, kTau);
    SetColour(cr, palette::kMist, 0.35);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3.5);
    SetGoldSource(cr, 4, 28, 1.1);
    cairo_stroke(cr);
    Twinkle(cr, 12, 12, 5, palette::kMoon, 0.8);
}

void DrawCheck(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double s = canvas.Width();
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Every point is a fraction of the width, so the tick scales with the picture, which is
    // assumed square.
    cairo_move_to(cr, s * 0.22, s * 0.52);
    cairo_line_to(cr, s * 0.42, s * 0.74);
    cairo_line_to(cr, s * 0.80, s * 0.26);
    SetColour(cr, Hex(0xFFFFFF));
    cairo_stroke(cr);
}

void DrawAura(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_save(cr);
    // Scaling y by h / w turns a circle of radius w / 2 into an ellipse that fills the canvas: on
    // 192 x 160 the centre (96, 96) maps to (96, 80) and the vertical radius becomes 80.
    cairo_scale(cr, 1.0, h / w);
    Light(cr, w / 2, w / 2, w / 2, palette::kGlowWarm, 0.7);
    cairo_restore(cr);
}

// A little picture of one scene of the book menu's pages.
void DrawPagePicture(Canvas& canvas, uint32_t seed) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    // The forest is painted on a separate canvas of the same size and then used as the source for
    // a rounded rectangle, which clips its corners. The rectangle is kept for the gold rim stroked
    // next.
    Canvas scene{int(w), int(h)};
    NightForest(scene, seed, 1.0);
    RoundedRect(cr, 2, 2, w - 4, h - 4, 6);
    cairo_set_source_surface(cr, scene.Surface(), 0, 0);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetGoldSource(cr, 0, h);
    cairo_stroke(cr);
}

// The book menu in small: an open book on a night table.
void DrawPageBooks(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    DarkPanel(canvas);
    for (int side = 0; side < 2; ++side) {
        // Each page is w / 2 - 20 wide with a 4-pixel gap at the spine; on 340 wide the pages span
        // 18..168 and 172..322.
        const double x = side == 0 ? 18 : w / 2 + 2;
        RoundedRect(cr, x, 20, w / 2 - 20, h - 40, 8);
        SetColour(cr, Hex(0xEFE0BA));
        cairo_fill(cr);
    }
    cairo_move_to(cr, w / 2, 18);
    cairo_line_to(cr, w / 2, h - 18);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Hex(0x8A6A3A));
    cairo_stroke(cr);
    SetFont(cr, Face::Italic, 18);
    SetColour(cr, Hex(0x5A3A1A));
    TextPath(cr, "Chapter", w * 0.25 + 8, 46);
    cairo_fill(cr);
}

// A hidden-object scene in small: shelves in a moonlit room.
void DrawPageISpy(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    Canvas room{int(w), int(h)};
    NightForest(room, 17, 0.8);
    cairo_set_source_surface(cr, room.Surface(), 0, 0);
    RoundedRect(cr, 2, 2, w - 4, h - 4, 10);
    cairo_fill(cr);
    for (int shelf = 0; shelf < 3; ++shelf) {
        cairo_rectangle(cr, 20, 50 + shelf * 60, w - 40, 8);
        SetColour(cr, Hex(0x5A3A1A));
        cairo_fill(cr);
    }
    // The fixed seed keeps the scene the same on every run. i % 3 sets the rows at y 40, 100 and
    // 160, each 10 pixels above the top of its shelf (50, 110, 170), and i % 6 cycles the six gem
    // kinds.
    Dice dice(5);
    for (int i = 0; i < 14; ++i) Gem(cr, i % 6, dice.Range(30, w - 30), 40 + (i % 3) * 60, dice.Range(8, 14));
    RoundedRect(cr, 2, 2, w - 4, h - 4, 10);
    cairo_set_line_width(cr, 3);
    SetGoldSource(cr, 0, h);
    cairo_stroke(cr);
}

// A match-3 field in small: gems on a grid.
void DrawPageMatch(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    DarkPanel(canvas);
    const int cols = 7, rows = 4;
    // The cell is whichever size fits both directions. On 340 x 200: min(300 / 7 ≈ 42.9, 160 / 4 =
    // 40) = 40, centred at x0 = 30 and y0 = 20.
    const double cell = std::min((w - 40) / cols, (h - 40) / rows);
    const double x0 = (w - cell * cols) / 2, y0 = (h - cell * rows) / 2;
    Dice dice(9);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            RoundedRect(cr, x0 + c * cell + 2, y0 + r * cell + 2, cell - 4, cell - 4, 5);
            SetColour(cr, Hex(0x1E1850), 0.8);
            cairo_fill(cr);
            // int() truncates 0..5.99 to the whole kinds 0 to 5.
            Gem(cr, int(dice.Range(0, 5.99)), x0 + (c + 0.5) * cell, y0 + (r + 0.5) * cell, cell * 0.36);
        }
}

// The two pictures of the differences level: the same glade, the right one with a star
// missing from the sky (where the cursors point).
void DrawPageDifference(Canvas& canvas, bool second) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    Canvas glade{int(w), int(h)};
    // Both pictures use seed 33, so they are identical apart from the twinkle drawn only on the
    // first.
    NightForest(glade, 33, 1.0);
    cairo_set_source_surface(cr, glade.Surface(), 0, 0);
    RoundedRect(cr, 2, 2, w - 4, h - 4, 8);
    cairo_fill(cr);
    // The difference sits where the help's cursors point.
    if (!second) Twinkle(cr, 119, 77, 12, palette::kGoldLight, 1.0);
    GlowingMushrooms(cr, 40, h - 12, 0.6, 3);
    RoundedRect(cr, 2, 2, w - 4, h - 4, 8);
    cairo_set_line_width(cr, 3);
    SetGoldSource(cr, 0, h);
    cairo_stroke(cr);
}

// Moonlit ripples that tile: bright crests on dark water.
void DrawWater(Canvas& canvas) {
    const PeriodicNoise noise(71);
    const double w = canvas.Width(), h = canvas.Height();
    // u and v run from 0 to 1 across the picture. Adding u inside the sine adds exactly one full
    // turn from the left edge to the right, so that term matches at the seam. 1 - |sin| peaks
    // where the sine crosses zero, and the sixth power narrows those peaks into thin crests. With
    // n = 0 on a crest, b = 0.77, giving (0.42, 0.54, 0.94); the blue is capped at 1.
    PaintPixels(canvas, [&](double x, double y) {
        const double u = x / w, v = y / h;
        const double n = noise.Fractal(u, v, 4, 4, 0.55);
        const double crest = std::pow(std::max(0.0, 1.0 - std::fabs(std::sin((n * 3.0 + u) * kTau))), 6.0);
        const double b = 0.10 + 0.12 * (n + 1.0) + 0.55 * crest;
        return Rgba{b * 0.55, b * 0.70, std::min(1.0, b * 1.15 + 0.05), 1.0};
    });
}

// The high-score table's frame: a gold rim and a title over a faint veil, so that the water
// behind it shows through; the whole picture takes the click that ends the rows' entrance.
void DrawScoresFrame(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double w = canvas.Width(), h = canvas.Height();
    // The frame starts at y 62, leaving the band above it for the title centred at y 30. The inner
    // line runs 10 pixels inside the rim.
    RoundedRect(cr, 6, 62, w - 12, h - 68, 22);
    SetColour(cr, palette::kNightDeep, 0.45);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetGoldSource(cr, 40, h);
    cairo_stroke(cr);
    RoundedRect(cr, 16, 72, w - 32, h - 88, 16);
    cairo_set_line_width(cr, 1.5);
    SetGoldSource(cr, 40, h, 0.7);
    cairo_stroke(cr);
    GoldText(canvas, "Hall of Fame", Face::Display, 40, w / 2, 30, 0.9);
}

// The dusk behind a credits label: a dark night-blue plate with wide soft edges, so that the
// light letters read over the study's bright rays and its crystal ball, and no edge shows.
void DrawCreditsVeil(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    // The 44-pixel margin lets the 30-pixel blur fade to nothing before the canvas edge, and a
    // radius of half the plate's height makes it a pill. On 512 x 256 the plate is 424 x 168 with
    // radius 84.
    const double w = canvas.Width(), h = canvas.Height(), margin = 44;
    RoundedRect(cr, margin, margin, w - 2 * margin, h - 2 * margin, (h - 2 * margin) / 2);
    SetColour(cr, palette::kNightDeep, 0.86);
    cairo_fill(cr);
    canvas.Blur(30);
}

}  // namespace

// Each width and height becomes the canvas handed to its draw function. Pictures whose code reads
// only the width (SoftLight, GemLight, DrawFindable, DrawCheck, DrawCursorPicture) get square
// sizes. Only the water is written as a .jpg, a tile 256 pixels square.
std::vector<PictureEntry> SidePictures() {
    const std::string h = "textures/help/";
    return {
        {h + "HelpBack2.png", 384, 236, DarkPanel},
        {h + "HelpBack3.png", 232, 226, DarkPanel},
        {h + "HelpPiece.png", 64, 64, [](Canvas& c) { CutGem(c.Context(), GemShape::Lozenge, HueOf(2), 32, 32, 26); }},
        {h + "HelpArrow.png", 64, 32, DrawHelpArrow},
        {h + "HelpDirect.png", 96, 64, DrawHelpDirect},
        {h + "HelpLight.png", 32, 32, [](Canvas& c) { GemLight(c, Hex(0x7CFF9A)); }},
        {h + "HelpLight2.png", 32, 32, [](Canvas& c) { GemLight(c, Hex(0xFFD36A)); }},
        {h + "HelpBook.png", 180, 150, DrawHelpBook},
        {h + "HelpShadow.png", 196, 166, DrawHelpShadow},
        {h + "HelpKey.png", 96, 190, DrawBigKey},
        {h + "HelpAura.png", 192, 160, DrawAura},
        {h + "HelpPicture1.png", 150, 90, [](Canvas& c) { DrawPagePicture(c, 3); }},
        {h + "HelpPicture2.png", 150, 90, [](Canvas& c) { DrawPagePicture(c, 8); }},
        {h + "HelpPicture3.png", 150, 90, [](Canvas& c) { DrawPagePicture(c, 21); }},
        {h + "HelpKey1.png", 48, 48, [](Canvas& c) { DrawFindable(c, 0); }},
        {h + "HelpKey2.png", 48, 48, [](Canvas& c) { DrawFindable(c, 1); }},
        {h + "HelpKey3.png", 48, 48, [](Canvas& c) { DrawFindable(c, 2); }},
        {h + "HelpKey4.png", 48, 48, [](Canvas& c) { DrawFindable(c, 3); }},
        {h + "HelpKey5.png", 48, 48, [](Canvas& c) { DrawFindable(c, 4); }},
        {h + "HelpCursor.png", 48, 48, DrawCursorPicture},
        {h + "HelpGreenLight.png", 32, 32, [](Canvas& c) { GemLight(c, Hex(0x5CFF7A)); }},
        {h + "HelpCheck.png", 32, 32, DrawCheck},
        {h + "HelpPageBooks.png", 340, 260, DrawPageBooks},
        {h + "HelpPageISpy.png", 330, 230, DrawPageISpy},
        {h + "HelpPageMatch.png", 340, 200, DrawPageMatch},
        {h + "HelpPageDiff1.png", 175, 170, [](Canvas& c) { DrawPageDifference(c, false); }},
        {h + "HelpPageDiff2.png", 175, 170, [](Canvas& c) { DrawPageDifference(c, true); }},
        {"textures/hiscores/HighscoresFrame.png", 680, 400, DrawScoresFrame},
        {"textures/credits/CreditsLight.png", 64, 64, [](Canvas& c) { SoftLight(c, palette::kGlowWarm, 0.25); }},
        {"textures/credits/CreditsVeil.png", 512, 256, DrawCreditsVeil},
        {"textures/Map/water.jpg", 256, 256, DrawWater},
    };
}

}  // namespace picgen

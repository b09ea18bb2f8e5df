// A look at the field pictures put together the way the field's drawing puts them: a small
// level in each element (backdrop, ground, rim tiles by corner mask, earth, rim decals, cut
// rims of the earth, chips, a receiver), for review beside the contact sheet.
#include "FieldLayout.h"
#include "FieldPictures.h"
#include "Tileable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace picgen {

namespace {

// A level: '.' no cell, '0' to '3' the earth depth; the first line is the top row.
const char* const kLevel[] = {
    "..............",
    "....0000......",
    "..00000000.00.",
    "..001100000000",
    "..0012210.0000",
    "..0012110.00..",
    "...00000000...",
    ".....0000.....",
    "..............",
};
constexpr int kRows = sizeof kLevel / sizeof kLevel[0];
constexpr int kColumns = 14;

int Wall(int column, int row) {
    // Rows count upward, as in the field.
    if (column < 0 || row < 0 || column >= kColumns || row >= kRows) return -1;
    const char c = kLevel[kRows - 1 - row][column];
    return c == '.' ? -1 : c - '0';
}

// A copy of a picture with its colour multiplied by tint (what the device's vertex colour
// does) and its alpha by alpha.
std::unique_ptr<Canvas> Tinted(const Canvas& source, Rgb tint, double alpha) {
    auto out = std::make_unique<Canvas>(source.Width(), source.Height());
    PaintPixels(*out, [&](double x, double y) {
        const Rgba c = PixelAt(source, static_cast<int>(x), static_cast<int>(y));
        return Rgba{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * alpha};
    });
    return out;
}

// Draws the window (x, y, w, h) of a picture (pixels from its top left) at (dx, dy) of the
// preview (y down), wrapping around the picture's edges.
void Blit(cairo_t* cr, const Canvas& picture, double sx, double sy, double w, double h, double dx, double dy) {
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, w, h);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(picture.Surface());
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, sx - dx, sy - dy);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

Rgb Colour(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// The colours of one style of each element, as "FieldStyles.xml" gives them.
struct StyleColours {
    Rgb ground, wall1, wall2, wall3, strata, edge;
};

void DrawFieldPreview(Canvas& canvas, int style, const StyleColours& colours) {
    const int element = style / 4;
    const double height = kRows * 44.0;
    cairo_t* cr = canvas.Context();
    auto X = [](double fx) { return fx; };
    auto Y = [&](double fy) { return height - fy; };  // field y up, preview y down

    Canvas fon(256, 256), floor(256, 256), edge(512, 256), strata(256, 256), scope(256, 256), chips(256, 256);
    DrawBackdrop(fon, style);
    DrawFloor(floor, element);
    DrawEdgeAtlas(edge, element);
    DrawStrataAtlas(strata);
    DrawScopeDecals(scope, style);
    DrawChipAtlas(chips);
    Canvas walls[3] = {Canvas(256, 256), Canvas(256, 256), Canvas(256, 256)};
    for (int k = 0; k < 3; ++k) DrawWall(walls[k], element, k + 1);

    Blit(cr, fon, 0, 0, canvas.Width(), canvas.Height(), 0, 0);
    const auto groundTinted = Tinted(floor, colours.ground, 1);
    const Rgb wallColours[3] = {colours.wall1, colours.wall2, colours.wall3};
    std::unique_ptr<Canvas> wallsTinted[3];
    for (int k = 0; k < 3; ++k) wallsTinted[k] = Tinted(walls[k], wallColours[k], 1);
    const auto edgeTinted = Tinted(edge, colours.edge, 180 / 255.0);
    const auto strataTinted = Tinted(strata, colours.strata, 1);

    // Ground under every cell without earth (v flipped: row r reads from the top).
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (Wall(c, r) == 0)
                Blit(cr, *groundTinted, (44 * c) % 256, (256 - (44 * r) % 256 - 44 + 256) % 256, 44, 44, X(44 * c), Y(44 * r + 44));
    // The rim of the open ground, one or two tiles at each corner.
    for (int s = 0; s <= kColumns; ++s)
        for (int q = 0; q <= kRows; ++q) {
            auto notGround = [&](int c, int r) { return Wall(c, r) != 0; };
            const int mask = notGround(s - 1, q - 1) + 2 * notGround(s, q - 1) + 4 * notGround(s - 1, q) + 8 * notGround(s, q);
            for (int tile : {field::kEdgeTilesByMask[mask].first, field::kEdgeTilesByMask[mask].second})
                if (tile >= 0)
                    Blit(cr, *edgeTinted, 44 * (tile % 11), 44 * (tile / 11), 44, 44, X(44 * s - 22), Y(44 * q + 22));
        }
    // Earth of each depth (v not flipped).
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            const int w = Wall(c, r);
            if (w > 0) Blit(cr, *wallsTinted[w - 1], (44 * c) % 256, (44 * r) % 256, 44, 44, X(44 * c), Y(44 * r + 44));
        }
    // Rim decals where an empty position has a cell below it (turned for the other sides).
    for (int c = -1; c <= kColumns; ++c)
        for (int r = -1; r <= kRows; ++r) {
            if (Wall(c, r) >= 0) continue;
            const int sides[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // below, right, above, left
            for (int q = 0; q < 4; ++q) {
                const int dc = sides[q][0], dr = sides[q][1];
                const bool cell = Wall(c + dc, r + dr) >= 0;
                const bool others = Wall(c + sides[(q + 1) % 4][0], r + sides[(q + 1) % 4][1]) >= 0 ||
                                    Wall(c + sides[(q + 2) % 4][0], r + sides[(q + 2) % 4][1]) >= 0 ||
                                    Wall(c + sides[(q + 3) % 4][0], r + sides[(q + 3) % 4][1]) >= 0;
                if (!cell || others) continue;
                const int kind = (c * 7 + r * 3) % 4 == 0 ? 2 : (c + r) % 2 ? 1 : 0;
                cairo_save(cr);
                cairo_translate(cr, X(44 * c + 22), Y(44 * r + 22));
                cairo_rotate(cr, -q * 3.14159265358979 / 2);
                Blit(cr, scope, 46 * (kind % 5) + 1, 46 * (kind / 5) + 1, 44, 44, -22, -22);
                cairo_restore(cr);
            }
        }
    // The cut rims of the earth at every corner, for each depth.
    for (int s = 0; s <= kColumns; ++s)
        for (int q = 0; q <= kRows; ++q) {
            auto level = [&](int c, int r) { return std::max(0, Wall(c, r)); };
            for (int t = 1; t <= 3; ++t) {
                const int m = (level(s - 1, q - 1) >= t) + 2 * (level(s, q - 1) >= t) + 4 * (level(s - 1, q) >= t) +
                              8 * (level(s, q) >= t);
                const int parts[2][2] = {{m == 6 ? 4 : m == 9 ? 1 : m, -1}, {m == 6 ? 2 : m == 9 ? 8 : -1, -1}};
                for (const auto& part : parts) {
                    const int mask = part[0];
                    if (mask <= 0 || mask >= 15) continue;
                    const field::StrataPiece& p = field::kStrataPieces[mask];
                    if (p.width == 0) continue;
                    const double fx = 44 * s - 44 + p.x, fy = 44 * q - 44 + p.y;
                    Blit(cr, *strataTinted, std::lround(p.u0 * 256), std::lround((1 - p.v1) * 256), p.width, p.height,
                         X(fx), Y(fy + p.height));
                }
            }
        }
    // Chips on every cell, and a receiver.
    int k = 0;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (Wall(c, r) >= 0) {
                const int kinds[4] = {0, 6, 12, 18};
                const int kind = kinds[(c * 3 + r * 5 + k++) % 4];
                Blit(cr, chips, 44 * (kind % 5), 44 * (kind / 5), 44, 44, X(44 * c), Y(44 * r + 44));
            }
}

}  // namespace

void DrawFieldPreviews(Canvas& canvas) {
    const struct {
        int style;
        StyleColours colours;
    } styles[4] = {
        {0, {Colour(150, 200, 205), Colour(118, 168, 184), Colour(88, 136, 164), Colour(64, 104, 142),
             Colour(196, 232, 236), Colour(176, 222, 230)}},
        {4, {Colour(196, 190, 228), Colour(168, 160, 212), Colour(138, 128, 194), Colour(110, 98, 172),
             Colour(236, 230, 255), Colour(214, 208, 248)}},
        {8, {Colour(176, 190, 128), Colour(164, 128, 88), Colour(132, 98, 66), Colour(102, 72, 50),
             Colour(236, 214, 170), Colour(206, 214, 150)}},
        {12, {Colour(206, 150, 120), Colour(160, 92, 70), Colour(128, 68, 54), Colour(96, 48, 42),
              Colour(255, 196, 140), Colour(240, 170, 120)}},
    };
    cairo_t* cr = canvas.Context();
    for (int i = 0; i < 4; ++i) {
        Canvas one(kColumns * 44, kRows * 44);
        DrawFieldPreview(one, styles[i].style, styles[i].colours);
        cairo_set_source_surface(cr, one.Surface(), (i % 2) * kColumns * 44, (i / 2) * kRows * 44);
        cairo_paint(cr);
    }
}

}  // namespace picgen

/*
 * Paints the hidden-object level's panel pictures with Cairo and writes each one as a PNG under
 * the game folder. WritePanelPictures is the entry point. It builds the 800 x 600 frame through
 * MakeFrame, whose painters run in a fixed order so each later layer lies over the earlier ones,
 * and it draws each small sprite on its own canvas through Draw. A loop over the four RealmLook
 * entries writes each realm's two corner ornaments, its key and its key aura. The key and its aura
 * share KeyPath and the same 300 x 420 size, so the two pictures line up. Random placements come
 * from RandomRange with fixed indices and seeds, so every run paints the same pictures.
 */
#include "PanelArt.h"

#include "Paint.h"
#include "SceneArt.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace ispygen {

namespace {

using picgen::Canvas;
using picgen::FillLinear;
using picgen::FillRadial;
using picgen::Hex;
using picgen::Mix;
using picgen::SetColour;
namespace pal = picgen::palette;

// The level's screen, y down as Cairo draws: the scene's window and the panel below it.
constexpr double kW = 800, kH = 600;
// The scene's window is 752 x 428 pixels. FrameBody cuts it out of the wood, Mouldings rings it in
// gold, and Ornaments places its top twinkles in the 24-pixel strip above it.
constexpr double kSceneLeft = 24, kSceneRight = 776, kSceneTop = 24, kSceneBottom = 452;
// The slots' centres (y up in the game) and the lights' corners.
const double kSlotX[4] = {200, 333, 469, 604};
// Slot centres are in Cairo's y-down space, so 65 pixels from the bottom in game terms becomes y =
// 535. Wells centres a 108 x 104 well on each slot.
constexpr double kSlotY = 600 - 65;
// These are the top-left corners of the 26 x 26 lamp pictures. Wells adds 13 to each axis to reach
// a lamp's centre, so light 0 sits at (248, 576).
const double kLightX[4] = {235, 371, 508, 645};
constexpr double kLightY = 600 - 11 - 26;

// Creates any missing parent folders before writing. A failed PNG write is reported on stderr and
// returns false, and the caller goes on with the next picture.
bool Save(const Canvas& canvas, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (canvas.SavePng(path)) return true;
    std::fprintf(stderr, "ispygen: cannot write %s\n", path.c_str());
    return false;
}

// word names the realm's panel picture files and level folder, as in ISpyEarthBottomLeft.png and
// EarthLevel. lower prefixes the key files, as in earth_key.png. dark, main and light tint the
// realm's gems, leaves and key window.
struct RealmLook {
    const char* word;
    const char* lower;
    Rgb dark, main, light;
};

const RealmLook kRealms[4] = {
    {"Earth", "earth", Hex(0x1F5A2A), Hex(0x46B35C), Hex(0xB8F5A8)},
    {"Fire", "fire", Hex(0x7A1A0C), Hex(0xF05A24), Hex(0xFFD27A)},
    {"Air", "air", Hex(0x2C4A7A), Hex(0x8CC4F5), Hex(0xF0FAFF)},
    {"Water", "water", Hex(0x0C2C5A), Hex(0x2A7AD0), Hex(0x9CE8F5)},
};

// Fills the current path with a gradient along the line from (x0, y0) to (x1, y1). The stops run
// main, then a bright band of light at 30 percent, main again at 60 percent, and dark at the end.
void MetalSheen(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb light, Rgb main, Rgb dark) {
    FillLinear(cr, x0, y0, x1, y1, {{0.0, main}, {0.3, light}, {0.6, main}, {1.0, dark}});
}

// Stroking consumes the current path. Callers that still need the outline build it again
// afterwards, as Key does with KeyPath.
void DarkRim(cairo_t* cr, double width) {
    SetColour(cr, Hex(0x120A22), 0.9);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// ---- the frame ----

// Carved dark wood with a violet sheen, the frame's body.
void FrameBody(cairo_t* cr) {
    // The whole screen and the window are two sub-paths. Under the even-odd rule set next, the
    // window becomes a hole, which leaves only the frame's ring.
    cairo_rectangle(cr, 0, 0, kW, kH);
    picgen::RoundedRect(cr, kSceneLeft, kSceneTop, kSceneRight - kSceneLeft, kSceneBottom - kSceneTop, 18);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The save brackets the clip so the grain strokes stay inside the ring.
    cairo_save(cr);
    // clip_preserve keeps the ring path because MottledFill sizes its texture from the path's
    // extents, which here are the whole 800 x 600 screen.
    cairo_clip_preserve(cr);
    MottledFill(cr, Hex(0x170F30), Hex(0x3A2766), 22, 71);
    // Wood grain: long faint strokes along the frame.
    for (int i = 0; i < 60; ++i) {
        // Each stroke takes its y, width and two bends from its own index, using separate seeds 5
        // to 8. The values are therefore fixed from run to run and not tied to one another.
        const double y = RandomRange(uint32_t(i), 5, 0, kH);
        SetColour(cr, Hex(0x5A3F8E), 0.12);
        cairo_set_line_width(cr, RandomRange(uint32_t(i), 6, 0.6, 2.0));
        cairo_move_to(cr, 0, y);
        // The control points at x 260 and 540 bend the stroke by at most 8 pixels either way
        // before it returns to its starting y at the right edge.
        cairo_curve_to(cr, 260, y + RandomRange(uint32_t(i), 7, -8, 8), 540, y + RandomRange(uint32_t(i), 8, -8, 8),
                       kW, y);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The restore brings back the even-odd rule that was set before the save, so the rule is reset
    // to winding here for later drawing on this context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// The gold moulding round the scene's window and along the outer edge.
void Mouldings(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    // The glow pass strokes the same rounded rectangle, 3 pixels outside the window, in a warm
    // colour. It lies under the sharp gold stroke drawn next.
    picgen::Glow(canvas, [](cairo_t* g) {
        picgen::RoundedRect(g, kSceneLeft - 3, kSceneTop - 3, kSceneRight - kSceneLeft + 6, kSceneBottom - kSceneTop + 6, 20);
        SetColour(g, pal::kGlowWarm, 0.8);
        cairo_set_line_width(g, 6);
        cairo_stroke(g);
    }, 6, 0.5);
    picgen::RoundedRect(cr, kSceneLeft - 3, kSceneTop - 3, kSceneRight - kSceneLeft + 6, kSceneBottom - kSceneTop + 6, 20);
    cairo_set_line_width(cr, 7);
    // The gold gradient spans the window's height, from its top at 24 to its bottom at 452.
    picgen::SetGoldSource(cr, kSceneTop, kSceneBottom, 1.0);
    cairo_stroke(cr);
    picgen::RoundedRect(cr, kSceneLeft - 7, kSceneTop - 7, kSceneRight - kSceneLeft + 14, kSceneBottom - kSceneTop + 14, 23);
    SetColour(cr, pal::kGoldDark, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The outer moulding is inset 3 pixels from each screen edge, so its 4-pixel stroke, which
    // reaches 2 pixels to each side, stays fully on the canvas.
    picgen::RoundedRect(cr, 3, 3, kW - 6, kH - 6, 10);
    cairo_set_line_width(cr, 4);
    picgen::SetGoldSource(cr, 0, kH, 0.8);
    cairo_stroke(cr);
    // Studs on the window's corners.
    for (double x : {kSceneLeft, kSceneRight})
        for (double y : {kSceneTop, kSceneBottom}) {
            // Each of the window's four corners gets a stud of radius 7. Its gold gradient spans
            // only the stud, and its highlight sits 2 pixels up and to the left of centre.
            cairo_arc(cr, x, y, 7, 0, 2 * kPi);
            picgen::FillGold(cr, y - 7, y + 7, 1.1);
            DarkRim(cr, 1.2);
            picgen::Light(cr, x - 2, y - 2, 5, pal::kGoldLight, 0.7);
        }
}

// A round well for each slot and a socket for each light.
void Wells(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    // MakeFrame runs Wells before Mouldings and Ornaments, so those gold layers paint over any
    // overlap.
    for (int i = 0; i < 4; ++i) {
        const double cx = kSlotX[i], cy = kSlotY;
        // The gradient's inner circle sits 10 pixels above the centre, so the well is lit from
        // above and darkens toward its edge 56 pixels out.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - 10, 8, cx, cy, 56);
        cairo_pattern_add_color_stop_rgb(p, 0.0, 0.16, 0.11, 0.34);
        cairo_pattern_add_color_stop_rgb(p, 1.0, 0.04, 0.03, 0.11);
        // For slot 0, the 108 x 104 well spans x 146 to 254 and y 483 to 587.
        picgen::RoundedRect(cr, cx - 54, cy - 52, 108, 104, 22);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        // The pattern can be destroyed once it is set, because the context keeps its own reference
        // to it.
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 4);
        picgen::SetGoldSource(cr, cy - 52, cy + 52, 0.9);
        cairo_stroke(cr);
        // The light's socket on the well's lower right.
        const double lx = kLightX[i] + 13, ly = kLightY + 13;
        // A radius of 17 is 4 pixels wider than the lamp's 13, which leaves a dark ring with a
        // gold edge round the light.
        cairo_arc(cr, lx, ly, 17, 0, 2 * kPi);
        SetColour(cr, Hex(0x0A0718));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        picgen::SetGoldSource(cr, ly - 17, ly + 17, 1.0);
        cairo_stroke(cr);
    }
}

// Leafy gold scrolls between the wells and twinkles over the wood.
void Ornaments(Canvas& canvas) {
    cairo_t* cr = canvas.Context();
    // There are three gaps between the four slots. The first ornament sits at x 266.5, midway
    // between 200 and 333.
    for (int i = 0; i < 3; ++i) {
        const double cx = (kSlotX[i] + kSlotX[i + 1]) / 2, cy = kSlotY;
        // The two curves mirror each other by side. Each runs from 30 pixels below the gap's
        // centre to 30 pixels above it.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, cx, cy + 30);
            cairo_curve_to(cr, cx + side * 4, cy + 10, cx - side * 10, cy - 10, cx + side * 2, cy - 30);
            cairo_set_line_width(cr, 2.5);
            picgen::SetGoldSource(cr, cy - 30, cy + 30, 0.9);
            cairo_stroke(cr);
        }
        picgen::Star(cr, cx, cy, 7, 3, 4);
        picgen::FillGold(cr, cy - 7, cy + 7, 1.2);
        // Empties the path so the next ornament starts fresh, whatever FillGold leaves behind.
        cairo_new_path(cr);
    }
    for (int i = 0; i < 40; ++i) {
        const double x = RandomRange(uint32_t(i), 11, 8, kW - 8);
        // Even indices go in the strip above the window, at y 6 to 16. Odd indices go along the
        // panel, at y 470 to 594.
        const bool top = i % 2 == 0;
        const double y = top ? RandomRange(uint32_t(i), 12, 6, kSceneTop - 8) : RandomRange(uint32_t(i), 13, 470, 594);
        // The wells span x 146 to 658, so odd twinkles can only land at the panel's two ends,
        // below x 120 or above 680.
        if (!top && x > 120 && x < 680) continue;  // the panel keeps its wells clear
        picgen::Twinkle(cr, x, y, RandomRange(uint32_t(i), 14, 2, 5), pal::kGoldLight, 0.5);
    }
}

// Returns a canvas allocated with new, which the caller owns; WritePanelPictures wraps it in a
// unique_ptr. The four painters run in this order so each later layer covers the earlier ones.
Canvas* MakeFrame() {
    auto* canvas = new Canvas(int(kW), int(kH));
    FrameBody(canvas->Context());
    Wells(*canvas);
    Mouldings(*canvas);
    Ornaments(*canvas);
    return canvas;
}

// ---- lights, marks and masks ----

void Lamp(Canvas& c, int hue) {
    // Drawn on a 26 x 26 canvas: a glow of radius 13 fills it, then a round gem of size 20 goes
    // over it, both centred at (13, 13). WritePanelPictures passes hue 0 for the red light and hue
    // 2 for the green.
    cairo_t* cr = c.Context();
    picgen::Light(cr, 13, 13, 13, picgen::HueOf(hue).light, 0.6);
    picgen::CutGem(cr, picgen::GemShape::Round, picgen::HueOf(hue), 13, 13, 20);
}

// Drawn on a 28 x 22 canvas. The tick path is stroked twice, first 6 pixels wide in dark and then
// 3.5 pixels wide in gold, so a dark outline shows round the gold.
void Check(Canvas& c) {
    cairo_t* cr = c.Context();
    cairo_move_to(cr, 5, 11);
    cairo_line_to(cr, 11, 18);
    cairo_line_to(cr, 23, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Hex(0x1A1008), 0.8);
    cairo_set_line_width(cr, 6);
    // stroke_preserve keeps the tick path for the gold pass.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3.5);
    picgen::SetGoldSource(cr, 4, 18, 1.3);
    cairo_stroke(cr);
}

// Covers an empty slot: a dark glass disc with a faint gold ring and a question mark.
void SlotMask(Canvas& c) {
    cairo_t* cr = c.Context();
    // The gradient is centred on the 100 x 100 picture, with its bright spot 8 pixels above the
    // centre. Both stops are 95 percent opaque, so the slot beneath barely shows.
    cairo_pattern_t* p = cairo_pattern_create_radial(50, 42, 6, 50, 50, 48);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 0.22, 0.16, 0.44, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.05, 0.04, 0.14, 0.95);
    picgen::RoundedRect(cr, 3, 3, 94, 94, 20);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, pal::kGold, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A 46-point question mark is placed at (50, 50) and filled in a faint lilac.
    picgen::SetFont(cr, picgen::Face::Display, 46);
    picgen::TextPath(cr, "?", 50, 50);
    SetColour(cr, pal::kLilac, 0.35);
    cairo_fill(cr);
}

// Draws a white light of radius 8, centred on the 16 x 16 picture.
void AppearLight(Canvas& c) { picgen::Light(c.Context(), 8, 8, 8, {1, 1, 1}, 1.0); }

// A gold seal with a star: the tool has been used.
void Solved(Canvas& c) {
    cairo_t* cr = c.Context();
    // The edge has 32 vertices that alternate between radius 34 and radius 30, half a step apart,
    // which gives the seal a serrated rim. With no current point, Cairo treats the first line_to
    // as a move_to.
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        cairo_line_to(cr, 40 + std::cos(a) * 34, 40 + std::sin(a) * 34);
        cairo_line_to(cr, 40 + std::cos(a + kPi / 16) * 30, 40 + std::sin(a + kPi / 16) * 30);
    }
    cairo_close_path(cr);
    picgen::FillGold(cr, 6, 74, 1.0);
    DarkRim(cr, 1.5);
    cairo_arc(cr, 40, 40, 22, 0, 2 * kPi);
    // The inner disc's gold gradient runs from y 60 up to y 20, the reverse of the outer ring's
    // direction, so the two read as separate surfaces.
    picgen::FillGold(cr, 60, 20, 0.8);
    cairo_new_path(cr);
    // The star is rotated by -π/2, filled in brighter gold than the ring, and then outlined.
    picgen::Star(cr, 40, 40, 16, 7, 5, -kPi / 2);
    picgen::FillGold(cr, 24, 56, 1.3);
    DarkRim(cr, 1);
}

// A small turning gear: four frames of a quarter of a tooth's turn each.
void Gear(Canvas& c) {
    cairo_t* cr = c.Context();
    // Four 32 x 32 frames sit side by side on the 128 x 32 strip. Frame k is centred at x = 16 +
    // 32k and turned by k times π/16, a quarter of the 45-degree tooth spacing. A fifth frame
    // would match the first, so the loop repeats without a jump.
    for (int frame = 0; frame < 4; ++frame) {
        const double cx = 16 + 32 * frame, cy = 16, turn = frame * (2 * kPi / 8) / 4;
        for (int i = 0; i < 8; ++i) {
            const double a = turn + i * 2 * kPi / 8;
            // Each tooth is an arc at radius 14 spanning ±0.18 rad. Cairo's connecting lines join
            // it to a root arc at radius 10.5 that stops 0.3 rad short of each neighbouring tooth.
            cairo_arc(cr, cx, cy, 14, a - 0.18, a + 0.18);
            cairo_arc(cr, cx, cy, 10.5, a + 0.3, a + 2 * kPi / 8 - 0.3);
        }
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        // The hub circle of radius 4 runs the opposite way round from the outer arcs. Under the
        // context's default winding rule it is therefore left unfilled as a hole.
        cairo_arc_negative(cr, cx, cy, 4, 0, -2 * kPi);
        picgen::FillGold(cr, 2, 30, 1.1);
        DarkRim(cr, 1.2);
    }
}

// ---- the realms' corners ----

void Corner(Canvas& c, const RealmLook& realm, bool right) {
    cairo_t* cr = c.Context();
    // All positions scale with the canvas, which is 64 x 64 for the left corner and 90 x 90 for
    // the right. The right flag mirrors each x.
    const double w = c.Width(), h = c.Height();
    // A gold leaf scroll curling round the realm's gem.
    const double gx = right ? w * 0.55 : w * 0.45, gy = h * 0.5;
    // The scroll starts 4 pixels in from the bottom corner on its own side and curls up to 6
    // pixels below the top, above the gem.
    cairo_move_to(cr, right ? w - 4 : 4, h - 4);
    cairo_curve_to(cr, right ? w * 0.2 : w * 0.8, h - 2, right ? 4 : w - 4, h * 0.3, gx, 6);
    cairo_set_line_width(cr, 5);
    picgen::SetGoldSource(cr, 0, h, 1.0);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        // The leaves sit at t = 0.25, 0.47 and 0.69 along the diagonal from the bottom corner.
        // Each is tinted 40 percent toward the realm's main colour.
        const double t = 0.25 + i * 0.22;
        Leaf(cr, right ? w * (1 - t) : w * t, h * (1 - t), 16, 7, right ? -kPi * 0.75 : -kPi * 0.25,
             Mix(pal::kGold, realm.main, 0.4));
    }
    cairo_arc(cr, gx, gy, h * 0.24, 0, 2 * kPi);
    // The gold gradient spans a fixed 40 pixels around the gem whatever the canvas size, while the
    // ring's radius is 0.24 of the height.
    picgen::FillGold(cr, gy - 20, gy + 20, 0.9);
    DarkRim(cr, 1.5);
    picgen::Light(cr, gx, gy, h * 0.3, realm.light, 0.5);
    picgen::CutGem(cr, picgen::GemShape::Round, picgen::GemHue{realm.dark, realm.main, realm.light}, gx, gy,
                   h * 0.36);
}

// ---- the keys ----

// The key's outline as one path: a ring bow with a trefoil crown, a shaft and a two-toothed
// bit, 300 x 420 upright.
void KeyPath(cairo_t* cr) {
    // The outline is made of overlapping sub-paths that are not merged, and Key and Aura both set
    // the winding rule before using it. The bow's eye is not cut out here; Key paints the window
    // over the metal afterwards.
    const double cx = 150;
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        // The lobes point straight up and 0.95 rad to either side. Each lobe is centred 70 pixels
        // from (150, 110) with radius 42 and overlaps the 82-radius ring at (150, 120).
        const double a = -kPi / 2 + (i - 1) * 0.95;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + std::cos(a) * 70, 110 + std::sin(a) * 70, 42, 0, 2 * kPi);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, 120, 82, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    picgen::RoundedRect(cr, cx - 16, 180, 32, 210, 10);
    cairo_new_sub_path(cr);
    picgen::RoundedRect(cr, cx - 34, 196, 68, 24, 8);  // collar
    cairo_new_sub_path(cr);
    // These three rectangles form the bit: two teeth to the right of the shaft, joined by an
    // upright bar from x 198 to 220.
    cairo_rectangle(cr, cx + 10, 320, 70, 28);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, cx + 10, 364, 56, 26);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, cx + 48, 340, 22, 32);
}

void Key(Canvas& c, const RealmLook& realm) {
    cairo_t* cr = c.Context();
    // The glow pass fills the key outline in the realm's light colour, so the key sits in a halo
    // of its own hue.
    picgen::Glow(c, [&](cairo_t* g) {
        KeyPath(g);
        cairo_set_fill_rule(g, CAIRO_FILL_RULE_WINDING);
        SetColour(g, realm.light, 0.9);
        cairo_fill(g);
    }, 10, 0.6);
    // The rim first, then the metal over it: only the outer half of the rim shows, so the
    // key's parts read as one piece.
    KeyPath(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    DarkRim(cr, 7);
    // DarkRim's stroke consumed the path, so KeyPath builds it again for the metal fill.
    KeyPath(cr);
    // The sheen's gradient runs diagonally from (40, 20) to (260, 400) and covers the whole key.
    MetalSheen(cr, 40, 20, 260, 400, pal::kGoldLight, pal::kGold, pal::kGoldDark);
    cairo_new_path(cr);
    // The bow's eye, a window of the realm's colour, and its gem.
    cairo_arc(cr, 150, 120, 50, 0, 2 * kPi);
    // The window's gradient is lit from a spot 10 pixels left of and 15 pixels above its centre.
    // It runs light, then main, then dark across a radius of 52.
    FillRadial(cr, 140, 105, 6, 150, 120, 52,
               {{0.0, realm.light}, {0.55, realm.main}, {1.0, realm.dark}});
    cairo_set_line_width(cr, 6);
    picgen::SetGoldSource(cr, 70, 170, 1.2);
    cairo_stroke(cr);
    picgen::CutGem(cr, picgen::GemShape::Round, picgen::GemHue{realm.dark, realm.main, realm.light}, 150, 120, 56);
    // Engraved bands on the shaft and bright edges.
    for (double y : {240.0, 270.0, 300.0}) {
        cairo_move_to(cr, 136, y);
        cairo_line_to(cr, 164, y);
        SetColour(cr, pal::kGoldDark, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    SetColour(cr, {1, 1, 0.95}, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 141, 230);
    cairo_line_to(cr, 141, 380);
    cairo_stroke(cr);
    // Indices 0 to 5 with seeds 31 and 32 give the same six twinkle spots on every realm's key;
    // only the colour follows the realm.
    for (int i = 0; i < 6; ++i)
        picgen::Twinkle(cr, RandomRange(uint32_t(i), 31, 80, 220), RandomRange(uint32_t(i), 32, 40, 380), 6,
                        realm.light, 0.8);
}

void Aura(Canvas& c, const RealmLook& realm) {
    cairo_t* cr = c.Context();
    KeyPath(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColour(cr, Mix(realm.light, {1, 1, 1}, 0.3), 1.0);
    // A 26-pixel stroke plus the fill widens the key's shape by 13 pixels all round, and the blur
    // of 14 then softens it into a halo. The aura is drawn at the key's own 300 x 420 size, so it
    // lines up with the key picture.
    cairo_set_line_width(cr, 26);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    c.Blur(14);
}

// Paints one picture on a fresh w x h canvas with paint and saves it to path. The canvas lives
// only for the length of this call.
template <class F>
bool Draw(int w, int h, const std::string& path, F paint) {
    Canvas canvas(w, h);
    paint(canvas);
    return Save(canvas, path);
}

}  // namespace

bool WritePanelPictures(const std::string& game) {
    const std::string panel = game + "/textures/ISpyLevels/Panel/";
    // Each step is written as Draw(...) && ok, so every picture is still drawn after an earlier
    // failure. The result is false if any write failed.
    bool ok = true;
    {
        // The block frees the large frame canvas as soon as it has been saved.
        std::unique_ptr<Canvas> frame(MakeFrame());
        ok = Save(*frame, panel + "ISpyRamka.png") && ok;
    }
    ok = Draw(26, 26, panel + "ISpyRedLight.png", [](Canvas& c) { Lamp(c, 0); }) && ok;
    ok = Draw(26, 26, panel + "ISpyGreenLight.png", [](Canvas& c) { Lamp(c, 2); }) && ok;
    ok = Draw(28, 22, panel + "ISpyCheck.png", Check) && ok;
    ok = Draw(100, 100, panel + "ISpySlotMask.png", SlotMask) && ok;
    ok = Draw(16, 16, panel + "ISpyAppearLight.png", AppearLight) && ok;
    ok = Draw(80, 80, panel + "ISpySolved.png", Solved) && ok;
    ok = Draw(128, 32, panel + "ISpyGear.png", Gear) && ok;
    // Each realm writes four pictures: a 64 x 64 bottom-left corner and a 90 x 90 bottom-right
    // corner go into the panel folder, and its key and aura go into the realm's own level folder,
    // for example EarthLevel/earth_key.png.
    for (const RealmLook& realm : kRealms) {
        const std::string word = realm.word;
        ok = Draw(64, 64, panel + "ISpy" + word + "BottomLeft.png",
                  [&](Canvas& c) { Corner(c, realm, false); }) && ok;
        ok = Draw(90, 90, panel + "ISpy" + word + "BottomRight.png",
                  [&](Canvas& c) { Corner(c, realm, true); }) && ok;
        const std::string folder = game + "/textures/ISpyLevels/" + word + "Level/" + realm.lower;
        ok = Draw(300, 420, folder + "_key.png", [&](Canvas& c) { Key(c, realm); }) && ok;
        ok = Draw(300, 420, folder + "_key_aura.png", [&](Canvas& c) { Aura(c, realm); }) && ok;
    }
    return ok;
}

}  // namespace ispygen

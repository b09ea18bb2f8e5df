// The water scene: a sea grotto under the moon, the sea shining through its arch, a sunken
// gate high in the rock, a giant shell, an anchor on its chain, a fishing net and a stone
// mirror. The pearl opens the shell, the trident lifts the gate, the anchor comes up by a
// pull, the shears cut the net (which frees the mirror) and the rosette wakes the mirror.

#include "SceneKit.h"

namespace ispygen {

namespace {

using picgen::Hex;
using picgen::Mix;
using picgen::SetColour;
namespace pal = picgen::palette;

// Shared colours: the rock, sea and sand tint the background, and the rock, rock-light and iron
// tones are reused by the gate, anchor and mirror, so the props match the grotto.
const Rgb kRock = Hex(0x2E3A5E), kRockLight = Hex(0x58709A), kSea = Hex(0x123A6A), kSand = Hex(0x6A6488);
const Rgb kIron = Hex(0x3A4458);
// Base seed: every random draw and mottled fill in this file adds its own offset (kSeed + 1 up to
// kSeed + 60), so each feature gets a seed of its own.
constexpr uint32_t kSeed = 0x3A7E;

// Paints in layers, each over the last: sky and stars, then sea, then rock with the arch cut out,
// then stalactites, sandy floor, seaweed and glowing points.
void Background(Canvas& c) {
    cairo_t* cr = c.Context();
    picgen::NightSky(cr, 600, 330, 560, 150, 38);
    picgen::Stars(cr, 800, 330, 100, kSeed);
    // The sea under the moon.
    cairo_rectangle(cr, 0, 300, 800, 200);
    GradientFill(cr, Mix(kSea, pal::kMist, 0.3), Mix(kSea, {0, 0, 0}, 0.5));
    // Clears whatever path is left after the gradient, so the ripples start from an empty path
    // instead of adding to the sea rectangle.
    cairo_new_path(cr);
    Ripples(cr, 0, 800, 305, 480, pal::kMoon, kSeed + 1, 160);
    picgen::Light(cr, 560, 340, 90, pal::kMoon, 0.25);
    // The grotto's rock round an arch.
    cairo_rectangle(cr, 0, 0, 800, 600);
    // The arch is the 800x600 rectangle plus this loop; under the even-odd rule below, the loop's
    // inside becomes a hole through which the sky and sea show.
    Points arch;
    for (int i = 0; i <= 14; ++i) {
        // Angles run from pi to 2 pi in 15 steps, which is the upper half in cairo's y-down space
        // around (400, 360); radii vary 300..326 across and 260..290 up. For example i = 7 gives a
        // = 1.5 pi, so x = 400 and y is 70..100.
        const double a = kPi + kPi * i / 14.0;
        arch.push_back({400 + std::cos(a) * (300 + 26 * Random01(i, kSeed)),
                        360 + std::sin(a) * (260 + 30 * Random01(i + 30, kSeed))});
    }
    // These two points pull the loop's ends down to y 420, the floor line, so the opening reaches
    // the sand.
    arch.push_back({700, 420});
    arch.push_back({100, 420});
    SmoothLoop(cr, arch);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    MottledFill(cr, Mix(kRock, {0, 0, 0}, 0.4), kRock, 24, kSeed + 2);
    // Sets the fill rule back to winding so later fills (rocks, floor, props) are not hollowed by
    // overlaps.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < 12; ++i) {
        // Even i go to the left wall (x 0..120) and odd i to the right (680..800), six rocks each,
        // so the arch's middle stays clear.
        const bool left = i % 2 == 0;
        Rock(cr, left ? RandomRange(i, kSeed + 3, 0, 120) : RandomRange(i, kSeed + 3, 680, 800),
             RandomRange(i, kSeed + 4, 40, 440), RandomRange(i, kSeed + 5, 40, 70), RandomRange(i, kSeed + 6, 30, 50),
             Mix(kRock, kRockLight, Random01(i, kSeed + 7)), kSeed + 10 + i);
    }
    for (int i = 0; i < 10; ++i) {
        const double x = RandomRange(i, kSeed + 8, 130, 670), len = RandomRange(i, kSeed + 9, 30, 80);
        // Stalactites hang from the ceiling line y 60 down to 90 + len, which is 120..170. They
        // narrow from width 16 to 1 and bend 2 px at mid-length.
        Taper(cr, {{x, 60}, {x + 2, 90 + len * 0.5}, {x, 90 + len}}, 16, 1, Mix(kRock, kRockLight, 0.5));
    }
    // The sandy floor with the water lapping at it.
    cairo_move_to(cr, 0, 420);
    // Wavy shoreline: y = 425 + 8 sin(0.025 x), sampled every 40 px, so it stays within 417..433.
    // The path starts at (0, 420), so the first segment drops to 425.
    for (int x = 0; x <= 800; x += 40) cairo_line_to(cr, x, 425 + 8 * std::sin(x * 0.025));
    cairo_line_to(cr, 800, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    MottledFill(cr, Mix(kSand, {0, 0, 0}, 0.35), kSand, 14, kSeed + 11);
    Pebbles(cr, 20, 780, 440, 590, 50, kRockLight, kSeed + 12);
    // Seaweed and glowing shells.
    for (int i = 0; i < 10; ++i) {
        const double x = RandomRange(i, kSeed + 13, 20, 780), y = RandomRange(i, kSeed + 14, 430, 470);
        // Each frond is rooted at y 430..470 and zigzags 60 px upward, tapering from 5 to 1.
        Taper(cr, {{x, y}, {x + 8, y - 20}, {x - 4, y - 40}, {x + 6, y - 60}}, 5, 1, Hex(0x2A6A5A));
    }
    for (int i = 0; i < 8; ++i)
        picgen::Light(cr, RandomRange(i, kSeed + 15, 40, 760), RandomRange(i, kSeed + 16, 440, 560), 5,
                      Hex(0x9AF0FF), 0.8);
}

// Draws in order: the lower half, then the pearl when open, then the upper half, its ribs and its
// outline. So a closed upper half covers the lower one's top.
void Shell(Canvas& c, bool open) {
    cairo_t* cr = c.Context();
    const Rgb shell = Hex(0xB8A8D8);
    // The lower half.
    cairo_move_to(cr, 10, 80);
    // The bulge hangs below the hinge line y 80; close_path joins the ends with a straight edge.
    cairo_curve_to(cr, 20, 130, 140, 130, 150, 80);
    cairo_close_path(cr);
    MottledFill(cr, Mix(shell, {0, 0, 0}, 0.35), shell, 8, kSeed + 20);
    if (open) {
        picgen::Light(cr, 80, 78, 50, Hex(0xE8F4FF), 0.9);
        cairo_arc(cr, 80, 74, 12, 0, 2 * kPi);
        SetColour(cr, Hex(0xFFF8F0));
        cairo_fill(cr);
    }
    // The upper half: closed over the lower one, or raised.
    cairo_move_to(cr, 10, 80);
    if (open)
        cairo_curve_to(cr, 10, 10, 150, 0, 150, 44);
    else
        cairo_curve_to(cr, 20, 20, 140, 20, 150, 80);
    cairo_close_path(cr);
    // Keeps a copy of the upper half's outline because the fill uses up the current path. It is
    // appended again after the ribs to stroke the rim on top of them. A path from cairo_copy_path
    // must be freed with cairo_path_destroy, as done at the end.
    cairo_path_t* top = cairo_copy_path(cr);
    MottledFill(cr, Mix(shell, {0, 0, 0}, 0.2), Mix(shell, {1, 1, 1}, 0.2), 8, kSeed + 21);
    SetColour(cr, Mix(shell, {0, 0, 0}, 0.5), 0.6);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 7; ++i) {
        cairo_move_to(cr, 80, 78);
        // Seven ribs fan out from the hinge (80, 78) to x 20..140. Open, their ends lie at y 20 +
        // 6|i-3| (20 in the middle, 38 at the sides); closed, at 34 + 4|i-3|, inside the lowered
        // half.
        cairo_line_to(cr, 20 + i * 20, open ? 20 + std::abs(i - 3) * 6 : 34 + std::abs(i - 3) * 4);
    }
    // One stroke draws all seven ribs at 60% opacity.
    cairo_stroke(cr);
    cairo_append_path(cr, top);
    SetColour(cr, Hex(0x1A1830), 0.9);
    cairo_stroke(cr);
    cairo_path_destroy(top);
}

void Gate(Canvas& c, bool lifted) {
    cairo_t* cr = c.Context();
    cairo_move_to(cr, 10, 130);
    cairo_line_to(cr, 10, 50);
    cairo_curve_to(cr, 10, 4, 150, 4, 150, 50);
    cairo_line_to(cr, 150, 130);
    cairo_close_path(cr);
    // Lifted, the opening turns sea blue with a glow; shut, it stays nearly black.
    SetColour(cr, lifted ? Hex(0x183A5A) : Hex(0x060A18));
    cairo_fill(cr);
    if (lifted) picgen::Light(cr, 80, 80, 50, Hex(0x80D8FF), 0.6);
    for (int i = 0; i < 6; ++i) {
        const double x = 22 + i * 23;
        // Six bars 23 px apart. Shut, they run from y 14 to 130, filling the opening; lifted, they
        // are only 30 px long at the top (6..36). The crossbar below moves with them from 70 to
        // 30.
        cairo_rectangle(cr, x, lifted ? 6 : 14, 6, lifted ? 30 : 116);
        SetColour(cr, kIron);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 10, lifted ? 30 : 70, 140, 6);
    SetColour(cr, kIron);
    cairo_fill(cr);
    // The stones of its frame.
    for (int i = 0; i < 5; ++i) StoneBlock(cr, 0, 130 - i * 26, 14, 26, kRockLight, kSeed + 30 + i);
    for (int i = 0; i < 5; ++i) StoneBlock(cr, 146, 130 - i * 26, 14, 26, kRockLight, kSeed + 35 + i);
    StoneBlock(cr, 0, 146, 160, 12, kRockLight, kSeed + 40);
}

void Anchor(Canvas& c, bool raised) {
    cairo_t* cr = c.Context();
    // The anchor hangs 50 px higher when raised. The chain only reaches top + 20, so fewer links
    // are drawn: 3 links (y 0, 14, 28) raised, 6 links (y 0..70) resting.
    const double top = raised ? 10 : 60;
    for (int i = 0; i * 14 < top + 20; ++i) {
        cairo_save(cr);
        // Scaling y by 1.6 and dividing the centre by 1.6 gives an ellipse 10 wide and 16 tall at
        // the intended y. The stroke comes after cairo_restore so the line width is not stretched.
        cairo_scale(cr, 1, 1.6);
        cairo_arc(cr, 60, (i * 14) / 1.6, 5, 0, 2 * kPi);
        cairo_restore(cr);
        SetColour(cr, kIron);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    Taper(cr, {{60, top + 20}, {60, top + 110}}, 9, 9, kIron);
    Taper(cr, {{36, top + 40}, {84, top + 40}}, 7, 7, kIron);
    // arc_negative from 0.95 pi to 0.05 pi passes through pi/2, which points down in cairo, so the
    // crown is a U whose bottom is at top + 120. The flukes below sit at its two ends.
    cairo_arc_negative(cr, 60, top + 80, 40, kPi * 0.95, kPi * 0.05);
    cairo_set_line_width(cr, 9);
    SetColour(cr, kIron);
    cairo_stroke(cr);
    Taper(cr, {{20, top + 86}, {14, top + 70}}, 8, 1, kIron);
    Taper(cr, {{100, top + 86}, {106, top + 70}}, 8, 1, kIron);
}

void Net(Canvas& c, bool cut) {
    cairo_t* cr = c.Context();
    SetColour(cr, Hex(0xB8B0A0), 0.85);
    cairo_set_line_width(cr, 1.6);
    const int n = 9;
    for (int i = 0; i <= n; ++i) {
        // Ten strands 160/9 px apart span x 10..170. Uncut they hang to y 150; cut, only stubs to
        // y 36 remain, which fits the 40-px-tall cut art.
        const double x = 10 + i * 160.0 / n;
        cairo_move_to(cr, x, 8);
        cairo_curve_to(cr, x + 6, cut ? 20 : 60, x - 6, cut ? 30 : 100, x + (cut ? 0 : 4), cut ? 36 : 150);
    }
    // Uncut there are seven cross rows (y 12..132); cut there are two (12 and 32). Each sags by 6
    // sin(i + j).
    for (int j = 0; j < (cut ? 2 : 7); ++j) {
        const double y = 12 + j * 20;
        cairo_move_to(cr, 10, y);
        for (int i = 1; i <= n; ++i) cairo_line_to(cr, 10 + i * 160.0 / n, y + 6 * std::sin(i + j));
    }
    cairo_stroke(cr);
    // The pole is drawn after the mesh so it covers the strands' tops at y 8.
    Taper(cr, {{2, 8}, {178, 8}}, 5, 5, Hex(0x6A4A30));
    if (!cut)
        for (int i = 0; i < 10; ++i)
            Leaf(cr, RandomRange(i, kSeed + 50, 20, 160), RandomRange(i, kSeed + 51, 30, 140), 14, 5,
                 RandomRange(i, kSeed + 52, 0, 2 * kPi), Hex(0x2A6A5A));
}

void Mirror(Canvas& c, bool awake) {
    cairo_t* cr = c.Context();
    // A stone ring of radius 56 around a glass of radius 40. Both are centred at (60, 70), so the
    // ring spans 14..126, inside the 120x146 art.
    cairo_arc(cr, 60, 70, 56, 0, 2 * kPi);
    MottledFill(cr, kRock, kRockLight, 8, kSeed + 60);
    cairo_arc(cr, 60, 70, 40, 0, 2 * kPi);
    SetColour(cr, awake ? Hex(0xC8F0FF) : Hex(0x0E1A30));
    cairo_fill(cr);
    if (awake) {
        picgen::Light(cr, 60, 70, 60, Hex(0x9AE0FF), 0.8);
        picgen::Twinkle(cr, 48, 56, 16, pal::kMoon, 1.0);
    }
    // The socket of the rosette below.
    cairo_arc(cr, 60, 132, 10, 0, 2 * kPi);
    // The socket under the glass turns gold only in the awake picture, where the rosette sits in
    // it.
    SetColour(cr, awake ? pal::kGold : Hex(0x080810));
    cairo_fill(cr);
}

}  // namespace

Scene WaterScene() {
    // Scene 3 is the Water scene, the fourth entry in main's list of scene makers.
    Scene s = NewScene(3, "Water");
    s.art = {
        Art("water_bg", 800, 600, Background),
        Art("water_shell", 160, 130, [](Canvas& c) { Shell(c, false); }),
        Art("water_shell_open", 160, 130, [](Canvas& c) { Shell(c, true); }),
        Art("water_gate", 160, 160, [](Canvas& c) { Gate(c, false); }),
        Art("water_gate_lifted", 160, 160, [](Canvas& c) { Gate(c, true); }),
        Art("water_anchor", 120, 190, [](Canvas& c) { Anchor(c, false); }),
        Art("water_anchor_raised", 120, 190, [](Canvas& c) { Anchor(c, true); }),
        Art("water_net", 180, 160, [](Canvas& c) { Net(c, false); }),
        Art("water_net_cut", 180, 40, [](Canvas& c) { Net(c, true); }),
        Art("water_mirror", 120, 146, [](Canvas& c) { Mirror(c, false); }),
        Art("water_mirror_awake", 120, 146, [](Canvas& c) { Mirror(c, true); }),
        Art("water_shadow", 180, 40, [](Canvas& c) { ShadowArt(c, 0.6); }),
        Art("water_glint", 80, 50, [](Canvas& c) { picgen::Light(c.Context(), 40, 25, 24, Hex(0x9AF0FF), 0.9); }),
    };
    // Each Hidden picture sits at the same point as the one it replaces, so the Hide/Show pairs in
    // the region scripts swap them in place.
    s.back = {
        Place("water_background", "water_bg", 400, 300),
        Place("water_sunken_gate", "water_gate", 212, 470),
        Hidden(Place("water_lifted_gate", "water_gate_lifted", 212, 470)),
        Multiply(Place("water_shell_shadow", "water_shadow", 655, 190), 200),
        Place("water_closed_shell", "water_shell", 655, 240),
        Hidden(Place("water_open_shell", "water_shell_open", 655, 240)),
        Place("water_rusty_anchor", "water_anchor", 90, 245),
        Hidden(Place("water_raised_anchor", "water_anchor_raised", 90, 245)),
        Place("water_stone_mirror", "water_mirror", 420, 245),
        Hidden(Place("water_awake_mirror", "water_mirror_awake", 420, 245)),
        Flick(Place("water_sea_glint", "water_glint", 520, 300)),
        Hidden(Place("water_cut_net", "water_net_cut", 420, 398)),
    };
    // The net is the only front picture, so it lies over the mirror until it is cut.
    s.front = {
        Place("water_fishing_net", "water_net", 420, 340),
    };

    // One tool for each region that takes a tool: pearl for the shell, trident for the gate,
    // rosette for the mirror and shears for the net. The anchor needs none.
    s.tools = {
        MakeTool("pearl", "pearl_", "Pearl", "Pearl", "It belongs in the giant shell.", DrawPearl, 41, 0x102040, 0.15),
        MakeTool("trident", "trident_", "Trident", "Trident", "It lifts the sunken gate.", DrawTrident, 42, 0x102040,
                 0.15),
        MakeTool("rosette", "rosette_", "Rosette", "Rosette", "It wakes the stone mirror.", DrawRosette, 43, 0x102040,
                 0.15),
        MakeTool("shears", "shears_", "Shears", "Shears", "They cut the fishing net.", DrawShears, 44, 0x102040, 0.15),
    };
    s.tools[0].spots = {Spot(659, 391, 15), Spot(300, 180, -20), Spot(760, 300, 30), Spot(540, 470, -10),
                        Spot(150, 400, 25), Spot(330, 560, -30), Spot(730, 520, 10)};
    // Only the first pearl spot gets mustHit values, set to its own coordinates.
    s.tools[0].spots[0].mustHitX = 659, s.tools[0].spots[0].mustHitY = 391;
    s.tools[1].spots = {Spot(40, 470, 20), Spot(500, 170, -30), Spot(605, 178, 10), Spot(260, 340, 40),
                        Spot(580, 560, -20), Spot(760, 420, 15), Spot(170, 190, -35), Spot(360, 420, 25)};
    s.tools[1].spots[2].mustHitX = 605, s.tools[1].spots[2].mustHitY = 178;
    // The last two rosette spots name "water_gate", the gate region's id, and lie by the gate at
    // (212, 470).
    s.tools[2].spots = {Spot(470, 540, 20), Spot(700, 470, -15), Spot(40, 330, 30),
                        Spot(200, 470, 0, 1.0f, "water_gate"), Spot(230, 455, 25, 1.0f, "water_gate")};
    // The last shears spot names "water_anchor" and lies just above the anchor's place at (90,
    // 245).
    s.tools[3].spots = {Spot(560, 380, -25), Spot(140, 520, 20), Spot(330, 300, 15), Spot(700, 160, -30),
                        Spot(95, 190, 0, 1.0f, "water_anchor")};

    Region shell = MakeRegion("water_shell", "water_closed_shell", "pearl", "Giant shell",
                              "The shell has lost its pearl.", 655, 240);
    // The click point sits 2 px below the shell's place point.
    shell.clickX = 655, shell.clickY = 242;
    // The swap takes 1.0 on both the hide and the show, so the closed and open shells cross-fade
    // over the same span.
    shell.actions = {Action::Hide("water_closed_shell", 0, 1.0f), Action::Show("water_open_shell", 0, 1.0f),
                     Action::Sound("ISpyMagic", 0), Action::Effect("GlowSparkle", 655, 250, 0.5f, "water_fishing_net"),
                     Action::Track("ISpyWaterAmbience", 0.5f)};
    Region gate = MakeRegion("water_gate", "water_sunken_gate", "trident", "Sunken gate",
                             "The bars of the gate are heavy. A trident could lift them.", 212, 470);
    gate.clickX = 212, gate.clickY = 488;
    gate.actions = {Action::Hide("water_sunken_gate", 0, 1.0f), Action::Show("water_lifted_gate", 0, 1.0f),
                    Action::Sound("ISpyStoneRoll", 0), Action::Effect("RingFlash", 212, 470, 0.3f, "none")};
    Region anchor = MakeRegion("water_anchor", "water_rusty_anchor", "", "Rusty anchor",
                               "The anchor lies on something. Pull it up by its chain.", 90, 245);
    anchor.actions = {Action::Hide("water_rusty_anchor", 0, 0.6f), Action::Show("water_raised_anchor", 0, 0.6f),
                      Action::Sound("ISpySplash", 0), Action::Effect("ISpyDust", 90, 210, 0.2f, "none")};
    // revealAt matches the 0.6 hide and show times of the anchor swap.
    anchor.revealAt = 0.6f;
    Region net = MakeRegion("water_net", "water_fishing_net", "shears", "Fishing net",
                            "An old net hangs over the mirror. Cut it down.", 420, 340);
    net.actions = {Action::Hide("water_fishing_net", 0, 0.8f), Action::Show("water_cut_net", 0, 0.5f),
                   Action::Sound("ISpyChop", 0), Action::Enable("water_mirror", 0.8f, 0.2f)};
    Region mirror = MakeRegion("water_mirror", "water_stone_mirror", "rosette", "Stone mirror",
                               "The mirror is asleep. Its socket waits for a rosette.", 420, 245);
    mirror.actions = {Action::Hide("water_stone_mirror", 0, 1.2f), Action::Show("water_awake_mirror", 0, 1.2f),
                      Action::Sound("ISpyMagic", 0), Action::Effect("RingFlash", 420, 255, 0.4f, "none")};
    // The regions are collected in the order they were built here.
    s.regions = {shell, gate, anchor, net, mirror};
    return s;
}

}  // namespace ispygen

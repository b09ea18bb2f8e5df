// The earth scene: mossy ruins in the night forest, roots hanging over a broken wall, a
// stone dragon on its plinth, an old chest, a heap of stones, a thorny bush and a withered
// sapling. The lamp lights the dragon's eyes, the key opens the chest, the stones roll away
// by a push and free the way to the bush, the axe clears the bush and the watering can
// brings the sapling into flower.

#include "SceneKit.h"

namespace ispygen {

namespace {

using picgen::Hex;
using picgen::Mix;
using picgen::SetColour;

// Paints each picture of the earth scene with Cairo, and EarthScene wires those pictures into a
// Scene. The painters draw into canvases of the sizes given in EarthScene, which places the
// pictures, hides the after-states, lists the tools with the spots of their pieces and scripts the
// regions. Most painters key their random draws and textures on kSeed plus an offset per call. The
// puzzle chain lives in the spots and the scripts: the chest yields axe pieces, the stone heap and
// the bush yield watering-can pieces, and the stones' script enables the bush region.
const Rgb kMoss = Hex(0x4E7A3A), kStone = Hex(0x6A6C86), kEarth = Hex(0x3A2C2A);
const Rgb kBark = Hex(0x4A3324), kLeafDark = Hex(0x1F4A2E);
constexpr uint32_t kSeed = 0xEA27;

// Paints the whole 800 x 600 backdrop in layers, each over the last: forest, wall, arch, ground,
// then the ground's detail and the roots. The ground path must be filled before the pebbles, tufts
// and mushrooms that lie on it.
void Background(Canvas& c) {
    picgen::NightForest(c, kSeed, 0.8);
    cairo_t* cr = c.Context();
    // The broken wall of the ruins across the middle.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 9; ++i) {
            // Block widths run from 70 to 90. The draw index i + row * 10 gives each block its own
            // value, since i stays below 10.
            const double w = 70 + 20 * Random01(i + row * 10, kSeed);
            // Odd rows shift 40 to the right, so the joints of neighbouring rows do not line up.
            // Blocks 95 apart with widths of 70 to 90 leave gaps of 5 to 25.
            const double x = -20 + i * 95 + (row % 2) * 40, y = 250 + row * 42;
            const double top = 250 + 60 * std::abs(std::sin(i * 1.3 + row));
            // top traces the ragged crest, and a block is skipped when its row lies more than 20
            // above it. Since top - 20 runs from 230 to 290, only row 0 (y 250) can lose blocks;
            // rows 1 to 3 (y 292, 334, 376) are always drawn. Example: row 0, i = 1 gives top =
            // 250 + 60 * |sin 1.3| ≈ 307.8, and 250 < 287.8 drops that block; i = 0 gives top 250
            // and keeps it.
            if (y < top - 20) continue;
            StoneBlock(cr, x, y, w, 40, Mix(kStone, kEarth, 0.2 * Random01(i, row + kSeed)), kSeed + i + row * 17);
            // About half the blocks get a moss cap, chosen by a draw that is separate from the
            // width's.
            if (Random01(i * 3 + row, kSeed) < 0.5) MossCap(cr, x + w / 2, y + 12, w * 0.45, 14, kMoss, kSeed + i);
        }
    // A broken arch on the left.
    StoneBlock(cr, 30, 150, 60, 240, kStone, kSeed + 91);
    StoneBlock(cr, 26, 130, 70, 28, Mix(kStone, {1, 1, 1}, 0.1), kSeed + 92);
    MossCap(cr, 60, 160, 34, 24, kMoss, kSeed + 93);
    // The ground: moss and earth, darker towards the bottom.
    cairo_move_to(cr, 0, 395);
    // The ground's top edge is a sine wave sampled every 40, 21 points in all. At x = 0 it sits
    // near 410, so the path starts with a short drop from the move point at 395.
    for (int x = 0; x <= 800; x += 40) cairo_line_to(cr, x, 400 + 12 * std::sin(x * 0.02 + 1.0));
    // Closing along both bottom corners makes the fill cover everything below the wave.
    cairo_line_to(cr, 800, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    MottledFill(cr, Mix(kEarth, kMoss, 0.25), Mix(kMoss, kEarth, 0.35), 18, kSeed + 5);
    Pebbles(cr, 20, 780, 420, 560, 60, kStone, kSeed + 6);
    // The tufts keep to a band from 405 to 470, at or below the wave's crest (388 to 412), so they
    // stand on the ground.
    for (int i = 0; i < 16; ++i)
        GrassTuft(cr, RandomRange(i, kSeed + 7, 10, 790), RandomRange(i, kSeed + 8, 405, 470),
                  RandomRange(i, kSeed + 9, 14, 30), Mix(kMoss, {0.7, 0.9, 0.6}, 0.2), kSeed + i);
    // The last argument is true for indices 0, 2 and 4, so three of the five mushrooms differ from
    // the other two.
    for (int i = 0; i < 5; ++i)
        Mushroom(cr, RandomRange(i, kSeed + 10, 60, 740), RandomRange(i, kSeed + 11, 420, 460), 9,
                 Hex(0x9A6CE0), i % 2 == 0);
    // Roots down the wall on the right.
    for (int i = 0; i < 4; ++i)
        Taper(cr, {{560.0 + i * 50, 230}, {550.0 + i * 52, 300}, {575.0 + i * 45, 360}, {560.0 + i * 50, 410}},
              9 - i, 2, Mix(kBark, kEarth, 0.3));
}

// Paints the statue in a 160 x 212 canvas: the plinth, the body loop (its outline kept for shading
// and stroking), then horns, crest, eye socket and jaw over it. The eye socket at (46, 36) lines
// up with the glow placed at (600, 436). The canvas centre (80, 106) sits at (634, 366), so the
// socket lies 34 to the left and 70 up, since screen y runs up.
void Dragon(Canvas& c) {
    cairo_t* cr = c.Context();
    // The plinth.
    StoneBlock(cr, 20, 140, 120, 70, kStone, kSeed + 20);
    MossCap(cr, 80, 150, 58, 12, kMoss, kSeed + 21);
    // The neck and head, curled, looking left.
    const Points body = {{118, 145}, {112, 100}, {90, 70}, {62, 56}, {36, 58}, {20, 44}, {10, 30}, {36, 22},
                         {64, 20}, {96, 36}, {126, 70}, {140, 110}, {138, 145}};
    SmoothLoop(cr, body);
    // cairo_copy_path returns a copy the caller owns. It lets the same outline be put back after
    // MottledFill, so it can be shaded and stroked, and it is freed with cairo_path_destroy only
    // after the stroke.
    cairo_path_t* outline = cairo_copy_path(cr);
    MottledFill(cr, Mix(kStone, {0, 0, 0}, 0.35), Mix(kStone, kMoss, 0.25), 12, kSeed + 22);
    cairo_append_path(cr, outline);
    ShadeFromAbove(cr, 0.3, 0.5);
    SetColour(cr, Hex(0x1A1828), 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_path_destroy(outline);
    // Horns, a spiny crest and the eye sockets.
    Taper(cr, {{70, 22}, {80, 8}, {96, 2}}, 7, 1, Hex(0x8C8AA0));
    Taper(cr, {{56, 22}, {60, 8}, {70, 0}}, 6, 1, Hex(0x8C8AA0));
    // Five crest spines step 8 right and 16 down the back, from (100, 44) to (132, 108). Each
    // spine is a small filled triangle.
    for (int i = 0; i < 5; ++i) {
        const double x = 100 + i * 8, y = 44 + i * 16;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 14, y + 2);
        cairo_line_to(cr, x + 4, y + 10);
        SetColour(cr, Mix(kStone, {0, 0, 0}, 0.2));
        cairo_fill(cr);
    }
    SetColour(cr, Hex(0x0C0A14));
    cairo_arc(cr, 46, 36, 4.5, 0, 2 * kPi);
    cairo_fill(cr);
    // The jaw line and a nostril.
    SetColour(cr, Hex(0x141222), 0.8);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 14, 42);
    cairo_curve_to(cr, 30, 48, 44, 50, 60, 48);
    cairo_stroke(cr);
    cairo_arc(cr, 18, 32, 2, 0, 2 * kPi);
    cairo_fill(cr);
    // This moss patch is painted last, so it lies over the stroked outline.
    MossCap(cr, 112, 120, 22, 18, kMoss, kSeed + 23);
}

// Two lights on the same centre (20, 20) of a 40 x 40 canvas: a wide one of radius 20, then a
// radius-7 core over it.
void DragonEyes(Canvas& c) {
    cairo_t* cr = c.Context();
    picgen::Light(cr, 20, 20, 20, picgen::palette::kEmber, 0.9);
    picgen::Light(cr, 20, 20, 7, picgen::palette::kGoldLight, 1.0);
}

// Paints the chest closed or open in the same 120 x 100 frame, so both placements share one
// position. In both states the body, bands and lock end at y 96; only the top of the body drops
// from 36 to 50 when open.
void Chest(Canvas& c, bool open) {
    cairo_t* cr = c.Context();
    const Rgb wood = Hex(0x6A4226);
    if (open) {
        // The lid thrown back, the gold inside shining.
        Plank(cr, 14, 4, 92, 34, Mix(wood, {0, 0, 0}, 0.2), kSeed + 30);
        picgen::Light(cr, 60, 50, 46, picgen::palette::kGlowWarm, 0.8);
        // Nine coins, 7.5 apart from x 30 to 90, their heights wobbling within 4 of y 50. Each arc
        // is its own path, filled at once, so the coins stay separate shapes.
        for (int i = 0; i < 9; ++i) {
            cairo_arc(cr, 30 + i * 7.5, 50 + 4 * std::sin(i * 1.7), 5, 0, 2 * kPi);
            picgen::FillGold(cr, 40, 60);
        }
    }
    Plank(cr, 10, open ? 50 : 36, 100, open ? 46 : 60, wood, kSeed + 31);
    if (!open) {
        // The closed lid, rounded.
        cairo_move_to(cr, 10, 40);
        cairo_curve_to(cr, 14, 8, 106, 8, 110, 40);
        cairo_close_path(cr);
        MottledFill(cr, Mix(wood, {0, 0, 0}, 0.3), wood, 10, kSeed + 32);
    }
    // Iron bands and the lock.
    for (double x : {22.0, 92.0}) {
        // Bands start at the lid's top (18) when closed, or at the body's top (50) when open, and
        // end at 96 either way: 18 + 78 = 50 + 46 = 96.
        cairo_rectangle(cr, x, open ? 50 : 18, 7, open ? 46 : 78);
        SetColour(cr, Hex(0x3A3A4A));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 52, open ? 56 : 40, 16, 18);
    picgen::FillGold(cr, 40, 60);
    SetColour(cr, Hex(0x201010));
    // The keyhole sits 7 below the top of the lock plate in both states: 40 to 47 closed, 56 to 63
    // open.
    cairo_arc(cr, 60, open ? 63 : 47, 2.5, 0, 2 * kPi);
    cairo_fill(cr);
}

// Three rocks: two low ones, and a third on top that carries the moss cap.
void Stones(Canvas& c) {
    cairo_t* cr = c.Context();
    Rock(cr, 48, 72, 44, 34, kStone, kSeed + 40);
    Rock(cr, 108, 76, 38, 30, Mix(kStone, kEarth, 0.3), kSeed + 41);
    Rock(cr, 78, 38, 36, 28, Mix(kStone, {1, 1, 1}, 0.08), kSeed + 42);
    MossCap(cr, 78, 34, 32, 22, kMoss, kSeed + 43);
}

// The after-state: two flatter rocks in a smaller 140 x 72 canvas.
void StonesRolled(Canvas& c) {
    cairo_t* cr = c.Context();
    Rock(cr, 40, 46, 34, 24, kStone, kSeed + 44);
    Rock(cr, 104, 50, 30, 20, Mix(kStone, kEarth, 0.3), kSeed + 45);
}

// Seven branches fan out from (90, 150), with angles from -0.15π to -0.85π. The angles are
// negative, so the tips rise in Cairo's downward y. Example: i = 3 gives -0.5π, a tip straight up
// at (90, 30). Leaves and thorns are drawn over the branches.
void Bush(Canvas& c) {
    cairo_t* cr = c.Context();
    for (int i = 0; i < 7; ++i) {
        const double a = -kPi * (0.15 + 0.7 * i / 6.0);
        Taper(cr, {{90, 150}, {90 + std::cos(a) * 40, 150 + std::sin(a) * 60}, {90 + std::cos(a) * 80, 150 + std::sin(a) * 120}},
              6, 1.5, kBark);
    }
    // There are 70 leaves within x 20 to 160 and y 20 to 130, each with its own size, turn and
    // shade between dark leaf and moss.
    for (int i = 0; i < 70; ++i) {
        const double x = RandomRange(i, kSeed + 50, 20, 160), y = RandomRange(i, kSeed + 51, 20, 130);
        Leaf(cr, x, y, RandomRange(i, kSeed + 52, 12, 22), 7, RandomRange(i, kSeed + 53, 0, 2 * kPi),
             Mix(kLeafDark, kMoss, Random01(i, kSeed + 54)));
    }
    // Thorns.
    SetColour(cr, Hex(0xC8B8A0));
    // The colour is set once before the loop; cairo_fill keeps the source, so all 20 thorn
    // triangles use it. The thorns stay 5 inside the leaf area (25 to 155, 25 to 125).
    for (int i = 0; i < 20; ++i) {
        const double x = RandomRange(i, kSeed + 55, 25, 155), y = RandomRange(i, kSeed + 56, 25, 125);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 5, y - 2);
        cairo_line_to(cr, x + 1, y + 2);
        cairo_fill(cr);
    }
}

// Five cut stems 25 apart, each topped at (x + 1, 18) by a round cut face, with one grass tuft
// among them. The canvas is 60 tall, against 160 for the whole bush.
void BushCut(Canvas& c) {
    cairo_t* cr = c.Context();
    for (int i = 0; i < 5; ++i) {
        const double x = 30 + i * 25;
        Taper(cr, {{x, 48}, {x + 2, 30}, {x + 1, 18}}, 7, 5, kBark);
        SetColour(cr, Hex(0xC9A070));
        cairo_arc(cr, x + 1, 18, 3, 0, 2 * kPi);
        cairo_fill(cr);
    }
    GrassTuft(cr, 80, 50, 18, kMoss, kSeed + 57);
}

// The trunk and two side branches are common to both states. Withered draws six small leaves;
// bloom adds a glow behind 14 larger leaves and seven flowers. Both states end with the same earth
// mound at the trunk's foot (46, 124).
void Sapling(Canvas& c, bool bloom) {
    cairo_t* cr = c.Context();
    Taper(cr, {{45, 120}, {47, 80}, {42, 45}, {50, 15}}, 6, 2, kBark);
    Taper(cr, {{46, 70}, {30, 55}, {18, 50}}, 3, 1, kBark);
    Taper(cr, {{45, 55}, {62, 40}, {74, 38}}, 3, 1, kBark);
    // The withered leaves turn only within 0.5 of π/2, while the blooming ones take any angle up
    // to 2π.
    if (!bloom) {
        // A few drooping, withered leaves.
        for (int i = 0; i < 6; ++i)
            Leaf(cr, RandomRange(i, kSeed + 60, 20, 72), RandomRange(i, kSeed + 61, 20, 70), 12, 5,
                 kPi * 0.5 + RandomRange(i, kSeed + 62, -0.5, 0.5), Hex(0x6A5A30));
    } else {
        // The glow comes first, so the leaves and flowers lie over it.
        picgen::Light(cr, 46, 40, 44, Hex(0xFFB8E8), 0.5);
        for (int i = 0; i < 14; ++i)
            Leaf(cr, RandomRange(i, kSeed + 63, 14, 78), RandomRange(i, kSeed + 64, 10, 70), 16, 7,
                 RandomRange(i, kSeed + 65, 0, 2 * kPi), Mix(kMoss, {0.6, 1, 0.5}, 0.3));
        // Each flower is a filled star, then a gold dot of radius 2 on the same centre.
        for (int i = 0; i < 7; ++i) {
            const double x = RandomRange(i, kSeed + 66, 16, 76), y = RandomRange(i, kSeed + 67, 8, 60);
            picgen::Star(cr, x, y, 7, 3, 5, 0);
            SetColour(cr, Hex(0xFFC8F0));
            cairo_fill(cr);
            SetColour(cr, picgen::palette::kGold);
            cairo_arc(cr, x, y, 2, 0, 2 * kPi);
            cairo_fill(cr);
        }
    }
    Rock(cr, 46, 124, 30, 10, kEarth, kSeed + 68);
}

// Six roots hang from the top edge, 38 apart. The third argument falls from 14 to 9, and the bark
// tone moves toward earth by 0.2 per root, reaching pure earth at i = 5. The last point varies by
// draw, so the ends fall between y 150 and 190.
void Roots(Canvas& c) {
    cairo_t* cr = c.Context();
    for (int i = 0; i < 6; ++i) {
        const double x = 10 + i * 38;
        Taper(cr, {{x, 0}, {x + 12, 50}, {x - 6, 110 + 20 * Random01(i, kSeed + 70)}, {x + 10, 150 + 40 * Random01(i, kSeed + 71)}},
              14 - i, 2, Mix(kBark, kEarth, 0.2 * i));
    }
    // The 18 dark leaves fill only the top 70 pixels, where the roots begin.
    for (int i = 0; i < 18; ++i)
        Leaf(cr, RandomRange(i, kSeed + 72, 10, 240), RandomRange(i, kSeed + 73, 0, 70), 16, 6,
             RandomRange(i, kSeed + 74, 1, 2.2), kLeafDark);
}

// Six fronds rise from bases 6 apart at y 140, fanning from -0.2π to -0.8π. Their shade runs from
// 0.4 to 0.9 of the way toward moss.
void Ferns(Canvas& c) {
    cairo_t* cr = c.Context();
    for (int i = 0; i < 6; ++i)
        Fern(cr, 70 + i * 6, 140, RandomRange(i, kSeed + 80, 70, 110), -kPi * (0.2 + 0.6 * i / 5.0),
             Mix(kLeafDark, kMoss, 0.4 + 0.1 * i), kSeed + 81 + i);
}

// Nine glows of radius 10, with centres kept 12 from each edge of the 120 x 80 canvas.
void GlowWorms(Canvas& c) {
    cairo_t* cr = c.Context();
    for (int i = 0; i < 9; ++i)
        picgen::Light(cr, RandomRange(i, kSeed + 90, 12, 108), RandomRange(i, kSeed + 91, 12, 68), 10,
                      Hex(0xB8FF9A), 0.8);
}

}  // namespace

Scene EarthScene() {
    Scene s = NewScene(0, "Earth");
    s.art = {
        Art("earth_bg", 800, 600, Background),
        Art("earth_dragon", 160, 212, Dragon),
        Art("earth_dragon_eyes", 40, 40, DragonEyes),
        Art("earth_chest", 120, 100, [](Canvas& c) { Chest(c, false); }),
        Art("earth_chest_open", 120, 100, [](Canvas& c) { Chest(c, true); }),
        Art("earth_stones", 150, 110, Stones),
        Art("earth_stones_rolled", 140, 72, StonesRolled),
        Art("earth_bush", 180, 160, Bush),
        Art("earth_bush_cut", 160, 60, BushCut),
        Art("earth_sapling", 92, 136, [](Canvas& c) { Sapling(c, false); }),
        Art("earth_sapling_bloom", 92, 136, [](Canvas& c) { Sapling(c, true); }),
        Art("earth_roots", 260, 200, Roots),
        Art("earth_ferns", 160, 150, Ferns),
        Art("earth_glowworms", 120, 80, GlowWorms),
        Art("earth_shadow", 200, 50, [](Canvas& c) { ShadowArt(c, 0.6); }),
    };
    // Back placements draw in list order. Each after-state (dragon glow, open chest, rolled
    // stones, bush stubs, flowering sapling) starts Hidden, for a region's script to Show.
    s.back = {
        Place("earth_background", "earth_bg", 400, 300),
        Multiply(Place("earth_dragon_shadow", "earth_shadow", 645, 268), 200),
        Place("earth_dragon_statue", "earth_dragon", 634, 366),
        Hidden(Place("earth_dragon_glow", "earth_dragon_eyes", 600, 436)),
        Place("earth_old_chest", "earth_chest", 420, 225),
        Hidden(Place("earth_open_chest", "earth_chest_open", 420, 225)),
        Hidden(Place("earth_rolled_stones", "earth_stones_rolled", 110, 175)),
        Hidden(Place("earth_bush_stubs", "earth_bush_cut", 540, 262)),
        Place("earth_thorn_bush", "earth_bush", 540, 310),
        Place("earth_withered_sapling", "earth_sapling", 300, 420),
        Hidden(Place("earth_flowering_sapling", "earth_sapling_bloom", 300, 420)),
        Flick(Place("earth_glowing_worms", "earth_glowworms", 170, 420)),
    };
    // Front placements draw over the pieces. The stone heap is hidden by its own script, while the
    // roots and ferns stay, and two key spots name them as the picture to lie behind.
    s.front = {
        Place("earth_stone_heap", "earth_stones", 230, 232),
        Place("earth_hanging_roots", "earth_roots", 130, 500),
        Place("earth_fern_clump", "earth_ferns", 740, 215),
    };

    // The tools are in slot order; the tools[0] to tools[3] lines below rely on it (lamp, key,
    // axe, watering can).
    s.tools = {
        MakeTool("lamp", "lamp_", "Lamp", "Magic lamp", "It wakes the stone dragon.", DrawLamp, 11, 0x203018, 0.15),
        MakeTool("key", "key_", "Key", "Old key", "It opens the chest.", DrawKey, 12, 0x203018, 0.2),
        MakeTool("axe", "axe_", "Axe", "Axe", "It clears the thorn bush.", DrawAxe, 13, 0x203018, 0.2),
        MakeTool("watering_can", "watering_can_", "WateringCan", "Watering can",
                 "It brings the sapling back to life.", DrawWateringCan, 14, 0x203018, 0.2),
    };
    // Two lamp spots, so two lamp pieces, as there is one spot per piece.
    s.tools[0].spots = {Spot(65, 330, 12), Spot(565, 160, -20)};
    s.tools[1].spots = {Spot(300, 520, 30, 0.9f, "", "earth_hanging_roots"), Spot(150, 300, -15), Spot(480, 470, 70),
                        Spot(720, 190, 10, 1.0f, "", "earth_fern_clump"), Spot(380, 165, -40)};
    // The last two axe spots name earth_chest, the region the key opens, so those pieces wait on
    // the chest's script.
    s.tools[2].spots = {Spot(250, 380, 25), Spot(610, 530, -30), Spot(760, 470, 50), Spot(470, 320, -10),
                        Spot(400, 232, 15, 1.0f, "earth_chest"), Spot(445, 215, -25, 1.0f, "earth_chest")};
    // Watering-can pieces wait on the stone heap, which needs no tool, and on the bush, which
    // needs the axe. So the can is whole only after the key, the chest, the axe and a click on the
    // stones.
    s.tools[3].spots = {Spot(90, 200, 20), Spot(200, 470, -35), Spot(690, 560, 15), Spot(360, 330, -60),
                        Spot(215, 218, 30, 1.0f, "earth_stones"), Spot(540, 300, -15, 1.0f, "earth_bush")};

    Region dragon = MakeRegion("earth_dragon", "earth_dragon_statue", "lamp", "Stone dragon",
                               "The old dragon sleeps in the dark. Bring it a light.", 679, 366);
    // The RingFlash is set at (600, 436), the glow's own centre.
    dragon.actions = {Action::Show("earth_dragon_glow", 0, 1.2f), Action::Sound("ISpyMagic", 0),
                      Action::Effect("RingFlash", 600, 436, 0.2f, "none"),
                      Action::Track("ISpyEarthAmbience", 0.5f)};
    Region chest = MakeRegion("earth_chest", "earth_old_chest", "key", "Old chest",
                              "The chest is locked. Its key lies scattered about the ruins.", 420, 225);
    chest.actions = {Action::Hide("earth_old_chest", 0, 0.6f), Action::Show("earth_open_chest", 0, 0.6f),
                     Action::Sound("ISpyChestOpen", 0), Action::Effect("Sparks", 420, 250, 0.4f, "none")};
    // revealAt matches the 0.6 fade of the open chest, so the axe pieces inside appear as the
    // chest finishes opening.
    chest.revealAt = 0.6f;
    Region stones = MakeRegion("earth_stones", "earth_stone_heap", "", "Heap of stones",
                               "The stones are loose. Give them a push.", 230, 232);
    // An empty requirement means the heap opens on a click. The rolled stones fade in 0.2 after
    // the heap starts to go, and the bush region is enabled half a second in.
    stones.actions = {Action::Hide("earth_stone_heap", 0, 0.8f), Action::Show("earth_rolled_stones", 0.2f, 0.8f),
                      Action::Sound("ISpyStoneRoll", 0), Action::Effect("ISpyDust", 230, 210, 0.1f, "none"),
                      Action::Enable("earth_bush", 0.5f, 0.5f)};
    stones.revealAt = 0.8f;
    Region bush = MakeRegion("earth_bush", "earth_thorn_bush", "axe", "Thorn bush",
                             "Thorns grow over something. Only an axe gets through.", 540, 310);
    bush.actions = {Action::Hide("earth_thorn_bush", 0, 0.8f), Action::Show("earth_bush_stubs", 0.2f, 0.6f),
                    Action::Sound("ISpyChop", 0), Action::Effect("ISpyLeaves", 540, 320, 0.1f, "none")};
    Region sapling = MakeRegion("earth_sapling", "earth_withered_sapling", "watering_can", "Withered sapling",
                                "The little tree is dry. It needs water.", 300, 420);
    sapling.actions = {Action::Hide("earth_withered_sapling", 0, 1.2f), Action::Show("earth_flowering_sapling", 0, 1.2f),
                       Action::Sound("ISpyMagic", 0.2f), Action::Effect("GlowSparkle", 300, 440, 0.6f)};
    s.regions = {dragon, chest, stones, bush, sapling};
    return s;
}

}  // namespace ispygen

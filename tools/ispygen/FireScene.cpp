// The fire scene: a forge cave under the mountain, the night sky through its mouth, glowing
// cracks in the floor, a cold hearth, a cauldron, a sack hanging from ropes, a nest of
// cinders and a door of runes. The steel and flint light the hearth, the yataghan cuts the
// ropes, the egg wakes the nest (and so the door) and the crystal opens the door.

#include "SceneKit.h"

namespace ispygen {

namespace {

using picgen::Hex;
using picgen::Mix;
using picgen::SetColour;
namespace pal = picgen::palette;

// Paints each picture of the fire scene with Cairo, and FireScene assembles those pictures into
// the placements, tools and scripted regions of the level. Most painters that take a bool draw a
// before-state and an after-state in one frame size. The after-picture is then placed Hidden at or
// near the before-picture and swapped in by a region's script. Random draws and textures are keyed
// on kSeed plus an offset per call. The chain runs through spots and scripts: the lit hearth
// yields a yataghan piece, the cut sack an egg piece and the tipped cauldron crystal pieces, while
// the woken nest enables the door.
const Rgb kRock = Hex(0x4A2E34), kRockLight = Hex(0x7A4A46), kLava = Hex(0xFF7A28);
const Rgb kIron = Hex(0x3A3846), kCinder = Hex(0x2A1A1E);
constexpr uint32_t kSeed = 0xF12E;

// Builds the cave from back to front: sky and stars, the rock wall with the mouth cut out,
// boulders, stalactites, the floor and its cracks, and last the warm lights over everything.
void Background(Canvas& c) {
    cairo_t* cr = c.Context();
    // The night through the cave's mouth.
    picgen::NightSky(cr, 600, 300, 420, 90, 34);
    picgen::Stars(cr, 800, 300, 120, kSeed);
    // The cave walls: a ring of rock with a ragged opening above.
    cairo_rectangle(cr, 0, 0, 800, 600);
    Points mouth;
    for (int i = 0; i <= 16; ++i) {
        // a runs from π to 2π over 17 points, tracing the upper half of an ellipse in Cairo's
        // downward y. i = 0 gives (170 to 140, 250), i = 8 the top at (400, 20 to 50), and i = 16
        // gives (630 to 660, 250); SmoothLoop closes the shape along y 250. The y jitter uses i +
        // 40, so it differs from the x jitter.
        const double a = kPi + kPi * i / 16.0;
        mouth.push_back({400 + std::cos(a) * (230 + 30 * Random01(i, kSeed)),
                         250 + std::sin(a) * (200 + 30 * Random01(i + 40, kSeed))});
    }
    SmoothLoop(cr, mouth);
    // The full rectangle plus the mouth loop, filled under the even-odd rule, leaves the mouth
    // unpainted so the sky shows through. The rule goes back to winding straight after, or every
    // later fill would use even-odd.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    MottledFill(cr, Mix(kRock, {0, 0, 0}, 0.45), kRock, 26, kSeed + 1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Boulders along the walls, lit warmly from below.
    for (int i = 0; i < 14; ++i) {
        // Even boulders go to the left strip (0 to 170) and odd ones to the right (630 to 800),
        // seven each, which keeps the middle clear.
        const bool left = i % 2 == 0;
        const double x = left ? RandomRange(i, kSeed + 2, 0, 170) : RandomRange(i, kSeed + 2, 630, 800);
        Rock(cr, x, RandomRange(i, kSeed + 3, 60, 420), RandomRange(i, kSeed + 4, 40, 70),
             RandomRange(i, kSeed + 5, 30, 50), Mix(kRock, kRockLight, Random01(i, kSeed + 6)), kSeed + i);
    }
    // Stalactites.
    for (int i = 0; i < 12; ++i) {
        const double x = RandomRange(i, kSeed + 7, 150, 650), len = RandomRange(i, kSeed + 8, 30, 90);
        // The stalactite roots follow a shallow wave, top = 40 + 30 * |cos(0.01x)|; for example, x
        // = 400 gives about 59.6. Each stalactite starts 30 above top and hangs 30 to 90 below it.
        const double top = 40 + 30 * std::abs(std::cos(x * 0.01));
        Taper(cr, {{x, top - 30}, {x + 3, top + len * 0.5}, {x, top + len}}, 18, 1, Mix(kRock, kRockLight, 0.4));
    }
    // The floor, with glowing cracks.
    cairo_move_to(cr, 0, 390);
    // Like the earth ground: a sine edge sampled every 50 (17 points), closed along the bottom
    // corners.
    for (int x = 0; x <= 800; x += 50) cairo_line_to(cr, x, 395 + 10 * std::sin(x * 0.03));
    cairo_line_to(cr, 800, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    MottledFill(cr, Mix(kCinder, {0, 0, 0}, 0.3), Mix(kRock, kCinder, 0.4), 20, kSeed + 9);
    for (int i = 0; i < 7; ++i) {
        Points crack;
        double x = RandomRange(i, kSeed + 10, 40, 760), y = RandomRange(i, kSeed + 11, 410, 560);
        // Each crack has five points, walking right by 10 to 40 and up or down by up to 12 per
        // step. The index k + i * 7 gives each crack its own draws (0 to 4, 7 to 11, and so on).
        for (int k = 0; k < 5; ++k) {
            crack.push_back({x, y});
            x += RandomRange(k + i * 7, kSeed + 12, 10, 40);
            y += RandomRange(k + i * 7, kSeed + 13, -12, 12);
        }
        // Each crack is drawn twice along the same points: a wider lava stroke at alpha 0.5, then
        // a thin bright core at 0.9 over it.
        Taper(cr, crack, 5, 1, kLava, 0.5);
        Taper(cr, crack, 2, 0.5, pal::kGoldLight, 0.9);
    }
    Pebbles(cr, 20, 780, 420, 580, 50, kRockLight, kSeed + 14);
    // The warm light of the embers over everything low.
    for (int i = 0; i < 5; ++i)
        AddLight(c, RandomRange(i, kSeed + 15, 80, 720), RandomRange(i, kSeed + 16, 440, 560), 120, kLava, 0.18);
    // After five broad AddLight washes of radius 120 at alpha 0.18, forty tiny embers of radius
    // 2.5 are scattered between y 260 and 560.
    for (int i = 0; i < 40; ++i)
        picgen::Light(cr, RandomRange(i, kSeed + 17, 40, 760), RandomRange(i, kSeed + 18, 260, 560), 2.5,
                      pal::kEmber, 0.9);
}

// Both states share the stone dome and the 190 x 180 frame. lit changes only the mouth's colour
// and adds two lights centred in the mouth.
void Hearth(Canvas& c, bool lit) {
    cairo_t* cr = c.Context();
    // A dome of stone blocks round a dark mouth.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4; ++i)
            StoneBlock(cr, 10 + i * 42 + (row % 2) * 10, 70 + row * 30, 44, 30,
                       Mix(kRock, kRockLight, 0.3 + 0.1 * row), kSeed + 20 + row * 5 + i);
    // The dome path is filled after the blocks, so it covers their upper rows. It runs from (20,
    // 80) to (170, 80), and its Bézier peak reaches y 20 (a quarter of 80 plus three quarters of
    // 0).
    cairo_move_to(cr, 20, 80);
    cairo_curve_to(cr, 30, 0, 160, 0, 170, 80);
    cairo_close_path(cr);
    MottledFill(cr, Mix(kRock, {0, 0, 0}, 0.3), kRockLight, 14, kSeed + 40);
    cairo_move_to(cr, 55, 170);
    cairo_curve_to(cr, 55, 100, 135, 100, 135, 170);
    cairo_close_path(cr);
    SetColour(cr, lit ? Hex(0x5A1A08) : Hex(0x0C0608));
    cairo_fill(cr);
    if (lit) {
        picgen::Light(cr, 95, 150, 60, kLava, 0.9);
        picgen::Light(cr, 95, 155, 26, pal::kGoldLight, 1.0);
    }
}

// The whole drawing sits between cairo_save and cairo_restore, so the tilt and colours set here do
// not outlast the call. When tipped, the translate, rotate, translate sequence turns the drawing
// by -1.2 radians about (60, 60). The tipped canvas is 120 tall instead of 110.
void Cauldron(Canvas& c, bool tipped) {
    cairo_t* cr = c.Context();
    cairo_save(cr);
    if (tipped) {
        cairo_translate(cr, 60, 60);
        cairo_rotate(cr, -1.2);
        cairo_translate(cr, -60, -60);
    }
    cairo_move_to(cr, 14, 34);
    cairo_curve_to(cr, 10, 110, 110, 110, 106, 34);
    cairo_close_path(cr);
    cairo_path_t* body = cairo_copy_path(cr);
    MottledFill(cr, Mix(kIron, {0, 0, 0}, 0.4), kIron, 8, kSeed + 50);
    cairo_append_path(cr, body);
    ShadeFromAbove(cr, 0.35, 0.4);
    // cairo_new_path drops whatever path is left before the rim is built, and the copied body
    // outline is then freed.
    cairo_new_path(cr);
    cairo_path_destroy(body);
    cairo_save(cr);
    // Scaling y by 0.3 and placing the arc at 34 / 0.3 puts the rim's centre back at y 34, giving
    // an ellipse 94 wide and about 28 tall. The matrix is restored before the fill, which keeps
    // the ellipse path but fills in normal units.
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 60, 34 / 0.3, 47, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, Hex(0x1A1420));
    cairo_fill(cr);
    Taper(cr, {{20, 30}, {60, 8}, {100, 30}}, 3, 3, Hex(0x6A6878));
    cairo_restore(cr);
}

// Two ropes from the top edge at x 40 and 60 meet at (50, 100), the sack's neck. The body blob is
// centred at (50, 140), and the tie at y 100 to 104 is drawn last, over the join.
void Sack(Canvas& c) {
    cairo_t* cr = c.Context();
    for (double x : {40.0, 60.0})
        Taper(cr, {{x, 0}, {x + 2, 60}, {50, 100}}, 3, 3, Hex(0xA88A5A));
    BlobPath(cr, 50, 140, 38, 44, 0.12, kSeed + 60, 10);
    MottledFill(cr, Hex(0x5A4028), Hex(0x8A6A40), 8, kSeed + 61);
    Taper(cr, {{34, 104}, {50, 100}, {66, 104}}, 4, 4, Hex(0xA88A5A));
}

void Nest(Canvas& c, bool awake) {
    cairo_t* cr = c.Context();
    // When awake, the glow goes down first, under the twigs.
    if (awake) {
        picgen::Light(cr, 70, 40, 60, kLava, 0.8);
        picgen::Light(cr, 70, 40, 24, pal::kGoldLight, 0.9);
    }
    for (int i = 0; i < 26; ++i) {
        const double a = RandomRange(i, kSeed + 70, 0, kPi), r = RandomRange(i, kSeed + 71, 20, 60);
        // Each of the 26 twigs bends through (70, 76). a sets the spread and r sets the reach, 20
        // to 60 either side of x 70.
        Taper(cr, {{70 - std::cos(a) * r, 62 + std::sin(a) * 8}, {70, 76}, {70 + std::cos(a + 0.4) * r, 60 + std::sin(a) * 6}},
              7, 3, Mix(kCinder, kRockLight, 0.3 + 0.7 * Random01(i, kSeed + 72)));
    }
    // Eight embers, at alpha 1.0 awake and 0.5 asleep.
    for (int i = 0; i < 8; ++i)
        picgen::Light(cr, RandomRange(i, kSeed + 73, 20, 120), RandomRange(i, kSeed + 74, 56, 78), 4, pal::kEmber,
                      awake ? 1.0 : 0.5);
}

// Both states share the outline and the rune layout. open only recolours the runes and the socket,
// and adds a glow and a seam line.
void Door(Canvas& c, bool open) {
    cairo_t* cr = c.Context();
    cairo_move_to(cr, 10, 210);
    cairo_line_to(cr, 10, 70);
    cairo_curve_to(cr, 10, 10, 130, 10, 130, 70);
    cairo_line_to(cr, 130, 210);
    cairo_close_path(cr);
    // The outline is copied so it can be shaded and stroked after the textured fill; the copy is
    // freed after the stroke.
    cairo_path_t* outline = cairo_copy_path(cr);
    MottledFill(cr, Mix(kIron, kRock, 0.4), Mix(kRockLight, kIron, 0.3), 10, kSeed + 80);
    cairo_append_path(cr, outline);
    ShadeFromAbove(cr, 0.3, 0.4);
    SetColour(cr, Hex(0x120A10));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_path_destroy(outline);
    // Runes round the socket; they burn when the door opens.
    for (int i = 0; i < 8; ++i) {
        // Eight runes sit 45° apart on a circle of radius 40 round the socket at (70, 100); for
        // example, i = 2 puts one at (70, 140). Each rune is a chevron plus a vertical bar,
        // stroked together.
        const double a = kPi * 2 * i / 8, x = 70 + std::cos(a) * 40, y = 100 + std::sin(a) * 40;
        SetColour(cr, open ? pal::kGoldLight : Hex(0x6A3A30), open ? 1.0 : 0.8);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x - 5, y - 6);
        cairo_line_to(cr, x + 3, y);
        cairo_line_to(cr, x - 4, y + 6);
        cairo_move_to(cr, x + 4, y - 6);
        cairo_line_to(cr, x + 4, y + 6);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 70, 100, 16, 0, 2 * kPi);
    SetColour(cr, open ? Hex(0xC0F0FF) : Hex(0x0A0608));
    cairo_fill(cr);
    if (open) {
        picgen::Light(cr, 70, 100, 70, Hex(0x9AD8FF), 0.7);
        SetColour(cr, pal::kGoldLight, 0.9);
        cairo_set_line_width(cr, 2);
        // The seam runs from y 32 to 208, almost the door's full height: the arch tops out near y
        // 25 and the base is at 210.
        cairo_move_to(cr, 70, 32);
        cairo_line_to(cr, 70, 208);
        cairo_stroke(cr);
    }
}

// A flat top runs from x 10 to 130 at y 20, the waist narrows to 50 to 90, and the foot spreads to
// 36 to 104 at y 86. A light line along the top edge picks out the face.
void Anvil(Canvas& c) {
    cairo_t* cr = c.Context();
    cairo_move_to(cr, 10, 20);
    cairo_line_to(cr, 130, 20);
    cairo_curve_to(cr, 120, 32, 100, 38, 90, 40);
    cairo_line_to(cr, 86, 70);
    cairo_line_to(cr, 104, 86);
    cairo_line_to(cr, 36, 86);
    cairo_line_to(cr, 54, 70);
    cairo_line_to(cr, 50, 40);
    cairo_curve_to(cr, 30, 38, 14, 30, 10, 20);
    cairo_close_path(cr);
    MottledFill(cr, Mix(kIron, {0, 0, 0}, 0.3), Mix(kIron, {1, 1, 1}, 0.15), 8, kSeed + 90);
    Taper(cr, {{12, 20}, {128, 20}}, 3, 3, Hex(0xA8A8C0), 0.8);
}

// Six tongues 12 apart, with tips at y 4 to 14 and bases at y 70. Each is filled with a gradient,
// then its path is cleared so the next tongue starts fresh.
void Flames(Canvas& c) {
    cairo_t* cr = c.Context();
    for (int i = 0; i < 6; ++i) {
        const double x = 20 + i * 12;
        cairo_move_to(cr, x - 8, 70);
        cairo_curve_to(cr, x - 10, 40, x + 6, 30, x, 4 + 10 * Random01(i, kSeed + 95));
        cairo_curve_to(cr, x + 12, 30, x + 12, 50, x + 8, 70);
        cairo_close_path(cr);
        GradientFill(cr, pal::kGoldLight, kLava, 0.85);
        cairo_new_path(cr);
    }
}

}  // namespace

Scene FireScene() {
    Scene s = NewScene(1, "Fire");
    s.art = {
        Art("fire_bg", 800, 600, Background),
        Art("fire_hearth", 190, 180, [](Canvas& c) { Hearth(c, false); }),
        Art("fire_hearth_lit", 190, 180, [](Canvas& c) { Hearth(c, true); }),
        Art("fire_flames", 96, 72, Flames),
        Art("fire_cauldron", 120, 110, [](Canvas& c) { Cauldron(c, false); }),
        Art("fire_cauldron_tipped", 120, 120, [](Canvas& c) { Cauldron(c, true); }),
        Art("fire_sack", 100, 190, Sack),
        Art("fire_nest", 140, 90, [](Canvas& c) { Nest(c, false); }),
        Art("fire_nest_awake", 140, 90, [](Canvas& c) { Nest(c, true); }),
        Art("fire_door", 140, 220, [](Canvas& c) { Door(c, false); }),
        Art("fire_door_open", 140, 220, [](Canvas& c) { Door(c, true); }),
        Art("fire_anvil", 140, 90, Anvil),
        Art("fire_shadow", 180, 44, [](Canvas& c) { ShadowArt(c, 0.65); }),
        Art("fire_glow", 120, 80, [](Canvas& c) { picgen::Light(c.Context(), 60, 40, 40, kLava, 0.9); }),
    };
    // Each after-state starts Hidden. The flames are both Hidden and Flick, and the hearth script
    // shows them 0.4 in. The tipped cauldron sits 10 left of and 10 below the upright one.
    s.back = {
        Place("fire_background", "fire_bg", 400, 300),
        Place("fire_rune_door", "fire_door", 110, 330),
        Hidden(Place("fire_open_door", "fire_door_open", 110, 330)),
        Multiply(Place("fire_anvil_shadow", "fire_shadow", 400, 186), 190),
        Place("fire_old_anvil", "fire_anvil", 400, 220),
        Place("fire_cold_hearth", "fire_hearth", 570, 300),
        Hidden(Place("fire_lit_hearth", "fire_hearth_lit", 570, 300)),
        Hidden(Flick(Place("fire_hearth_flames", "fire_flames", 570, 262))),
        Place("fire_cinder_nest", "fire_nest", 300, 330),
        Hidden(Place("fire_awake_nest", "fire_nest_awake", 300, 330)),
        Flick(Place("fire_crack_glow", "fire_glow", 700, 170)),
        Place("fire_iron_cauldron", "fire_cauldron", 730, 250),
        Hidden(Place("fire_tipped_cauldron", "fire_cauldron_tipped", 720, 240)),
    };
    // The sack is the only front picture, so it lies over the pieces.
    s.front = {
        Place("fire_hanging_sack", "fire_sack", 420, 490),
    };

    s.tools = {
        MakeTool("steel_and_flint", "steel_and_flint_", "SteelAndFlinth", "Steel and flint",
                 "They light the cold hearth.", DrawSteelAndFlint, 21, 0x402018, 0.15),
        MakeTool("yataghan", "yataghan_", "Yataghan", "Yataghan", "It cuts the ropes.", DrawYataghan, 22, 0x402018,
                 0.15),
        MakeTool("egg", "egg_", "Egg", "Fire egg", "It wakes the nest of cinders.", DrawEgg, 23, 0x402018, 0.1),
        MakeTool("crystal", "crystal_", "Crystal", "Crystal", "It opens the door of runes.", DrawCrystal, 24,
                 0x402018, 0.1),
    };
    s.tools[0].spots = {Spot(230, 190, 20), Spot(520, 480, -30), Spot(690, 420, 40), Spot(160, 480, -10)};
    // Spots that name fire_hearth, fire_sack or fire_cauldron wait on those regions: one yataghan
    // piece, one egg piece and two crystal pieces.
    s.tools[1].spots = {Spot(60, 200, 30), Spot(330, 470, -20), Spot(610, 175, 15), Spot(760, 330, -45),
                        Spot(570, 275, 10, 1.0f, "fire_hearth")};
    s.tools[2].spots = {Spot(480, 330, 25), Spot(250, 560, -15), Spot(750, 540, 35),
                        Spot(420, 200, -20, 1.0f, "fire_sack")};
    s.tools[3].spots = {Spot(40, 420, -25), Spot(640, 560, 15), Spot(190, 300, 50),
                        Spot(715, 235, -10, 1.0f, "fire_cauldron"), Spot(755, 200, 30, 1.0f, "fire_cauldron")};

    Region hearth = MakeRegion("fire_hearth", "fire_cold_hearth", "steel_and_flint", "Cold hearth",
                               "The forge has gone cold. Strike a spark into it.", 570, 300);
    hearth.actions = {Action::Hide("fire_cold_hearth", 0, 0.8f), Action::Show("fire_lit_hearth", 0, 0.8f),
                      Action::Show("fire_hearth_flames", 0.4f, 0.5f), Action::Sound("ISpyFlame", 0),
                      Action::Effect("Sparks", 570, 270, 0.1f, "none"), Action::Track("ISpyFireAmbience", 0.5f)};
    Region sack = MakeRegion("fire_sack", "fire_hanging_sack", "yataghan", "Hanging sack",
                             "Something heavy hangs up there on old ropes.", 420, 490);
    sack.actions = {Action::Hide("fire_hanging_sack", 0, 0.6f), Action::Sound("ISpyChop", 0),
                    Action::Effect("ISpyDust", 420, 200, 0.3f, "none")};
    // The sack's script only hides the sack. revealAt 0.5 fades the egg piece in before the 0.6
    // hide ends.
    sack.revealAt = 0.5f;
    // With no requirement, the cauldron tips on a click and reveals the two crystal pieces.
    Region cauldron = MakeRegion("fire_cauldron", "fire_iron_cauldron", "", "Iron cauldron",
                                 "The cauldron wobbles. Tip it over.", 730, 250);
    cauldron.actions = {Action::Hide("fire_iron_cauldron", 0, 0.5f), Action::Show("fire_tipped_cauldron", 0, 0.5f),
                        Action::Sound("ISpyStoneRoll", 0), Action::Effect("ISpyDust", 720, 220, 0.2f, "none")};
    cauldron.revealAt = 0.5f;
    Region nest = MakeRegion("fire_nest", "fire_cinder_nest", "egg", "Nest of cinders",
                             "A nest of cinders waits for its egg.", 300, 330);
    // The door region is enabled at 1.0, just as the nest's 1.0 fade ends.
    nest.actions = {Action::Hide("fire_cinder_nest", 0, 1.0f), Action::Show("fire_awake_nest", 0, 1.0f),
                    Action::Sound("ISpyMagic", 0), Action::Effect("GlowSparkle", 300, 345, 0.3f, "fire_hanging_sack"),
                    Action::Enable("fire_door", 1.0f, 0.5f)};
    Region door = MakeRegion("fire_door", "fire_rune_door", "crystal", "Door of runes",
                             "The runes have a round socket. A crystal fits it.", 110, 330);
    door.actions = {Action::Hide("fire_rune_door", 0, 1.2f), Action::Show("fire_open_door", 0, 1.2f),
                    Action::Sound("ISpyMagic", 0), Action::Effect("RingFlash", 110, 330, 0.4f, "none")};
    s.regions = {hearth, sack, cauldron, nest, door};
    return s;
}

}  // namespace ispygen

// The air scene: terraces of stone on the clouds under a starry sky, a windmill that has lost
// a sail, a bare tree, a bank of cloud, a garden bed and a dark lantern. The nest settles in
// the tree, the pinion mends the windmill (whose wind blows the cloud away), the spade digs
// the garden and the glass star lights the lantern.

#include "SceneKit.h"

namespace ispygen {

namespace {

using picgen::Hex;
using picgen::Mix;
using picgen::SetColour;
namespace pal = picgen::palette;

// The cloud, stone, wood and grass colours shared by the backdrop and the props, so that the props
// sit in the same light as the scene behind them.
const Rgb kCloudLit = Hex(0xC8C4F0), kCloudShade = Hex(0x4A4488), kStone = Hex(0x8A86A8);
const Rgb kWood = Hex(0x6A4A36), kGrass = Hex(0x4A7A5A);
// Every random draw and every textured fill below takes this seed plus an offset, such as kSeed +
// 1, kSeed + 20 + i or kSeed + int(t[0]) + i, so that the draws of different layers are kept
// apart.
constexpr uint32_t kSeed = 0xA125;

// Paints the 800 x 600 backdrop from back to front, so each later layer covers the earlier ones:
// sky, stars, eight far clouds in the band y 230 to 330, twelve sea clouds about 75 px apart, then
// the terraces and the fireflies.
void Background(Canvas& c) {
    cairo_t* cr = c.Context();
    picgen::NightSky(cr, 600, 420, 150, 110, 40);
    picgen::Stars(cr, 800, 420, 220, kSeed);
    // Far clouds, then the terraces resting on nearer ones.
    for (int i = 0; i < 8; ++i)
        Cloud(cr, RandomRange(i, kSeed + 1, 0, 800), RandomRange(i, kSeed + 2, 230, 330), 200, 60,
              Mix(kCloudLit, kCloudShade, 0.5), Mix(kCloudShade, pal::kNight, 0.4), kSeed + i);
    // A low sea of cloud.
    for (int i = 0; i < 12; ++i)
        Cloud(cr, i * 75 + RandomRange(i, kSeed + 4, -20, 20), RandomRange(i, kSeed + 5, 440, 520), 180, 90,
              kCloudLit, kCloudShade, kSeed + 20 + i);
    // Fills the bottom 100 rows, from y 500 to 600, with a gradient, so that the sea of cloud has
    // a solid floor below it.
    cairo_rectangle(cr, 0, 500, 800, 100);
    GradientFill(cr, Mix(kCloudLit, kCloudShade, 0.5), kCloudShade);
    // Starts an empty path so that the first terrace shape is not joined to whatever path is left
    // after the gradient fill.
    cairo_new_path(cr);
    // Each row is {left x, top y, width}. For {40, 300, 260}, the loop below lays seven 40 px
    // blocks starting at x 40, 80 ... 280, because 6 x 40 = 240 < 260 and 7 x 40 is not.
    const double terraces[][3] = {{40, 300, 260}, {470, 270, 300}, {230, 372, 340}};
    for (const auto& t : terraces) {
        // Each block's stone is pulled toward the cloud shade by 0.2 times that block's Random01
        // draw.
        for (int i = 0; i * 40 < t[2]; ++i)
            StoneBlock(cr, t[0] + i * 40, t[1], 40, 26, Mix(kStone, kCloudShade, 0.2 * Random01(i, kSeed + 3)),
                       kSeed + int(t[0]) + i);
        // An 8 px grass strip from y t[1] - 6 to t[1] + 2, so it overlaps the top 2 rows of the
        // blocks.
        cairo_rectangle(cr, t[0], t[1] - 6, t[2], 8);
        MottledFill(cr, Mix(kGrass, {0, 0, 0}, 0.3), kGrass, 6, kSeed + int(t[1]));
        // Six tufts spaced width / 6 apart. For the 300 wide terrace at x 470, they fall at x 490,
        // 540, 590 ... 740.
        for (int i = 0; i < 6; ++i)
            GrassTuft(cr, t[0] + 20 + i * t[2] / 6, t[1] - 2, 12, kGrass, kSeed + i + int(t[0]), 6);
    }
    // Fireflies are drawn last, so they sit over the terraces as well as over the sky.
    picgen::Fireflies(cr, 60, 100, 740, 420, 20, kSeed + 6);
}

// Draws the windmill in a 200 x 240 picture. The tower is a trapezoid that narrows from x 60 to
// 140 at its foot to x 74 to 126 at y 100. The roof peaks at (100, 74). The sails turn about the
// hub at (100, 100).
void Windmill(Canvas& c, bool mended) {
    cairo_t* cr = c.Context();
    // The tower.
    cairo_move_to(cr, 60, 240);
    cairo_line_to(cr, 74, 100);
    cairo_line_to(cr, 126, 100);
    cairo_line_to(cr, 140, 240);
    cairo_close_path(cr);
    MottledFill(cr, Mix(kStone, {0, 0, 0}, 0.2), Mix(kStone, {1, 1, 1}, 0.15), 10, kSeed + 30);
    cairo_move_to(cr, 66, 104);
    cairo_line_to(cr, 100, 74);
    cairo_line_to(cr, 134, 104);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x5A2E3A));
    cairo_fill(cr);
    cairo_rectangle(cr, 90, 190, 20, 50);
    SetColour(cr, Hex(0x2A1A20));
    cairo_fill(cr);
    picgen::Light(cr, 100, 150, 14, pal::kGlowWarm, 0.7);
    // The sails: three, or four once the missing one is back.
    for (int i = 0; i < 4; ++i) {
        // Without the mend, the sail at i == 3 is left out. The sails drawn are then the ones at
        // 45, 135 and 225 degrees. The mended picture adds the fourth one at 315 degrees.
        if (!mended && i == 3) continue;
        const double a = kPi / 4 + i * kPi / 2;
        // Save and restore put the transform back after each sail, so each sail is turned from the
        // hub alone and the rotations do not add up from one sail to the next.
        cairo_save(cr);
        cairo_translate(cr, 100, 100);
        cairo_rotate(cr, a);
        // In the turned frame, the arm runs from 8 to 92 px out from the hub. The cloth spans 26
        // to 88 along the arm and y 4 to 24 across it, so every sail hangs on the same side of its
        // arm.
        Plank(cr, 8, -4, 84, 8, kWood, kSeed + 31 + i);
        cairo_rectangle(cr, 26, 4, 62, 20);
        SetColour(cr, Hex(0xE8E0D0), 0.85);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The hub is drawn after the sails. The two numbers passed to FillGold, 93 and 107, are the
    // hub's vertical extent, 100 ± 7.
    cairo_arc(cr, 100, 100, 7, 0, 2 * kPi);
    picgen::FillGold(cr, 93, 107);
}

// Draws the bare tree in a 160 x 200 picture: a trunk tapering from (80, 200) up to (90, 40), plus
// three branches. The nest variant adds a glow, the nest and a small bird of light.
void Tree(Canvas& c, bool nest) {
    cairo_t* cr = c.Context();
    Taper(cr, {{80, 200}, {84, 140}, {76, 90}, {90, 40}}, 16, 4, Hex(0x4A3A44));
    Taper(cr, {{80, 120}, {40, 90}, {20, 60}}, 7, 2, Hex(0x4A3A44));
    Taper(cr, {{84, 100}, {120, 70}, {140, 40}}, 7, 2, Hex(0x4A3A44));
    Taper(cr, {{40, 90}, {30, 50}, {36, 20}}, 3, 1, Hex(0x4A3A44));
    if (nest) {
        picgen::Light(cr, 84, 52, 40, pal::kGlowWarm, 0.6);
        cairo_save(cr);
        // Cairo stores path points already transformed, so the arc keeps the half-height squash
        // after the restore. The arc at (86, 110) with radius 22 lands at y 55, 44 px wide and 22
        // px tall. Its angles 0 to π give the lower half, a bowl.
        cairo_scale(cr, 1, 0.5);
        cairo_arc(cr, 86, 110, 22, 0, kPi);
        // The squash is undone before the fill, so the mottled pattern of the fill is not
        // flattened.
        cairo_restore(cr);
        MottledFill(cr, Hex(0x5A4020), Hex(0x9A7A40), 4, kSeed + 40);
        // A small bird of light.
        cairo_arc(cr, 88, 44, 8, 0, 2 * kPi);
        SetColour(cr, Hex(0xFFF0C0));
        cairo_fill(cr);
        picgen::Star(cr, 88, 44, 14, 4, 4);
        SetColour(cr, pal::kGoldLight, 0.7);
        cairo_fill(cr);
    }
}

// The bank is one cloud in a 220 x 140 picture, which leaves room around the shape for the
// region's grown mask and outline.
void CloudBank(Canvas& c) {
    cairo_t* cr = c.Context();
    Cloud(cr, 110, 74, 150, 54, Mix(kCloudLit, {1, 1, 1}, 0.2), kCloudShade, kSeed + 50);
}

// Draws a 140 x 40 bed between two planks at y 44 and y 86. When dug, it holds five flowers at x
// 24, 52, 80, 108 and 136, whose colours alternate by i % 2. Otherwise it holds four rocks at x
// 30, 62, 94 and 126.
void Garden(Canvas& c, bool dug) {
    cairo_t* cr = c.Context();
    cairo_rectangle(cr, 10, 50, 140, 40);
    MottledFill(cr, Hex(0x3A2A2A), Hex(0x5A4038), 6, kSeed + 60);
    Plank(cr, 6, 44, 148, 10, kWood, kSeed + 61);
    Plank(cr, 6, 86, 148, 10, kWood, kSeed + 62);
    if (dug)
        for (int i = 0; i < 5; ++i) {
            const double x = 24 + i * 28;
            // Each stem runs up from the bed at y 50 to y 6. The bloom drawn next is centred at y
            // 8, over the stem's tip.
            Taper(cr, {{x, 50}, {x + 2, 20}, {x, 6}}, 3, 1, kGrass);
            cairo_arc(cr, x, 8, 6, 0, 2 * kPi);
            SetColour(cr, i % 2 ? Hex(0xA0C8FF) : Hex(0xFFD0F0));
            cairo_fill(cr);
            picgen::Light(cr, x, 8, 12, pal::kGlowWarm, 0.4);
        }
    else
        for (int i = 0; i < 4; ++i) Rock(cr, 30 + i * 32, 62, 8, 5, kStone, kSeed + 63 + i);
}

// Draws a post, an arm, and a glass trapezoid that narrows from x 52 to 80 at the top to x 56 to
// 76 at the bottom. The glass is pale when lit and dark when not.
void Lantern(Canvas& c, bool lit) {
    cairo_t* cr = c.Context();
    Taper(cr, {{40, 200}, {40, 60}}, 6, 5, Hex(0x2A2A3A));
    Taper(cr, {{40, 60}, {52, 44}, {66, 46}}, 4, 3, Hex(0x2A2A3A));
    cairo_move_to(cr, 52, 48);
    cairo_line_to(cr, 80, 48);
    cairo_line_to(cr, 76, 90);
    cairo_line_to(cr, 56, 90);
    cairo_close_path(cr);
    SetColour(cr, lit ? Hex(0xFFF4C8) : Hex(0x30304A), 0.9);
    // The fill keeps its path, so the same trapezoid is stroked next as a 2 px dark frame.
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x1A1A28));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (lit) {
        picgen::Light(cr, 66, 70, 34, pal::kGlowWarm, 0.9);
        picgen::Star(cr, 66, 70, 9, 4, 5);
        SetColour(cr, Hex(0xC8F0FF));
        cairo_fill(cr);
    }
}

}  // namespace

// Assembles the scene's pictures, placements, tools and regions. The Builder later checks these
// and plays them through. Paired pictures such as air_windmill and air_windmill_mended are the
// before and after states of one prop.
Scene AirScene() {
    Scene s = NewScene(2, "Air");
    s.art = {
        Art("air_bg", 800, 600, Background),
        Art("air_windmill", 200, 240, [](Canvas& c) { Windmill(c, false); }),
        Art("air_windmill_mended", 200, 240, [](Canvas& c) { Windmill(c, true); }),
        Art("air_tree", 160, 200, [](Canvas& c) { Tree(c, false); }),
        Art("air_tree_nest", 160, 200, [](Canvas& c) { Tree(c, true); }),
        Art("air_cloud", 220, 140, CloudBank),
        Art("air_garden", 160, 100, [](Canvas& c) { Garden(c, false); }),
        Art("air_garden_dug", 160, 100, [](Canvas& c) { Garden(c, true); }),
        Art("air_lantern", 100, 200, [](Canvas& c) { Lantern(c, false); }),
        Art("air_lantern_lit", 100, 200, [](Canvas& c) { Lantern(c, true); }),
        Art("air_shadow", 160, 40, [](Canvas& c) { ShadowArt(c, 0.55); }),
        Art("air_twinkle", 60, 60, [](Canvas& c) { picgen::Twinkle(c.Context(), 30, 30, 26, pal::kMoon, 1.0); }),
    };
    // The layers are listed in drawing order. Each hidden "after" placement shares its before
    // picture's centre, so Hide and Show swap the two in place. Placements are centres on a screen
    // whose y counts up. For example, the 240 px windmill at y 440 spans y 320 to 560, and its 40
    // px shadow at y 328 spans y 308 to 348, at its foot.
    s.back = {
        Place("air_background", "air_bg", 400, 300),
        Multiply(Place("air_windmill_shadow", "air_shadow", 620, 328), 190),
        Place("air_broken_windmill", "air_windmill", 620, 440),
        Hidden(Place("air_mended_windmill", "air_windmill_mended", 620, 440)),
        Place("air_bare_tree", "air_tree", 140, 400),
        Hidden(Place("air_nest_tree", "air_tree_nest", 140, 400)),
        Place("air_garden_bed", "air_garden", 390, 275),
        Hidden(Place("air_blooming_garden", "air_garden_dug", 390, 275)),
        Place("air_dark_lantern", "air_lantern", 720, 230),
        Hidden(Place("air_lit_lantern", "air_lantern_lit", 720, 230)),
        Flick(Place("air_star_twinkle", "air_twinkle", 480, 540)),
    };
    // Front placements are laid out after the loose pieces, so the cloud bank covers any piece
    // whose spot lies under it.
    s.front = {
        Place("air_cloud_bank", "air_cloud", 230, 200),
    };

    // Each tool is cut into one piece per spot listed below it: four nest pieces, five pinion
    // pieces, five spade pieces and six glass star pieces.
    s.tools = {
        MakeTool("nest", "nest_", "Nest", "Nest", "It belongs in the bare tree.", DrawNest, 31, 0x202040, 0.15),
        MakeTool("pinion", "pinion_", "Pinion", "Pinion", "It mends the windmill.", DrawPinion, 32, 0x202040, 0.15),
        MakeTool("spade", "spade_", "Spade", "Spade", "It digs the garden bed.", DrawSpade, 33, 0x202040, 0.15),
        MakeTool("glass_star", "glass_star_", "GlassStar", "Glass star", "It lights the lantern.", DrawGlassStar, 34,
                 0x202040, 0.1),
    };
    // All nest pieces are free from the start, so the nest is the first tool the player can
    // complete.
    s.tools[0].spots = {Spot(300, 470, 20), Spot(540, 320, -25), Spot(60, 520, 15), Spot(760, 450, -30)};
    // The last pinion spot names the air_tree region. That piece stays hidden and disabled until
    // the nest opens the tree.
    s.tools[1].spots = {Spot(470, 430, -15), Spot(100, 250, 35), Spot(560, 180, -20), Spot(350, 560, 10),
                        Spot(150, 470, 0, 1.0f, "air_tree")};
    // The last two spade pieces wait for the air_cloud region. That region can only be opened
    // after the windmill is mended.
    s.tools[2].spots = {Spot(640, 250, 30), Spot(40, 330, -20), Spot(270, 280, 15),
                        Spot(200, 205, -30, 1.0f, "air_cloud"), Spot(265, 180, 20, 1.0f, "air_cloud")};
    // The last glass star piece waits for the garden, so the full chain is nest, tree, pinion,
    // windmill, cloud, spade, garden, glass star, lantern.
    s.tools[3].spots = {Spot(500, 520, 20), Spot(750, 560, -15), Spot(420, 330, 40), Spot(60, 170, -10),
                        Spot(680, 330, 25), Spot(390, 287, 0, 1.0f, "air_garden")};

    // The last two numbers repeat the placement centre of the bare tree, (140, 400).
    Region tree = MakeRegion("air_tree", "air_bare_tree", "nest", "Bare tree",
                             "A bird of light has nowhere to sleep. The tree needs a nest.", 140, 400);
    // The hide and the show share a start of 0 and 0.8f, so the bare tree and the nested tree
    // change together.
    tree.actions = {Action::Hide("air_bare_tree", 0, 0.8f), Action::Show("air_nest_tree", 0, 0.8f),
                    Action::Sound("ISpyMagic", 0), Action::Effect("GlowSparkle", 145, 450, 0.5f, "air_cloud_bank"),
                    Action::Track("ISpyAirAmbience", 0.5f)};
    Region windmill = MakeRegion("air_windmill", "air_broken_windmill", "pinion", "Broken windmill",
                                 "The windmill has lost a sail. A pinion would mend it.", 620, 440);
    // Enable names the air_cloud region. The Builder's start state turns off every region named by
    // an enable action, so the cloud cannot be opened before this action runs.
    windmill.actions = {Action::Hide("air_broken_windmill", 0, 0.8f), Action::Show("air_mended_windmill", 0, 0.8f),
                        Action::Sound("ISpyWind", 0.3f), Action::Effect("ISpyDust", 620, 440, 0.5f, "none"),
                        Action::Enable("air_cloud", 1.0f, 0.5f)};
    // The cloud requires no tool, so it opens as soon as the windmill has enabled it.
    Region cloud = MakeRegion("air_cloud", "air_cloud_bank", "", "Bank of cloud",
                              "The cloud hides something. Let the wind blow it away.", 230, 200);
    cloud.actions = {Action::Hide("air_cloud_bank", 0, 1.5f), Action::Sound("ISpyWind", 0)};
    // Pieces revealed by the cloud are shown at 0.5 and become findable at 1.3 (0.5 + 0.8), which
    // is how CollectActions appends their show and enable actions.
    cloud.revealAt = 0.5f;
    Region garden = MakeRegion("air_garden", "air_garden_bed", "spade", "Garden bed",
                               "The bed is hard and stony. Dig it.", 390, 275);
    garden.actions = {Action::Hide("air_garden_bed", 0, 0.8f), Action::Show("air_blooming_garden", 0, 0.8f),
                      Action::Sound("ISpyStoneRoll", 0), Action::Effect("ISpyDust", 390, 275, 0.1f, "none")};
    Region lantern = MakeRegion("air_lantern", "air_dark_lantern", "glass_star", "Dark lantern",
                                "The lantern is empty. A star of glass would shine in it.", 720, 230);
    lantern.actions = {Action::Hide("air_dark_lantern", 0, 1.0f), Action::Show("air_lit_lantern", 0, 1.0f),
                       Action::Sound("ISpyMagic", 0), Action::Effect("RingFlash", 740, 250, 0.3f, "none")};
    // Solve opens at most one region per pass, choosing the first ready one in this order.
    s.regions = {tree, windmill, cloud, garden, lantern};
    return s;
}

}  // namespace ispygen

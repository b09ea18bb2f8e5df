// The match-3 field's picture table: every file its resource list and its code name, at the
// sizes its drawing reads them with.
#include "FieldPictures.h"

#include "Pictures.h"

#include <cstdio>

namespace picgen {

namespace {

// Formats one int into a 160-character buffer and returns it as a string, so format must hold
// exactly one int conversion; longer results are cut short by snprintf. Example:
// Numbered("Wall%d.jpg", 2) gives "Wall2.jpg".
std::string Numbered(const char* format, int n) {
    char text[160];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// Folder names indexed by element number, in the order the header gives for DrawFloor, DrawWall
// and DrawEdgeAtlas (0 Water, 1 Air, 2 Ground, 3 Fire).
const char* const kElements[4] = {"Water", "Air", "Ground", "Fire"};
// Folder names indexed by book number, in the order ElementEmblem and DrawEnergyFrame use (0
// Earth, 1 Fire, 2 Air, 3 Water). That order differs from kElements, so the two tables cannot be
// swapped.
const char* const kBooks[4] = {"Ground", "Fire", "Air", "Water"};

}  // namespace

void DrawTiles(Canvas& atlas, int tileWidth, int tileHeight, int columns, int count,
               const std::function<void(Canvas& tile, int index)>& draw) {
    // Each tile is painted on a fresh transparent canvas, so glows drawn past a tile's edge are
    // cut off there. Example: with columns 5 and 44 by 44 tiles, index 7 lands at (2 * 44, 1 * 44)
    // = (88, 44).
    cairo_t* cr = atlas.Context();
    for (int i = 0; i < count; ++i) {
        Canvas tile(tileWidth, tileHeight);
        draw(tile, i);
        // Save and restore keep the tile surface from staying the atlas context's source once the
        // step ends.
        cairo_save(cr);
        cairo_set_source_surface(cr, tile.Surface(), (i % columns) * tileWidth,
                                 (i / columns) * tileHeight);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

std::vector<PictureEntry> FieldPictures() {
    // Entries are returned in the order they are added below.
    std::vector<PictureEntry> p;
    // onSheet defaults to true. The frame sequences below pass true only for their first frame
    // (caustic and energy n == 1, fish frame == 0), so each sequence adds one flagged entry.
    auto add = [&](std::string path, int w, int h, std::function<void(Canvas&)> draw,
                   bool onSheet = true) {
        p.push_back({std::move(path), w, h, std::move(draw), onSheet});
    };
    // Prefix shared by the chip, particle, receiver, panel and map pictures; the field styles,
    // caustics and energy frames build their own paths.
    const std::string f = "textures/field/";

    // Chips and what lies on them.
    add(f + "Chips.png", 256, 256, DrawChipAtlas);
    add(f + "ChipsBlik.png", 1024, 1024, DrawChipGlints);
    add(f + "SquareExterns.png", 256, 512, DrawSquareExterns);
    add(f + "Ice.png", 256, 256, DrawIceAtlas);
    add(f + "Breakings.png", 256, 256, DrawWallCracks);
    // Each piece kind gets its own seed (11, 12, 13), so the ice, stone and rubbish sheets do not
    // repeat each other's scatter.
    add(f + "IcePieces.png", 128, 128, [](Canvas& c) { DrawPieces(c, PieceKind::Ice, 11); });
    add(f + "StonePieces.png", 128, 128, [](Canvas& c) { DrawPieces(c, PieceKind::Stone, 12); });
    add(f + "MusorPieces.png", 128, 128, [](Canvas& c) { DrawPieces(c, PieceKind::Rubbish, 13); });
    add(f + "Strata_1.png", 256, 256, DrawStrataAtlas);
    // Nine suffixes, each paired with seed 40 + i (40 to 48), so every Pieces_ file is a different
    // scatter of earth.
    const char* const suffixes[] = {"on", "ht", "me", "ix", "lf", "ne", "le", "as", "ph"};
    for (int i = 0; i < 9; ++i)
        add(f + "Pieces_" + suffixes[i] + ".png", 128, 128,
            [i](Canvas& c) { DrawPieces(c, PieceKind::Earth, 40 + i); });

    // The field styles: per element its floor, three depths of earth and the rim; per style
    // its backdrop and rim decals; the caustics of the four water styles.
    for (int e = 0; e < 4; ++e) {
        // For e = 2 this is "textures/fields/Ground/", and e itself is passed to the drawers, so
        // folder and look stay matched through kElements.
        const std::string dir = "textures/fields/" + std::string(kElements[e]) + "/";
        add(dir + "Floor.jpg", 256, 256, [e](Canvas& c) { DrawFloor(c, e); });
        // Depths 1 to 3 become Wall1.jpg to Wall3.jpg, and the same number goes to DrawWall.
        for (int depth = 1; depth <= 3; ++depth)
            add(dir + Numbered("Wall%d.jpg", depth), 256, 256,
                [e, depth](Canvas& c) { DrawWall(c, e, depth); });
        add(dir + "Edge.png", 512, 256, [e](Canvas& c) { DrawEdgeAtlas(c, e); });
    }
    // Sixteen styles: the files are numbered 1 to 16, while the drawers get 0 to 15.
    for (int s = 0; s < 16; ++s) {
        add(Numbered("textures/fields/Fon%d.jpg", s + 1), 256, 256,
            [s](Canvas& c) { DrawBackdrop(c, s); });
        add(Numbered("textures/fields/LevelScope%d.png", s + 1), 256, 256,
            [s](Canvas& c) { DrawScopeDecals(c, s); });
    }
    // Four sets of 32 frames, 128 entries. Files count from 001, frames from 0. Example: set 2, n
    // 5 gives "textures/fields/styles/2/caustics/caustic_005.jpg" drawn by DrawCausticFrame(c, 2,
    // 4).
    for (int set = 1; set <= 4; ++set)
        for (int n = 1; n <= 32; ++n)
            add(Numbered("textures/fields/styles/%d/caustics/", set) +
                    Numbered("caustic_%03d.jpg", n),
                256, 256, [set, n](Canvas& c) { DrawCausticFrame(c, set, n - 1); }, n == 1);
    // Book 0 gives "textures/energy/Ground/caustics_001.jpg" for n 1, drawn as DrawEnergyFrame(c,
    // 0, 0).
    for (int book = 0; book < 4; ++book)
        for (int n = 1; n <= 32; ++n)
            add("textures/energy/" + std::string(kBooks[book]) + Numbered("/caustics_%03d.jpg", n),
                256, 256, [book, n](Canvas& c) { DrawEnergyFrame(c, book, n - 1); }, n == 1);

    // Lights and flights.
    add("textures/Particles/coin.jpg", 64, 64, DrawCoin);
    add("textures/Particles/ring.jpg", 128, 128, DrawRingFlash);
    add("textures/Particles/ray.png", 64, 16, DrawRay);
    add("textures/Particles/adot.png", 32, 32, DrawGlowDot);
    add(f + "EnergyPart.png", 32, 32, DrawEnergyParticle);
    add(f + "LightBall.png", 64, 64, DrawLightBall);
    add(f + "Bonus.png", 64, 64, DrawBonusSparkle);
    add(f + "Arrows.png", 256, 128, DrawChainArrows);
    add(f + "Wonder1.png", 256, 64, DrawRibbon);
    add(f + "Hvost1.png", 1024, 64, DrawCometTail);
    add(f + "Superb.png", 256, 512, DrawPraise);
    add(f + "StatDivizor.png", 256, 16, DrawStatDivider);

    // Receivers.
    add(f + "Receivers_1.png", 512, 512, DrawReceivers);
    add(f + "ReceiversSymbols.png", 1024, 512, DrawReceiverSymbols);
    add(f + "RecTreeGlow.png", 214, 200, DrawTreeGlow);
    // Stages 1 to 5 share the 214 by 200 size of RecTreeGlow, so all six pictures use the same
    // tree anchor, kTreeX and kTreeY.
    for (int stage = 1; stage <= 5; ++stage)
        add(f + Numbered("RecTree%d.png", stage), 214, 200,
            [stage](Canvas& c) { DrawTree(c, stage); });
    add(f + "RecWaterFall.png", 146, 512, DrawWaterfall);
    add(f + "RecArrow.png", 256, 128, DrawGuideArrow);

    // The fish of the deep-water styles, sixteen frames of a swim each.
    const char* const fish[] = {"clown", "lion", "treug"};
    // Three kinds of 16 frames make 48 entries. Unlike the caustics, these file numbers start at 0
    // ("clown0.png" to "clown15.png"), matching the frame passed to DrawFish.
    for (int kind = 0; kind < 3; ++kind)
        for (int frame = 0; frame < 16; ++frame)
            add(f + "fish/" + fish[kind] + Numbered("%d.png", frame), 96, 64,
                [kind, frame](Canvas& c) { DrawFish(c, kind, frame); }, frame == 0);

    // The panel, its buttons, the test tube, the bonus slots and the map.
    const std::string panel = f + "panel/";
    add(panel + "PanelDown.png", 800, 44, DrawPanelBand);
    // The top rim is drawn horizontal; the left and right rims are the same vertical drawing under
    // two names.
    add(panel + "PanelUp.png", 800, 6, [](Canvas& c) { DrawPanelRim(c, false); });
    add(panel + "PanelLeft.png", 6, 550, [](Canvas& c) { DrawPanelRim(c, true); });
    add(panel + "PanelRight.png", 6, 550, [](Canvas& c) { DrawPanelRim(c, true); });
    const char* const looks[] = {"Normal", "Active", "Pressed"};
    // The cast relies on looks listing its names in the order of the ButtonLook enumerators:
    // Normal, Active, Pressed.
    for (int l = 0; l < 3; ++l) {
        const ButtonLook look = static_cast<ButtonLook>(l);
        add(panel + "GameMap" + looks[l] + ".png", 48, 36,
            [look](Canvas& c) { DrawMapButton(c, look); });
        add(panel + "MapClose" + looks[l] + ".png", 40, 40,
            [look](Canvas& c) { DrawCloseButton(c, look); });
    }
    // The tube parts share a width of 25 pixels. The glass and frame are 600 tall; the liquid is
    // 560.
    add(panel + "Probirka.png", 25, 600, DrawTubeGlass);
    add(panel + "ProbRamka.png", 25, 600, DrawTubeFrame);
    add(panel + "ProbFill.png", 25, 560, DrawTubeLiquid);
    add(panel + "ProbUp.png", 25, 24, DrawTubeSurface);
    add(panel + "ProbFillBlur.png", 25, 64, DrawTubeWarning);
    add(panel + "Bubble.png", 64, 64, DrawTubeBubble);
    // Slots 0 to 3 become IBonus1 to IBonus4, each with four pictures. The empty frame is 72
    // pixels, larger than the 64-pixel pictures drawn over it.
    for (int b = 0; b < 4; ++b) {
        const std::string name = panel + Numbered("IBonus%d", b + 1);
        add(name + "Empty.png", 72, 72, [b](Canvas& c) { DrawBonusFrame(c, b); });
        add(name + "Filled.png", 64, 64, [b](Canvas& c) { DrawBonusIcon(c, b); });
        add(name + "Active.png", 64, 64, [b](Canvas& c) { DrawBonusOverlay(c, b); });
        add(name + "Small.png", 48, 48, [b](Canvas& c) { DrawBonusCursor(c, b); });
    }
    const std::string map = f + "map/";
    add(map + "Map.png", 640, 480, DrawMap);
    add(map + "MapEarth.jpg", 256, 256, DrawMapEarth);
    add(map + "MapScope.png", 256, 256, DrawMapBorder);
    add(map + "MapSymbols.png", 256, 256, DrawMapSymbols);
    add(map + "MapImages.png", 256, 128, DrawMapImages);
    add(f + "Mouse.png", 128, 32, DrawDemoMouse);
    return p;
}

}  // namespace picgen

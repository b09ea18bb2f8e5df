#pragma once

#include "Canvas.h"
#include "Paint.h"
#include "Tileable.h"

#include <functional>
#include <string>

// Drawing functions of the match-3 field's pictures (FieldPictures.cpp lists them).
namespace picgen {

// Draws each of count tiles on a scratch picture of its own and lays it into the atlas at
// tile column i mod columns, tile row i div columns, so that no glow or shadow runs into a
// neighbouring tile. draw gets the tile's index; tiles it leaves empty stay transparent.
void DrawTiles(Canvas& atlas, int tileWidth, int tileHeight, int columns, int count,
               const std::function<void(Canvas& tile, int index)>& draw);

// Paints an atlas of square tiles centred on cell corners: each tile that some corner mask
// names alone in table is painted from shade(mask, x, y), x and y measured from the corner
// (y up), so a tile cannot drift from the table that reads it.
void PaintCornerTiles(Canvas& atlas, int tile, int perRow, int tileCount,
                      const std::function<int(int tile)>& maskOfTile,
                      const std::function<Rgba(int mask, double x, double y)>& shade);

// Chips and what lies on them.
void DrawChipAtlas(Canvas& canvas);
void DrawChipGlints(Canvas& canvas);
void DrawSquareExterns(Canvas& canvas);
void DrawIceAtlas(Canvas& canvas);
void DrawWallCracks(Canvas& canvas);
enum class PieceKind { Ice, Stone, Rubbish, Earth };
void DrawPieces(Canvas& canvas, PieceKind kind, uint32_t seed);
// A clod of earth with root threads: light (to be tinted) or dark brown.
void Clod(cairo_t* cr, double cx, double cy, double radius, Dice& dice, bool light);

// The looks of the field styles; element 0 Water, 1 Air, 2 Ground, 3 Fire (the order of the
// style numbers).
void DrawStrataAtlas(Canvas& canvas);
void DrawFloor(Canvas& canvas, int element);
void DrawWall(Canvas& canvas, int element, int depth);
void DrawEdgeAtlas(Canvas& canvas, int element);
void DrawBackdrop(Canvas& canvas, int style);
void DrawScopeDecals(Canvas& canvas, int style);
void DrawCausticFrame(Canvas& canvas, int set, int frame);
void DrawEnergyFrame(Canvas& canvas, int book, int frame);

// Lights, flights and praise.
void DrawCoin(Canvas& canvas);
void DrawRingFlash(Canvas& canvas);
void DrawRay(Canvas& canvas);
void DrawGlowDot(Canvas& canvas);
void DrawEnergyParticle(Canvas& canvas);
void DrawLightBall(Canvas& canvas);
void DrawBonusSparkle(Canvas& canvas);
void DrawTubeBubble(Canvas& canvas);
void DrawChainArrows(Canvas& canvas);
void DrawRibbon(Canvas& canvas);
void DrawCometTail(Canvas& canvas);
void DrawPraise(Canvas& canvas);
void DrawStatDivider(Canvas& canvas);

// Receivers.
void DrawReceivers(Canvas& canvas);
void DrawReceiverSymbols(Canvas& canvas);
void DrawTreeGlow(Canvas& canvas);
void DrawTree(Canvas& canvas, int stage);
void DrawWaterfall(Canvas& canvas);
void DrawGuideArrow(Canvas& canvas);
void DrawFish(Canvas& canvas, int kind, int frame);

// The panel, the test tube, the bonus slots and the map.
void DrawPanelBand(Canvas& canvas);
void DrawPanelRim(Canvas& canvas, bool vertical);
enum class ButtonLook { Normal, Active, Pressed };
void DrawMapButton(Canvas& canvas, ButtonLook look);
void DrawCloseButton(Canvas& canvas, ButtonLook look);
void DrawTubeGlass(Canvas& canvas);
void DrawTubeFrame(Canvas& canvas);
void DrawTubeLiquid(Canvas& canvas);
void DrawTubeSurface(Canvas& canvas);
void DrawTubeWarning(Canvas& canvas);
void DrawBonusFrame(Canvas& canvas, int bonus);
void DrawBonusIcon(Canvas& canvas, int bonus);
void DrawBonusOverlay(Canvas& canvas, int bonus);
void DrawBonusCursor(Canvas& canvas, int bonus);
void DrawMap(Canvas& canvas);
void DrawMapEarth(Canvas& canvas);
void DrawMapBorder(Canvas& canvas);
void DrawMapSymbols(Canvas& canvas);
void DrawMapImages(Canvas& canvas);
void DrawDemoMouse(Canvas& canvas);

// Four small levels, one per element, put together as the field draws them (for review).
void DrawFieldPreviews(Canvas& canvas);
constexpr int kFieldPreviewWidth = 14 * 44 * 2, kFieldPreviewHeight = 9 * 44 * 2;

// Shared with the screens: an element's emblem (0 Earth, 1 Fire, 2 Air, 3 Water, the books'
// order), centred on (cx, cy), size its full height.
void ElementEmblem(cairo_t* cr, int book, double cx, double cy, double size, double glow);

}  // namespace picgen

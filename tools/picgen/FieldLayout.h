#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

// Where the match-3 field reads its atlases, as its drawing code indexes them. The tile
// pictures are drawn by inverting these tables: each tile is painted from the corner mask it
// serves, so a picture cannot drift from the table that reads it.
namespace picgen::field {

constexpr int kCell = 44;

// The field's rim (edge texture, 11 tiles a row): the corner mask of the four slots around a
// corner (1 lower left, 2 lower right, 4 upper left, 8 upper right; a set bit is a slot
// without open ground) picks one or two tiles.
struct EdgeTiles {
    int first, second;  // -1: none
};
constexpr EdgeTiles kEdgeTilesByMask[16] = {
    {-1, -1}, {5, -1},  {3, -1},  {23, -1}, {27, -1}, {16, -1}, {2, 22}, {22, -1},
    {25, -1}, {0, 24},  {14, -1}, {24, -1}, {26, -1}, {0, -1},  {2, -1}, {-1, -1}};
constexpr int kEdgeTilesPerRow = 11;

// The cut rim of the earth (strata texture): per four-bit mask of the corner's cells that
// hold earth (same bits), the piece's place in the 88-pixel square around the corner (the
// corner at (44, 44), y up) and its window on the texture (v up). Masks 6 and 9 reuse the
// pieces of 4 + 2 and 1 + 8; 0 and 15 have none.
struct StrataPiece {
    int x, y, width, height;
    double u0, u1, v0, v1;
};
constexpr StrataPiece kStrataPieces[16] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {22, 22, 33, 44, 0.7734375, 0.90234375, 0.828125, 1.0},
    {33, 22, 33, 44, 0.47265625, 0.6015625, 0.828125, 1.0},
    {22, 33, 44, 22, 0.171875, 0.34375, 0.52734375, 0.61328125},
    {22, 22, 33, 44, 0.7734375, 0.90234375, 0.484375, 0.65625},
    {33, 22, 22, 44, 0.04296875, 0.12890625, 0.65625, 0.828125},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {22, 22, 44, 44, 0.0, 0.171875, 0.484375, 0.65625},
    {33, 22, 33, 44, 0.47265625, 0.6015625, 0.484375, 0.65625},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {33, 22, 22, 44, 0.38671875, 0.47265625, 0.65625, 0.828125},
    {22, 33, 33, 33, 0.34375, 0.47265625, 0.52734375, 0.65625},
    {22, 33, 44, 22, 0.171875, 0.34375, 0.87109375, 0.95703125},
    {22, 22, 44, 44, 0.0, 0.171875, 0.828125, 1.0},
    {22, 22, 33, 33, 0.34375, 0.47265625, 0.828125, 0.95703125},
    {0, 0, 0, 0, 0, 0, 0, 0}};

// The overview map's border (32-pixel tiles, eight a row): the code of the corner's existing
// cells (1 lower left, 2 lower right, 4 upper left, 8 upper right) picks one or two tiles.
constexpr EdgeTiles kMapTilesByCode[16] = {
    {-1, -1}, {2, -1},  {0, -1},  {1, -1}, {18, -1}, {10, -1}, {4, 11}, {11, -1},
    {16, -1}, {3, 12},  {8, -1},  {12, -1}, {17, -1}, {3, -1}, {4, -1}, {-1, -1}};
constexpr int kMapTile = 32;
constexpr int kMapTilesPerRow = 8;

// The single mask a tile is drawn for: the entry of the table that names it alone.
template <size_t N>
constexpr int MaskOfTile(const EdgeTiles (&table)[N], int tile) {
    for (size_t m = 0; m < N; ++m)
        if (table[m].first == tile && table[m].second < 0) return static_cast<int>(m);
    return -1;
}

// Signed distance from a point to the union of the quadrants around a corner at the origin
// (y up) that mask names with the bits above: negative inside the union.
inline double QuadrantDistance(int mask, double x, double y) {
    if (mask == 0) return 1e9;
    if (mask == 15) return -1e9;
    auto distanceTo = [&](int bit) {
        const double sx = (bit == 1 || bit == 4) ? -1 : 1, sy = (bit == 1 || bit == 2) ? -1 : 1;
        return std::hypot(std::max(0.0, -x * sx), std::max(0.0, -y * sy));
    };
    double in = 1e9, out = 1e9;
    for (int bit : {1, 2, 4, 8}) {
        if (mask & bit)
            in = std::min(in, distanceTo(bit));
        else
            out = std::min(out, distanceTo(bit));
    }
    return in > 0 ? in : -out;
}

// Cell bonuses on "#SquareExterns" (44-pixel tiles, five a row).
constexpr int kRubbishTile = 3;
constexpr int kStoneTile = 41;

}  // namespace picgen::field

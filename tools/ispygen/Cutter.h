#pragma once
// Cuts a tool's picture into pieces along jagged lines, the way a broken thing comes apart.

#include "Canvas.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ispygen {

struct Piece {
    std::shared_ptr<picgen::Canvas> canvas;  // the piece, cropped to its pixels
    // Its lower-left corner relative to the centre of the tool's picture (y up): drawn there
    // beside the other pieces, they make up the tool again.
    int offsetX = 0, offsetY = 0;
};

// count pieces of about the same size, each in one part; the cut edges are shaded a little.
std::vector<Piece> CutIntoPieces(const picgen::Canvas& tool, int count, uint32_t seed);

// Shades a picture towards a colour (multiplied in by amount), keeping its alpha.
void Tint(picgen::Canvas& canvas, uint32_t rgb, double amount);

}  // namespace ispygen

#pragma once

#include "Canvas.h"
#include "Paint.h"

#include <cstdint>
#include <functional>
#include <vector>

// Pieces for pictures that tile: periodic noise, drawing that wraps around the edges, and
// pixel-by-pixel painting from a function.
namespace picgen {

// Gradient noise on an integer lattice that repeats after a given number of cells on each
// axis, so a picture made from it tiles (and an animation looped through z repeats).
class PeriodicNoise {
public:
    explicit PeriodicNoise(uint32_t seed);
    // About -1..1; periods in lattice cells, at most 256.
    double At(double x, double y, int periodX, int periodY) const;
    double At(double x, double y, double z, int periodX, int periodY, int periodZ) const;
    // Sums octaves of halving amplitude and doubling frequency: x, y in 0..1 of the picture,
    // cells the lattice cells across it at the first octave.
    double Fractal(double x, double y, int cells, int octaves, double roughness = 0.5) const;
    double Fractal(double x, double y, double z, int cells, int cellsZ, int octaves,
                   double roughness = 0.5) const;

private:
    int Hash(int x, int y, int z) const;
    uint8_t permutation_[512];
};

// Runs draw once for each copy of the picture around it (offsets of -1, 0 and 1 picture
// sizes), so that a shape crossing an edge comes back in on the other side.
void Wrapped(cairo_t* cr, double width, double height, const std::function<void()>& draw);

// Paints every pixel from shade(x, y) (pixel centres, 0..width, 0..height), which answers a
// straight (not premultiplied) colour and alpha.
struct Rgba {
    double r, g, b, a;
};
void PaintPixels(Canvas& canvas, const std::function<Rgba(double x, double y)>& shade);

// Straight colour and alpha of one pixel (rows from the top).
Rgba PixelAt(const Canvas& canvas, int x, int y);

double Smooth(double edge0, double edge1, double x);

}  // namespace picgen

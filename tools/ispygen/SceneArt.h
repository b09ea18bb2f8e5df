#pragma once
// The painting vocabulary of the hidden-object scenes: mottled stone and moss, rocks, roots,
// leaves and grass, planks, clouds, water, glows and soft shadows. Everything paints in
// Cairo's own coordinates (y down) on the canvas it is given.

#include "Canvas.h"
#include "Paint.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ispygen {

using picgen::Rgb;
using Points = std::vector<std::pair<double, double>>;

constexpr double kPi = 3.14159265358979323846;

// Smooth fractal noise in 0..1 with features about `cell` pixels wide.
double Noise(double x, double y, double cell, uint32_t seed);
// A stable random number in 0..1 for (i, seed).
double Random01(uint32_t i, uint32_t seed);
double RandomRange(uint32_t i, uint32_t seed, double low, double high);

// Fills the current path with a mottled mix of two colours (the path is consumed).
void MottledFill(cairo_t* cr, Rgb dark, Rgb light, double cell, uint32_t seed, double alpha = 1.0);
// Fills the current path with a vertical gradient over its extents (the path is kept).
void GradientFill(cairo_t* cr, Rgb top, Rgb bottom, double alpha = 1.0);
// Darkens the lower part and lightens the upper rim of the current path, as moonlight from
// above does (the path is kept).
void ShadeFromAbove(cairo_t* cr, double light, double dark);

// An irregular rounded closed shape round (cx, cy).
void BlobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double lumpiness,
              uint32_t seed, int points = 12);
// A smooth closed path through the points (a Catmull-Rom loop).
void SmoothLoop(cairo_t* cr, const Points& points);
// A smooth open path through the points.
void SmoothCurve(cairo_t* cr, const Points& points);

// A stone: mottled, lit from above, with a few cracks.
void Rock(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb base, uint32_t seed);
// A mossy cap over the top of an ellipse round (cx, cy).
void MossCap(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb moss, uint32_t seed);
// A hewn block with chipped corners.
void StoneBlock(cairo_t* cr, double x, double y, double w, double h, Rgb base, uint32_t seed);
// A wooden board with grain.
void Plank(cairo_t* cr, double x, double y, double w, double h, Rgb base, uint32_t seed);

// A tapering stroke along the points, from width w0 to w1 (roots, branches, vines, stalks).
void Taper(cairo_t* cr, const Points& points, double w0, double w1, Rgb colour, double alpha = 1.0);
// A pointed leaf from (x, y) along angle (radians, Cairo's).
void Leaf(cairo_t* cr, double x, double y, double length, double width, double angle, Rgb colour,
          double alpha = 1.0);
// A tuft of blades rising from (x, baseY).
void GrassTuft(cairo_t* cr, double x, double baseY, double height, Rgb colour, uint32_t seed,
               int blades = 9);
// A fern frond from (x, y) along angle.
void Fern(cairo_t* cr, double x, double y, double length, double angle, Rgb colour, uint32_t seed);
// A small mushroom standing on (x, groundY); glowing ones carry a halo.
void Mushroom(cairo_t* cr, double x, double groundY, double size, Rgb cap, bool glow);
// Small stones strewn over a band.
void Pebbles(cairo_t* cr, double x0, double x1, double y0, double y1, int count, Rgb base,
             uint32_t seed);
// A round cloud of overlapping puffs, lit from the top.
void Cloud(cairo_t* cr, double cx, double cy, double w, double h, Rgb lit, Rgb shade, uint32_t seed);
// Moonlit ripples over a band of water.
void Ripples(cairo_t* cr, double x0, double x1, double y0, double y1, Rgb light, uint32_t seed,
             int count);

// A soft shadow for multiply drawing: the canvas is white (no change) with a dark ellipse
// of the given darkness (0 none, 1 black) fading out towards its edge.
void ShadowArt(picgen::Canvas& canvas, double darkness);
// A soft light laid additively over the canvas.
void AddLight(picgen::Canvas& canvas, double cx, double cy, double radius, Rgb colour, double alpha);

}  // namespace ispygen

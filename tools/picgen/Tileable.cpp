/*
 * Supplies tileable building blocks for textures: periodic gradient noise, repeated drawing across
 * tile edges, direct pixel fill and readback on a cairo image surface, and a smoothstep.
 * PeriodicNoise shuffles a 256-entry table from a seed, and At blends gradients at the eight
 * corners of the lattice cell around a point. Lattice indices are wrapped by the given periods, so
 * the noise repeats with them. Fractal sums octaves whose periods double each time, so the sum
 * still repeats once per unit of x and y. PaintPixels and PixelAt read and write premultiplied
 * 32-bit pixels directly, flushing the surface first.
 */
#include "Tileable.h"

#include <algorithm>
#include <cmath>

namespace picgen {

namespace {

// A true modulo: −1 with period 4 gives 3, where % alone would give −1.
int Wrap(int value, int period) {
    const int m = value % period;
    return m < 0 ? m + period : m;
}

// The quintic 6t⁵ − 15t⁴ + 10t³. Its first and second derivatives are zero at 0 and 1, so the
// noise shows no creases along cell borders.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Twelve edge directions of a cube, the usual gradient set.
double Gradient3(int hash, double x, double y, double z) {
    // Masking with 15 maps 16 hash values onto the twelve directions, with four of them used
    // twice.
    switch (hash & 15) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    case 11: return -y - z;
    case 12: return x + y;
    case 13: return -x + y;
    case 14: return -y + z;
    default: return -y - z;
    }
}

}  // namespace

PeriodicNoise::PeriodicNoise(uint32_t seed) {
    Dice dice(seed);
    for (int i = 0; i < 256; ++i) permutation_[i] = static_cast<uint8_t>(i);
    // Shuffles the table by swapping each slot with a random slot at or below it.
    for (int i = 255; i > 0; --i) {
        const int j = static_cast<int>(dice.Unit() * (i + 1));
        std::swap(permutation_[i], permutation_[j]);
    }
    // The copy doubles the table to 512 entries. Hash's indices reach at most 255 + 255 = 510, so
    // they never run off the end.
    for (int i = 0; i < 256; ++i) permutation_[256 + i] = permutation_[i];
}

int PeriodicNoise::Hash(int x, int y, int z) const {
    return permutation_[permutation_[permutation_[x & 255] + (y & 255)] + (z & 255)];
}

double PeriodicNoise::At(double x, double y, int periodX, int periodY) const {
    return At(x, y, 0.0, periodX, periodY, 1);
}

double PeriodicNoise::At(double x, double y, double z, int periodX, int periodY,
                         int periodZ) const {
    // floor, not truncation, so negative inputs land in the correct cell.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y)),
              z0 = static_cast<int>(std::floor(z));
    const double fx = x - x0, fy = y - y0, fz = z - z0;
    // Wrapping the lattice corners by the period makes the values at x and at x + periodX
    // identical.
    const int xa = Wrap(x0, periodX), xb = Wrap(x0 + 1, periodX);
    const int ya = Wrap(y0, periodY), yb = Wrap(y0 + 1, periodY);
    const int za = Wrap(z0, periodZ), zb = Wrap(z0 + 1, periodZ);
    const double u = Fade(fx), v = Fade(fy), w = Fade(fz);
    auto g = [&](int ix, int iy, int iz, double dx, double dy, double dz) {
        return Gradient3(Hash(ix, iy, iz), dx, dy, dz);
    };
    const double x00 = Lerp(g(xa, ya, za, fx, fy, fz), g(xb, ya, za, fx - 1, fy, fz), u);
    const double x10 = Lerp(g(xa, yb, za, fx, fy - 1, fz), g(xb, yb, za, fx - 1, fy - 1, fz), u);
    const double x01 = Lerp(g(xa, ya, zb, fx, fy, fz - 1), g(xb, ya, zb, fx - 1, fy, fz - 1), u);
    const double x11 =
        Lerp(g(xa, yb, zb, fx, fy - 1, fz - 1), g(xb, yb, zb, fx - 1, fy - 1, fz - 1), u);
    // Blends the eight corner gradients along x, then y, then z, using the faded weights.
    return Lerp(Lerp(x00, x10, v), Lerp(x01, x11, v), w);
}

double PeriodicNoise::Fractal(double x, double y, int cells, int octaves,
                              double roughness) const {
    return Fractal(x, y, 0.0, cells, 1, octaves, roughness);
}

double PeriodicNoise::Fractal(double x, double y, double z, int cells, int cellsZ, int octaves,
                              double roughness) const {
    double sum = 0, amplitude = 1, total = 0;
    int c = cells;
    // Octave o samples c = cells × 2^o lattice cells per unit, with period c, so every octave
    // tiles on the same unit square. The loop stops early once c passes 256: with cells 64 and 5
    // octaves, only c = 64, 128 and 256 are summed.
    for (int o = 0; o < octaves && c <= 256; ++o) {
        // Each octave is shifted so that lattice points of the octaves do not line up.
        sum += amplitude * At(x * c + 17.3 * o, y * c + 9.1 * o, z * cellsZ, c, c, cellsZ);
        total += amplitude;
        amplitude *= roughness;
        c *= 2;
    }
    // Dividing by the summed weights keeps the result in the same range as a single octave.
    return sum / total;
}

void Wrapped(cairo_t* cr, double width, double height, const std::function<void()>& draw) {
    // Draws nine copies at offsets of −1, 0 and +1 tile in each direction, so a shape crossing one
    // edge also shows at the opposite edge.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            cairo_save(cr);
            cairo_translate(cr, i * width, j * height);
            draw();
            cairo_restore(cr);
        }
}

void PaintPixels(Canvas& canvas, const std::function<Rgba(double x, double y)>& shade) {
    cairo_surface_t* surface = canvas.Surface();
    // The flush is needed before touching the pixel data directly, and mark_dirty afterwards tells
    // cairo the data changed.
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < canvas.Height(); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.Width(); ++x) {
            // Shading is sampled at pixel centres.
            const Rgba c = shade(x + 0.5, y + 0.5);
            const double a = std::clamp(c.a, 0.0, 1.0);
            auto byte = [&](double v) {
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255.0));
            };
            // Writes premultiplied ARGB, one native 32-bit word per pixel with alpha in the top
            // byte. For example, (1, 0.5, 0, 0.5) is stored as alpha 128, red 128, green 64 and
            // blue 0.
            row[x] = static_cast<uint32_t>(std::lround(a * 255.0)) << 24 | byte(c.r) << 16 |
                     byte(c.g) << 8 | byte(c.b);
        }
    }
    cairo_surface_mark_dirty(surface);
}

Rgba PixelAt(const Canvas& canvas, int x, int y) {
    cairo_surface_flush(canvas.Surface());
    const uint8_t* data = cairo_image_surface_get_data(canvas.Surface());
    const int stride = cairo_image_surface_get_stride(canvas.Surface());
    const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
    const double a = (p >> 24) / 255.0;
    // A fully transparent pixel returns all zeros, since un-premultiplying would divide by zero.
    if (a <= 0) return {0, 0, 0, 0};
    return {((p >> 16) & 255) / 255.0 / a, ((p >> 8) & 255) / 255.0 / a, (p & 255) / 255.0 / a, a};
}

// The classic smoothstep curve: 0 below edge0, 1 above edge1, and 3t² − 2t³ in between. For
// example, Smooth(0, 10, 5) is 0.5.
double Smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace picgen

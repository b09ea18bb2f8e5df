/*
 * Breaks a tool's picture into pieces and shades pictures towards a colour, reading and writing
 * the pixel memory of the canvases' image surfaces directly. Cutting picks well-spread seeds among
 * the tool's solid pixels and evens the piece sizes out with centroid rounds. A final noisy
 * assignment makes the borders jagged, then stray fragments are handed to neighbouring pieces.
 * Each piece is finally cropped to its own canvas with a darkened cut rim. Every direct access is
 * bracketed by a surface flush before reading and a mark-dirty after writing.
 */
#include "Cutter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ispygen {

namespace {

// Only pixels at or above this alpha count as seeds, centroids and towards the size check, yet
// every pixel with nonzero alpha still gets an owner, so faint edges follow the pieces.
constexpr int kSolid = 40;  // alpha that counts as part of the tool when cutting

// Mixes the coordinates with the seed into one deterministic value, so the same tool and seed
// always cut the same way.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Smooth noise in -1..1 with features about `cell` pixels wide.
double ValueNoise(double x, double y, double cell, uint32_t seed) {
    x /= cell;
    y /= cell;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // The low 16 bits span 0..65535; dividing by 32767.5 and subtracting 1 maps them onto -1..1,
    // e.g. 0 gives -1 and 65535 gives 1.
    auto corner = [&](int cx, int cy) { return (Hash(cx, cy, seed) & 0xFFFF) / 32767.5 - 1.0; };
    // Smoothstep weights make the blend ease in and out, e.g. fx 0.25 gives 0.15625 and fx 0.5
    // gives 0.5.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = corner(x0, y0) * (1 - sx) + corner(x0 + 1, y0) * sx;
    const double bottom = corner(x0, y0 + 1) * (1 - sx) + corner(x0 + 1, y0 + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Pixels are 32-bit words with alpha in the top byte; rows are addressed by stride, which can
// exceed width times 4.
struct Pixels {
    int width, height, stride;
    uint8_t* data;
    uint32_t& At(int x, int y) { return *reinterpret_cast<uint32_t*>(data + y * stride + x * 4); }
    int Alpha(int x, int y) { return At(x, y) >> 24; }
};

Pixels PixelsOf(const picgen::Canvas& canvas) {
    cairo_surface_t* s = canvas.Surface();
    // Flushing first makes sure any pending drawing has landed in the memory read below.
    cairo_surface_flush(s);
    return {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
            cairo_image_surface_get_stride(s), cairo_image_surface_get_data(s)};
}

// Colour channels are premultiplied, so each one is clamped to alpha to stay valid, while alpha
// itself is kept; e.g. 200 at 0.72 becomes 144.
uint32_t Scale(uint32_t premultiplied, double factor) {
    const uint32_t a = premultiplied >> 24;
    uint32_t out = a << 24;
    for (int shift : {0, 8, 16}) {
        const double c = ((premultiplied >> shift) & 0xFF) * factor;
        out |= uint32_t(std::clamp(c, 0.0, double(a))) << shift;
    }
    return out;
}

}  // namespace

std::vector<Piece> CutIntoPieces(const picgen::Canvas& tool, int count, uint32_t seed) {
    Pixels in = PixelsOf(tool);
    const int w = in.width, h = in.height;
    std::vector<std::pair<int, int>> solid;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (in.Alpha(x, y) >= kSolid) solid.push_back({x, y});
    // Demands at least 20 solid pixels per piece, e.g. 100 for 5 pieces; this also keeps the
    // modulo below from dividing by zero.
    if (solid.size() < size_t(count) * 20) throw std::runtime_error("a tool too small to cut");

    // Seeds spread over the tool: each next one as far as possible from the others.
    std::vector<std::pair<double, double>> seeds;
    const auto& first = solid[Hash(1, 2, seed) % solid.size()];
    seeds.push_back({double(first.first), double(first.second)});
    // Each solid pixel's squared distance to its nearest seed so far, refreshed only against the
    // newest seed on each pass, so every new seed is the pixel farthest from all earlier ones.
    std::vector<double> nearest(solid.size(), std::numeric_limits<double>::max());
    while (int(seeds.size()) < count) {
        size_t best = 0;
        for (size_t i = 0; i < solid.size(); ++i) {
            const double dx = solid[i].first - seeds.back().first;
            const double dy = solid[i].second - seeds.back().second;
            nearest[i] = std::min(nearest[i], dx * dx + dy * dy);
            if (nearest[i] > nearest[best]) best = i;
        }
        seeds.push_back({double(solid[best].first), double(solid[best].second)});
    }
    // Lloyd steps even the sizes out.
    std::vector<int> owner(size_t(w) * h, -1);
    // Gives each nonzero-alpha pixel to its nearest seed; jagged mode shifts the pixel by up to
    // 4.5 px of noise with 3 px features, so the borders wobble, and transparent pixels keep owner
    // -1.
    auto assign = [&](bool jagged) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (in.Alpha(x, y) == 0) continue;
                const double jx = jagged ? 4.5 * ValueNoise(x, y, 3.0, seed) : 0.0;
                const double jy = jagged ? 4.5 * ValueNoise(x, y, 3.0, seed + 7) : 0.0;
                double best = std::numeric_limits<double>::max();
                for (int s = 0; s < count; ++s) {
                    const double dx = x + jx - seeds[s].first, dy = y + jy - seeds[s].second;
                    const double d = dx * dx + dy * dy;
                    if (d < best) best = d, owner[y * w + x] = s;
                }
            }
    };
    // Four rounds of assigning, then moving each seed to the centroid of its solid pixels; a seed
    // that owns none stays where it is.
    for (int round = 0; round < 4; ++round) {
        assign(false);
        std::vector<double> sx(count, 0), sy(count, 0), n(count, 0);
        for (const auto& p : solid) {
            const int s = owner[p.second * w + p.first];
            sx[s] += p.first, sy[s] += p.second, n[s] += 1;
        }
        for (int s = 0; s < count; ++s)
            if (n[s] > 0) seeds[s] = {sx[s] / n[s], sy[s] / n[s]};
    }
    // The jittered assignment can leave a piece in several disconnected bits, which the next loop
    // repairs.
    assign(true);

    // Each piece keeps its largest part; stray bits join the neighbour they touch most.
    for (int round = 0; round < 3; ++round) {
        std::vector<int> component(size_t(w) * h, -1);
        std::vector<int> sizes;
        std::vector<int> componentOwner;
        for (int start = 0; start < w * h; ++start) {
            if (owner[start] < 0 || component[start] >= 0) continue;
            const int id = int(sizes.size());
            sizes.push_back(0);
            componentOwner.push_back(owner[start]);
            std::vector<int> stack{start};
            component[start] = id;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                ++sizes[id];
                const int x = at % w, y = at / w;
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                    const int j = n[1] * w + n[0];
                    if (owner[j] == owner[start] && component[j] < 0) {
                        component[j] = id;
                        stack.push_back(j);
                    }
                }
            }
        }
        std::vector<int> largest(count, -1);
        for (size_t c = 0; c < sizes.size(); ++c) {
            int& l = largest[componentOwner[c]];
            // Ties keep the component found first in scan order.
            if (l < 0 || sizes[c] > sizes[l]) l = int(c);
        }
        bool changed = false;
        // A pixel outside its owner's largest part takes the owner with the most votes from
        // main-part pixels in its 5x5 window; ties go to the lowest index, and with no votes it
        // stays as it is.
        for (int i = 0; i < w * h; ++i) {
            if (owner[i] < 0 || largest[owner[i]] == component[i]) continue;
            const int x = i % w, y = i / w;
            std::vector<int> votes(count, 0);
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const int j = ny * w + nx;
                    if (owner[j] >= 0 && largest[owner[j]] == component[j]) ++votes[owner[j]];
                }
            const int winner = int(std::max_element(votes.begin(), votes.end()) - votes.begin());
            if (votes[winner] > 0) owner[i] = winner, changed = true;
        }
        if (!changed) break;
    }

    std::vector<Piece> pieces;
    for (int s = 0; s < count; ++s) {
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (owner[y * w + x] == s) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        // No pixel owned means the box never moved off its starting values.
        if (x1 < 0) throw std::runtime_error("a piece came out empty");
        auto canvas = std::make_shared<picgen::Canvas>(x1 - x0 + 1, y1 - y0 + 1);
        Pixels out = PixelsOf(*canvas);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (owner[y * w + x] != s) continue;
                // The cut edge: a darker rim where another piece was joined on.
                int across = 0;
                // Counts solid 8-neighbours owned by another piece; any one of them darkens this
                // pixel to 72%.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const int o = owner[ny * w + nx];
                        if (o >= 0 && o != s && in.Alpha(nx, ny) >= kSolid) ++across;
                    }
                out.At(x - x0, y - y0) = across ? Scale(in.At(x, y), 0.72) : in.At(x, y);
            }
        cairo_surface_mark_dirty(canvas->Surface());
        // Image rows grow downward while offsets use y up, so the bottom row y1 lies h-1-y1 above
        // the base; e.g. w 100, h 80, x0 10, y1 59 gives offsets -40 and -20.
        pieces.push_back({canvas, x0 - w / 2, (h - 1 - y1) - h / 2});
    }
    return pieces;
}

void Tint(picgen::Canvas& canvas, uint32_t rgb, double amount) {
    if (amount <= 0.0) return;
    Pixels p = PixelsOf(canvas);
    // Stored byte 0 is blue, so tint[0] takes rgb's low byte; each channel is multiplied by
    // 1-amount+amount*tint, e.g. amount 0.5 with a tint channel of 0 halves that channel.
    const double tint[3] = {(rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                            ((rgb >> 16) & 0xFF) / 255.0};  // b, g, r as stored
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t& px = p.At(x, y);
            uint32_t out = px & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const double v = ((px >> (8 * c)) & 0xFF) * (1.0 - amount + amount * tint[c]);
                out |= uint32_t(std::lround(v)) << (8 * c);
            }
            px = out;
        }
    cairo_surface_mark_dirty(canvas.Surface());
}

}  // namespace ispygen

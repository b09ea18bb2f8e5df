/*
 * Renders a card's layers with cairo and compares two composites pixel by pixel to find where one
 * planned difference shows. Composite stacks the separately painted layers for one variant.
 * FindPatch turns the changed pixels into a patch picture with a hit mask, and Patch::Hits tests
 * clicks against that mask. PlanCard scatters props with a seeded Dice and keeps each candidate
 * difference only when Acceptable finds its patch clear, within the size bounds, inside the margin
 * and apart from the patches already taken. Each check renders both copies afresh, so every
 * candidate costs two full composites.
 */
#include "Planner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cardgen {

using namespace picgen;

namespace {

// A pixel counts as changed only when one of its four byte channels moves by more than 3 out of
// 255.
constexpr int kChangedAbove = 3;   // a channel that moves more than this is part of the patch
// The four channel changes are summed; for example a shift of 20 in each of red, green and blue
// (60) is strong, while one channel moving by 40 is changed but not strong.
constexpr int kStrongAbove = 48;   // summed channel change of a clearly visible pixel
// Acceptable rejects a patch whose longer side is under 20 pixels, so 15x30 passes but 15x15 does
// not.
constexpr int kMinPatchSide = 20;  // the longer side of a patch
// Both sides must be at most 80, so 90x10 fails even though it is narrow.
constexpr int kMaxPatchSide = 80;
constexpr int kMinStrongPixels = 40;
// Used as the gap in Rect::Overlaps, so neighbouring patches keep at least 8 untouched columns or
// rows between them.
constexpr int kSeparation = 8;  // free pixels between two patches
constexpr int kClickRadius = 5;

// Flushes first so any pending drawing is in the buffer before its raw words are read, one 32-bit
// word per pixel with alpha in the top byte as the callers use it.
const uint32_t* Pixels(const Canvas& c) {
    cairo_surface_flush(c.Surface());
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(c.Surface()));
}
// Cairo's stride is in bytes and may pad each row, so rows are indexed by stride / 4 pixels rather
// than by the width.
int StridePixels(const Canvas& c) {
    return cairo_image_surface_get_stride(c.Surface()) / 4;
}

// Extracts the 8-bit channel at the given shift; with shift 16, 0x00FF0000 against 0x00800000
// gives 127.
int ChannelDelta(uint32_t a, uint32_t b, int shift) {
    return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
}

struct Rect {
    int left, top, right, bottom;  // right and bottom exclusive
    // True when the rectangles come closer than gap pixels. With gap 8 and this box ending at
    // right 50, another box starting at left 57 overlaps (only columns 50 to 56 are free), and one
    // starting at 58 does not.
    bool Overlaps(const Rect& o, int gap) const {
        return left - gap < o.right && o.left - gap < right && top - gap < o.bottom &&
               o.top - gap < bottom;
    }
};

}  // namespace

bool Patch::Hits(int x, int y, int radius) const {
    // A point outside the patch's box never hits, even when the radius would reach mask pixels
    // near the edge.
    if (x < left || x >= left + width || y < top || y >= top + height) return false;
    // Scans the square of side 2 * radius + 1 around the point, clipped to the patch, for any mask
    // pixel.
    for (int j = std::max(0, y - top - radius); j <= std::min(height - 1, y - top + radius); ++j)
        for (int i = std::max(0, x - left - radius); i <= std::min(width - 1, x - left + radius);
             ++i)
            if (mask[size_t(j) * width + i]) return true;
    return false;
}

std::unique_ptr<Canvas> Composite(const CardSpec& card, int variant) {
    auto out = std::make_unique<Canvas>(kCardWidth, kCardHeight);
    // Layer -1 is painted first and each later layer is painted over the result, so higher layers
    // cover lower ones. The variant goes to PaintLayer for every layer; callers pass -1 for the
    // left copy and a difference index for the right.
    for (int layer = -1; layer < kLayerCount; ++layer) {
        Canvas part(kCardWidth, kCardHeight);
        PaintLayer(part.Context(), card, layer, variant);
        cairo_set_source_surface(out->Context(), part.Surface(), 0, 0);
        cairo_paint(out->Context());
    }
    return out;
}

LayerPicture RenderLayer(const CardSpec& card, int layer) {
    Canvas full(kCardWidth, kCardHeight);
    // The layer is painted alone as the left copy (variant -1), then cropped to the box of its
    // pixels with nonzero alpha.
    PaintLayer(full.Context(), card, layer, -1);
    const uint32_t* px = Pixels(full);
    const int stride = StridePixels(full);
    int left = kCardWidth, top = kCardHeight, right = 0, bottom = 0;
    for (int y = 0; y < kCardHeight; ++y)
        for (int x = 0; x < kCardWidth; ++x)
            if (px[y * stride + x] >> 24) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    LayerPicture out;
    // The background is never cropped; it keeps the full card size at 0,0.
    if (layer < 0) left = top = 0, right = kCardWidth, bottom = kCardHeight;
    // A layer with no visible pixel becomes a 1x1 picture at 0,0, so the canvas is never
    // zero-sized.
    if (right <= left) left = top = 0, right = bottom = 1;
    out.left = left, out.top = top;
    out.picture = std::make_unique<Canvas>(right - left, bottom - top);
    // Painting the full layer at -left, -top places the box's corner at the crop's origin.
    cairo_set_source_surface(out.picture->Context(), full.Surface(), -left, -top);
    cairo_paint(out.picture->Context());
    return out;
}

Patch FindPatch(const Canvas& left, const Canvas& right) {
    const uint32_t* a = Pixels(left);
    const uint32_t* b = Pixels(right);
    // Both canvases are indexed with the left one's stride, so both must be card-sized images of
    // the same layout.
    const int stride = StridePixels(left);
    const int w = kCardWidth, h = kCardHeight;
    std::vector<uint8_t> changed(size_t(w) * h, 0);
    Patch patch;
    // The box starts inverted; if no pixel marks it, right stays at or below left and the patch
    // comes back empty.
    Rect box{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = a[y * stride + x], q = b[y * stride + x];
            int sum = 0, most = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = ChannelDelta(p, q, shift);
                sum += d, most = std::max(most, d);
            }
            if (most <= kChangedAbove) continue;
            // A changed pixel counts toward strongPixels even when it lies in the margin and marks
            // nothing, so a change confined to the margin gives width 0 with a nonzero strong
            // count.
            if (sum > kStrongAbove) ++patch.strongPixels;
            // Grown by one pixel so that the patch's edge blends into equal pixels.
            // Kept inside the picture: the card's frame is drawn over its margin.
            const int inner = int(kMargin);
            for (int j = std::max(inner, y - 1); j <= std::min(h - 1 - inner, y + 1); ++j)
                for (int i = std::max(inner, x - 1); i <= std::min(w - 1 - inner, x + 1); ++i) {
                    changed[size_t(j) * w + i] = 1;
                    box.left = std::min(box.left, i), box.right = std::max(box.right, i + 1);
                    box.top = std::min(box.top, j), box.bottom = std::max(box.bottom, j + 1);
                }
        }
    // No pixel was marked: width stays 0, picture stays null and mask empty; callers test width 0.
    if (box.right <= box.left) return patch;
    patch.left = box.left, patch.top = box.top;
    patch.width = box.right - box.left, patch.height = box.bottom - box.top;
    patch.picture = std::make_unique<Canvas>(patch.width, patch.height);
    // The raw data is written directly, so the surface is flushed first and marked dirty
    // afterwards so cairo picks up the new pixels.
    cairo_surface_flush(patch.picture->Surface());
    uint32_t* out =
        reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(patch.picture->Surface()));
    const int outStride = StridePixels(*patch.picture);
    // Records which patch pixels received a copied pixel, as the base of the hit mask.
    std::vector<uint8_t> opaque(size_t(patch.width) * patch.height, 0);
    for (int y = 0; y < patch.height; ++y)
        for (int x = 0; x < patch.width; ++x) {
            if (!changed[size_t(y + box.top) * w + x + box.left]) continue;
            // The right copy is opaque inside the picture: its pixel replaces the left's.
            out[y * outStride + x] = b[(y + box.top) * stride + x + box.left] | 0xFF000000u;
            opaque[size_t(y) * patch.width + x] = 1;
        }
    cairo_surface_mark_dirty(patch.picture->Surface());
    patch.mask.assign(opaque.size(), false);
    for (int y = 0; y < patch.height; ++y)
        for (int x = 0; x < patch.width; ++x) {
            if (!opaque[size_t(y) * patch.width + x]) continue;
            // Each copied pixel marks the 5x5 square around it, clipped to the patch, so the mask
            // grows by two pixels but never beyond the patch's box.
            for (int j = std::max(0, y - 2); j <= std::min(patch.height - 1, y + 2); ++j)
                for (int i = std::max(0, x - 2); i <= std::min(patch.width - 1, x + 2); ++i)
                    patch.mask[size_t(j) * patch.width + i] = true;
        }
    return patch;
}

namespace {

struct Palette {
    std::vector<Prop> ground, sky, middle;
    std::vector<Rgb> colours;
};

// Realms 0 to 2 have their own sets; any other realm value gets the last set. A kind listed twice,
// such as Flower for realm 0, is picked twice as often.
Palette PropsOf(int realm) {
    switch (realm) {
        case 0:
            return {{Prop::Flower, Prop::Mushroom, Prop::Stone, Prop::Flower},
                    {Prop::Twinkle, Prop::Lantern, Prop::Bird},
                    {Prop::Bird, Prop::Twinkle},
                    {Hex(0xFFC45E), Hex(0xF27AA8), Hex(0xB58CFF), Hex(0x7FD8FF), Hex(0xE2475A)}};
        case 1:
            return {{Prop::Crystal, Prop::Mushroom, Prop::Stone, Prop::Flower},
                    {Prop::Twinkle, Prop::Lantern, Prop::Bird},
                    {Prop::Bird, Prop::Twinkle},
                    {Hex(0xFF7A2A), Hex(0xFFD77A), Hex(0xE2475A), Hex(0x7FD8FF), Hex(0xB58CFF)}};
        case 2:
            return {{Prop::Flower, Prop::Crystal, Prop::Stone, Prop::Leaf},
                    {Prop::Twinkle, Prop::Bird, Prop::Lantern},
                    {Prop::Bird, Prop::Twinkle},
                    {Hex(0xFFFFFF), Hex(0xB58CFF), Hex(0x7FD8FF), Hex(0xF27AA8), Hex(0xFFC45E)}};
        default:
            return {{Prop::Stone, Prop::Crystal, Prop::Leaf, Prop::Flower},
                    {Prop::Twinkle, Prop::Bird, Prop::Lantern},
                    {Prop::Bird, Prop::Twinkle},
                    {Hex(0x6FF2E6), Hex(0xF28A7A), Hex(0xFFF4E6), Hex(0xFFC45E), Hex(0xB58CFF)}};
    }
}

// Where a zone's props stand (their base point) and which layer draws them.
struct Zone {
    // The x, y and size ranges the props are drawn from; ground draws on layer 0, middle on layer
    // 2 and sky on layer 3.
    double x0, x1, y0, y1, size0, size1;
    int layer;
};
const Zone kGround{20, 216, 268, 336, 16, 26, 0};
const Zone kSky{22, 214, 26, 184, 14, 24, 3};
const Zone kMiddle{22, 214, 160, 250, 14, 22, 2};

PlacedProp RandomProp(Dice& dice, const Zone& zone, const std::vector<Prop>& kinds,
                      const std::vector<Rgb>& colours) {
    // The braced list evaluates its elements left to right, so kind, x, y, size and colour are
    // always drawn in that order and a given seed always yields the same props. Kind and colour
    // are chosen by scaling Unit() by the list length.
    PlacedProp p{kinds[size_t(dice.Unit() * kinds.size())],
                 dice.Range(zone.x0, zone.x1),
                 dice.Range(zone.y0, zone.y1),
                 dice.Range(zone.size0, zone.size1),
                 colours[size_t(dice.Unit() * colours.size())],
                 zone.layer};
    return p;
}

Rect BoxOf(const Patch& p) {
    return {p.left, p.top, p.left + p.width, p.top + p.height};
}

// Checks one more difference against the card as planned so far.
bool Acceptable(const CardSpec& card, int difference, const std::vector<Rect>& taken, Rect& box) {
    // Both copies include every prop planned so far, including the candidate just pushed, so the
    // patch shows the candidate together with anything it covers or uncovers.
    auto left = Composite(card, -1);
    auto right = Composite(card, difference);
    const Patch patch = FindPatch(*left, *right);
    // Rejects a difference that shows nowhere or has fewer than 40 clearly changed pixels.
    if (patch.width == 0 || patch.strongPixels < kMinStrongPixels) return false;
    if (std::max(patch.width, patch.height) < kMinPatchSide) return false;
    if (patch.width > kMaxPatchSide || patch.height > kMaxPatchSide) return false;
    box = BoxOf(patch);
    // The debug line is printed whenever CARDGEN_DEBUG is set, and only for candidates that passed
    // the strength and size checks.
    if (std::getenv("CARDGEN_DEBUG"))
        std::fprintf(stderr, "card %d diff %d: %d,%d %dx%d strong %d\n", card.index, difference,
                     patch.left, patch.top, patch.width, patch.height, patch.strongPixels);
    if (box.left < kMargin || box.top < kMargin || box.right > kCardWidth - kMargin ||
        box.bottom > kCardHeight - kMargin)
        return false;
    // The new box must keep kSeparation from every box already accepted, so a press meant for one
    // difference never lands near another.
    for (const Rect& other : taken)
        if (box.Overlaps(other, kSeparation)) return false;
    return true;
}

}  // namespace

bool PlanCard(CardSpec& card) {
    // The Dice seed comes from the card's seed in unsigned arithmetic, so it wraps rather than
    // overflows; seed 1 gives 7936.
    Dice dice(card.seed * 7919u + 17u);
    const Palette palette = PropsOf(card.realm);
    // Clearing first lets a card be planned again from the same seed with the same result.
    card.props.clear();
    // Props that stay the same on both copies: the search needs things that do not differ.
    for (int i = 0; i < 5; ++i)
        card.props.push_back(RandomProp(dice, kGround, palette.ground, palette.colours));
    for (int i = 0; i < 3; ++i)
        card.props.push_back(RandomProp(dice, kSky, {Prop::Twinkle}, palette.colours));

    std::vector<Rect> taken;
    int made = 0;
    // The required presses first: a lantern added in the sky, a crystal missing at the edge.
    for (const RequiredHit& hit : RequiredHits()) {
        if (hit.card != card.index) continue;
        // hit.y counts upward from the card's bottom; subtracting from kCardHeight gives the
        // y-downward row the props use.
        const double x = hit.x, y = kCardHeight - hit.y;
        const bool high = y < kHorizon;
        // Above the horizon a lantern is added at the press point on layer 3; below it a crystal
        // is removed on layer 0, placed 10 pixels right of and below the point.
        PlacedProp p{high ? Prop::Lantern : Prop::Crystal,
                     high ? x : x + 10,
                     high ? y : y + 10,
                     24,
                     palette.colours[0],
                     high ? 3 : 0};
        p.change = high ? Change::Add : Change::Remove;
        p.difference = made;
        card.props.push_back(p);
        Rect box;
        // A required press has exactly one try; if its patch fails any check, the whole card
        // fails.
        if (!Acceptable(card, made, taken, box)) {
            std::fprintf(stderr, "card %d: the required press (%d, %d) gets no clear patch\n",
                         card.index, hit.x, hit.y);
            return false;
        }
        taken.push_back(box);
        ++made;
    }
    const Change cycle[3] = {Change::Add, Change::Remove, Change::Recolour};
    const Zone* zones[3] = {&kGround, &kSky, &kMiddle};
    // The 4000 tries are shared by all the card's random differences, not counted per difference.
    for (int tries = 0; made < card.differenceCount && tries < 4000; ++tries) {
        // The change kind and zone depend only on made and the card index, so a rejected try
        // retries the same kind in the same zone with new random placement. For card 5 the first
        // random difference is a recolour in the middle zone: 5 % 3 = 2 and (0 + 2) % 3 = 2.
        const int pick = (made + card.index) % 3;
        const Zone& zone = *zones[(made + card.index / 2) % 3];
        const std::vector<Prop>& kinds = zone.layer == 0   ? palette.ground
                                         : zone.layer == 3 ? palette.sky
                                                           : palette.middle;
        PlacedProp p = RandomProp(dice, zone, kinds, palette.colours);
        p.change = cycle[pick];
        p.difference = made;
        if (p.change == Change::Recolour) {
            // A hue far from the first: the colour change must be plain to see.
            do {
                p.changedColour = palette.colours[size_t(dice.Unit() * palette.colours.size())];
            } while (std::abs(p.changedColour.r - p.colour.r) +
                         std::abs(p.changedColour.g - p.colour.g) +
                         std::abs(p.changedColour.b - p.colour.b) <
                     0.6);
            // Kinds whose colour hardly shows become ones whose colour does.
            if (p.kind == Prop::Stone) p.kind = Prop::Mushroom;
            // A twinkle in the sky becomes a lantern and in other zones a bird.
            if (p.kind == Prop::Twinkle) p.kind = zone.layer == 3 ? Prop::Lantern : Prop::Bird;
        }
        card.props.push_back(p);
        Rect box;
        if (Acceptable(card, made, taken, box)) {
            taken.push_back(box);
            ++made;
        } else {
            // A rejected candidate is taken out so it does not show in later composites; the dice
            // have still advanced.
            card.props.pop_back();
        }
    }
    // Required presses count toward differenceCount, so a card needs the tries only for the rest.
    if (made < card.differenceCount) {
        std::fprintf(stderr, "card %d: only %d of %d differences fit\n", card.index, made,
                     card.differenceCount);
        return false;
    }
    return true;
}

}  // namespace cardgen

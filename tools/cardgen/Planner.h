#pragma once

#include <memory>
#include <vector>

#include "Canvas.h"
#include "Cards.h"

// Renders cards as the game shows them and finds where a difference shows: the patches, their
// hit masks and a point that finds each difference alone.
namespace cardgen {

// One layer of a card as the game loads it: the picture cropped to its content and its place.
struct LayerPicture {
    std::unique_ptr<picgen::Canvas> picture;
    int left = 0, top = 0;  // in the card, y downward
};

// A difference found by comparing the right copy with the left: the patch picture (the right
// copy's pixels where they differ, transparent elsewhere), its place and its hit mask.
struct Patch {
    std::unique_ptr<picgen::Canvas> picture;
    int left = 0, top = 0, width = 0, height = 0;  // in the card, y downward
    int strongPixels = 0;                          // pixels that differ clearly
    std::vector<bool> mask;                        // opaque part grown by two pixels
    bool Hits(int x, int y, int radius) const;     // card pixel, y downward
};

// The card with every layer, as a composite of the separately drawn layers.
std::unique_ptr<picgen::Canvas> Composite(const CardSpec& card, int variant);
LayerPicture RenderLayer(const CardSpec& card, int layer);
// Where the composites differ; an empty patch (width 0) when they do not.
Patch FindPatch(const picgen::Canvas& left, const picgen::Canvas& right);

// Scatters the props of the card and chooses its differences (the required hits first);
// false with a message when the card cannot hold them.
bool PlanCard(CardSpec& card);

}  // namespace cardgen

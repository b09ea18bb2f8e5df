/*
 * Holds the table of the sixteen card scenes and paints a card one layer at a time: first the
 * layer's own picture, then the props set on that layer, so the props lie over it. SceneTable
 * hands out cards with empty prop lists, and PaintLayer reads its props from whichever CardSpec it
 * is given. Its variant argument picks the single difference to apply, so the left copy and every
 * right copy are painted from the same spec.
 */
#include "Cards.h"

namespace cardgen {

using picgen::Hex;

const std::vector<RequiredHit>& RequiredHits() {
    // The presentation of the play modes presses these two points of card 6.
    static const std::vector<RequiredHit> hits = {{6, 101, 226}, {6, 12, 122}};
    return hits;
}

std::vector<CardSpec> SceneTable() {
    using L = Landmark;
    using C = Creature;
    using F = Flourish;
    // index, realm, seed, landmark (x, y, scale), creature (x, y, scale, faces left), flourish,
    // differences
    const std::vector<CardScene> scenes = {
        {0, 0, 11, L::Oak, 120, 262, 1.0, C::Deer, 62, 300, 0.9, false, F::Fireflies, 6},
        {1, 0, 12, L::MushroomHouse, 140, 270, 1.0, C::Owl, 60, 292, 1.0, false, F::Lanterns, 7},
        {2, 0, 13, L::Stones, 118, 258, 1.0, C::Fox, 170, 312, 1.0, true, F::Moon, 8},
        {3, 0, 14, L::Castle, 118, 250, 0.9, C::Cat, 186, 318, 1.0, false, F::Sparkles, 6},
        {4, 1, 21, L::Volcano, 118, 246, 1.0, C::Dragon, 150, 120, 0.9, false, F::Embers, 7},
        {5, 1, 22, L::Castle, 124, 256, 0.95, C::Bird, 64, 110, 0.9, true, F::Moon, 8},
        {6, 1, 23, L::Stones, 150, 262, 0.95, C::Fox, 70, 318, 1.0, false, F::Lanterns, 7},
        {7, 1, 24, L::Oak, 118, 264, 0.95, C::Butterfly, 176, 312, 0.9, false, F::Sparkles, 6},
        {8, 2, 31, L::Windmill, 130, 262, 1.0, C::Bird, 66, 130, 0.8, false, F::ShootingStar, 7},
        {9, 2, 32, L::Island, 124, 160, 1.0, C::Butterfly, 60, 300, 0.9, false, F::Aurora, 8},
        {10, 2, 33, L::Castle, 118, 256, 0.9, C::Owl, 190, 314, 0.9, false, F::Moon, 6},
        {11, 2, 34, L::Lighthouse, 76, 270, 0.95, C::Dragon, 156, 140, 0.8, true, F::Lanterns, 7},
        {12, 3, 41, L::Lighthouse, 160, 252, 1.0, C::Fish, 70, 262, 1.0, false, F::Moon, 8},
        {13, 3, 42, L::Island, 118, 190, 0.9, C::Bird, 180, 92, 0.7, true, F::Bubbles, 6},
        {14, 3, 43, L::Castle, 118, 236, 0.85, C::Fish, 170, 290, 0.9, true, F::Aurora, 7},
        {15, 3, 44, L::Stones, 120, 250, 0.9, C::Cat, 52, 318, 0.9, false, F::Bubbles, 8},
    };
    // Each CardScene passes through CardSpec's explicit constructor, so every card returned has an
    // empty props list.
    return std::vector<CardSpec>(scenes.begin(), scenes.end());
}

void PaintLayer(cairo_t* cr, const CardSpec& card, int layer, int variant) {
    switch (layer) {
    case -1: PaintCardBackground(cr, card.realm, card.seed); break;
    case 0: PaintLandscape(cr, card.realm, card.seed); break;
    case 1:
        PaintLandmark(cr, card.landmark, card.realm, card.landmarkX, card.landmarkY,
                      card.landmarkScale);
        break;
    case 2:
        PaintCreature(cr, card.creature, card.realm, card.creatureX, card.creatureY,
                      card.creatureScale, card.creatureFacesLeft);
        break;
    // Layer 3, and any value above it, lands here. The seed is offset by 5 so the flourish is
    // drawn from a different seed than the background and the landscape.
    default: PaintFlourish(cr, card.flourish, card.realm, card.seed + 5); break;
    }
    for (const PlacedProp& p : card.props) {
        if (p.layer != layer) continue;
        // A prop with difference -1 never counts as changed, not even for variant -1. For
        // difference 2, an Add prop shows only at variant 2, a Remove prop shows at every variant
        // but 2, and a Recolour prop takes changedColour only at 2.
        const bool changed = p.difference >= 0 && p.difference == variant;
        if (p.change == Change::Add && !changed) continue;
        if (p.change == Change::Remove && changed) continue;
        const Rgb colour = p.change == Change::Recolour && changed ? p.changedColour : p.colour;
        PaintProp(cr, p.kind, p.x, p.y, p.size, colour);
    }
}

}  // namespace cardgen

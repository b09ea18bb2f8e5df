#pragma once

#include <cstdint>
#include <vector>

#include "CardArt.h"

// The sixteen cards, each described once: its scene, the small props scattered over it and
// the differences among them. Card c belongs to chapter page c and realm c / 4.
namespace cardgen {

constexpr int kCardCount = 16;
constexpr int kLayerCount = 4;  // landscape, landmark, creature, flourish

// How a prop takes part in the differences: always there, only on the right copy (added),
// only on the left copy (missing on the right), or in another colour on the right.
enum class Change { None, Add, Remove, Recolour };

struct PlacedProp {
    Prop kind;
    double x, y, size;
    Rgb colour;
    int layer;
    Change change = Change::None;
    int difference = -1;  // the difference this prop makes, -1 for none
    Rgb changedColour{0, 0, 0};
};

// A card's scene as the table gives it.
struct CardScene {
    int index = 0;
    int realm = 0;
    uint32_t seed = 0;
    Landmark landmark;
    double landmarkX, landmarkY, landmarkScale;
    Creature creature;
    double creatureX, creatureY, creatureScale;
    bool creatureFacesLeft;
    Flourish flourish;
    int differenceCount = 0;
};

// A card's scene with the props scattered over it.
struct CardSpec : CardScene {
    explicit CardSpec(const CardScene& scene) : CardScene(scene) {}
    std::vector<PlacedProp> props;
};

// A card point (y upward from the card's bottom, as the game counts) that a difference of
// the card must hold, so that a scripted press there finds one.
struct RequiredHit {
    int card;
    int x, y;
};
const std::vector<RequiredHit>& RequiredHits();

// The scenes without props.
std::vector<CardSpec> SceneTable();

// Paints one layer of the card (-1 the background, 0..3 the layers) as the left copy
// shows it (variant -1) or with difference variant applied.
void PaintLayer(cairo_t* cr, const CardSpec& card, int layer, int variant);

}  // namespace cardgen

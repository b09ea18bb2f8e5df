#pragma once

#include <cstdint>

#include "Paint.h"

// The pieces a card's picture is painted from: the card itself with its sky, and for each of
// its four layers a set of landscapes, landmarks, creatures and flourishes, with the small
// props that the differences add, take away or recolour. Coordinates are the card's pixels,
// y downward (Cairo's); the card is 236 x 350 with a margin of 9 pixels.
namespace cardgen {

using picgen::Rgb;

constexpr int kCardWidth = 236;
constexpr int kCardHeight = 350;
constexpr double kMargin = 9;
constexpr double kHorizon = 214;

// The palette of a realm: 0 earth, 1 fire, 2 air, 3 water.
struct RealmLook {
    Rgb skyTop, skyMid, horizon;
    Rgb far, near, ground;
    Rgb accent, accentLight;
    Rgb margin;
};
const RealmLook& LookOf(int realm);

// The painted card: margin, gold line and the realm's night sky.
void PaintCardBackground(cairo_t* cr, int realm, uint32_t seed);
// Clips to the card's inner picture (inside the margin).
void ClipToPicture(cairo_t* cr);

enum class Landmark { Oak, MushroomHouse, Stones, Castle, Volcano, Windmill, Island, Lighthouse };
enum class Creature { Deer, Owl, Fox, Cat, Dragon, Bird, Butterfly, Fish };
enum class Flourish { Fireflies, Lanterns, Moon, Sparkles, Embers, ShootingStar, Aurora, Bubbles };

void PaintLandscape(cairo_t* cr, int realm, uint32_t seed);
// Landmarks and creatures stand on their base point (x, y) and scale with s (1 = the usual).
void PaintLandmark(cairo_t* cr, Landmark kind, int realm, double x, double y, double s);
void PaintCreature(cairo_t* cr, Creature kind, int realm, double x, double y, double s,
                   bool facingLeft);
void PaintFlourish(cairo_t* cr, Flourish kind, int realm, uint32_t seed);

// Small things: the stuff of the differences.
enum class Prop { Flower, Mushroom, Stone, Crystal, Twinkle, Lantern, Bird, Leaf };
void PaintProp(cairo_t* cr, Prop kind, double x, double y, double size, Rgb colour);

}  // namespace cardgen

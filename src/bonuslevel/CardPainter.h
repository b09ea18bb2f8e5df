#pragma once
#include "bonuslevel/Card.h"
#include "bonuslevel/CardFlight.h"
#include "kernel/Point.h"

class ResourceManager;
class Texture2D;

// The pictures a card is drawn with besides its own: the plate under it, the realms' borders
// and backs (earth, fire, air, water) and the shadow of a flying card.
struct CardFrame {
  Texture2D* plate = nullptr;
  Texture2D* borders[4] = {};
  Texture2D* backs[4] = {};
  Texture2D* shadow = nullptr;

  // Gets them by name with linear filtering; the manager reports missing ones.
  void Get(ResourceManager& resources);
};

// A picture at its texture size with its lower-left corner at p; nothing for none.
void DrawPicture(Texture2D* picture, Point p);

// How a card is drawn: with how many layers (-1 for all; more than the card has draws them
// all), whether its plate shows and how opaque, and the opacity of the last layer drawn.
struct CardLook {
  int layers = -1;
  bool withPlate = false;
  float plateAlpha = 1.0f;
  float lastLayerAlpha = 1.0f;
};

// The card with its lower-left corner at `at`: plate, picture, layers and the realm's border,
// each picture at its texture size.
void DrawCard(const Card& card, int realm, const CardFrame& frame, Point at, const CardLook& look);

// The card in flight at position t (below 0 and in kind 2 it stays at the start): seen in
// perspective so that the plane z = 0 shows the 800 x 600 screen, with its shadow and, where
// it has turned over, its back (kind 2 shows neither). Leaves the matrices and states as it
// found them, culling off.
void DrawFlyingCard(const Card& card, int realm, const CardFrame& frame, const CardFlight& flight,
                    float t, int kind, float plateAlpha);

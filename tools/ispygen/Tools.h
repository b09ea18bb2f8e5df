#pragma once
// The sixteen tools of the hidden-object levels, each drawn to fill a kToolSize square
// (the item panel's slot): the pictures the panel shows and the scenes cut into pieces.

#include "Model.h"

namespace ispygen {

// Earth.
void DrawLamp(Canvas& c);
void DrawKey(Canvas& c);
void DrawAxe(Canvas& c);
void DrawWateringCan(Canvas& c);
// Fire.
void DrawSteelAndFlint(Canvas& c);
void DrawYataghan(Canvas& c);
void DrawEgg(Canvas& c);
void DrawCrystal(Canvas& c);
// Air.
void DrawNest(Canvas& c);
void DrawPinion(Canvas& c);
void DrawSpade(Canvas& c);
void DrawGlassStar(Canvas& c);
// Water.
void DrawPearl(Canvas& c);
void DrawTrident(Canvas& c);
void DrawRosette(Canvas& c);
void DrawShears(Canvas& c);

}  // namespace ispygen

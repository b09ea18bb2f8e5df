#pragma once
#include "Level.h"
#include "Plan.h"

namespace levelgen {

// Carves the level's shape: a turning corridor from the energy source to a 3 x 3 receiver,
// with side chambers, every cell plain earth; `way` is the corridor's centre line.
Level CarveLevel(const PlanRow& row, Dice& dice);

// How many cells the centre line of a size class runs.
int WayLengthOf(const std::string& size, Dice& dice);

}  // namespace levelgen

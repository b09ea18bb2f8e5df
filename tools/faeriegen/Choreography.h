#pragma once
#include <vector>

#include "Animation.h"
#include "Rig.h"

// Every animation of the fairy, described as poses over time and turned into the evenly
// spaced frames of "animations.xml".
namespace faeriegen {

std::vector<Animation> MakeAnimations(const Rig& rig);

}  // namespace faeriegen

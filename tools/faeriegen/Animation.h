#pragma once
#include <string>
#include <vector>

#include "Rig.h"

class TiXmlElement;

namespace faeriegen {

// One animation as the game's file holds it: evenly spaced key poses over its length.
struct Animation {
    std::string name;
    double length = 1.0;
    std::vector<Pose> frames;
    bool holdsWandTip = false;  // pointing: the drawn tip stays on the first pose's tip
};

// Samples an animation as the game does: each bone's angle and the offset on a Hermite
// spline through the frames (closed into a loop when looped), the appearance switching
// half way between frames.
Pose Sample(const Animation& animation, double t, bool looped = true);

// The "Animation" element the game reads: "length", a "Pose" per frame with "xOffset",
// "yOffset" and a "bone" per bone ("name", "angle", "param"), then "name".
void WriteAnimation(TiXmlElement& parent, const Animation& animation);
// Reads one "Animation" element (bones by name; unknown names are skipped).
Animation ReadAnimation(const TiXmlElement& element);

}  // namespace faeriegen

#pragma once
// Pictures of a built scene for review: as the player first sees it, with its solution
// marked, and as it ends once every region is open.

#include "Build.h"

#include <string>

namespace ispygen {

// Writes <folder>/<Word>.png, <Word>-solution.png and <Word>-end.png.
bool WritePreviews(const BuiltScene& built, const std::string& folder);

}  // namespace ispygen

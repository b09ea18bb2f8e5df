#pragma once
#include <string>
#include <vector>

#include "Level.h"
#include "Plan.h"

namespace levelgen {

// What the dressing reads besides the plan row.
struct DressingContext {
    std::vector<std::string> styleNames;   // FieldStyles.xml's styles, in file order
    std::vector<std::string> paletteItems; // decoration elements of the palette, printed
    std::vector<int> paletteTabs;          // each item's tab, 1..16
};

// The field style index of the chapter that level number `level` belongs to.
int ChapterStyle(int level);

// Picks `count` chip kinds from different rows of the chip atlas (kind div 5), pairwise
// different in shape (kind mod 5) and hue ((kind mod 5 + kind div 5) mod 6).
std::vector<int> PickChipKinds(int count, Dice& dice);

// Earth along the way with open pools, the planned features, the chips, the receiver's
// picture, the timer and the decorations.
void DressLevel(Level& level, const PlanRow& row, const DressingContext& context, Dice& dice);

}  // namespace levelgen

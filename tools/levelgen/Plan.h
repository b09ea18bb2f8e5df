#pragma once
#include <string>
#include <vector>

namespace levelgen {

// The features a level may use, each from its level number on (the order the tips teach them).
enum Feature { kEarth, kIce, kDeepEarth, kRubbish, kStones, kCellBonuses, kFeatureCount };

// The first level number at which each feature may appear.
int FeatureFirstLevel(Feature feature);
const char* FeatureName(Feature feature);

// One row of the level plan: what the generator makes of match-3 index `index`.
struct PlanRow {
    int index = 0;         // match-3 index 0..63
    std::string name;      // "il" + (index + 1)
    std::string size;      // size class: tiny, small, medium, large, huge, giant
    int way = 0;           // cells of the way's centre line; 0: a length of the size class
    int kinds = 3;         // chip kinds, 2..4
    int earth = 1;         // deepest earth level on the way, 1..3
    bool features[kFeatureCount] = {};
    float timer = 1.0f;    // factor on the seconds the way asks for
    float hint = 10.0f;    // seconds before a possible move is shown
    float bonusK[4] = {1, 1, 1, 1};
    unsigned seed = 1;
};

// Level number L of a match-3 index (every fifth level is a differences level).
inline int LevelNumberOf(int index) { return index + index / 4; }

// Reads the plan; on failure answers false with a message in `error`.
bool ReadPlan(const std::string& path, std::vector<PlanRow>& rows, std::string& error);

}  // namespace levelgen

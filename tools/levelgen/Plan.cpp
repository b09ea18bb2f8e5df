/*
 * Reads the level plan XML into exactly 64 rows, one per match-3 index, and checks each Level
 * element as it goes. It stops at the first fault with a message giving the file and line.
 * Attributes that are left out keep PlanRow's defaults, since TinyXML's Query calls leave the
 * value untouched when the attribute is absent.
 */
#include "Plan.h"

#include <sstream>
#include <tinyxml.h>

namespace levelgen {

namespace {
// Both tables are indexed by Feature and follow the enum's order.
const char* const kFeatureNames[kFeatureCount] = {"earth", "ice", "deep", "rubbish", "stones", "bonuses"};
const int kFeatureLevels[kFeatureCount] = {0, 1, 2, 3, 6, 7};
const char* const kSizes[] = {"tiny", "small", "medium", "large", "huge", "giant"};
}  // namespace

int FeatureFirstLevel(Feature feature) { return kFeatureLevels[feature]; }
const char* FeatureName(Feature feature) { return kFeatureNames[feature]; }

bool ReadPlan(const std::string& path, std::vector<PlanRow>& rows, std::string& error) {
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) {
        error = path + ": " + document.ErrorDesc();
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    // Rows are reset first, so nothing from an earlier call survives. seen catches duplicate
    // indexes here and gaps after the loop.
    rows.assign(64, PlanRow{});
    std::vector<bool> seen(64, false);
    for (const TiXmlElement* e = root ? root->FirstChildElement("Level") : nullptr; e;
         e = e->NextSiblingElement("Level")) {
        int index = -1;
        const std::string where = path + ":" + std::to_string(e->Row());
        if (e->QueryIntAttribute("index", &index) != TIXML_SUCCESS || index < 0 || index > 63) {
            error = where + ": a Level needs an index from 0 to 63";
            return false;
        }
        if (seen[index]) {
            error = where + ": index " + std::to_string(index) + " is planned twice";
            return false;
        }
        seen[index] = true;
        PlanRow& row = rows[index];
        row.index = index;
        // Without a name attribute, index 0 becomes il1.
        row.name = "il" + std::to_string(index + 1);
        if (const char* name = e->Attribute("name")) row.name = name;
        row.size = e->Attribute("size") ? e->Attribute("size") : "";
        bool knownSize = false;
        for (const char* s : kSizes) knownSize = knownSize || row.size == s;
        if (!knownSize) {
            error = where + ": unknown size \"" + row.size + "\"";
            return false;
        }
        // 0, the default, leaves the length to the size class; any other value must be 10 to 150.
        e->QueryIntAttribute("way", &row.way);
        if (row.way != 0 && (row.way < 10 || row.way > 150)) {
            error = where + ": a way of 10 to 150 cells";
            return false;
        }
        e->QueryIntAttribute("kinds", &row.kinds);
        e->QueryIntAttribute("earth", &row.earth);
        if (row.kinds < 2 || row.kinds > 4 || row.earth < 1 || row.earth > 3) {
            error = where + ": kinds must be 2 to 4 and earth 1 to 3";
            return false;
        }
        std::istringstream features(e->Attribute("features") ? e->Attribute("features") : "");
        for (std::string word; features >> word;) {
            int f = 0;
            while (f < kFeatureCount && word != kFeatureNames[f]) ++f;
            if (f == kFeatureCount) {
                error = where + ": unknown feature \"" + word + "\"";
                return false;
            }
            // A feature is allowed from its first level number on, checked against LevelNumberOf.
            // For example, stones (level 6) fail at index 4, whose number is 5, and pass at index
            // 5, whose number is 6.
            if (LevelNumberOf(index) < kFeatureLevels[f]) {
                error = where + ": " + word + " comes before its level " + std::to_string(kFeatureLevels[f]);
                return false;
            }
            row.features[f] = true;
        }
        // Deeper earth is only laid when deep is planned, so earth 2 or 3 without it is refused.
        if (row.earth > 1 && !row.features[kDeepEarth]) {
            error = where + ": earth deeper than 1 needs the feature deep";
            return false;
        }
        e->QueryFloatAttribute("timer", &row.timer);
        e->QueryFloatAttribute("hint", &row.hint);
        for (int k = 0; k < 4; ++k) e->QueryFloatAttribute(("k" + std::to_string(k)).c_str(), &row.bonusK[k]);
        // The seed defaults to index + 1 and is stored unsigned.
        int seed = index + 1;
        e->QueryIntAttribute("seed", &seed);
        row.seed = static_cast<unsigned>(seed);
        if (row.timer <= 0.0f || row.hint <= 0.0f) {
            error = where + ": timer and hint must be positive";
            return false;
        }
    }
    // Every index must have its own row, and the first missing one is reported.
    for (int i = 0; i < 64; ++i)
        if (!seen[i]) {
            error = path + ": index " + std::to_string(i) + " has no row";
            return false;
        }
    return true;
}

}  // namespace levelgen

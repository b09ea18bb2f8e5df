#include "LevelDressing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace levelgen {

namespace {

// Field styles of the sixteen chapters; the element of style s is s div 4.
const int kChapterStyles[16] = {8, 11, 10, 9, 15, 13, 12, 14, 7, 6, 4, 5, 2, 1, 0, 3};
// Each element's receiver on "#Receivers_1", in cells: Water, Air, Ground, Fire.
const int kReceiverUV[4][2] = {{3, 3}, {0, 3}, {0, 0}, {3, 0}};
// The decoration palette's tabs name the receiver creatures (tab = position + 1).
const char* const kCreatures[16] = {"GroundGnome", "GroundGryphon", "GroundDragon", "GroundKnight",
                                    "FireDragon",  "FireKnight",    "FirePhoenix",  "FireElf",
                                    "WaterDragon", "WaterKnight",   "WaterUndine",  "WaterTurtle",
                                    "AirDragon",   "AirPegas",      "AirKnight",    "AirSylph"};

int Shape(int kind) { return kind % 5; }
int Hue(int kind) { return (kind % 5 + kind / 5) % 6; }

bool OnWay(const Level& level, const Cell& p) {
    return std::find(level.way.begin(), level.way.end(), p) != level.way.end();
}

// Within `reach` cells (in both directions) of a cell of the way.
bool NearTheWay(const Level& level, const Cell& p, int reach) {
    return std::any_of(level.way.begin(), level.way.end(), [&](const Cell& w) {
        return std::abs(w.column - p.column) <= reach && std::abs(w.row - p.row) <= reach;
    });
}

// Cells that a feature may take: existing, neither the source nor the receiver, nor the
// opening cells right of the source.
bool Free(const Level& level, const Cell& p) {
    if (!level.Exists(p.column, p.row)) return false;
    const CellInfo& cell = level.At(p);
    if (cell.source || cell.receiver || cell.stone || cell.bonus || cell.rubbish) return false;
    return !(p.row == level.source.row && p.column > level.source.column && p.column <= level.source.column + 4);
}

// A cell of the level near the way: a way cell moved sideways by up to `spread` cells.
Cell NearWay(const Level& level, Dice& dice, int spread) {
    const Cell w = level.way[static_cast<size_t>(dice.Range(4, static_cast<int>(level.way.size()) - 2))];
    return Cell{w.column + dice.Range(-spread, spread), w.row + dice.Range(-spread, spread)};
}

// Deeper earth: off the way by chance, on the way in plugs.
int EarthLevel(const PlanRow& row, int level, Dice& dice, bool onWay) {
    if (row.earth <= 1 || !row.features[kDeepEarth]) return 1;
    const int deep = std::min(60, 10 + level);  // percent of cells with more than one layer
    if (!dice.Chance(onWay ? deep : deep / 2)) return 1;
    return row.earth >= 3 && dice.Chance(30 + level / 2) ? 3 : 2;
}

void LayEarth(Level& level, const PlanRow& row, int levelNumber, Dice& dice) {
    for (int r = 0; r < level.height; ++r)
        for (int c = 0; c < level.width; ++c) {
            CellInfo& cell = level.grid[r][c];
            if (cell.exists && !cell.source && !cell.receiver) cell.wall = EarthLevel(row, levelNumber, dice, false);
        }
    // Plugs of earth along the way, one level per stretch, with open pools between them that
    // the energy floods by itself. Longer plugs later on.
    const int plugLo = 2 + std::min(levelNumber / 16, 3), plugHi = 4 + std::min(levelNumber / 10, 5);
    size_t i = 1;
    // The first cells right of the source are open: the energy starts moving at once.
    for (int k = 0; k < 3 && i < level.way.size(); ++k, ++i) level.At(level.way[i]).wall = 0;
    bool plug = true;
    while (i < level.way.size()) {
        const int length = plug ? dice.Range(plugLo, plugHi) : dice.Range(2, 4);
        const int wall = EarthLevel(row, levelNumber, dice, true);
        for (int k = 0; k < length && i < level.way.size(); ++k, ++i) {
            const Cell p = level.way[i];
            if (!plug) {
                // A pool: the way cell and its neighbours open.
                for (int dc = -1; dc <= 1; ++dc)
                    for (int dr = -1; dr <= 1; ++dr)
                        if (level.Exists(p.column + dc, p.row + dr) && !level.grid[p.row + dr][p.column + dc].receiver)
                            level.grid[p.row + dr][p.column + dc].wall = 0;
            } else if (level.At(p).wall != 0) {
                level.At(p).wall = std::max(wall, 1);
            }
        }
        plug = !plug;
    }
}

void AddIce(Level& level, int levelNumber, Dice& dice) {
    const int patches = 1 + static_cast<int>(level.way.size()) / 18 + levelNumber / 20;
    for (int k = 0; k < patches; ++k) {
        const Cell p = NearWay(level, dice, 1);
        const int w = dice.Range(2, 3), h = dice.Range(2, 3);
        for (int c = p.column; c < p.column + w; ++c)
            for (int r = p.row; r < p.row + h; ++r)
                if (Free(level, Cell{c, r})) level.grid[r][c].ice = true;
    }
}

void AddStones(Level& level, int levelNumber, Dice& dice) {
    const int stones = 2 + static_cast<int>(level.way.size()) / 10 + levelNumber / 16;
    for (int k = 0, tries = 0; k < stones && tries < 200; ++tries) {
        const Cell p = NearWay(level, dice, 4);
        // Never beside the way: a stone in a narrow stretch leaves too few chips for chains
        // over the earth there.
        if (!Free(level, p) || NearTheWay(level, p, 1)) continue;
        CellInfo& cell = level.At(p);
        cell.stone = true;
        cell.wall = 1;
        cell.ice = false;
        ++k;
    }
}

void AddRubbish(Level& level, int levelNumber, Dice& dice) {
    const int columns = 1 + levelNumber / 20;
    for (int k = 0, tries = 0; k < columns && tries < 100; ++tries) {
        const Cell p = NearWay(level, dice, 2);
        const int c = p.column;
        if (c <= level.source.column + 4 || c >= level.receiverColumn - 1 || level.musor[c] > 0) continue;
        // Rubbish chips at the top of the column's cells: they fall as chips below are taken.
        int top = -1;
        for (int r = level.height - 1; r >= 0 && top < 0; --r)
            if (level.Exists(c, r)) top = r;
        int placed = 0;
        for (int r = top; r >= 0 && placed < 1 + levelNumber / 30; --r) {
            const Cell q{c, r};
            if (!Free(level, q) || OnWay(level, q)) continue;
            level.At(q).rubbish = true;
            ++placed;
        }
        if (placed == 0) continue;
        // The column refills rubbish up to what it started with (one more in the last books).
        level.musor[c] = placed + (levelNumber >= 40 ? 1 : 0);
        ++k;
    }
}

void AddCellBonuses(Level& level, int levelNumber, Dice& dice) {
    // The cross and the four single directions: the kinds whose tips the field teaches.
    static const char kLetters[] = "CURLD";
    const int count = 2 + levelNumber / 20;
    for (int k = 0, tries = 0; k < count && tries < 200; ++tries) {
        const Cell p = NearWay(level, dice, 2);
        if (!Free(level, p) || level.At(p).ice) continue;
        CellInfo& cell = level.At(p);
        cell.bonus = kLetters[dice.Range(0, 4)];
        cell.wall = 0;
        level.bonusValues[p] = dice.Range(3, 5 + levelNumber / 30);
        ++k;
    }
}

// Seconds the way asks for: the energy's run along it and the earth and ice to clear on it.
int WayTime(const Level& level, float factor) {
    int layers = 0;
    for (const Cell& p : level.way) layers += level.At(p).wall + (level.At(p).ice ? 1 : 0);
    const float seconds = 30.0f + 0.8f * static_cast<float>(level.way.size()) + 3.0f * static_cast<float>(layers);
    return static_cast<int>(std::lround(factor * seconds));
}

void PlaceDecorations(Level& level, const DressingContext& context, const std::string& style, Dice& dice) {
    int tab = 0;
    for (int t = 0; t < 16; ++t)
        if (style == kCreatures[t]) tab = t + 1;
    std::vector<const std::string*> items;
    for (size_t i = 0; i < context.paletteItems.size(); ++i)
        if (context.paletteTabs[i] == tab) items.push_back(&context.paletteItems[i]);
    if (items.empty()) return;
    // Rim spots: blank cells beside the level's cells, away from the receiver.
    std::vector<Cell> rim;
    for (int r = 0; r < level.height; ++r)
        for (int c = 0; c < level.width; ++c) {
            if (level.grid[r][c].exists) continue;
            bool beside = false;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr) beside = beside || level.Exists(c + dc, r + dr);
            const bool nearReceiver = std::abs(c - level.receiverColumn - 1) <= 3 && std::abs(r - level.receiverRow - 1) <= 3;
            if (beside && !nearReceiver) rim.push_back(Cell{c, r});
        }
    const int wanted = 3 + static_cast<int>(level.way.size()) / 12;
    std::vector<Cell> placed;
    for (int tries = 0; tries < 400 && static_cast<int>(placed.size()) < wanted && !rim.empty(); ++tries) {
        const Cell p = rim[static_cast<size_t>(dice.Range(0, static_cast<int>(rim.size()) - 1))];
        bool crowded = false;
        for (const Cell& q : placed) crowded = crowded || (std::abs(q.column - p.column) < 5 && std::abs(q.row - p.row) < 5);
        if (crowded) continue;
        placed.push_back(p);
        Decoration d;
        d.xml = *items[static_cast<size_t>(dice.Range(0, static_cast<int>(items.size()) - 1))];
        d.x = p.column * 44 + 22;
        d.y = p.row * 44 + 22;
        level.decorations.push_back(d);
    }
}

}  // namespace

int ChapterStyle(int level) { return kChapterStyles[std::min(level / 5, 15)]; }

std::vector<int> PickChipKinds(int count, Dice& dice) {
    for (;;) {
        std::vector<int> kinds;
        std::set<int> rows, shapes, hues;
        for (int tries = 0; tries < 50 && static_cast<int>(kinds.size()) < count; ++tries) {
            const int k = dice.Range(0, 19);
            if (rows.count(k / 5) || shapes.count(Shape(k)) || hues.count(Hue(k))) continue;
            rows.insert(k / 5), shapes.insert(Shape(k)), hues.insert(Hue(k));
            kinds.push_back(k);
        }
        if (static_cast<int>(kinds.size()) == count) return kinds;
    }
}

void DressLevel(Level& level, const PlanRow& row, const DressingContext& context, Dice& dice) {
    const int L = LevelNumberOf(row.index);
    LayEarth(level, row, L, dice);
    if (row.features[kIce]) AddIce(level, L, dice);
    if (row.features[kStones]) AddStones(level, L, dice);
    if (row.features[kRubbish]) AddRubbish(level, L, dice);
    if (row.features[kCellBonuses]) AddCellBonuses(level, L, dice);
    level.chips = PickChipKinds(row.kinds, dice);
    const int style = ChapterStyle(L);
    level.style = style < static_cast<int>(context.styleNames.size()) ? context.styleNames[style] : "";
    level.receiverU = kReceiverUV[style / 4][0];
    level.receiverV = kReceiverUV[style / 4][1];
    level.initTime = WayTime(level, row.timer);
    PlaceDecorations(level, context, level.style, dice);
}

}  // namespace levelgen
